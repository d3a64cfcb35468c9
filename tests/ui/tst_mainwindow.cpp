/*
 * Drives a MainWindow built fresh for each test and checks what the user would see: menus, panels,
 * editor text and the messages asked for. A scripted interaction stands in for message boxes, so a
 * test queues its answers first and reads back the questions afterwards. Tests that need the
 * finished start-up call start(), then trigger actions, send keys and events, or emit the signals
 * of a dialog or of the editor. The settings folder and the folder of test files live as long as
 * the test object, so the set-up before a test has to reset whatever the one before it wrote.
 */
#include "app/commands.h"
#include "app/ui/mainwindow.h"
#include "app/ui/widgetinteraction.h"
#include "dialogs/doctype.h"
#include "dialogs/ui/doctypedialog.h"
#include "editor/editcommands.h"
#include "editor/ui/finddialog.h"
#include "editor/ui/sourceeditor.h"
#include "filesearch/ui/formfiles.h"
#include "kernel/highlighter.h"
#include "kernel/scriptedinteraction.h"
#include "kernel/ui/icons.h"
#include "lang/messages.h"

#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFontComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPrinter>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QUrl>
#include <QtTest>
#include <memory>

using namespace brelto;
using namespace Qt::StringLiterals;

namespace {
// Records the help topics asked for as well.
class Script : public ScriptedInteraction {
public:
    // Only notes the topic, so a test can press F1 and compare the list without a help window
    // coming up.
    void openHelp(int topic) override { helpTopics.append(topic); }
    // A dialog named here opens its real window; every other one is answered by the script.
    bool runDialog(DialogModel& model) override {
        // Views are matched by name and not by address: the model is built by the code under test,
        // and the test only knows which window should answer for it.
        if (shownDialog && shownDialog->dialogName() == model.dialogName())
            return shownDialog->run(model);
        return ScriptedInteraction::runDialog(model);
    }
    // Topics in the order they were asked for; a new Script starts each test with an empty list.
    QList<int> helpTopics;
    // Not owned. Null, the default, leaves all dialogs to the script; a test that sets it gets the
    // real window for that one dialog name.
    DialogView* shownDialog = nullptr;
};
} // namespace

class TestMainWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    // QtTest calls init and cleanup around each test function and, for a test with a _data
    // function, around each row, so rows share no window.
    void init();
    void cleanup();
    void dialogsAreMadeOnFirstUse();

    void commandTableBuildsEveryItem();
    void languageSwitchSetsCaptionsAndHints();
    void startupFile_data();
    void startupFile();
    void startupStopsWithoutDataFolder();
    void windowSizeRule_data();
    void windowSizeRule();
    void selectFontInList_data();
    void selectFontInList();
    void statusBarFollowsCaretAndShowsHints();
    void bookmarkChecksFollowTheEditor();
    void findDialogAndWordWrapButton();
    void findAndReplaceLeaveTheTextAlone();
    void altLetterOpensTheMenus();
    void chordsThatNobodyOwnsTypeNothing();
    void endKeyStopsAfterTheTextFirst();
    void clipboardCarriesTheDocumentsLineEnds();
    void keysReachTheWindowFromTheEditor();
    void multiReplaceShowsExactlyTheChosenFile();
    void closeWithModifiedDocumentAnsweredCancelStaysOpen();
    void closeWithBlankDocumentAsksNothing();
    void exitAsksOnce();
    void dropOpensOnlyTheFirstFile();
    void dropOfFolderIsRefused();
    void docTypeDialogWritesTheChoiceBack();
    void printingFlowsOverPages();

private:
    // These helpers stand outside the slots section because QtTest runs private slots as tests.
    void start();
    void drop(const QList<QUrl>& urls);
    QString writeFile(const QString& name, const QByteArray& bytes);

    // XDG_CONFIG_HOME points here for the whole run, except while startupStopsWithoutDataFolder
    // swaps in a folder of its own.
    QTemporaryDir m_config;
    // Files stay here from one test to the next; writing a name again replaces the old content.
    QTemporaryDir m_files;
    // Declared before m_window, which is given its raw pointer: members are destroyed in reverse
    // order, so the window goes first here too.
    std::unique_ptr<Script> m_script;
    std::unique_ptr<MainWindow> m_window;
};

// Runs once, before the first init(). The environment must be set by then, because init() writes
// the settings below this folder and makes a window right after. The icon theme is needed by
// commandTableBuildsEveryItem, which wants an icon on each command.
void TestMainWindow::initTestCase() {
    QVERIFY(m_config.isValid() && m_files.isValid());
    qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
    setupIconTheme();
}

// The order matters: the settings file has to be complete and closed before the window is made,
// and the script has to exist before its pointer is handed over.
void TestMainWindow::init() {
    // Every test starts in English with no recent files, whatever the machine's
    // locale and whatever an earlier test's close wrote.
    QDir(m_config.path()).mkpath(QStringLiteral("dederoze"));
    QFile settings(m_config.filePath(QStringLiteral("dederoze/Html.ini")));
    QVERIFY(settings.open(QIODevice::WriteOnly));
    // Gives fifteen empty lines and then the only value in the file, a 1 on the sixteenth line.
    settings.write(QByteArray("\r\n").repeated(15) + "1\r\n");
    // Writes out what QFile still holds in its buffer; a window made before this could find an
    // empty file.
    settings.close();
    // The result is ignored because the file may well not exist, as on the first test.
    QFile::remove(m_config.filePath(QStringLiteral("dederoze/files.txt")));
    m_script = std::make_unique<Script>();
    m_window = std::make_unique<MainWindow>(m_script.get());
    // Makes the dialogs now that the window would otherwise make on first use, so a test can look
    // up TFormFiles as a child at once. The find and replace dialogs are not among them:
    // findDialogAndWordWrapButton checks that they are still missing after the start.
    m_window->createDialogs();
}

// The window goes first because it was given the script's raw pointer.
void TestMainWindow::cleanup() {
    m_window.reset();
    m_script.reset();
}

