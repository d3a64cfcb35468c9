// The form, input and object dialogs as a user meets them through their commands:
// texts per language, the handlers of their lists, boxes and buttons, the keyboard
// (Tab, Enter, Escape, F1), and the three commands once through the main window.

#include "forms/ui/formviews.h"

#include "app/commands.h"
#include "app/ui/mainwindow.h"
#include "editor/editorops.h"
#include "editor/textbuffer.h"
#include "forms/formdialogs.h"
#include "forms/objectdialog.h"
#include "kernel/appstate.h"
#include "kernel/scriptedinteraction.h"
#include "kernel/ui/icons.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <functional>

using namespace brelto;
using namespace Qt::StringLiterals;

namespace {

// The dialog under test goes to its view; help topics and file choices are scripted.
class ViewInteraction : public ScriptedInteraction {
public:
    // Not owned: it points at a dialog local to the test, which must live as long as commands run
    // through this object. While it is null, each dialog goes to the scripted base.
    DialogView* view = nullptr;
    // Topics in the order they were asked for, so two equal entries show that two separate
    // requests arrived.
    QList<int> helpTopics;
    bool runDialog(DialogModel& model) override {
        // The name check keeps a model meant for another dialog away from this view; such a model
        // gets its scripted answer from the base class.
        if (view && model.dialogName() == view->dialogName()) return view->run(model);
        return ScriptedInteraction::runDialog(model);
    }
    void openHelp(int topic) override { helpTopics.append(topic); }
};

// Runs command `id` on `text` with [start, start + length) selected; `whileOpen` acts
// on the dialog. Returns the text afterwards.
QString runCommand(AppState& app, ViewInteraction& ui, DialogView& view, const char16_t* id,
                   const QString& text, int start, int length,
                   const std::function<void()>& whileOpen) {
    // The buffer is new for each call, so only `app`, `ui` and `view` carry anything over from one
    // showing to the next.
    TextBuffer editor(text);
    editor.select(start, length);
    ui.view = &view;
    CommandContext ctx{editor, ui, app};
    // The timer has to be queued before the command starts, because the command does not return
    // until the dialog is closed. It fires inside the dialog's own event loop, when the dialog is
    // on the screen.
    QTimer::singleShot(0, [whileOpen] {
        whileOpen();
        // A failed check returns early: the dialog must not stay open for ever.
        if (QWidget* open = QApplication::activeModalWidget()) open->close();
    });
    findCommand(QString::fromUtf16(id))->run(ctx);
    return editor.text();
}

// Replaces the field's whole content by key events, as a user would. Unlike setText(), this also
// emits textEdited, so handlers that react only to the user's typing run too.
void type(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

} // namespace

// Qt Test runs initTestCase() once and then the other slots in the order of declaration. Each test
// has its own AppState or window, so none relies on what another has left behind.
class TestFormDialogs : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void formDialogGermanUploadAndEnter();
    void inputDialogTypesPictureAndKeyboard();
    void objectDialogTypesParametersAndHelp();
    void fromTheMainWindow();

private:
    // A member, so that the folder outlasts all tests; it is deleted together with the test
    // object.
    QTemporaryDir m_config;
};

void TestFormDialogs::initTestCase() {
    QVERIFY(m_config.isValid());
    // Qt looks for the user's configuration below this variable on Unix desktops. Setting it
    // before a test creates its state or window keeps the tests off the real settings.
    qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
    setupIconTheme();
}

