// What the check says it did, and where: every finding's line and column are found
// again in the checked text, on small pages that make one kind each, in both languages.

#include "check/htmlcheck.h"
#include "editor/textbuffer.h"
#include "kernel/appstate.h"
#include "kernel/language.h"
#include "kernel/scriptedinteraction.h"

#include <gtest/gtest.h>

namespace brelto {
namespace {

using namespace Qt::StringLiterals;

std::string utf8(const QString& s) {
    return s.toStdString();
}

// The offset of a line and a column (from 1, the column in code points) in `text`, counted
// here without the check's own walk; -1 when the text has no such place.
qsizetype offsetOf(const QString& text, int line, int column) {
    qsizetype at = 0;
    for (int l = 1; l < line; ++l) {
        const qsizetype lf = text.indexOf(u'\n', at);
        if (lf < 0) return -1;
        at = lf + 1;
    }
    for (int c = 1; c < column; ++c) {
        if (at >= text.size() || text[at] == u'\r' || text[at] == u'\n') return -1;
        at += text[at].isHighSurrogate() ? 2 : 1;
    }
    return at;
}

// A whole page around `body`, which stands on line 8 once the generator line is put in
// on line 5.
QString page(const QString& body) {
    return u"<!DOCTYPE html>\r\n<html>\r\n<head>\r\n<title>t</title>\r\n</head>\r\n<body>\r\n"_s +
           body + u"\r\n</body>\r\n</html>"_s;
}

const CheckFinding* findingOf(const CheckedText& checked, const QString& kind) {
    for (const CheckFinding& f : checked.findings)
        if (f.kind == kind) return &f;
    return nullptr;
}

TEST(CheckFindings, EachKindAtItsPlaceInBothLanguages) {
    struct Case {
        QString text, kind;
        int line, column;
        QString reads;   // what the checked text holds there
        QString english; // the sentence of the English run
    };
    const Case cases[] = {
        {page(u"x <a href=\"#\">link"_s), u"unclosed-element"_s, 8, 3, u"<a href"_s,
         u"<a> has no closing tag."_s},
        {page(u"x <b>"_s), u"disabled-tag"_s, 8, 3, u"<!>"_s,
         u"<b> has no closing tag; the tag was disabled."_s},
        {page(u"x <div>y"_s), u"marked-element"_s, 8, 3, u"<div><!CheckThis>y"_s,
         u"<div> has no closing tag; the marker CheckThis stands behind it."_s},
        {page(u"ab</span>y"_s), u"removed-closing-tag"_s, 8, 3, u"       y"_s,
         u"Surplus closing tag </span> deleted."_s},
        {page(u"x<font></font>y"_s), u"removed-empty-element"_s, 8, 2, u"y"_s,
         u"Empty element <font> removed."_s},
        {page(u"x<b></b>y"_s), u"removed-empty-element"_s, 8, 2, u"y"_s,
         u"Empty element <b> removed."_s},
        {page(u"x<o:p></o:p>y"_s), u"removed-tag"_s, 8, 2, u"</o:p>y"_s, u"Tag <o:p> removed."_s},
        {page(u"x<strong><strong>y</strong>"_s), u"merged-tags"_s, 8, 2, u"<strong>y"_s,
         u"Repeated tag <strong> merged."_s},
        {page(u"x<b>>y</b>"_s), u"stray-bracket"_s, 8, 4, u">y"_s,
         u"Stray angle bracket in >> removed."_s},
        // Letter case and quotes are how the check writes tags; a quote inside a value,
        // or one never closed, is a repair.
        {page(u"x<IMG ALT='say \"hi\"'>y"_s), u"repaired-tag"_s, 8, 2,
         u"<img alt=\"say &quot;hi&quot;\" />y"_s,
         u"Tag <IMG> repaired: an attribute value lacked its closing quote or held a double "
         u"quote."_s},
        {page(u"x<A HREF=\"a.html>y</A>"_s), u"repaired-tag"_s, 8, 2, u"<a href=\"a.html\">"_s,
         u"Tag <A> repaired: an attribute value lacked its closing quote or held a double "
         u"quote."_s},
        // Columns count characters: the emoji is one, though two UTF-16 units.
        {page(u"\u00e4\U0001F600<b></b>y"_s), u"removed-empty-element"_s, 8, 3, u"y"_s,
         u"Empty element <b> removed."_s},
        {u"<html><head><title>T</title></head><body>x</body></html>"_s, u"doctype-added"_s, 1, 1,
         u"<!DOCTYPE html>"_s, u"Document type <!DOCTYPE html> added."_s},
        {page(QString()), u"generator-meta"_s, 5, 1, u"<meta name=GENERATOR"_s,
         u"Generator line (meta name=\"generator\") set."_s},
        // A part put in on a line of its own is found there, not at the line break
        // in front of it; earlier findings move behind it.
        {u"<!DOCTYPE html>\r\n<html>\r\n<body>\r\nx\r\n</body>\r\n</html>"_s, u"skeleton-added"_s,
         3, 1, u"<head>"_s, u"Missing <head> added."_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(utf8(c.text));
        for (const int language : {kEnglish, kGerman}) {
            const CheckedText checked = checkHtmlText(c.text, language);
            const CheckFinding* f = findingOf(checked, c.kind);
            ASSERT_NE(f, nullptr) << utf8(c.kind) << " in " << utf8(checked.text);
            EXPECT_EQ(f->line, c.line) << utf8(c.kind);
            EXPECT_EQ(f->column, c.column) << utf8(c.kind);
            EXPECT_EQ(f->offset, offsetOf(checked.text, f->line, f->column));
            EXPECT_TRUE(QStringView(checked.text).sliced(f->offset).startsWith(c.reads))
                << utf8(c.kind) << " reads "
                << utf8(checked.text.mid(f->offset, c.reads.size() + 10));
            if (language == kEnglish)
                EXPECT_EQ(f->text, c.english);
            else
                EXPECT_EQ(f->text, findingText(f->kind, f->detail, kGerman));
            EXPECT_NE(findingText(f->kind, f->detail, kGerman),
                      findingText(f->kind, f->detail, kEnglish));
        }
    }
    EXPECT_EQ(findingText(u"unclosed-element", u"<div>", kGerman),
              u"Für <div> fehlt der schließende Tag."_s);
    EXPECT_EQ(findingText(u"skeleton-added", u"<body>", kGerman), u"Fehlendes <body> ergänzt."_s);
}

TEST(CheckFindings, EveryPlaceHoldsWhatItNamesAfterAllLaterSteps) {
    // A fragment gets every part of the skeleton and a declaration in front of what the
    // early steps found; scripts, comments and styles come back in front of them too.
    const QString fragment =
        u"<SCRIPT>if (a < b) x = \"<B TITLE='\\\"'>\";</SCRIPT>\n<!-- <P TITLE='\"'> -->\n"
        u"<STYLE>p{}</STYLE>\n<TITLE>T\n<P ALIGN='\"x\"'>one<BR>two</P>\n"
        u"<TABLE><TR><TD>a</TD></TABLE></TD>\n<DIV>open\n<I></I>end\n"
        u"\u00e4\U0001F600<SPAN TITLE='a\"'>s"_s;
    const CheckedText checked = checkHtmlText(fragment, kEnglish);
    ASSERT_FALSE(checked.findings.empty());
    qsizetype last = 0;
    QStringList kinds;
    for (const CheckFinding& f : checked.findings) {
        SCOPED_TRACE(utf8(f.kind + u' ' + f.detail));
        EXPECT_GE(f.offset, last); // in text order
        last = f.offset;
        EXPECT_EQ(f.offset, offsetOf(checked.text, f.line, f.column));
        const QStringView at = QStringView(checked.text).sliced(f.offset);
        // A part put in, an unclosed or marked opening, a rewritten tag: the text there
        // is that tag (a rewritten one in lower case, its values aside).
        if (f.kind == u"skeleton-added" || f.kind == u"marked-element" ||
            f.kind == u"unclosed-element") {
            EXPECT_TRUE(at.startsWith(QStringView(f.detail).chopped(1), Qt::CaseInsensitive))
                << utf8(at.first(qMin<qsizetype>(20, at.size())).toString());
        }
        if (f.kind == u"repaired-tag") {
            const QString name = f.detail.section(u' ', 0, 0).remove(u'>').toLower();
            EXPECT_TRUE(at.startsWith(name))
                << utf8(at.first(qMin<qsizetype>(20, at.size())).toString());
        }
        kinds << f.kind;
    }
    for (const QString& kind :
         {u"doctype-added"_s, u"skeleton-added"_s, u"repaired-tag"_s, u"removed-closing-tag"_s,
          u"marked-element"_s, u"removed-empty-element"_s})
        EXPECT_TRUE(kinds.contains(kind)) << utf8(kind) << " missing: " << utf8(kinds.join(u','));
    // What the script and the comment hold is no tag of the page: one "<P>", no "<B>".
    int paragraphs = 0;
    for (const CheckFinding& f : checked.findings) {
        EXPECT_NE(f.detail, u"<B>"_s) << utf8(f.text);
        paragraphs += f.detail == u"<P>" ? 1 : 0;
    }
    EXPECT_EQ(paragraphs, 1);
}

TEST(CheckFindings, APageTheCheckWroteHasNone) {
    const QString page = u"<HTML>\n<HEAD>\n<TITLE>Seite</TITLE>\n</HEAD>\n<BODY>\n"
                         u"<P>Gr\u00fc\u00dfe<B></B>x</P>\n<P ALIGN='\"c\"'>eins</P></TD>\n"
                         u"</BODY>\n</HTML>\n"_s;
    const CheckedText first = checkHtmlText(page, kEnglish);
    EXPECT_EQ(first.findings.size(), 5u); // declaration, generator, <b>, <p>, </td>
    const CheckedText second = checkHtmlText(first.text, kEnglish);
    EXPECT_EQ(second.text, first.text);
    EXPECT_TRUE(second.findings.empty()) << utf8(second.findings.front().text);
}

TEST(CheckFindings, TheCommandLeavesThemForTheShells) {
    AppState app;
    app.fileName = u"/tmp/page.html"_s;
    TextBuffer editor(u"<P>x<B>y"_s);
    ScriptedInteraction ui;
    CommandContext ctx{editor, ui, app};
    Paragraph1Click(ctx);
    const std::vector<CheckFinding>& list = app.state<CheckFindings>().list;
    ASSERT_FALSE(list.empty());
    EXPECT_EQ(list, checkHtmlText(u"<P>x<B>y"_s, app.language).findings);
    // The report box is the one the check always showed.
    ASSERT_EQ(ui.messages().size(), 1);
    EXPECT_EQ(ui.messages().front(), checkHtmlText(u"<P>x<B>y"_s, app.language).report);

    // A run that checks nothing leaves none from before.
    app.fileName = u"/tmp/notes.txt"_s;
    Paragraph1Click(ctx);
    EXPECT_TRUE(app.state<CheckFindings>().list.empty());
}

} // namespace
} // namespace brelto
