// The new-table dialog as a user meets it through the new-table command: its fields
// from the kept model, its texts per language, the colour buttons and previews, help,
// Escape, OK, Cancel and the frame's close.

#include "tables/ui/newtabledialog.h"

#include "app/commands.h"
#include "app/ui/mainwindow.h"
#include "editor/editorops.h"
#include "editor/textbuffer.h"
#include "kernel/appstate.h"
#include "kernel/scriptedinteraction.h"
#include "kernel/ui/icons.h"
#include "tables/newtable.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <functional>

using namespace brelto;
using namespace Qt::StringLiterals;

namespace {

// The table dialog goes to its view; the colour dialog is answered from the script;
// help topics are noted.
class ViewInteraction : public ScriptedInteraction {
public:
    // Must point to the dialog before a command runs, as runDialog reads its name without a check;
    // runCommand sets it each time.
    DialogView* view = nullptr;
    QList<int> helpTopics;
    // Chooses by name: the table dialog's model goes to the real widgets, while a model with
    // another name, such as the colour choice made from within that dialog, gets the scripted
    // answer and opens no second window.
    bool runDialog(DialogModel& model) override {
        if (model.dialogName() == view->dialogName()) return view->run(model);
        return ScriptedInteraction::runDialog(model);
    }
    // Keeps the topics in the order asked for, so a test can check both the number of requests and
    // their values.
    void openHelp(int topic) override { helpTopics.append(topic); }
};

// Runs the new-table command on a fresh buffer and returns the text it leaves. The state and the
// dialog belong to the caller, so a second call with the same ones shows what was kept from the
// first.
QString runCommand(AppState& app, ViewInteraction& ui, NewTableDialog& dialog, const QString& text,
                   int start, int length, const std::function<void()>& whileOpen) {
    TextBuffer editor(text);
    editor.select(start, length);
    ui.view = &dialog;
    CommandContext ctx{editor, ui, app};
    // Queued before the command starts, because run() blocks while the dialog is open; the
    // callback then runs in the dialog's event loop.
    QTimer::singleShot(0, [whileOpen] {
        whileOpen();
        // A failed check returns early: the dialog must not stay open for ever.
        if (QWidget* open = QApplication::activeModalWidget()) open->close();
    });
    findCommand(u"Table1Click"_s)->run(ctx);
    return editor.text();
}

// Reads the preview's colour from its palette, so no painting is needed for the check.
QColor panelColor(const QFrame* panel) {
    return panel->palette().color(QPalette::Window);
}

// Sends real key presses over the selected old text, so the dialog sees the same edits as from a
// user, and the new text replaces the old one.
void type(QLineEdit* edit, const QString& text) {
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

} // namespace

// Most of the checks run inside the open dialog, as callbacks passed to runCommand; the text and
// the kept fields are checked after it returns. The last test takes the route through the main
// window instead, with its own dialog and its undo.
class TestNewTableDialog : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void fieldsColoursHelpAndOk();
    void germanCancelAndCloseKeepFields();
    void okRepairsAndRefusesTooLarge();
    void fromTheMainWindow();

private:
    QTemporaryDir m_config;
};

void TestNewTableDialog::initTestCase() {
    QVERIFY(m_config.isValid());
    // Has to come before the first window, so that its settings come from the temporary folder.
    qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
    setupIconTheme();
}

