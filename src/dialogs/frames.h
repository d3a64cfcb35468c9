#pragma once

#include "kernel/dialogmodel.h"

#include <QString>
#include <QStringList>
#include <array>

namespace brelto {

class EditorOps;
class Interaction;
struct CommandContext;

// The frameset dialog's own texts in one language.
struct FramesTexts {
    QString noresizeHint;
    QString marginHeightHint;
    QString marginWidthHint;
    QString scrollingHint;
    QString source;     // each BtnSource
    QString sourceHint; // its hint
    QString borders, bordersHint;
    QString cancel;
    QString noFrames; // the paragraph for browsers without frames
};
FramesTexts framesTexts(int language);

// The inline-frame dialog's own texts in one language.
struct IFrameTexts {
    QString nameHint, widthHint, heightHint;
    QString sourceLabel, sourceHint;
    QString cancel;
};
IFrameTexts iframeTexts(int language);

// One frame's group of the frameset dialog.
struct FrameFields {
    bool Noresize = true;
    QString EditHeight = QStringLiteral("5"); // marginheight
    QString EditWidth = QStringLiteral("5");  // marginwidth
    QString Scrolling = QStringLiteral("auto");
    QString Source;
};

// The frameset dialog TFormFrames. One object for the program's life: every field
// keeps what the user typed; only FrameSeite is emptied at every show.
class TFormFrames : public DialogModel {
public:
    QString FrameSeite; // the finished page; empty: nothing to do
    int Sprache = 1;
    int Layout = 2; // the checked one of Frames2, Frames3, Frames4
    bool Borders = true;
    std::array<FrameFields, 4> frames = {
        FrameFields{true, QStringLiteral("5"), QStringLiteral("5"), QStringLiteral("auto"),
                    QStringLiteral("Frame1.htm")},
        FrameFields{true, QStringLiteral("5"), QStringLiteral("5"), QStringLiteral("auto"),
                    QStringLiteral("Frame2.htm")},
        FrameFields{true, QStringLiteral("5"), QStringLiteral("5"), QStringLiteral("auto"),
                    QStringLiteral("Frame3.htm")},
        FrameFields{true, QStringLiteral("5"), QStringLiteral("5"), QStringLiteral("auto"),
                    QStringLiteral("Frame4.htm")}};

    static QStringList scrollingItems(); // the items of each Scrolling list

    void FormShow() { FrameSeite.clear(); }
    void BasicFrameset(); // OK
    void cancel() { FrameSeite.clear(); }
    // A file button: the chosen file's name without its folder goes into the source
    // field of frame `frame` (1 to 4); an empty choice (cancelled) changes nothing.
    void OpenSourceFile(int frame, const QString& chosen);

    QString dialogName() const override { return QStringLiteral("TFormFrames"); }
    QStringList fieldNames() const override;
    QString field(const QString& name) const override;
    bool setField(const QString& name, const QString& value) override;
    void accept() override { BasicFrameset(); }
    QStringList resultFields() const override { return {QStringLiteral("FrameSeite")}; }
    void reject() override { cancel(); }
};

// The frameset page for the dialog's fields; empty when no layout is chosen.
QString BuildFrameSeite(const TFormFrames& dialog);

// Shows the kept frameset dialog in `language`: the page OK built, empty when the
// dialog was cancelled or built nothing. Making it the document is the shell's part.
QString showFrameset(TFormFrames& dialog, Interaction& ui, int language);

// The inline-frame dialog TFormIFrame; its fields, too, live as long as the program.
class TFormIFrame : public DialogModel {
public:
    QString iFrameSource; // the finished element
    int Sprache = 1;
    QString EditName = QStringLiteral("Inline Page");
    QString EditBreite = QStringLiteral("400"); // width
    QString EditHohe = QStringLiteral("400");   // height
    QString EditSource = QStringLiteral("Seite.htm");

    void FormShow() { iFrameSource.clear(); }
    void MakeFrame(); // OK
    // The file button: the chosen file's name without its folder.
    void chooseSource(const QString& chosen);

    QString dialogName() const override { return QStringLiteral("TFormIFrame"); }
    QStringList fieldNames() const override;
    QString field(const QString& name) const override;
    bool setField(const QString& name, const QString& value) override;
    void accept() override { MakeFrame(); }
    QStringList resultFields() const override { return {QStringLiteral("iFrameSource")}; }
    void reject() override { iFrameSource.clear(); }
};

QString BuildIFrame(const TFormIFrame& dialog);

// The "iFrame" command on the dialog object the program keeps: the element goes in
// front of the selected text, which stays, as one undo step.
void insertIFrame(TFormIFrame& dialog, EditorOps& editor, Interaction& ui, int language);
// "iFrame": insertIFrame on the kept dialog in the window's language.
void iFrame1Click(CommandContext& ctx);

} // namespace brelto
