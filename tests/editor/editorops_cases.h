/*
 * Pairs short editing scripts with the results they must leave behind. A runner builds an editor
 * holding `initial`, passes it to `run`, compares the returned string with `observed`, and then
 * checks the editor's final text and selection against the remaining fields. Scripts pack what
 * they see midway into that one string, mostly through lc and lines, so a single row can check
 * several steps. Rows share no state as long as the runner gives each a fresh editor.
 */
#pragma once

// The behaviour every EditorOps implementation must show, as one table: the in-memory
// buffer runs it in the core tests, the window's adapter over the editor control runs
// the same table in its window test, so both give the same results for the same calls.

#include "editor/editorops.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace brelto::testing {

using namespace Qt::StringLiterals;

// Rows fill this struct by position, so a field added or moved here must be added or moved in
// every row of the table.
struct EditorOpsCase {
    const char* name;
    QString initial;
    // Runs operations and returns what it observed, compared with `observed`.
    std::function<QString(EditorOps&)> run;
    // Empty where a script returns QString(); such a row is judged by its final text and selection
    // alone.
    QString observed;
    // The document afterwards.
    QString text;
    // Offset in UTF-16 code units, read after `run`; with a length of 0 it is the caret.
    int selStart;
    int selLength;
};

// Gives line before column, so {2, 5} becomes "2:5".
inline QString lc(LineColumn p) {
    return QStringLiteral("%1:%2").arg(p.line).arg(p.column);
}

// The count in front tells a text without lines, "0", from one with a single empty line, "1|".
// "a\r\nbc\r\nd" gives "3|a|bc|d".
inline QString lines(const EditorOps& e) {
    QStringList out{QString::number(e.lineCount())};
    for (int i = 0; i < e.lineCount(); ++i)
        out << e.line(i);
    return out.join(u'|');
}

// "ab", CR LF, "äö" and an emoji (a surrogate pair: two code units), CR LF, "".
inline const QString kMixed = QStringLiteral(u"ab\r\näö\U0001F600\r\n");

