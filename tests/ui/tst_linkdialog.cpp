/*
 * Drives the link and colour dialogs through the commands that open them and checks the text each
 * command leaves in the editor. Each test calls runWithView, which puts a text and selection in a
 * buffer, queues the test's actions and runs the command; the actions then work on the open
 * dialog, and the edited text comes back once it has closed. The AppState passed in carries dialog
 * contents from one run to the next, so tests with two runs also check what is remembered after
 * closing, cancelling or accepting.
 */
#include "markup/ui/colordialog.h"
#include "markup/ui/linkdialog.h"

#include "editor/textbuffer.h"
#include "kernel/appstate.h"
#include "kernel/scriptedinteraction.h"
#include "markup/colordialogmodel.h"
#include "markup/linksettings.h"
#include "markup/markupcommands.h"

#include <QColorDialog>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>

#include <functional>

using namespace brelto;
using namespace Qt::StringLiterals;

namespace {

// The window's side of the interaction as far as these dialogs need it: dialogs go to
// their views, messages and questions are recorded (and answered from the script).
class ViewInteraction : public ScriptedInteraction {
public:
    // Not owned. runWithView sets it before each command, since runDialog uses it without a check
    // and sends it every model, whatever the dialog's name.
    DialogView* view = nullptr;
    bool runDialog(DialogModel& model) override { return view->run(model); }
};

// Runs `command` on `text` with a selection; `whileOpen` acts in the open dialog.
QString runWithView(DialogView& view, AppState& app, ViewInteraction& ui,
                    void (*command)(CommandContext&), const QString& text, int start, int length,
                    const std::function<void()>& whileOpen) {
    TextBuffer editor(text);
    editor.select(start, length);
    ui.view = &view;
    CommandContext ctx{editor, ui, app};
    // Queued before the command starts, because the command blocks until the dialog closes. The
    // timer fires from the event loop that the open dialog runs.
    QTimer::singleShot(0, [whileOpen] {
        whileOpen();
        // A failed check returns early: the dialog must not stay open for ever.
        if (QWidget* open = QApplication::activeModalWidget()) open->close();
    });
    command(ctx);
    return editor.text();
}

// Every caption fits its widget once the layout has done its work.
bool nothingClipped(QWidget& dialog) {
    // Compares widths alone, for labels and buttons, radio buttons included. Hidden widgets are
    // skipped, so the dialog must be showing when this is called, or the check passes without
    // looking at anything.
    for (const QWidget* w : dialog.findChildren<QWidget*>()) {
        if ((qobject_cast<const QLabel*>(w) || qobject_cast<const QAbstractButton*>(w)) &&
            w->isVisible() && w->width() < w->sizeHint().width()) {
            qWarning("clipped: %s", qPrintable(w->objectName()));
            return false;
        }
    }
    return true;
}

} // namespace

class TestLinkDialog : public QObject {
    Q_OBJECT
private slots:
    void presetFromSelectionAndOk();
    void staysOpenUntilComplete();
    void cancelEmptiesFrameCloseKeeps();
    void colourDialogGivesTheChosenColour();
};

void TestLinkDialog::presetFromSelectionAndOk() {
    LinkDialog dialog;
    AppState app;
    ViewInteraction ui;
    // A failed check inside the lambda leaves just the lambda, so this flag shows that the run got
    // through all of them to the OK click.
    bool checked = false;
    const QString result =
        runWithView(dialog, app, ui, Link1Click, u"see www.x.de now"_s, 4, 8, [&] {
            QVERIFY(dialog.isVisible());
            QCOMPARE(dialog.windowTitle(), u"Create link"_s);
            QCOMPARE(dialog.groupBox1()->title(), u"Protocol"_s);
            QCOMPARE(dialog.radioButton(4)->text(), u"none"_s);
            QCOMPARE(dialog.cancelButton()->text(), u"Cancel"_s);
            QCOMPARE(dialog.radioButton(3)->toolTip(),
                     u"Link to chapter of the current document"_s);
            QCOMPARE(dialog.label1()->text(), u"Url"_s);
            QCOMPARE(dialog.editName()->text(), u"www.x.de"_s);
            QCOMPARE(dialog.editColor()->text(), u"www.x.de"_s);
            QCOMPARE(dialog.comboBox1()->currentText(), u"_blank"_s);
            QVERIFY(dialog.radioButton(1)->isChecked());
            QCOMPARE(dialog.focusWidget(), dialog.editName());
            QVERIFY(nothingClipped(dialog));
            checked = true;
            dialog.okButton()->click();
        });
    QVERIFY(checked);
    QCOMPARE(result, u"see <a  href=\"http://www.x.de\" target=\"_blank\">www.x.de</a> now"_s);
    QVERIFY(ui.messages().isEmpty());
    QVERIFY(dialog.isHidden());
}

