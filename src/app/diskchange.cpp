#include "app/diskchange.h"

#include "app/documents.h"
#include "editor/editorops.h"
#include "kernel/appstate.h"
#include "kernel/interaction.h"
#include "kernel/language.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace brelto {
namespace {

// The document's file as the stamps name it; empty for a document without one (a new
// document's name is no path).
QString documentPath(const AppState& app) {
    const QFileInfo info(app.fileName);
    return info.isAbsolute() ? info.absoluteFilePath() : QString();
}

QString absolute(const QString& path) {
    return QFileInfo(path).absoluteFilePath();
}

// The state when it describes the document's file; null otherwise.
DiskFileState* tracked(CommandContext& ctx) {
    DiskFileState& s = ctx.app.state<DiskFileState>();
    const QString path = documentPath(ctx.app);
    return !path.isEmpty() && path == s.path ? &s : nullptr;
}

} // namespace

void rememberFileRead(CommandContext& ctx, const QString& path, const FileStamp& stamp) {
    DiskFileState& s = ctx.app.state<DiskFileState>();
    s.path = absolute(path);
    s.base = stamp;
    s.seen = stamp;
}

void rememberFileWritten(CommandContext& ctx, const QString& path, const QByteArray& bytes) {
    DiskFileState& s = ctx.app.state<DiskFileState>();
    struct stat st {};
    s.writtenPath = absolute(path);
    // A file that cannot be looked at right after it was written leaves no version to
    // compare with: the next check tells whatever is there then.
    s.written = ::stat(QFile::encodeName(path).constData(), &st) == 0
                    ? stampOf(st, QByteArrayView(bytes))
                    : FileStamp{};
    if (s.writtenPath == documentPath(ctx.app)) adoptWrittenFile(ctx);
}

void adoptWrittenFile(CommandContext& ctx) {
    DiskFileState& s = ctx.app.state<DiskFileState>();
    if (s.writtenPath.isEmpty() || s.writtenPath != documentPath(ctx.app)) return;
    s.path = s.writtenPath;
    s.base = s.written;
    s.seen = s.written;
}

void checkFileOnDisk(CommandContext& ctx) {
    DiskFileState* s = tracked(ctx);
    if (!s) return;
    FileStamp now = stampOnDisk(s->path, s->base);
    if (sameVersion(now, s->base)) {
        // Back at (or still at) the version the text came from: nothing to tell.
        s->base = now;
        s->seen = now;
        return;
    }
    if (now.exists && !now.hash && now.size == s->seen.size) now = stampOnDisk(s->path, s->seen);
    const bool told = sameVersion(now, s->seen);
    // Taken as told before asking: a reload that fails, or a second look while the
    // question is open, asks no second time about the same version.
    s->seen = now;
    if (told) return;

    const QString path = s->path;
    const int language = ctx.app.language;
    if (!now.exists) {
        ctx.ui.message(deletedOnDiskNotice(language, path), MessageKind::Warning);
        // The text is now nowhere else: closing has to offer to save it.
        ctx.editor.setModified(true);
        return;
    }
    if (ctx.ui.question(changedOnDiskQuestion(language, path, ctx.editor.modified()),
                        Buttons::YesNo) == Answer::Yes)
        performFileOpen(ctx, path);
}

bool mayOverwriteFileOnDisk(CommandContext& ctx, const QString& path) {
    DiskFileState* s = tracked(ctx);
    if (!s || absolute(path) != s->path) return true;
    const FileStamp now = stampOnDisk(s->path, s->base);
    // A deleted file is written anew without a word: the user asked to save.
    if (!now.exists || sameVersion(now, s->base)) return true;
    s->seen = now;
    if (ctx.ui.question(overwriteChangedQuestion(ctx.app.language, s->path), Buttons::YesNo) !=
        Answer::Yes)
        return false;
    // Agreed to overwrite this version: the steps of the same save ask no second time.
    s->base = now;
    return true;
}

void noteFileOnDiskSeen(CommandContext& ctx) {
    if (DiskFileState* s = tracked(ctx)) s->seen = stampOnDisk(s->path, s->seen);
}

QString changedOnDiskQuestion(int language, const QString& path, bool modified) {
    if (modified)
        return tr2(language,
                   QStringLiteral("Die Datei %1 wurde von einem anderen Programm geändert, der "
                                  "Editor enthält aber ungespeicherte Änderungen. Neu laden und "
                                  "diese Änderungen verwerfen?"),
                   QStringLiteral("The file %1 was changed by another program, but the editor "
                                  "holds unsaved changes. Reload it and discard them?"))
            .arg(path);
    return tr2(language,
               QStringLiteral("Die Datei %1 wurde von einem anderen Programm geändert. Neu laden?"),
               QStringLiteral("The file %1 was changed by another program. Reload it?"))
        .arg(path);
}

QString deletedOnDiskNotice(int language, const QString& path) {
    return tr2(language,
               QStringLiteral("Die Datei %1 wurde von einem anderen Programm gelöscht oder "
                              "verschoben. Der Editor behält ihren Text; Speichern legt sie neu "
                              "an."),
               QStringLiteral("The file %1 was deleted or moved away by another program. The "
                              "editor keeps its text; Save writes the file anew."))
        .arg(path);
}

QString overwriteChangedQuestion(int language, const QString& path) {
    return tr2(language,
               QStringLiteral("Die Datei %1 wurde seit dem Öffnen oder Speichern von einem "
                              "anderen Programm geändert. Trotzdem mit dem Text des Editors "
                              "überschreiben?"),
               QStringLiteral("The file %1 was changed by another program since it was opened "
                              "or saved. Overwrite it with the editor's text anyway?"))
        .arg(path);
}

} // namespace brelto
