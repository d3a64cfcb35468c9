// Messages in the window: a short one is a plain box; a very long one (the report of a
// check that repaired 100,000 tags) is shown whole in a scrolling field of a window
// that fits the screen, not in a box taller than the screen.

#include "app/ui/widgetinteraction.h"
#include "kernel/appstate.h"

#include <QApplication>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QtTest>
#include <functional>

using namespace brelto;

namespace {

struct Shown {
    bool plainBox = false;
    QString boxText;
    QRect frame;
    QRect screen;
    int lines = 0;
    QString fieldText;
};

// Shows `text` through the window's interaction and notes what came up, then
// closes it with Escape, as a user would.
Shown show(const QString& text, MessageKind kind) {
    QWidget window;
    window.resize(400, 300);
    window.show();
    AppState app;
    WidgetInteraction ui(&window, app);
    Shown shown;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible()) return;
        poll.stop();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            shown.plainBox = true;
            shown.boxText = box->text();
        }
        shown.frame = modal->frameGeometry();
        shown.screen = modal->screen()->availableGeometry();
        if (auto* field = modal->findChild<QPlainTextEdit*>(QStringLiteral("messageText"))) {
            shown.lines = field->blockCount();
            shown.fieldText = field->toPlainText();
        }
        QTest::keyClick(modal, Qt::Key_Escape);
    });
    poll.start();
    ui.message(text, kind);
    return shown;
}

} // namespace

class TestLongMessage : public QObject {
    Q_OBJECT

private slots:
    void shortTextIsAPlainBox();
    void longReportFitsTheScreen();
    void oneLongLineFitsTheScreen();
    void questionAnswersToLetterKeys_data();
    void questionAnswersToLetterKeys();
};

void TestLongMessage::shortTextIsAPlainBox() {
    const QString text =
        QStringLiteral("Code check finished.\r\n\r\nFor <div  closing Tag(s) missing.");
    const Shown shown = show(text, MessageKind::Information);
    QVERIFY(shown.plainBox);
    QCOMPARE(shown.boxText, text);
}

void TestLongMessage::longReportFitsTheScreen() {
    QString text = QStringLiteral("Code check finished.\r\n");
    for (int i = 0; i < 100000; ++i)
        text += QStringLiteral("\r\nFor <div  closing Tag(s) missing.");
    const Shown shown = show(text, MessageKind::Information);
    QVERIFY2(
        shown.frame.height() <= shown.screen.height(),
        qPrintable(QStringLiteral("%1 > %2").arg(shown.frame.height()).arg(shown.screen.height())));
    QVERIFY(shown.frame.width() <= shown.screen.width());
    QVERIFY(!shown.plainBox);
    // All of it is there to scroll through, line for line.
    QCOMPARE(shown.lines, 100000 + 2);
    QCOMPARE(shown.fieldText.size(), text.size() - 100001); // CR LF shown as one line end
}

void TestLongMessage::oneLongLineFitsTheScreen() {
    const QString text = QString(200000, u'x');
    const Shown shown = show(text, MessageKind::Error);
    QVERIFY(shown.frame.height() <= shown.screen.height());
    QVERIFY(shown.frame.width() <= shown.screen.width());
    QVERIFY(!shown.plainBox);
    QCOMPARE(shown.fieldText, text);
}

void TestLongMessage::questionAnswersToLetterKeys_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("answer");
    const struct {
        const char* row;
        int language;
        Qt::Key key;
        Answer answer;
    } rows[] = {
        {"J is Ja", 0, Qt::Key_J, Answer::Yes},
        {"N is Nein", 0, Qt::Key_N, Answer::No},
        {"A is Abbrechen", 0, Qt::Key_A, Answer::Cancel},
        {"Y is Yes", 1, Qt::Key_Y, Answer::Yes},
        {"N is No", 1, Qt::Key_N, Answer::No},
        {"C is Cancel", 1, Qt::Key_C, Answer::Cancel},
    };
    for (const auto& r : rows)
        QTest::newRow(r.row) << r.language << int(r.key) << int(r.answer);
}

// A question box answers to the marked letter of a button, with no Alt needed.
void TestLongMessage::questionAnswersToLetterKeys() {
    QFETCH(int, language);
    QFETCH(int, key);
    QFETCH(int, answer);
    QWidget window;
    window.show();
    AppState app;
    app.language = language;
    WidgetInteraction ui(&window, app);
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) return;
        poll.stop();
        QTest::keyClick(box, Qt::Key(key));
    });
    poll.start();
    QCOMPARE(int(ui.question(QStringLiteral("Save changes?"), Buttons::YesNoCancel)), answer);
}

QTEST_MAIN(TestLongMessage)
#include "tst_longmessage.moc"
