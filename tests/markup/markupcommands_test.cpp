/*
 * Runs the markup commands on small documents and compares the whole text, the caret and the undo
 * steps with what is written out by hand. A command gets its editor, its user interaction and the
 * application state through a CommandContext; the state holds the toolbar lists and the colour
 * dialog, so tests hand over an AppState of their own where those matter. List building and colour
 * conversion are also called directly, without an editor. Positions and lengths count UTF-16 code
 * units, so an emoji takes two and a line break "\r\n" two as well.
 */
#include "markup/markupcommands.h"

#include "../editor/editor_test_util.h"
#include "editor/textbuffer.h"
#include "kernel/appstate.h"
#include "kernel/scriptedinteraction.h"
#include "markup/colordialogmodel.h"
#include "markup/htmlcolor.h"
#include "markup/selection.h"
#include "markup/windowcontrols.h"

#include <QRandomGenerator>

#include <functional>
#include <gtest/gtest.h>

namespace brelto {
namespace {

using namespace Qt::StringLiterals;

using Command = std::function<void(CommandContext&)>;

// Its size also enters the expected caret positions, so text and caret stay in step when this
// changes.
const QString kIndent = u"<p style=\"text-align:left; margin-left:50px\">"_s;
// The blank in front belongs to the inserted text, as it does with " <br />".
const QString kLine =
    u" <br /><hr style=\"width:300px; color:gray; background-color:gray; height:2px; "
    u"text-align:center; border:1px\" />"_s;
const QString kScript = u"<script type=\"text/javascript\">\r\n\r\n</script>"_s;

struct Result {
    QString text;
    int selStart;
    int selLength;
};

// Without `app` the command sees a new state with its start-up values. A caller that passes one
// keeps it, together with whatever the command changed in it.
Result run(const Command& command, const QString& text, int start, int length,
           AppState* app = nullptr) {
    TextBuffer editor(text);
    editor.select(start, length);
    ScriptedInteraction ui;
    AppState own;
    CommandContext ctx{editor, ui, app ? *app : own};
    command(ctx);
    return {editor.text(), editor.selStart(), editor.selLength()};
}

// A selection made up wholly of codes up to 32 shrinks to a caret at its start. One character
// above 32 is enough to keep all of it, the blanks at its ends included.
TEST(NormaliseSelection, CollapsesOnlySelectionsOfCode32OrBelow) {
    struct Case {
        QString text;
        int start, length;
        int wantStart, wantLength;
    };
    const std::vector<Case> cases = {
        {u"a   b"_s, 1, 3, 1, 0},              // blanks
        {u"a \t\r\n\x01\x1f b"_s, 1, 7, 1, 0}, // tabs, line breaks, control characters
        {u"a b"_s, 1, 0, 1, 0},                // nothing selected
        {u"a x b"_s, 1, 3, 1, 3},              // blanks around a letter stay selected
        {u"a\u00a0b"_s, 1, 1, 1, 1},           // a no-break space is above 32
        {u"a\u200bb"_s, 1, 1, 1, 1},           // so is a zero-width space
        {u"\U0001F600"_s, 0, 2, 0, 2},         // an emoji
        {u"   "_s, 0, 3, 0, 0},                // the whole text
    };
    for (const Case& c : cases) {
        TextBuffer editor(c.text);
        editor.select(c.start, c.length);
        NormaliseSelection(editor);
        EXPECT_EQ(editor.selStart(), c.wantStart) << utf8(c.text);
        EXPECT_EQ(editor.selLength(), c.wantLength) << utf8(c.text);
        EXPECT_EQ(editor.text(), c.text);
        // Only the selection may move, so there is nothing to undo.
        EXPECT_EQ(editor.undoDepth(), 0);
    }
}

// Every command of the table: its text, the caret after it, and one undo step.
TEST(MarkupCommands, WriteExactlyTheirMarkup) {
    // The expected caret stands right behind the inserted markup. For "bold" it is 2 for the
    // start, 3 for "<b>", 4 for the word, 1 for the blank and 4 for "</b>", together 14.
    struct Case {
        const char* name;
        Command command;
        QString text;
        int start, length;
        QString want;
        int caret; // where the caret ends, with no selection
    };
    // Underline and strike share one handler that tells them apart by the sender, so each gets a
    // small wrapper to fit the Command type.
    const auto under = [](CommandContext& c) {
        UnderlineButtonClick(c, UnderlineSender::UnderlineButton);
    };
    const auto strike = [](CommandContext& c) {
        UnderlineButtonClick(c, UnderlineSender::ToolButton7);
    };
    // Gives back a command that holds its own copy of the tag. The tags 0, 1 and 2 mean left,
    // right and justify; the cases expect 3 and also 7 to centre.
    const auto align = [](int tag) {
        return [tag](CommandContext& c) { AlignButtonClick(c, tag); };
    };
    // A selection of blanks is not wrapped but left behind the new markup: "a   b" with its three
    // blanks selected becomes "a<b> </b>   b", the one blank inside being the command's own. The
    // caret is then at 1 + 8 = 9. For the list of Apple and Pear the parts are 16 for the opening
    // tag, 14 for each item, 5 for the closing tag and three line breaks of 2, together 55.
    const std::vector<Case> cases = {
        // The wraps, with the blank in front of the closing tag.
        {"bold", BoldButtonClick, u"a word b"_s, 2, 4, u"a <b>word </b> b"_s, 14},
        {"bold empty", BoldButtonClick, u"abcd"_s, 2, 0, u"ab<b> </b>cd"_s, 10},
        {"bold on empty document", BoldButtonClick, u""_s, 0, 0, u"<b> </b>"_s, 8},
        {"bold three blanks", BoldButtonClick, u"a   b"_s, 1, 3, u"a<b> </b>   b"_s, 9},
        {"bold blanks and line breaks", BoldButtonClick, u"a \r\n\t\r\nb"_s, 1, 6,
         u"a<b> </b> \r\n\t\r\nb"_s, 9},
        {"bold keeps blanks around text", BoldButtonClick, u" x "_s, 0, 3, u"<b> x  </b>"_s, 11},
        {"bold over lines", BoldButtonClick, u"a\r\nb"_s, 0, 4, u"<b>a\r\nb </b>"_s, 12},
        {"bold emoji and combining mark", BoldButtonClick, u"\U0001F600e\u0301"_s, 0, 4,
         u"<b>\U0001F600e\u0301 </b>"_s, 12},
        {"italic", ItalicButtonClick, u"w"_s, 0, 1, u"<i>w </i>"_s, 9},
        {"italic blanks", ItalicButtonClick, u"  "_s, 0, 2, u"<i> </i>  "_s, 8},
        {"underline", under, u"w"_s, 0, 1, u"<u>w </u>"_s, 9},
        {"strike", strike, u"w"_s, 0, 1, u"<strike>w </strike>"_s, 19},
        {"strike empty", strike, u""_s, 0, 0, u"<strike> </strike>"_s, 18},
        {"sup", Sup1Click, u"x2"_s, 1, 1, u"x<sup>2 </sup>"_s, 14},
        {"sub", Sub1Click, u"H2O"_s, 1, 1, u"H<sub>2 </sub>O"_s, 14},
        {"sub blanks", Sub1Click, u"\r\n"_s, 0, 2, u"<sub> </sub>\r\n"_s, 12},
        // Headings take the selection unchanged and have no blank before the close.
        {"h1", h11Click, u"T"_s, 0, 1, u"<h1>T</h1>"_s, 10},
        {"h2 three blanks", h21Click, u"   "_s, 0, 3, u"<h2>   </h2>"_s, 12},
        {"h3 empty", h31Click, u"ab"_s, 1, 0, u"a<h3></h3>b"_s, 10},
        {"h4", h41Click, u"T"_s, 0, 1, u"<h4>T</h4>"_s, 10},
        {"h5 line break", h51Click, u"\r\n"_s, 0, 2, u"<h5>\r\n</h5>"_s, 11},
        {"h6", h61Click, u"T"_s, 0, 1, u"<h6>T</h6>"_s, 10},
        {"align left", align(0), u"w"_s, 0, 1, u"<p align=\"left\">w </p>"_s, 22},
        {"align right", align(1), u"w"_s, 0, 1, u"<p align=\"right\">w </p>"_s, 23},
        {"align justify", align(2), u"w"_s, 0, 1, u"<p align=\"justify\">w </p>"_s, 25},
        {"align center", align(3), u"w"_s, 0, 1, u"<p align=\"center\">w </p>"_s, 24},
        {"align other tag centres", align(7), u"w"_s, 0, 1, u"<p align=\"center\">w </p>"_s, 24},
        {"align blanks", align(0), u" "_s, 0, 1, u"<p align=\"left\"> </p> "_s, 21},
        {"indent", ToolButtonIndentClick, u"w"_s, 0, 1, kIndent + u"w </p>"_s,
         int(kIndent.size()) + 6},
        {"indent empty", ToolButtonIndentClick, u""_s, 0, 0, kIndent + u" </p>"_s,
         int(kIndent.size()) + 5},
        // Read before normalising: the blanks are inside and, untouched, behind.
        {"indent three blanks", ToolButtonIndentClick, u"a   b"_s, 1, 3,
         u"a"_s + kIndent + u"    </p>   b"_s, 1 + int(kIndent.size()) + 8},
        // Insertions at the selection start: the selection stays, no longer selected.
        {"line break on word", Linebreak1Click, u"a word"_s, 2, 4, u"a  <br />word"_s, 9},
        {"line break at caret", Linebreak1Click, u""_s, 0, 0, u" <br />"_s, 7},
        {"horizontal line on word", Horizontalline1Click, u"word"_s, 0, 4, kLine + u"word"_s,
         int(kLine.size())},
        // The script block replaces the selection, blanks or not.
        {"script on word", Script1Click, u"a word b"_s, 2, 4, u"a "_s + kScript + u" b"_s,
         2 + int(kScript.size())},
        {"script on blanks", Script1Click, u"  "_s, 0, 2, kScript, int(kScript.size())},
        {"unordered list", [](CommandContext& c) { BulletsButtonClick(c, false); },
         u"Apple\r\nPear"_s, 0, 11,
         u"<ul type=\"disc\">\r\n<li>Apple</li>\r\n<li>Pear </li>\r\n</ul>"_s, 55},
        {"ordered list empty", [](CommandContext& c) { BulletsButtonClick(c, true); }, u"x"_s, 1, 0,
         u"x<ol type=\"1\">\r\n<li></li>\r\n</ol>"_s, 32},
        {"list of blanks", [](CommandContext& c) { BulletsButtonClick(c, false); }, u" \r\n "_s, 0,
         4, u"<ul type=\"disc\">\r\n<li></li>\r\n</ul> \r\n "_s, 34},
    };
    // Each case gets a new editor and state, so neither the undo depth nor a setting comes from
    // the case before.
    for (const Case& c : cases) {
        TextBuffer editor(c.text);
        editor.select(c.start, c.length);
        ScriptedInteraction ui;
        AppState app;
        CommandContext ctx{editor, ui, app};
        c.command(ctx);
        EXPECT_EQ(utf8(editor.text()), utf8(c.want)) << c.name;
        EXPECT_EQ(editor.selStart(), c.caret) << c.name;
        EXPECT_EQ(editor.selLength(), 0) << c.name;
        // One step even where the markup has several parts, so that a single undo brings the old
        // text back.
        EXPECT_EQ(editor.undoDepth(), 1) << c.name;
        EXPECT_TRUE(ui.shown().isEmpty()) << c.name;
        editor.undo();
        EXPECT_EQ(editor.text(), c.text) << c.name;
    }
}

// Each line becomes an item, and the last one has a blank before its closing tag. A text ending in
// a line break has an empty last line, which is dropped, so "a\r\n" gives "<li>a</li>" without
// that blank. Lists inside the selection are not recognised: "<li>" is wrapped like other text.
TEST(MarkupCommands, Lists) {
    struct Case {
        QString selected;
        QString items; // between the list tags and their line breaks
    };
    const QString crlf = u"\r\n"_s;
    const std::vector<Case> cases = {
        {u""_s, u"<li></li>"_s},
        {u"a"_s, u"<li>a </li>"_s},
        {u"a\r\n\r\nb"_s, u"<li>a</li>\r\n<li>b </li>"_s},                 // empty line: no item
        {u"a\r\n"_s, u"<li>a</li>"_s},                                     // trailing line break
        {u"a\r\n \r\nb"_s, u"<li>a</li>\r\n<li>b </li>"_s},                // line of one blank
        {u"a\r\n  \r\nb"_s, u"<li>a</li>\r\n<li> </li>\r\n<li>b </li>"_s}, // two blanks stay
        {u"x  y"_s, u"<li>x y </li>"_s},                                   // blanks collapse
        {u"x     y "_s, u"<li>x y </li>"_s},                               // whatever the run
        {u"<li>old</li>"_s, u"<li><li>old</li> </li>"_s},                  // wrapped again
        {u"\U0001F600\r\ne\u0301"_s, u"<li>\U0001F600</li>\r\n<li>e\u0301 </li>"_s},
        {u"a\tb"_s, u"<li>a\tb </li>"_s}, // tabs stay
    };
    for (const Case& c : cases) {
        EXPECT_EQ(utf8(listMarkup(c.selected, false)),
                  utf8(u"<ul type=\"disc\">"_s + crlf + c.items + crlf + u"</ul>"_s))
            << utf8(c.selected);
        EXPECT_EQ(utf8(listMarkup(c.selected, true)),
                  utf8(u"<ol type=\"1\">"_s + crlf + c.items + crlf + u"</ol>"_s))
            << utf8(c.selected);
    }
}

// The list steps done literally, pass after pass, as the oracle of the one-pass version.
QString literalList(const QString& s) {
    const QString crlf = u"\r\n"_s;
    // Needed because the steps below would remove the only item: an empty text gives "<li> </li>"
    // plus a line break, which the first removal takes out, leaving a list without an item.
    if (s.isEmpty()) return u"<ul type=\"disc\">\r\n<li></li>\r\n</ul>"_s;
    QString changed = s;
    // Every line break closes one item and opens the next, so "a\r\nb" turns into
    // "a</li>\r\n<li>b" before the outer tags are added.
    changed.replace(crlf, u"</li>\r\n<li>"_s);
    QString r = u"<ul type=\"disc\">\r\n<li>"_s + changed + u" </li>\r\n</ul>"_s;
    // Has to come before the blanks are collapsed. A line of two blanks doesn't match here and
    // ends as "<li> </li>"; collapsed first, it would match and vanish.
    r.replace(u"<li> </li>\r\n"_s, QString());
    r.replace(u"<li></li>\r\n"_s, QString());
    // One pass only halves a run, so it repeats until no pair is left: five blanks become three,
    // then two, then one.
    while (r.contains(u"  "_s))
        r.replace(u"  "_s, u" "_s);
    return r;
}

TEST(MarkupCommands, ListMatchesTheLiteralStepsOnRandomText) {
    // Picked to collide with the steps: blanks next to line breaks make items that are dropped,
    // and tags in the text can look like the ones the steps add.
    const QStringList pieces = {u"a"_s, u" "_s, u"  "_s, u"\r\n"_s, u"<li>"_s, u"</li>"_s};
    // The fixed seed makes a failing text come back on the next run.
    QRandomGenerator random(7);
    for (int round = 0; round < 2000; ++round) {
        QString s;
        // From 0 to 11 pieces, so the empty text with its special case turns up too.
        const int n = int(random.bounded(12));
        for (int i = 0; i < n; ++i)
            s += pieces[int(random.bounded(int(pieces.size())))];
        // Stops at the first mismatch and prints the text that caused it.
        ASSERT_EQ(utf8(listMarkup(s, false)), utf8(literalList(s))) << utf8(s);
    }
}

// A blank list entry leaves its property out altogether. Blanks decide only that: an entry with
// other characters is written with its outer blanks, so " 9" gives "font-size: 9px". The colour is
// put into capitals.
TEST(MarkupCommands, FontSpanFromTheToolbarLists) {
    struct Case {
        QString font, size, color;
        QString open;
    };
    const std::vector<Case> cases = {
        {u"Arial"_s, u"12"_s, u"#FF0000"_s,
         u"<span style=\" font-family:Arial; font-size:12px; color:#FF0000;\">"_s},
        {u"Arial"_s, u""_s, u"#FF0000"_s, u"<span style=\" font-family:Arial; color:#FF0000;\">"_s},
        // The start-up state: Arial, no size, black.
        {u"Arial"_s, u""_s, u"#000000"_s, u"<span style=\" font-family:Arial; color:#000000;\">"_s},
        {u""_s, u""_s, u""_s, u"<span style=\"\">"_s},
        {u"  "_s, u" "_s, u""_s, u"<span style=\"\">"_s},
        // Not blank: written as the list holds it.
        {u" DejaVu Sans "_s, u" 9"_s, u"#00ff80"_s,
         u"<span style=\" font-family: DejaVu Sans ; font-size: 9px; color:#00FF80;\">"_s},
    };
    for (const Case& c : cases) {
        AppState app;
        // The order is that of the WindowControls members, with the colour before the size, and
        // differs from the order in Case.
        app.state<WindowControls>() = {c.font, c.color, c.size};
        EXPECT_EQ(utf8(fontSpanOpenTag(app.state<WindowControls>())), utf8(c.open));
        const Result r = run(Font3Click, u"a b"_s, 0, 3, &app);
        EXPECT_EQ(utf8(r.text), utf8(c.open + u"a b </span>"_s));
        // A selected blank is not wrapped: the span gets a blank of its own and the selected one
        // follows it.
        const Result blanks = run(Font3Click, u" "_s, 0, 1, &app);
        EXPECT_EQ(utf8(blanks.text), utf8(c.open + u" </span> "_s));
    }
}

// The blocks build on each other through `editor` and `app`: the text grows from one to the next,
// and the colour chosen in the first is the one the third expects.
TEST(MarkupCommands, ColourCodeAtTheSelectionStart) {
    TextBuffer editor(u"a word"_s);
    AppState app;
    {
        editor.select(2, 4);
        ScriptedInteraction ui;
        ui.setField(u"Color"_s, u"#ff0000"_s);
        CommandContext ctx{editor, ui, app};
        Color1Click(ctx);
        // The code goes in front of the selected word and does not replace it. The typed small
        // letters come out as capitals, and the caret lands at 2 + 7 = 9, behind the code.
        EXPECT_EQ(editor.text(), u"a #FF0000word"_s);
        EXPECT_EQ(editor.selStart(), 9);
        EXPECT_EQ(editor.selLength(), 0);
        EXPECT_EQ(editor.undoDepth(), 1);
    }
    {
        // Cancelled: nothing changes.
        editor.select(0, 1);
        ScriptedInteraction ui;
        ui.setCancelDialogs(true);
        CommandContext ctx{editor, ui, app};
        Color1Click(ctx);
        EXPECT_EQ(editor.text(), u"a #FF0000word"_s);
        // Even the selection survives a Cancel.
        EXPECT_EQ(editor.selLength(), 1);
    }
    {
        // OK without a new choice takes the colour the dialog kept.
        editor.select(0, 0);
        ScriptedInteraction ui;
        CommandContext ctx{editor, ui, app};
        // The colour from the first block is still there, so the Cancel in between did not reset
        // it either.
        Color1Click(ctx);
        EXPECT_EQ(editor.text(), u"#FF0000a #FF0000word"_s);
    }
    {
        // Before any choice the dialog holds black.
        AppState fresh;
        EXPECT_EQ(run(Color1Click, u""_s, 0, 0, &fresh).text, u"#000000"_s);
    }
}

// The field takes "#" and exactly six hex digits, with no blank around them. HTML2Color is more
// lenient, so the two can't stand in for each other.
TEST(MarkupCommands, ColourFieldTakesOnlyHtmlColours) {
    ColorDialogModel m;
    for (const QString& bad :
         {u""_s, u"FF0000"_s, u"#FF000"_s, u"#FF00000"_s, u"#GG0000"_s, u"red"_s, u" #FF0000"_s})
        EXPECT_FALSE(m.setField(u"Color"_s, bad)) << utf8(bad);
    // Refused texts leave the start value in place.
    EXPECT_EQ(m.Color, u"#000000"_s);
    EXPECT_TRUE(m.setField(u"Color"_s, u"#a0b1c2"_s));
    EXPECT_EQ(m.field(u"Color"_s), u"#A0B1C2"_s);
    EXPECT_FALSE(m.setField(u"Colour"_s, u"#A0B1C2"_s));
}

// Red is the lowest byte of the value and blue the highest of the three, the reverse of the
// written order: 0x123456 has red 56, green 34 and blue 12 and gives "#563412".
TEST(HtmlColor, ColourToText) {
    struct Case {
        int value;
        QString text;
    };
    const std::vector<Case> cases = {
        {colorValue(255, 0, 0), u"#FF0000"_s},
        {colorValue(0, 0, 255), u"#0000FF"_s},
        {0xFF0000, u"#0000FF"_s}, // the highest byte of the three is blue
        {0x123456, u"#563412"_s},
        {0, u"#000000"_s},
        {0xFFFFFF, u"#FFFFFF"_s},
        {0x7F123456, u"#563412"_s}, // bits above blue are no colour
        {kNoColor, u""_s},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Color2HTML(c.value), c.text) << c.value;
}

// The text is trimmed, loses one "#" and is then read as up to three pairs for red, green and
// blue. "#FF00" has no blue pair, which counts as 0, so the value is 0xFF. In "##FF00" the second
// "#" falls into the red pair and spoils it, and a sign or a blank inside a pair does the same.
TEST(HtmlColor, TextToColour) {
    struct Case {
        QString text;
        int value;
    };
    const std::vector<Case> cases = {
        {u"#FF0000"_s, 255},      {u" #0000ff "_s, 0xFF0000},
        {u"FF0000"_s, 255},                                  // the "#" may be missing
        {u"#563412"_s, 0x123456}, {u"#F"_s, 0xF},            // missing pairs are empty
        {u"#FF00"_s, 0xFF},       {u"#5634127"_s, 0x123456}, // only six characters count
        {u""_s, kNoColor},        {u"   "_s, kNoColor},
        {u"#"_s, kNoColor},       {u"$FF0000"_s, kNoColor}, // only "#" is special
        {u"##FF00"_s, kNoColor},  {u"#GG0000"_s, kNoColor},
        {u"#FF 000"_s, kNoColor}, {u"#+F0000"_s, kNoColor},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HTML2Color(c.text), c.value) << utf8(c.text);
    // The way back holds only up to 0xFFFFFF, because Color2HTML drops the bits above.
    for (int v : {0, 1, 0x123456, 0xFFFFFF, colorValue(1, 2, 3)})
        EXPECT_EQ(HTML2Color(Color2HTML(v)), v);
}

TEST(MarkupCommands, WholeOfABigDocument) {
    QString doc;
    const QString line = u"<p>Zeile mit Umlauten äöü und \U0001F600 e\u0301</p>\r\n"_s;
    // Whole lines are added, so the size ends a little over the limit and is a multiple of the
    // line length.
    while (doc.size() < 5 * 1024 * 1024) // 5 M code units: a 10 MB document
        doc += line;
    const int n = int(doc.size());

    EXPECT_EQ(run(BoldButtonClick, doc, 0, n).text, u"<b>"_s + doc + u" </b>"_s);
    EXPECT_EQ(run(h11Click, doc, 0, n).text, u"<h1>"_s + doc + u"</h1>"_s);

    const Result list = run([](CommandContext& c) { BulletsButtonClick(c, true); }, doc, 0, n);
    EXPECT_TRUE(list.text.startsWith(u"<ol type=\"1\">\r\n<li><p>Zeile mit Umlauten"_s));
    // The document ends in a line break, so the empty last item is dropped and no blank stands
    // before the final closing tag.
    EXPECT_TRUE(list.text.endsWith(u"e\u0301</p></li>\r\n</ol>"_s));
    // One item for each line; the division leaves no remainder.
    EXPECT_EQ(list.text.count(u"<li>"_s), n / int(line.size()));

    // The longest selection of blanks to be checked: it collapses to a caret at 0, and the
    // document only grows by the 8 characters of "<b> </b>".
    const QString blanks(n, u' ');
    const Result collapsed = run(BoldButtonClick, blanks, 0, n);
    EXPECT_EQ(collapsed.text.size(), n + 8);
    EXPECT_TRUE(collapsed.text.startsWith(u"<b> </b>  "_s));
}

} // namespace
} // namespace brelto