// The table is built on the first call and then shared; the lambdas capture nothing, so running a
// case cannot alter it.
inline const std::vector<EditorOpsCase>& editorOpsCases() {
    using E = EditorOps;
    static const std::vector<EditorOpsCase> cases = {
        // Lines: split at CR LF only; empty text has none; a final CR LF adds an empty line.
        {"empty text has no lines", u""_s, [](E& e) { return lines(e) + u'/' + e.line(0); },
         u"0/"_s, u""_s, 0, 0},
        {"trailing line end gives an empty last line", u"a\r\n"_s, [](E& e) { return lines(e); },
         u"2|a|"_s, u"a\r\n"_s, 0, 0},
        {"three lines, out-of-range index is empty", u"a\r\nbc\r\nd"_s,
         [](E& e) { return lines(e) + u'/' + e.line(3) + e.line(-1); }, u"3|a|bc|d/"_s,
         u"a\r\nbc\r\nd"_s, 0, 0},
        {"a lone LF or CR is no line end", u"a\nb\rc"_s, [](E& e) { return lines(e); },
         u"1|a\nb\rc"_s, u"a\nb\rc"_s, 0, 0},
        {"add line to empty text", u""_s,
         [](E& e) {
             // With no line present, no line end is put in front: the text becomes "x", not
             // "\r\nx".
             e.addLine(u"x"_s);
             return lines(e);
         },
         u"1|x"_s, u"x"_s, 0, 0},
        {"add line appends a line end and the line", u"a"_s,
         [](E& e) {
             e.addLine(u"x"_s);
             return lines(e);
         },
         u"2|a|x"_s, u"a\r\nx"_s, 0, 0},
        {"insert line before the first", u"a\r\nb"_s,
         [](E& e) {
             e.insertLine(0, u"x"_s);
             return QString();
         },
         u""_s, u"x\r\na\r\nb"_s, 0, 0},
        {"insert line at line count adds it", u"a\r\nb"_s,
         [](E& e) {
             // Index 2 equals the line count here; the next call finds three lines, and 99, far
             // past them, appends in the same way.
             e.insertLine(2, u"x"_s);
             e.insertLine(99, u"y"_s);
             return QString();
         },
         u""_s, u"a\r\nb\r\nx\r\ny"_s, 0, 0},
        {"insert line into empty text, also at a negative index", u""_s,
         [](E& e) {
             // Negative indexes act as 0, so the second call puts y in front of x.
             e.insertLine(-1, u"x"_s);
             e.insertLine(-3, u"y"_s);
             return QString();
         },
         u""_s, u"y\r\nx"_s, 0, 0},
        {"delete a middle line with its line end", u"a\r\nb\r\nc"_s,
         [](E& e) {
             e.deleteLine(1);
             return QString();
         },
         u""_s, u"a\r\nc"_s, 0, 0},
        {"delete the last line with the line end before it", u"a\r\nb\r\nc"_s,
         [](E& e) {
             // Nothing follows the last line, so the CR LF between b and c has to go, or an empty
             // third line would remain.
             e.deleteLine(2);
             return QString();
         },
         u""_s, u"a\r\nb"_s, 0, 0},
        {"delete the only line", u"abc"_s,
         [](E& e) {
             e.deleteLine(0);
             return lines(e);
         },
         u"0"_s, u""_s, 0, 0},
        {"delete the empty last line", u"a\r\n"_s,
         [](E& e) {
             e.deleteLine(1);
             return QString();
         },
         u""_s, u"a"_s, 0, 0},
        {"delete a line out of range does nothing", u"a\r\nb"_s,
         [](E& e) {
             // Valid indexes are 0 and 1. The modified flag must stay 0 as well, so a refused call
             // does not count as an edit.
             e.deleteLine(2);
             e.deleteLine(-1);
             return QString::number(e.modified());
         },
         u"0"_s, u"a\r\nb"_s, 0, 0},

        // Offsets: UTF-16 code units, a line end counts two, clamped at both ends.
        {"line and column of offsets", kMixed,
         [](E& e) {
             QStringList out;
             for (int o : {-3, 0, 2, 4, 6, 8, 10, 999})
                 out << lc(e.lineColumnOfOffset(o));
             return out.join(u' ');
         },
         u"1:1 1:1 1:3 2:1 2:3 2:5 3:1 3:1"_s, kMixed, 0, 0},
        {"offset of line and column, clamped", kMixed,
         [](E& e) {
             QStringList out;
             for (LineColumn p : {LineColumn{1, 1}, LineColumn{2, 5}, LineColumn{2, 99},
                                  LineColumn{0, 0}, LineColumn{99, 7}, LineColumn{-1, 2}})
                 out << QString::number(e.offsetOfLineColumn(p));
             return out.join(u' ');
         },
         u"0 8 8 0 10 1"_s, kMixed, 0, 0},
        {"offset in an empty text", u""_s,
         [](E& e) {
             // A text with zero lines still has the position 1:1 at offset 0.
             return QString::number(e.offsetOfLineColumn({3, 3})) + u' ' +
                    lc(e.lineColumnOfOffset(5)) + u' ' + lc(e.caret());
         },
         u"0 1:1 1:1"_s, u""_s, 0, 0},

        // Selection: the start collapses, the length extends, both clamped.
        {"selection clamped", u"hello"_s,
         [](E& e) {
             e.setSelStart(99);
             const QString a = QString::number(e.selStart());
             e.setSelStart(-4);
             e.setSelLength(-2);
             const QString b = QString::number(e.selLength());
             e.setSelStart(3);
             // From offset 3 only two of the five characters remain, so 99 becomes 2 and "lo" is
             // selected.
             e.setSelLength(99);
             return a + u' ' + b + u' ' + e.selectedText();
         },
         u"5 0 lo"_s, u"hello"_s, 3, 2},
        {"setting the start collapses the selection", u"hello"_s,
         [](E& e) {
             e.select(1, 3);
             e.setSelStart(2);
             return e.selectedText();
         },
         u""_s, u"hello"_s, 2, 0},
        {"a boundary inside a surrogate pair or a line end stays where it was put",
         u"\U0001F600\r\nx"_s,
         [](E& e) {
             // The range holds the second half of the emoji and the CR; widening it to whole
             // characters would change the size from 2.
             e.select(1, 2);
             return QString::number(e.selectedText().size());
         },
         u"2"_s, u"\U0001F600\r\nx"_s, 1, 2},
        {"replace selection leaves the caret after the new text", u"one two"_s,
         [](E& e) {
             e.select(4, 3);
             // The new text is five units, the emoji counting two, so the caret moves from 4 to 9,
             // which is column 10.
             e.replaceSelection(u"äöü😀"_s);
             return lc(e.caret()) + u' ' + QString::number(e.modified());
         },
         u"1:10 1"_s, u"one äöü😀"_s, 9, 0},
        {"undo restores text and selection", u"one two"_s,
         [](E& e) {
             e.select(4, 3);
             e.replaceSelection(u"2"_s);
             e.undo();
             return e.selectedText();
         },
         u"two"_s, u"one two"_s, 4, 3},
        {"set text is one undo step and puts the caret at 0", u"old"_s,
         [](E& e) {
             // Selected before the text is replaced, so that the final 1, 1 shows undo bringing
             // the selection back too.
             e.select(1, 1);
             e.setText(u"new\r\ntext"_s);
             const QString a = QString::number(e.selStart()) + u' ' + lines(e);
             e.undo();
             return a + u' ' + e.text();
         },
         u"0 2|new|text old"_s, u"old"_s, 1, 1},
        {"an edit before the selection moves it", u"a\r\nbc"_s,
         [](E& e) {
             e.select(3, 2);
             // The insertion adds "xy" and a line end, four units, so the selection start moves
             // from 3 to 7 and still covers "bc".
             e.insertLine(0, u"xy"_s);
             return e.selectedText();
         },
         u"bc"_s, u"xy\r\na\r\nbc"_s, 7, 2},

        // Caret: line and column from 1, at the end of the selection, clamped.
        {"caret at the end of the selection", u"ab\r\ncdef"_s,
         [](E& e) {
             e.select(4, 2);
             return lc(e.caret());
         },
         u"2:3"_s, u"ab\r\ncdef"_s, 4, 2},
        {"set caret clamps line and column", u"ab\r\ncdef"_s,
         [](E& e) {
             e.setCaret({2, 99});
             const QString a = lc(e.caret());
             e.setCaret({7, 2});
             const QString b = lc(e.caret());
             e.setCaret({0, 0});
             return a + u' ' + b + u' ' + lc(e.caret());
         },
         u"2:5 2:2 1:1"_s, u"ab\r\ncdef"_s, 0, 0},
        {"go to line puts the caret at its start", u"a\r\nbb\r\nccc"_s,
         [](E& e) {
             // Starting in column 2 shows that the jump resets the column instead of keeping it.
             e.setCaret({1, 2});
             e.gotoLineCentred(3);
             return lc(e.caret());
         },
         u"3:1"_s, u"a\r\nbb\r\nccc"_s, 7, 0},

        // Clipboard, select all.
        {"cut, then paste twice", u"abcdef"_s,
         [](E& e) {
             e.select(1, 2);
             e.cut();
             // The cut leaves "adef", so offset 3 lies between e and f. Each paste moves the caret
             // on by two, to 5 and then 7, and leaves the clipboard filled.
             e.setSelStart(3);
             e.paste();
             e.paste();
             return QString();
         },
         u""_s, u"adebcbcf"_s, 7, 0},
        {"copy keeps the text, paste replaces the selection", u"abcdef"_s,
         [](E& e) {
             e.select(0, 2);
             e.copy();
             e.select(4, 2);
             e.paste();
             return QString();
         },
         u""_s, u"abcdab"_s, 6, 0},
        {"text put on the clipboard is read back and pasted", u"ab"_s,
         [](E& e) {
             e.setClipboardText(u".k{a:b}"_s);
             e.setSelStart(1);
             e.paste();
             return e.clipboardText();
         },
         u".k{a:b}"_s, u"a.k{a:b}b"_s, 8, 0},
        {"select all", u"a\r\nb"_s,
         [](E& e) {
             e.selectAll();
             return e.selectedText();
         },
         u"a\r\nb"_s, u"a\r\nb"_s, 0, 4},

        // Bookmarks 0-9.
        {"bookmarks set, read, cleared; out of range ignored", u"a\r\nb\r\nc"_s,
         [](E& e) {
             e.setBookmark(3, {2, 1});
             e.setBookmark(10, {1, 1});
             e.setBookmark(-1, {1, 1});
             // Read before the slot is cleared, so the output shows both states.
             const Bookmark b = e.bookmark(3);
             QString out = QStringLiteral("%1 %2 %3").arg(b.set).arg(b.line).arg(b.column);
             e.clearBookmark(3);
             out += QStringLiteral(" %1 %2 %3")
                        .arg(e.bookmark(3).set)
                        .arg(e.bookmark(10).set)
                        .arg(e.bookmark(-1).set);
             return out;
         },
         u"1 2 1 0 0 0"_s, u"a\r\nb\r\nc"_s, 0, 0},
        {"word wrap is on at first and can be turned off", u""_s,
         [](E& e) {
             const bool first = e.wordWrap();
             e.setWordWrap(false);
             return QStringLiteral("%1 %2").arg(first).arg(e.wordWrap());
         },
         u"1 0"_s, u""_s, 0, 0},
    };
    return cases;
}

} // namespace brelto::testing
