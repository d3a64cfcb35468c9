// ScintillaOps against TextBuffer: the shared table of EditorOps behaviour, and
// long pseudo-random sequences of operations run on both, compared step by step.
#include "../editor/editorops_cases.h"
#include "editor/textbuffer.h"
#include "editor/ui/scintillaops.h"
#include "editor/ui/sourceeditor.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QtTest>

using namespace brelto;
using namespace Qt::StringLiterals;

namespace {

// Keeps a text on one line of the report. The cut at 80 loses nothing from the comparison, since
// stateOf also adds each line in full; it counts after the escaping, where one CR LF takes four
// characters.
QString show(QString text) {
    text.replace(u"\r"_s, u"\\r"_s).replace(u"\n"_s, u"\\n"_s);
    return text.size() > 80 ? text.left(80) + u"..."_s : text;
}

// Writes what can be read from an editor into one string, so that a single comparison covers it
// and a failure can print both sides.
QString stateOf(const EditorOps& e) {
    QStringList out{
        show(e.text()), u"len=%1 lines=%2"_s.arg(e.textLength()).arg(e.lineCount()),
        u"sel=%1+%2 «%3»"_s.arg(e.selStart()).arg(e.selLength()).arg(show(e.selectedText())),
        u"caret=%1:%2"_s.arg(e.caret().line).arg(e.caret().column)};
    for (int i = 0; i < e.lineCount(); ++i)
        out << e.line(i);
    QStringList columns;
    // Runs up to and including the text length, the place behind the last character, so even an
    // empty text gives one entry. Each offset is turned into a line and column and back again,
    // which compares both conversions everywhere.
    for (int offset = 0; offset <= e.textLength(); ++offset) {
        const LineColumn lc = e.lineColumnOfOffset(offset);
        columns << u"%1:%2=%3"_s.arg(lc.line).arg(lc.column).arg(e.offsetOfLineColumn(lc));
    }
    out << columns.join(u' ');
    for (int n = 0; n < kBookmarkCount; ++n) {
        const Bookmark b = e.bookmark(n);
        // An unset bookmark adds no line, so whatever position it may still hold is not compared.
        if (b.set) out << u"bookmark %1 at %2:%3"_s.arg(n).arg(b.line).arg(b.column);
    }
    return out.join(u'\n');
}

// Pieces the random edits insert: umlauts, emoji, line ends as CR LF pairs only.
const QStringList kPieces = {u""_s,          u"x"_s,       u"ä"_s,           u"😀"_s,
                             u"\r\n"_s,      u"ab\r\n"_s,  u"\r\nöü😀\r\n"_s, u"<td>"_s,
                             u"Grüße 😀 x"_s, u"\r\n\r\n"_s};

// An offset never inside a surrogate pair, nor between CR and LF, where a change
// would leave a lone CR or LF: there the two differ by design.
int wholeOffset(const QString& text, int offset) {
    // One step back is enough, as a surrogate pair and a CR LF are two units each: in "a\r\nb"
    // offset 2 becomes 1. Offsets at or beyond either end pass unchanged, which lets callers send
    // -1 or length + 1 on purpose; the range test also guards both at() calls.
    if (offset > 0 && offset < text.size() &&
        (text.at(offset).isLowSurrogate() ||
         (text.at(offset - 1) == u'\r' && text.at(offset) == u'\n')))
        return offset - 1;
    return offset;
}

} // namespace

class TestEditorOpsParity : public QObject {
    Q_OBJECT
private slots:
    void sharedTable_data();
    void sharedTable();
    void randomSequences_data();
    void randomSequences();
};

void TestEditorOpsParity::sharedTable_data() {
    QTest::addColumn<int>("index");
    const auto& cases = testing::editorOpsCases();
    // A row carries the index, not the case itself, so the column needs no type beyond int.
    for (size_t i = 0; i < cases.size(); ++i)
        QTest::newRow(cases[i].name) << int(i);
}

