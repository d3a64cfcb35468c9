// The DIV and SPAN dialog: the opening tag its OK builds, the style dialog it opens,
// the two look-ups, and how "Div" and "Span" wrap the selection.

#include "editor/textbuffer.h"
#include "kernel/appstate.h"
#include "kernel/commands.h"
#include "kernel/scriptedinteraction.h"
#include "styles/cssdialog.h"
#include "styles/divdialog.h"
#include "tools/simpletext.h"

#include "../editor/editor_test_util.h"

#include <gtest/gtest.h>

namespace brelto {
namespace {

using namespace Qt::StringLiterals;

// Runs each row through a fresh dialog as the "Div" and "Span" commands would: kind, showing,
// typed fields, OK. Attributes come out in the fixed order id, class, style, and one whose field
// is blank is left out, so a row of blanks gives a bare "<div>".
TEST(DivSpan, OpeningTag) {
    struct Case {
        int typ;
        const char16_t* cls;
        const char16_t* id;
        const char16_t* style; // nullptr: the default style of the showing
        // Alignment is no attribute of its own but is appended to the style: "color: red" and
        // "middle" give "color: red; text-align: middle". After an empty style only a blank stands
        // in front, and a span then gets "display:block;" first, because text-align has no effect
        // on an inline element.
        const char16_t* align;
        const char16_t* tag;
    } cases[] = {
        {0, u"", u"", nullptr, u"", u"<div style=\"width: 800px; margin: 0 auto\">"},
        {1, u"", u"", nullptr, u"",
         u"<span style=\"font-family: Arial, Helvetica; font-weight: normal; font-size: 12px\">"},
        {0, u"", u"", u"", u"center", u"<div style=\" text-align: center\">"},
        {1, u"", u"", u"", u"center", u"<span style=\" display:block; text-align: center\">"},
        {0, u"", u"", nullptr, u"right",
         u"<div style=\"width: 800px; margin: 0 auto; text-align: right\">"},
        {0, u"", u"", u"  ", u"  ", u"<div>"},
        {0, u".box", u"#main", u"", u"", u"<div id=\"main\" class=\"box\">"},
        {0, u" a.b.c ", u"", u"", u"", u"<div class=\"a.b.c\">"}, // only a leading "." goes
        {0, u"w-1.5", u"", u"", u"", u"<div class=\"w-1.5\">"},
        {1, u"#.x", u".#y", u"", u"", u"<span id=\"#y\" class=\"x\">"}, // "#" first, then "."
        {0, u"a\"b", u"", u"font-family: \"Times New Roman\"", u"",
         u"<div class=\"a&quot;b\" style=\"font-family: &quot;Times New Roman&quot;\">"},
        {0, u"", u"", u"color: red", u"middle", u"<div style=\"color: red; text-align: middle\">"},
    };
    for (const Case& c : cases) {
        TFormDIV d;
        d.Typ = c.typ;
        // Typ has to be set before the showing, because FormShow picks the default style by it.
        // The fields have to be filled after it, because FormShow empties them.
        d.FormShow();
        d.Edit1 = QString::fromUtf16(c.cls);
        d.Edit2 = QString::fromUtf16(c.id);
        // An empty string is different from nullptr here: it wipes the default style, while
        // nullptr leaves in place what FormShow wrote.
        if (c.style) d.Edit3 = QString::fromUtf16(c.style);
        d.ComboBox1 = QString::fromUtf16(c.align);
        d.BitBtn1Click();
        EXPECT_EQ(utf8(d.HtmlCode), utf8(QString::fromUtf16(c.tag)));
        EXPECT_EQ(utf8(d.HTMClose), c.typ == 1 ? "</span>" : "</div>");
    }
}

TEST(DivSpan, FieldsAndShowing) {
    TFormDIV d;
    d.Typ = 1;
    d.FormShow();
    EXPECT_EQ(utf8(d.TagName), "<SPAN>");
    // "#n" picks a list entry counted from zero. The list has four entries, so "#3" is the last
    // one and "#4" and "#-1" are refused.
    ASSERT_TRUE(d.setField(u"ComboBox1"_s, u"#3"_s));
    EXPECT_EQ(utf8(d.ComboBox1), "justify");
    EXPECT_FALSE(d.setField(u"ComboBox1"_s, u"#4"_s));
    EXPECT_FALSE(d.setField(u"ComboBox1"_s, u"#-1"_s));
    EXPECT_FALSE(d.setField(u"Typ"_s, u"two"_s));
    ASSERT_TRUE(d.setField(u"Edit1"_s, u".cls"_s));
    d.BitBtn1Click();
    EXPECT_EQ(utf8(d.Edit1), "cls"); // the cleaned name is shown
    // BitBtn3 empties the style field, which still held the span default from the showing.
    ASSERT_TRUE(d.click(u"BitBtn3"_s, {}));
    EXPECT_TRUE(d.Edit3.isEmpty());
    d.InfoOnly = true;
    // The OK above already filled HtmlCode. Without clearing it, the check below could not tell
    // that OK builds no tag while InfoOnly is set.
    d.HtmlCode.clear();
    d.BitBtn1Click();
    EXPECT_TRUE(d.HtmlCode.isEmpty());
    d.Typ = 0;
    // The second showing has to undo everything done above: the class "cls", the alignment
    // "justify" and the emptied style, which becomes the default of the new kind, not that of the
    // span.
    d.FormShow();
    EXPECT_EQ(utf8(d.TagName), "<DIV>");
    EXPECT_TRUE(d.Edit1.isEmpty() && d.Edit2.isEmpty() && d.ComboBox1.isEmpty());
    EXPECT_EQ(utf8(d.Edit3), "width: 800px; margin: 0 auto");
}

// One document, one script and one application state. The dialogs live in the state, so div() and
// span() of the same session work on the same TFormDIV, and a test can inspect it afterwards
// through app.state.
struct DivSession {
    TextBuffer editor;
    ScriptedInteraction ui;
    AppState app;
    void div() {
        CommandContext ctx{editor, ui, app};
        Div1Click(ctx);
    }
    void span() {
        CommandContext ctx{editor, ui, app};
        Span1Click(ctx);
    }
};

TEST(DivSpan, WrapsTheSelection) {
    DivSession run{TextBuffer(u"one two"_s), {}, {}};
    run.editor.select(4, 3);
    // Emptying the style field suppresses the span default, so the tag carries nothing but the id.
    run.ui.setField(u"Edit3"_s, {});
    run.ui.setField(u"Edit2"_s, u"t"_s);
    run.span();
    EXPECT_EQ(utf8(run.editor.text()), "one <span id=\"t\">two</span>");
    // Cancel leaves the document; the fields start empty again at the next showing.
    run.ui.setCancelDialogs(true);
    run.div();
    EXPECT_EQ(utf8(run.editor.text()), "one <span id=\"t\">two</span>");
    // This is the same dialog object in which span() left the id "t". It is empty although the
    // dialog was cancelled, so the clearing happens on showing, not on OK.
    EXPECT_TRUE(run.app.state<TFormDIV>().Edit2.isEmpty());
}

// Follows a style from the nested dialog into the tag: Button1 shows TFormCss, its OK builds a
// one-line declaration list, that text replaces the style field, and the OK of the DIV dialog
// writes it into the attribute.
TEST(DivSpan, StyleButtonOpensTheStyleDialogInOneLineMode) {
    DivSession run{TextBuffer(u"x"_s), {}, {}};
    run.editor.select(0, 1);
    // Plain names are this dialog's; the style dialog's own carry its class name,
    // even where both dialogs have a control of that name (Edit1, BitBtn3).
    run.ui.setField(u"Edit1"_s, u"c"_s);
    run.ui.setField(u"TFormCss.EditFont"_s, u"Verdana"_s);
    // A blank property is left out of the result. Otherwise the default font size of 12px would
    // follow the font.
    run.ui.setField(u"TFormCss.EditFontSize"_s, u""_s);
    run.ui.addClick(u"Button1"_s, {});
    run.div();
    EXPECT_EQ(utf8(run.editor.text()), "<div class=\"c\" style=\"font-family:Verdana;\">x</div>");
    EXPECT_TRUE(run.ui.fieldError().isEmpty()) << utf8(run.ui.fieldError());
    const TFormCss& css = run.app.state<TFormCss>();
    EXPECT_TRUE(css.OneLine);
    // Still the default link style, so the plain "Edit1" set above reached only the class field
    // and not the control of the same name in the style dialog.
    EXPECT_EQ(utf8(css.linkStyles[0]), "font-weight:bold; color:blue; text-decoration:underline;");

    // A cancelled style dialog leaves the style field as it was.
    DivSession cancelled{TextBuffer(u"x"_s), {}, {}};
    cancelled.editor.select(0, 1);
    cancelled.ui.setField(u"Edit3"_s, u"color: red"_s);
    // The value "cancel" applies to the style dialog that the button opens. The DIV dialog itself
    // still ends with OK and wraps the "x".
    cancelled.ui.addClick(u"Button1"_s, u"cancel"_s);
    cancelled.div();
    EXPECT_EQ(utf8(cancelled.editor.text()), "<div style=\"color: red\">x</div>");
}

// A blank name collects all style blocks, each followed by a line break, whatever the case of
// their tags. A name is trimmed, put behind the prefix and searched as plain text, and the result
// runs from there through the next "}". That is why "a{" finds the same rule as "a".
TEST(DivSpan, LookUp) {
    const QString doc = u"<html><head><STYLE type=\"text/css\">\r\n.a{color:red}\r\n</Style>\r\n"
                        u"<style>#b{x:y}</style></head><body class=\".q\">.z{w}</body>"_s;
    struct Case {
        QChar prefix;
        const char16_t* name;
        bool found;
        const char16_t* text;
    } cases[] = {
        {u'.', u"", true,
         u"<STYLE type=\"text/css\">\r\n.a{color:red}\r\n</Style>\r\n<style>#b{x:y}</style>\r\n"},
        {u'#', u"  ", true,
         u"<STYLE type=\"text/css\">\r\n.a{color:red}\r\n</Style>\r\n<style>#b{x:y}</style>\r\n"},
        {u'.', u" a ", true, u".a{color:red}"},
        {u'#', u"b", true, u"#b{x:y}"},
        {u'.', u"q", true, u".q\">.z{w}"}, // anywhere, up to the next brace
        {u'.', u"A", false, u""},          // letters as written
        {u'#', u"a", false, u""},
        {u'.', u"a{", true, u".a{color:red}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(utf8(QString::fromUtf16(c.name)));
        const LookUpResult r = lookUpStyle(doc, c.prefix, QString::fromUtf16(c.name));
        EXPECT_EQ(r.found, c.found);
        EXPECT_EQ(utf8(r.text), utf8(QString::fromUtf16(c.text)));
        EXPECT_FALSE(r.cut);
    }
    EXPECT_FALSE(lookUpStyle(u"<style>.a{}"_s, u'.', {}).found); // a block never closed
    EXPECT_FALSE(lookUpStyle({}, u'.', {}).found);
}

TEST(DivSpan, LookUpOfAHugeDocumentIsCut) {
    // 10,000 style blocks in some 10 MB: the blocks that fit are shown, in order.
    const QString block = u"<style>"_s + QString(990, u'x') + u"</style>"_s;
    QString doc;
    // Each block has 7 + 990 + 8 = 1,005 characters, and the look-up adds a line break of two,
    // which makes the 1,007 used below.
    for (int i = 0; i < 10000; ++i)
        doc += block;
    const LookUpResult r = lookUpStyle(doc, u'.', {});
    EXPECT_TRUE(r.found);
    EXPECT_TRUE(r.cut);
    EXPECT_LE(r.text.size(), kMaxLookUpLength);
    // The integer division rounds the limit down to whole blocks: a block that would not fit
    // completely is dropped, not split.
    EXPECT_EQ(r.text.size(), (kMaxLookUpLength / 1007) * 1007);
    EXPECT_TRUE(r.text.startsWith(block + u"\r\n"_s));
    // A rule running to the end of such a document is cut too.
    const LookUpResult rule = lookUpStyle(u".a{"_s + doc + u'}', u'.', u"a"_s);
    EXPECT_TRUE(rule.found && rule.cut);
    // The blocks contain no "}", so the rule ends only at the brace appended last. A single rule
    // has no block boundary to stop at and is cut exactly at the limit.
    EXPECT_EQ(rule.text.size(), kMaxLookUpLength);
}

TEST(DivSpan, LookUpButtonsUseClipboardAndTextEditor) {
    // Nothing found: the message, and the clipboard keeps what it had.
    DivSession none{TextBuffer(u"<p>no styles</p>"_s), {}, {}};
    none.editor.setClipboardText(u"kept"_s);
    none.ui.addClick(u"Edit1Lookup"_s, {});
    // Both name fields are blank, so both buttons look for style blocks, find none and report it
    // once per click.
    none.ui.addClick(u"Edit2Lookup"_s, {});
    none.div();
    EXPECT_EQ(utf8(none.editor.clipboardText()), "kept");
    EXPECT_EQ(none.ui.messages(),
              QStringList({u"Style not found in document. Check external CSS file(s)."_s,
                           u"Style not found in document. Check external CSS file(s)."_s}));

    DivSession found{TextBuffer(u"<style>.k{a:b}</style>"_s), {}, {}};
    found.app.language = 0;
    found.ui.setField(u"Edit1"_s, u"k"_s);
    found.ui.addClick(u"Edit1Lookup"_s, {});
    found.div();
    // The finding goes to two places: the clipboard and the text editor, where it does not count
    // as a change by the user.
    EXPECT_EQ(utf8(found.editor.clipboardText()), ".k{a:b}");
    const TFormText& text = found.app.state<TFormText>();
    EXPECT_EQ(utf8(text.Text), ".k{a:b}");
    EXPECT_FALSE(text.Modified);
    EXPECT_EQ(text.request, TFormText::Request::LookUp);
    // Entry 0 is the DIV dialog itself; the look-up shows the text editor from inside it.
    EXPECT_EQ(found.ui.shown().at(1).text, u"TFormText"_s);
    // The look-up did not end the dialog: OK still wrapped the (empty) selection.
    EXPECT_EQ(utf8(found.editor.text()), "<div class=\"k\" style=\"width: 800px; margin: 0 "
                                         "auto\"></div><style>.k{a:b}</style>");
}

TEST(DivSpan, LookUpIntoAnOpenChangedTextEditorAsksFirst) {
    DivSession run{TextBuffer(u"<style>.k{a:b}</style>"_s), {}, {}};
    // The state hands out the same object to the command, so setting it up before div() stands for
    // an editor that is already open with unsaved text.
    TFormText& text = run.app.state<TFormText>();
    text.Visible = true;
    text.Text = u"my notes"_s;
    text.Modified = true;
    // Cancel at the question gives up the look-up and leaves both the notes and their changed mark
    // alone.
    run.ui.addAnswer(Answer::Cancel);
    run.ui.addClick(u"Edit1Lookup"_s, {});
    run.ui.setCancelDialogs(false);
    run.div();
    EXPECT_EQ(utf8(text.Text), "my notes");
    EXPECT_TRUE(text.Modified);
    // No: the findings replace the notes.
    DivSession no{TextBuffer(u"<style>.k{a:b}</style>"_s), {}, {}};
    TFormText& text2 = no.app.state<TFormText>();
    text2.Visible = true;
    text2.Text = u"my notes"_s;
    text2.Modified = true;
    no.ui.addAnswer(Answer::No);
    // No class name is typed in this session, so the whole style block is looked up and not just
    // the rule.
    no.ui.addClick(u"Edit1Lookup"_s, {});
    no.div();
    EXPECT_EQ(utf8(text2.Text), "<style>.k{a:b}</style>\\r\\n");
    EXPECT_FALSE(text2.Modified);
}

} // namespace
} // namespace brelto