void TestLinkDialog::staysOpenUntilComplete() {
    LinkDialog dialog;
    AppState app;
    app.language = kGerman;
    ViewInteraction ui;
    bool stillOpen = false;
    // Length 0 at position 1 is a bare caret between a and b, so no selected text fills the fields
    // and OK has nothing to work with.
    const QString result = runWithView(dialog, app, ui, Link1Click, u"ab"_s, 1, 0, [&] {
        QCOMPARE(dialog.windowTitle(), u"HTML Link erstellen"_s);
        QCOMPARE(dialog.cancelButton()->text(), u"Abbrechen"_s);
        QVERIFY(nothingClipped(dialog));
        dialog.okButton()->click();
        // Read straight after the click, while the lambda still runs, because the dialog is closed
        // by the time runWithView returns.
        stillOpen = dialog.isVisible();
        // One click reports both gaps, the target first and then the description.
        QCOMPARE(ui.messages(), (QStringList{u"Geben Sie bitte ein Ziel für den Link an!"_s,
                                             u"Bitte eine Beschreibung eingeben."_s}));
        // Anchor: its presets show, the window list is off.
        dialog.radioButton(3)->click();
        QCOMPARE(dialog.label1()->text(), u"#"_s);
        QCOMPARE(dialog.editName()->text(), u"Chapter1"_s);
        QCOMPARE(dialog.editMyTitle()->text(), u"Go to Chapter1"_s);
        QVERIFY(!dialog.comboBox1()->isEnabled());
        // Back to http: the list comes back with its first item; typed text stays.
        dialog.radioButton(1)->click();
        QVERIFY(dialog.comboBox1()->isEnabled());
        QCOMPARE(dialog.comboBox1()->currentText(), u"_blank"_s);
        // Switching back kept the anchor's "Chapter1", so it must go before the new target is
        // typed.
        dialog.editName()->clear();
        QTest::keyClicks(dialog.editName(), u"x.de"_s);
        QTest::keyClicks(dialog.editColor(), u"Next"_s);
        // With the title emptied, the finished link below has no title attribute.
        dialog.editMyTitle()->clear();
        dialog.comboBox1()->setCurrentIndex(2);
        dialog.okButton()->click();
    });
    QVERIFY(stillOpen);
    QCOMPARE(result, u"a<a  href=\"http://x.de\" target=\"_top\">Next</a>b"_s);
    QVERIFY(dialog.isHidden());
    // A completed link leaves the stored target empty, although "x.de" was typed, so the next
    // showing does not start from it.
    QCOMPARE(app.state<TFormSettings>().EditName, u""_s);
}

// Both ways out leave the document alone but differ in what they store: closing by the frame keeps
// the typed target, Escape empties the fields. The two runs share one AppState, which is how the
// second sees the text of the first.
void TestLinkDialog::cancelEmptiesFrameCloseKeeps() {
    LinkDialog dialog;
    AppState app;
    ViewInteraction ui;
    QString result = runWithView(dialog, app, ui, Link1Click, u"word"_s, 0, 4, [&] {
        dialog.editName()->setText(u"typed.de"_s);
        dialog.close(); // the frame
    });
    QCOMPARE(result, u"word"_s);
    QCOMPARE(app.state<TFormSettings>().EditName, u"typed.de"_s);

    result = runWithView(dialog, app, ui, Link1Click, u"word"_s, 0, 4, [&] {
        QCOMPARE(dialog.editName()->text(), u"typed.de"_s); // kept from last time
        QTest::keyClick(&dialog, Qt::Key_Escape);
    });
    // The fields showed "typed.de" with "word" selected, yet cancelling inserts nothing and raises
    // no message about missing entries.
    QCOMPARE(result, u"word"_s);
    QCOMPARE(app.state<TFormSettings>().EditName, u""_s);
    QCOMPARE(app.state<TFormSettings>().EditColor, u""_s);
    QVERIFY(ui.messages().isEmpty());
}

void TestLinkDialog::colourDialogGivesTheChosenColour() {
    // Declared before the view, so the parent window is still there when the view is destroyed.
    QWidget window;
    ColorDialogView view(&window);
    // Makes Qt show its own widget dialog, which the test can drive and runWithView can find as
    // the active modal widget. A platform's native chooser would offer neither.
    view.dialog()->setOption(QColorDialog::DontUseNativeDialog);
    AppState app;
    ViewInteraction ui;
    QString result = runWithView(view, app, ui, Color1Click, u"a word"_s, 2, 4, [&] {
        QCOMPARE(view.dialog()->currentColor(), QColor(0, 0, 0)); // black at first
        view.dialog()->setCurrentColor(QColor(255, 0, 0));
        view.dialog()->accept();
    });
    // The colour goes in at the start of the selection and the selected word stays: "a " +
    // "#FF0000" + "word".
    QCOMPARE(result, u"a #FF0000word"_s);
    result = runWithView(view, app, ui, Color1Click, u"x"_s, 0, 0, [&] {
        QCOMPARE(view.dialog()->currentColor(), QColor(255, 0, 0)); // the last choice
        view.dialog()->setCurrentColor(QColor(0x12, 0x34, 0x56));
        view.dialog()->reject();
    });
    QCOMPARE(result, u"x"_s);
    // Rejecting drops #123456, so the stored colour is still the one accepted in the first run.
    QCOMPARE(app.state<ColorDialogModel>().Color, u"#FF0000"_s);
}

QTEST_MAIN(TestLinkDialog)
#include "tst_linkdialog.moc"