void TestEditorOpsParity::sharedTable() {
    QFETCH(int, index);
    const testing::EditorOpsCase& c = testing::editorOpsCases()[size_t(index)];
    SourceEditor editor;
    ScintillaOps ops(editor);
    ops.setText(c.initial);
    // Without this, an undo within the case could take back the initial text.
    editor.SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
    ops.setModified(false);
    // The mark applies to the next check, the comparison of c.run. That one must fail, and Abort
    // then skips the rest; if it passed, Qt Test would report the unexpected pass as a failure. An
    // initial "a\nb" is marked, "a\r\nb" is not.
    if (c.initial.contains(u"\n"_s) && !c.initial.contains(u"\r\n"_s))
        QEXPECT_FAIL("", "Scintilla ends a line at a lone CR or LF", Abort);
    QCOMPARE(c.run(ops), c.observed);
    QCOMPARE(ops.text(), c.text);
    QCOMPARE(ops.selStart(), c.selStart);
    QCOMPARE(ops.selLength(), c.selLength);
}

void TestEditorOpsParity::randomSequences_data() {
    QTest::addColumn<quint32>("seed");
    // A seed fixes its whole sequence, so a failing row can be run again alone. Forty seeds of 300
    // steps make up to 12000 comparisons.
    for (quint32 seed = 1; seed <= 40; ++seed)
        QTest::newRow(qPrintable(u"seed %1"_s.arg(seed))) << seed;
}

