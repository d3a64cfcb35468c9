/*
 * Turns a seed into HTML-like text, well formed or broken, by drawing from fixed lists of
 * fragments. A caller makes a Generator and asks for one of four shapes: a page with a frame,
 * dense fragments, runs of one tiny block, or single characters. The page is built by piece(),
 * which calls itself for nested elements and leaves tags, attributes and blocks to helpers. Every
 * choice goes through below() and advances the one random engine, so a result depends on the seed
 * and on all draws before it. Adding a draw or a list entry therefore changes the texts that
 * existing seeds produce.
 */
#pragma once

// Random documents for the differential test and the fuzz target's seeds: tags of the
// check's kinds in every letter case, with and without attributes, quotes (closed,
// open, single), line breaks inside tags, missing and surplus closings, script and
// style blocks (some unterminated, some nested, some inside attribute values),
// comments (some holding tags, markers or "="), processing instructions and XML
// declarations, declarations, entities, stray "<" and ">" in running text, tags written
// with blanks, self-closing tags, closings with white space before ">", and text that
// looks like the check's own markers.

#include <QString>
#include <random>

namespace brelto::docgen {

using namespace Qt::StringLiterals;

class Generator {
public:
    explicit Generator(unsigned seed) : m_rng(seed) {}

    // Each part of the frame is drawn on its own, so a </head> can appear without its <head>, or a
    // <body> without its end. pieces counts top-level pieces only; nested ones come on top, and 0
    // leaves just the frame.
    QString document(int pieces) {
        QString out;
        if (chance(10))
            out += pick({u"<?xml version=\"1.0\"?>\r\n", u"<?XML x='1'?>", u" <?xml?>"});
        if (chance(30)) out += pick(kDoctypes);
        if (chance(60))
            out += pick({u"<html>", u"<HTML lang=de>", u"<html>\r\n", u"",
                         u"<html xmlns=\"http://www.w3.org/1999/xhtml\">"});
        if (chance(50)) out += pick({u"<head>", u"<HEAD>\r\n", u""});
        if (chance(40)) out += pick({u"<title>T", u"<title>Titel</title>", u"<TITLE>x</TITLE>"});
        if (chance(30))
            out += pick({u"<meta name=generator content=X>", u"<meta name=\"generator\" x>",
                         u"<META NAME=GENERATOR CONTENT=\"Old\">"});
        if (chance(50)) out += pick({u"</head>", u"</HEAD>\r\n", u""});
        if (chance(60)) out += pick({u"<body>", u"<BODY BGCOLOR=#FFFFFF>", u"<body\r\nclass=a>"});
        for (int i = 0; i < pieces; ++i)
            out += piece(0);
        if (chance(50)) out += pick({u"</body>", u"</BODY>\r\n"});
        if (chance(50)) out += pick({u"</html>", u"</HTML>\r\n", u"</html>\r\n\r\n"});
        // Added last so that the white space stands before everything, including an XML
        // declaration.
        if (chance(10)) out = u"\r\n  "_s + out;
        return out;
    }

    // Loose pieces only, densely packed.
    QString tokens(int count) {
        QString out;
        // Starting piece() at depth 3 keeps nesting shallow: elements can open at depths 3 and 4,
        // but no longer at 5.
        for (int i = 0; i < count; ++i)
            out += chance(70) ? pick(kLoose) : piece(3);
        return out;
    }

    // Many tiny blocks of one kind, so that markers outgrow what they stand for,
    // ending right at the end of the text or a character before it.
    QString tinyBlocks(int count) {
        // Drawn once, so that the whole run repeats one block. <style</style> has 14 characters;
        // if its marker is shaped like <!--style100-->, that one has 15, so the text grows once
        // the number has three digits.
        const QString block = pick({u"<style</style>", u"<script</script>", u"<STYLE></style>"});
        QString out = pick({u"", u"<body>", u"x"});
        for (int i = 0; i < count; ++i)
            out += chance(97) ? block : pick(kLoose);
        // The empty string is listed twice, so two times in five the text stops right after the
        // last piece. The <style ending leaves an unfinished opening there instead.
        return out + pick({u"", u"", u"y", u"yz", u"<style"});
    }

