#include "editor/ui/skipaheadstyling.h"
#include "editor/ui/sourceeditor.h"

#include <QtTest>

using namespace brelto;
using namespace Qt::StringLiterals;
using B = QsciScintillaBase;

namespace {

// A page of about `bytes` with a script block around the line the lexer restarts
// on after a jump to the end, so the styles guessed there are wrong at first.
QByteArray page(qsizetype bytes) {
    QByteArray text = "<html><head><title>T</title></head><body><table>\r\n";
    // Short lines: Scintilla styles up to 65,536 lines on a jump by itself.
    for (int row = 0; text.size() < bytes; ++row)
        text += (row % 2 ? "<td class=\"c\">" : "<b>&amp;") + QByteArray::number(row) + "\r\n";
    text += "<script>\r\n";
    for (int line = 0; line < 400; ++line)
        text += "var x" + QByteArray::number(line) + " = \"<b>\" + 1; // <i>\r\n";
    text += "</script>\r\n<!-- a comment\r\n";
    for (int line = 0; line < 30; ++line)
        text += "<p>still in the comment</p>\r\n";
    text += "-->\r\n</table></body></html>\r\n";
    return text;
}

// A page of about `bytes` on one line, as minified pages come: tags, attributes,
// entities, now and then a script block, and a comment every 230 KB or so.
QByteArray minifiedPage(qsizetype bytes) {
    QByteArray text = "<html><head><title>T</title></head><body><table>";
    for (int row = 0; text.size() < bytes; ++row) {
        text += "<tr><td class=\"c\">Cell " + QByteArray::number(row) + " &amp; more</td>";
        if (row % 5000 == 0) text += "<!-- a <b>note</b> -->";
        if (row % 700 == 0) text += "<script>var s = \"<i>\" + 1; // x</script>";
        text += "</tr>";
    }
    text += "</table></body></html>";
    return text;
}

QByteArray textOf(const SourceEditor& editor) {
    const long length = editor.SendScintilla(B::SCI_GETLENGTH);
    QByteArray text(length + 1, '\0');
    editor.SendScintilla(B::SCI_GETTEXT, static_cast<unsigned long>(length + 1), text.data());
    text.chop(1);
    return text;
}

QByteArray stylesOf(const SourceEditor& editor) {
    const long length = editor.SendScintilla(B::SCI_GETLENGTH);
    QByteArray styles(length, '\0');
    for (long p = 0; p < length; ++p)
        styles[qsizetype(p)] =
            char(editor.SendScintilla(B::SCI_GETSTYLEAT, static_cast<unsigned long>(p)));
    return styles;
}

// The styles a run of the lexer from the start gives.
QByteArray referenceStyles(const QByteArray& text) {
    SourceEditor reference;
    reference.SendScintilla(B::SCI_SETTEXT, text.constData());
    reference.SendScintilla(B::SCI_COLOURISE, 0UL, -1L);
    return stylesOf(reference);
}

} // namespace

class TestSkipAheadStyling : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<SourceEditor> shownEditor(const QByteArray& text) {
        auto editor = std::make_unique<SourceEditor>();
        // Large documents open unwrapped; wrapping a line needs its styles.
        editor->setWordWrap(false);
        editor->resize(800, 500);
        editor->show();
        if (!QTest::qWaitForWindowExposed(editor.get())) return nullptr;
        editor->SendScintilla(B::SCI_SETTEXT, text.constData());
        editor->viewport()->repaint();
        return editor;
    }