void TestEditorOpsParity::randomSequences() {
    QFETCH(quint32, seed);
    QRandomGenerator random(seed);
    SourceEditor editor;
    ScintillaOps ops(editor);
    TextBuffer buffer;
    const QString initial = u"<html>\r\n<body>äöü 😀\r\n\r\n<td>x</td>\r\nend"_s;
    ops.setText(initial);
    buffer.setText(initial);

    QStringList steps;
    for (int step = 0; step < 300; ++step) {
        // Gives 0 to bound - 1, and 0 for a bound below 1. Each draw moves the generator on, so
        // adding, removing or reordering calls changes what every seed does.
        const auto pick = [&](int bound) {
            return int(random.bounded(quint32(std::max(bound, 1))));
        };
        // Read from the buffer alone, which is enough: the step before ended with both sides
        // equal.
        const QString text = buffer.text();
        const int length = int(text.size());
        const int lines = buffer.lineCount();
        // Drawn on every step, also where the operation has no use for it.
        const QString piece = kPieces[pick(int(kPieces.size()))];
        QString what;
        const auto both = [&](auto&& op) {
            op(static_cast<EditorOps&>(buffer));
            op(static_cast<EditorOps&>(ops));
        };
        // Replacing the selection has two of the fifteen numbers, so that it comes up twice as
        // often.
        switch (pick(15)) {
        case 0: {
            // The start may lie outside the text, to be clamped; the end stays whole.
            const int start = wholeOffset(text, pick(length + 3) - 1);
            const int from = std::clamp(start, 0, length);
            // Measured from the clamped start: with start -1 and a draw of 5, from is 0 and end is
            // 5, so the call is select(-1, 5). Counting from -1 would ask for 6 and could end
            // inside a pair.
            const int end = wholeOffset(text, std::min(length, from + pick(12)));
            what = u"select(%1, %2)"_s.arg(start).arg(end - from);
            both([&](EditorOps& e) { e.select(start, end - from); });
            break;
        }
        case 1:
        case 2:
            what = u"replaceSelection(%1)"_s.arg(show(piece));
            both([&](EditorOps& e) { e.replaceSelection(piece); });
            break;
        case 3: {
            // With five lines this gives -1 to 5, so that line numbers out of range are tried too.
            const int line = pick(lines + 2) - 1;
            what = u"insertLine(%1, %2)"_s.arg(line).arg(show(piece));
            both([&](EditorOps& e) { e.insertLine(line, piece); });
            break;
        }
        case 4: {
            const int line = pick(lines + 1);
            what = u"deleteLine(%1)"_s.arg(line);
            both([&](EditorOps& e) { e.deleteLine(line); });
            break;
        }
        case 5:
            what = u"addLine(%1)"_s.arg(show(piece));
            both([&](EditorOps& e) { e.addLine(piece); });
            break;
        case 6:
            // The history is cleared in one of ten such steps only, so that undo mostly has
            // something to take back.
            if (pick(10) == 0) {
                what = u"clearUndo()"_s;
                both([&](EditorOps& e) { e.clearUndo(); });
            } else {
                what = u"undo()"_s;
                both([&](EditorOps& e) { e.undo(); });
            }
            break;
        case 7: {
            // Braces evaluate the two draws from left to right, which function arguments do not
            // promise, so a seed means the same place with every compiler.
            const LineColumn at{pick(lines + 2), pick(20)};
            // A column may fall inside a surrogate pair too; keep to whole characters.
            const int offset = wholeOffset(text, buffer.offsetOfLineColumn(at));
            what = u"setSelStart(%1)"_s.arg(offset);
            both([&](EditorOps& e) { e.setSelStart(offset); });
            break;
        }
        case 8: {
            const int n = pick(kBookmarkCount);
            // Passed on unadjusted, so it may name a line or column the text lacks; both sides
            // must then report the same bookmark.
            const LineColumn at{pick(lines + 2), pick(9)};
            what = u"setBookmark(%1, %2:%3)"_s.arg(n).arg(at.line).arg(at.column);
            both([&](EditorOps& e) { e.setBookmark(n, at); });
            break;
        }
        case 9: {
            const int n = pick(kBookmarkCount);
            what = u"clearBookmark(%1)"_s.arg(n);
            both([&](EditorOps& e) { e.clearBookmark(n); });
            break;
        }
        case 10:
            what = u"cut()"_s;
            // What was cut is not compared, and the paste case fills both clipboards first, so it
            // does not carry over into later steps.
            buffer.cut();
            ops.cut();
            break;
        case 11:
            what = u"paste()"_s;
            // Both paste the same text: the buffer's own clipboard and the system one.
            buffer.setClipboard(piece);
            QGuiApplication::clipboard()->setText(piece);
            both([&](EditorOps& e) { e.paste(); });
            break;
        case 12:
            what = u"selectAll()"_s;
            both([&](EditorOps& e) { e.selectAll(); });
            break;
        case 13:
            // Replacing the whole text throws away what the sequence has built up, so it comes at
            // one step in 120, about two or three times a run.
            if (pick(8) == 0) {
                what = u"setText(%1)"_s.arg(show(piece));
                both([&](EditorOps& e) { e.setText(piece); });
            } else {
                const int line = pick(lines + 2);
                what = u"gotoLineCentred(%1)"_s.arg(line);
                both([&](EditorOps& e) { e.gotoLineCentred(line); });
            }
            break;
        case 14: {
            // As case 0 and a replaceSelection, in one call that never selects.
            const int start = wholeOffset(text, pick(length + 3) - 1);
            const int from = std::clamp(start, 0, length);
            const int end = wholeOffset(text, std::min(length, from + pick(12)));
            what = u"replaceSpan(%1, %2, %3)"_s.arg(start).arg(end - from).arg(show(piece));
            both([&](EditorOps& e) { e.replaceSpan(start, end - from, piece); });
            break;
        }
        }
        // Noted before the checks, so the step that caused a failure is the last in the printed
        // list.
        steps << what;
        // The sequence itself must keep to CR LF pairs, or the comparison means nothing.
        QVERIFY2(
            !QString(buffer.text()).remove(u"\r\n"_s).contains(QRegularExpression(u"[\r\n]"_s)),
            qPrintable(u"a lone line end after "_s + what));
        const QString want = stateOf(buffer);
        const QString got = stateOf(ops);
        // Stops at the first difference, since the steps after it would start from unequal texts.
        if (got != want) {
            qWarning().noquote() << u"steps:\n  "_s + steps.join(u"\n  "_s)
                                 << u"\nTextBuffer:\n"_s + want << u"\nScintillaOps:\n"_s + got;
            QFAIL("ScintillaOps and TextBuffer differ");
        }
    }
}

QTEST_MAIN(TestEditorOpsParity)
#include "tst_editorops_parity.moc"
