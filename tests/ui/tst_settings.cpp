// The main window with its settings, languages and recent files, as a user
// meets them across restarts.
#include "app/recentfiles.h"
#include "app/ui/mainwindow.h"
#include "editor/ui/sourceeditor.h"
#include "kernel/scriptedinteraction.h"
#include "kernel/ui/icons.h"
#include "lang/messages.h"
#include "settings/settingsfile.h"
#include "settings/ui/setupdialog.h"

#include <QAction>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>
#include <cstdio>
#include <memory>

using namespace brelto;

namespace {

// Drives a complete main window through start, use and close, and checks what a later start over
// the same config folder shows. The test window is built by startWindow() over the folder that
// init() names in XDG_CONFIG_HOME, with questions answered from a script queued beforehand. A
// restart is closeWindow() followed by startWindow(), so what carries over has gone through the
// folder. Locale tests need a new process, so the program runs itself again: when this environment
// variable is set, main() hands over to childMain(), which reports on standard output instead of
// running tests.
const char kChildLocale[] = "BRELTO_TEST_CHILD_LOCALE";

// Creates the parent folders first, since a new config folder has no data folder yet. An empty
// array counts as a success, with zero bytes written out of zero, and leaves an empty file.
bool writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Every text the language decides: menu titles, item captions, hints and the
// tool buttons' tips, by object name.
QStringList languageTexts(MainWindow& w) {
    // The order is that of the window's object tree. Two lists can therefore be compared as a
    // whole as long as no menu, action or button is added or removed between the calls.
    QStringList texts;
    for (QMenu* menu : w.findChildren<QMenu*>())
        texts.append(menu->objectName() + u'=' + menu->title());
    for (QAction* action : w.findChildren<QAction*>())
        texts.append(action->objectName() + u'=' + action->text() + u'|' + action->statusTip() +
                     u'|' + action->toolTip());
    for (QToolButton* button : w.findChildren<QToolButton*>())
        texts.append(button->objectName() + u'=' + button->toolTip());
    texts.append(w.appState().helpFile);
    return texts;
}

// Asks the tool bars in turn for the widget that shows the action. A bar without the action yields
// null, which the cast passes on, so the search goes on to the next bar; null at the end means
// that no bar has a tool button for it.
QToolButton* toolButtonOf(MainWindow& w, const QString& id) {
    QAction* action = w.commandAction(id);
    for (QToolBar* bar : w.findChildren<QToolBar*>())
        if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action))) return button;
    return nullptr;
}

// A fresh start in the locale the parent gives, as a new user would start the
// program; prints the File menu's title and the language.
int childMain(int argc, char** argv) {
    QApplication app(argc, argv);
    ScriptedInteraction script;
    MainWindow window(&script);
    window.createDialogs();
    window.show();
    QElapsedTimer clock;
    // The wait is bounded, so a start that hangs ends with exit code 1 after ten seconds instead
    // of keeping the parent waiting. Events have to be processed here because app.exec() is not
    // called.
    clock.start();
    while (!window.started() && clock.elapsed() < 10000)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    const QString title = window.findChild<QMenu*>(QStringLiteral("File"))->title().remove(u'&');
    // One line with three fields, such as "Datei|0|0": the title without its mnemonic mark, the
    // language number, and how many entries the script has shown. The parent compares the whole
    // line.
    std::printf("%s|%d|%d\n", qPrintable(title), window.appState().language,
                int(script.shown().size()));
    return window.started() ? 0 : 1;
}

} // namespace

class TestSettingsWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    // Runs before every test function and before every data row, so each row also gets its own
    // empty config folder.
    void init();
    void cleanup();

    void languageSwitch();
    void freshStartInTheLocaleLanguage_data();
    void freshStartInTheLocaleLanguage();
    void settingsDialogReappliesAndSurvivesARestart();
    void recentFilesMenu();
    void commandLineFileAndStoredList();
    void closeWritesSettingsAndCannotBeBlocked();
    void badFilesStartFine_data();
    void badFilesStartFine();