    // An unstructured string from characters the check reacts to.
    QString noise(int length) {
        static const char16_t chars[] = u"<>=\"' /\r\n!-abdiprstvABDIPRST0123()&;:xyz\tä";
        QString out;
        // std::size also counts the literal's terminating null, so one is taken off to keep null
        // characters out of the text.
        for (int i = 0; i < length; ++i)
            out += QChar(chars[below(int(std::size(chars)) - 1)]);
        return out;
    }

private:
    // The second entry spans two lines that the compiler joins, which makes five entries. The
    // fourth has no ">", so the declaration runs on into whatever is appended next.
    static constexpr const char16_t* kDoctypes[] = {
        u"<!DOCTYPE html>\r\n",
        u"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\" "
        u"\"http://www.w3.org/TR/html4/loose.dtd\">\r\n",
        u"<!doctype html>",
        u"<!DOCTYPE html",
        u"<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" \"xhtml1-strict.dtd\">",
    };

    QString piece(int depth) {
        // Up to depth 4, three of the nine values reach the default branch and open an element;
        // deeper down only 0 to 5 are drawn, which ends the recursion. An element holds 1.5 inner
        // pieces on average and a third of them are elements again, so the text stays bounded in
        // practice.
        switch (below(depth > 4 ? 6 : 9)) {
        case 0:
            return word();
        case 1:
            return pick(kLoose);
        case 2:
            return pick({u"\r\n", u" ", u"\r\n\r\n", u"  ", u"&nbsp;", u"&NBSP;", u"&Nbsp;"});
        case 3:
            return voidTag();
        case 4:
            // A closing with no opening of its own; this is where surplus closings come from.
            return closing(kind());
        case 5:
            return block();
        default: {
            const int k = kind();
            QString out = opening(k);
            const int inner = below(4);
            for (int i = 0; i < inner; ++i)
                out += piece(depth + 1);
            // One element in five stays open. Otherwise k gives the closing the same kind, but
            // name() draws the letter case again, so <DIV> may end with </div>.
            if (!chance(20)) out += closing(k);
            return out;
        }
        }
    }

    QString word() {
        return pick({u"Text",   u"hello",  u"Wörter", u"a=b",    u"x)",     u"param1",
                     u"Param0", u"1<2",    u"a > b",  u"\"q\"",  u"it's",   u"if P<=X then",
                     u"a < b",  u"x >> y", u"<< z",   u"a <b c", u"\uFDD0", u"\uFDD3",
                     u"{{",     u"}}",     u"{%",     u"%}"});
    }

    // Kinds are handed around as indexes into this list. Several names begin with another one,
    // such as b and body or u and ul, so matching only the start of a name gives a different
    // result.
    static constexpr const char16_t* kKinds[] = {
        u"div",    u"span", u"table", u"tr",   u"td",    u"font", u"a",          u"strong",
        u"b",      u"ul",   u"i",     u"em",   u"tbody", u"sup",  u"sub",        u"del",
        u"strike", u"u",    u"small", u"h1",   u"h2",    u"h6",   u"blockquote", u"p",
        u"li",     u"o:p",  u"title", u"html", u"head",  u"body", u"th",         u"option",
    };

    int kind() { return below(int(std::size(kKinds))); }

    QString name(int k) {
        QString n = QString::fromUtf16(kKinds[k]);
        if (chance(25)) n = n.toUpper();
        return n;
    }

