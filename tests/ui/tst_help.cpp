/*
 * Opens the real main window and checks the ways into the help: F1 in the editor and in dialogs,
 * the help command, the link in the about box, and the message when a page is missing. One more
 * test checks that F2 hands the open file to the browser. init() builds a Script and a window for
 * each test and cleanup() takes them down again. The Script sends each dialog to its real window
 * by name and collects the messages a user would see. Commands that open a modal dialog go through
 * withDialogOf(), because triggering them blocks until that dialog closes.
 */
#include "app/ui/mainwindow.h"
#include "app/ui/widgetinteraction.h"
#include "editor/ui/sourceeditor.h"
#include "kernel/dialogmodel.h"
#include "kernel/language.h"
#include "kernel/scriptedinteraction.h"
#include "kernel/ui/dialogview.h"
#include "kernel/ui/icons.h"
#include "lang/messages.h"
#include "tools/external.h"
#include "tools/help.h"
#include "tools/launcher.h"
#include "tools/ui/aboutbox.h"
#include "tools/ui/helpwindow.h"
#include "tools/updater.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>

using namespace brelto;
using namespace Qt::StringLiterals;

namespace {

// Answers what the user would be asked, but lets every dialog open its real window.
class Script : public ScriptedInteraction {
public:
    // The finder is called each time a dialog is run and not here, so it may search a window that
    // is created after this object.
    explicit Script(std::function<DialogView*(const QString&)> views) : m_views(std::move(views)) {}
    bool runDialog(DialogModel& model) override {
        if (DialogView* view = m_views(model.dialogName())) return view->run(model);
        return ScriptedInteraction::runDialog(model);
    }

private:
    std::function<DialogView*(const QString&)> m_views;
};

// Stands in for the starting of programs: it notes each start and reports success, so no browser
// opens during the test.
class RecordingLauncher : public ProgramLauncher {
public:
    bool startDetached(const QString& program, const QStringList& arguments) override {
        starts.append(program + u'|' + arguments.join(u'|'));
        return true;
    }
    QStringList starts;
};

// With BRELTO_SHOTS=FOLDER set, the test leaves pictures of the windows it shows there
// (the screenshots in docs/).
void saveShot(QWidget* widget, const QString& name) {
    const QString folder = qEnvironmentVariable("BRELTO_SHOTS");
    if (folder.isEmpty()) return;
    // The folder has to exist already, since save() does not create it. A failed check leaves this
    // helper only, but still marks the running test as failed.
    QVERIFY(widget->grab().save(folder + u'/' + name + u".png"_s));
}

} // namespace

class TestHelp : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void f1InTheMainWindowOpensItsPageInEachLanguage();
    void f1InADialogOpensItsPage_data();
    void f1InADialogOpensItsPage();
    void contentsBackForwardAndFind();
    void aMissingHelpPageIsReported();
    void aboutBoxShowsTheVersionAndLeadsToTheHelp();
    void f2HandsTheBrowserTheFilesUrl();

private:
    // The cast is unchecked, so interaction() has to return a WidgetInteraction.
    WidgetInteraction& widgets() {
        return static_cast<WidgetInteraction&>(m_window->interaction());
    }
    // May be null as long as no help has been opened, so tests check the pointer before they use
    // it.
    HelpWindow* help() { return widgets().helpWindow(); }
    void setLanguage(int language);
    // Runs `whileOpen` once the command `id` has its modal dialog on the screen, then closes it.
    void withDialogOf(const QString& id, const std::function<void(QWidget*)>& whileOpen);

    QTemporaryDir m_config;
    // Declared before the window, which is given a plain pointer to it: members are destroyed in
    // reverse order, so the window goes first.
    std::unique_ptr<Script> m_script;
    std::unique_ptr<MainWindow> m_window;
};

void TestHelp::initTestCase() {
    QVERIFY(m_config.isValid());
    qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
    setupIconTheme();
}

void TestHelp::init() {
    // Reads m_window only when a dialog is run, by which time the member is set. The dynamic_cast
    // is a cross-cast from QDialog to DialogView; dialogs that are not views give null and are
    // skipped.
    m_script = std::make_unique<Script>([this](const QString& name) -> DialogView* {
        for (QDialog* dialog : m_window->findChildren<QDialog*>())
            if (auto* view = dynamic_cast<DialogView*>(dialog); view && view->dialogName() == name)
                return view;
        return nullptr;
    });
    m_window = std::make_unique<MainWindow>(m_script.get());
    // The finder above sees only dialogs that already exist as children of the window, so they are
    // created before any command runs.
    m_window->createDialogs();
    m_window->show();
    QTRY_VERIFY(m_window->started());
}