private slots:
    void jumpToTheEndStylesTheViewFirstAndEverythingLater() {
        const QByteArray text = page(3 * SkipAheadStyling::kMinSkip);
        auto editor = shownEditor(text);
        QVERIFY(editor);
        auto* skip = editor->findChild<SkipAheadStyling*>();
        QVERIFY(skip);
        QTest::keyClick(editor.get(), Qt::Key_End, Qt::ControlModifier);
        editor->viewport()->repaint();
        // The view is styled, the middle of the document not yet.
        const long length = editor->SendScintilla(B::SCI_GETLENGTH);
        QCOMPARE(editor->SendScintilla(B::SCI_GETENDSTYLED), length);
        const long middleTag = text.indexOf("<b>", text.size() / 2);
        QCOMPARE(editor->SendScintilla(B::SCI_GETSTYLEAT, static_cast<unsigned long>(middleTag)),
                 0L);
        QVERIFY(skip->pendingFrom() >= 0);

        QTRY_VERIFY_WITH_TIMEOUT(skip->pendingFrom() < 0, 30000);
        QCOMPARE(editor->SendScintilla(B::SCI_GETENDSTYLED), length);
        QVERIFY(stylesOf(*editor) == referenceStyles(text));
    }

    void editsWhileTheSkippedTextWaits() {
        QByteArray text = page(3 * SkipAheadStyling::kMinSkip);
        auto editor = shownEditor(text);
        QVERIFY(editor);
        auto* skip = editor->findChild<SkipAheadStyling*>();
        editor->SendScintilla(B::SCI_DOCUMENTEND);
        editor->viewport()->repaint();
        QVERIFY(skip->pendingFrom() >= 0);

        // One edit inside the waiting text opens a comment, one at the end types.
        const long inside = text.indexOf("<b>", text.size() / 2);
        editor->SendScintilla(B::SCI_INSERTTEXT, static_cast<unsigned long>(inside), "<!-- ");
        text.insert(inside, "<!-- ");
        editor->SendScintilla(B::SCI_DOCUMENTEND);
        editor->SendScintilla(B::SCI_ADDTEXT, 3UL, "<b>");
        text += "<b>";
        editor->viewport()->repaint();
        skip->finish();
        editor->viewport()->repaint();
        QCOMPARE(skip->pendingFrom(), -1L);
        QVERIFY(stylesOf(*editor) == referenceStyles(text));
    }

    // Typing in a long line styles it near the caret at once; a change that reaches
    // further (an opened quote or comment) leaves the rest of the line for later, and
    // in the end every style is what a run from the start gives.
    void typingInALongLine_data() {
        QTest::addColumn<QByteArray>("after"); // the change is made after this text
        QTest::addColumn<QByteArray>("typed");
        QTest::addColumn<int>("backspaces");
        QTest::addColumn<bool>("reachesFurther");
        QTest::newRow("text near the start") << "Cell 3"_ba
                                             << "xy"_ba << 0 << false;
        QTest::newRow("in a tag name") << "<tr><t"_ba
                                       << "h"_ba << 0 << false;
        QTest::newRow("deleting in a tag") << "<td cla"_ba
                                           << ""_ba << 2 << false;
        QTest::newRow("in the middle") << "Cell 9000 "_ba
                                       << "a b"_ba << 0 << false;
        QTest::newRow("an opened quote") << "<td class="_ba
                                         << "\""_ba << 0 << false;
        QTest::newRow("an opened comment") << "Cell 5 "_ba
                                           << "<!--"_ba << 0 << true;
        QTest::newRow("a closed comment") << "<!-- a <b>"_ba
                                          << "-->"_ba << 0 << false;
    }

    void typingInALongLine() {
        QFETCH(QByteArray, after);
        QFETCH(QByteArray, typed);
        QFETCH(int, backspaces);
        QFETCH(bool, reachesFurther);
        const QByteArray text = minifiedPage(3 * SkipAheadStyling::kLongLine);
        auto editor = shownEditor(text);
        QVERIFY(editor);
        auto* skip = editor->findChild<SkipAheadStyling*>();
        const long length = editor->SendScintilla(B::SCI_GETLENGTH);
        QCOMPARE(editor->SendScintilla(B::SCI_GETENDSTYLED), length);

        const long at = text.indexOf(after) + after.size();
        editor->SendScintilla(B::SCI_GOTOPOS, static_cast<unsigned long>(at));
        editor->viewport()->repaint();
        for (int n = 0; n < backspaces; ++n)
            QTest::keyClick(editor.get(), Qt::Key_Backspace);
        QTest::keyClicks(editor.get(), QString::fromLatin1(typed));
        QByteArray expected = text;
        expected.replace(at - backspaces, backspaces, typed);
        QCOMPARE(textOf(*editor), expected);
        editor->viewport()->repaint();

        QCOMPARE(editor->SendScintilla(B::SCI_GETENDSTYLED),
                 editor->SendScintilla(B::SCI_GETLENGTH));
        const QByteArray reference = referenceStyles(expected);
        const QByteArray styles = stylesOf(*editor);
        // What the view shows is right at once.
        const qsizetype nearEnd = at + typed.size() + 4096;
        QVERIFY(styles.left(nearEnd) == reference.left(nearEnd));
        QCOMPARE(skip->pendingFrom() >= 0, reachesFurther);
        if (reachesFurther) {
            // The lexer stopped near the caret instead of running to the end of the line.
            const qsizetype far = at + 100'000;
            QVERIFY(styles.mid(far, 1000) != reference.mid(far, 1000));
            skip->finish();
            editor->viewport()->repaint();
            QCOMPARE(skip->pendingFrom(), -1L);
        }
        QVERIFY(stylesOf(*editor) == reference);
    }

    // Undo takes back typing in a long line as it does in a short one.
    void undoInALongLine() {
        const QByteArray text = minifiedPage(2 * SkipAheadStyling::kLongLine);
        auto editor = shownEditor(text);
        QVERIFY(editor);
        editor->SendScintilla(B::SCI_EMPTYUNDOBUFFER);
        const long at = text.indexOf("Cell 7") + 6;
        editor->SendScintilla(B::SCI_GOTOPOS, static_cast<unsigned long>(at));
        QTest::keyClicks(editor.get(), u"ab"_s);
        QTest::keyClick(editor.get(), Qt::Key_Right);
        QTest::keyClicks(editor.get(), u"c"_s);
        editor->viewport()->repaint();
        QByteArray typed = text;
        typed.insert(at, "ab").insert(at + 3, "c");
        QCOMPARE(textOf(*editor), typed);

        SourceEditor shortLine;
        shortLine.SendScintilla(B::SCI_SETTEXT, "<td class=\"c\">Cell 7 &amp; more</td>");
        shortLine.SendScintilla(B::SCI_EMPTYUNDOBUFFER);
        shortLine.SendScintilla(B::SCI_GOTOPOS, 6UL);
        QTest::keyClicks(&shortLine, u"ab"_s);
        QTest::keyClick(&shortLine, Qt::Key_Right);
        QTest::keyClicks(&shortLine, u"c"_s);
        int steps = 0;
        while (shortLine.SendScintilla(B::SCI_CANUNDO)) {
            QVERIFY(editor->SendScintilla(B::SCI_CANUNDO));
            shortLine.SendScintilla(B::SCI_UNDO);
            editor->SendScintilla(B::SCI_UNDO);
            editor->viewport()->repaint();
            ++steps;
        }
        QVERIFY(steps >= 1);
        QVERIFY(!editor->SendScintilla(B::SCI_CANUNDO));
        QCOMPARE(textOf(*editor), text);
        editor->findChild<SkipAheadStyling*>()->finish();
        editor->viewport()->repaint();
        QVERIFY(stylesOf(*editor) == referenceStyles(text));
    }

    void smallDocumentsAreStyledAsBefore() {
        const QByteArray text = page(SkipAheadStyling::kMinSkip / 2);
        auto editor = shownEditor(text);
        QVERIFY(editor);
        editor->SendScintilla(B::SCI_DOCUMENTEND);
        editor->viewport()->repaint();
        QCOMPARE(editor->findChild<SkipAheadStyling*>()->pendingFrom(), -1L);
        QCOMPARE(editor->SendScintilla(B::SCI_GETIDLESTYLING), long(B::SC_IDLESTYLING_NONE));
        QVERIFY(stylesOf(*editor) == referenceStyles(text));
    }
};

QTEST_MAIN(TestSkipAheadStyling)
#include "tst_skipaheadstyling.moc"