// The start-up makes no dialog window; the first dialog asked for makes them all,
// once.
void TestMainWindow::dialogsAreMadeOnFirstUse() {
    // A window of its own, since init() has already called createDialogs() on m_window and the
    // state before first use is gone there.
    MainWindow window;
    QVERIFY(!window.findChild<DocTypeDialog*>());
    QVERIFY(!window.findChild<TFormFiles*>());
    // The reject is queued before runDialog because that call blocks in the dialog's own event
    // loop; the zero timer fires inside that loop and closes the dialog from there.
    const auto runClosed = [&] {
        QTimer::singleShot(0, &window, [] {
            if (QWidget* modal = QApplication::activeModalWidget())
                static_cast<QDialog*>(modal)->reject();
        });
        DocTypeModel model;
        // Goes through the window's own interaction, not through Script, so that a real dialog is
        // made.
        window.interaction().runDialog(model);
    };
    runClosed();
    QCOMPARE(window.findChildren<DocTypeDialog*>().size(), 1);
    // Only the DocType dialog was asked for, yet the file dialog exists as well: one request makes
    // the whole set.
    QVERIFY(window.findChild<TFormFiles*>());
    runClosed();
    // Still one: the second request reuses the dialog instead of adding another child.
    QCOMPARE(window.findChildren<DocTypeDialog*>().size(), 1);
}

// The start-up goes on after show() returns, so this runs the event loop until the window reports
// that it is done. Whatever the start-up reads, such as the startup file, has to be set before
// this call.
void TestMainWindow::start() {
    m_window->show();
    QTRY_VERIFY(m_window->started());
}

// A drag that enters the window and drops there, as the desktop delivers it.
void TestMainWindow::drop(const QList<QUrl>& urls) {
    // May live on the stack: sendEvent delivers at once and returns only when the handler is done,
    // so the data outlives both events.
    QMimeData mime;
    mime.setUrls(urls);
    const QPoint at = m_window->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(m_window.get(), &enter);
    // Entering is accepted for a folder as well; dropOfFolderIsRefused expects the refusal only
    // after the drop.
    QVERIFY(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(m_window.get(), &drop);
}

// Returns the full path, or an empty string if the file could not be opened or was not written
// whole. The file is closed when f goes out of scope, so its content is on disk before the caller
// uses the path.
QString TestMainWindow::writeFile(const QString& name, const QByteArray& bytes) {
    const QString path = m_files.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) return {};
    return path;
}

// Compares the built window with the command table in both directions: each command must have its
// action in the right place, and each toolbar must hold the table's buttons and no other commands.
void TestMainWindow::commandTableBuildsEveryItem() {
    MainWindow& w = *m_window;
    QStringList topTitles;
    for (QAction* a : w.menuBar()->actions())
        topTitles.append(a->menu()->objectName());
    QCOMPARE(topTitles,
             (QStringList{QStringLiteral("File"), QStringLiteral("Edit"), QStringLiteral("HTML"),
                          QStringLiteral("Extras"), QStringLiteral("Help")}));

    // Filled in table order while the commands are checked; the toolbar comparison further down
    // relies on that order.
    QHash<Toolbar, QList<QAction*>> expectedBars;
    for (const CommandDef& c : commandTable()) {
        const QString id = QString::fromLatin1(c.id);
        QAction* a = w.commandAction(id);
        QVERIFY2(a, c.id);
        // A hidden item (the one that forgets an empty recent-file list) is also
        // disabled while hidden.
        QCOMPARE(a->isEnabled(), c.run != nullptr && a->isVisible());
        QVERIFY2(!a->icon().isNull(), c.id);
        // An empty shortcut text gives an empty sequence, so this also proves that a command
        // without a shortcut in the table got none.
        QCOMPARE(a->shortcut(), QKeySequence::fromString(QString::fromLatin1(c.shortcut),
                                                         QKeySequence::PortableText));
        // An empty menu name means the command sits in no menu. Menus are found by object name,
        // which is the path in the table, such as HTML/Format, and does not change with the
        // language.
        if (*c.menu) {
            auto* menu = w.findChild<QMenu*>(QString::fromLatin1(c.menu));
            QVERIFY2(menu && menu->actions().contains(a), c.id);
        }
        if (c.toolbar != Toolbar::None) expectedBars[c.toolbar].append(a);
    }
    // Menu items keep the table's order; submenus sit where their first item is.
    auto* file = w.findChild<QMenu*>(QStringLiteral("File"));
    QList<QAction*> fileItems;
    for (QAction* a : file->actions())
        if (!a->isSeparator()) fileItems.append(a);
    QCOMPARE(fileItems.first(), w.commandAction(QStringLiteral("FileNew")));
    QCOMPARE(fileItems.last(), w.commandAction(QStringLiteral("DelLastClick")));
    // Looks at the entry directly before Exit, so the unfiltered action list is needed here and
    // not fileItems, from which the separators were dropped.
    QVERIFY(file->actions()
                .at(file->actions().indexOf(w.commandAction(QStringLiteral("FileExit"))) - 1)
                ->isSeparator());
    auto* format = w.findChild<QMenu*>(QStringLiteral("HTML/Format"));
    QVERIFY(format && w.findChild<QMenu*>(QStringLiteral("HTML/Format/Headline")));

    // Toolbars: each button of the table, ordered by its position number.
    for (Toolbar t : {Toolbar::StandardTop, Toolbar::StandardBottom, Toolbar::Table}) {
        QList<QAction*> buttons;
        // A toolbar can hold actions that are not commands, as for an embedded list; looking the
        // object name up again and comparing the action keeps only the table's own.
        for (QAction* a : w.toolBar(t)->actions())
            if (!a->isSeparator() && w.commandAction(a->objectName()) == a) buttons.append(a);
        QList<QAction*> expected = expectedBars[t];
        // Must be a stable sort: commands with the same toolbarOrder have to stay in the order of
        // the table, which is how expectedBars was filled.
        std::stable_sort(expected.begin(), expected.end(), [](QAction* x, QAction* y) {
            return findCommand(x->objectName())->toolbarOrder <
                   findCommand(y->objectName())->toolbarOrder;
        });
        QCOMPARE(buttons, expected);
    }
    QCOMPARE(w.toolBar(Toolbar::StandardTop)->actions().first(),
             w.commandAction(QStringLiteral("FileNew")));
    QVERIFY(w.fontList() && w.colorList() && w.sizeList());
    QCOMPARE(w.sizeList()->count(), 14);
    // The size list starts with nothing chosen, while the colour list starts on black.
    QCOMPARE(w.sizeList()->currentText(), QString());
    QCOMPARE(w.colorList()->currentData().value<QColor>(), QColor(Qt::black));

    // Context menu: the seven editing items, then the bookmark menus.
    QStringList contextIds;
    for (QAction* a : w.editorContextMenu()->actions())
        contextIds.append(a->isSeparator() ? QStringLiteral("-") : a->text());
    // Seven editing items, one separator and three bookmark entries: 11 in all.
    QCOMPARE(contextIds.size(), 7 + 1 + 3);
    for (int n = 0; n < kBookmarkCount; ++n) {
        QVERIFY(w.setBookmarkAction(n)->isCheckable());
        QVERIFY(w.gotoBookmarkAction(n));
    }
}