private:
    // A window over the test's config folder; `script` answers its questions,
    // or real boxes come up when it is null.
    MainWindow* startWindow(ScriptedInteraction* script, const QString& startupFile = {});
    // Paths the window itself uses below XDG_CONFIG_HOME. They belong to the current m_config, so
    // they change with the next init().
    QString dataFile(const QString& name) const {
        return m_config->filePath(QStringLiteral("dederoze/") + name);
    }
    // Returns an empty path when the file cannot be written, which then fails the comparisons that
    // expect the path.
    QString docFile(const QString& name, const QByteArray& text = "<p>x</p>") {
        const QString path = m_files.filePath(name);
        return writeFile(path, text) ? path : QString();
    }
    // Destroys the window as well as closing it, so pointers taken from startWindow() are dead
    // afterwards and must be fetched again. If the close is refused, the window stays in m_window
    // until cleanup().
    void closeWindow() {
        QVERIFY(m_window->close());
        m_window.reset();
    }
    // A hidden item gives an empty string instead of being left out. The position in the list
    // therefore stays the entry's number, and the tests can write {} for an unused entry.
    QStringList recentCaptions() const {
        QStringList out;
        for (int i = 0; i < kRecentFileCount; ++i) {
            QAction* item = m_window->recentFileAction(i);
            out.append(item->isVisible() ? item->text() : QString());
        }
        return out;
    }

    // Holds the documents the tests open. Unlike m_config it lives as long as the test object, so
    // paths stored in a recent files list still exist after a restart.
    QTemporaryDir m_files;
    // Declared before the script and the window: members are destroyed in reverse order, so the
    // window goes first, then the script it points to, then the folder.
    std::unique_ptr<QTemporaryDir> m_config;
    std::unique_ptr<ScriptedInteraction> m_script;
    std::unique_ptr<MainWindow> m_window;
    QTimer m_boxWatch;
    QStringList m_unexpectedBoxes;
};

void TestSettingsWindow::initTestCase() {
    QVERIFY(m_files.isValid());
    setupIconTheme();
    // A box nobody expected must not hang the test: note its text and close it.
    m_boxWatch.setInterval(100);
    // The timer also fires inside the event loop of a modal box, which is what lets it end a
    // blocked call. Other modal windows, such as the settings dialog, fail the cast and stay open.
    connect(&m_boxWatch, &QTimer::timeout, this, [this] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            m_unexpectedBoxes.append(box->text());
            box->reject();
        }
    });
    m_boxWatch.start();
}

void TestSettingsWindow::init() {
    // Replacing the pointer deletes the folder of the test before, along with its settings and
    // recent files.
    m_config = std::make_unique<QTemporaryDir>();
    QVERIFY(m_config->isValid());
    // Must be set before a window is created, as startWindow() relies on it to lead the window to
    // this test's folder.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config->path()));
    m_script = std::make_unique<ScriptedInteraction>();
    m_unexpectedBoxes.clear();
}

void TestSettingsWindow::cleanup() {
    // The window holds a raw pointer to the script, so it has to go first.
    m_window.reset();
    m_script.reset();
    // Turns boxes closed by the watch timer into a failure that shows their texts. Without this
    // check they would vanish unnoticed.
    QCOMPARE(m_unexpectedBoxes, QStringList());
}

MainWindow* TestSettingsWindow::startWindow(ScriptedInteraction* script,
                                            const QString& startupFile) {
    m_window = std::make_unique<MainWindow>(script);
    m_window->createDialogs();
    // Given before show(), so that the file is known when the start-up work runs.
    m_window->setStartupFile(startupFile);
    m_window->show();
    // Start-up goes on in the event loop after show(). Null means it did not finish within the
    // default wait, which is why callers check the pointer before using it.
    if (!QTest::qWaitFor([this] { return m_window->started(); })) return nullptr;
    return m_window.get();
}

