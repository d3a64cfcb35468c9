#pragma once

#include <QString>

namespace brelto {

// The per-user folder for the settings file and the recent-file list, with a
// trailing slash.
QString dataFolderPath();
// Creates the data folder (only its owner may enter it) unless it exists.
// False with a reason in `error` when it cannot be made.
bool ensureDataFolder(QString* error);
// Makes `path` and every missing folder above it private to the user (0700), whatever
// the umask; folders that exist stay as they are. True when `path` is a folder.
bool makePrivatePath(const QString& path);

} // namespace brelto