void TestFormDialogs::formDialogGermanUploadAndEnter() {
    AppState app;
    app.language = kGerman;
    ViewInteraction ui;
    // One dialog serves both showings below, which is how the test sees what a dialog keeps and
    // what it sets anew.
    FormularDialog dialog(nullptr, ui);
    // A failed QVERIFY or QCOMPARE returns from the lambda only, not from the test. The flag, set
    // after the lambda's main checks, stops the test here instead of letting it compare the result
    // of a half-filled dialog.
    bool checked = false;
    // Start 2 and length 4 select "word" in "a word b". The form is expected in front of the
    // selection, which itself stays in the text.
    QString result = runCommand(app, ui, dialog, u"Form1Click", u"a word b"_s, 2, 4, [&] {
        // hasFocus() is true only in the active window, so the focus checks and keys below have to
        // wait for activation.
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        // The title is the same in German; the captions below are the ones that change.
        QCOMPARE(dialog.windowTitle(), u"Forms"_s);
        QCOMPARE(dialog.checkSubmit()->text(), u"Submit Button einfügen"_s);
        QCOMPARE(dialog.checkReset()->text(), u"Reset Button einfügen"_s);
        QCOMPARE(dialog.checkInput()->text(), u"Eingabefeld einfügen"_s);
        QCOMPARE(dialog.checkUpload()->text(), u"Datei Upload einfügen"_s);
        QCOMPARE(dialog.cancelButton()->text(), u"Abbrechen"_s);
        QCOMPARE(dialog.editName()->text(), u"MyForm"_s);
        QCOMPARE(dialog.method()->currentText(), u"get"_s);
        QVERIFY(dialog.editName()->hasFocus());
        // Tab walks from the name to the action.
        QTest::keyClick(dialog.editName(), Qt::Key_Tab);
        QVERIFY(dialog.editAction()->hasFocus());
        // F1 and the help button: topic 150.
        QTest::keyClick(dialog.editAction(), Qt::Key_F1);
        dialog.helpButton()->click();
        QCOMPARE(ui.helpTopics, (QList<int>{150, 150}));
        // The upload box sets post and multipart; unticking it restores the encoding only.
        dialog.checkUpload()->click();
        QCOMPARE(dialog.method()->currentText(), u"post"_s);
        QCOMPARE(dialog.encType()->currentText(), u"multipart/form-data"_s);
        dialog.checkUpload()->click();
        QCOMPARE(dialog.method()->currentText(), u"post"_s);
        QCOMPARE(dialog.encType()->currentText(), u"application/x-www-form-urlencoded"_s);
        // This click takes the tick away: the expected text has a submit button but no reset
        // button, and the next showing finds the box unticked.
        dialog.checkReset()->click();
        type(dialog.editName(), u"F\"1"_s);
        checked = true;
        // Enter in a field is OK.
        QTest::keyClick(dialog.editName(), Qt::Key_Return);
        QVERIFY(!dialog.isVisible());
    });
    QVERIFY(checked);
    // The quote typed in the name comes out as &quot;, so it cannot end the attribute. The method
    // is "post" although the dialog opened with "get", because unticking the upload box did not
    // set it back. "a " stays before the form and "word b" after it.
    QCOMPARE(result, u"a \r\n<form name=\"F&quot;1\" action=\"mailto:name@example.com\" "
                     u"method=\"post\" enctype=\"application/x-www-form-urlencoded\" >\r\n"
                     u"<br />My New Form \r\n<br />\r\n<input name=\"MyInput\" type=\"text\" "
                     u"size=\"50\" maxlength=\"50\" value=\"Enter text\" />\r\n<br /><input "
                     u"type=\"submit\" value=\" Submit \" />\r\n</form>\r\nword b"_s);

    // Escape cancels; what was typed stays for the next showing.
    result = runCommand(app, ui, dialog, u"Form1Click", u"x"_s, 0, 0, [&] {
        QCOMPARE(dialog.editName()->text(), u"F\"1"_s);
        QVERIFY(!dialog.checkReset()->isChecked());
        type(dialog.editSubmit(), u"check()"_s);
        QTest::keyClick(dialog.editSubmit(), Qt::Key_Escape);
        QVERIFY(!dialog.isVisible());
    });
    QCOMPARE(result, u"x"_s);
    // Cancelling leaves the text of the editor alone, yet the fields are still stored in the
    // application's state: the submit text typed just before Escape is found there.
    QCOMPARE(app.state<TFormFormular>().EditSubmit, u"check()"_s);
}