    QString attributes() {
        QString out;
        // Usually 0 to 2 attributes; one time in twenty the range widens to 0 to 13.
        const int n = below(chance(5) ? 14 : 3);
        for (int i = 0; i < n; ++i) {
            out += pick({u" ", u"  ", u"\r\n", u" \r\n "});
            out += pick({u"href", u"HREF", u"class", u"Width", u"name", u"style", u"onclick",
                         u"border", u"param0", u"value", u"id", u"ID"});
            switch (below(9)) {
            case 0:
                break; // no value
            case 1:
                out += u"="_s + pick({u"Abc", u"10", u"#FFFFFF", u"x/y.GIF", u"", u"param1"});
                break;
            case 2:
                // Quoted values may hold ">", whole script or style blocks and lone line breaks,
                // so a tag's end cannot be found by looking for the next ">".
                out += u"=\""_s +
                       pick({u"Some Value", u"a=b&C=D", u"", u"param0", u"x>y", u"p(1)",
                             u"<script>S(1)</script>", u"<STYLE>b{}</STYLE>", u"V_<C>",
                             u"x.tar.b\r\nz2", u"/d/{{< p v >}}/", u"a\nb\rc", u"<b>"}) +
                       u"\""_s;
                break;
            case 3:
                // The last list is the closing quote; its empty entry leaves one value in three
                // open.
                out += u"='"_s + pick({u"single quoted", u"One", u"go(\"x\")", u"a>b", u""}) +
                       pick({u"'", u"'", u""});
                break;
            case 4:
                // With the quote left open, the value runs on to whichever quote comes later in
                // the text.
                out += u"=\""_s + pick({u"never closed", u"Open"}); // quote left open
                break;
            case 5:
                out += u"="_s + pick({u"go(Here)", u"f(a,b", u"a\"b", u"<script>s</script>",
                                      u"<!--scr\"ipt0-->"});
                break;
            case 6:
                out += pick({u"= ", u"=\r\n", u" = ", u"=\t"}) +
                       pick({u"X", u"y", u"\"x.html\"", u"'S q'", u"\"\""});
                break;
            case 7:
                out += u"="_s + pick({u"\"A\"\"B\"", u"\"\"", u"=="});
                break;
            default:
                out += u"=\r\n"_s + pick({u"Z", u"\"Q\""});
                break;
            }
        }
        return out;
    }

    QString opening(int k) {
        QString out = u"<"_s + pick({u"", u"", u"", u" ", u"  "}) + name(k);
        if (chance(45)) out += attributes();
        // The slash may directly follow an unquoted value, as in href=Abc/>, where it could also
        // be read as part of that value.
        out += pick({u"", u"", u"", u" ", u"\r\n", u"/", u" /"});
        out += u">";
        return out;
    }

    QString closing(int k) {
        return u"<"_s + pick({u"", u"", u"", u" "}) + u"/"_s + name(k) +
               pick({u"", u"", u"", u" ", u"\r\n", u"\t "}) + u">"_s;
    }

    QString voidTag() {
        QString out = u"<"_s + pick({u"br", u"BR", u"hr", u"img", u"IMG", u"input", u"meta",
                                     u"link", u"base", u"br/", u"br /", u"Hr"});
        // The name may already end in a slash, so attributes can follow it, as in <br/
        // class=Abc/>.
        if (chance(50)) out += attributes();
        return out + pick({u">", u" >", u"/>", u" />"});
    }

    QString block() {
        const bool script = chance(60);
        // Picked once and used for both ends, so unlike in name() the letter case of opening and
        // closing agrees.
        const QString tag =
            script ? pick({u"script", u"SCRIPT", u"Script"}) : pick({u"style", u"STYLE"});
        QString out = u"<"_s + tag + pick({u">", u" type=\"text/javascript\">", u"\r\n>"});
        const int n = below(4);
        // A body may hold a complete <script>W(2)</script>, which puts a closing tag before the
        // block's own one.
        for (int i = 0; i < n; ++i)
            out += pick({u"var X = \"<B>\";", u"if (a < b && c > d) {}", u"\r\n",
                         u"document.write('<DIV>');", u"<!--script0-->", u"<!--style1-->",
                         u"p { color: RED }", u"<script>", u"</div>", u"&NBSP;",
                         u"<script>W(2)</script>", u"<style>i{}</style>"});
        // About one block in eight gets no closing tag, so the text after it follows an open
        // block.
        if (!chance(12)) out += u"</"_s + tag + u">"_s;
        return out;
    }

