#pragma once

#include "kernel/dialogmodel.h"
#include "kernel/textfile.h"

#include <QString>
#include <array>
#include <functional>

namespace brelto {

class Interaction;
struct CommandContext;

// The simple text editor's hints, toolbar buttons left to right.
std::array<QString, 12> simpleTextHints(int language);

// The simple text editor TFormText: a notepad beside the document. One object for the
// program's life; the window shows `Text` and keeps it and `Modified` in step with
// what the user types. Nothing here drops a changed text without asking first.
class TFormText : public DialogModel {
public:
    enum class Request {
        Menu,   // the Extras menu: shown modeless, or brought forward when open
        LookUp, // a style look-up's findings: shown modally, or handed over when open
    };

    int AppLanguage = 1;
    QString CurrentFile; // the file last opened or saved here; empty after each opening
    QString Text;        // CR LF line ends, as everywhere in memory
    bool Modified = false;
    bool WordWrap = true; // flipped at every opening
    bool Visible = false; // kept by the window
    // How the file last opened here is stored; a text that came from no file is
    // saved as a new document of the main editor is.
    TextFormat Format;
    // What the next showing is for, and the text it brings (the clipboard's text for
    // the menu, the findings for a look-up).
    Request request = Request::Menu;
    QString Incoming;
    // Set by the window: copies what the user typed into Text and Modified before a
    // step reads them.
    std::function<void(TFormText&)> pullFromWindow;

    // Showing the closed window: the text, its file and the flag start afresh with
    // the incoming text, and word wrap flips.
    void FormShow();
    // The findings of a look-up while the window is open: they replace the text
    // once the user allowed a changed text to go. False when the user cancelled.
    bool receive(const QString& text, Interaction& ui);

    // Asks Yes/No/Cancel before a changed text is dropped; Yes saves it first. True
    // when the text may go (not changed, No, or saved).
    bool mayDropText(Interaction& ui);
    void NewClick(Interaction& ui);  // ToolButton1
    bool OpenClick(Interaction& ui); // ToolButton2
    bool SaveClick(Interaction& ui); // ToolButton3
    // ToolButton11 and the window's frame: true when the window may hide.
    bool CloseClick(Interaction& ui) { return mayDropText(ui); }
    void WordWrapClick() { WordWrap = !WordWrap; }

    // Reads `path` as the main editor opens a file. On failure the text, the file
    // name and the format stay, and the reason is told.
    bool openFile(const QString& path, Interaction& ui);
    // Writes the text to `path` in `Format`; a text Windows-1252 cannot hold is saved
    // as UTF-8 only when the user agrees. True when written.
    bool saveFile(const QString& path, Interaction& ui);

    QString dialogName() const override { return QStringLiteral("TFormText"); }
    QStringList fieldNames() const override;
    QString field(const QString& name) const override;
    bool setField(const QString& name, const QString& value) override;
};

// "Einfachen Texteditor starten" of the Extras menu: the window with the clipboard's
// text, or the open window brought forward.
void Startsimpletexteditor1Click(CommandContext& ctx);

// Shows `text` in the simple text editor for a look-up: the clipboard already holds
// it; an open window receives it after asking about a changed text.
void showInSimpleText(CommandContext& ctx, const QString& text);

} // namespace brelto
