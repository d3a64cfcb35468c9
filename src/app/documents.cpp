#include "app/documents.h"

#include "app/diskchange.h"
#include "app/recentfiles.h"
#include "dialogs/doctype.h"
#include "dialogs/frames.h"
#include "editor/editcommands.h"
#include "editor/editorops.h"
#include "editor/generatormeta.h"
#include "editor/textutil.h"
#include "filesearch/filestexts.h"
#include "kernel/appstate.h"
#include "kernel/interaction.h"
#include "kernel/textfile.h"
#include "lang/messages.h"
#include "tools/external.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace brelto {
namespace {

const QString kCrLf = QStringLiteral("\r\n");

QString openFilter() {
    return QStringLiteral(
        "All (*);;HTML (*.html *.htm *.HTML *.HTM);;TXT (*.txt *.TXT);;RTF (*.rtf *.RTF)");
}

QString saveFilter() {
    return QStringLiteral(
        "All (*);;HTML Files (*.htm *.html *.HTM *.HTML);;Ascii Text (*.txt *.TXT)");
}

QString namePart(const QString& path) {
    return path.mid(path.lastIndexOf(u'/') + 1);
}

// The folder a file chooser starts in; the home folder when the path has none.
QString folderPart(const QString& path) {
    const qsizetype slash = path.lastIndexOf(u'/');
    if (slash < 0) return QDir::homePath();
    return slash == 0 ? QStringLiteral("/") : path.left(slash);
}

// Empty after trimming: only blanks, line ends and other control characters.
bool isBlank(const QString& text) {
    for (const QChar c : text)
        if (c.unicode() > u' ') return false;
    return true;
}

// A document that was never saved under a name of its own.
bool hasNoFile(const AppState& app) {
    return isBlank(app.fileName) || asciiLower(app.fileName) == QLatin1String("untitled");
}

bool isDocumentFile(const AppState& app, const QString& path) {
    return !hasNoFile(app) && QFileInfo(path) == QFileInfo(app.fileName);
}

void noteRecentFile(CommandContext& ctx, const QString& path) {
    AddRecentFile(ctx.app.state<RecentFiles>(), path);
}

void clearBookmarks(EditorOps& editor) {
    for (int n = 0; n < kBookmarkCount; ++n)
        editor.clearBookmark(n);
}

QString lossyQuestion(int language, const QString& charset) {
    return tr2(language,
               QStringLiteral("Das Dokument enthält Zeichen, die %1 nicht speichern "
                              "kann. Stattdessen als UTF-8 speichern?"),
               QStringLiteral("The document holds characters that %1 cannot store. "
                              "Save it as UTF-8 instead?"))
        .arg(charset);
}

enum class Write { Done, Failed, Cancelled };

// Writes `text` in `format`. When Windows-1252 cannot hold every character the
// user decides: UTF-8 (`format` changes), "?" in their place, or nothing.
Write writeText(CommandContext& ctx, const QString& text, const QString& path, TextFormat& format,
                QString* error) {
    // Asked first: a No here leaves nothing else to decide.
    if (!mayOverwriteFileOnDisk(ctx, path)) return Write::Cancelled;
    bool lossy = false;
    QByteArray bytes = encodeText(text, format, &lossy);
    if (lossy && (format.encoding == Encoding::Windows1252 || format.encoding == Encoding::Named)) {
        const QString charset = format.encoding == Encoding::Named ? format.charsetName
                                                                   : QStringLiteral("Windows-1252");
        switch (ctx.ui.question(lossyQuestion(ctx.app.language, charset), Buttons::YesNoCancel)) {
        case Answer::Yes:
            // With the mark, browsers read it as UTF-8 whatever charset its meta line names.
            format.encoding = Encoding::Utf8;
            format.bom = true;
            format.charsetName.clear();
            bytes = encodeText(text, format);
            break;
        case Answer::No:
            break;
        default:
            return Write::Cancelled;
        }
    }
    *error = writeFileAtomic(path, bytes, ctx.app.language);
    if (!error->isEmpty()) return Write::Failed;
    rememberFileWritten(ctx, path, bytes);
    return Write::Done;
}

Write writeDocument(CommandContext& ctx, const QString& path, TextFormat& format, QString* error) {
    return writeText(ctx, ctx.editor.text(), path, format, error);
}

void showSaveError(CommandContext& ctx, const QString& shownPath, const QString& reason) {
    ctx.ui.message(message(24, ctx.app.language) + shownPath + u'\n' + reason, MessageKind::Error);
}

// The question before a chosen file is replaced; true when it may be.
bool mayOverwrite(CommandContext& ctx, const QString& path) {
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink()) return true;
    return ctx.ui.question(message(25, ctx.app.language) + u' ' + namePart(path),
                           Buttons::OkCancel) == Answer::Ok;
}