void TestFormDialogs::inputDialogTypesPictureAndKeyboard() {
    AppState app;
    ViewInteraction ui;
    // The scripted answer to the file choice that the picture button asks for further down.
    ui.addFile(u"/somewhere/pics/knob.png"_s);
    InputDialog dialog(nullptr, ui);
    bool checked = false;
    // The command decides the preset: this one opens the dialog with the type "radio" and the name
    // "radiobutton1". Start 0 and length 5 select the whole of "[sel]".
    QString result = runCommand(app, ui, dialog, u"Radiobutton1Click", u"[sel]"_s, 0, 5, [&] {
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QCOMPARE(dialog.windowTitle(), u"Input"_s);
        QCOMPARE(dialog.cancelButton()->text(), u"Cancel"_s);
        QCOMPARE(dialog.imageLabel()->text(), u"Button graphics"_s);
        QCOMPARE(dialog.lengthLabel()->toolTip(), u"Max length(number of characters)"_s);
        QVERIFY(dialog.imageLabel()->toolTip().isEmpty());
        QCOMPARE(dialog.comboBoxType()->currentText(), u"radio"_s);
        QCOMPARE(dialog.editName()->text(), u"radiobutton1"_s);
        QVERIFY(dialog.comboBoxType()->hasFocus());
        QTest::keyClick(dialog.comboBoxType(), Qt::Key_F1);
        QCOMPARE(ui.helpTopics, QList<int>{150});
        // Down from "radio" through the list to "textarea": its name and labels.
        type(dialog.editSize(), u"40"_s);
        // type() has moved the focus to the size field, so it is given back to the list before the
        // arrow keys are sent.
        dialog.comboBoxType()->setFocus();
        // Five steps lead from "radio" to "textarea", so the test depends on the order of the
        // entries. Each step runs the handler of the type list, and only the state after the last
        // one is checked.
        for (int i = 0; i < 5; ++i)
            QTest::keyClick(dialog.comboBoxType(), Qt::Key_Down);
        QCOMPARE(dialog.comboBoxType()->currentText(), u"textarea"_s);
        QCOMPARE(dialog.editName()->text(), u"textarea1"_s);
        QCOMPARE(dialog.sizeLabel()->text(), u"Cols"_s);
        QCOMPARE(dialog.lengthLabel()->text(), u"Rows"_s);
        QCOMPARE(dialog.editLength()->text(), u"5"_s);
        QCOMPARE(dialog.editSize()->text(), u"40"_s); // never preset
        // A typed type: the text area's presets, and the typed text written as the type.
        type(dialog.editName(), u"n"_s);
        // The type list is editable. Selecting its text first makes the typed word replace
        // "textarea" instead of being added to it.
        dialog.comboBoxType()->lineEdit()->selectAll();
        QTest::keyClicks(dialog.comboBoxType()->lineEdit(), u"Hidden"_s);
        QCOMPARE(dialog.comboBoxType()->currentText(), u"Hidden"_s);
        // Typing a type presets the name again and overwrites the "n" typed before. A name of
        // one's own therefore has to be entered after the type, as the next line does.
        QCOMPARE(dialog.editName()->text(), u"textarea1"_s);
        type(dialog.editName(), u"secret"_s);
        // The picture button keeps the file's name only.
        dialog.imageButton()->click();
        QCOMPARE(dialog.editImage()->text(), u"knob.png"_s);
        checked = true;
        dialog.okButton()->click();
    });
    QVERIFY(checked);
    // The typed word is written as it stands, capital letter included. The size "40" and the
    // picture "knob.png" are filled in but do not appear for this type, and the selected "[sel]"
    // follows the new element.
    QCOMPARE(result,
             u"<br /><input name=\"secret\" type=\"Hidden\" value=\"Default text\" />\r\n[sel]"_s);

    // The menu entry keeps the Radiobutton preset, not the type chosen in the dialog;
    // Escape in the type list cancels.
    result = runCommand(app, ui, dialog, u"Inputbox1Click", u"x"_s, 0, 1, [&] {
        QCOMPARE(dialog.comboBoxType()->currentText(), u"radio"_s);
        // The label is back from "Cols" to "Size", so the labels follow the preset type at each
        // showing and not just the user's choice in the list.
        QCOMPARE(dialog.sizeLabel()->text(), u"Size"_s);
        // The picture field, unlike the type, keeps its value from the showing before. The button
        // checked at the end of this test relies on that.
        QCOMPARE(dialog.editImage()->text(), u"knob.png"_s);
        QTest::keyClick(dialog.comboBoxType(), Qt::Key_Escape);
        QVERIFY(!dialog.isVisible());
    });
    QCOMPARE(result, u"x"_s);

    // German hints; Enter in the type list is OK.
    app.language = kGerman;
    result = runCommand(app, ui, dialog, u"Button1Click", u""_s, 0, 0, [&] {
        QCOMPARE(dialog.cancelButton()->text(), u"Abbrechen"_s);
        QCOMPARE(dialog.imageLabel()->text(), u"Grafik Schaltfläche"_s);
        QCOMPARE(dialog.sizeLabel()->toolTip(), u"Grösse"_s);
        QTest::keyClick(dialog.comboBoxType(), Qt::Key_Return);
    });
    // No picture is chosen in this showing: "knob.png" comes from the first one. The same "Default
    // text" serves as the button's value and as the picture's alt text.
    QCOMPARE(result, u"<br /><button name=\"button1\" type=\"button\" value=\"Default text\" "
                     u"onclick=\"alert('Use JavaScript');\">\r\n<img src=\"knob.png\"  "
                     u"alt=\"Default text\"><br />\r\n</button><br />\r\n"_s);
}

