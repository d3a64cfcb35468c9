// The style, DIV/SPAN and special-character dialogs and the simple text editor in the
// running window: each driven once as a user does, with the keyboard where it counts.
#include "app/ui/mainwindow.h"
#include "editor/editorops.h"
#include "kernel/language.h"
#include "kernel/ui/icons.h"
#include "styles/ui/styledialogs.h"
#include "tools/ui/simpletextwindow.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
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

// Runs `act` in the modal window that opens next, then closes whatever modal window
// is left, so a failed check cannot leave one open.
void whenModal(const std::function<void(QWidget*)>& act) {
    // A zero timer fires only when an event loop runs, and the next one is the loop of the modal
    // dialog. So this call has to come before the trigger() that opens the dialog, as trigger()
    // does not return until the dialog is closed. The lambda holds its own copy of `act`, because
    // the caller's temporary is gone by then.
    QTimer::singleShot(0, [act] {
        // This is null when no modal window is open, so each `act` checks its argument first.
        act(QApplication::activeModalWidget());
        // Asked anew, since `act` may have closed its dialog already with a button or a key.
        if (QWidget* open = QApplication::activeModalWidget()) open->close();
    });
}

// Answers the next message box with the button whose text is `button`.
void answerBox(const QString& button, QString* text = nullptr) {
    // Like whenModal(), to be armed before the call that shows the box. `text` is written from the
    // timer, so the string it points to must still exist at that time.
    QTimer::singleShot(0, [button, text] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        if (text) *text = box->text();
        // The mark for the keyboard shortcut is taken out before comparing, so a button labelled
        // "&No" answers to "No".
        for (QAbstractButton* b : box->buttons())
            if (b->text().remove(u'&') == button) b->click();
    });
}

} // namespace

// Each test builds its own MainWindow, so text and dialog fields start fresh; the settings folder
// is what the tests have in common.
class TestStyleDialogs : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void styleBlockIntoTheHead();
    void divWithStyleFromTheStyleDialog();
    void specialCharacterInFrontOfTheSelection();
    void textEditorAsksBeforeDroppingText();
    void picturesInBothLanguages();

private:
    // Removed from disk with the test object, so it outlasts the windows of every test.
    QTemporaryDir m_config;
};

void TestStyleDialogs::initTestCase() {
    QVERIFY(m_config.isValid());
    // Set before the first MainWindow exists, so that the windows look for settings here and not
    // in the user's own folder.
    qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
    setupIconTheme();
}

void TestStyleDialogs::styleBlockIntoTheHead() {
    MainWindow window;
    window.createDialogs();
    EditorOps& ops = window.editorOps();
    ops.setText(u"<HEAD></HEAD><body></body>"_s);
    // A failed QVERIFY inside the lambda leaves only the lambda. The flag, set after the checks,
    // shows the outer function that they were reached and passed.
    bool seen = false;
    whenModal([&seen](QWidget* w) {
        auto* css = qobject_cast<CssDialog*>(w);
        QVERIFY(css);
        QCOMPARE(css->windowTitle(), u"CSS "_s);
        QCOMPARE(css->cancelButton()->text(), u"Cancel"_s);
        QCOMPARE(css->checkBox1()->text(), u"Use link styles"_s);
        QVERIFY(css->checkBox1()->isEnabled());
        QCOMPARE(css->edit(u"EditFont"_s)->text(), u"Arial,Helvetica"_s);
        // Typed into the selector field; Enter is OK.
        QCOMPARE(css->focusWidget(), css->edit(u"EditClass"_s));
        css->edit(u"EditClass"_s)->clear();
        QTest::keyClicks(css->edit(u"EditClass"_s), u"#box"_s);
        // An empty size leaves the font-size line out of the block expected below.
        css->edit(u"EditFontSize"_s)->clear();
        // Entry 2 of this list is the one that gives "text-align:center;".
        css->combo(u"ComboBox2"_s)->setCurrentIndex(2);
        seen = true;
        QTest::keyClick(css->edit(u"EditClass"_s), Qt::Key_Return);
    });
    window.commandAction(u"Font2Click"_s)->trigger();
    QVERIFY(seen);
    // The selector typed as "#box" is written as ".box", and the block lands between the two HEAD
    // tags, whose capitals stay as they were.
    QCOMPARE(ops.text(), u"<HEAD>\r\n<style type=\"text/css\">\r\n<!--\r\n.box{\r\n"
                         u"font-family:Arial,Helvetica;\r\ntext-align:center;\r\n}\r\n\r\n-->\r\n"
                         u"</style>\r\n</HEAD><body></body>"_s);

    // Escape cancels; the fields were kept, the selector with its prefix.
    ops.setText(u"<head></head>"_s);
    // Reset, or the second pass would count as seen because of the first.
    seen = false;
    whenModal([&seen](QWidget* w) {
        auto* css = qobject_cast<CssDialog*>(w);
        QVERIFY(css);
        QCOMPARE(css->edit(u"EditClass"_s)->text(), u".box"_s);
        QCOMPARE(css->edit(u"EditFontSize"_s)->text(), QString());
        seen = true;
        QTest::keyClick(css, Qt::Key_Escape);
    });
    window.commandAction(u"Font2Click"_s)->trigger();
    QVERIFY(seen);
    QCOMPARE(ops.text(), u"<head></head>"_s);
}

