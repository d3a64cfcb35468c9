/*
 * Checks the Scintilla-backed editor through the EditorOps interface and through the widget around
 * it. A table of cases holds a start text, a command and the wanted State; operations() runs each
 * on ScintillaOps and again on TextBuffer, so both implementations are held to one result. Offsets
 * and columns count UTF-16 units, line ends are CR LF, and Scintilla positions count UTF-8 bytes,
 * which is what the conversion tests are about. The remaining tests drive a SourceEditor for
 * bookmarks, modified state, scrolling, wrapping, margins, drops and completion. Each test builds
 * its own editor.
 */
#include "editor/textbuffer.h"
#include "editor/ui/scintillaops.h"
#include "editor/ui/sourceeditor.h"

#include <QClipboard>
#include <QMimeData>
#include <QSignalSpy>
#include <Qsci/qscilexer.h>
#include <QtTest>
#include <functional>

using namespace brelto;
using namespace Qt::StringLiterals;

namespace {

// What a command can observe of a document.
struct State {
    QString text;
    int textLength = 0;
    int lineCount = 0;
    QStringList lines;
    // Start and length are 0-based UTF-16 units, while the caret's line and column count from 1.
    int selStart = 0;
    int selLength = 0;
    QString selectedText;
    LineColumn caret;
    bool operator==(const State&) const = default;
};

// Reads the state through the interface alone, so the same function serves the editor and the
// in-memory buffer.
State stateOf(const EditorOps& ops) {
    State s{ops.text(),     ops.textLength(), ops.lineCount(),    {},
            ops.selStart(), ops.selLength(),  ops.selectedText(), ops.caret()};
    // Asks for as many lines as lineCount() reports. A wrong count therefore shows up in the list
    // of lines too.
    for (int i = 0; i < s.lineCount; ++i)
        s.lines << ops.line(i);
    return s;
}

// Builds the failure message. The text is cut to 60 units because some cases hold over 100,000,
// and line ends are written as \r and \n to keep it on one line.
QString describe(const State& s) {
    QString text = s.text.size() > 60 ? s.text.left(60) + u"..."_s : s.text;
    text.replace(u"\r"_s, u"\\r"_s).replace(u"\n"_s, u"\\n"_s);
    return u"text=«%1» length=%2 lines=%3 sel=%4+%5 caret=%6:%7"_s.arg(text)
        .arg(s.textLength)
        .arg(s.lineCount)
        .arg(s.selStart)
        .arg(s.selLength)
        .arg(s.caret.line)
        .arg(s.caret.column);
}

// The expected state is given partly; lines and selected text follow from it.
State expected(const QString& text, int selStart, int selLength, LineColumn caret) {
    // The line count starts at 0 and stays there for an empty text.
    State s{text, int(text.size()), 0, {}, selStart, selLength, text.mid(selStart, selLength),
            caret};
    // split() would return one empty string for an empty text, but the rule here is that an empty
    // text has no lines. A final CR LF does count: "x\r\nÿ\r\n" gives three lines, the last one
    // empty.
    if (!text.isEmpty()) {
        s.lines = text.split(u"\r\n"_s);
        s.lineCount = int(s.lines.size());
    }
    return s;
}

// Offsets: x 0-49999, é 50000, y 50001-100000, the emoji 100001-100002, z 100003. That is 100004
// units but 100007 UTF-8 bytes, so offsets and byte positions drift apart along the line.
const QString kLong = QString(50000, u'x') + u"é"_s + QString(50000, u'y') + u"😀z"_s;

// One row of the table. The command runs twice, on two different objects, so it must keep no state
// of its own and use nothing beyond EditorOps.
struct Case {
    const char* name;
    QString text;
    std::function<void(EditorOps&)> run;
    State want;
};

// The table is built once, on the first call, and the reference stays valid for the whole run. To
// add a case, append a row; its expected caret is the end of the selection.
const std::vector<Case>& cases() {
    static const std::vector<Case> table = {
        {"empty text has no lines", u""_s, [](EditorOps&) {}, expected(u""_s, 0, 0, {1, 1})},
        {"umlauts count one unit each", u"äöü\r\nÄb"_s, [](EditorOps& e) { e.select(2, 4); },
         expected(u"äöü\r\nÄb"_s, 2, 4, {2, 2})},
        {"emoji count two units", u"a😀b\r\n😀c"_s, [](EditorOps& e) { e.select(1, 2); },
         expected(u"a😀b\r\n😀c"_s, 1, 2, {1, 4})},
        {"caret after an emoji on the second line", u"a😀b\r\n😀c"_s,
         [](EditorOps& e) { e.setSelStart(8); }, expected(u"a😀b\r\n😀c"_s, 8, 0, {2, 3})},
        {"line end counts two", u"ab\r\ncd"_s, [](EditorOps& e) { e.setSelStart(4); },
         expected(u"ab\r\ncd"_s, 4, 0, {2, 1})},
        {"an offset between CR and LF", u"ab\r\ncd"_s, [](EditorOps& e) { e.select(3, 2); },
         expected(u"ab\r\ncd"_s, 3, 2, {2, 2})},
        {"selection across a line end", u"ab\r\ncd"_s, [](EditorOps& e) { e.select(1, 4); },
         expected(u"ab\r\ncd"_s, 1, 4, {2, 2})},
        {"negative start clamps to 0", u"abc"_s, [](EditorOps& e) { e.setSelStart(-5); },
         expected(u"abc"_s, 0, 0, {1, 1})},
        {"start beyond the end clamps to the end", u"ab\r\nc"_s,
         [](EditorOps& e) { e.setSelStart(99); }, expected(u"ab\r\nc"_s, 5, 0, {2, 2})},
        {"length beyond the end clamps", u"abcdef"_s, [](EditorOps& e) { e.select(2, 999); },
         expected(u"abcdef"_s, 2, 4, {1, 7})},
        {"negative length selects nothing", u"abcdef"_s, [](EditorOps& e) { e.select(3, -2); },
         expected(u"abcdef"_s, 3, 0, {1, 4})},
        {"setting the start collapses the selection", u"abcdef"_s,
         [](EditorOps& e) {
             // Starts with a real selection, so that the wanted length 0 can come from
             // setSelStart() alone.
             e.select(1, 3);
             e.setSelStart(2);
         },
         expected(u"abcdef"_s, 2, 0, {1, 3})},
        {"far into a long line", kLong, [](EditorOps& e) { e.select(100000, 3); },
         expected(kLong, 100000, 3, {1, 100004})},
        {"just after the umlaut of a long line", kLong, [](EditorOps& e) { e.select(50001, 2); },
         expected(kLong, 50001, 2, {1, 50004})},
        {"caret to a line and column", u"ab\r\ncdé\r\nf"_s,
         [](EditorOps& e) {
             e.setCaret({2, 3});
         },
         expected(u"ab\r\ncdé\r\nf"_s, 6, 0, {2, 3})},
        {"caret column past the line end clamps", u"ab\r\ncdé\r\nf"_s,
         [](EditorOps& e) {
             e.setCaret({2, 40});
         },
         expected(u"ab\r\ncdé\r\nf"_s, 7, 0, {2, 4})},
        {"caret line past the end clamps", u"ab\r\ncd"_s,
         [](EditorOps& e) {
             e.setCaret({9, 1});
         },
         expected(u"ab\r\ncd"_s, 4, 0, {2, 1})},
        {"caret line 0 lands on the first line", u"ab\r\ncd"_s,
         [](EditorOps& e) {
             e.setCaret({0, 0});
         },
         expected(u"ab\r\ncd"_s, 0, 0, {1, 1})},
        {"insert a line in the middle", u"a\r\nb"_s, [](EditorOps& e) { e.insertLine(1, u"x"_s); },
         expected(u"a\r\nx\r\nb"_s, 0, 0, {1, 1})},
        {"insert a line at the top moves the caret down", u"a\r\nb"_s,
         [](EditorOps& e) {
             // Offset 3 is the start of "b". The new line takes 1 + 2 units and its line end 2, so
             // the caret moves from 3 to 8.
             e.setSelStart(3);
             e.insertLine(0, u"ü😀"_s);
         },
         expected(u"ü😀\r\na\r\nb"_s, 8, 0, {3, 1})},
        {"insert a line at the line count adds it", u"a\r\nb"_s,
         [](EditorOps& e) { e.insertLine(2, u"x"_s); }, expected(u"a\r\nb\r\nx"_s, 0, 0, {1, 1})},
        {"insert a line beyond the end adds it", u"a"_s,
         [](EditorOps& e) { e.insertLine(7, u"x"_s); }, expected(u"a\r\nx"_s, 0, 0, {1, 1})},
        {"insert a line into an empty text", u""_s, [](EditorOps& e) { e.insertLine(0, u"x"_s); },
         expected(u"x"_s, 0, 0, {1, 1})},
        {"add a line to an empty text", u""_s, [](EditorOps& e) { e.addLine(u"x"_s); },
         expected(u"x"_s, 0, 0, {1, 1})},
        {"add lines", u""_s,
         [](EditorOps& e) {
             // Adding to an empty text writes no line end first. The later calls put a CR LF
             // before their text, so adding an empty line leaves the text ending in CR LF.
             e.addLine(u"x"_s);
             e.addLine(u"ÿ"_s);
             e.addLine(u""_s);
         },
         expected(u"x\r\nÿ\r\n"_s, 0, 0, {1, 1})},
        {"add a line after a final line end", u"a\r\n"_s, [](EditorOps& e) { e.addLine(u"x"_s); },
         expected(u"a\r\n\r\nx"_s, 0, 0, {1, 1})},
        {"delete a middle line", u"a\r\nb\r\nc"_s, [](EditorOps& e) { e.deleteLine(1); },
         expected(u"a\r\nc"_s, 0, 0, {1, 1})},
        {"delete the last line takes the line end before it", u"a\r\nb\r\nc"_s,
         [](EditorOps& e) { e.deleteLine(2); }, expected(u"a\r\nb"_s, 0, 0, {1, 1})},
        {"delete the only line empties the text", u"abc"_s, [](EditorOps& e) { e.deleteLine(0); },
         expected(u""_s, 0, 0, {1, 1})},
        {"delete the empty last line", u"a\r\n"_s, [](EditorOps& e) { e.deleteLine(1); },
         expected(u"a"_s, 0, 0, {1, 1})},
        {"delete a line out of range does nothing", u"a\r\nb"_s,
         [](EditorOps& e) {
             // Line indexes count from 0 here, so with two lines the index 2 is the first one out
             // of range.
             e.deleteLine(2);
             e.deleteLine(-1);
         },
         expected(u"a\r\nb"_s, 0, 0, {1, 1})},
        {"replace the selection, caret after it", u"hello world"_s,
         [](EditorOps& e) {
             // The inserted text has 9 units: 4 letters, 2 for the emoji, 2 for the line end and
             // the x. The caret lands at 6 + 9 = 15.
             e.select(6, 5);
             e.replaceSelection(u"Wélt😀\r\nx"_s);
         },
         expected(u"hello Wélt😀\r\nx"_s, 15, 0, {2, 2})},
        {"replace an empty selection inserts", u"ab"_s,
         [](EditorOps& e) {
             e.setSelStart(1);
             e.replaceSelection(u"ä"_s);
         },
         expected(u"aäb"_s, 2, 0, {1, 3})},
        {"undo a replacement", u"hello world"_s,
         [](EditorOps& e) {
             // The second replacement finds an empty selection after "Welt" and inserts there. One
             // undo takes back just the "!", which shows that two replacements are two steps.
             e.select(6, 5);
             e.replaceSelection(u"Welt"_s);
             e.replaceSelection(u"!"_s);
             e.undo();
             // Puts the caret at a fixed place, so the case does not depend on what undo selects.
             e.setSelStart(0);
         },
         expected(u"hello Welt"_s, 0, 0, {1, 1})},
        {"undo restores the selection", u"hello world"_s,
         [](EditorOps& e) {
             e.select(6, 5);
             e.replaceSelection(u"Welt"_s);
             e.undo();
         },
         expected(u"hello world"_s, 6, 5, {1, 12})},
        {"edits before the selection move it", u"abcdef"_s,
         [](EditorOps& e) {
             // The new line adds 3 units in front, so the range 2-5 becomes 5-8, which the second
             // select() states outright. Deleting that line takes the 3 units away again and
             // brings the range back to 2-5.
             e.select(2, 3);
             e.insertLine(0, u"x"_s);
             e.select(5, 3);
             e.deleteLine(0);
         },
         expected(u"abcdef"_s, 2, 3, {1, 6})},
        {"a removal inside the selection pulls its end to the removal's start", u"a\r\nb\r\nc"_s,
         [](EditorOps& e) {
             // The selection runs from 1 to 5 and the deleted line from 3 to 6. The end at 5 lies
             // inside the removal and drops to 3, leaving length 2.
             e.select(1, 4);
             e.deleteLine(1);
         },
         expected(u"a\r\nc"_s, 1, 2, {2, 1})},
        {"set the text, caret to 0", u"old"_s,
         [](EditorOps& e) {
             // Gives setText() a selection to discard.
             e.select(1, 1);
             e.setText(u"new\r\ntext"_s);
         },
         expected(u"new\r\ntext"_s, 0, 0, {1, 1})},
        {"undo setting the text", u"old\r\ntext"_s,
         [](EditorOps& e) {
             e.setText(u"new"_s);
             e.undo();
             e.setSelStart(0);
         },
         expected(u"old\r\ntext"_s, 0, 0, {1, 1})},
        {"select all", u"ab\r\nü"_s, [](EditorOps& e) { e.selectAll(); },
         expected(u"ab\r\nü"_s, 0, 5, {2, 2})},
    };
    return table;
}

} // namespace