void TestFormDialogs::objectDialogTypesParametersAndHelp() {
    AppState app;
    ViewInteraction ui;
    ObjectDialog dialog(nullptr, ui);
    bool checked = false;
    QString result = runCommand(app, ui, dialog, u"Object1Click", u"a word"_s, 2, 4, [&] {
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QCOMPARE(dialog.windowTitle(), u"Object"_s);
        QCOMPARE(dialog.typeHeading()->text(), u"Select object type"_s);
        QCOMPARE(dialog.buttonAdd()->text(), u"Add"_s);
        QCOMPARE(dialog.button1()->text(), u"Delete"_s);
        QCOMPARE(dialog.classLabel()->toolTip(), u"Unique ID of the object class"_s);
        // Both lists start with nothing chosen, index -1. That is why the first Down key below
        // lands on the first entry, "Flash", and the second on "Data".
        QCOMPARE(dialog.comboBox1()->currentIndex(), -1);
        QCOMPARE(dialog.comboBox2()->currentIndex(), -1);
        QCOMPARE(dialog.comboBox2()->count(), 53);
        // The map field is locked until a type that uses it is chosen; "Data" unlocks it below.
        QVERIFY(!dialog.edit(u"EditMap"_s)->isEnabled());
        QCOMPARE(dialog.edit(u"EditWidth"_s)->text(), u"300"_s);
        QTest::keyClick(dialog.comboBox1(), Qt::Key_F1);
        dialog.helpButton()->click();
        QCOMPARE(ui.helpTopics, (QList<int>{140, 140}));
        // Down to Flash, Down to Data: the Data template, the map field enabled.
        dialog.comboBox1()->setFocus();
        QTest::keyClick(dialog.comboBox1(), Qt::Key_Down);
        QCOMPARE(dialog.comboBox1()->currentText(), u"Flash"_s);
        QTest::keyClick(dialog.comboBox1(), Qt::Key_Down);
        QCOMPARE(dialog.comboBox1()->currentText(), u"Data"_s);
        // The fields change their meaning with the type. For "Data" the class field holds the file
        // and the code field its MIME type, and the two labels are renamed to match.
        QCOMPARE(dialog.classLabel()->text(), u"data"_s);
        QCOMPARE(dialog.codeLabel()->text(), u"type"_s);
        QCOMPARE(dialog.edit(u"EditClass"_s)->text(), u"MyFile.txt"_s);
        QVERIFY(dialog.edit(u"EditMap"_s)->isEnabled());
        // Tab from the type list to the MIME list; a MIME type goes into "type".
        QTest::keyClick(dialog.comboBox1(), Qt::Key_Tab);
        QVERIFY(dialog.comboBox2()->hasFocus());
        // End jumps to the last of the 53 entries, so the expected MIME type depends on the order
        // of that list.
        QTest::keyClick(dialog.comboBox2(), Qt::Key_End);
        QCOMPARE(dialog.edit(u"EditCode"_s)->text(), u"video/x-sgi-movie"_s);
        type(dialog.edit(u"EditMap"_s), u"#m"_s);
        type(dialog.edit(u"EditPName"_s), u"autoplay"_s);
        type(dialog.edit(u"EditPValue"_s), u"true"_s);
        dialog.buttonAdd()->click();
        // The first line came with the "Data" template; Add put the second below it, built from
        // the name and value fields. The widget separates lines with \n, while the text written to
        // the editor has \r\n.
        QCOMPARE(dialog.memo1()->toPlainText(), u"<param name=\"src\" value=\"MyFile.txt\">\n"
                                                u"<param name=\"autoplay\" value=\"true\">"_s);
        checked = true;
        QTest::keyClick(dialog.edit(u"EditPValue"_s), Qt::Key_Return);
        QVERIFY(!dialog.isVisible());
    });
    QVERIFY(checked);
    // The renamed labels are the attribute names here: the class field is written as data and the
    // code field as type. The parameters stand between the tags in the order of the list.
    QCOMPARE(result, u"a \r\n<object data=\"MyFile.txt\" type=\"video/x-sgi-movie\" width=\"300\" "
                     u"height=\"300\" usemap=\"#m\">\r\n<param name=\"src\" value=\"MyFile.txt\">"
                     u"\r\n<param name=\"autoplay\" value=\"true\">\r\n</object>\r\nword"_s);

    // The next showing in German clears the lists and the fields; Cancel writes nothing.
    app.language = kGerman;
    result = runCommand(app, ui, dialog, u"Object1Click", u"x"_s, 0, 0, [&] {
        QCOMPARE(dialog.buttonAdd()->text(), u"Hinzufügen"_s);
        QCOMPARE(dialog.typeHeading()->text(), u"Objecttyp auswählen"_s);
        QCOMPARE(dialog.comboBox1()->currentIndex(), -1);
        // The "#m" typed in the first showing is gone and the field is back at its preset "#". The
        // input dialog differs here, as it keeps its picture.
        QCOMPARE(dialog.edit(u"EditMap"_s)->text(), u"#"_s);
        QVERIFY(dialog.memo1()->toPlainText().isEmpty());
        dialog.cancelButton()->click();
    });
    QCOMPARE(result, u"x"_s);
}