void TestStyleDialogs::divWithStyleFromTheStyleDialog() {
    MainWindow window;
    window.createDialogs();
    EditorOps& ops = window.editorOps();
    ops.setText(u"a word b"_s);
    // Start 2 and length 4 select "word".
    ops.select(2, 4);
    bool styleSeen = false, divSeen = false;
    // Capturing by reference works here because trigger() returns only after the dialog is closed,
    // while the locals still exist.
    whenModal([&](QWidget* w) {
        auto* div = qobject_cast<DivDialog*>(w);
        QVERIFY(div);
        QCOMPARE(div->windowTitle(), u"Property"_s);
        QCOMPARE(div->styleEdit()->text(), u"width: 800px; margin: 0 auto"_s);
        // The leading dot is dropped and the inner one kept: ".w-1.5" ends up as class="w-1.5".
        QTest::keyClicks(div->classEdit(), u".w-1.5"_s);
        // "Style=": the style dialog in one-line mode, without link styles.
        QTimer::singleShot(0, [&styleSeen] {
            auto* css = qobject_cast<CssDialog*>(QApplication::activeModalWidget());
            QVERIFY(css);
            QVERIFY(!css->checkBox1()->isEnabled());
            css->edit(u"EditFont"_s)->setText(u"Verdana"_s);
            styleSeen = true;
            css->okButton()->click();
        });
        // Blocks until the inner timer has pressed OK in the style dialog, so the field can be
        // read on the next line.
        div->styleButton()->click();
        // The new style replaces the width and margin offered at first. The 12px were not entered
        // here; they come from the size field as the style dialog filled it.
        QCOMPARE(div->styleEdit()->text(), u"font-family:Verdana;font-size:12px;"_s);
        divSeen = true;
        QTest::keyClick(div->classEdit(), Qt::Key_Return);
    });
    window.commandAction(u"Div1Click"_s)->trigger();
    QVERIFY(styleSeen && divSeen);
    QCOMPARE(
        ops.text(),
        u"a <div class=\"w-1.5\" style=\"font-family:Verdana;font-size:12px;\">word</div> b"_s);
}

void TestStyleDialogs::specialCharacterInFrontOfTheSelection() {
    MainWindow window;
    window.createDialogs();
    EditorOps& ops = window.editorOps();
    ops.setText(u"a word"_s);
    ops.select(2, 4);
    bool seen = false;
    whenModal([&seen](QWidget* w) {
        auto* special = qobject_cast<SpecialDialog*>(w);
        QVERIFY(special);
        QCOMPARE(special->windowTitle(), u"Special character"_s);
        QCOMPARE(special->codeButton()->text(), u"Key code"_s);
        QVERIFY(special->characterButton(u"À"_s));
        QVERIFY(!special->characterButton(u"Á"_s));
        // A character button puts the named entity into the code field, without closing the
        // dialog.
        special->characterButton(u"Ø"_s)->click();
        QCOMPARE(special->codeEdit()->text(), u"&Oslash;"_s);
        // The pound sign of the sample area by its code.
        QTextCursor cursor = special->sampleArea()->textCursor();
        // Positions 0 to 1 select the first character of the sample area. Its code, 163, then
        // replaces "&Oslash;" in the field.
        cursor.setPosition(0);
        cursor.setPosition(1, QTextCursor::KeepAnchor);
        special->sampleArea()->setTextCursor(cursor);
        special->codeButton()->click();
        QCOMPARE(special->codeEdit()->text(), u"&#163;"_s);
        seen = true;
        special->okButton()->click();
    });
    window.commandAction(u"Sonderzeichen1Click"_s)->trigger();
    QVERIFY(seen);
    // The entity goes in at offset 2, where the selection began; "word" is kept and is no longer
    // selected.
    QCOMPARE(ops.text(), u"a &#163;word"_s);
    QCOMPARE(ops.selLength(), 0);
}