// Qt Test runs the private slots as tests. A slot whose name ends in _data fills the rows for the
// test of the same name and is not a test itself.
class TestScintillaOps : public QObject {
    Q_OBJECT
private slots:
    void operations_data();
    void operations();
    void conversions();
    void surrogatePairsStayWhole();
    void longLineConversions();
    void bookmarksMoveWithEdits();
    void modifiedFlag();
    void gotoLineCentred();
    void wordWrap();
    void rightMargin_data();
    void rightMargin();
    // Qt Test's own hooks are called init and initTestCase, so this slot runs as an ordinary test
    // and prepares nothing for the others.
    void setUp();
    void gutterClickPutsCaretOnLine();
    void firstDroppedFileOnly();
    void caretMovedSignal();
    void completionInsertsEntry();
    void completionFillUpAndFilter();
    void completionWithTheProgramsEntries();
};

void TestScintillaOps::operations_data() {
    // The rows carry just an index into cases(), which spares Case a meta type. The value streamed
    // into a row must have exactly the column's type, hence the cast from size_t to int.
    QTest::addColumn<int>("index");
    for (size_t i = 0; i < cases().size(); ++i)
        QTest::newRow(cases()[i].name) << int(i);
}

// Each case runs on the adapter and on the in-memory buffer: both must reach the
// expected state.
void TestScintillaOps::operations() {
    QFETCH(int, index);
    const Case& c = cases()[size_t(index)];
    SourceEditor editor;
    ScintillaOps ops(editor);
    // The command starts from a freshly set text with the caret at 0, the same start the buffer
    // gets from its constructor.
    ops.setText(c.text);
    c.run(ops);
    const State got = stateOf(ops);
    // A failed check leaves the function, so the buffer is not tried when the adapter already
    // differs.
    QVERIFY2(got == c.want,
             qPrintable(u"ScintillaOps "_s + describe(got) + u"\nwant "_s + describe(c.want)));

    TextBuffer buffer(c.text);
    c.run(buffer);
    const State model = stateOf(buffer);
    QVERIFY2(model == c.want,
             qPrintable(u"TextBuffer "_s + describe(model) + u"\nwant "_s + describe(c.want)));
}