// Texts are compared by action and menu object, which stay the same through a switch; only their
// captions and hints may change.
void TestMainWindow::languageSwitchSetsCaptionsAndHints() {
    MainWindow& w = *m_window;
    auto* file = w.findChild<QMenu*>(QStringLiteral("File"));
    auto* html = w.findChild<QMenu*>(QStringLiteral("HTML"));
    QAction* open = w.commandAction(QStringLiteral("FileOpen"));
    QAction* div = w.commandAction(QStringLiteral("Div1Click"));
    // In menu order, since the first seven context menu entries are compared with it as a list.
    const QStringList contextDe{QStringLiteral("Rückgängig"),   QStringLiteral("Kopieren"),
                                QStringLiteral("Ausschneiden"), QStringLiteral("Einfügen"),
                                QStringLiteral("Suchen"),       QStringLiteral("Weitersuchen"),
                                QStringLiteral("Ersetzen")};

    for (int round = 0; round < 2; ++round) { // switching twice gives the same texts
        // Setting the field and calling applyLanguage() are two steps here; the language menu's
        // commands, used at the end, do both.
        w.appState().language = kGerman;
        w.applyLanguage();
        QCOMPARE(file->title(), QStringLiteral("&Datei"));
        QCOMPARE(open->text(), QStringLiteral("Öffnen"));
        QCOMPARE(open->statusTip(), QStringLiteral("Datei öffnen"));
        QCOMPARE(w.setBookmarkAction(3)->text(), QStringLiteral("Lesezeichen 3"));
        QStringList context;
        for (QAction* a : w.editorContextMenu()->actions().mid(0, 7))
            context.append(a->text());
        QCOMPARE(context, contextDe);

        w.appState().language = 2; // anything but 0 is English
        w.applyLanguage();
        QCOMPARE(file->title(), QStringLiteral("&File"));
        QCOMPARE(open->statusTip(), QStringLiteral("Open file"));
        QCOMPARE(w.gotoBookmarkAction(9)->text(), QStringLiteral("Bookmark 9"));
        QCOMPARE(w.editorContextMenu()->actions().at(0)->text(), QStringLiteral("Undo"));
        // Texts without a table entry stay as designed.
        QCOMPARE(html->title(), QStringLiteral("H&TML"));
        QCOMPARE(div->text(), QStringLiteral("Div"));
        QCOMPARE(w.commandAction(QStringLiteral("ToolButtonShowDivClick"))->statusTip(),
                 QStringLiteral("Select DIV/SPAN"));
    }
    // The language menu switches every text at once.
    w.commandAction(QStringLiteral("Deutsch1Click"))->trigger();
    QCOMPARE(file->title(), QStringLiteral("&Datei"));
    QCOMPARE(w.findChild<QMenu*>(QStringLiteral("Extras/Sprache"))->title(),
             QStringLiteral("Sprache"));
    w.commandAction(QStringLiteral("Englisch1Click"))->trigger();
    QCOMPARE(file->title(), QStringLiteral("&File"));
    QCOMPARE(w.windowTitle(), QStringLiteral("Brelto"));
}

// A row names only the kind of path; the test turns it into a real one below m_files.
void TestMainWindow::startupFile_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("existing file is opened") << QStringLiteral("file");
    QTest::newRow("missing path is ignored") << QStringLiteral("missing");
    QTest::newRow("folder is refused") << QStringLiteral("folder");
}

void TestMainWindow::startupFile() {
    QFETCH(QString, kind);
    const QString file = writeFile(QStringLiteral("start.css"), "p { color: red }");
    // For the missing kind the name "no" is used, which is not written by any test here, so the
    // path does not exist. The folder kind passes m_files itself.
    const QString path = kind == QLatin1String("file")      ? file
                         : kind == QLatin1String("missing") ? m_files.filePath(QStringLiteral("no"))
                                                            : m_files.path();
    m_window->appState().language = kEnglish;
    // Has to come before start(), because it is the start-up that opens the path.
    m_window->setStartupFile(path);
    start();
    EditorOps& ed = m_window->editorOps();
    if (kind == QLatin1String("file")) {
        QCOMPARE(ed.text(), QStringLiteral("p { color: red }"));
        QCOMPARE(m_window->statusPanelText(3), file);
        // The .css ending alone must have chosen the highlighter.
        QCOMPARE(m_window->editor()->highlighter(), Highlighter::Css);
        QVERIFY(!ed.modified());
        QVERIFY(m_script->shown().isEmpty());
    } else {
        QVERIFY(ed.text().isEmpty());
        QVERIFY(m_window->appState().fileName.isEmpty());
        // A folder gives one message made of the caption, the path and a second line with the
        // reason. A missing path gives none at all, so the expected list is empty.
        const QStringList expected =
            kind == QLatin1String("folder")
                ? QStringList{QStringLiteral("Cannot open file:") + path +
                              QStringLiteral("\nIt is a folder, not a file.")}
                : QStringList{};
        QCOMPARE(m_script->messages(), expected);
    }
}