void TestStyleDialogs::textEditorAsksBeforeDroppingText() {
    MainWindow window;
    window.createDialogs();
    window.show();
    // Runs the event loop until the start-up is through, which the tests that never show the
    // window do without.
    QTRY_VERIFY(window.started());
    // Filled before the command runs, because the text window takes over the clipboard when it
    // opens.
    QGuiApplication::clipboard()->setText(u"from the clipboard"_s);
    window.commandAction(u"Startsimpletexteditor1Click"_s)->trigger();
    SimpleTextWindow* text = window.textWindow();
    QVERIFY(text->isVisible());
    // Not being modal, it lets trigger() return at once, so the test works on it directly instead
    // of through whenModal().
    QVERIFY(!text->isModal());
    QCOMPARE(text->memo()->toPlainText(), u"from the clipboard"_s);
    QCOMPARE(text->memo()->lineWrapMode(), QPlainTextEdit::NoWrap); // flipped once
    QCOMPARE(text->button(u"ToolButton13"_s)->toolTip(), u"WordWrap on/off"_s);
    text->memo()->moveCursor(QTextCursor::End);
    // Typing makes the text a changed one, which is what the questions below depend on.
    QTest::keyClicks(text->memo(), u" and typed"_s);

    // Closing asks; Cancel keeps the window and the text.
    QString question;
    answerBox(u"Cancel"_s, &question);
    text->button(u"ToolButton11"_s)->trigger();
    QVERIFY(text->isVisible());
    QVERIFY(question.startsWith(u"Save changes to:"_s));
    QVERIFY(text->memo()->toPlainText().endsWith(u" and typed"_s));
    // New asks too; Cancel keeps the text.
    answerBox(u"Cancel"_s);
    text->button(u"ToolButton1"_s)->trigger();
    QVERIFY(text->memo()->toPlainText().endsWith(u" and typed"_s));
    // Ending the program asks before anything else; Cancel keeps it running.
    answerBox(u"Cancel"_s);
    // close() returns false when the window refuses to close, here because of the Cancel in the
    // text editor's question.
    QVERIFY(!window.close());
    QVERIFY(window.isVisible() && text->isVisible());
    // No lets the text go with the window.
    answerBox(u"No"_s);
    QVERIFY(text->close());
    QVERIFY(!text->isVisible());

    // The next opening starts afresh, wrapped this time, without asking.
    QGuiApplication::clipboard()->clear();
    // No answer is armed for this opening or for the close() at the end, since neither may bring
    // up a question. The wrap mode flips a second time, from NoWrap to WidgetWidth.
    window.commandAction(u"Startsimpletexteditor1Click"_s)->trigger();
    QVERIFY(text->isVisible());
    QCOMPARE(text->memo()->toPlainText(), QString());
    QCOMPARE(text->memo()->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    QVERIFY(text->close());
}

// With BRELTO_SHOT_DIR set, each window in German and in English as a picture there.
void TestStyleDialogs::picturesInBothLanguages() {
    const QString shots = qEnvironmentVariable("BRELTO_SHOT_DIR");
    if (shots.isEmpty()) QSKIP("BRELTO_SHOT_DIR not set");
    MainWindow window;
    window.createDialogs();
    window.show();
    QTRY_VERIFY(window.started()); // the start-up reads the language from the settings
    for (const int language : {kGerman, kEnglish}) {
        window.commandAction(language == kGerman ? u"Deutsch1Click"_s : u"Englisch1Click"_s)
            ->trigger();
        const QString suffix = language == kGerman ? u"-de.png"_s : u"-en.png"_s;
        // Takes one picture of the dialog behind `id`. The references to `name` and `suffix` stay
        // good, since trigger() blocks until whenModal() has closed the dialog.
        const auto shoot = [&](const char* id, const QString& name) {
            whenModal([&](QWidget* w) {
                QVERIFY(w);
                w->grab().save(QDir(shots).filePath(name + suffix));
            });
            window.commandAction(QLatin1String(id))->trigger();
        };
        // Set again for each language, so both sets of pictures start from the same document.
        window.editorOps().setText(u"<html><head></head><body>text</body></html>"_s);
        shoot("Font2Click", u"style-dialog"_s);
        shoot("Div1Click", u"div-dialog"_s);
        shoot("Sonderzeichen1Click", u"special-char-dialog"_s);
        QGuiApplication::clipboard()->setText(u".box{color:red}"_s);
        window.commandAction(u"Startsimpletexteditor1Click"_s)->trigger();
        window.textWindow()->grab().save(QDir(shots).filePath(u"simple-text"_s + suffix));
        // The text was not edited after opening, so the window closes without a question and is
        // ready for the next language.
        QVERIFY(window.textWindow()->close());
    }
}

QTEST_MAIN(TestStyleDialogs)
#include "tst_styledialogs.moc"
