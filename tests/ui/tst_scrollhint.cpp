// Dragging the editor's scroll bar: a hint beside the thumb names the top line, in the
// window's language, and goes when the thumb is let go.
#include "app/ui/mainwindow.h"
#include "editor/editorops.h"
#include "editor/ui/scrollhint.h"
#include "editor/ui/sourceeditor.h"
#include "kernel/language.h"
#include "kernel/ui/icons.h"

#include <QAction>
#include <QLabel>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest>

using namespace brelto;
using namespace Qt::StringLiterals;

class TestScrollHint : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void hintFollowsTheDrag();

private:
    QTemporaryDir m_config;
};

void TestScrollHint::initTestCase() {
    QVERIFY(m_config.isValid());
    qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
    setupIconTheme();
}

void TestScrollHint::hintFollowsTheDrag() {
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QStringList lines;
    for (int i = 1; i <= 500; ++i)
        lines << u"line %1"_s.arg(i);
    // A long first line: with word wrap it takes several rows of the view, so the
    // bar's rows and the text's lines differ.
    lines[0] = QString(400, u'x');
    window.editorOps().setText(lines.join(u"\r\n"_s));
    window.editorOps().setModified(false);
    QScrollBar* bar = window.editor()->verticalScrollBar();
    QLabel* hint = window.scrollHint()->label();
    QTRY_VERIFY(bar->maximum() > 100);
    QVERIFY(!hint->isVisible());

    for (int language : {kGerman, kEnglish}) {
        window.commandAction(language == kGerman ? u"Deutsch1Click"_s : u"Englisch1Click"_s)
            ->trigger();
        const QString word = language == kGerman ? u"Zeile"_s : u"Line"_s;
        emit bar->sliderPressed();
        QVERIFY(hint->isVisible());
        QCOMPARE(hint->text(), word + u" 1"_s);
        bar->setSliderPosition(100);
        emit bar->sliderMoved(100);
        QVERIFY(hint->isVisible());
        // Row 100 of the view shows that line of the text (earlier, where lines wrap).
        const int line =
            int(window.editor()->SendScintilla(QsciScintillaBase::SCI_DOCLINEFROMVISIBLE, 100UL)) +
            1;
        QVERIFY(line <= 101 && line > 90);
        QCOMPARE(hint->text(), word + u' ' + QString::number(line));
        QVERIFY(hint->text().startsWith(word + u' '));
        // Beside the bar, level with the thumb.
        const QRect barRect(bar->mapToGlobal(QPoint()), bar->size());
        QVERIFY(hint->geometry().right() <= barRect.left());
        QVERIFY(hint->geometry().center().y() >= barRect.top());
        QVERIFY(hint->geometry().center().y() <= barRect.bottom());
        emit bar->sliderReleased();
        QVERIFY(!hint->isVisible());
        bar->setSliderPosition(0);
    }
}

QTEST_MAIN(TestScrollHint)
#include "tst_scrollhint.moc"