void exportAs(CommandContext& ctx, const QString& kind) {
    if (isBlank(ctx.editor.text())) return;
    QString folder = QDir::homePath();
    QString name;
    if (!hasNoFile(ctx.app)) {
        folder = folderPart(ctx.app.fileName);
        name = namePart(ctx.app.fileName);
    }
    const QString path = ctx.ui.chooseSaveFile(folder, name, saveFilter());
    if (path.isEmpty() || !mayOverwrite(ctx, path)) return;
    saveWithEncoding(ctx, path, kind);
}

} // namespace

Highlighter highlighterForPath(const QString& path) {
    const QString name = namePart(path);
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString ext = dot < 0 ? QString() : asciiLower(name.mid(dot));
    if (ext == QLatin1String(".css")) return Highlighter::Css;
    if (ext == QLatin1String(".js")) return Highlighter::JavaScript;
    if (ext == QLatin1String(".xml")) return Highlighter::Xml;
    if (ext == QLatin1String(".php")) return Highlighter::Php;
    return Highlighter::Html;
}

QString backupFileName(const QString& path) {
    const qsizetype nameStart = path.lastIndexOf(u'/') + 1;
    const qsizetype dot = path.lastIndexOf(u'.');
    // A leading dot names a hidden file on Linux; it does not start an extension.
    if (dot > nameStart) return path.left(dot) + QLatin1String(".BAK");
    return path + QLatin1String(".BAK");
}

void setCurrentFile(CommandContext& ctx, const QString& path) {
    ctx.app.fileName = path;
    if (path != message(0, ctx.app.language)) noteRecentFile(ctx, path);
}

void confirmSaveChanges(CommandContext& ctx) {
    if (isBlank(ctx.editor.text()) || !ctx.editor.modified()) return;
    QString name = namePart(ctx.app.fileName);
    if (isBlank(name)) name = QStringLiteral("untitled.html");
    switch (ctx.ui.question(message(21, ctx.app.language) + u' ' + name, Buttons::YesNoCancel)) {
    case Answer::Yes:
        // A save that wrote nothing must not let the caller discard the changes.
        ctx.app.saveCancelled = !fileSave(ctx);
        break;
    case Answer::No:
        ctx.app.saveCancelled = false;
        break;
    default:
        ctx.app.saveCancelled = true;
        break;
    }
}

bool mayDiscardDocument(CommandContext& ctx) {
    ctx.app.saveCancelled = false;
    if (!ctx.editor.text().isEmpty() && ctx.editor.modified()) confirmSaveChanges(ctx);
    return !ctx.app.saveCancelled;
}

namespace {

// An untitled new document holding `text`, with nothing to undo into the old one.
void startNewDocument(CommandContext& ctx, const QString& text) {
    clearBookmarks(ctx.editor);
    setCurrentFile(ctx, message(0, ctx.app.language));
    ctx.app.format = TextFormat{};
    ctx.app.highlighter = Highlighter::Html;
    ctx.editor.setText(text);
    ctx.editor.clearUndo();
    ctx.editor.setModified(false);
    ctx.editor.setSelStart(0);
}

} // namespace

void fileNew(CommandContext& ctx) {
    if (!mayDiscardDocument(ctx)) return;
    AppState& app = ctx.app;
    EditorOps& editor = ctx.editor;
    startNewDocument(ctx, QStringLiteral(" "));

    if (ctx.ui.question(message(198, app.language), Buttons::YesNo) != Answer::Yes) return;

    DocTypeModel& docType = app.state<DocTypeModel>();
    docType.Language = app.language;
    docType.resetForShow();
    QString declaration;
    QString startTag = QStringLiteral("<html>");
    if (ctx.ui.runDialog(docType)) {
        declaration = DocTypeText(docType.DType);
        if (docType.DType >= 10 && docType.DType <= 19)
            startTag = QStringLiteral("<html xmlns=\"%1\">").arg(xhtmlNamespace());
    }
    const QStringList lines = {
        startTag,
        QStringLiteral("<head>"),
        QStringLiteral("<meta http-equiv=\"content-type\" content=\"text/html; charset=") +
            app.settings.charset + QStringLiteral("\">"),
        QStringLiteral("<meta name=\"generator\" content=\"Corvane\">"),
        QStringLiteral("<title>Untitled</title>"),
        QStringLiteral("</head>"),
        QStringLiteral("<body background=\"background.jpg\" bgcolor=\"#FFFFFF\" text=\"#000000\" "
                       "link=\"#FF9966\" vlink=\"#FF9900\" alink=\"#800080\">"),
        QString(),
        QStringLiteral("</body>"),
        QStringLiteral("</html>"),
    };
    QString text = lines.join(kCrLf);
    if (!isBlank(declaration)) text = declaration + kCrLf + text;
    // The page is stored in the charset its meta line declares, so a browser reads
    // back exactly what was typed.
    app.format = formatForCharset(app.settings.charset);
    editor.setText(text);
    editor.setModified(true);
}

