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