void TestSettingsWindow::languageSwitch() {
    MainWindow* w = startWindow(m_script.get());
    QVERIFY(w);
    auto* file = w->findChild<QMenu*>(QStringLiteral("File"));
    QToolButton* open = toolButtonOf(*w, QStringLiteral("FileOpen"));
    QVERIFY(open);
    QAction* english = w->commandAction(QStringLiteral("Englisch1Click"));
    QAction* german = w->commandAction(QStringLiteral("Deutsch1Click"));

    // Switches explicitly first, because the language of a fresh start depends on the locale of
    // the machine running the test.
    english->trigger();
    QCOMPARE(file->title(), QStringLiteral("&File"));
    QCOMPARE(open->toolTip(), QStringLiteral("Open file"));
    QCOMPARE(w->commandAction(QStringLiteral("FileOpen"))->statusTip(),
             QStringLiteral("Open file"));
    // The items that set a bookmark and those that go to it carry the same caption, and the
    // numbers start at 0.
    for (int n = 0; n < kBookmarkCount; ++n) {
        QCOMPARE(w->setBookmarkAction(n)->text(), QStringLiteral("Bookmark %1").arg(n));
        QCOMPARE(w->gotoBookmarkAction(n)->text(), QStringLiteral("Bookmark %1").arg(n));
    }
    QVERIFY(w->appState().helpFile.endsWith(QStringLiteral("/help/en/index.html")));
    const QStringList englishTexts = languageTexts(*w);

    german->trigger();
    QCOMPARE(file->title(), QStringLiteral("&Datei"));
    QCOMPARE(open->toolTip(), QStringLiteral("Datei öffnen"));
    QCOMPARE(w->setBookmarkAction(0)->text(), QStringLiteral("Lesezeichen 0"));
    QCOMPARE(w->gotoBookmarkAction(9)->text(), QStringLiteral("Lesezeichen 9"));
    QVERIFY(w->appState().helpFile.endsWith(QStringLiteral("/help/de/index.html")));
    const QStringList germanTexts = languageTexts(*w);
    QVERIFY(germanTexts != englishTexts);

    // Twice in a row is the same as once, whichever way.
    german->trigger();
    QCOMPARE(languageTexts(*w), germanTexts);
    english->trigger();
    english->trigger();
    QCOMPARE(languageTexts(*w), englishTexts);

    // Switching stores nothing until the window closes.
    QVERIFY(!QFile::exists(dataFile(QStringLiteral("Html.ini"))));
    closeWindow();
    AppState stored;
    stored.dataFolder = m_config->filePath(QStringLiteral("dederoze/"));
    // The locale passed in is the one for which a fresh start is German, so English here has to
    // come from the file written at closing.
    LoadSettings(stored, QStringLiteral("de_DE"));
    QCOMPARE(stored.language, kEnglish);
}

void TestSettingsWindow::freshStartInTheLocaleLanguage_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("fileMenu");
    QTest::newRow("German (Germany)") << QStringLiteral("de_DE.UTF-8") << QStringLiteral("Datei");
    // Austria is expected to start in English: the language alone is not enough, and of these four
    // locales just de_DE gives German.
    QTest::newRow("German (Austria)") << QStringLiteral("de_AT.UTF-8") << QStringLiteral("File");
    QTest::newRow("English (US)") << QStringLiteral("en_US.UTF-8") << QStringLiteral("File");
    QTest::newRow("French") << QStringLiteral("fr_FR.UTF-8") << QStringLiteral("File");
}

void TestSettingsWindow::freshStartInTheLocaleLanguage() {
    QFETCH(QString, locale);
    QFETCH(QString, fileMenu);
    // The system locale is read once per process: each start is a process of its own.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // main() looks at whether the variable is set, not at its value.
    env.insert(QString::fromLatin1(kChildLocale), QStringLiteral("1"));
    env.insert(QStringLiteral("LANG"), locale);
    // LC_ALL overrides LANG and the other LC_ variables. LANGUAGE is removed below because it
    // could still name another language for the user interface.
    env.insert(QStringLiteral("LC_ALL"), locale);
    env.remove(QStringLiteral("LC_MESSAGES"));
    env.remove(QStringLiteral("LANGUAGE"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_config->path());
    // Lets the child run without a display, whatever platform the parent uses.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess child;
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {});
    // Longer than the child's own ten seconds, so a start that never finishes is seen as exit code
    // 1 and not as a timeout here.
    QVERIFY(child.waitForFinished(30000));
    QCOMPARE(child.exitCode(), 0);
    const QString out = QString::fromUtf8(child.readAllStandardOutput()).trimmed();
    // Nothing was asked or reported on the way.
    QCOMPARE(out, QStringLiteral("%1|%2|0").arg(fileMenu).arg(fileMenu == u"Datei" ? 0 : 1));
}