void TestScintillaOps::conversions() {
    SourceEditor editor;
    ScintillaOps ops(editor);
    ops.setText(u"aä😀\r\n\r\nxy"_s); // offsets: a0 ä1 😀2-3 CR4 LF5 | CR6 LF7 | x8 y9
    QCOMPARE(ops.textLength(), 10);
    const struct {
        int offset;
        LineColumn lc;
    } table[] = {{0, {1, 1}}, {2, {1, 3}},  {4, {1, 5}},  {5, {1, 6}}, {6, {2, 1}},
                 {8, {3, 1}}, {10, {3, 3}}, {-3, {1, 1}}, {99, {3, 3}}};
    for (const auto& row : table)
        QCOMPARE(ops.lineColumnOfOffset(row.offset), row.lc);
    QCOMPARE(ops.offsetOfLineColumn({1, 5}), 4);
    QCOMPARE(ops.offsetOfLineColumn({1, 50}), 4); // clamped to the line's end
    QCOMPARE(ops.offsetOfLineColumn({2, 1}), 6);
    QCOMPARE(ops.offsetOfLineColumn({2, 3}), 6);
    QCOMPARE(ops.offsetOfLineColumn({3, 3}), 10);
    // Line and column are both clamped: the last line, then its end.
    QCOMPARE(ops.offsetOfLineColumn({9, 9}), 10);
    QCOMPARE(ops.offsetOfLineColumn({0, 0}), 0);
    QCOMPARE(ops.positionOfOffset(4), 7L); // a=1, ä=2, 😀=4 bytes
    QCOMPARE(ops.offsetOfPosition(7), 4);
    // The 10 units take 13 bytes: 7 before the first line end, 4 for the two line ends and 2 for
    // "xy".
    QCOMPARE(ops.positionOfOffset(99), 13L);
    QCOMPARE(ops.offsetOfPosition(-4), 0);

    ops.setText({});
    QCOMPARE(ops.lineColumnOfOffset(5), (LineColumn{1, 1}));
    QCOMPARE(ops.offsetOfLineColumn({3, 3}), 0);
    QCOMPARE(ops.line(0), QString());
}