void TestNewTableDialog::fieldsColoursHelpAndOk() {
    AppState app;
    app.state<TFormTable>().EditColor = u"zz"_s; // no colour: the panel shows the button face
    ViewInteraction ui;
    // The answer is in lower case on purpose: the field must show it as #00FF00, and the finished
    // table must have it in lower case again.
    ui.setField(u"Color"_s, u"#00ff00"_s);
    NewTableDialog dialog(nullptr, ui);
    // Set near the end of the callback, because a failed check there returns early without ending
    // the test function.
    bool checked = false;
    // Offset 3 and length 3 select "SEL", which must still be in the result, after the table.
    const QString result = runCommand(app, ui, dialog, u"ab SEL cd"_s, 3, 3, [&] {
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.windowTitle(), u"Table"_s);
        QCOMPARE(dialog.tableBox()->title(), u"Table"_s);
        QCOMPARE(dialog.cellBox()->title(), u"TR/TD"_s);
        QCOMPARE(dialog.cancelButton()->text(), u"Cancel"_s);
        QCOMPARE(dialog.checkBoxBehind()->text(), u"Insert behind selection"_s);
        QCOMPARE(dialog.findChild<QLabel*>(u"Label2"_s)->toolTip(), u"Table data/cells (TD)"_s);
        QCOMPARE(dialog.cellColorButton()->toolTip(), u"Choose background color"_s);
        // The model's defaults in the widgets; the unused fields disabled.
        QCOMPARE(dialog.edit(u"EditZeile"_s)->text(), u"1"_s);
        QCOMPARE(dialog.edit(u"EditBorder"_s)->text(), u"0"_s);
        QCOMPARE(dialog.combo(u"ComboBox1"_s)->currentText(), QString());
        QCOMPARE(dialog.combo(u"ComboBox2"_s)->currentText(), u"left"_s);
        QCOMPARE(dialog.combo(u"ComboBox3"_s)->currentText(), u"top"_s);
        QVERIFY(dialog.edit(u"EditZeile"_s)->isEnabled());
        QVERIFY(!dialog.edit(u"EditColspan"_s)->isEnabled());
        QVERIFY(!dialog.edit(u"EditRowspan"_s)->isEnabled());
        QVERIFY(!dialog.checkBoxBehind()->isEnabled());
        QVERIFY(dialog.checkBoxBehind()->isChecked());
        // The kept "zz" is no colour, so the panel has to match the dialog's own button colour.
        QCOMPARE(panelColor(dialog.cellColorPanel()), dialog.palette().color(QPalette::Button));

        // Escape leaves it open; F1 and the help button ask for topic 150.
        QTest::keyClick(dialog.edit(u"EditZeile"_s), Qt::Key_Escape);
        QVERIFY(dialog.isVisible());
        QTest::keyClick(dialog.edit(u"EditZeile"_s), Qt::Key_F1);
        dialog.helpButton()->click();
        // One entry comes from the key and one from the button, so a request sent twice or lost
        // would change the list.
        QCOMPARE(ui.helpTopics, (QList<int>{150, 150}));

        // The table colour from the colour dialog, in the field and the preview.
        dialog.tableColorButton()->click();
        QCOMPARE(dialog.edit(u"EditFarbe"_s)->text(), u"#00FF00"_s);
        QCOMPARE(panelColor(dialog.tableColorPanel()), QColor(0, 255, 0));
        type(dialog.edit(u"EditColor"_s), u"#0000FF"_s);
        // Checked straight after the last key, with the focus still in the field: the preview has
        // to follow the typing.
        QCOMPARE(panelColor(dialog.cellColorPanel()), QColor(0, 0, 255));

        type(dialog.edit(u"EditZeile"_s), u"2"_s);
        // Typed in capitals to show that the unit is written as "50px" in the table.
        type(dialog.edit(u"EditWidth"_s), u"50PX"_s);
        dialog.combo(u"ComboBox1"_s)->setCurrentText(u"center"_s);
        checked = true;
        dialog.okButton()->click();
        QVERIFY(!dialog.isVisible());
    });
    QVERIFY(checked);
    // The expected cell combines the alignments left at their defaults with the colour and width
    // typed above, both now in lower case.
    const QString cell =
        u"<td align=\"left\" valign=\"top\" bgcolor=\"#0000ff\" width=\"50px\" >&nbsp;</td>\r\n"_s;
    // Two rows were asked for and the columns left alone, so the row block with its one cell
    // appears twice. The table stands before the selected text, which is kept.
    QCOMPARE(result, u"ab <table cellspacing=\"0\" cellpadding=\"0\" border=\"0\" align=\"center\" "
                     u"bgcolor=\"#00ff00\" >\r\n\r\n\r\n"_s +
                         (u"<tr>\r\n"_s + cell + u"</tr>\r\n"_s).repeated(2) +
                         u"</table>\r\nSEL cd"_s);
    QVERIFY(ui.messages().isEmpty());
    // What was typed is kept for the next use.
    QCOMPARE(app.state<TFormTable>().EditZeile, u"2"_s);
    // The field is kept as it was shown, in capitals; the lower case belongs to the written table
    // only.
    QCOMPARE(app.state<TFormTable>().EditFarbe, u"#00FF00"_s);
}