void TestFormDialogs::fromTheMainWindow() {
    // The window's own interaction finds each dialog by its model's name.
    MainWindow window;
    window.createDialogs();
    window.show();
    // The wait keeps the event loop turning until the window reports that it has started; commands
    // are triggered only after that.
    QTRY_VERIFY(window.started());
    EditorOps& editor = window.editorOps();
    editor.setText(u"<p>x</p>"_s);
    // Position 3 with length 1 is the "x" in "<p>x</p>", so new elements are expected between
    // "<p>" and "x".
    editor.select(3, 1);

    // Triggers a command and hands its modal dialog to `act`. `act` has to close the dialog
    // itself, because trigger() returns only then. That blocking is also what lets the timer's
    // lambda capture local variables by reference.
    const auto trigger = [&](const char16_t* id, const std::function<void(QWidget*)>& act) {
        QAction* action = window.commandAction(QString::fromUtf16(id));
        QVERIFY(action && action->isEnabled());
        QString shown;
        QTimer::singleShot(0, [&] {
            QWidget* dialog = QApplication::activeModalWidget();
            if (!dialog) return;
            // Keeps the name of the dialog that was open. If no modal dialog came up the string
            // stays empty, and the check after trigger() fails.
            shown = dialog->objectName();
            act(dialog);
        });
        action->trigger();
        QVERIFY(!shown.isEmpty());
    };
    trigger(u"Form1Click",
            [](QWidget* d) { qobject_cast<FormularDialog*>(d)->okButton()->click(); });
    QVERIFY(editor.text().startsWith(u"<p>\r\n<form name=\"MyForm\""_s));
    QVERIFY(editor.text().endsWith(u"</form>\r\nx</p>"_s));

    // The text is set afresh before each command, so that each expected result starts from
    // "<p>x</p>".
    editor.setText(u"<p>x</p>"_s);
    editor.select(3, 1);
    trigger(u"ToolButtonPasswordClick", [](QWidget* d) {
        auto* input = qobject_cast<InputDialog*>(d);
        QCOMPARE(input->comboBoxType()->currentText(), u"password"_s);
        input->okButton()->click();
    });
    // This command adds more than the dialog's element: the words "Enter password:" and line
    // breaks come before the field.
    QCOMPARE(editor.text(), u"<p><br />Enter password:<br /><input name=\"password1\" "
                            u"type=\"password\" size=\"50\" maxlength=\"50\" />\r\nx</p>"_s);

    editor.setText(u"<p>x</p>"_s);
    editor.select(3, 1);
    trigger(u"Object1Click", [](QWidget* d) {
        auto* object = qobject_cast<ObjectDialog*>(d);
        object->edit(u"EditBorder"_s)->setText(u"2"_s);
        object->okButton()->click();
    });
    // No type was chosen, so the tag has just the preset width and height and the border entered
    // above. Fields left empty produce no attribute, and an empty parameter list no lines between
    // the tags.
    QCOMPARE(editor.text(), u"<p>\r\n<object width=\"300\" height=\"300\" border=\"2\">\r\n"
                            u"</object>\r\nx</p>"_s);
    // A single undo takes back the whole insertion, so the command changes the text as one step.
    window.commandAction(u"EditUndo"_s)->trigger();
    QCOMPARE(editor.text(), u"<p>x</p>"_s);

    // The fixed lists need no dialog.
    editor.select(3, 1);
    window.commandAction(u"ToolButtonListClick"_s)->trigger();
    QVERIFY(editor.text().startsWith(u"<p><select name=\"Selectbox1\" size=\"3\""_s));
}

// Supplies main() with a QApplication, which widgets need. The moc file is included below it
// because a class with Q_OBJECT is declared in this .cpp.
QTEST_MAIN(TestFormDialogs)
#include "tst_formdialogs.moc"