// Scintilla cannot put the caret between the halves of a surrogate pair. An offset
// there is read back as it was set, while Scintilla's selection stands before the
// pair; a change then acts on whole characters.
void TestScintillaOps::surrogatePairsStayWhole() {
    SourceEditor editor;
    ScintillaOps ops(editor);
    ops.setText(u"a😀b"_s); // a0, pair 1-2, b3
    ops.select(2, 2);
    QCOMPARE(ops.selStart(), 2);
    QCOMPARE(ops.selLength(), 2);
    // The emoji is stored as 0xD83D followed by 0xDE00. Offset 2 falls between them, so the
    // selected text begins with the second half.
    QCOMPARE(ops.selectedText(), QString(QChar(0xDE00)) + u"b"_s);
    QCOMPARE(ops.caret(), (LineColumn{1, 5}));
    // Scintilla counts bytes: the "a" takes one, so the pair starts at position 1.
    QCOMPARE(editor.SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART), 1L);
    ops.select(0, 2);
    QCOMPARE(ops.selectedText(), u"a"_s + QChar(0xD83D));
    // The selection ends inside the pair, which pulls its end back to offset 1. Just the "a" is
    // replaced and the emoji survives.
    ops.replaceSelection(u"x"_s);
    QCOMPARE(ops.text(), u"x😀b"_s);
    QCOMPARE(ops.selStart(), 1);

    ops.setText(kLong); // ends with a pair and "z"
    // This is offset 100002, between the halves of the pair near the end.
    ops.setSelStart(int(kLong.size()) - 2);
    QCOMPARE(ops.selStart(), int(kLong.size()) - 2);
    // The 5 bytes left behind the position are the emoji's 4 and the "z", so the position is the
    // pair's start.
    QCOMPARE(ops.positionOfOffset(int(kLong.size()) - 2), long(kLong.toUtf8().size()) - 5);
    ops.replaceSelection(u"!"_s);
    QCOMPARE(ops.text().right(4), u"!😀z"_s);
}