    // Many entries are incomplete on purpose, such as "<!-- open" or "<?php ", and take their
    // effect from what happens to follow. Others come in near pairs: <trx> and <bx> only begin
    // like tr and b, and < year > stands both alone and within {{ }}.
    static constexpr const char16_t* kLoose[] = {
        u"<",
        u">",
        u"<<",
        u">>",
        u"< <",
        u"> >",
        u"<!-- Comment With=Value -->",
        u"<!--script0-->",
        u"<!--SCRIPT1-->",
        u"<!--style0-->",
        u"<!iv>",
        u"<!d",
        u"<!CheckThis>",
        u"<b></b>",
        u"<STRONG></STRONG>",
        u"<u>\r\n</u>",
        u"<i>&nbsp;</i>",
        u"<strong><br></strong>",
        u"<table border=0 cellpadding=0>",
        u"<param name=\"param1\" value=\"x\">",
        u"<font> </font>",
        u"<h2></h2>",
        u"<span>&nbsp;</span>",
        u"<a href=x></a>",
        u"<tr>&nbsp;</tr>",
        u"<a  href=y>",
        u"<a>",
        u"<body>",
        u"</title>",
        u"<title>",
        u"<b class=x>",
        u"=",
        u"\"",
        u"> <",
        u"<!iv<!IV x>",
        u"<!d <!d>",
        u"<!pan",
        u"<a x=1 y=<b>",
        u"<=<>",
        u"<br=<>",
        u"<P \"X\"><B>",
        u"<x a=\"<i>\">",
        u"<style</style>",
        u"<script</script>",
        u"<a title=\"<script>x</script>\">",
        u"<STYLE>p{}<script>A()</script></STYLE>",
        u"<IMG SRC=<script>s</script>>",
        u"<p <!--scr\"ipt0-->",
        u"<TD WIDTH=10\r\nHEIGHT=20>",
        u"<!--x=1-->",
        u"<!-- <DIV> <b> </td> -->",
        u"<!--<script>s()</script>-->",
        u"<!-- open",
        u"<?php echo 'A' ?>",
        u"<?x",
        u"<a id=\"s1\"/>",
        u"<track>",
        u"<trx>",
        u"<bx>",
        u"</a\r\n>",
        u"< p >",
        u"< /P>",
        u"<< b >>",
        u"<span class=w> </span>",
        u"<b>\r\n</b>",
        u"<script>document.write(\"<td>\")</script>",
        u"<script>w('<style>');s='<SPAN></SPAN>'</script>",
        u"<!--comment0-->",
        u"</b> <i>",
        u"</p> <p>",
        u"<pre> <b>",
        u"{{< year >}}",
        u"{{< figure >}}",
        u"{% if < p > %}",
        u"<?php if ($a > 1) echo \"< b >\"; ?>",
        u"<? x > y ?>",
        u"<?= 1 ?>",
        u"<?php ",
        u"?>",
        u"< year >",
        u"< figure >",
        u"<span id=x></span>",
        u"<h2 name='n'>&nbsp;</h2>",
        u"<span id=\"V_<C>\"></span>",
        u"<a href=\"x\r\ny\">",
        u"<b></td>",
        u"<small> </th>",
        u"<i>\r\n</p><!--comment0--></caption>",
        u"<em></TD >",
        u"<td>",
        u"</td>",
        u"<a name=\"general\">",
        u"<o:p></o:p>",
        u"<frameset cols=\"*\">",
    };

    // Serves the fixed arrays; a braced list cannot be deduced as List and goes to the overload
    // below. Entries must end in a null, since fromUtf16 gets no length, and repeating an entry
    // raises its odds.
    template <typename List> QString pick(const List& list) {
        return QString::fromUtf16(list[below(int(std::size(list)))]);
    }
    QString pick(std::initializer_list<const char16_t*> list) {
        return QString::fromUtf16(list.begin()[below(int(list.size()))]);
    }
    // Both bounds of the distribution are inclusive, hence n - 1, and n must be at least 1. The
    // standard fixes the engine's numbers but not how the distribution maps them, so another
    // standard library may give other texts for the same seed.
    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_rng); }
    bool chance(int percent) { return below(100) < percent; }

    std::mt19937 m_rng;
};

} // namespace brelto::docgen
