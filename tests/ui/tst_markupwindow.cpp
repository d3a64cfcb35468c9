// The markup commands from the main window: the toolbar lists reach the font command,
// and the link and colour commands show their dialogs.
#include "app/ui/mainwindow.h"
#include "editor/editorops.h"
#include "kernel/scriptedinteraction.h"
#include "kernel/ui/icons.h"
#include "markup/ui/linkdialog.h"

#include <QAction>
#include <QColorDialog>
#include <QComboBox>
#include <QFontComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>

using namespace brelto;
using namespace Qt::StringLiterals;

namespace {

// Triggers the command `id`; `whileOpen` acts in the modal dialog it shows, which is
// closed afterwards in any case, so a failed check cannot leave it open.
void triggerWithDialog(MainWindow& window, const char* id,
                       const std::function<void(QWidget*)>& whileOpen) {
    // The timer is set before the trigger because trigger() does not return while a modal dialog
    // is open; the zero timeout fires inside the dialog's own event loop. The callback is copied,
    // so the timer holds its own.
    QTimer::singleShot(0, [whileOpen] {
        // This is null when no modal dialog came up; the callbacks pass it through qobject_cast,
        // which turns null or a wrong type into a failed check.
        QWidget* dialog = QApplication::activeModalWidget();
        whileOpen(dialog);
        // Asked for again, since the callback may already have closed the dialog with OK; then
        // there is nothing left to close.
        if (QWidget* open = QApplication::activeModalWidget()) open->close();
    });
    window.commandAction(QString::fromLatin1(id))->trigger();
}

} // namespace

// Drives the commands through the window's actions and compares the resulting text. The font test
// uses scripted answers because it needs no dialog; the other test leaves the window its real
// dialogs and works them from a timer.
class TestMarkupWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void fontCommandReadsTheToolbarLists();
    void linkAndColourShowTheirDialogs();

private:
    QTemporaryDir m_config;
};

void TestMarkupWindow::initTestCase() {
    QVERIFY(m_config.isValid());
    // Set before any window exists, so that settings are looked up in the temporary folder and not
    // in those of the person running the tests.
    qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
    setupIconTheme();
}

void TestMarkupWindow::fontCommandReadsTheToolbarLists() {
    ScriptedInteraction script;
    MainWindow window(&script);
    window.createDialogs();
    EditorOps& ops = window.editorOps();
    ops.setText(u"hello"_s);

    QVERIFY(window.fontList()->count() > 0);
    // Which font comes first depends on the machine, so its name is read back and built into the
    // expected text.
    window.fontList()->setCurrentIndex(0);
    const QString font = window.fontList()->currentText();
    // findText gives -1 for a missing entry, which would clear the list; the colour in the
    // expected text therefore also proves that "Red" is there.
    window.colorList()->setCurrentIndex(window.colorList()->findText(u"Red"_s));
    window.sizeList()->setEditText(u"14"_s);
    ops.select(0, 5);
    window.commandAction(u"Font3Click"_s)->trigger();
    // The list entry Red becomes #FF0000 and the typed 14 becomes 14px. The selected word stays
    // inside the span, followed by one space.
    QCOMPARE(ops.text(), u"<span style=\" font-family:"_s + font +
                             u"; font-size:14px; color:#FF0000;\">hello </span>"_s);

    // Lists changed between commands are read anew; an empty size is left out.
    window.colorList()->setCurrentIndex(window.colorList()->findText(u"Navy"_s));
    window.sizeList()->setEditText(QString());
    ops.setText(u"x"_s);
    window.commandAction(u"Font3Click"_s)->trigger();
    // Without a selection the span encloses a single space and goes in at the caret, which is at
    // the start after setText. The font-size part is missing altogether instead of being written
    // with no value.
    QCOMPARE(ops.text(),
             u"<span style=\" font-family:"_s + font + u"; color:#000080;\"> </span>x"_s);
    ops.undo();
    QCOMPARE(ops.text(), u"x"_s);
}

void TestMarkupWindow::linkAndColourShowTheirDialogs() {
    MainWindow window; // real dialogs
    window.createDialogs();
    EditorOps& ops = window.editorOps();
    ops.setText(u"see www.x.de now"_s);
    ops.select(4, 8);
    // A failed check in the callback returns from the callback alone, and a dialog that never
    // opens runs none of them. The flag lets the test itself notice both.
    bool seen = false;
    triggerWithDialog(window, "Link1Click", [&seen](QWidget* dialog) {
        auto* link = qobject_cast<LinkDialog*>(dialog);
        QVERIFY(link);
        // The eight selected characters from offset 4 must already be in the field; OK is then
        // pressed without typing anything.
        QCOMPARE(link->editName()->text(), u"www.x.de"_s);
        seen = true;
        link->okButton()->click();
    });
    QVERIFY(seen);
    QCOMPARE(ops.text(), u"see <a  href=\"http://www.x.de\" target=\"_blank\">www.x.de</a> now"_s);

    ops.setText(u"ab"_s);
    ops.select(1, 1);
    seen = false;
    triggerWithDialog(window, "Color1Click", [&seen](QWidget* dialog) {
        auto* colors = qobject_cast<QColorDialog*>(dialog);
        QVERIFY(colors);
        colors->setCurrentColor(QColor(0x12, 0x34, 0x56));
        seen = true;
        colors->accept();
    });
    QVERIFY(seen);
    // The colour goes in front of the selected "b" and does not replace it; the parts 0x12, 0x34
    // and 0x56 come out as #123456.
    QCOMPARE(ops.text(), u"a#123456b"_s);
}

QTEST_MAIN(TestMarkupWindow)
#include "tst_markupwindow.moc"