void TestNewTableDialog::germanCancelAndCloseKeepFields() {
    AppState app;
    // The dialog is built without the state, so the German texts have to reach it when the command
    // runs.
    app.language = kGerman;
    ViewInteraction ui;
    NewTableDialog dialog(nullptr, ui);
    QString result = runCommand(app, ui, dialog, u"text"_s, 1, 2, [&] {
        QCOMPARE(dialog.windowTitle(), u"Tabelle"_s);
        QCOMPARE(dialog.cancelButton()->text(), u"Abbrechen"_s);
        QCOMPARE(dialog.checkBoxBehind()->text(), u"Hinter Auswahl einfügen"_s);
        QCOMPARE(dialog.findChild<QLabel*>(u"Label14"_s)->toolTip(), u"Vertikale Ausrichtung"_s);
        QCOMPARE(dialog.tableColorButton()->toolTip(), u"Hintergrungfarbe wählen"_s);
        type(dialog.edit(u"EditSpalte"_s), u"4"_s);
        dialog.cancelButton()->click();
    });
    QCOMPARE(result, u"text"_s);
    // Cancel leaves the text alone but still keeps the typed number, and the empty Tabelle below
    // shows that no table was left in the state.
    QCOMPARE(app.state<TFormTable>().EditSpalte, u"4"_s);
    QVERIFY(app.state<TFormTable>().Tabelle.isEmpty());

    result = runCommand(app, ui, dialog, u"text"_s, 0, 0, [&] {
        // Opens the same dialog a second time: the cancelled entry has to be back in the field.
        QCOMPARE(dialog.edit(u"EditSpalte"_s)->text(), u"4"_s);
        type(dialog.edit(u"EditHoehe"_s), u"99"_s);
        // Closing by the frame must act as Cancel does, with the text unchanged and the field
        // kept.
        dialog.close(); // the window frame
    });
    QCOMPARE(result, u"text"_s);
    QCOMPARE(app.state<TFormTable>().EditHoehe, u"99"_s);
}

void TestNewTableDialog::okRepairsAndRefusesTooLarge() {
    AppState app;
    ViewInteraction ui;
    NewTableDialog dialog(nullptr, ui);
    bool stayed = false;
    const QString result = runCommand(app, ui, dialog, u"x"_s, 0, 0, [&] {
        // Each number can be read as such, but 10000 rows of 10000 columns would make 100 million
        // cells, so OK has to refuse the pair.
        type(dialog.edit(u"EditZeile"_s), u"10000"_s);
        type(dialog.edit(u"EditSpalte"_s), u"10000"_s);
        type(dialog.edit(u"EditBorder"_s), u"thick"_s);
        dialog.okButton()->click();
        // Noted at once after the refused OK, since the dialog is closed by the time the test goes
        // on.
        stayed = dialog.isVisible();
        // Exactly one message: the unusable border is put right without a word, and only the size
        // is reported.
        QCOMPARE(ui.messages(), QStringList{newTableTexts(kEnglish).tooLarge});
        // OK's repairs show at once; the numbers stay for the user to correct.
        QCOMPARE(dialog.edit(u"EditBorder"_s)->text(), u"0"_s);
        QCOMPARE(dialog.edit(u"EditZeile"_s)->text(), u"10000"_s);
        // The second try mixes two cases: rows that are no number at all, and a column count of
        // zero, which is a number.
        type(dialog.edit(u"EditZeile"_s), u"many"_s);
        type(dialog.edit(u"EditSpalte"_s), u"0"_s);
        dialog.okButton()->click();
    });
    QVERIFY(stayed);
    // "many" has become one row, while the zero is taken as it stands, so the row has no cells.
    QCOMPARE(result, u"<table cellspacing=\"0\" cellpadding=\"0\" border=\"0\" >\r\n\r\n<tr>\r\n"
                     u"</tr>\r\n</table>\r\nx"_s);
    // The repaired value is what is kept, not the word that was typed.
    QCOMPARE(app.state<TFormTable>().EditZeile, u"1"_s);
}

void TestNewTableDialog::fromTheMainWindow() {
    // The window's own interaction finds the dialog by its model's name.
    MainWindow window;
    window.createDialogs();
    window.show();
    // Lets the event loop run until startup is over, as the command is used only after that.
    QTRY_VERIFY(window.started());
    EditorOps& editor = window.editorOps();
    editor.setText(u"<p>x</p>"_s);
    editor.select(3, 1);
    QAction* action = window.commandAction(u"Table1Click"_s);
    // A disabled action ignores trigger(), so this check gives a clearer failure than a dialog
    // that never appears.
    QVERIFY(action && action->isEnabled());
    QString shown;
    QTimer::singleShot(0, [&] {
        // If another window or none is active, the cast gives null and the title stays empty,
        // which the comparison after the trigger reports.
        auto* dialog = qobject_cast<NewTableDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        shown = dialog->windowTitle();
        type(dialog->edit(u"EditSpalte"_s), u"2"_s);
        dialog->okButton()->click();
    });
    action->trigger();
    QCOMPARE(shown, u"Table"_s);
    QVERIFY(editor.text().startsWith(u"<p><table "_s));
    QVERIFY(editor.text().endsWith(u"</table>\r\nx</p>"_s));
    // Two columns in the default single row give two cells.
    QCOMPARE(editor.text().count(u"<td "_s), 2);
    // One undo has to remove the whole table and bring back the selected "x" in its place.
    window.commandAction(u"EditUndo"_s)->trigger();
    QCOMPARE(editor.text(), u"<p>x</p>"_s);
}

QTEST_MAIN(TestNewTableDialog)
#include "tst_newtabledialog.moc"
