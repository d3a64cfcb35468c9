/*
 * Implements the simple text editor's model: showing, opening, saving and replacing one text, with
 * questions and messages going through Interaction. The window's typed text is pulled into the
 * model first, and the steps that would drop a changed text go through mayDropText(), which may
 * lead on to a save. File name, format and the changed flag are updated after a read or write has
 * succeeded, so a failure leaves the old state in force. The two entry functions at the end share
 * one object from the application state and fill in request and incoming text before the dialog
 * runs.
 */
#include "tools/simpletext.h"

#include "editor/editorops.h"
#include "editor/textutil.h"
#include "kernel/appstate.h"
#include "kernel/commands.h"
#include "kernel/interaction.h"
#include "lang/messages.h"

#include <QDir>
#include <QFileInfo>

namespace brelto {
namespace {

QString folderOf(const QString& path) {
    // Without a file the choosers start in the user's home folder.
    if (path.isEmpty()) return QDir::homePath();
    return QFileInfo(path).absolutePath();
}

QString nameOf(const QString& path) {
    // Without a slash lastIndexOf() gives -1, so the copy starts at 0 and the whole text is the
    // name; an empty path gives an empty name.
    return path.mid(path.lastIndexOf(u'/') + 1);
}

QString lossyQuestion(int language) {
    return Tr2{language}(u"Der Text enthält Zeichen, die Windows-1252 nicht speichern kann. "
                         u"Stattdessen als UTF-8 speichern?",
                         u"The text holds characters that Windows-1252 cannot store. Save it "
                         u"as UTF-8 instead?");
}

} // namespace

std::array<QString, 12> simpleTextHints(int language) {
    const Tr2 t{language};
    // The position in the array is the button's position in the toolbar, so an entry can't be
    // moved without its button.
    return {t(u"Neu", u"New"),
            t(u"Datei öffen", u"Open file"),
            t(u"Speichern", u"Save"),
            t(u"Alles auswählen", u"Select all"),
            t(u"Kopieren", u"Copy"),
            t(u"Einfügen", u"Paste"),
            t(u"Ausschneiden", u"Cut"),
            t(u"Rückgängig", u"Undo"),
            t(u"Löschen", u"Delete"),
            t(u"Gesamten Text kopieren", u"Copy entire text"),
            t(u"Zeilenbegrenzung an/aus", u"WordWrap on/off"),
            t(u"Schliessen", u"Exit")};
}

void TFormText::FormShow() {
    // Incoming must be set before this call. WordWrap starts as true, so the first showing turns
    // it off and the second turns it on again.
    Text = Incoming;
    CurrentFile.clear();
    Modified = false;
    WordWrapClick();
}

bool TFormText::receive(const QString& text, Interaction& ui) {
    // A refusal leaves both the old text and its changed flag as they were.
    if (!mayDropText(ui)) return false;
    Text = text;
    Modified = false;
    return true;
}

bool TFormText::mayDropText(Interaction& ui) {
    // Without this pull, typing that the model has not seen yet would count as unchanged and be
    // lost without a question.
    if (pullFromWindow) pullFromWindow(*this);
    if (!Modified) return true;
    const QString name = CurrentFile.isEmpty() ? QStringLiteral("Simple text") : CurrentFile;
    switch (ui.question(message(21, AppLanguage).trimmed() + u' ' + name, Buttons::YesNoCancel)) {
    case Answer::Yes:
        // The text may go only if it was really written: cancelling the file chooser, refusing to
        // overwrite or a failed write gives false and stops the calling step.
        return SaveClick(ui);
    case Answer::No:
        return true;
    // Cancel, like an answer other than Yes and No, keeps the text.
    default:
        return false;
    }
}

void TFormText::NewClick(Interaction& ui) {
    if (!mayDropText(ui)) return;
    Text.clear();
    Modified = false;
}

bool TFormText::OpenClick(Interaction& ui) {
    // The question comes before the file chooser. If the user then leaves the chooser without a
    // file, the text is still there, even after answering No.
    if (!mayDropText(ui)) return false;
    const QString path = ui.chooseOpenFile(folderOf(CurrentFile), QStringLiteral("All (*)"));
    if (path.isEmpty()) return false;
    return openFile(path, ui);
}

bool TFormText::SaveClick(Interaction& ui) {
    // Saving is also reached straight from its button, without mayDropText(), so it has to fetch
    // the typed text itself.
    if (pullFromWindow) pullFromWindow(*this);
    const QString path =
        ui.chooseSaveFile(folderOf(CurrentFile), nameOf(CurrentFile), QStringLiteral("All (*)"));
    if (path.isEmpty()) return false;
    const QFileInfo info(path);
    // Writing back to the current file needs no question; another existing target does. exists()
    // follows a symbolic link and is false when its target is gone, so links are tested
    // separately.
    if ((info.exists() || info.isSymLink()) && QFileInfo(CurrentFile) != info &&
        ui.question(message(25, AppLanguage).trimmed() + u' ' + nameOf(path), Buttons::OkCancel) !=
            Answer::Ok)
        return false;
    return saveFile(path, ui);
}

bool TFormText::openFile(const QString& path, Interaction& ui) {
    const ReadResult read = readTextFile(path);
    // Nothing has been assigned yet, so returning here leaves the open text untouched.
    if (!read.ok) {
        ui.message(message(22, AppLanguage).trimmed() + u' ' + path + u'\n' + read.error,
                   MessageKind::Error);
        return false;
    }
    Text = read.text;
    Format = read.format;
    // The absolute path keeps the name valid if the process's current folder changes.
    CurrentFile = QFileInfo(path).absoluteFilePath();
    Modified = false;
    return true;
}

bool TFormText::saveFile(const QString& path, Interaction& ui) {
    // Works on a copy: if the user declines UTF-8 or the write fails, the text keeps its old
    // format for the next attempt.
    TextFormat format = Format;
    bool lossy = false;
    QByteArray bytes = encodeText(Text, format, &lossy);
    if (lossy) {
        // Characters written as "?" would be lost for good: only UTF-8 keeps them.
        if (ui.question(lossyQuestion(AppLanguage), Buttons::YesNo) != Answer::Yes) return false;
        format.encoding = Encoding::Utf8;
        format.bom = true;
        bytes = encodeText(Text, format);
    }
    // An empty error text means success.
    const QString error = writeFileAtomic(path, bytes, AppLanguage);
    if (!error.isEmpty()) {
        ui.message(message(24, AppLanguage).trimmed() + u' ' + path + u'\n' + error,
                   MessageKind::Error);
        return false;
    }
    Format = format;
    CurrentFile = QFileInfo(path).absoluteFilePath();
    Modified = false;
    return true;
}

QStringList TFormText::fieldNames() const {
    return {QStringLiteral("AppLanguage"), QStringLiteral("CurrentFile"), QStringLiteral("Memo")};
}

QString TFormText::field(const QString& name) const {
    // "Memo" stands for Text; the other two names are those of their members.
    if (name == u"AppLanguage") return QString::number(AppLanguage);
    if (name == u"CurrentFile") return CurrentFile;
    if (name == u"Memo") return Text;
    return {};
}

bool TFormText::setField(const QString& name, const QString& value) {
    if (name == u"AppLanguage") return parseInt(value, &AppLanguage);
    if (name == u"CurrentFile") {
        CurrentFile = value;
        return true;
    }
    if (name == u"Memo") {
        // Setting the same text again does not mark it as changed, so a window that writes back
        // its unedited contents causes no question later.
        if (Text == value) return true;
        Text = value;
        Modified = true;
        return true;
    }
    return false;
}

void Startsimpletexteditor1Click(CommandContext& ctx) {
    TFormText& window = ctx.app.state<TFormText>();
    window.AppLanguage = ctx.app.language;
    window.request = TFormText::Request::Menu;
    // The clipboard is read only for a closed window. An open one keeps its text and is merely run
    // again with the Menu request.
    if (!window.Visible) {
        window.Incoming = ctx.editor.clipboardText();
        window.FormShow();
    }
    ctx.ui.runDialog(window);
}

void showInSimpleText(CommandContext& ctx, const QString& text) {
    TFormText& window = ctx.app.state<TFormText>();
    window.request = TFormText::Request::LookUp;
    window.Incoming = text;
    if (window.Visible) {
        // When the user cancels, the open window keeps its text and is not run for the findings.
        if (!window.receive(text, ctx.ui)) return;
    } else {
        // For a closed window there is no question to ask: FormShow() takes the incoming text
        // directly.
        window.AppLanguage = ctx.app.language;
        window.FormShow();
    }
    ctx.ui.runDialog(window);
}

} // namespace brelto