void Frameset1Click(CommandContext& ctx) {
    const QString page = showFrameset(ctx.app.state<TFormFrames>(), ctx.ui, ctx.app.language);
    // The page takes the document's place: unsaved changes are offered for saving first,
    // as New does, and Cancel (or a save that wrote nothing) keeps them.
    if (page.isEmpty() || !mayDiscardDocument(ctx)) return;
    startNewDocument(ctx, page);
    ctx.editor.setModified(true);
}

void fileOpen(CommandContext& ctx) {
    ctx.app.saveCancelled = false;
    if (!mayDiscardDocument(ctx)) return;
    const QString folder = !isBlank(ctx.editor.text()) && !hasNoFile(ctx.app)
                               ? folderPart(ctx.app.fileName)
                               : QDir::homePath();
    const QString path = ctx.ui.chooseOpenFile(folder, openFilter());
    if (!path.isEmpty()) performFileOpen(ctx, path);
    ctx.app.saveCancelled = false;
}

bool performFileOpen(CommandContext& ctx, const QString& path) {
    AppState& app = ctx.app;
    // Read completely before anything changes, so a failure leaves the current
    // document, its name and its format as they were.
    const ReadResult read = readTextFile(path);
    if (!read.ok) {
        ctx.ui.message(message(22, app.language) + path + u'\n' + read.errorIn(app.language),
                       MessageKind::Error);
        return false;
    }
    const QString fullPath = QFileInfo(path).absoluteFilePath();
    app.highlighter = highlighterForPath(fullPath);
    clearBookmarks(ctx.editor);
    // Before the text goes in, so a large one is never wrapped at all.
    const bool wrapSwitchedOff = fitWordWrapToSize(ctx, read.text.size());
    ctx.editor.setText(read.text);
    ctx.editor.clearUndo();
    ctx.editor.setSelStart(0);
    setCurrentFile(ctx, fullPath);
    ctx.editor.setModified(false);
    app.format = read.format;
    rememberFileRead(ctx, fullPath, read.stamp);

    // The first open keeps a copy of the file as it was; later opens never
    // replace it, so the copy survives a series of edits and saves.
    const QString backup = backupFileName(fullPath);
    const QFileInfo info(backup);
    if (!info.exists() && !info.isSymLink() && !QFile::copy(fullPath, backup))
        ctx.ui.message(message(23, app.language), MessageKind::Error);
    tellAboutLargeDocument(ctx, read.text, wrapSwitchedOff);
    return true;
}

bool fileSave(CommandContext& ctx) {
    AppState& app = ctx.app;
    app.saveCancelled = false;
    if (ctx.editor.textLength() == 0) return false;
    if (app.fileName.trimmed().isEmpty() || app.fileName == message(0, app.language))
        return fileSaveAs(ctx);
    const QString encoding = app.settings.saveEncoding;
    if (!encoding.trimmed().isEmpty() && asciiLower(encoding.trimmed()) != QLatin1String("default"))
        return saveWithEncoding(ctx, app.fileName, encoding);

    // Before the generator stamp goes in: a No must leave the text as it was.
    if (!mayOverwriteFileOnDisk(ctx, app.fileName)) return false;
    SetGeneratorMeta(ctx.editor);
    TextFormat format = app.format;
    QString error;
    switch (writeDocument(ctx, app.fileName, format, &error)) {
    case Write::Cancelled:
        return false;
    case Write::Failed:
        showSaveError(ctx, app.fileName, error);
        return false;
    case Write::Done:
        break;
    }
    app.format = format;
    ctx.editor.setModified(false);
    return true;
}

bool fileSaveAs(CommandContext& ctx) {
    AppState& app = ctx.app;
    app.saveCancelled = false;
    const QString path =
        ctx.ui.chooseSaveFile(folderPart(app.fileName), namePart(app.fileName), saveFilter());
    if (path.isEmpty() || !mayOverwrite(ctx, path)) return false;
    if (asciiLower(namePart(path)).right(3) == QLatin1String("txt"))
        return exportPlainText(ctx, path);

    TextFormat format = app.format;
    QString error;
    switch (writeDocument(ctx, path, format, &error)) {
    case Write::Cancelled:
        return false;
    case Write::Failed:
        showSaveError(ctx, u' ' + path, error);
        return false;
    case Write::Done:
        break;
    }
    setCurrentFile(ctx, QFileInfo(path).absoluteFilePath());
    adoptWrittenFile(ctx);
    app.format = format;
    ctx.editor.setModified(false);
    return true;
}

