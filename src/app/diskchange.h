#pragma once

#include "kernel/commands.h"
#include "kernel/filestamp.h"

#include <QByteArray>
#include <QString>

namespace brelto {

// What the open document knows of its file on disk, so that a change by another
// program is noticed (when the window gets the focus back, or the file watcher
// reports it) and the program's own writes are not.
struct DiskFileState {
    QString path;        // the document's file the stamps describe; empty: none yet
    FileStamp base;      // the version the editor's text was read from or last written as
    FileStamp seen;      // the newest version the user was told about
    QString writtenPath; // the file the last write went to, and what it wrote:
    FileStamp written;   // Save As takes it once the document carries its name
};

// The document's text was just read from `path`, as `stamp`.
void rememberFileRead(CommandContext& ctx, const QString& path, const FileStamp& stamp);
// `bytes` were just written to `path`. The document's own file takes the new version as
// its base at once; another file only after adoptWrittenFile.
void rememberFileWritten(CommandContext& ctx, const QString& path, const QByteArray& bytes);
// The document now carries the name of the file the last write went to (Save As).
void adoptWrittenFile(CommandContext& ctx);

// Looks at the document's file and tells the user once about each new version:
// a change offers to load it again (No keeps the editor's text), a deleted file is
// a notice that Save writes it anew (the document counts as modified from then on,
// so closing asks). The program's own writes and versions already told are silent.
void checkFileOnDisk(CommandContext& ctx);
// Before the document's own file `path` is written: true when it may be. When another
// program changed it since it was read or written, the user is asked whether to
// overwrite it (Yes counts for that version from then on); a deleted file is simply
// written again.
bool mayOverwriteFileOnDisk(CommandContext& ctx, const QString& path);
// The user was just asked about the file's present version (the multi-file replace's
// reload question), so the next check does not ask again.
void noteFileOnDiskSeen(CommandContext& ctx);

// The texts, German and English; `path` is the document's file.
QString changedOnDiskQuestion(int language, const QString& path, bool modified);
QString deletedOnDiskNotice(int language, const QString& path);
QString overwriteChangedQuestion(int language, const QString& path);

} // namespace brelto