void TestHelp::cleanup() {
    // The window goes before the script it points to; the other order would leave it with a
    // dangling pointer for a moment.
    m_window.reset();
    m_script.reset();
}

// Switches by the menu command rather than by writing to the state, so that the window and an open
// help take part in the change.
void TestHelp::setLanguage(int language) {
    m_window->commandAction(language == kGerman ? u"Deutsch1Click"_s : u"Englisch1Click"_s)
        ->trigger();
    QCOMPARE(m_window->appState().language, language);
}

void TestHelp::withDialogOf(const QString& id, const std::function<void(QWidget*)>& whileOpen) {
    bool ran = false;
    // Queued before the trigger below, which blocks while the dialog is open. If no modal dialog
    // appears `ran` stays false, and the last check reports it.
    QTimer::singleShot(0, this, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal) {
            whileOpen(modal);
            ran = true;
            // Ends the dialog so that trigger() can return. A failed check inside `whileOpen`
            // returns from that callback only, so this line is reached even then.
            static_cast<QDialog*>(modal)->reject();
        }
    });
    m_window->commandAction(id)->trigger();
    QVERIFY(ran);
}

void TestHelp::f1InTheMainWindowOpensItsPageInEachLanguage() {
    for (const int language : {kEnglish, kGerman}) {
        setLanguage(language);
        QTest::keyClick(m_window->editor(), Qt::Key_F1);
        QVERIFY(help() && help()->isVisible());
        // The page is looked up beside the help file of the current language: with
        // .../en/index.html as the help file, F1 in the editor opens .../en/mainwindow.html.
        QCOMPARE(help()->currentFile(),
                 QFileInfo(m_window->appState().helpFile).dir().filePath(u"mainwindow.html"_s));
        QVERIFY(help()->currentFile().endsWith(u'/' + helpLanguageFolder(language) +
                                               u"/mainwindow.html"_s));
        QCOMPARE(help()->browser()->documentTitle(),
                 language == kGerman ? u"Das Hauptfenster"_s : u"The main window"_s);
        QCOMPARE(help()->contentsAction()->text(),
                 language == kGerman ? u"Inhalt"_s : u"Contents"_s);
        help()->resize(760, 560);
        saveShot(help(), u"help-window-"_s + helpLanguageFolder(language));
    }
    // The open help follows the language switch, on the page it shows.
    setLanguage(kEnglish);
    // No key is pressed after the switch. The loop ended in German, so the English page can only
    // come from the help window following the language.
    QVERIFY(help()->currentFile().endsWith(u"/en/mainwindow.html"_s));
    QCOMPARE(help()->browser()->documentTitle(), u"The main window"_s);
    // A page that cannot be found is reported as a message, so an empty list means that each page
    // was there.
    QVERIFY(m_script->messages().isEmpty());
}

void TestHelp::f1InADialogOpensItsPage_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("page");
    // The page has the same name in both languages; only the folder differs, which the test checks
    // separately.
    QTest::newRow("link") << u"Link1Click"_s << u"elementdialogs.html"_s;
    QTest::newRow("image") << u"Image1Click"_s << u"image.html"_s;
}

void TestHelp::f1InADialogOpensItsPage() {
    QFETCH(QString, command);
    QFETCH(QString, page);
    for (const int language : {kGerman, kEnglish}) {
        setLanguage(language);
        withDialogOf(command, [&](QWidget* dialog) {
            // Keys go to the widget with the focus, as they would from a real keyboard. The dialog
            // itself takes them when none of its widgets has it.
            QWidget* focus = dialog->focusWidget() ? dialog->focusWidget() : dialog;
            QTest::keyClick(focus, Qt::Key_F1);
            QVERIFY(help() && help()->isVisible());
            QCOMPARE(help()->currentFile(),
                     QFileInfo(m_window->appState().helpFile).dir().filePath(page));
            QVERIFY(help()->currentFile().contains(u'/' + helpLanguageFolder(language) + u'/'));
            // The help belongs to the dialog, so the dialog's modality does not block it.
            QVERIFY(!QApplication::activeModalWidget() ||
                    !help()->isAncestorOf(QApplication::activeModalWidget()));
            QCOMPARE(help()->parentWidget(), dialog);
        });
    }
    QVERIFY(m_script->messages().isEmpty());
}

