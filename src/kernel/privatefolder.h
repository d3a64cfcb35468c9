#pragma once

#include <QString>

#include <sys/types.h>

namespace brelto {

// Folders for what only the user may read or change (recovery copies and their locks)
// are checked the way ssh checks the folders of its keys. A folder another user owns
// may hold files that user planted, and one that others may write to lets them plant
// files, or swap a folder below it for one of their own, at any time. Such a folder is
// refused, never repaired: whatever is in it may already be theirs.

// Why user `uid` cannot trust `folder`, in `language`; empty when it can. `folder` and
// each folder above it up to `top` (the first folder of the program's own, which must be
// `folder` or lie above it) must belong to `uid` and be writable by nobody else. The
// folders above `top`, also where a symbolic link leads, must belong to `uid` or to root
// and be writable by nobody else unless sticky (as /tmp is): there no one else can
// rename what is below. A folder that does not exist yet is passed over, so that the
// caller may look before creating the missing ones (private) and once more after.
QString untrustedFolderReason(const QString& folder, const QString& top, uid_t uid, int language);

// True when the file at `path` (not followed if it is a link) is a plain file of
// `uid`'s that nobody else may write.
bool isPrivateFile(const QString& path, uid_t uid);

// The user the program acts as.
uid_t currentUser();

} // namespace brelto
