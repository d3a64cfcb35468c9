// The check's rules on their own worked examples and edge cases, step by step, then
// the command as the user meets it.

#include "../editor/editor_test_util.h"
#include "check/htmlcheck.h"
#include "editor/textbuffer.h"
#include "kernel/appstate.h"
#include "kernel/scriptedinteraction.h"

#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace brelto {
namespace {

using namespace Qt::StringLiterals;

TEST(CheckSearch, FindTextNoCaseLimits) {
    struct Case {
        QString sub, text;
        int start, editorLength, expected;
    };
    const QString hundred(100, u'x');
    const Case cases[] = {
        {u"B"_s, u"aBcb"_s, 1, 4, 2},
        {u"b"_s, u"aBcb"_s, 3, 4, 4},
        {u"b"_s, u"ab"_s, 0, 2, 2},                      // a start below 1 counts as 1
        {u" "_s, u"a b"_s, 1, 3, 0},                     // a blank term finds nothing
        {u"a"_s, u" \r\n"_s, 1, 3, 0},                   // nor does a blank text
        {u"abcd"_s, u"abcd"_s, 1, 3, 0},                 // term longer than the editor's text
        {u"a"_s, u"aaaa"_s, 4, 4, 0},                    // start not below the editor's length
        {u"c"_s, u"abc"_s, 1, 2, 3},                     // the text itself may be longer
        {hundred + u"z"_s, hundred + u"y"_s, 1, 200, 1}, // only 100 characters count
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindTextNoCase(c.sub, c.text, c.start, c.editorLength), c.expected)
            << utf8(c.sub) << " in " << utf8(c.text);
}

TEST(CheckSearch, GetDocType) {
    EXPECT_EQ(utf8(GetDocType(u"x<!doctype HTML>y>"_s, 100)), utf8(u"<!doctype HTML>"_s));
    EXPECT_EQ(GetDocType(u"<!DOCTYPE html"_s, 100), QString());
    EXPECT_EQ(GetDocType(u"<html>"_s, 100), QString());
    // The ">" is searched from the declaration's start, which must lie inside the
    // editor's text.
    EXPECT_EQ(GetDocType(u"<br><br><!DOCTYPE x>"_s, 9), QString());
    EXPECT_EQ(utf8(GetDocType(u"<br><br><!DOCTYPE x>"_s, 10)), utf8(u"<!DOCTYPE x>"_s));
}

TEST(CheckBlocks, ProtectAndRestore) {
    ProtectedBlocks blocks;
    const QString text = u"a<script>x</script>b<SCRIPT src=1>y</Script>c"_s;
    const QString hidden = ProtectBlocks(text, BlockKind::Script, blocks);
    EXPECT_EQ(utf8(hidden), utf8(u"a<!--script0-->b<!--script1-->c"_s));
    ASSERT_EQ(blocks.script.size(), 2u);
    EXPECT_EQ(utf8(blocks.script[1]), utf8(u"<SCRIPT src=1>y</Script>"_s));
    // Each restored block starts on a line of its own.
    EXPECT_EQ(utf8(RestoreBlocks(hidden, BlockKind::Script, blocks)),
              utf8(u"a\r\n<script>x</script>b\r\n<SCRIPT src=1>y</Script>c"_s));
    // Any marker text is restored, in any letter case; others stay.
    EXPECT_EQ(utf8(RestoreBlocks(u"<!--SCRIPT1--><!--script01--><!--script2--><!--style0-->"_s,
                                 BlockKind::Script, blocks)),
              utf8(u"\r\n<SCRIPT src=1>y</Script><!--script01--><!--script2--><!--style0-->"_s));

    // A block without its closing tag stays, and leaves an empty entry.
    EXPECT_EQ(utf8(ProtectBlocks(u"a<style>p{}<style>q{}"_s, BlockKind::Style, blocks)),
              utf8(u"a<style>p{}<style>q{}"_s));
    EXPECT_EQ(blocks.style, std::vector<QString>{QString()});
    // An empty text keeps even the old list.
    EXPECT_EQ(ProtectBlocks(QString(), BlockKind::Style, blocks), QString());
    EXPECT_EQ(blocks.style.size(), 1u);
}

TEST(CheckBlocks, ProtectStopsWhenMarkersOutgrowTheText) {
    // 150 blocks of 14 characters; from the hundredth on a marker is longer than its
    // block, and the rule stops once the position behind a block (in the text as it has
    // become) reaches the text's first length: the last two blocks stay.
    QString text;
    for (int i = 0; i < 150; ++i)
        text += u"<style</style>"_s;
    ProtectedBlocks blocks;
    const QString hidden = ProtectBlocks(text, BlockKind::Style, blocks);
    EXPECT_EQ(blocks.style.size(), 148u);
    EXPECT_TRUE(hidden.endsWith(u"<!--style147--><style</style><style</style>"_s));
}

TEST(CheckBlocks, RestoredBlocksAreNotSearchedForMarkersAgain) {
    // A script that writes a marker's text keeps it; restoring it again would let a
    // handful of such scripts multiply the document.
    ProtectedBlocks blocks;
    blocks.script = {u"<script>w('<!--script1-->')</script>"_s, u"<script>B</script>"_s};
    EXPECT_EQ(utf8(RestoreBlocks(u"<!--script0-->"_s, BlockKind::Script, blocks)),
              utf8(u"\r\n<script>w('<!--script1-->')</script>"_s));
}

TEST(CheckLineBreaks, InsideTags) {
    struct Case {
        QString text;
        int position;
        bool inside;
    };
    const Case cases[] = {
        {u"ab"_s, 1, true},   // no ">" follows
        {u"a>b"_s, 1, false}, // a ">" but no "<"
        {u"a>b<"_s, 1, true}, {u"a<b>"_s, 1, false}, {u"a<b>"_s, 3, false}, {u"ab"_s, 9, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsInsideTag(c.text, c.position), c.inside) << utf8(c.text) << c.position;

    EXPECT_EQ(utf8(joinLineBreaksInTags(u"<img\r\nsrc=x>\r\n<p>"_s)),
              utf8(u"<img src=x>\r\n<p>"_s));
    // Of two line breaks in a row only the first becomes a blank.
    EXPECT_EQ(utf8(joinLineBreaksInTags(u"<a\r\n\r\nb><p>"_s)), utf8(u"<a \r\nb><p>"_s));
    // A ">" with no "<" behind it does not count as the end of a tag.
    EXPECT_EQ(utf8(joinLineBreaksInTags(u"<a\r\nb>"_s)), utf8(u"<a\r\nb>"_s));
    // Behind the last ">" every line break counts as inside a tag.
    EXPECT_EQ(utf8(joinLineBreaksInTags(u"</html>\r\n\r\n"_s)), utf8(u"</html> \r\n"_s));
}

TEST(CheckReplacements, TableRowsInOrder) {
    struct Case {
        QString text, expected;
    };
    const Case cases[] = {
        {u"<BR>"_s, u"<br />"_s},
        {u"a > b"_s, u"a> b"_s},
        {u"<O:P>x</o:p>"_s, u"x</o:p>"_s},
        {u"<STRONG></STRONG>x"_s, u"x"_s},
        {u"<strong><br></strong>"_s, u"<br />"_s}, // row 1 first, then row 9
        {u"<b>&nbsp;</b>"_s, u"&nbsp;"_s},
        {u"<u>\r\n</u>"_s, u"<br />"_s},
        // An element of white space leaves its white space.
        {u"<b>\r\n</b>|<i>\r\n</i>|<strong>\r\n</strong>"_s, u"\r\n|\r\n|\r\n"_s},
        {u"<<<"_s, u"<<"_s},   // one pass: the result is not searched again
        {u"> > >"_s, u">>"_s}, // row 2, then row 28
        {u"<strong> <strong>"_s, u"<strong>"_s},
    };
    for (const Case& c : cases)
        EXPECT_EQ(utf8(applyReplacementTable(c.text)), utf8(c.expected));
}

TEST(CheckSkeleton, CompletesWhatIsMissing) {
    struct Case {
        QString text, expected;
    };
    const Case cases[] = {
        // A body fragment gets a whole skeleton: the head, with a title, ends where the
        // content begins.
        {u"<p>x</p>"_s,
         u"\r\n<html>\r\n<head>\r\n<title></title>\r\n</head>\r\n<body><p>x</p>\r\n</body></html>"_s},
        {u"<!DOCTYPE html>\r\n<p>x</p>"_s,
         u"<!DOCTYPE html>\r\n<html>\r\n<head>\r\n<title></title>\r\n</head>\r\n<body>\r\n<p>x</p>"
         u"\r\n</body></html>"_s},
        // What a head holds stays in it: its title (closed or not), meta, link and base
        // tags, comments, scripts and styles (markers while the check runs).
        {u"<html><head><TITLE>T</title>\r\n<meta a><!--comment0--><link b>\r\n<!--script0-->"
         u"Text<b>x</b></html>"_s,
         u"<html><head><TITLE>T</title>\r\n<meta a><!--comment0--><link b>\r\n<!--script0-->"
         u"\r\n</head>\r\n<body>Text<b>x</b>\r\n</body></html>"_s},
        {u"<head><title>T<p>x"_s,
         u"\r\n<html><head><title>T\r\n</title></head>\r\n<body><p>x\r\n</body></html>"_s},
        {u"<html><body>x</body></html>"_s,
         u"<html>\r\n<head>\r\n<title></title>\r\n</head>\r\n<body>x</body></html>"_s},
        {u"<html><head></head>x</html>"_s,
         u"<html><head>\r\n<title></title></head>\r\n<body>x\r\n</body></html>"_s},
        {u"<HTML><HEAD><TITLE>T</HEAD><BODY></BODY></HTML>"_s,
         u"<HTML><HEAD><TITLE>T</title></HEAD><BODY></BODY></HTML>"_s},
        {u"<html><head></head><body></body></html><title>T"_s,
         u"<html><head></head><body></body></html><title>T"_s},
        // "<html lang>" is an html tag too, "<header>" no head, "<title" a title.
        {u"<html lang=de></html>"_s,
         u"<html lang=de>\r\n<head>\r\n<title></title>\r\n</head>\r\n<body>\r\n</body></html>"_s},
        // A frameset page gets no body.
        {u"<html><title>T</title><FRAMESET cols=\"*\"><frame src=a></frameset></html>"_s,
         u"<html>\r\n<head><title>T</title>\r\n</head><FRAMESET cols=\"*\"><frame src=a>"
         u"</frameset></html>"_s},
        {u"<html><HEAD profile=x><title lang=en>T</title></head><body><header>"_s,
         u"<html><HEAD profile=x><title lang=en>T</title></head><body><header>\r\n</body></html>"_s},
    };
    for (const Case& c : cases)
        EXPECT_EQ(utf8(completeSkeleton(c.text, 1000)), utf8(c.expected));
}

TEST(CheckTags, FirstTag) {
    EXPECT_EQ(utf8(FirstTag(u"ab<c d>e>"_s)), utf8(u"<c d>"_s));
    EXPECT_EQ(utf8(FirstTag(u"ab>c"_s)), utf8(u"ab>"_s)); // no "<": from the first character
    EXPECT_EQ(FirstTag(u"a>b<c>"_s), QString());          // ">" in front of the first "<"
    EXPECT_EQ(FirstTag(u"<abc"_s), QString());
    // A block marker's ">" does not end a tag begun before it; a marker is a tag itself.
    EXPECT_EQ(utf8(FirstTag(u"<a title=\"<!--script0-->\">x"_s)),
              utf8(u"<a title=\"<!--script0-->\">"_s));
    EXPECT_EQ(utf8(FirstTag(u"<!--STYLE12-->x>"_s)), utf8(u"<!--STYLE12-->"_s));
    EXPECT_EQ(FirstTag(u"<p <!--script0-->"_s), QString());
}

TEST(CheckTags, RewriteEveryTag) {
    struct Case {
        QString text, expected;
    };
    const Case cases[] = {
        {u"<IMG SRC=Bild.GIF WIDTH=10>"_s, u"<img src=\"Bild.GIF\" width=\"10\" />"_s},
        {u"<A HREF=\"Page.HTML\" TITLE=\"Two Words\">"_s,
         u"<a href=\"Page.HTML\" title=\"Two Words\">"_s},
        {u"<a href=\"x.php?A=1&B=2\">"_s, u"<a href=\"x.php?A=1&B=2\">"_s},
        // Single quotes hold a value as double quotes do; every value of a tag is
        // treated alike, however many there are.
        {u"<P TITLE='Two Words'>"_s, u"<p title=\"Two Words\">"_s},
        {u"<p a=A b=B c=C d=D e=E f=F g=G h=H i=I j=J k=K l=\"L L\" m=M>"_s,
         u"<p a=\"A\" b=\"B\" c=\"C\" d=\"D\" e=\"E\" f=\"F\" g=\"G\" h=\"H\" i=\"I\" j=\"J\" "
         u"k=\"K\" l=\"L L\" m=\"M\">"_s},
        {u"<BR>"_s, u"<br />"_s},
        {u"<HR>"_s, u"<hr />"_s},
        {u"<INPUT TYPE=text>"_s, u"<input type=\"text\" />"_s},
        {u"<br/>"_s, u"<br/>"_s},
        {u"<br />"_s, u"<br />"_s},
        {u"<META NAME=x>"_s, u"<meta name=\"x\">"_s},
        {u"<link rel=a>"_s, u"<link rel=\"a\">"_s},
        {u"<base href=a>"_s, u"<base href=\"a\">"_s},
        {u"<!-- Some Text=Value here -->"_s, u"<!-- some text=\"Value\" here -->"_s},
        {u"<table border=0 cellpadding=0>"_s, u"<table border=\"0\" cellpadding=\"0\">"_s},
        {u"<a href=\"x>"_s, u"<a href=\"x\">"_s}, // quote never closed
        {u"<a b=>"_s, u"<a b=\"\">"_s},
        {u"<a onclick=go(1)>"_s, u"<a onclick=\"go(1)\">"_s},
        {u"<a onclick=\"go(1>"_s, u"<a onclick=\"go(1\">"_s},
        {u"<p \"x\">"_s, u"<p x>"_s},
        {u"a < b"_s, u"a < b"_s}, // no ">": the rest stays
        // A value is put back at its own placeholder, even when it reads like one.
        {u"<param name=\"param1\" value=\"x\">"_s, u"<param name=\"param1\" value=\"x\">"_s},
        {u"<x param0=a>"_s, u"<x param0=\"a\">"_s},
        // The search goes on from the old tag's length: a shorter new tag makes it pass
        // over what follows ...
        {u"<P \"X\"><B>"_s, u"<p x><B>"_s},
        {u"x<P \"X\"><B>"_s, u"x<p x><B>"_s},
        {u"x<P \"X\">y<B>"_s, u"x<p x>y<b>"_s},
        // ... and a longer one is searched again where it holds a "<".
        {u"x<a x=1 y=<b>"_s, u"x<a x=\"1\" y=\"<b>"_s},
        // A block marker inside a tag stays whole: the tag and an unquoted value go on
        // behind it, and it gets no quote or " />" of its own.
        {u"<A TITLE=\"<!--script0-->\">"_s, u"<a title=\"<!--script0-->\">"_s},
        {u"<A HREF=<!--script0-->>"_s, u"<a href=\"<!--script0-->\">"_s},
        {u"<IMG SRC=<!--style1-->>"_s, u"<img src=\"<!--style1-->\" />"_s},
        {u"<!--script0--><B>"_s, u"<!--script0--><b>"_s},
        {u"<!--scriptx--><B>"_s, u"<!--scriptx--><b>"_s},
        // A line break ends an unquoted value as a blank does.
        {u"<TD WIDTH=10\r\nHEIGHT=20>"_s, u"<td width=\"10\"\r\nheight=\"20\">"_s},
        {u"<td a=1\nb=2\rc=3>"_s, u"<td a=\"1\"\nb=\"2\"\rc=\"3\">"_s},
    };
    for (const Case& c : cases)
        EXPECT_EQ(utf8(rewriteTags(c.text)), utf8(c.expected)) << utf8(c.text);
}

CheckRun english() {
    CheckRun run;
    run.language = kEnglish;
    return run;
}

TEST(CheckBalance, PairsAndRepairs) {
    struct Case {
        QString text, opening, closing, expected, report;
    };
    const Case cases[] = {
        {u"<div><div></div></div>"_s, u"<div"_s, u"</div>"_s, u"<div><div></div></div>"_s, {}},
        {u"</div><div>"_s, u"<div"_s, u"</div>"_s, u"</div><div>"_s, {}},
        // An unclosed opening is reported with its line; a div stays (marked later).
        {u"<div>a<div>b</div>"_s, u"<div"_s, u"</div>"_s, u"<div>a<div>b</div>"_s,
         u"\r\nFor <div  closing Tag(s) missing. (line 1)\r\n1</div> missing"_s},
        {u"<div>a</div></div>"_s, u"<div"_s, u"</div>"_s, u"<div>a</div>      "_s,
         u"\r\n1 redundant</div> deleted."_s},
        // An opening is the name behind "<" and then ">", white space or "/", with or
        // without attributes, in any letter case; a longer name is another element.
        {u"<b class=x>y</b>"_s, u"<b>"_s, u"</b>"_s, u"<b class=x>y</b>"_s, {}},
        {u"<a>x</a>"_s, u"<a "_s, u"</a>"_s, u"<a>x</a>"_s, {}},
        {u"<TRACK><tr></tr>"_s, u"<tr"_s, u"</tr>"_s, u"<TRACK><tr></tr>"_s, {}},
        // A closing in front of every opening stays when openings outnumber closings. An
        // unclosed "<b>" is disabled only where nothing but white space and closing tags
        // follows it up to the end of its cell or the text.
        {u"</b><b><b>"_s, u"<b>"_s, u"</b>"_s, u"</b><b><!>"_s,
         u"\r\nFor <b>  closing Tag(s) missing. (line 1)\r\nFor <b>  closing Tag(s) missing. "
         u"(line 1)\r\n1</b> missing"_s},
        {u"<td><b>\r\n</p><!--comment0--></td>\n<b> x"_s, u"<b>"_s, u"</b>"_s,
         u"<td><!>\r\n</p><!--comment0--></td>\n<b> x"_s,
         u"\r\nFor <b>  closing Tag(s) missing. (line 1)\r\nFor <b>  closing Tag(s) missing. "
         u"(line 3)\r\n2</b> missing"_s},
        // A link, a target, text or a table cell's end tag left out: nothing is disabled.
        {u"<a href=x><a name=y>z</a>"_s, u"<a "_s, u"</a>"_s, u"<a href=x><a name=y>z</a>"_s,
         u"\r\nFor <a   closing Tag(s) missing. (line 1)\r\n1</a> missing"_s},
        {u"<a name=y><a name=z>z</a>"_s, u"<a "_s, u"</a>"_s, u"<a name=y><a name=z>z</a>"_s,
         u"\r\nFor <a   closing Tag(s) missing. (line 1)\r\n1</a> missing"_s},
        {u"<a href=x>Discord<a>, and\r\n<small>Version 1.0"_s, u"<small>"_s, u"</small>"_s,
         u"<a href=x>Discord<a>, and\r\n<small>Version 1.0"_s,
         u"\r\nFor <small>  closing Tag(s) missing. (line 2)\r\n1</small> missing"_s},
        {u"<tr><td>c</td><td>d"_s, u"<td"_s, u"</td>"_s, u"<tr><td>c</td><td>d"_s, {}},
        {u"<tr><td>c</tr></tr>"_s, u"<tr"_s, u"</tr>"_s, u"<tr><td>c</tr>     "_s,
         u"\r\n1 redundant</tr> deleted."_s},
    };
    for (const Case& c : cases) {
        CheckRun run = english();
        EXPECT_EQ(utf8(BalanceTags(c.text, c.opening, c.closing, run)), utf8(c.expected));
        EXPECT_EQ(utf8(run.report), utf8(c.report)) << utf8(c.text);
    }

    CheckRun german;
    german.language = kGerman;
    BalanceTags(u"<div><div></div></div></div>"_s, u"<div"_s, u"</div>"_s, german);
    BalanceTags(u"<span><span>"_s, u"<span"_s, u"</span>"_s, german);
    EXPECT_EQ(utf8(german.report), utf8(u"\r\n1 überzählige </div> gelöscht."
                                        u"\r\nFür  <span  fehlt der schliessende Tag. (Zeile 1)"
                                        u"\r\nFür  <span  fehlt der schliessende Tag. (Zeile 1)"
                                        u"\r\n2</span> fehlt(en) "_s));
}

TEST(CheckBalance, DisableTag) {
    EXPECT_EQ(utf8(DisableTag(u"x<DIV>"_s, 2, u"<div"_s)), utf8(u"x<!iv>"_s));
    EXPECT_EQ(utf8(DisableTag(u"x</DIV>"_s, 2, u"</div>"_s)), utf8(u"x      "_s));
    EXPECT_EQ(utf8(DisableTag(u"<b>"_s, 1, u"<b>"_s)), utf8(u"<!>"_s));
    EXPECT_EQ(utf8(DisableTag(u"x"_s, 5, u"<b>"_s)), utf8(u"x"_s)); // not found: unchanged
}

TEST(CheckBalance, MarkDisabledTags) {
    struct Case {
        QString text, disabled, expected;
    };
    const Case cases[] = {
        {u"  <body><!iv class=a>x<!IV>y \r\n"_s, u"<!iv"_s,
         u"<body><div class=a><!CheckThis>x<dIV><!CheckThis>y"_s},
        {u"<!able><body><!able>"_s, u"<!able"_s, u"<!able><body><table><!CheckThis>"_s},
        {u" <!iv>x "_s, u"<!iv"_s, u"<!iv>x"_s},    // no body: only trimmed
        {u"<body><!r"_s, u"<!r"_s, u"<body><tr"_s}, // no ">": restored, no marker
        // Lists and table bodies are structure too.
        {u"<body><!l class=a><!body>"_s, u"<!l"_s, u"<body><ul class=a><!CheckThis><!body>"_s},
        {u"<body><!l class=a><!body>"_s, u"<!body"_s, u"<body><!l class=a><tbody><!CheckThis>"_s},
        // Two openings before one ">" each put a marker behind it.
        {u"<body><!d <!d>"_s, u"<!d"_s, u"<body><td <td><!CheckThis><!CheckThis>"_s},
        // The body is found in the text as it was and searched from in the trimmed text.
        {u"          <body><!iv>"_s, u"<!iv"_s, u"<body><!iv>"_s},
    };
    for (const Case& c : cases)
        EXPECT_EQ(utf8(MarkDisabledTags(c.text, c.disabled)), utf8(c.expected)) << utf8(c.text);
}

TEST(CheckEmptyElements, Removal) {
    struct Case {
        QString text, opening, closing, expected;
        int count;
    };
    const Case cases[] = {
        {u"xx<H2></H2>y"_s, u"<h2"_s, u"</h2>"_s, u"xxy"_s, 1},
        {u"xx<span class=a> &nbsp; </span>"_s, u"<span"_s, u"</span>"_s, u"xx&nbsp;"_s, 1},
        {u"xx<h1>&nbsp</h1>"_s, u"<h1"_s, u"</h1>"_s, u"xx&nbsp"_s, 1},
        {u"xx<h1>&NBSP;</h1>"_s, u"<h1"_s, u"</h1>"_s, u"xx<h1>&NBSP;</h1>"_s, 0},
        // White space stays where the element was.
        {u"xx<font> </font>"_s, u"<font"_s, u"</font>"_s, u"xx "_s, 1},
        // The next search starts two characters behind the removed element's start.
        {u"xx<font></font><font></font>"_s, u"<font"_s, u"</font>"_s, u"xx<font></font>"_s, 1},
        {u"<h2></h2>"_s, u"<h2"_s, u"</h2>"_s, u"<h2></h2>"_s, 0},
        {u"x<h2></h2>"_s, u"<h2"_s, u"</h2>"_s, u"x<h2></h2>"_s, 0},
        {u"xx<font><font></font></font>"_s, u"<font"_s, u"</font>"_s, u"xx<font></font>"_s, 1},
        {u"xx<a href=x>\r\n</a>"_s, u"<a href"_s, u"</a>"_s, u"xx\r\n"_s, 1},
        {u"xx<font x"_s, u"<font"_s, u"</font>"_s, u"xx<font x"_s, 0},
    };
    for (const Case& c : cases) {
        int count = 0;
        EXPECT_EQ(utf8(RemoveEmptyElements(c.text, c.opening, c.closing, count)), utf8(c.expected));
        EXPECT_EQ(count, c.count) << utf8(c.text);
    }
}

// The command on an in-memory editor, with what it showed.
struct Checked {
    QString text;
    QStringList shown;
    bool modified;
    int undoDepth;
};

Checked runCheck(const QString& text, const QString& fileName = u"/home/u/page.html"_s,
                 int language = kEnglish) {
    TextBuffer editor(text);
    ScriptedInteraction ui;
    AppState app;
    app.language = language;
    app.fileName = fileName;
    CommandContext ctx{editor, ui, app};
    Paragraph1Click(ctx);
    return {editor.text(), ui.messages(), editor.modified(), editor.undoDepth()};
}

TEST(CheckCommand, OnlyForHtmlFiles) {
    struct Case {
        QString fileName;
        bool checked;
    };
    const Case cases[] = {
        {u"/home/u/a.htm"_s, true},
        {u"/home/u/A.HTML"_s, true},
        {u"page.Htm"_s, true},
        {u"/home/u/a.xhtml"_s, false},
        {u"/home/u/a.txt"_s, false},
        {u"Untitled"_s, false},
        {QString(), false},
        {u"/home/u/site.htm/index"_s, false},
        {u"/home/u/a.html.bak"_s, false},
    };
    for (const Case& c : cases) {
        const Checked r = runCheck(u"<P>x"_s, c.fileName);
        ASSERT_EQ(r.shown.size(), 1) << utf8(c.fileName);
        if (c.checked) {
            EXPECT_TRUE(r.shown.front().startsWith(u"Code check finished."_s));
            EXPECT_TRUE(r.modified);
        } else {
            EXPECT_EQ(utf8(r.shown.front()), utf8(u"Available for HTM files only"_s));
            EXPECT_EQ(utf8(r.text), utf8(u"<P>x"_s));
            EXPECT_FALSE(r.modified);
        }
    }
    EXPECT_EQ(utf8(runCheck(u"<P>x"_s, u"a.txt"_s, kGerman).shown.front()),
              utf8(u"Check nur auf HTML-Dateien anwendbar"_s));
}

TEST(CheckCommand, BlankDocumentDoesNothing) {
    const Checked r = runCheck(u"  \r\n\t"_s);
    EXPECT_TRUE(r.shown.isEmpty());
    EXPECT_EQ(utf8(r.text), utf8(u"  \r\n\t"_s));
    EXPECT_FALSE(r.modified);
}

const QString kCleanPage = u"<!DOCTYPE html>\r\n<html>\r\n<head>\r\n<title>T</title>\r\n"
                           u"<script>x</script>\r\n</head>\r\n<body>\r\n<p>x</p>\r\n</body>\r\n"
                           u"</html>"_s;

TEST(CheckCommand, ACleanDocumentStillChanges) {
    const Checked once = runCheck(kCleanPage);
    EXPECT_EQ(utf8(once.text), utf8(u"<!DOCTYPE html>\r\n<html>\r\n<head>\r\n<title>T</title>\r\n"
                                    u"\r\n<script>x</script>\r\n<meta name=GENERATOR "
                                    u"content=Brelto>\r\n</head>\r\n<body>\r\n<p>x</p>\r\n"
                                    u"</body>\r\n</html>"_s));
    ASSERT_EQ(once.shown.size(), 1);
    EXPECT_EQ(utf8(once.shown.front()), utf8(u"Code check finished.\r\n"_s));
    EXPECT_TRUE(once.modified);

    // A second run adds a second line break in front of the script and keeps one
    // generator line.
    const Checked twice = runCheck(once.text);
    EXPECT_TRUE(twice.text.contains(u"\r\n\r\n\r\n<script>"_s));
    EXPECT_EQ(twice.text.count(u"GENERATOR"_s), 1);
    EXPECT_EQ(utf8(runCheck(kCleanPage, u"a.htm"_s, kGerman).shown.front()),
              utf8(u"Codeprüfung abgeschlossen.\r\n"_s));
}

TEST(CheckCommand, ReportsRepairsAndRemovedElements) {
    const QString page = u"<html><head><title>T</title></head><body><DIV><B>x</B><h2></h2>"
                         u"<span>&nbsp;</span></body></html>"_s;
    const Checked en = runCheck(page);
    EXPECT_EQ(utf8(en.text),
              utf8(u"<!DOCTYPE html>\r\n<html><head><title>T</title><meta name=GENERATOR "
                   u"content=Brelto>\r\n</head><body><div><!CheckThis><b>x</b>&nbsp;</body>"
                   u"</html>"_s));
    EXPECT_EQ(utf8(en.shown.front()),
              utf8(u"Code check finished.\r\n\r\nFor <div  closing Tag(s) missing. (line 3)\r\n"
                   u"1</div> missing\r\nBlank tags removed."_s));
    const Checked de = runCheck(page, u"a.html"_s, kGerman);
    EXPECT_EQ(utf8(de.shown.front()),
              utf8(u"Codeprüfung abgeschlossen.\r\n\r\nFür  <div  fehlt der schliessende "
                   u"Tag. (Zeile 3)\r\n1</div> fehlt(en) \r\nLeere Tags entfernt."_s));
}

TEST(CheckCommand, EdgeCasesOfTheWholeCheck) {
    struct Case {
        QString text, expected;
    };
    const Case cases[] = {
        // Tags in lower case, br closed, an empty strong pair gone, blanks inside tags.
        {u"<HTML><HEAD></HEAD><BODY>< B >Wort</B ><BR><STRONG></STRONG></BODY></HTML>"_s,
         u"<!DOCTYPE html>\r\n<html><head>\r\n<title></title><meta name=GENERATOR "
         u"content=Brelto>\r\n</head><body>"
         u"<b>Wort</b><br /></body></html>"_s},
        // Only this letter case of the entity is corrected; "<<" and ">>" collapse.
        {u"<html><head></head><body>&NBSP;&Nbsp;<<p>>x</body></html>"_s,
         u"<!DOCTYPE html>\r\n<html><head>\r\n<title></title><meta name=GENERATOR "
         u"content=Brelto>\r\n</head><body>"
         u"&nbsp;&Nbsp;<p>x</body></html>"_s},
        // An img tag across lines comes out on one line.
        {u"<html><head></head><body><IMG SRC=\"a.gif\"\r\nALT=\"X\"></body></html>"_s,
         u"<!DOCTYPE html>\r\n<html><head>\r\n<title></title><meta name=GENERATOR "
         u"content=Brelto>\r\n</head><body>"
         u"<img src=\"a.gif\" alt=\"X\" /></body></html>"_s},
        // The declaration comes back as it was written; leading and trailing blank lines
        // go.
        {u"\r\n\r\n<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\" "
         u"\"http://www.w3.org/TR/html4/loose.dtd\">\r\n<html><head>"
         u"<meta name=\"generator\" content=\"Corvane\"></head><body></body></html>\r\n\r\n"_s,
         u"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\" "
         u"\"http://www.w3.org/TR/html4/loose.dtd\">\r\n<html><head>\r\n<title></title>"
         u"<meta name=GENERATOR content=Brelto></head><body></body></html>"_s},
        // Text inside a script is left alone, and its tags are not counted.
        {u"<html><head></head><body><script>X = \"<B>\";</script></body></html>"_s,
         u"<!DOCTYPE html>\r\n<html><head>\r\n<title></title><meta name=GENERATOR "
         u"content=Brelto>\r\n</head><body>"
         u"\r\n<script>X = \"<B>\";</script></body></html>"_s},
    };
    for (const Case& c : cases)
        EXPECT_EQ(utf8(runCheck(c.text).text), utf8(c.expected)) << utf8(c.text);
}

TEST(CheckCommand, BlocksAndValuesComeBackWhole) {
    struct Case {
        QString text, expected;
    };
    const QString head = u"<!DOCTYPE html>\r\n<html><head>\r\n<title></title>"_s;
    const QString generator = u"<meta name=GENERATOR content=Brelto>\r\n</head>"_s;
    const Case cases[] = {
        // A script inside a style block: the style's restoring brings the script's
        // marker back, which the script's restoring then finds.
        {u"<html><head><style>p{}<script>alert(1)</script></style></head><body></body></html>"_s,
         head + u"\r\n<style>p{}\r\n<script>alert(1)</script></style>"_s + generator +
             u"<body></body></html>"_s},
        // A block inside an attribute value, quoted or not: its marker is not cut by the
        // tag's rewriting, so the block comes back (on a line of its own, as every block).
        {u"<html><head></head><body><a title=\"<script>x</script>\" "
         u"onclick=<SCRIPT>y</SCRIPT>>L</a><IMG SRC=<style>s</style>></body></html>"_s,
         head + generator +
             u"<body><a title=\"\r\n<script>x</script>\" onclick=\"\r\n<SCRIPT>y</SCRIPT>\">L</a>"
             u"<img src=\"\r\n<style>s</style>\" /></body></html>"_s},
        // Unquoted values across line breaks stay apart.
        {u"<html><head></head><body><TABLE><TR><TD WIDTH=10\r\nHEIGHT=20\r\nALIGN=left>x"
         u"</TD></TR></TABLE></body></html>"_s,
         head + generator +
             u"<body><table><tr><td width=\"10\" height=\"20\" align=\"left\">x</td></tr>"
             u"</table></body></html>"_s},
    };
    for (const Case& c : cases)
        EXPECT_EQ(utf8(runCheck(c.text).text), utf8(c.expected)) << utf8(c.text);
}

// Real pages: what the check must leave as it is, and the sloppy markup it still
// repairs. Each body goes between the same head and end; the report must list no repair
// unless the case names one.
TEST(CheckCommand, DoesNoHarmToRealPages) {
    struct Case {
        QString body, expected, report;
    };
    const Case cases[] = {
        // Openings with attributes, in any letter case, pair with their closings; a
        // longer name is another element; "<a .../>" opens nothing; a closing may have
        // white space in front of its ">".
        {u"<em class=\"x\">a</em> b <B CLASS=x>c</B> <I\r\nid=y>d</I>"_s,
         u"<em class=\"x\">a</em> b <b class=\"x\">c</b> <i id=\"y\">d</i>"_s,
         {}},
        {u"<a>x</a><a id=\"s1\"/><a href=\"y\">L</a\r\n> M"_s,
         u"<a>x</a><a id=\"s1\"/><a href=\"y\">L</a > M"_s,
         {}},
        {u"<table><tr><td><video><track src=a></video></td></tr></table>"_s,
         u"<table><tr><td><video><track src=\"a\"></video></td></tr></table>"_s,
         {}},
        {u"<b>x</b><br><body>"_s, u"<b>x</b><br /><body>"_s, {}},
        // Really unpaired openings and closings are still repaired and reported.
        {u"<em class=x>a<em>b</em>"_s, u"<em class=\"x\">a<em>b</em>"_s,
         u"\r\nFor <em>  closing Tag(s) missing. (line 3)\r\n1</em> missing"_s},
        {u"<b>a</b></B >"_s, u"<b>a</b>    "_s, u"\r\n1 redundant</b> deleted."_s},
        // An unclosed list keeps its opening, marked; an empty link stays a link.
        {u"<ul class=\"x\"><li>a</li><ul><li>b</li></ul><a href=\"y\"></a>"_s,
         u"<ul class=\"x\"><!CheckThis><li>a</li><ul><li>b</li></ul><a href=\"y\"></a>"_s,
         u"\r\nFor <ul  closing Tag(s) missing. (line 3)\r\n1</ul> missing"_s},
        // An unclosed link is reported, not disabled: its text would lose the link.
        {u"<ul><li><a href=\"f\">Try</li></ul>"_s, u"<ul><li><a href=\"f\">Try</li></ul>"_s,
         u"\r\nFor <a   closing Tag(s) missing. (line 3)\r\n1</a> missing"_s},
        // Script and style blocks are neither balanced nor rewritten.
        {u"<script>document.write(\"<td>\"); a = \"> <\";</script><p>x</p>"_s,
         u"\r\n<script>document.write(\"<td>\"); a = \"> <\";</script><p>x</p>"_s,
         {}},
        {u"<script>w('<style>'); s='<SPAN></SPAN>'</script><b>x</b>"_s,
         u"\r\n<script>w('<style>'); s='<SPAN></SPAN>'</script><b>x</b>"_s,
         {}},
        // Comments and processing instructions stay exactly as they are.
        {u"<!--x=1--><p>a</p><!-- <DIV> Old=Value --><?php echo 'A' ?>"_s,
         u"<!--x=1--><p>a</p><!-- <DIV> Old=Value --><?php echo 'A' ?>"_s,
         {}},
        // A "<" that cannot start a tag is text, and so is a ">" outside a tag; a tag
        // written with blanks, and a doubled "<" or ">", are still repaired.
        {u"if P<=X then a < b and c > d, e >> f"_s, u"if P<=X then a < b and c > d, e >> f"_s, {}},
        {u"< p >x< /p ><<b>>y</b>"_s, u"<p>x</p><b>y</b>"_s, {}},
        // White space after "=" is passed over.
        {u"<a href= \"x.html\">L</a><p class=\r\n\"A B\">"_s,
         u"<a href=\"x.html\">L</a><p class=\"A B\">"_s,
         {}},
        // A value in single quotes is taken whole and written in double quotes.
        {u"<a onclick='go(\"x\")' TITLE='Two Words'>L</a>"_s,
         u"<a onclick=\"go(&quot;x&quot;)\" title=\"Two Words\">L</a>"_s,
         {}},
        // An element of white space leaves its white space behind.
        {u"ls<span class=\"w\"> </span>pypy<b>\r\n</b>q<span>&nbsp;</span>"_s,
         u"ls pypy\r\nq&nbsp;"_s,
         {}},
        // An empty element with an id or a name is a link's target and stays.
        {u"<h1><span id=\"intro\"></span>Intro</h1><H2 ID=s></H2><font name=n> </font>"
         u"<span class=\"x\"></span>."_s,
         u"<h1><span id=\"intro\"></span>Intro</h1><h2 id=\"s\"></h2><font name=\"n\"> </font>."_s,
         {}},
        // A quoted value is taken whole, with its "<", ">" and line breaks.
        {u"<span id=\"VAR_<CONFIG>\"></span><a href=\"x.php?a>b\" title='1 > 0'>L</a>"
         u"<a href=\"x.tar.b\r\nz2\"\r\nclass=y>x</a>"_s,
         u"<span id=\"VAR_<CONFIG>\"></span><a href=\"x.php?a>b\" title=\"1 > 0\">L</a>"
         u"<a href=\"x.tar.b\r\nz2\" class=\"y\">x</a>"_s,
         {}},
        // Templates and scripts of the server are no tags written with blanks.
        {u"2017-{{< year >}} <img src=\"/d/{{< param v >}}/x.svg\"> {{< figure >}}{% if < p > %}"
         u"<?php if ($a > 1) echo \"< b >\"; ?>< p >x< /p >"_s,
         u"2017-{{< year >}} <img src=\"/d/{{< param v >}}/x.svg\" /> {{< figure >}}{% if < p > %}"
         u"<?php if ($a > 1) echo \"< b >\"; ?><p>x</p>"_s,
         {}},
        // Unclosed elements are reported with their lines and left alone wherever
        // disabling them would hide text, a link's end or a target; the end tags of cells,
        // rows and paragraphs may be left out.
        {u"<table><tr><td>c<td>d</table><p>Discord<a>, and\r\n<a name=\"general\">x"
         u"<small>Version 1.0"_s,
         u"<table><tr><td>c<td>d</table><p>Discord<a>, and\r\n<a name=\"general\">x"
         u"<small>Version 1.0"_s,
         u"\r\nFor <a   closing Tag(s) missing. (line 3)\r\nFor <a   closing Tag(s) missing. "
         u"(line 4)\r\n2</a> missing\r\nFor <small>  closing Tag(s) missing. (line 4)\r\n"
         u"1</small> missing"_s},
    };
    const QString head = u"<!DOCTYPE html>\r\n<html><head><title>T</title><meta name=GENERATOR "
                         u"content=Brelto>\r\n</head><body>"_s;
    for (const Case& c : cases) {
        const Checked r =
            runCheck(u"<html><head><title>T</title></head><body>"_s + c.body + u"</body></html>"_s);
        EXPECT_EQ(utf8(r.text), utf8(head + c.expected + u"</body></html>"_s)) << utf8(c.body);
        ASSERT_EQ(r.shown.size(), 1);
        const QString heading = u"Code check finished.\r\n"_s;
        QString report = r.shown.front().sliced(heading.size());
        if (report.endsWith(u"\r\nBlank tags removed."_s)) report.chop(21);
        EXPECT_EQ(utf8(report), utf8(c.report)) << utf8(c.body);
    }
}

// A fragment gets the whole skeleton; its unclosed table is marked and a bold tag with
// nothing behind it up to the cell's end is disabled.
TEST(CheckCommand, FragmentGetsAWholeSkeleton) {
    const Checked r = runCheck(u"<table><tr><td>c</td><td>d\r\n<b></td>\r\n</table><div>x"_s);
    EXPECT_EQ(utf8(r.text),
              utf8(u"<!DOCTYPE html>\r\n\r\n<html>\r\n<head>\r\n<title></title>\r\n"
                   u"<meta name=GENERATOR content=Brelto>\r\n</head>\r\n<body>"
                   u"<table><tr><td>c</td><td>d\r\n<!></td>\r\n</table><div><!CheckThis>x"
                   u"\r\n</body></html>"_s));
    EXPECT_EQ(
        utf8(r.shown.front()),
        utf8(u"Code check finished.\r\n\r\nFor <div  closing Tag(s) missing. (line 10)\r\n"
             u"1</div> missing\r\nFor <b>  closing Tag(s) missing. (line 9)\r\n1</b> missing"_s));
}

// An XHTML page that was well-formed stays so: the generator line in XML syntax, a
// marker as a comment, nothing disabled, "<o:p>" kept with its closing.
TEST(CheckCommand, XhtmlStaysWellFormed) {
    const QString page =
        u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
        u"<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" "
        u"\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\">\r\n"
        u"<html xmlns=\"http://www.w3.org/1999/xhtml\" xmlns:o=\"urn:o\" xml:lang=\"en\">\r\n"
        u"<head><title>T</title><meta name=\"generator\" content=\"DocBook XSL\" />\r\n"
        u"<script type=\"text/javascript\">//<![CDATA[\r\nif (a < b && c > d) "
        u"x();\r\n//]]></script>"
        u"</head>\r\n<body><div class=\"sect1\"><h2><a id=\"intro\"></a>Intro</h2>\r\n"
        u"<p>See <a href=\"#intro\" title=\"a &gt; b\">x</a>, <code>&lt;b&gt;</code>.<br />"
        u"<span class=\"x\"></span><o:p></o:p></p></div></body></html>"_s;
    const Checked r = runCheck(page);
    QXmlStreamReader xml(r.text);
    while (!xml.atEnd())
        xml.readNext();
    EXPECT_FALSE(xml.hasError()) << utf8(xml.errorString()) << "\n" << utf8(r.text);
    EXPECT_TRUE(r.text.contains(u"<meta name=\"generator\" content=\"Brelto\" />"_s));
    EXPECT_TRUE(r.text.contains(u"<o:p></o:p>"_s));

    const Checked unclosed =
        runCheck(u"<html xmlns=\"http://www.w3.org/1999/xhtml\"><head><title>T</title></head>"
                 u"<body><div><b></body></html>"_s);
    EXPECT_TRUE(unclosed.text.contains(u"<body><div><!--CheckThis--><b></body>"_s))
        << utf8(unclosed.text);
}

TEST(CheckCommand, NewDeclarationGoesBehindAnXmlDeclaration) {
    const Checked r = runCheck(u"<?xml version=\"1.0\" encoding='UTF-8'?>\r\n<html><head></head>"
                               u"<body></body></html>"_s);
    // The XML declaration makes the page XHTML: the generator line is written as XML.
    EXPECT_EQ(utf8(r.text), utf8(u"<?xml version=\"1.0\" encoding='UTF-8'?>\r\n<!DOCTYPE html>\r\n"
                                 u"<html><head>\r\n<title></title><meta name=\"generator\" "
                                 u"content=\"Brelto\" />\r\n</head><body></body></html>"_s));
}

TEST(CheckBlocks, EachBlockComesBackOnce) {
    // The page's own comments that read like a marker stay comments: a block is not
    // copied once for each of them (a page of such comments could make the check
    // run out of memory). One in front of the block's marker takes its place.
    ProtectedBlocks blocks;
    blocks.script = {u"<script>A()</script>"_s};
    blocks.style = {u"<style>p{}</style>"_s};
    struct Case {
        QString text, expected;
        BlockKind kind;
    };
    const Case cases[] = {
        {u"<!--script0-->x<!--SCRIPT0--><!--script0-->"_s,
         u"\r\n<script>A()</script>x<!--SCRIPT0--><!--script0-->"_s, BlockKind::Script},
        {u"<!--style0--><!--style0--><!--style0-->"_s,
         u"\r\n<style>p{}</style><!--style0--><!--style0-->"_s, BlockKind::Style},
    };
    for (const Case& c : cases)
        EXPECT_EQ(utf8(RestoreBlocks(c.text, c.kind, blocks)), utf8(c.expected));

    QString page = u"<html><head></head><body><!--script0--><script>big()</script>"_s;
    for (int i = 0; i < 1000; ++i)
        page += u"<!--script0-->"_s;
    const Checked r = runCheck(page + u"</body></html>"_s);
    EXPECT_EQ(r.text.count(u"big()"_s), 1);
    EXPECT_EQ(r.text.count(u"<!--script0-->"_s), 1001); // as many as the page had
    EXPECT_TRUE(r.text.contains(u"<body>\r\n<script>big()</script><!--script0-->"_s));
}

// Records the busy pointer around what the command shows.
class BusyRecorder : public ScriptedInteraction {
public:
    void setBusy(bool busy) override { events << (busy ? u"busy"_s : u"idle"_s); }
    void message(const QString& text, MessageKind kind) override {
        events << u"message"_s;
        kinds.push_back(kind);
        ScriptedInteraction::message(text, kind);
    }
    QStringList events;
    std::vector<MessageKind> kinds;
};

TEST(CheckCommand, OneUndoStepBusyPointerInformationBox) {
    const QString page = u"<HTML><BODY><DIV><H1></H1>x</BODY></HTML>"_s;
    TextBuffer editor(page);
    BusyRecorder ui;
    AppState app;
    app.fileName = u"/tmp/p.htm"_s;
    CommandContext ctx{editor, ui, app};
    Paragraph1Click(ctx);
    EXPECT_EQ(ui.events, (QStringList{u"busy"_s, u"idle"_s, u"message"_s}));
    EXPECT_EQ(ui.kinds, std::vector<MessageKind>{MessageKind::Information});
    EXPECT_EQ(editor.undoDepth(), 1);
    EXPECT_TRUE(editor.modified());
    editor.undo();
    EXPECT_EQ(utf8(editor.text()), utf8(page));
}

TEST(CheckCommand, BadInputFinishesWithAReport) {
    QString binary;
    for (int i = 0; i < 4096; ++i)
        binary += QChar(char16_t((i * 7919) % 0x3000 + (i % 5 == 0 ? 0 : 1)));
    QString nested, attributes = u"<p"_s, quote = u"<a href=\"x"_s;
    for (int i = 0; i < 100000; ++i)
        nested += u"<div>"_s;
    for (int i = 0; i < 10000; ++i)
        attributes += u" a"_s + QString::number(i) + u"=V"_s;
    attributes += u">"_s;
    for (int i = 0; i < 20000; ++i)
        quote += u" y=<i "_s;
    const QString line = QString(200000, u'x') + u"<P CLASS=A>"_s.repeated(50000);
    // Unclosed links without a ">", comments without an end, and "<" of running text.
    const QString links = u"<a href "_s.repeated(50000), comments = u"<!-- <?"_s.repeated(50000),
                  brackets = u"a < b > c <<< d >> "_s.repeated(50000);
    for (const QString& text : {binary, u"<"_s, u">"_s, u"<a href=x"_s, quote, nested, attributes,
                                line, links, comments, brackets}) {
        const Checked r = runCheck(text);
        ASSERT_EQ(r.shown.size(), 1);
        EXPECT_TRUE(r.shown.front().startsWith(u"Code check finished."_s));
        EXPECT_TRUE(r.modified);
    }
}

} // namespace
} // namespace brelto