// A minified page: conversions on one long line count from marks kept along it,
// which must stay right when the line changes in front of them, behind them or
// in another line.
void TestScintillaOps::longLineConversions() {
    SourceEditor editor;
    ScintillaOps ops(editor);
    QString line;
    // Mixes characters of 1, 2, 3 and 4 bytes, so that the ratio of units to bytes keeps changing
    // along the line.
    for (int i = 0; line.size() < 60'000; ++i)
        line += i % 7 == 0 ? u"ä😀"_s : i % 5 == 0 ? u"<b>€</b>"_s : u"<td>x</td>"_s;
    // Lines before and after the long one allow an edit outside it, as the one at offset 2 below.
    QString text = u"first\r\n"_s + line + u"\r\nlast"_s;
    // Compares the editor with text, a plain QString that the test changes in step with it. Update
    // text before calling this after an edit.
    const auto check = [&](const char* when) {
        QCOMPARE(ops.text(), text);
        // 977 leaves 2 when divided by 3, so the walk visits neighbours: 0, 977, 978, 1955, 1956
        // and so on. It crosses the long line quickly and still tests adjacent offsets.
        for (int offset = 0; offset <= text.size(); offset += offset % 3 == 0 ? 977 : 1) {
            // An offset between the halves of a pair maps to the pair's start.
            const int whole =
                offset > 0 && text[offset - 1].isHighSurrogate() ? offset - 1 : offset;
            // The wanted position is counted afresh from the text's start, independent of any
            // marks the adapter keeps.
            const long position = long(QStringView(text).left(whole).toUtf8().size());
            // The way back is compared with whole, not offset, because a byte position cannot
            // stand for the middle of a pair.
            if (ops.positionOfOffset(offset) != position || ops.offsetOfPosition(position) != whole)
                QFAIL(qPrintable(u"%1: offset %2"_s.arg(QLatin1String(when)).arg(offset)));
        }
    };
    ops.setText(text);
    check("from the end first");
    // Sets the text again, so that the jump to 30,000 comes before the check walks the line from
    // its start.
    ops.setText(text);
    ops.select(30'000, 0);
    check("after a jump into the middle");
    for (const auto& [at, insert] :
         {std::pair{40'000, u"😀😀"_s}, {20'000, u"ü\r\nü"_s}, {50'000, u""_s}, {2, u"€"_s}}) {
        // An empty insert stands for removing 3 units. The four edits insert pairs, split the long
        // line, remove text and change the first line. Their offsets must not fall inside a pair:
        // QString::replace() would cut it, while the editor keeps pairs whole.
        ops.select(at, insert.isEmpty() ? 3 : 0);
        ops.replaceSelection(insert);
        text.replace(at, insert.isEmpty() ? 3 : 0, insert);
        check("after an edit");
    }
    ops.undo();
    // The last edit put one unit, the euro sign, at offset 2, so taking it out of the copy matches
    // one undo.
    text.remove(2, 1);
    check("after undo");
}

void TestScintillaOps::bookmarksMoveWithEdits() {
    SourceEditor editor;
    ScintillaOps ops(editor);
    ops.setText(u"one\r\ntwo\r\nthree"_s);
    // An unset bookmark compares equal to a default-made one.
    QCOMPARE(ops.bookmark(3), Bookmark{});
    ops.setBookmark(3, {2, 4});
    ops.setBookmark(0, {3, 1});
    QCOMPARE(ops.bookmark(3), (Bookmark{true, 2, 4}));
    // The marker drawn in the editor is checked as well as the stored bookmark. Its line counts
    // from 1, and 0 means that there is none.
    QCOMPARE(editor.bookmarkMarkerLine(3), 2);

    // insertLine() counts lines from 0 and bookmarks from 1. A line put in at index 0 moves the
    // bookmarks from 2 and 3 to 3 and 4.
    ops.insertLine(0, u"new"_s);
    QCOMPARE(ops.bookmark(3), (Bookmark{true, 3, 4}));
    QCOMPARE(ops.bookmark(0), (Bookmark{true, 4, 1}));
    ops.setSelStart(0);
    ops.replaceSelection(u"a\r\nb\r\n"_s);
    QCOMPARE(ops.bookmark(3).line, 5);
    ops.deleteLine(0);
    QCOMPARE(ops.bookmark(3).line, 4);

    // A replacement that starts a line keeps that line's bookmark on it; text
    // put in front of a line takes the bookmark along.
    ops.setText(u"abc\r\ndef\r\nghi"_s); // a whole-text replacement: bookmarks to line 1
    QCOMPARE(ops.bookmark(3).line, 1);
    ops.setBookmark(3, {2, 1});
    ops.select(5, 3);
    ops.replaceSelection(u"x\r\ny\r\nz"_s);
    QCOMPARE(ops.bookmark(3).line, 2);
    ops.insertLine(1, u"new"_s);
    QCOMPARE(ops.bookmark(3).line, 3);
    ops.addLine(u"end"_s);
    QCOMPARE(ops.bookmark(3).line, 3);
    // Undo moves them back as for the reverse change.
    ops.select(0, 5);
    // The selection is "abc" with its line end. One line is replaced by two, so the bookmark below
    // goes from 3 to 4.
    ops.replaceSelection(u"one\r\ntwo\r\n"_s);
    QCOMPARE(ops.bookmark(3).line, 4);
    ops.undo();
    QCOMPARE(ops.bookmark(3).line, 3);
    QCOMPARE(ops.selStart(), 0);
    QCOMPARE(ops.selLength(), 5);

    ops.clearBookmark(3);
    QCOMPARE(ops.bookmark(3), Bookmark{});
    QCOMPARE(editor.bookmarkMarkerLine(3), 0);
    // Clearing bookmark 3 leaves the others alone.
    QCOMPARE(ops.bookmark(0).set, true);
    ops.setBookmark(10, {1, 1}); // out of range: ignored
    ops.clearBookmark(-1);
    QCOMPARE(ops.bookmark(10), Bookmark{});
}

void TestScintillaOps::modifiedFlag() {
    SourceEditor editor;
    ScintillaOps ops(editor);
    QVERIFY(!ops.modified());
    QSignalSpy changed(&editor, &QsciScintilla::modificationChanged);
    ops.setText(u"abc"_s);
    QVERIFY(ops.modified());
    QVERIFY(editor.isModified()); // the window's title follows QScintilla's signal
    // Setting the text raises the signal once, although it replaces the whole document.
    QCOMPARE(changed.count(), 1);
    ops.setModified(false);
    QVERIFY(!ops.modified());
    // The flag can be raised without an edit. Clearing it again makes the present text the save
    // point that the undo below returns to.
    ops.setModified(true);
    QVERIFY(ops.modified());
    ops.setModified(false);
    QVERIFY(!ops.modified());
    ops.select(0, 1);
    ops.replaceSelection(u"x"_s);
    QVERIFY(ops.modified());
    ops.undo();
    QVERIFY(!ops.modified()); // back at the save point
    QVERIFY(!editor.isModified());
}

void TestScintillaOps::gotoLineCentred() {
    SourceEditor editor;
    // The number of lines on screen depends on the widget's height, so it is sized and shown
    // before anything is measured.
    editor.resize(600, 300);
    editor.show();
    ScintillaOps ops(editor);
    QStringList lines;
    for (int i = 1; i <= 300; ++i)
        lines << u"line %1"_s.arg(i);
    ops.setText(lines.join(u"\r\n"_s));
    // Leaves a selection behind, so that the jump has one to collapse.
    ops.select(5, 3);
    ops.gotoLineCentred(150);
    QCOMPARE(ops.caret(), (LineColumn{150, 1}));
    QCOMPARE(ops.selLength(), 0);
    const int onScreen = int(editor.SendScintilla(QsciScintillaBase::SCI_LINESONSCREEN));
    QVERIFY(onScreen > 4);
    QCOMPARE(editor.firstVisibleLine(), 149 - onScreen / 2);
    ops.gotoLineCentred(99999);
    QCOMPARE(ops.caret(), (LineColumn{300, 1}));
    // A line below 1 goes to the first line. There is nothing above it to show, so the view stays
    // at the top instead of centring.
    ops.gotoLineCentred(-5);
    QCOMPARE(ops.caret(), (LineColumn{1, 1}));
    QCOMPARE(editor.firstVisibleLine(), 0);
}

void TestScintillaOps::wordWrap() {
    SourceEditor editor;
    ScintillaOps ops(editor);
    // Scintilla keeps the layouts of the visible lines only, however often the
    // wrap changes (QScintilla's own switch keeps every line's).
    const auto layoutCache = [&] {
        return editor.SendScintilla(QsciScintillaBase::SCI_GETLAYOUTCACHE);
    };
    // A new editor starts with word wrap on.
    QVERIFY(ops.wordWrap());
    QCOMPARE(layoutCache(), long(QsciScintillaBase::SC_CACHE_PAGE));
    ops.setWordWrap(false);
    QVERIFY(!ops.wordWrap());
    QCOMPARE(editor.wrapMode(), QsciScintilla::WrapNone);
    QCOMPARE(layoutCache(), long(QsciScintillaBase::SC_CACHE_PAGE));
    ops.setWordWrap(true);
    QCOMPARE(editor.wrapMode(), QsciScintilla::WrapWord);
    QCOMPARE(layoutCache(), long(QsciScintillaBase::SC_CACHE_PAGE));
}

void TestScintillaOps::rightMargin_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("column");
    // The rows fit width / 10, rounded with halves going to the even number, plus 10. So 805 gives
    // 80.5, then 80, then 90, while 815 gives 81.5, then 82, then 92. Plain rounding up of halves
    // would break the rows for 805 and 5.
    QTest::newRow("exact") << 800 << 90;
    QTest::newRow("below half") << 814 << 91;
    QTest::newRow("above half") << 816 << 92;
    QTest::newRow("half, even below") << 805 << 90;
    QTest::newRow("half, odd below") << 815 << 92;
    QTest::newRow("half of nothing") << 5 << 10;
    QTest::newRow("zero") << 0 << 10;
}

void TestScintillaOps::rightMargin() {
    QFETCH(int, width);
    QFETCH(int, column);
    QCOMPARE(SourceEditor::rightMarginColumn(width), column);
    // The widths 5 and 0 test the calculation alone; no widget is made that small.
    if (width >= 200) {
        SourceEditor editor;
        editor.resize(width, 300);
        // Qt holds back the resize event of a hidden widget until it is shown, so show() must come
        // before the column is read.
        editor.show();
        QCOMPARE(editor.edgeColumn(), column);
        QCOMPARE(editor.edgeMode(), QsciScintilla::EdgeLine);
    }
}

void TestScintillaOps::setUp() {
    SourceEditor editor;
    QCOMPARE(editor.eolMode(), QsciScintilla::EolWindows);
    QCOMPARE(editor.tabWidth(), 3);
    QVERIFY(!editor.indentationsUseTabs());
    QVERIFY(editor.autoIndent());
    // Visible annotations with word wrap make setting a big text take seconds.
    QCOMPARE(editor.annotationDisplay(), QsciScintilla::AnnotationHidden);
    QCOMPARE(editor.gutterWidth(), 45);
    QCOMPARE(editor.marginLineNumbers(0), true);
    // Hiding the numbers narrows the gutter from 45 to 25 but does not remove it.
    editor.setShowLineNumbers(false);
    QCOMPARE(editor.gutterWidth(), 25);
    QCOMPARE(editor.marginLineNumbers(0), false);
    editor.setShowLineNumbers(true);
    QCOMPARE(editor.gutterWidth(), 45);

    QCOMPARE(editor.highlightColour(HighlightColour::Entity), QColor(Qt::red));
    QCOMPARE(editor.highlightColour(HighlightColour::Comment), QColor(0x80, 0x80, 0x00));
    editor.setHighlightColour(HighlightColour::Keyword, QColor(0x12, 0x34, 0x56));
    QCOMPARE(editor.highlightColour(HighlightColour::Keyword), QColor(0x12, 0x34, 0x56));
    QCOMPARE(QFontInfo(editor.lexer()->font(1)).pixelSize(), 13);
    QCOMPARE(editor.lexer()->font(1).family(), u"Courier New"_s);

    const struct {
        Highlighter h;
        const char* language;
    } lexers[] = {{Highlighter::Css, "CSS"},
                  {Highlighter::JavaScript, "JavaScript"},
                  {Highlighter::Xml, "XML"},
                  {Highlighter::Php, "HTML"},
                  {Highlighter::Html, "HTML"}};
    // Changing the highlighter changes the lexer, which has fonts of its own, so the font size is
    // checked again after each switch. PHP and HTML report the same language.
    for (const auto& row : lexers) {
        editor.setHighlighter(row.h);
        QCOMPARE(editor.highlighter(), row.h);
        QCOMPARE(editor.lexer()->language(), row.language);
        QCOMPARE(QFontInfo(editor.lexer()->font(0)).pixelSize(), 13);
    }
    editor.setFontPixelSize(20);
    QCOMPARE(QFontInfo(editor.lexer()->font(1)).pixelSize(), 20);
    // What Scintilla draws with: a line is about as high as the font.
    QVERIFY(editor.textHeight(0) >= 20 && editor.textHeight(0) < 30);

    // Line numbers of a long document are never cut off: the gutter grows.
    {
        ScintillaOps big(editor);
        // The last line number has six digits, so the margin must be wider than "100000" drawn in
        // the line number style. Going back to one line must shrink the gutter to 45 again.
        big.setText(QStringList(100000, u"x"_s).join(u"\r\n"_s));
        const long digits = editor.SendScintilla(
            QsciScintillaBase::SCI_TEXTWIDTH,
            static_cast<unsigned long>(QsciScintillaBase::STYLE_LINENUMBER), "100000");
        QVERIFY(editor.marginWidth(0) > digits);
        big.setText(u"x"_s);
        QCOMPARE(editor.gutterWidth(), 45);
    }

    // Pasted text takes CR LF line ends.
    ScintillaOps ops(editor);
    ops.setText(u"ab"_s);
    ops.setSelStart(1);
    // Holds a lone LF and a lone CR, both of which must become CR LF. This overwrites the
    // clipboard of the machine running the test.
    QGuiApplication::clipboard()->setText(u"x\ny\rz"_s);
    ops.paste();
    QCOMPARE(ops.text(), u"ax\r\ny\r\nzb"_s);
}

void TestScintillaOps::gutterClickPutsCaretOnLine() {
    SourceEditor editor;
    editor.resize(600, 300);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    ScintillaOps ops(editor);
    ops.setText(u"one\r\ntwo\r\nthree\r\nfour"_s);
    QSignalSpy clicked(&editor, &SourceEditor::gutterClicked);
    // A click two and a half line heights down hits the middle of the third line, and x = 4 lies
    // within the gutter.
    const int lineHeight = editor.textHeight(0);
    QTest::mouseClick(editor.viewport(), Qt::LeftButton, {},
                      QPoint(4, lineHeight * 2 + lineHeight / 2));
    QCOMPARE(clicked.count(), 1);
    // The signal carries the line counted from 1, like the caret.
    QCOMPARE(clicked.at(0).at(0).toInt(), 3);
    QCOMPARE(ops.caret(), (LineColumn{3, 1}));
}

void TestScintillaOps::firstDroppedFileOnly() {
    SourceEditor editor;
    editor.resize(400, 300);
    editor.show();
    QSignalSpy dropped(&editor, &SourceEditor::fileDropped);
    QMimeData data;
    // The web address is passed over, the first local file is reported and the second is ignored.
    // The events keep just a pointer to this data, so it must outlive both.
    data.setUrls({QUrl(u"https://example.org/x.html"_s), QUrl::fromLocalFile(u"/tmp/a b.html"_s),
                  QUrl::fromLocalFile(u"/tmp/c.html"_s)});
    // Qt delivers a drop only to the widget that accepted the drag entering it.
    QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(editor.viewport(), &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(editor.viewport(), &drop);
    QCOMPARE(dropped.count(), 1);
    QCOMPARE(dropped.at(0).at(0).toString(), u"/tmp/a b.html"_s);
    // The drop must not also insert the addresses as text.
    QCOMPARE(editor.text(), QString());
}

void TestScintillaOps::caretMovedSignal() {
    SourceEditor editor;
    editor.show();
    ScintillaOps ops(editor);
    ops.setText(u"abc\r\ndef"_s);
    QSignalSpy moved(&editor, &SourceEditor::caretMoved);
    ops.setCaret({2, 2});
    // Runs the event loop while it waits, so the signal may come after setCaret() has returned.
    QTRY_VERIFY(moved.count() > 0);
    moved.clear();
    ops.select(0, 2);
    QTRY_VERIFY(moved.count() > 0);
}

namespace {

// The first string is shown in the list and matched against the typed word; the second is what
// gets inserted. "$ret" in it becomes a line end. The tests rely on "<table>" being the first
// entry that starts with "<t".
std::vector<CompletionEntry> testEntries() {
    return {{u"<a href"_s, u"<a href=\"https://example.org\" target=\"_blank\">Link</a>"_s},
            {u"<table>"_s, u"<table border=\"1\"></table>"_s},
            {u"<td>"_s, u"<td></td>"_s},
            {u"<title>"_s, u"<title></title>"_s},
            {u"<ul>"_s, u"<ul>$ret<li></li>$ret</ul>"_s}};
}

QString currentCompletion(SourceEditor& editor) {
    // Scintilla is told no buffer size here, so a list entry must fit in 256 bytes with its final
    // zero. The zeros also end the string if nothing is written.
    QByteArray text(256, '\0');
    editor.SendScintilla(QsciScintillaBase::SCI_AUTOCGETCURRENTTEXT, 0UL,
                         static_cast<void*>(text.data()));
    return QString::fromUtf8(text.constData());
}

} // namespace

void TestScintillaOps::completionInsertsEntry() {
    SourceEditor editor;
    editor.setCompletionEntries(testEntries());
    editor.resize(600, 300);
    editor.show();
    editor.setFocus();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    ScintillaOps ops(editor);
    ops.setText(u"x "_s);
    ops.setSelStart(2);

    QTest::keyClicks(&editor, u"<ta"_s);
    // The list opens a moment after typing, so the test polls for it.
    QTRY_VERIFY(editor.completionActive());
    QCOMPARE(currentCompletion(editor), u"<table>"_s);
    QTest::keyClick(&editor, Qt::Key_Tab);
    QVERIFY(!editor.completionActive());
    // The typed "<ta" is replaced, not completed behind the caret, so "<" does not appear twice.
    QCOMPARE(ops.text(), u"x <table border=\"1\"></table>"_s);
    QCOMPARE(ops.selStart(), int(ops.text().size()));
    ops.undo(); // the replacement is one step
    QCOMPARE(ops.text(), u"x <ta"_s);

    ops.setText(u""_s);
    // The capital U still finds "<ul>", and the inserted text has the entry's own case.
    QTest::keyClicks(&editor, u"<U"_s);
    QTRY_VERIFY(editor.completionActive());
    QTest::keyClick(&editor, Qt::Key_Return);
    QCOMPARE(ops.text(), u"<ul>\r\n<li></li>\r\n</ul>"_s);
}

void TestScintillaOps::completionFillUpAndFilter() {
    SourceEditor editor;
    editor.setCompletionEntries(testEntries());
    editor.resize(600, 300);
    editor.show();
    editor.setFocus();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    ScintillaOps ops(editor);

    // The list narrows as the word grows and widens again on backspace.
    QTest::keyClicks(&editor, u"<t"_s);
    QTRY_VERIFY(editor.completionActive());
    // Index 0 is "<table>" within the narrowed list, not within the full set, where "<a href"
    // comes first.
    QCOMPARE(editor.SendScintilla(QsciScintillaBase::SCI_AUTOCGETCURRENT), 0L);
    QTest::keyClicks(&editor, u"i"_s);
    QCOMPARE(currentCompletion(editor), u"<title>"_s);
    QTest::keyClick(&editor, Qt::Key_Backspace);
    QVERIFY(editor.completionActive());
    QCOMPARE(currentCompletion(editor), u"<table>"_s);
    QTest::keyClick(&editor, Qt::Key_Down);
    QCOMPARE(currentCompletion(editor), u"<td>"_s);
    // A blank takes the chosen entry and is typed after it.
    QTest::keyClick(&editor, Qt::Key_Space);
    QCOMPARE(ops.text(), u"<td></td> "_s);

    // No entry starts with the word: the list closes.
    ops.setText(u""_s);
    QTest::keyClicks(&editor, u"<t"_s);
    QTRY_VERIFY(editor.completionActive());
    // No entry begins with "<tq", so the list closes and the typed text stays as it is.
    QTest::keyClicks(&editor, u"q"_s);
    QVERIFY(!editor.completionActive());
    QCOMPARE(ops.text(), u"<tq"_s);

    // The caret left the "<" before the list came up: no list.
    ops.setText(u"ab "_s);
    ops.setSelStart(3);
    QTest::keyClicks(&editor, u"<"_s);
    ops.setSelStart(1);
    // That nothing opens cannot be polled for, so the test waits. The wait must stay longer than
    // the delay before the list opens, or the check below would pass without testing it.
    QTest::qWait(250);
    QVERIFY(!editor.isListActive());

    // Ctrl+Space opens it by hand; the "<" before the caret is part of the word.
    ops.setText(u"ab <"_s);
    ops.setSelStart(4);
    QTest::keyClick(&editor, Qt::Key_Space, Qt::ControlModifier);
    // Opened by hand, the list is there at once, so this needs no polling.
    QVERIFY(editor.completionActive());
    QCOMPARE(currentCompletion(editor), u"<a href"_s);
    // Escape closes the list without changing the text.
    QTest::keyClick(&editor, Qt::Key_Escape);
    QVERIFY(!editor.completionActive());
    QCOMPARE(ops.text(), u"ab <"_s);
}

// Sets no entries, so the list offers those the editor starts with. The exact texts are compared,
// so a change to the entries for "<table>" or "<script>" must be repeated here.
void TestScintillaOps::completionWithTheProgramsEntries() {
    SourceEditor editor;
    editor.resize(600, 300);
    editor.show();
    editor.setFocus();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    ScintillaOps ops(editor);

    QTest::keyClicks(&editor, u"<ta"_s);
    QTRY_VERIFY(editor.completionActive());
    QTest::keyClick(&editor, Qt::Key_Tab);
    QCOMPARE(ops.text(),
             u"<table border=\"1\" bgcolor=\"#FFFF00\" cellspacing=\"0\" cellpadding=\"0\" "
             u"width=\"90%\" height=\"200\"></table>"_s);

    ops.setText({});
    QTest::keyClicks(&editor, u"<scr"_s);
    QTRY_VERIFY(editor.completionActive());
    QTest::keyClick(&editor, Qt::Key_Return);
    QCOMPARE(ops.text(), u"<script type=\"text/javascript\">\r\n ...\r\n</script>"_s);
    // "</script>" has 9 units, so the caret after it is in column 10 of the third line.
    QCOMPARE(ops.caret(), (LineColumn{3, 10}));
}

// The class with Q_OBJECT is defined in this source file, not in a header, so moc's output has to
// be included below it.
QTEST_MAIN(TestScintillaOps)
#include "tst_scintillaops.moc"
