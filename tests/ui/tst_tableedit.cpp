// The table-editing dialogs on their own, and the table commands from the main
// window's table toolbar and Table submenu with the real dialogs.
#include "tables/tablestate.h"
#include "tables/ui/blockdialog.h"
#include "tables/ui/instrdialog.h"

#include "app/ui/mainwindow.h"
#include "editor/editorops.h"
#include "editor/textbuffer.h"
#include "kernel/appstate.h"
#include "kernel/scriptedinteraction.h"
#include "kernel/ui/icons.h"
#include "tables/locator.h"
#include "tables/tableedit.h"

#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QtTest>

#include <functional>

using namespace brelto;
using namespace Qt::StringLiterals;

namespace {

// The empty cell that the insert and split commands write, used to build the expected texts.
const QString kCell = u"<td align=\"left\" valign=\"top\">&nbsp;</td>"_s;

// Dialogs go to the view under test; messages are recorded.
class ViewInteraction : public ScriptedInteraction {
public:
    // Not owned: the tests point this at dialogs on their own stack, which are declared before the
    // ViewInteraction and so outlive it.
    QList<DialogView*> views;
    bool runDialog(DialogModel& model) override {
        // Views are matched by name and the first match runs. A model without a view falls through
        // to the scripted answers of the base class.
        for (DialogView* view : views)
            if (view->dialogName() == model.dialogName()) return view->run(model);
        return ScriptedInteraction::runDialog(model);
    }
};

// Runs `command` on `editor`; `whileOpen` acts in the modal dialog it shows, which is
// closed afterwards in any case, so a failed check cannot leave it open.
void runWithDialog(EditorOps& editor, AppState& app, ViewInteraction& ui,
                   void (*command)(CommandContext&), const std::function<void()>& whileOpen) {
    // Holds references to the caller's objects, so changes to the text and the state can be
    // checked after the command.
    CommandContext ctx{editor, ui, app};
    // Armed before the command, because the command blocks in the dialog's own event loop, and
    // that loop is what fires the timer.
    QTimer::singleShot(0, [whileOpen] {
        whileOpen();
        // Null if `whileOpen` has already closed the dialog, as a click on OK does.
        if (QWidget* open = QApplication::activeModalWidget()) open->close();
    });
    command(ctx);
}

// Compares each label and button with the width its text asks for. Hidden widgets are passed over,
// so this says something only while the dialog is open.
bool nothingClipped(QWidget& dialog) {
    for (const QWidget* w : dialog.findChildren<QWidget*>()) {
        if ((qobject_cast<const QLabel*>(w) || qobject_cast<const QAbstractButton*>(w)) &&
            w->isVisible() && w->width() < w->sizeHint().width()) {
            // Names the widget in the log, as the QVERIFY around this call reports no more than a
            // false result.
            qWarning("clipped: %s", qPrintable(w->objectName()));
            return false;
        }
    }
    return true;
}

} // namespace

class TestTableEdit : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void blockDialogKeepsItsChoice();
    void sideDialogSetsVor();
    void toolbarAndMenuInTheWindow();

private:
    // Holds the settings for the main window; it goes away with the test object.
    QTemporaryDir m_config;
};

void TestTableEdit::initTestCase() {
    QVERIFY(m_config.isValid());
    // Has to be set before toolbarAndMenuInTheWindow() builds its MainWindow.
    qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
    setupIconTheme();
}