void TestSettingsWindow::settingsDialogReappliesAndSurvivesARestart() {
    // The real dialog, as a user works it.
    MainWindow* w = startWindow(nullptr);
    QVERIFY(w);
    SourceEditor* editor = w->editor();
    QVERIFY(editor->showLineNumbers());
    // Kept to show later that the gutter really narrows. The checks around it make sure that
    // numbers and colour differ from what the dialog is about to set.
    const int gutterWithNumbers = editor->gutterWidth();
    const QColor blue(0, 0, 255);
    QVERIFY(editor->highlightColour(HighlightColour::Entity) != blue);
    w->commandAction(QStringLiteral("Deutsch1Click"))->trigger();

    bool sawDialog = false;
    // Queued before the action is triggered, because trigger() does not return until the modal
    // dialog closes; the lambda runs inside the dialog's event loop. Capturing by reference works
    // for the same reason: the locals outlive the dialog.
    QTimer::singleShot(0, w, [&] {
        SetupDialog* d = w->setupDialog();
        QVERIFY(d->isVisible());
        sawDialog = true;
        // It starts from the editor as it is now, in the window's language.
        QCOMPARE(d->windowTitle(), QStringLiteral("Einstellungen"));
        QCOMPARE(d->fontSizeList()->currentText(),
                 QString::number(qRound(editor->editorFont().pointSizeF())));
        QCOMPARE(colourOfSettingsText(d->colourEdit(4)->text()),
                 std::optional<QColor>(editor->highlightColour(HighlightColour::Entity)));
        d->fontSizeList()->setEditText(QStringLiteral("16"));
        d->numbersOff()->click();
        // The same pattern one level deeper: click() blocks while the colour dialog is open, so
        // its user must be queued first.
        QTimer::singleShot(0, d, [blue] {
            auto* colours = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
            QVERIFY(colours);
            colours->setCurrentColor(blue);
            colours->accept();
        });
        d->colourButton(4)->click();
        // The field holds the colour as a decimal number with red in the lowest byte: blue (0, 0,
        // 255) is 255 * 65536 = 16711680.
        QCOMPARE(d->colourEdit(4)->text(), QStringLiteral("16711680"));
        d->okButton()->click();
    });
    w->commandAction(QStringLiteral("Settings2Click"))->trigger();
    // A failed check inside the lambda leaves just the lambda, and one that never ran would fail
    // nothing, so the flag proves that the dialog was reached.
    QVERIFY(sawDialog);

    // At once: the size, the gutter, the colour; and the language as stored.
    QCOMPARE(qRound(editor->editorFont().pointSizeF()), 16);
    QVERIFY(!editor->showLineNumbers());
    QVERIFY(editor->gutterWidth() < gutterWithNumbers);
    QCOMPARE(editor->highlightColour(HighlightColour::Entity), blue);
    QCOMPARE(w->findChild<QMenu*>(QStringLiteral("File"))->title(), QStringLiteral("&Datei"));

    // A restart over the same folder shows the same.
    closeWindow();
    MainWindow* again = startWindow(m_script.get());
    QVERIFY(again);
    QCOMPARE(qRound(again->editor()->editorFont().pointSizeF()), 16);
    QVERIFY(!again->editor()->showLineNumbers());
    QCOMPARE(again->editor()->highlightColour(HighlightColour::Entity), blue);
    QCOMPARE(again->appState().language, kGerman);
    QCOMPARE(m_script->shown().size(), 0);
}

