/*
 * Builds an HTML page in memory from a fixed head, a run of random table sections and a fixed end.
 * One generator, seeded alike in each call, drives both the words and the choice of markup, so
 * every draw shifts all that follow it. Adding, removing or reordering a draw therefore changes
 * the rest of the page, and timings taken before and after no longer compare.
 */
#pragma once

// A generated legacy page of about a given size, as old editors and site builders
// wrote them: upper-case tags, unquoted attribute values, layout tables, font tags,
// <BR>, scripts and styles in the body, attribute lists across lines, empty and
// redundant formatting, and now and then a missing or surplus closing tag. The same
// size always gives the same page.

#include <QString>
#include <random>

namespace brelto::bench {

// The size is compared with QString's length in code units; as all the text is ASCII, the UTF-8
// form has as many bytes. It is a lower bound: a size below the head's length, zero included,
// gives just head and end.
inline QString legacyPage(qsizetype bytes) {
    std::mt19937 rng(20240611);
    // Both bounds of the distribution are inclusive, so this yields 0 to n - 1, and n must be at
    // least 1.
    const auto below = [&rng](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    static const char* const words[] = {"Willkommen", "auf",  "unserer", "Homepage", "news",
                                        "Produkte",   "und",  "Preise",  "contact",  "Impressum",
                                        "the",        "page", "Angebot", "heute",    "Kunden"};
    const auto text = [&](int n) {
        QString s;
        for (int i = 0; i < n; ++i) {
            if (i) s += u' ';
            s += QLatin1StringView(words[below(int(std::size(words)))]);
        }
        return s;
    };

    QString page;
    page.reserve(bytes + 4096);
    page += QStringLiteral(
        "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\r\n"
        "<HTML>\r\n<HEAD>\r\n<TITLE>Legacy page</TITLE>\r\n"
        "<META HTTP-EQUIV=Content-Type CONTENT=\"text/html; charset=iso-8859-1\">\r\n"
        "<META NAME=GENERATOR CONTENT=\"Some Editor 4.0\">\r\n"
        "<STYLE TYPE=text/css>\r\nBODY { font-family: Arial; }\r\n.Nav { COLOR: #003366 }\r\n"
        "</STYLE>\r\n<SCRIPT LANGUAGE=JavaScript>\r\nfunction Go(URL) { if (a < b) "
        "window.location = URL; }\r\n</SCRIPT>\r\n</HEAD>\r\n"
        "<BODY BGCOLOR=#FFFFFF TEXT=#000000 LINK=#0000FF VLINK=#800080 MARGINWIDTH=0>\r\n");
    int section = 0;
    // Length is tested only between sections, so the last table is written whole and the page runs
    // past the size asked for.
    while (page.size() < bytes) {
        ++section;
        page += QStringLiteral("<TABLE BORDER=0 CELLPADDING=2 CELLSPACING=0 WIDTH=\"100%\">\r\n");
        // Gives 2 to 5 rows; the cell count below is drawn anew for each row, 1 to 3, so rows of
        // one table may differ in width.
        const int rows = 2 + below(4);
        for (int r = 0; r < rows; ++r) {
            page += QStringLiteral("<TR>\r\n");
            const int cells = 1 + below(3);
            for (int c = 0; c < cells; ++c) {
                // Integer division: one cell gets 100, two get 50, three get 33.
                page +=
                    QStringLiteral("<TD VALIGN=top BGCOLOR=#EEEEEE\r\n WIDTH=%1>").arg(100 / cells);
                page += QStringLiteral("<FONT FACE=\"Arial, Helvetica\" SIZE=2><B>") + text(3) +
                        QStringLiteral("</B></FONT><BR>\r\n");
                page += text(12) + QStringLiteral(" <A HREF=seite") + QString::number(section) +
                        QStringLiteral(".html onMouseOver=\"Go('x')\">") + text(2) +
                        QStringLiteral("</A>&nbsp;");
                if (below(3) == 0)
                    page += QStringLiteral("<IMG SRC=images/Bild") + QString::number(r) +
                            QStringLiteral(".GIF WIDTH=120 HEIGHT=80 BORDER=0 ALT=\"") + text(2) +
                            QStringLiteral("\">");
                // Draws 0 to 4 each add one oddity; the other seven of twelve add nothing.
                switch (below(12)) {
                case 0:
                    page += QStringLiteral("<FONT SIZE=1></FONT>");
                    break;
                case 1:
                    page += QStringLiteral("<SPAN CLASS=Nav>&nbsp;</SPAN>");
                    break;
                case 2:
                    page +=
                        QStringLiteral("<STRONG></STRONG><I>") + text(2) + QStringLiteral("</I>");
                    break;
                case 3:
                    page += QStringLiteral("<DIV ALIGN=center>") + text(4); // never closed
                    break;
                case 4:
                    // The cell's own B was closed above, so this closing tag is the surplus one.
                    page += QStringLiteral("<U>") + text(2) + QStringLiteral("</U></B>");
                    break;
                default:
                    break;
                }
                // A cell left open now and then.
                if (below(20) != 0) page += QStringLiteral("</TD>");
                page += QStringLiteral("\r\n");
            }
            page += QStringLiteral("</TR>\r\n");
        }
        page += QStringLiteral("</TABLE>\r\n<P>") + text(40) + QStringLiteral("\r\n<BR><HR>\r\n");
        // Sections count from 1, so the first script comes after section 7, and section 77 gets
        // both extras.
        if (section % 7 == 0)
            page += QStringLiteral("<SCRIPT>document.write('<B>' + Date() + '</B>');</SCRIPT>\r\n");
        if (section % 11 == 0) page += QStringLiteral("<H2></H2><!-- Abschnitt Ende -->\r\n");
    }
    page += QStringLiteral("</BODY>\r\n</HTML>\r\n");
    return page;
}

} // namespace brelto::bench
