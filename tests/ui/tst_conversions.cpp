// The conversions from the window's menus, on the real editor: offsets there are
// Scintilla's byte positions behind the adapter, so a character outside the Basic
// Multilingual Plane and one Undo are the things to see; the document type through its
// dialog and the reminder box, as a user clicks them.

#include "app/ui/mainwindow.h"
#include "dialogs/doctype.h"
#include "dialogs/ui/doctypedialog.h"
#include "editor/editorops.h"
#include "kernel/scriptedinteraction.h"
#include "kernel/ui/icons.h"
#include "lang/messages.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace brelto;
using namespace Qt::StringLiterals;

namespace {

// Reads and closes the next message box as soon as it is up (or gives up after a while,
// so that a box that never comes cannot hang the test).
void acceptNextMessageBox(QString* text) {
    auto* timer = new QTimer;
    auto* waited = new int(0);
    QObject::connect(timer, &QTimer::timeout, [timer, waited, text] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box) {
            *text = box->text();
            box->accept();
        }
        if (box || ++*waited > 500) {
            timer->stop();
            timer->deleteLater();
            delete waited;
        }
    });
    timer->start(10);
}

} // namespace

class TestConversions : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void commandsAreEnabledInTheirMenus();
    void characterCodeAndCaseOnTheEditor();
    void formatRemovalIsOneUndoAndMovesTheCaret();
    void doctypeThroughItsDialog();

private:
    QTemporaryDir m_config;
};

void TestConversions::initTestCase() {
    QVERIFY(m_config.isValid());
    qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
    setupIconTheme();
}

void TestConversions::commandsAreEnabledInTheirMenus() {
    ScriptedInteraction script;
    MainWindow window(&script);
    for (const char* id :
         {"Replace3Click", "MakeEntitie1Click", "UppertoLower1Click", "LowertoUpper1Click",
          "MakeStringVariable1Click", "Doctype1Click", "Kommentar1Click", "RemoveFormat1Click"}) {
        QAction* action = window.commandAction(QString::fromLatin1(id));
        QVERIFY2(action && action->isEnabled(), id);
        bool inMenu = false;
        for (QObject* o : action->associatedObjects())
            inMenu = inMenu || qobject_cast<QMenu*>(o);
        QVERIFY2(inMenu, id);
    }
}

void TestConversions::characterCodeAndCaseOnTheEditor() {
    ScriptedInteraction script;
    MainWindow window(&script);
    EditorOps& ops = window.editorOps();
    ops.setText(u"Grüße \U0001F600 straße"_s);

    ops.select(6, 2); // the face, two UTF-16 code units, four bytes in the editor
    window.commandAction(u"MakeEntitie1Click"_s)->trigger();
    QCOMPARE(ops.text(), u"Grüße &#128512; straße"_s);

    ops.select(16, 6);
    window.commandAction(u"LowertoUpper1Click"_s)->trigger();
    QCOMPARE(ops.text(), u"Grüße &#128512; STRAßE"_s);
    window.commandAction(u"Replace3Click"_s)->trigger();
    QCOMPARE(ops.text(), u"Gr&uuml;&szlig;e &#128512; STRA&szlig;E"_s);
    QCOMPARE(ops.selStart(), 0);
    window.commandAction(u"EditUndo"_s)->trigger();
    QCOMPARE(ops.text(), u"Grüße &#128512; STRAßE"_s);

    ops.select(3, 0);
    window.commandAction(u"MakeEntitie1Click"_s)->trigger();
    QCOMPARE(script.messages(), QStringList{message(38, window.appState().language)});
    QCOMPARE(ops.text(), u"Grüße &#128512; STRAßE"_s);
}

void TestConversions::formatRemovalIsOneUndoAndMovesTheCaret() {
    ScriptedInteraction script;
    MainWindow window(&script);
    EditorOps& ops = window.editorOps();
    const QString page = u"<body>\r\n<font color=\"red\">Grüße <b>\U0001F600</b>\r\n</font>\r\n"
                         u"1\r\n2\r\n3\r\n4\r\n</body>"_s;
    ops.setText(page);
    ops.select(int(page.indexOf(u"<font")) + 3, 0);
    window.commandAction(u"RemoveFormat1Click"_s)->trigger();
    QCOMPARE(ops.text(), u"<body>\r\n Grüße \U0001F600\r\n\r\n1\r\n2\r\n3\r\n4\r\n</body>"_s);
    QCOMPARE(ops.caret(), (LineColumn{5, 1}));
    window.commandAction(u"EditUndo"_s)->trigger();
    QCOMPARE(ops.text(), page);
}

void TestConversions::doctypeThroughItsDialog() {
    MainWindow window; // real dialogs and boxes
    window.createDialogs();
    EditorOps& ops = window.editorOps();
    ops.setText(u"<html>\r\n<body></body>\r\n</html>"_s);

    QString reminder;
    bool dialogSeen = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<DocTypeDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        dialogSeen = true;
        // Shown from the first items; the user picks XHTML, Strict.
        QVERIFY(dialog->radioGroup1()->button(0)->isChecked());
        dialog->radioGroup1()->button(1)->click();
        dialog->radioGroup2()->button(1)->click();
        // The reminder comes up once the dialog is closed.
        acceptNextMessageBox(&reminder);
        dialog->okButton()->click();
    });
    window.commandAction(u"Doctype1Click"_s)->trigger();
    QVERIFY(dialogSeen);
    QCOMPARE(reminder, u"Run code check (HTML menu) please."_s);
    QCOMPARE(ops.text(), DocTypeText(12) + u"\r\n<html xmlns=\"http://www.w3.org/1999/xhtml\">"
                                           u"\r\n<body></body>\r\n</html>"_s);
    window.commandAction(u"EditUndo"_s)->trigger();
    QCOMPARE(ops.text(), u"<html>\r\n<body></body>\r\n</html>"_s);

    // Cancel leaves the document alone.
    QTimer::singleShot(0, [] {
        if (auto* dialog = qobject_cast<DocTypeDialog*>(QApplication::activeModalWidget()))
            dialog->cancelButton()->click();
    });
    window.commandAction(u"Doctype1Click"_s)->trigger();
    QCOMPARE(ops.text(), u"<html>\r\n<body></body>\r\n</html>"_s);
}

QTEST_MAIN(TestConversions)
#include "tst_conversions.moc"