void TestMainWindow::startupStopsWithoutDataFolder() {
    // A file where the data folder belongs: it cannot be created.
    QTemporaryDir config;
    // A plain file with the folder's name makes creating the folder fail, whatever rights the user
    // running the test has.
    QFile blocker(config.filePath(QStringLiteral("dederoze")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The window was already made with the usual folder, so this works only because the start-up
    // looks the folder up again after show().
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    m_window->setStartupFile(writeFile(QStringLiteral("never.html"), "<p>"));
    m_window->show();
    // start() cannot be used here, as it waits for a start-up that is not going to finish; the
    // message is the sign that it has stopped.
    QTRY_COMPARE(m_script->messages().size(), 1);
    // Put back before the checks that follow, because a failing check returns from the test at
    // once and the other tests need the shared folder.
    qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
    QVERIFY(m_script->messages().first().contains(QStringLiteral("dederoze")));
    // Gives a start-up that wrongly went on the time to show itself before the two checks for its
    // absence.
    QTest::qWait(50);
    QVERIFY(!m_window->started());
    QVERIFY(m_window->editorOps().text().isEmpty()); // the rest of the start-up did not run
}

// Width and height are chosen separately: 1280x720 gets the larger width 1150 but the smaller
// height 700, and 900x1200 keeps the width 727 with the height 800. A screen side must be larger
// than a step to get it: 1000x700 equals the steps 1000 and 700 and still gives 727x488.
void TestMainWindow::windowSizeRule_data() {
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QSize>("window");
    QTest::newRow("1024x768") << QSize(1024, 768) << QSize(1000, 700);
    QTest::newRow("1920x1080") << QSize(1920, 1080) << QSize(1150, 800);
    QTest::newRow("1280x720") << QSize(1280, 720) << QSize(1150, 700);
    QTest::newRow("1000x700 stays designed") << QSize(1000, 700) << QSize(727, 488);
    QTest::newRow("portrait 900x1200") << QSize(900, 1200) << QSize(727, 800);
}

void TestMainWindow::windowSizeRule() {
    QFETCH(QSize, screen);
    QFETCH(QSize, window);
    QCOMPARE(mainWindowSize(screen), window);
}

// The search is for Arial in each row. An exact match comes first, then the last item that
// contains the text, then the first item. In the second row items 1 and 2 both contain it when
// case is ignored, and 2 wins.
void TestMainWindow::selectFontInList_data() {
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<int>("expected");
    const QString arial = QStringLiteral("Arial");
    QTest::newRow("exact wins over earlier partial")
        << QStringList{QStringLiteral("Arial Black"), arial, QStringLiteral("Arial Narrow")} << 1;
    QTest::newRow("last partial, any case")
        << QStringList{QStringLiteral("Courier"), QStringLiteral("ARIAL Black"),
                       QStringLiteral("Arial Narrow"), QStringLiteral("Times")}
        << 2;
    QTest::newRow("exact is case-sensitive")
        << QStringList{QStringLiteral("arial"), QStringLiteral("Verdana")} << 0;
    QTest::newRow("none contains it: first")
        << QStringList{QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")} << 0;
    // There is no item to fall back on, so the answer is -1, no selection, and not 0.
    QTest::newRow("empty list") << QStringList{} << -1;
}

void TestMainWindow::selectFontInList() {
    QFETCH(QStringList, items);
    QFETCH(int, expected);
    QCOMPARE(selectFontIndex(items, QStringLiteral("Arial")), expected);
}

void TestMainWindow::statusBarFollowsCaretAndShowsHints() {
    MainWindow& w = *m_window;
    start();
    w.appState().language = kGerman;
    QVERIFY(m_script->shown().isEmpty());
    EditorOps& ed = w.editorOps();
    ed.setText(QStringLiteral("<p>\r\nzweite Zeile\r\n"));
    ed.setCaret({2, 5});
    // The text, caret and language were set directly and not by a command, so the refresh is asked
    // for here.
    w.updateStatusBar();
    // Numbers are padded to four characters: 2 gets three spaces before it, while 1234 in the
    // English text below fills its field.
    QCOMPARE(w.statusPanelText(0), QStringLiteral("Zeile:   2   Spalte:   5"));
    // The zero-based offset of the caret: "<p>" is 3 characters, its CR LF 2, and column 5 has 4
    // characters before it, so 3 + 2 + 4 = 9.
    QCOMPARE(w.statusPanelText(1), QStringLiteral("9"));
    QCOMPARE(statusPositionText(message(2, kEnglish), 1234, 7),
             QStringLiteral("Row 1234   Col:   7"));

    // A hint replaces the panels with one simple panel until it is gone.
    QStatusTipEvent tip(QStringLiteral("Datei öffnen"));
    QApplication::sendEvent(&w, &tip);
    QCOMPARE(w.statusBar()->currentMessage(), QStringLiteral("Datei öffnen"));
    // The test needs the shown window for this: in a hidden one no label counts as visible, and
    // the check after the hint would fail.
    QVERIFY(!w.statusBar()->findChild<QLabel*>(QStringLiteral("StatusPanel0"))->isVisible());
    // Braces are needed: with parentheses the line would declare a function named none.
    QStatusTipEvent none{QString()};
    QApplication::sendEvent(&w, &none);
    QVERIFY(w.statusBar()->currentMessage().isEmpty());
    QVERIFY(w.statusBar()->findChild<QLabel*>(QStringLiteral("StatusPanel0"))->isVisible());

    // Panel 2 and 3 show the window's state after every command.
    w.appState().statusWordWrap = QStringLiteral("WW=on");
    w.appState().fileName = QStringLiteral("/tmp/a.html");
    // Any command would do; selecting all changes neither of the two fields, so the panels can
    // only have been refreshed afterwards.
    w.commandAction(QStringLiteral("Selectall1Click"))->trigger();
    QCOMPARE(w.statusPanelText(2), QStringLiteral("WW=on"));
    QCOMPARE(w.statusPanelText(3), QStringLiteral("/tmp/a.html"));
}

void TestMainWindow::bookmarkChecksFollowTheEditor() {
    MainWindow& w = *m_window;
    start();
    EditorOps& ed = w.editorOps();
    ed.setText(QStringLiteral("a\r\nb\r\nc"));
    ed.setCaret({2, 1});
    w.setBookmarkAction(4)->trigger();
    QVERIFY(ed.bookmark(4).set);
    // The entry that sets a bookmark and the one that goes to it carry the same check mark, so
    // both are looked at.
    QVERIFY(w.setBookmarkAction(4)->isChecked() && w.gotoBookmarkAction(4)->isChecked());
    QVERIFY(!w.setBookmarkAction(0)->isChecked());

    // A gutter click sets the lowest free bookmark on the clicked line.
    ed.setCaret({3, 1});
    emit w.editor()->gutterClicked(3);
    QCOMPARE(ed.bookmark(0).line, 3);
    QVERIFY(w.setBookmarkAction(0)->isChecked());
    ed.setCaret({1, 1});
    w.gotoBookmarkAction(4)->trigger();
    QCOMPARE(ed.caret(), (LineColumn{2, 1}));

    // Also when a bookmark changed without a command.
    ed.clearBookmark(4);
    // clearBookmark() went past the commands, so the marks are out of date until the menu is about
    // to open and reads them again.
    emit w.editorContextMenu()->aboutToShow();
    QVERIFY(!w.setBookmarkAction(4)->isChecked());

    w.editorContextMenu()->actions().last()->trigger(); // Clear Bookmarks
    QVERIFY(!ed.bookmark(0).set);
    QVERIFY(!w.setBookmarkAction(0)->isChecked() && !w.gotoBookmarkAction(0)->isChecked());
}

void TestMainWindow::findDialogAndWordWrapButton() {
    MainWindow& w = *m_window;
    w.appState().language = kEnglish;
    start();
    // The dialogs are made when first asked for; the window's icon is there once shown.
    QVERIFY(!w.findDialog() && !w.replaceDialog());
    QVERIFY(!w.windowIcon().isNull());
    EditorOps& ed = w.editorOps();
    ed.setText(QStringLiteral("<td>\r\n<TD class=x>"));
    w.commandAction(QStringLiteral("Find1Click"))->trigger();
    QVERIFY(w.findDialog()->isVisible());
    // Stands for a search started in the dialog. The second argument makes case count: "td" at
    // offset 1 is found, just behind the opening bracket.
    emit w.findDialog()->findRequested(QStringLiteral("td"), true, false);
    QCOMPARE(ed.selStart(), 1);
    QCOMPARE(ed.selLength(), 2);
    QCOMPARE(w.statusPanelText(1), QStringLiteral("1"));
    // The search goes on after the first match. Only "TD" is left, which differs in case, so
    // message 18 comes up instead of a selection.
    emit w.findDialog()->findRequested(QStringLiteral("td"), true, false);
    QCOMPARE(m_script->messages(), QStringList{message(18, kEnglish)});

    w.commandAction(QStringLiteral("Replace1Click"))->trigger();
    QVERIFY(w.replaceDialog()->isVisible());
    // The term stays empty although a search has been made and "td" is still selected in the
    // editor.
    QVERIFY(w.replaceDialog()->term().isEmpty());

    QAction* wrap = w.commandAction(QStringLiteral("ToolButton3Click"));
    // Read and not assumed, so the test holds whichever way wrapping is set at the start.
    const bool before = ed.wordWrap();
    QCOMPARE(wrap->isChecked(), before);
    wrap->trigger();
    QCOMPARE(ed.wordWrap(), !before);
    QCOMPARE(wrap->isChecked(), !before);
    QCOMPARE(w.statusPanelText(2), before ? QStringLiteral("WW=off") : QStringLiteral("WW=on"));
}

// The first line has two spaces, three letters and two spaces, 7 characters in all. Columns count
// from 1, so the stop after the text is 2 + 3 + 1 = 6 and the line end is 7 + 1 = 8.
void TestMainWindow::endKeyStopsAfterTheTextFirst() {
    MainWindow& w = *m_window;
    start();
    EditorOps& ed = w.editorOps();
    ed.setText(QStringLiteral("  abc  \r\n   \r\nx"));
    w.editor()->setFocus();
    QTest::keyClick(w.editor(), Qt::Key_End);
    QCOMPARE(ed.caret(), (LineColumn{1, 6})); // after "abc"
    QTest::keyClick(w.editor(), Qt::Key_End);
    QCOMPARE(ed.caret(), (LineColumn{1, 8})); // the line end
    QTest::keyClick(w.editor(), Qt::Key_End);
    QCOMPARE(ed.caret(), (LineColumn{1, 6})); // and back
    // Shift+End selects to the same stops; a blank line ends at its end.
    ed.setSelStart(0);
    QTest::keyClick(w.editor(), Qt::Key_End, Qt::ShiftModifier);
    QCOMPARE(ed.selectedText(), QStringLiteral("  abc"));
    ed.setCaret({2, 1});
    QTest::keyClick(w.editor(), Qt::Key_End);
    // Three spaces hold no text to stop after, so the first press goes straight to the line end, 3
    // + 1 = 4.
    QCOMPARE(ed.caret(), (LineColumn{2, 4}));
    // Moving the caret must not trim the trailing spaces or the blank line.
    QCOMPARE(ed.text(), QStringLiteral("  abc  \r\n   \r\nx"));
}

void TestMainWindow::altLetterOpensTheMenus() {
    MainWindow& w = *m_window;
    start();
    w.activateWindow();
    // Menu letters work only in the active window, so the test waits for the window to be active
    // before it sends keys.
    QVERIFY(QTest::qWaitForWindowActive(&w));
    const struct {
        int language;
        QStringList titles; // left to right
        Qt::Key key;
        const char* opened;
    } cases[] = {
        {kGerman,
         {u"&Datei"_s, u"&Bearbeiten"_s, u"H&TML"_s, u"&Extras"_s, u"&Hilfe"_s},
         Qt::Key_D,
         "File"},
        {kEnglish,
         {u"&File"_s, u"&Edit"_s, u"H&TML"_s, u"Ext&ras"_s, u"&Help"_s},
         Qt::Key_F,
         "File"},
        {kEnglish, {}, Qt::Key_T, "HTML"},
    };
    for (const auto& c : cases) {
        w.appState().language = c.language;
        w.applyLanguage();
        // An empty list means the language has not changed since the row before and its titles
        // were already checked.
        if (!c.titles.isEmpty()) {
            QStringList titles;
            for (QAction* a : w.menuBar()->actions())
                titles.append(a->text());
            QCOMPARE(titles, c.titles);
        }
        w.editor()->setFocus();
        QTest::keyClick(w.editor(), c.key, Qt::AltModifier);
        // Found by object name, which stays the same when the title is translated.
        auto* menu = w.findChild<QMenu*>(QString::fromLatin1(c.opened));
        QTRY_VERIFY(menu->isVisible());
        QVERIFY(w.editorOps().text().isEmpty()); // nothing typed into the document
        // An open menu would take the next key press, which is meant for the editor.
        menu->close();
    }
    // Alt+X stays Exit's in both languages: no menu takes its letter.
    w.editor()->setFocus();
    QTest::keyClick(w.editor(), Qt::Key_X, Qt::AltModifier);
    // The document is empty, so closing asks nothing and the window goes away without an answer in
    // the script.
    QTRY_VERIFY(!w.isVisible());
}

// Alt, Ctrl or Meta with a letter that no menu, button or key binding owns is not
// text: such a key once left an "m" meant for a closed dialog in the page.
void TestMainWindow::chordsThatNobodyOwnsTypeNothing() {
    MainWindow& w = *m_window;
    start();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.editorOps().setText(u"<p>x</p>"_s);
    // setText() may mark the document as changed; clearing the mark lets the check below show what
    // the keys alone did.
    w.editorOps().setModified(false);
    const struct {
        Qt::Key key;
        const char* text;
        Qt::KeyboardModifiers modifiers;
    } chords[] = {
        {Qt::Key_Q, "q", Qt::AltModifier},
        {Qt::Key_W, "w", Qt::AltModifier},
        {Qt::Key_K, "k", Qt::AltModifier},
        {Qt::Key_1, "1", Qt::AltModifier},
        {Qt::Key_M, "m", Qt::AltModifier},
        {Qt::Key_S, "s", Qt::AltModifier},
        {Qt::Key_Q, "Q", Qt::AltModifier | Qt::ShiftModifier},
        {Qt::Key_W, "w", Qt::MetaModifier},
        {Qt::Key_J, "j", Qt::ControlModifier | Qt::AltModifier},
    };
    // Both languages are tried because the marked menu letters differ between them.
    for (const int language : {kEnglish, kGerman}) {
        w.appState().language = language;
        w.applyLanguage();
        w.editor()->setFocus();
        // Puts the caret at the end, so a letter that slipped in would show there, and the
        // characters typed last are appended.
        QTest::keyClick(w.editor(), Qt::Key_End, Qt::ControlModifier);
        for (const auto& c : chords)
            QTest::sendKeyEvent(QTest::Click, w.editor(), c.key, QString::fromLatin1(c.text),
                                c.modifiers);
        QCOMPARE(w.editorOps().text(), u"<p>x</p>"_s);
        QVERIFY(!w.editorOps().modified());
        QVERIFY(!QApplication::activePopupWidget()); // and no menu opened for them
    }
    // Plain and AltGr characters are still typed, and Ctrl commands still work.
    QTest::sendKeyEvent(QTest::Click, w.editor(), Qt::Key_Q, u"q"_s, Qt::NoModifier);
    // The group switch modifier is AltGr. The "@" it produces is text and must get through, unlike
    // the chords above.
    QTest::sendKeyEvent(QTest::Click, w.editor(), Qt::Key_At, u"@"_s, Qt::GroupSwitchModifier);
    QCOMPARE(w.editorOps().text(), u"<p>x</p>q@"_s);
    QTest::keyClick(w.editor(), Qt::Key_Z, Qt::ControlModifier);
    // Only asks that the text differs, which leaves open how much one undo takes back.
    QVERIFY(w.editorOps().text() != u"<p>x</p>q@"_s);
}

void TestMainWindow::findAndReplaceLeaveTheTextAlone() {
    MainWindow& w = *m_window;
    w.appState().language = kEnglish;
    start();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    EditorOps& ed = w.editorOps();
    // The opening tag is 6 characters long, so "Neu" starts at offset 6 and "neu" at 10, behind
    // the space at 9.
    ed.setText(QStringLiteral("<body>Neu neu"));
    ed.setModified(false);

    // A find leaves the keyboard where it was (in the open find dialog), so the Enter
    // pressed for the next match never reaches the editor. (The offscreen platform
    // keeps the main window active, so another widget stands in for the dialog.)
    w.commandAction(QStringLiteral("Find1Click"))->trigger();
    QWidget* fontList = w.fontList();
    QVERIFY(fontList);
    fontList->setFocus();
    QVERIFY(fontList->hasFocus());
    // Here the second argument is false, so case is ignored and the search for "neu" stops at
    // "Neu" first.
    emit w.findDialog()->findRequested(QStringLiteral("neu"), false, false);
    QCOMPARE(ed.selStart(), 6);
    QVERIFY(fontList->hasFocus());
    emit w.findDialog()->findRequested(QStringLiteral("neu"), false, false);
    QCOMPARE(ed.selStart(), 10);
    QCOMPARE(ed.text(), QStringLiteral("<body>Neu neu"));
    w.findDialog()->close();

    // Opening and closing Replace leaves an unchanged document unchanged; Replace on a
    // selection that is no match selects the next match instead of replacing.
    w.commandAction(QStringLiteral("Replace1Click"))->trigger();
    QVERIFY(!ed.modified());
    ed.select(0, 6); // <body>
    w.replaceDialog()->setTerm(QStringLiteral("Neu"));
    w.replaceDialog()->setReplacement(QStringLiteral("Alt"));
    // The selection is the tag and no match, so this first request only moves the selection to
    // "Neu" at offset 6.
    emit w.replaceDialog()->replaceRequested(QStringLiteral("Neu"), QStringLiteral("Alt"), true,
                                             false);
    QCOMPARE(ed.text(), QStringLiteral("<body>Neu neu"));
    QCOMPARE(ed.selStart(), 6);
    QVERIFY(!ed.modified());
    // Now the selection is a match and is replaced. The lower-case "neu" stays, as case counts.
    emit w.replaceDialog()->replaceRequested(QStringLiteral("Neu"), QStringLiteral("Alt"), true,
                                             false);
    QCOMPARE(ed.text(), QStringLiteral("<body>Alt neu"));
    QVERIFY(ed.modified());
    w.replaceDialog()->close();
}

// The editor works with CR LF inside, while copied and cut text must have the line ends of the
// file it came from. Both kinds of file go through the same steps.
void TestMainWindow::clipboardCarriesTheDocumentsLineEnds() {
    MainWindow& w = *m_window;
    start();
    EditorOps& ed = w.editorOps();
    QClipboard* clipboard = QGuiApplication::clipboard();
    const struct {
        const char* name;
        QByteArray bytes;
        QString copied;
    } cases[] = {
        {"lf.html", "<p>a</p>\n<p>b</p>\n", QStringLiteral("<p>a</p>\n<p>b</p>\n")},
        {"crlf.html", "<p>a</p>\r\n<p>b</p>\r\n", QStringLiteral("<p>a</p>\r\n<p>b</p>\r\n")},
    };
    for (const auto& c : cases) {
        // Opens the file the way a drop on the editor does, so the window learns the file's line
        // ends.
        emit w.editor()->fileDropped(writeFile(QString::fromLatin1(c.name), c.bytes));
        ed.selectAll();
        w.commandAction(QStringLiteral("EditCopy"))->trigger();
        QCOMPARE(clipboard->text(), c.copied);
        // Select again for the cut, so the test does not depend on what copying does to the
        // selection.
        ed.selectAll();
        w.commandAction(QStringLiteral("EditCut"))->trigger();
        QCOMPARE(clipboard->text(), c.copied);
        QVERIFY(ed.text().isEmpty());
        // Pasted text of any style takes the editor's line ends.
        clipboard->setText(QStringLiteral("x\ny\rz\r\n"));
        w.commandAction(QStringLiteral("EditPaste"))->trigger();
        // Each of the three styles, LF, CR and CR LF, becomes one CR LF.
        QCOMPARE(ed.text(), QStringLiteral("x\r\ny\r\nz\r\n"));
        // Without this the pasted text would count as a changed document, and opening the next
        // file would ask a question the script has no answer for.
        ed.setModified(false);
    }
}

void TestMainWindow::keysReachTheWindowFromTheEditor() {
    MainWindow& w = *m_window;
    start();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.editor()->setFocus();
    QTest::keyClick(w.editor(), Qt::Key_F1);
    QCOMPARE(m_script->helpTopics, QList<int>{60});
    QTest::keyClick(w.editor(), Qt::Key_F, Qt::ControlModifier);
    QVERIFY(w.findDialog()->isVisible());
    w.editorOps().setText(QStringLiteral("ab ab"));
    // F3 repeats the last search without a dialog, so the term is put directly where it is kept.
    w.appState().state<SearchState>().lastSearchText = QStringLiteral("ab");
    // Ctrl+F has just opened the find dialog, so the editor takes the focus back before the next
    // key.
    w.editor()->setFocus();
    QTest::keyClick(w.editor(), Qt::Key_F3);
    QCOMPARE(w.editorOps().selLength(), 2);
}

void TestMainWindow::multiReplaceShowsExactlyTheChosenFile() {
    MainWindow& w = *m_window;
    w.appState().language = kEnglish;
    start();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // Can be found without opening it first because init() has called createDialogs().
    auto* files = w.findChild<TFormFiles*>();
    QVERIFY(files);
    // From here on a request for this dialog opens the real window; the other dialogs still go to
    // the script.
    m_script->shownDialog = files;
    w.editor()->setFocus();
    QTest::keyClick(w.editor(), Qt::Key_M, Qt::ControlModifier);
    // Not modal, so the key press returns while the dialog stays open, and the test can go on
    // working in it.
    QVERIFY(files->isVisible() && !files->isModal());

    // "a.html" is part of "data.html": the list item must keep its own path.
    const QString data = writeFile(QStringLiteral("data.html"), "<p>the term too</p>");
    const QString a = writeFile(QStringLiteral("a.html"), "<p>the term</p>");
    QVERIFY(!a.isEmpty() && !data.isEmpty());
    files->loadPaths({data, a});
    QCOMPARE(files->searchList()->count(), 2);
    files->edit(QStringLiteral("EditSearch"))->setText(QStringLiteral("term"));
    // Set up before the click, so it is connected when the run starts. The run goes on after
    // click() returns, and the wait allows it ten seconds.
    QSignalSpy finished(files, &TFormFiles::runFinished);
    files->button(QStringLiteral("BitBtn3"))->click();
    QVERIFY(finished.wait(10000));
    QCOMPARE(files->resultList()->count(), 2);

    // An exact match on the shown name is needed, since a search for part of it would return
    // data.html as well.
    const QList<QListWidgetItem*> items =
        files->resultList()->findItems(QStringLiteral("a.html"), Qt::MatchExactly);
    QCOMPARE(items.size(), 1);
    items.first()->setSelected(true);
    files->button(QStringLiteral("ButtonResultOpen"))->click();
    // Canonical paths are compared because one file can be reached by two spellings, for instance
    // when the temporary folder lies behind a symbolic link.
    QCOMPARE(QFileInfo(w.appState().fileName).canonicalFilePath(),
             QFileInfo(a).canonicalFilePath());
    QCOMPARE(w.editorOps().text(), QStringLiteral("<p>the term</p>"));
    QVERIFY(m_script->messages().isEmpty());
    // Nothing was written in search-only mode.
    QFile f(data);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("<p>the term too</p>"));
}

void TestMainWindow::closeWithModifiedDocumentAnsweredCancelStaysOpen() {
    MainWindow& w = *m_window;
    start();
    w.editorOps().setText(QStringLiteral("<p>changed</p>"));
    w.editorOps().setModified(true);
    // Queued before close(), because the question is asked and answered inside that call.
    m_script->addAnswer(Answer::Cancel);
    QVERIFY(!w.close());
    QVERIFY(w.isVisible());
    QCOMPARE(w.editorOps().text(), QStringLiteral("<p>changed</p>"));
    QCOMPARE(m_script->messages().size(), 1);
    // The question starts with text 21 in the language now set; what follows it is left open here.
    QVERIFY(m_script->messages().first().startsWith(message(21, w.appState().language)));
}

// Spaces, tabs and line ends alone count as blank, so nothing is asked even though the document is
// marked as changed.
void TestMainWindow::closeWithBlankDocumentAsksNothing() {
    MainWindow& w = *m_window;
    start();
    w.editorOps().setText(QStringLiteral(" \r\n\t "));
    w.editorOps().setModified(true);
    QVERIFY(w.close());
    QVERIFY(m_script->shown().isEmpty());
}

void TestMainWindow::exitAsksOnce() {
    MainWindow& w = *m_window;
    start();
    w.editorOps().setText(QStringLiteral("<p>changed</p>"));
    w.editorOps().setModified(true);
    // Only one answer is queued, so a second question on the way out, from the command or from
    // closing the window, would find none.
    m_script->addAnswer(Answer::No);
    w.commandAction(QStringLiteral("FileExit"))->trigger();
    QVERIFY(!w.isVisible());
    QCOMPARE(m_script->messages().size(), 1);
    QVERIFY(!m_script->unanswered());
    // Closing the window itself (not through Exit) still asks.
    w.show();
    // That Exit has already asked must not be remembered: the same document, shown again, brings
    // up the question a second time.
    m_script->addAnswer(Answer::Cancel);
    QVERIFY(!w.close());
    QCOMPARE(m_script->messages().size(), 2);
}

void TestMainWindow::dropOpensOnlyTheFirstFile() {
    MainWindow& w = *m_window;
    start();
    const QString first = writeFile(QStringLiteral("first.html"), "<p>first</p>");
    const QString second = writeFile(QStringLiteral("second.html"), "<p>second</p>");
    const QString third = writeFile(QStringLiteral("third.css"), "p {}");
    drop({QUrl::fromLocalFile(first), QUrl::fromLocalFile(second), QUrl::fromLocalFile(third)});
    // Three files are dropped and the first is opened; had the others been opened as well, the
    // last one's text would stand here.
    QCOMPARE(w.editorOps().text(), QStringLiteral("<p>first</p>"));
    QCOMPARE(w.appState().fileName, first);
    QCOMPARE(w.statusPanelText(3), first);
    QVERIFY(m_script->shown().isEmpty());

    // A drop on the editor asks before it replaces a changed document.
    w.editorOps().setText(QStringLiteral("<p>edited</p>"));
    w.editorOps().setModified(true);
    m_script->addAnswer(Answer::Cancel);
    emit w.editor()->fileDropped(second);
    QCOMPARE(w.editorOps().text(), QStringLiteral("<p>edited</p>"));
    // No discards the edit, so the same drop that Cancel stopped now goes through.
    m_script->addAnswer(Answer::No);
    emit w.editor()->fileDropped(second);
    QCOMPARE(w.editorOps().text(), QStringLiteral("<p>second</p>"));
    QCOMPARE(m_script->messages().size(), 2);
}

// The document is changed and no answer is queued, and the folder message must still be the only
// one: a folder is refused before any question about the document.
void TestMainWindow::dropOfFolderIsRefused() {
    MainWindow& w = *m_window;
    w.appState().language = kEnglish;
    start();
    w.editorOps().setText(QStringLiteral("<p>kept</p>"));
    w.editorOps().setModified(true);
    drop({QUrl::fromLocalFile(m_files.path())});
    QCOMPARE(m_script->messages(),
             QStringList{QStringLiteral("Cannot open file:") + m_files.path() +
                         QStringLiteral("\nIt is a folder, not a file.")});
    QCOMPARE(w.editorOps().text(), QStringLiteral("<p>kept</p>"));
    QVERIFY(w.editorOps().modified());
}

void TestMainWindow::docTypeDialogWritesTheChoiceBack() {
    DocTypeDialog dialog;
    DocTypeModel model;
    model.Language = kGerman;
    model.RadioGroup1 = 2; // the dialog starts from the first items on every showing
    // run() blocks until the dialog closes, so the checks and clicks are queued first and take
    // place inside its event loop.
    QTimer::singleShot(0, &dialog, [&dialog] {
        QCOMPARE(dialog.windowTitle(), QStringLiteral("DocType"));
        QCOMPARE(dialog.cancelButton()->text(), QStringLiteral("Abbrechen"));
        // The 2 set in the model above must not show: the first item, id 0, is checked.
        QCOMPARE(dialog.radioGroup1()->checkedId(), 0);
        dialog.radioGroup1()->button(1)->click();
        dialog.radioGroup2()->button(2)->click();
        dialog.okButton()->click();
    });
    QVERIFY(dialog.run(model));
    // Comes from the buttons with id 1 in the first group and id 2 in the second.
    QCOMPARE(model.DType, 13);

    // The same dialog and model are used again, so the captions must follow the language of each
    // run and not that of the first.
    model.Language = kEnglish;
    QTimer::singleShot(0, &dialog, [&dialog] {
        QCOMPARE(dialog.cancelButton()->text(), QStringLiteral("Cancel"));
        dialog.cancelButton()->click();
    });
    QVERIFY(!dialog.run(model));
    // Cancel does not leave the 13 of the first run in the model; it puts 0 there.
    QCOMPARE(model.DType, 0);
}

void TestMainWindow::printingFlowsOverPages() {
    // Long text flows over several pages of the PDF.
    QPrinter printer(QPrinter::HighResolution);
    // Printing to a PDF file needs no printer on the machine and leaves something to count pages
    // in.
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString pdf = m_files.filePath(QStringLiteral("print.pdf"));
    printer.setOutputFileName(pdf);
    QStringList lines;
    for (int i = 0; i < 300; ++i)
        lines.append(QStringLiteral("<p>Zeile %1 mit Umlauten äöü</p>").arg(i));
    QVERIFY(printPlainText(printer, lines.join(QStringLiteral("\r\n"))));
    QFile f(pdf);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    QVERIFY(bytes.startsWith("%PDF"));
    // The character after the word matters: the PDF also has a "/Type /Pages" object for its page
    // tree, which a plain search for "/Type /Page" would count as a page.
    QVERIFY(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") +
                bytes.count("/Type /Page ") >=
            3);
}

// Makes the application object and runs the slots. The class is declared in a .cpp file, so the
// generated moc code has to be included after it, or its Q_OBJECT parts would not link.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
