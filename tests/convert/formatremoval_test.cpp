#include "convert/formatremoval.h"
#include "session.h"

#include "../editor/editor_test_util.h"
#include "convert_oracle.h"
#include "editor/textbuffer.h"
#include "kernel/appstate.h"
#include "kernel/scriptedinteraction.h"
#include "lang/messages.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace brelto {
namespace {

using namespace Qt::StringLiterals;

TEST(StripTagsLike, EveryTagOfThePrefixBecomesOneBlank) {
    struct Case {
        QString text, prefix, expected;
    };
    const std::vector<Case> cases = {
        {u"<font color=red>a</font>"_s, u"<font"_s, u" a</font>"_s},
        {u"<FONT a><Font b>x"_s, u"<font"_s, u"  x"_s}, // letter case ignored
        {u"<span>a<span class=x>b"_s, u"<span"_s, u" a b"_s},
        {u"<font a>x<font"_s, u"<font"_s, u" x<font"_s}, // no ">" behind: the work ends
        {u"<font x"_s, u"<font"_s, u"<font x"_s},
        // the blank written can complete a prefix that holds a blank
        {u"<p<p style=x>style=y>z"_s, u"<p style="_s, u" z"_s},
        {u"<p<p class=a>class=b>"_s, u"<p class="_s, u" "_s},
        {u"abc"_s, u"<span"_s, u"abc"_s},
        {QString(), u"<span"_s, QString()},
        {u"<span>"_s, QString(), u"<span>"_s},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(utf8(StripTagsLike(c.text, c.prefix)), utf8(c.expected)) << utf8(c.text);
        EXPECT_EQ(utf8(StripTagsLike(c.text, c.prefix)),
                  utf8(oracle::stripTagsLikeLiteral(c.text, c.prefix)));
    }
}

TEST(StripTagsLike, OnePassMatchesTheLiteralRuleOnGeneratedText) {
    const QStringList pieces = {u"<"_s,    u">"_s,      u"p"_s, u" "_s,     u"style="_s,
                                u"<p"_s,   u"class="_s, u"x"_s, u"<font"_s, u"<SPAN"_s,
                                u"span"_s, u"/"_s,      u"ä"_s};
    const QStringList prefixes = {u"<font"_s, u"<p style="_s, u"<p class="_s, u"<span"_s,
                                  u"p s"_s,   u"p "_s,        u"> <"_s};
    QRandomGenerator random(17);
    for (int round = 0; round < 3000; ++round) {
        QString text;
        const int count = random.bounded(24);
        for (int i = 0; i < count; ++i)
            text += pieces[random.bounded(int(pieces.size()))];
        for (const QString& prefix : prefixes)
            ASSERT_EQ(utf8(StripTagsLike(text, prefix)),
                      utf8(oracle::stripTagsLikeLiteral(text, prefix)))
                << utf8(text) << " / " << utf8(prefix);
    }
}

TEST(RemoveFormatting, TagsOfTheElement) {
    struct Case {
        QString element, expected;
    };
    const std::vector<Case> cases = {
        {u"<font color=\"red\">a <b>bold</b> and <I>it</I></font>"_s, u" a bold and it"_s},
        // a bold opening with attributes stays, its closing goes
        {u"<span><b class=\"x\">t</b></span>"_s, u" <b class=\"x\">t"_s},
        // "<p class=" takes every "</p>" with it, also those of plain paragraphs
        {u"<div><p class=\"a\">1</p><p>2</p></div>"_s, u"<div> 1<p>2</div>"_s},
        {u"<p style=\"x\">1</p>"_s, u" 1"_s},
        {u"<h1>T</H1><strong>s</strong><em>e</em><sub>1</sub><sup>2</sup><u>u</u>"
         u"<strike>x</strike>"_s,
         u"Tse12ux"_s},
        // only these exact tags: a paragraph without style or class stays
        {u"<p>a</p>"_s, u"<p>a</p>"_s},
        {u"<P STYLE=\"x\">a</P>"_s, u"<P STYLE=\"x\">a</P>"_s},
        {u"<font"_s, u"<font"_s},
        // tags in a script's strings or a style are no formatting
        {u"<span><script>s += \"<b>\" + n + \"</b>\";</script><b>x</b><style>a<i></style></span>"_s,
         u" <script>s += \"<b>\" + n + \"</b>\";</script>x<style>a<i></style>"_s},
        {u"<p class=a><SCRIPT>'</p>'</SCRIPT></p>"_s, u" <SCRIPT>'</p>'</SCRIPT>"_s},
        // a font tag made by removing a bold one would take the script with it
        {u"<fo<b>nt <script>a</script></font>"_s, u"<fo<b>nt <script>a</script></font>"_s},
    };
    for (const Case& c : cases)
        EXPECT_EQ(utf8(removeFormatting(c.element)), utf8(c.expected)) << utf8(c.element);
}

// The element around a caret marked "|" in `marked`: the text between "[" and "]",
// or none when the text has no brackets.
TEST(FormatElement, ElementAroundTheCaret) {
    const std::vector<QString> cases = {
        u"x[<b>bo|ld</b>] y"_s,
        u"x[<b>|bold</b>]"_s,
        u"x[<b|>bold</b>]"_s,
        // a font element holding bold text ends at its own closing tag, not at "</b>"
        u"x[<font color=\"red\">Hello |<b>world</b> and <i>more</i></font>] z"_s,
        u"x[<FONT color=\"red\">|<b>w</b></Font >] z"_s,
        // an element of the same kind inside: the closing tag that pairs with the outer
        u"x[<span a>1 |<span b>2</span> 3</span>] 4</span>"_s,
        u"x[<span a>1 |<span/>2</span>] 3</span>"_s,
        // a closing tag in front of the caret or under it: with its opening tag, so that
        // the opening tag does not stay to format the rest of the page
        u"x[<strong>bold</strong>]| and the rest</p>"_s,
        u"x[<STRONG class=\"a\">bold</strong >]|"_s,
        u"x[<em>a</e|m>] b"_s,
        u"x[<b>a <b>b</b> c</b>]|<b>d</b>"_s,
        u"<b>x</b>[<b>a<b/>b</b>]|"_s,
        u"[<b>x</b>]|"_s,
        u"<p>x</b>|a</i> b</p>"_s, // no opening tag: nothing
        u"</b>|x</b>"_s,
        // an element without a closing tag: the first "</" from there, as the rule says,
        // and the opening tag of what that closes when it stands in front
        u"[<p>a <br>b|</p>]"_s,
        u"<p>[<b>a <br>b|</b>] c</p>"_s,
        u"<p>a [<img src=x>b|</b>] c</p>"_s,
        u"<p>a [<br>b|<span>c</span>] d</p>"_s,
        // nothing to select
        u"<b>bo|ld</b>"_s,      // the "<" is the text's very first character
        u"|x<b>bold</b>"_s,     // nothing in front of the caret
        u"x<font a>b|"_s,       // no closing tag
        u"x<font a>b|</font"_s, // no ">" behind the closing tag
        u"x<b>a|</"_s,
        u"x a|b"_s,
        u"|"_s,
    };
    for (QString marked : cases) {
        const qsizetype caretMark = marked.indexOf(u'|');
        marked.remove(caretMark, 1);
        const qsizetype open = marked.indexOf(u'[');
        std::optional<ElementSpan> expected;
        qsizetype caret = caretMark;
        if (open >= 0) {
            marked.remove(open, 1);
            const qsizetype close = marked.indexOf(u']');
            marked.remove(close, 1);
            expected = ElementSpan{open, close - open};
            if (caret > open) --caret;
            if (caret > close) --caret;
        }
        const std::optional<ElementSpan> got = formatElementAt(marked, caret);
        EXPECT_EQ(got.has_value(), expected.has_value()) << utf8(marked);
        if (got && expected) {
            EXPECT_EQ(utf8(marked.mid(got->start, got->length)),
                      utf8(marked.mid(expected->start, expected->length)))
                << utf8(marked);
        }
    }
}

TEST(RemoveFormat, FontElementWithBoldTextThenThreeLinesDown) {
    const QString text = u"<html>\r\n<body>\r\n<font color=\"red\">Hello <b>world</b>\r\n"
                         u"</font>\r\nline 4\r\nline 5\r\nline 6\r\nline 7\r\n</body>"_s;
    // The caret in the font's opening tag, so that its "<" is the nearest one.
    Session r(text, int(text.indexOf(u"<font")) + 2, 0);
    RemoveFormat1Click(r.ctx);
    EXPECT_EQ(utf8(r.editor.text()), utf8(u"<html>\r\n<body>\r\n Hello world\r\n\r\nline 4\r\n"
                                          u"line 5\r\nline 6\r\nline 7\r\n</body>"_s));
    EXPECT_EQ(r.editor.caret(), (LineColumn{3 + 3, 1}));
    EXPECT_EQ(r.editor.selLength(), 0);
    EXPECT_EQ(r.editor.undoDepth(), 1);
    EXPECT_TRUE(r.ui.shown().isEmpty());
    r.editor.undo();
    EXPECT_EQ(r.editor.text(), text);
}

TEST(RemoveFormat, ClosingTagInFrontOfTheCaretGoesWithItsOpeningTag) {
    const QString text = u"<p>Some <strong>bold</strong> words and the rest</p>"_s;
    Session r(text, int(text.indexOf(u" words")), 0);
    RemoveFormat1Click(r.ctx);
    EXPECT_EQ(utf8(r.editor.text()), utf8(u"<p>Some bold words and the rest</p>"_s));
    EXPECT_EQ(r.editor.undoDepth(), 1);
}

TEST(RemoveFormat, InAScriptOrStyleNothingChangesAndItSaysSo) {
    const QString page = u"<p><b>x</b></p><script>\r\ns += \"<b>\" + n + \"</b>\";\r\n</script>"
                         u"<STYLE>b { }</STYLE>"_s;
    const int carets[] = {int(page.indexOf(u"</b>\"")) + 4, int(page.indexOf(u"\r\ns")) + 1,
                          int(page.indexOf(u"</script>")), int(page.indexOf(u" }"))};
    for (const int caret : carets) {
        SCOPED_TRACE(caret);
        Session r(page, caret, 0);
        RemoveFormat1Click(r.ctx);
        EXPECT_EQ(r.editor.text(), page);
        EXPECT_FALSE(r.editor.modified());
        EXPECT_EQ(r.editor.selStart(), caret);
        EXPECT_EQ(r.ui.messages(), QStringList{message(217, kEnglish)});
    }
    Session german(page, carets[0], 0);
    german.app.language = kGerman;
    RemoveFormat1Click(german.ctx);
    EXPECT_EQ(german.ui.messages(), QStringList{message(217, kGerman)});
    EXPECT_NE(message(217, kGerman), message(217, kEnglish));

    // Right behind the script's opening tag or its closing tag the caret is outside.
    for (const int caret : {int(page.indexOf(u"<script>")) + 8, int(page.indexOf(u"<STYLE>"))}) {
        Session r(page, caret, 0);
        RemoveFormat1Click(r.ctx);
        EXPECT_TRUE(r.ui.messages().isEmpty());
        EXPECT_EQ(r.editor.text(), page);
    }
}

TEST(RemoveFormat, NothingAroundTheCaretOrNothingToRemove) {
    struct Case {
        QString text;
        int start;
        LineColumn caret; // where the command leaves it
    };
    const std::vector<Case> cases = {
        {u"a\r\nb\r\nc\r\nd\r\ne\r\nf"_s, 3, {5, 1}}, // no element: still three lines down
        {u"a\r\nb\r\n<p>x</p>\r\nd"_s, 9, {4, 1}},    // no further than the last line
        {u"x<font a>b"_s, 5, {1, 1}},                 // unterminated
        {u"x<b>y</b>"_s, 0, {1, 1}},                  // caret at 0: it stays
        {QString(), 0, {1, 1}},
    };
    for (const Case& c : cases) {
        Session r(c.text, c.start, 0);
        RemoveFormat1Click(r.ctx);
        EXPECT_EQ(r.editor.text(), c.text);
        EXPECT_FALSE(r.editor.modified()) << utf8(c.text);
        EXPECT_EQ(r.editor.caret(), c.caret) << utf8(c.text);
    }
}

TEST(RemoveFormat, CaretBehindTheShortenedTextIsNotReadPastTheEnd) {
    // The caret stood inside an element that shrinks to less than its offset.
    const QString text = u"x<font color=\"#FF0000\" face=\"Arial\"><b><i>a</i></b></font>"_s;
    Session r(text, int(text.indexOf(u"><b>")), 0);
    RemoveFormat1Click(r.ctx);
    EXPECT_EQ(r.editor.text(), u"x a"_s);
    EXPECT_EQ(r.editor.caret(), (LineColumn{1, 1}));
    r.editor.undo();
    EXPECT_EQ(r.editor.text(), text);
}

} // namespace
} // namespace brelto