void TestTableEdit::blockDialogKeepsItsChoice() {
    // The same dialog object serves both runs below, and `app` carries the choice from one to the
    // other.
    BlockDialog dialog;
    ViewInteraction ui;
    ui.views = {&dialog};
    AppState app;
    TextBuffer editor(u"x<div>a<span>b</span></div>"_s);
    // Offset 14 is right behind "b", inside the span and the div, so the dialog has two blocks to
    // offer: 0 for the div, 1 for the span.
    editor.setSelStart(14);
    bool seen = false;
    runWithDialog(editor, app, ui, ToolButtonShowDivClick, [&] {
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.radioGroup1Box()->title(), u"Select"_s);
        QCOMPARE(dialog.cancelButton()->text(), u"Cancel"_s);
        QCOMPARE(dialog.radioGroup1()->checkedId(), 0); // "<div>" at first
        QCOMPARE(dialog.radioGroup1()->button(1)->text(), u"<span>"_s);
        QVERIFY(nothingClipped(dialog));
        dialog.radioGroup1()->button(1)->click();
        seen = true;
        dialog.okButton()->click();
    });
    QVERIFY(seen);
    QCOMPARE(editor.selectedText(), u"<span>b</span>"_s);

    // Shown again, in German: the span is still chosen. Escape selects nothing, and
    // the window keeps the radio button last clicked.
    app.language = kGerman;
    // The first run left the span selected; this puts the caret back to where it was.
    editor.setSelStart(14);
    runWithDialog(editor, app, ui, ToolButtonShowDivClick, [&] {
        QCOMPARE(dialog.radioGroup1Box()->title(), u"Auswählen"_s);
        QCOMPARE(dialog.cancelButton()->text(), u"Abbrechen"_s);
        QCOMPARE(dialog.radioGroup1()->checkedId(), 1);
        QVERIFY(nothingClipped(dialog));
        dialog.radioGroup1()->button(0)->click();
        QTest::keyClick(&dialog, Qt::Key_Escape);
    });
    QCOMPARE(editor.selLength(), 0);
    // Escape cancels the selecting but not the click: button 0 was pressed last, so 0 is what the
    // state holds.
    QCOMPARE(app.state<TableEditState>().blockDialog.RadioGroup1, 0);
}

void TestTableEdit::sideDialogSetsVor() {
    InsTRDialog dialog;
    ViewInteraction ui;
    ui.views = {&dialog};
    AppState app;
    const QString text = u"x<tr><td>ab</td></tr>"_s;
    TextBuffer editor(text);
    // Offset 10 lies between "a" and "b": one for "x", four each for the two tags, one for "a".
    editor.setSelStart(10);
    bool seen = false;
    runWithDialog(editor, app, ui, InsertColumn1Click, [&] {
        QCOMPARE(dialog.windowTitle(), u"TR/TD"_s);
        QCOMPARE(dialog.label()->text(), u"Insert TR/TD ..."_s);
        QCOMPARE(dialog.beforeButton()->text(), u"Before current position"_s);
        QCOMPARE(dialog.behindButton()->text(), u"Behind current position"_s);
        QCOMPARE(dialog.cancelButton()->text(), u"Cancel"_s);
        // "End of table" is there, but cannot be pressed.
        QVERIFY(dialog.endOfTableButton()->isVisible());
        QVERIFY(!dialog.endOfTableButton()->isEnabled());
        QCOMPARE(dialog.endOfTableButton()->text(), u"End of table"_s);
        QVERIFY(nothingClipped(dialog));
        seen = true;
        // Return presses the focused button, the first one.
        QCOMPARE(dialog.focusWidget(), dialog.beforeButton());
        QTest::keyClick(&dialog, Qt::Key_Return);
    });
    QVERIFY(seen);
    // "Before" puts the new cell ahead of the one with the caret, in the same row.
    QCOMPARE(editor.text(), u"x<tr>"_s + kCell + u"<td>ab</td></tr>"_s);
    // Vor is 0 for "before"; a cancelled dialog gives -1, as the loop below checks.
    QCOMPARE(app.state<TableEditState>().insTRDialog.Vor, 0);
    // The button was disabled while the dialog was open, yet the flag in the state is true again
    // after the command.
    QVERIFY(app.state<TableEditState>().insTRDialog.BitBtn4Enabled);

    // Escape, and closing by the frame: Vor -1, nothing inserted.
    app.language = kGerman;
    for (bool frame : {false, true}) {
        // Each pass starts from the same text and caret, so an insertion in one could not hide in
        // the other.
        editor.setText(text);
        editor.setSelStart(10);
        runWithDialog(editor, app, ui, InsertRow1Click, [&] {
            QCOMPARE(dialog.behindButton()->text(), u"Nach akt. Position"_s);
            QCOMPARE(dialog.endOfTableButton()->text(), u"Ende Tabelle"_s);
            QVERIFY(nothingClipped(dialog));
            // close() stands for the window frame's close button, and must have the same effect as
            // Escape.
            if (frame)
                dialog.close();
            else
                QTest::keyClick(&dialog, Qt::Key_Escape);
        });
        QCOMPARE(editor.text(), text);
        QCOMPARE(app.state<TableEditState>().insTRDialog.Vor, -1);
    }
}

