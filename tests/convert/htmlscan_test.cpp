// The scanner the text commands share: what is markup, what is text, and which
// elements each piece lies in.

#include "convert/htmlscan.h"

#include "../editor/editor_test_util.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace brelto::html {
namespace {

using namespace Qt::StringLiterals;

// The tokens as "kind:flags:text", flags as letters (p pre, c code, s script, y style,
// t textarea, x xmp).
QString tokens(const QString& text) {
    static const char16_t* const kinds[] = {u"T", u"S", u"E", u"C", u"D", u"R"};
    static const std::pair<unsigned, QChar> flags[] = {
        {InPre, u'p'},   {InCode, u'c'},     {InScript, u's'},
        {InStyle, u'y'}, {InTextarea, u't'}, {InXmp, u'x'},
    };
    QStringList out;
    Scanner scanner(text);
    Token t;
    qsizetype covered = 0;
    while (scanner.next(t)) {
        EXPECT_EQ(t.start, covered) << "tokens leave a gap or overlap";
        EXPECT_GT(t.end, t.start);
        covered = t.end;
        QString f;
        for (const auto& [flag, letter] : flags)
            if (t.within & flag) f += letter;
        out << QString::fromUtf16(kinds[int(t.kind)]) + u':' + f + u':' +
                   text.mid(t.start, t.end - t.start);
    }
    EXPECT_EQ(covered, text.size());
    return out.join(u" | ");
}

TEST(HtmlScanner, TellsMarkupFromText) {
    struct Case {
        QString text, expected;
    };
    const Case cases[] = {
        {u"a<b>c</b>"_s, u"T::a | S::<b> | T::c | E::</b>"_s},
        // a ">" in a quoted value, either quote; a quote in an unquoted value or a
        // name quotes nothing
        {u"<a title=\"x>y\" b = 'p>q'>z"_s, u"S::<a title=\"x>y\" b = 'p>q'> | T::z"_s},
        {u"<a b=x\"y>z\">"_s, u"S::<a b=x\"y> | T::z\">"_s},
        {u"<a x\"y>z"_s, u"S::<a x\"y> | T::z"_s},
        {u"<a href=\"x"_s, u"S::<a href=\"x"_s}, // unterminated: to the end
        // a "<" that opens nothing is text
        {u"a < b <3 <"_s, u"T::a  | T::< b  | T::<3  | T::<"_s},
        {u"<!-- <b> -->x<!---->y<!-->z"_s,
         u"C::<!-- <b> --> | T::x | C::<!----> | T::y | C::<!--> | T::z"_s},
        {u"<!-- open"_s, u"C::<!-- open"_s},
        {u"<!DOCTYPE html><?xml x?></ x></>"_s,
         u"D::<!DOCTYPE html> | D::<?xml x?> | D::</ x> | D::</>"_s},
        // script and style contents are no markup, up to their own closing tag
        {u"<script>s = \"<b>\" + \"</scripts>\";</SCRIPT >x"_s,
         u"S:s:<script> | R:s:s = \"<b>\" + \"</scripts>\"; | E:s:</SCRIPT > | T::x"_s},
        {u"<style></style><textarea a=1><b></textarea><xmp><i></xmp>"_s,
         u"S:y:<style> | E:y:</style> | S:t:<textarea a=1> | R:t:<b> | E:t:</textarea> | "
         u"S:x:<xmp> | R:x:<i> | E:x:</xmp>"_s},
        {u"<script>a<!-- b"_s, u"S:s:<script> | R:s:a<!-- b"_s}, // left open: to the end
        // pre and code nest; a stray closing tag ends nothing
        {u"</pre><pre>a<pre>b</pre>c<code>d</code></pre>e"_s,
         u"E::</pre> | S:p:<pre> | T:p:a | S:p:<pre> | T:p:b | E:p:</pre> | T:p:c | "
         u"S:pc:<code> | T:pc:d | E:pc:</code> | E:p:</pre> | T::e"_s},
        {u"<PRE/>x<codex>y"_s, u"S:p:<PRE/> | T:p:x | S:p:<codex> | T:p:y"_s},
        {u""_s, u""_s},
    };
    for (const Case& c : cases)
        EXPECT_EQ(utf8(tokens(c.text)), utf8(c.expected)) << utf8(c.text);
}

TEST(HtmlScanner, SpansWithinMergeNeighbours) {
    const QString text = u"a<pre>b</pre>c<code>d</code><script>e</script>f<style>g"_s;
    const std::vector<Span> code = spansWithin(text, InPre | InCode);
    EXPECT_EQ(code, (std::vector<Span>{{1, 13}, {14, 28}}));
    const std::vector<Span> scripts = spansWithin(text, kScriptOrStyle);
    EXPECT_EQ(scripts, (std::vector<Span>{{28, 46}, {47, text.size()}}));
    EXPECT_TRUE(spansWithin(u"<p>x</p>", kScriptOrStyle).empty());
}

TEST(HtmlScanner, FlowOfTags) {
    EXPECT_EQ(flowOfTag(u"DIV"), Flow::Boundary);
    EXPECT_EQ(flowOfTag(u"br"), Flow::Boundary);
    EXPECT_EQ(flowOfTag(u"td"), Flow::Boundary);
    EXPECT_EQ(flowOfTag(u"Img"), Flow::Content);
    EXPECT_EQ(flowOfTag(u"textarea"), Flow::Content);
    EXPECT_EQ(flowOfTag(u"b"), Flow::Transparent);
    EXPECT_EQ(flowOfTag(u"script"), Flow::Transparent);
    EXPECT_EQ(flowOfTag(u"my-element"), Flow::Transparent);
    EXPECT_EQ(flowOfTag(u"blockquoteblockquote"), Flow::Transparent);
}

} // namespace
} // namespace brelto::html
