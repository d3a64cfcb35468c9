// The style dialog: the style element and the declarations its OK builds, what it
// keeps between showings, and where "Style..." puts the element.

#include "editor/textbuffer.h"
#include "kernel/appstate.h"
#include "kernel/commands.h"
#include "kernel/scriptedinteraction.h"
#include "styles/cssdialog.h"

#include "../editor/editor_test_util.h"

#include <gtest/gtest.h>

namespace brelto {
namespace {

using namespace Qt::StringLiterals;

const QString kOpen = u"<style type=\"text/css\">\r\n<!--\r\n"_s;
const QString kClose = u"-->\r\n</style>"_s;

TEST(CssStyle, DefaultsInBothModes) {
    TFormCss d;
    d.FormShow();
    d.BitBtn1Click();
    // Nine lines: the tag, "<!--", the selector, two declarations, "}", an empty line,
    // "-->" and the end tag.
    EXPECT_EQ(utf8(d.MyStyle),
              utf8(kOpen +
                   u".myClass{\r\nfont-family:Arial,Helvetica;\r\nfont-size:12px;\r\n}"
                   u"\r\n\r\n"_s +
                   kClose));
    d.OneLine = true;
    d.FormShow();
    d.BitBtn1Click();
    EXPECT_EQ(utf8(d.MyStyle), "font-family:Arial,Helvetica;font-size:12px;");
}

TEST(CssStyle, SelectorField) {
    struct Case {
        const char16_t* typed;
        bool id;
        const char16_t* rule;  // the selector written, empty: no rule
        const char16_t* shown; // the field afterwards
    } cases[] = {
        {u"#box", false, u".box", u".box"}, // the kind chosen wins over the typed prefix
        {u".box", true, u"#box", u"#box"},
        {u"  box  ", false, u".box", u".box"},
        {u"w-1.5", false, u".w-1.5", u".w-1.5"}, // only a leading prefix goes
        {u"a.b.c", false, u".a.b.c", u".a.b.c"},
        {u"#.x", true, u"#x", u"#x"},
        {u"   ", false, u"", u"   "}, // blanks: an empty style element
        {u".", false, u"", u"."},     // a prefix alone names nothing: no rule either
        {u"#", true, u"", u"#"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(utf8(QString::fromUtf16(c.typed)));
        TFormCss d;
        d.EditClass = QString::fromUtf16(c.typed);
        ASSERT_TRUE(d.setField(c.id ? u"RadioButton2"_s : u"RadioButton1"_s, u"true"_s));
        d.CheckBox1 = true;
        d.BitBtn1Click();
        const QString rule = QString::fromUtf16(c.rule);
        if (rule.isEmpty()) {
            EXPECT_EQ(utf8(d.MyStyle), utf8(kOpen + kClose));
        } else {
            EXPECT_TRUE(d.MyStyle.startsWith(kOpen + rule + u"{\r\n"_s)) << utf8(d.MyStyle);
        }
        EXPECT_EQ(utf8(d.EditClass), utf8(QString::fromUtf16(c.shown)));
    }
}

TEST(CssStyle, PropertiesInTheirOrderAsTyped) {
    TFormCss d;
    d.properties.fill(QString());
    // Set back to front, written front to back; the untrimmed text follows the colon.
    ASSERT_TRUE(d.setField(u"EditBgColor"_s, u"#FFFFFF"_s));
    ASSERT_TRUE(d.setField(u"EditBackUrl"_s, u"img/back.png"_s));
    ASSERT_TRUE(d.setField(u"ComboBox2"_s, u"#2"_s));
    ASSERT_TRUE(d.setField(u"EditFontSize"_s, u" 2em"_s));
    ASSERT_TRUE(d.setField(u"ComboBStyle"_s, u"wavy"_s)); // the lists take typed text
    ASSERT_TRUE(d.setField(u"ComboBoxPosition"_s, u"#0"_s));
    EXPECT_FALSE(d.setField(u"ComboBoxPosition"_s, u"#4"_s));
    EXPECT_FALSE(d.setField(u"ComboBoxPosition"_s, u"#-1"_s));
    EXPECT_FALSE(d.setField(u"EditNothing"_s, u"x"_s));
    ASSERT_TRUE(d.setField(u"EditTop"_s, u"   "_s)); // blank: left out
    d.BitBtn1Click();
    EXPECT_EQ(utf8(d.MyStyle),
              utf8(kOpen +
                   u".myClass{\r\nposition:absolute;\r\nborder-style:wavy;\r\nfont-size: 2em;\r\n"
                   u"text-align:center;\r\nbackground-image:url(img/back.png);\r\n"
                   u"background-color:#FFFFFF;\r\n}\r\n\r\n"_s +
                   kClose));
    d.OneLine = true;
    d.BitBtn1Click();
    EXPECT_EQ(utf8(d.MyStyle), "position:absolute;border-style:wavy;font-size: 2em;"
                               "text-align:center;background-image:url(img/back.png);"
                               "background-color:#FFFFFF;");
}

TEST(CssStyle, LinkStylesInBlockModeOnly) {
    TFormCss d;
    ASSERT_TRUE(d.setField(u"CheckBox1"_s, u"true"_s));
    d.BitBtn1Click();
    EXPECT_EQ(utf8(d.MyStyle),
              utf8(kOpen +
                   u".myClass{\r\nfont-family:Arial,Helvetica;\r\nfont-size:12px;\r\n}\r\n\r\n"
                   u"a:link {font-weight:bold; color:blue; text-decoration:underline;}\r\n"
                   u"a:visited {font-weight:bold; color:silver; text-decoration:underline;}\r\n"
                   u"a:focus {font-weight:bold; color:red; text-decoration:underline;}\r\n"
                   u"a:hover {font-weight:bold; color:purple; text-decoration:none; }\r\n"
                   u"a:active {font-weight:bold; color:black; text-decoration:underline;}\r\n"_s +
                   kClose));
    // A blank link field is left out.
    ASSERT_TRUE(d.setField(u"Edit3"_s, u" "_s));
    d.BitBtn1Click();
    EXPECT_FALSE(d.MyStyle.contains(u"a:focus"_s));
    // In a style attribute they would be invalid: the box is disabled and ignored.
    d.OneLine = true;
    EXPECT_FALSE(d.CheckBox1Enabled());
    EXPECT_FALSE(d.setField(u"CheckBox1"_s, u"true"_s));
    d.BitBtn1Click();
    EXPECT_EQ(utf8(d.MyStyle), "font-family:Arial,Helvetica;font-size:12px;");
}

TEST(CssStyle, ShowingResetsOnlyColoursBoxAndResult) {
    TFormCss d;
    ASSERT_TRUE(d.setField(u"EditFont"_s, u"Verdana"_s));
    ASSERT_TRUE(d.setField(u"RadioButton2"_s, u"true"_s));
    ASSERT_TRUE(d.setField(u"Edit4"_s, u"color:red;"_s));
    ASSERT_TRUE(d.setField(u"CheckBox1"_s, u"true"_s));
    ASSERT_TRUE(d.click(u"BitBtn4"_s, u"#ff0000"_s));
    ASSERT_TRUE(d.click(u"BitBtn3"_s, u"#00FF00"_s));
    ASSERT_TRUE(d.click(u"BitBtn5"_s, u"#0000FF"_s));
    EXPECT_EQ(utf8(d.property("EditFColor")), "#FF0000");
    EXPECT_EQ(d.Panel2, 0x0000FF); // red in the lowest byte
    EXPECT_EQ(utf8(d.property("EditBgColor")), "#00FF00");
    EXPECT_EQ(utf8(d.property("EditBColor")), "#0000FF");
    EXPECT_EQ(d.Panel3, 0xFF0000);
    d.BitBtn1Click();
    d.FormShow();
    EXPECT_TRUE(d.MyStyle.isEmpty());
    EXPECT_FALSE(d.CheckBox1);
    EXPECT_TRUE(d.property("EditFColor").isEmpty());
    EXPECT_TRUE(d.property("EditBgColor").isEmpty());
    EXPECT_TRUE(d.property("EditBColor").isEmpty());
    EXPECT_EQ(d.Panel1, kNoColor);
    EXPECT_EQ(d.Panel2, kNoColor);
    EXPECT_EQ(d.Panel3, kNoColor);
    EXPECT_EQ(utf8(d.property("EditFont")), "Verdana");
    EXPECT_FALSE(d.RadioButton1);
    EXPECT_EQ(utf8(d.linkStyles[3]), "color:red;");
    EXPECT_EQ(utf8(d.EditClass), "#myClass"); // OK showed it with its prefix
}

TEST(CssStyle, ColourButtons) {
    TFormCss d;
    // A cancelled colour dialog changes nothing; a colour that is none is refused.
    EXPECT_TRUE(d.click(u"BitBtn4"_s, u"cancel"_s));
    EXPECT_TRUE(d.property("EditFColor").isEmpty());
    EXPECT_FALSE(d.click(u"BitBtn4"_s, u"red"_s));
    EXPECT_FALSE(d.click(u"BitBtn9"_s, u"#000000"_s));
    // Through the colour dialog, which shows the last chosen colour again.
    ScriptedInteraction ui;
    ui.setField(u"Color"_s, u"#123456"_s);
    EXPECT_TRUE(d.BitBtn3Click(ui));
    EXPECT_EQ(utf8(d.property("EditBgColor")), "#123456");
    EXPECT_EQ(d.Panel1, 0x563412);
    ScriptedInteraction cancelled;
    cancelled.setCancelDialogs(true);
    EXPECT_FALSE(d.BitBtn5Click(cancelled));
    EXPECT_TRUE(d.property("EditBColor").isEmpty());
}

struct CssSession {
    TextBuffer editor;
    ScriptedInteraction ui;
    AppState app;
    void operator()() {
        CommandContext ctx{editor, ui, app};
        Font2Click(ctx);
    }
};

TEST(CssStyle, WhereTheBlockGoes) {
    const QString block = u"\r\n"_s + kOpen +
                          u".myClass{\r\nfont-family:Arial,Helvetica;\r\nfont-size:12px;\r\n}"
                          u"\r\n\r\n"_s +
                          kClose + u"\r\n"_s;
    struct Case {
        const char16_t* text;
        int selStart, selLength;
        int at; // where the block lands; the text around it stays
    } cases[] = {
        {u"<html><HEAD><title>x</title></HEAD><body>text</body></html>", 41, 4, 28},
        {u"<head></head><head></head>", 0, 0, 6}, // the first one
        {u"<body>text</body>", 6, 4, 6},          // no head: in front of the selection
        {u"", 0, 0, 0},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        SCOPED_TRACE(utf8(text));
        CssSession run{TextBuffer(text), {}, {}};
        run.editor.select(c.selStart, c.selLength);
        run();
        EXPECT_EQ(utf8(run.editor.text()), utf8(text.left(c.at) + block + text.mid(c.at)));
    }
}

TEST(CssStyle, CancelAndBlankResultInsertNothing) {
    CssSession run{TextBuffer(u"<head></head>"_s), {}, {}};
    run.ui.setCancelDialogs(true);
    run();
    EXPECT_EQ(utf8(run.editor.text()), "<head></head>");
    EXPECT_FALSE(run.editor.modified());
    // The kept dialog shows the selector OK wrote, in the next showing too.
    CssSession again{TextBuffer(u"<head></head>"_s), {}, {}};
    again.ui.setField(u"EditClass"_s, u"#top"_s);
    again();
    EXPECT_EQ(utf8(again.app.state<TFormCss>().EditClass), ".top");
    EXPECT_TRUE(again.editor.text().contains(u".top{"_s));
}

} // namespace
} // namespace brelto