void TestSettingsWindow::recentFilesMenu() {
    MainWindow* w = startWindow(m_script.get());
    QVERIFY(w);
    QAction* forget = w->commandAction(QStringLiteral("DelLastClick"));
    auto* fileMenu = w->findChild<QMenu*>(QStringLiteral("File"));
    // The four items sit just before the item that forgets them, entry 0 first.
    const QList<QAction*> items = fileMenu->actions();
    // Entry i is expected at index at - kRecentFileCount + i, so with four entries they take the
    // four places right before the forget item.
    const qsizetype at = items.indexOf(forget);
    for (int i = 0; i < kRecentFileCount; ++i)
        QCOMPARE(items.at(at - kRecentFileCount + i), w->recentFileAction(i));
    QCOMPARE(recentCaptions(), QStringList(kRecentFileCount));
    QVERIFY(!forget->isVisible());

    QStringList paths;
    for (const char* name : {"a.html", "b.html", "c.html", "d.html", "e.html"})
        paths.append(docFile(QString::fromLatin1(name)));
    QAction* open = w->commandAction(QStringLiteral("FileOpen"));
    // The script's answer to the file dialog has to be queued before the action asks for it.
    m_script->addFile(paths[0]);
    open->trigger();
    // The list fills from the bottom: the first file takes entry 3, and a newer one goes above it.
    // After five files the oldest, a.html, has dropped out.
    QCOMPARE(recentCaptions(), (QStringList{{}, {}, {}, QStringLiteral("a.html")}));
    QVERIFY(forget->isVisible());
    QCOMPARE(w->recentFileAction(3)->statusTip(), paths[0]);
    m_script->addFile(paths[1]);
    open->trigger();
    QCOMPARE(recentCaptions(),
             (QStringList{{}, {}, QStringLiteral("b.html"), QStringLiteral("a.html")}));
    for (int i = 2; i < 5; ++i) {
        m_script->addFile(paths[i]);
        open->trigger();
    }
    QCOMPARE(recentCaptions(), (QStringList{QStringLiteral("e.html"), QStringLiteral("d.html"),
                                            QStringLiteral("c.html"), QStringLiteral("b.html")}));

    // An item opens its file; the list stays as it is.
    w->recentFileAction(3)->trigger();
    QCOMPARE(w->appState().fileName, paths[1]);
    QCOMPARE(recentCaptions().first(), QStringLiteral("e.html"));

    // The list survives a restart, and forgetting it hides every item.
    closeWindow();
    w = startWindow(m_script.get());
    QVERIFY(w);
    QCOMPARE(recentCaptions(), (QStringList{QStringLiteral("e.html"), QStringLiteral("d.html"),
                                            QStringLiteral("c.html"), QStringLiteral("b.html")}));
    w->commandAction(QStringLiteral("DelLastClick"))->trigger();
    QCOMPARE(recentCaptions(), QStringList(kRecentFileCount));
    QVERIFY(!w->commandAction(QStringLiteral("DelLastClick"))->isVisible());
    // Forgetting removes the stored list at once. The further restart below shows that closing
    // does not bring the entries back.
    QVERIFY(!QFile::exists(dataFile(QStringLiteral("files.txt"))));
    closeWindow();
    w = startWindow(m_script.get());
    QVERIFY(w);
    QCOMPARE(recentCaptions(), QStringList(kRecentFileCount));
}

void TestSettingsWindow::commandLineFileAndStoredList() {
    // Without a stored list the file of the command line is listed...
    const QString first = docFile(QStringLiteral("first.html"));
    MainWindow* w = startWindow(m_script.get(), first);
    QVERIFY(w);
    QCOMPARE(w->appState().fileName, first);
    QCOMPARE(recentCaptions(), (QStringList{{}, {}, {}, QStringLiteral("first.html")}));
    closeWindow();
    // ...with one, the stored list replaces it, as the start-up order has it.
    const QString second = docFile(QStringLiteral("second.html"));
    w = startWindow(m_script.get(), second);
    QVERIFY(w);
    QCOMPARE(w->appState().fileName, second);
    // The second file is open and named in the status bar although the recent list does not
    // contain it.
    QCOMPARE(w->statusPanelText(3), second);
    QCOMPARE(recentCaptions(), (QStringList{{}, {}, {}, QStringLiteral("first.html")}));
}

void TestSettingsWindow::closeWritesSettingsAndCannotBeBlocked() {
    MainWindow* w = startWindow(m_script.get());
    QVERIFY(w);
    const QString settings = dataFile(QStringLiteral("Html.ini"));
    w->commandAction(QStringLiteral("Deutsch1Click"))->trigger();
    w->editorOps().setText(QStringLiteral("<p>changed</p>"));
    w->editorOps().setModified(true);
    // Cancel keeps the window, yet the settings are written after the prompt.
    m_script->addAnswer(Answer::Cancel);
    QVERIFY(!w->close());
    QCOMPARE(readSettingsFile(settings).lines.value(15), QStringLiteral("0"));

    // A settings file that cannot be written is reported, and the window closes.
    QVERIFY(QFile::remove(settings));
    // A folder in the file's place makes writing fail, whatever rights the test runs with.
    QVERIFY(QDir().mkpath(settings));
    m_script->addAnswer(Answer::No);
    QVERIFY(w->close());
    const QStringList shown = m_script->messages();
    // Two save prompts, one answered with Cancel and one with No, and then the report about the
    // settings.
    QCOMPARE(shown.size(), 3);
    QVERIFY(shown.last().startsWith(QStringLiteral("Die Einstellungen können nicht gespeichert")));
    QVERIFY(QFileInfo(settings).isDir());
    QVERIFY(QFile::exists(dataFile(QStringLiteral("files.txt"))));
}