void TestHelp::contentsBackForwardAndFind() {
    setLanguage(kEnglish);
    m_window->commandAction(u"Help1Click"_s)->trigger();
    QVERIFY(help()->currentFile().endsWith(u"/en/index.html"_s));
    // Resolved against the page on show, so the relative name stays in the same language folder,
    // as a link on that page would.
    help()->browser()->setSource(help()->browser()->source().resolved(QUrl(u"commands.html"_s)));
    QVERIFY(help()->currentFile().endsWith(u"/en/commands.html"_s));
    QVERIFY(help()->backAction()->isEnabled());
    help()->backAction()->trigger();
    QVERIFY(help()->currentFile().endsWith(u"/en/index.html"_s));
    help()->forwardAction()->trigger();
    QVERIFY(help()->currentFile().endsWith(u"/en/commands.html"_s));
    // Contents leads back to the index page, here from commands.html, which the forward step had
    // just reached.
    help()->contentsAction()->trigger();
    QVERIFY(help()->currentFile().endsWith(u"/en/index.html"_s));

    help()->findField()->setText(u"command reference"_s);
    QVERIFY(help()->findNext());
    // Compared in lower case, because the search ignores case and the page may write the words
    // with capitals.
    QCOMPARE(help()->browser()->textCursor().selectedText().toLower(), u"command reference"_s);
    // Found again from the top; a text the page lacks is not.
    QVERIFY(help()->findNext());
    help()->findField()->setText(u"no such words here"_s);
    QVERIFY(!help()->findNext());
}

void TestHelp::aMissingHelpPageIsReported() {
    setLanguage(kGerman);
    QTemporaryDir empty;
    m_window->appState().helpFile = empty.filePath(u"de/index.html"_s);
    QTest::keyClick(m_window->editor(), Qt::Key_F1);
    // The message is the German text number 22, a space and the full path of the page, and it
    // appears exactly once.
    QCOMPARE(m_script->messages(),
             QStringList{message(22, kGerman) + u' ' + empty.filePath(u"de/mainwindow.html"_s)});
    QVERIFY(!help() || !help()->isVisible());
}

void TestHelp::aboutBoxShowsTheVersionAndLeadsToTheHelp() {
    for (const int language : {kGerman, kEnglish}) {
        setLanguage(language);
        withDialogOf(u"HelpAbout"_s, [&](QWidget* dialog) {
            auto* box = qobject_cast<AboutBox*>(dialog);
            QVERIFY(box);
            // The expected number comes from the same function the program has for its version, so
            // a new release needs no change here.
            QCOMPARE(box->versionLabel()->text(), u"Version "_s + GetFileVersionText());
            QCOMPARE(box->windowTitle(), language == kGerman ? u"Info"_s : u"About"_s);
            // Found by its object name; the pointer is null if the label is renamed, and the next
            // check catches that.
            const auto* licence = box->findChild<QLabel*>(u"LabelLicence"_s);
            QVERIFY(licence && licence->text().contains(u"GNU General Public License, "_s));
            saveShot(box, u"about-box-"_s + helpLanguageFolder(language));
            // The help has to open while the about box is still there as a modal dialog.
            QTest::mouseClick(box->documentationLink(), Qt::LeftButton);
            QVERIFY(help() && help()->isVisible());
            QVERIFY(help()->currentFile().endsWith(u'/' + helpLanguageFolder(language) +
                                                   u"/index.html"_s));
        });
    }
}

void TestHelp::f2HandsTheBrowserTheFilesUrl() {
    RecordingLauncher launcher;
    // The state gets the address of a local object. The window lives on until cleanup(), so the
    // last line of this test takes the pointer out again.
    m_window->appState().state<LauncherState>().launcher = &launcher;
    m_window->appState().settings.browserPath = u"firefox"_s;
    QTemporaryDir files;
    // The folder and file names hold a space, a '#' and an umlaut, which a URL must carry
    // percent-encoded. A bare '#' would start a fragment and cut the path short.
    const QString folder = files.filePath(u"My Site #1"_s);
    QVERIFY(QDir().mkpath(folder));
    const QString path = folder + u"/Über uns.html"_s;
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("<p>x</p>\n");
    // Closing writes the buffered text to the disk before the window opens the file.
    file.close();
    m_window->openDroppedFile(path);
    QCOMPARE(m_window->appState().fileName, path);

    m_window->activateWindow();
    QTest::keyClick(m_window->editor(), Qt::Key_F2);
    // Exactly one start, with the URL as its only argument.
    QCOMPARE(launcher.starts,
             QStringList{u"firefox|"_s + documentUrl(path).toString(QUrl::FullyEncoded)});
    QVERIFY(launcher.starts[0].startsWith(u"firefox|file:///"_s));
    // The space becomes %20, '#' becomes %23 and "Ü" its two UTF-8 bytes, %C3%9C.
    QVERIFY(launcher.starts[0].endsWith(u"/My%20Site%20%231/%C3%9Cber%20uns.html"_s));
    m_window->appState().state<LauncherState>().launcher = nullptr;
}

QTEST_MAIN(TestHelp)
#include "tst_help.moc"