bool saveWithEncoding(CommandContext& ctx, const QString& path, const QString& kind) {
    AppState& app = ctx.app;
    const QString text = ctx.editor.text();
    if (isBlank(text)) return false;
    QString target = path;
    TextFormat format = app.format;
    QString error;
    if (kind == QLatin1String("UTF-8") || kind == QLatin1String("ASCII")) {
        format.encoding = kind == QLatin1String("UTF-8") ? Encoding::Utf8 : Encoding::Windows1252;
        format.bom = format.encoding == Encoding::Utf8;
        // The export's encoding is the user's choice, but "?" for characters it
        // lacks is not: they are asked as a plain save asks.
        if (writeText(ctx, text, path, format, &error) == Write::Cancelled) return false;
    } else {
        if (hasNoFile(app)) return false;
        target = app.fileName;
        const Write w = writeDocument(ctx, target, format, &error);
        if (w == Write::Cancelled) return false;
        if (w == Write::Done) app.format = format;
    }
    if (!error.isEmpty()) {
        showSaveError(ctx, target, error);
        return false;
    }
    // Written elsewhere, the document's own file still lacks the changes.
    if (isDocumentFile(app, target)) ctx.editor.setModified(false);
    return true;
}

bool exportPlainText(CommandContext& ctx, const QString& path) {
    QString text = ctx.editor.text();
    if (!text.isEmpty() && !text.endsWith(kCrLf)) text += kCrLf;
    TextFormat format;
    format.encoding = Encoding::Windows1252;
    format.bom = false;
    format.lineEnd = ctx.app.format.lineEnd;
    QString error;
    if (writeText(ctx, text, path, format, &error) == Write::Cancelled) return false;
    if (!error.isEmpty()) {
        showSaveError(ctx, u' ' + path, error);
        return false;
    }
    return true;
}

void exportAscii(CommandContext& ctx) {
    exportAs(ctx, QStringLiteral("ASCII"));
}

void exportUtf8(CommandContext& ctx) {
    exportAs(ctx, QStringLiteral("UTF-8"));
}

void filePrint(CommandContext& ctx) {
    const QString title =
        hasNoFile(ctx.app) ? message(0, ctx.app.language) : namePart(ctx.app.fileName);
    ctx.ui.print(title, ctx.editor.text());
}

namespace {
// Set between Exit's own save prompt and the close it starts, so the close asks no
// second time: the user has already answered for this document.
struct ExitState {
    bool answered = false;
};
} // namespace

void ToolButtonBrowserClick(CommandContext& ctx) {
    AppState& app = ctx.app;
    if (hasNoFile(app) || app.fileName == message(0, app.language)) {
        ctx.ui.message(message(20, app.language), MessageKind::Error);
        return;
    }
    // The browser shows what is on disk, so the file gets the editor's text first;
    // the document is still unsaved as far as the user is concerned.
    TextFormat format = app.format;
    QString error;
    switch (writeDocument(ctx, app.fileName, format, &error)) {
    case Write::Cancelled:
        return;
    case Write::Failed:
        showSaveError(ctx, app.fileName, error);
        return;
    case Write::Done:
        break;
    }
    app.format = format;
    showInBrowser(ctx, app.fileName);
}

void fileExit(CommandContext& ctx) {
    ctx.app.saveCancelled = false;
    confirmSaveChanges(ctx);
    if (ctx.app.saveCancelled) return;
    bool& answered = ctx.app.state<ExitState>().answered;
    answered = true;
    ctx.ui.closeWindow();
    answered = false; // a close that something else refused asks again next time
}

bool formCloseQuery(CommandContext& ctx) {
    if (ctx.app.state<ExitState>().answered) return true;
    if (isBlank(ctx.editor.text())) return true;
    ctx.app.saveCancelled = false;
    confirmSaveChanges(ctx);
    return !ctx.app.saveCancelled;
}

void showFileFromMultiReplace(CommandContext& ctx, const QString& path) {
    fileSave(ctx);
    // A save that failed, was cancelled or was refused leaves the changes only in the
    // editor: opening the other file now would throw them away for good.
    if (ctx.editor.textLength() > 0 && ctx.editor.modified()) return;
    performFileOpen(ctx, path);
}

void reloadAfterMultiReplace(CommandContext& ctx, const QStringList& written) {
    if (hasNoFile(ctx.app)) return;
    const QString open = QFileInfo(ctx.app.fileName).absoluteFilePath();
    bool changed = false;
    for (const QString& w : written)
        changed = changed || QFileInfo(w).absoluteFilePath() == open;
    if (!changed) return;
    // The user ran the replace: this version needs no second word when the window
    // gets the focus back.
    noteFileOnDiskSeen(ctx);
    if (ctx.editor.modified() &&
        ctx.ui.question(filesearch::texts::reloadQuestion(ctx.app.language) + ctx.app.fileName,
                        Buttons::YesNo) != Answer::Yes)
        return;
    performFileOpen(ctx, ctx.app.fileName);
}

} // namespace brelto