void TestSettingsWindow::badFilesStartFine_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("messages");
    QTest::addColumn<int>("recentShown");

    QByteArray binary;
    // 37 is odd, so the products modulo 256 run through all byte values before they repeat. The
    // 2048 bytes hold each value eight times, zero and line breaks included.
    for (int i = 0; i < 2048; ++i)
        binary.append(char(i * 37 % 256));
    QByteArray manyLines;
    for (int i = 0; i < 20000; ++i)
        manyLines.append("12\r\n");
    QTest::newRow("empty settings") << QStringLiteral("Html.ini") << QByteArray() << 0 << 0;
    // Raw junk deciphers to one line, which the window does not read.
    QTest::newRow("binary settings") << QStringLiteral("Html.ini") << binary << 0 << 0;
    QByteArray junkLines;
    for (int i = 0; i < 40; ++i)
        junkLines.append(binary.mid(i * 8, 8)).append("\r\n");
    // Enciphered, so that deciphering gives back forty separate junk lines of eight bytes and a
    // line break, unlike the raw row above.
    QTest::newRow("binary settings lines")
        << QStringLiteral("Html.ini") << EncipherText(junkLines) + "\r\n"
        << 1 << 0;
    QTest::newRow("20,000 settings lines") << QStringLiteral("Html.ini") << manyLines << 0 << 0;
    QTest::newRow("a 1 MB font size line")
        << QStringLiteral("Html.ini") << "Courier New\r\n" + QByteArray(1 << 20, '7') << 1 << 0;
    QTest::newRow("truncated settings")
        << QStringLiteral("Html.ini")
        << encodeSettings({QStringLiteral("Courier New"), QStringLiteral("14")}).left(9) << 0 << 0;
    QTest::newRow("files.txt of three lines")
        << QStringLiteral("files.txt") << QByteArray("a.html\r\n\r\n\r\n") << 0 << 1;
    // Two blanks, two names, two blanks, two paths and four surplus lines: entries 2 and 3 are the
    // ones that show.
    QTest::newRow("files.txt of twelve lines")
        << QStringLiteral("files.txt")
        << QByteArray("\r\n\r\nx.html\r\ny.html\r\n\r\n\r\n/gone/x.html\r\n/gone/"
                      "y.html\r\nz\r\nz\r\nz\r\nz\r\n")
        << 0 << 2;
    QTest::newRow("binary files.txt")
        << QStringLiteral("files.txt") << binary + QByteArray(1, '\0') << 1 << 0;
}

void TestSettingsWindow::badFilesStartFine() {
    QFETCH(QString, file);
    QFETCH(QByteArray, bytes);
    QFETCH(int, messages);
    QFETCH(int, recentShown);
    // Has to be in place before the window starts, as the files are read during start-up.
    QVERIFY(writeFile(dataFile(file), bytes));
    MainWindow* w = startWindow(m_script.get());
    QVERIFY(w);
    QCOMPARE(int(m_script->messages().size()), messages);
    int shown = 0;
    for (int i = 0; i < kRecentFileCount; ++i)
        shown += w->recentFileAction(i)->isVisible() ? 1 : 0;
    QCOMPARE(shown, recentShown);
    // The window works: a listed file that is gone does nothing.
    for (int i = 0; i < kRecentFileCount; ++i)
        if (w->recentFileAction(i)->isVisible()) w->recentFileAction(i)->trigger();
    QVERIFY(w->editorOps().text().isEmpty());
    // A settings file is never deleted, and none of its lines is lost.
    closeWindow();
    QVERIFY(QFile::exists(dataFile(QStringLiteral("Html.ini"))));
    if (file == u"Html.ini") {
        const QStringList before = decodeSettings(bytes);
        const QStringList after = readSettingsFile(dataFile(file)).lines;
        QVERIFY(after.size() >= before.size());
        QCOMPARE(after.at(1).trimmed(), before.value(1).trimmed());
    }
}

int main(int argc, char** argv) {
    // Decided before any application object exists, because childMain() creates its own and a
    // process can have just one.
    if (qEnvironmentVariableIsSet(kChildLocale)) return childMain(argc, argv);
    QApplication app(argc, argv);
    TestSettingsWindow test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_settings.moc"