void TestTableEdit::toolbarAndMenuInTheWindow() {
    MainWindow window; // real dialogs
    window.createDialogs();
    EditorOps& ops = window.editorOps();
    const QString text = u"x<table>\r\n<tr><td>ab</td><td>c</td></tr>\r\n</table>"_s;
    ops.setText(text);
    ops.setSelStart(18); // between "a" and "b"

    // Every table button and the Table submenu's items work.
    QToolBar* bar = window.toolBar(Toolbar::Table);
    QCOMPARE(bar->objectName(), u"ToolBar2"_s);
    // The actions are looked up by command name; the id given to QVERIFY2 tells which of them
    // failed.
    for (const char* id :
         {"ToolButton8Click", "ToolButton11Click", "ToolButton12Click", "ToolButtonShowDivClick",
          "ToolButton19Click", "ToolButtonDelTableClick", "ToolButtonInsRowClick",
          "ToolButtonDelRowClick", "ToolButtonInsTDClick", "ToolButtonDelTDClick",
          "ToolButtonMergeClick", "ToolButtonSplitClick"}) {
        QAction* button = window.commandAction(QString::fromLatin1(id));
        QVERIFY2(bar->actions().contains(button) && button->isEnabled(), id);
    }
    auto* tableMenu = window.findChild<QMenu*>(u"HTML/Table..."_s);
    QVERIFY(tableMenu);
    for (const char* id : {"InsertRow1Click", "InsertColumn1Click", "ToolButtonMergeClick",
                           "ToolButtonSplitClick"}) {
        // Merge and split are in the toolbar list too: commandAction() gives one action per name,
        // shown in both places.
        QAction* item = window.commandAction(QString::fromLatin1(id));
        QVERIFY(tableMenu->actions().contains(item));
        QVERIFY2(item->isEnabled(), id);
    }

    // Select cell from the toolbar.
    window.commandAction(u"ToolButton8Click"_s)->trigger();
    QCOMPARE(ops.selectedText(), u"<td>ab</td>"_s);
    QVERIFY(window.appState().state<TableEditState>().CellSelected);

    // Insert cell from the toolbar, behind, in the real side dialog; one Undo.
    ops.setSelStart(18);
    bool seen = false;
    QTimer::singleShot(0, [&seen] {
        auto* side = qobject_cast<InsTRDialog*>(QApplication::activeModalWidget());
        QVERIFY(side);
        QVERIFY(!side->endOfTableButton()->isEnabled());
        seen = true;
        side->behindButton()->click();
    });
    window.commandAction(u"ToolButtonInsTDClick"_s)->trigger();
    QVERIFY(seen);
    // "Behind" puts the new cell between the two old ones.
    QCOMPARE(ops.text(),
             u"x<table>\r\n<tr><td>ab</td>"_s + kCell + u"<td>c</td></tr>\r\n</table>"_s);
    QCOMPARE(ops.selectedText(), u"<"_s);
    // A single Undo has to bring back the whole text, so the insertion must count as one step.
    ops.undo();
    QCOMPARE(ops.text(), text);

    // Merge from the Table submenu.
    ops.select(14, 21); // "<td>ab</td><td>c</td>"
    window.commandAction(u"ToolButtonMergeClick"_s)->trigger();
    // The contents are joined with a space and the first cell gets the colspan. The blank before
    // ">" is part of what the command writes.
    QCOMPARE(ops.text(), u"x<table>\r\n<tr><td colspan=\"2\" >ab c</td></tr>\r\n</table>"_s);

    // Split from the toolbar: span lowered, new cell in front, one step for Undo.
    const QString split = u"x<table>\r\n<tr><td colspan=\"2\" >ab c</td></tr>\r\n</table>"_s;
    // The merged cell is 26 characters long: 17 for the opening tag, 4 for "ab c" and 5 for the
    // closing tag.
    ops.select(14, 26); // the merged cell
    seen = false;
    QTimer::singleShot(0, [&seen] {
        auto* side = qobject_cast<InsTRDialog*>(QApplication::activeModalWidget());
        QVERIFY(side);
        seen = true;
        side->beforeButton()->click();
    });
    window.commandAction(u"ToolButtonSplitClick"_s)->trigger();
    QVERIFY(seen);
    // chopped(5) cuts "</tr>" off the first piece, so the new cell can follow the old one inside
    // the row; the row is closed after it.
    QCOMPARE(ops.text(), u"x<table>\r\n<tr><td colspan=\"1\" >ab c</td></tr>"_s.chopped(5) + kCell +
                             u"</tr>\r\n</table>"_s);
    // Goes back to the merged cell and not to the text before merging, so lowering the span and
    // adding the cell are undone together.
    ops.undo();
    QCOMPARE(ops.text(), split);
}

QTEST_MAIN(TestTableEdit)
#include "tst_tableedit.moc"
