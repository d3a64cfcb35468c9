/*
 * Runs a real main window over one page file that the tests overwrite, replace or delete behind
 * it, and checks what the window asks, what the editor holds and what ends up on disk. A test
 * queues its answers in the scripted interaction before the step that raises the question, then
 * counts the boxes shown. The two temporary folders and the file path last for the whole run;
 * window, script and page are set up and cleared around each test. Most steps reach the window
 * through activate(), while the watcher test relies on the window really being active.
 */
#include "app/recentfiles.h"
#include "app/ui/mainwindow.h"
#include "kernel/scriptedinteraction.h"
#include "kernel/sizelimit.h"
#include "kernel/textfile.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

using namespace brelto;
using namespace Qt::StringLiterals;

// The window and the file it has open, changed behind its back.
class TestDiskChanges : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void externalChangeOffersReload_data();
    void externalChangeOffersReload();
    void saveAfterExternalChangeAsks();
    void deletedFileIsWrittenAnewOnSave();
    void watcherFollowsTheFileThroughRenames();
    void fileOverTheLimitIsRefusedEverywhere_data();
    void fileOverTheLimitIsRefusedEverywhere();

private:
    // Opens the file, as a drop does, with `bytes` in it.
    void open(const QByteArray& bytes);
    bool put(const QByteArray& bytes);
    QByteArray onDisk() const;
    // The window gets the focus back.
    void activate();

    QTemporaryDir m_config;
    QTemporaryDir m_files;
    QString m_file;
    // The window is built on a raw pointer to this object, so the script has to outlive it; being
    // declared first, it is also destroyed last.
    std::unique_ptr<ScriptedInteraction> m_script;
    std::unique_ptr<MainWindow> m_window;
};

void TestDiskChanges::initTestCase() {
    QVERIFY(m_config.isValid() && m_files.isValid());
    // Set before any window exists, so that the settings come from the temporary folder and not
    // from the user's own.
    qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
    m_file = m_files.filePath(u"page.html"_s);
}

void TestDiskChanges::init() {
    // English, whatever the machine's locale.
    QDir(m_config.path()).mkpath(u"dederoze"_s);
    QFile settings(m_config.filePath(u"dederoze/Html.ini"_s));
    QVERIFY(settings.open(QIODevice::WriteOnly));
    settings.write(QByteArray("\r\n").repeated(15) + "1\r\n");
    settings.close();
    m_script = std::make_unique<ScriptedInteraction>();
    m_window = std::make_unique<MainWindow>(m_script.get());
    m_window->show();
    // Start-up finishes only once the event loop runs, so this waits for it, and no test acts on a
    // half-started window.
    QTRY_VERIFY(m_window->started());
}

void TestDiskChanges::cleanup() {
    // Window first, since it still holds the pointer to the script.
    m_window.reset();
    m_script.reset();
    QFile::remove(m_file);
}

void TestDiskChanges::open(const QByteArray& bytes) {
    QVERIFY(put(bytes));
    m_window->openDroppedFile(m_file);
    QCOMPARE(m_window->appState().fileName, m_file);
}

bool TestDiskChanges::put(const QByteArray& bytes) {
    QFile f(m_file);
    // Truncates and rewrites the same file in place, unlike writeFileAtomic, which puts a new file
    // under the name. The bytes reach the disk when f closes at the return.
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray TestDiskChanges::onDisk() const {
    QFile f(m_file);
    // The marker keeps a missing file apart from an empty one in a failed comparison.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void TestDiskChanges::activate() {
    QEvent event(QEvent::WindowActivate);
    QCoreApplication::sendEvent(m_window.get(), &event);
    QCoreApplication::processEvents(); // the look is queued behind the activation
}

void TestDiskChanges::externalChangeOffersReload_data() {
    QTest::addColumn<bool>("edited");
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<QString>("text");
    // The disk has LF and the editor CR LF, so the expected texts end in CR LF. The edited text
    // has no line end, because setText replaces the whole page.
    QTest::newRow("unedited, Yes reloads") << false << Answer::Yes << u"<p>theirs</p>\r\n"_s;
    QTest::newRow("unedited, No keeps") << false << Answer::No << u"<p>one</p>\r\n"_s;
    QTest::newRow("edited, Yes reloads") << true << Answer::Yes << u"<p>theirs</p>\r\n"_s;
    QTest::newRow("edited, No keeps the edits") << true << Answer::No << u"<p>mine</p>"_s;
}

void TestDiskChanges::externalChangeOffersReload() {
    QFETCH(bool, edited);
    QFETCH(Answer, answer);
    QFETCH(QString, text);
    open("<p>one</p>\n");
    if (edited) m_window->editorOps().setText(u"<p>mine</p>"_s);
    activate(); // nothing changed yet
    QVERIFY(m_script->shown().isEmpty());

    QVERIFY(writeFileAtomic(m_file, "<p>theirs</p>\n").isEmpty()); // as a checkout does
    // Queued before the activation, because the question is asked and answered inside it.
    m_script->addAnswer(answer);
    activate();
    QCOMPARE(m_script->shown().size(), 1);
    QCOMPARE(m_script->shown()[0].kind, u"question"_s);
    QVERIFY(m_script->shown()[0].text.contains(m_file));
    QCOMPARE(m_window->editorOps().text(), text);
    // Only edits that were kept count as modified. A reload clears the flag, and answering No on
    // an unedited page leaves it clear although the disk now differs.
    QCOMPARE(m_window->editorOps().modified(), edited && answer == Answer::No);
    activate(); // one question per change
    QCOMPARE(m_script->shown().size(), 1);
}

void TestDiskChanges::saveAfterExternalChangeAsks() {
    open("<p>one</p>\n");
    m_window->editorOps().setText(u"<p>mine</p>"_s);
    // No activation follows, so the save itself has to notice the change.
    QVERIFY(put("<p>theirs</p>\n"));
    m_script->addAnswer(Answer::No);
    m_window->commandAction(u"FileSave"_s)->trigger();
    QCOMPARE(m_script->shown().size(), 1);
    QVERIFY(m_script->shown()[0].text.contains(u"Overwrite"_s));
    // No must leave both sides alone: their text on disk, and the edits still marked as unsaved.
    QCOMPARE(onDisk(), QByteArray("<p>theirs</p>\n"));
    QVERIFY(m_window->editorOps().modified());

    m_script->addAnswer(Answer::Yes);
    m_window->commandAction(u"FileSave"_s)->trigger();
    QCOMPARE(m_script->shown().size(), 2);
    QCOMPARE(onDisk(), QByteArray("<p>mine</p>"));
    activate(); // the program's own save is no news
    QCOMPARE(m_script->shown().size(), 2);
}

void TestDiskChanges::deletedFileIsWrittenAnewOnSave() {
    open("<p>one</p>\n");
    QVERIFY(QFile::remove(m_file));
    activate();
    QCOMPARE(m_script->shown().size(), 1);
    // A plain message, not a question, so no answer is queued for it.
    QCOMPARE(m_script->shown()[0].kind, u"message"_s);
    QVERIFY(m_script->shown()[0].text.contains(u"deleted"_s));
    QCOMPARE(m_window->editorOps().text(), u"<p>one</p>\r\n"_s);
    m_window->commandAction(u"FileSave"_s)->trigger();
    QCOMPARE(m_script->shown().size(), 1);
    // The save asks nothing, as no file is there to overwrite, and turns the editor's CR LF back
    // into the LF the page was opened with.
    QCOMPARE(onDisk(), QByteArray("<p>one</p>\n"));
}

// The watcher reports a change while the window has the focus, also after the file was
// replaced by a rename (which ends the watch of the old one); the program's own save
// is no news.
void TestDiskChanges::watcherFollowsTheFileThroughRenames() {
    open("<p>one</p>\n");
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    // The second round shows that the watch was set anew after the first rename. The first text is
    // 11 bytes, as long as the page it replaces, so a look at the size alone would miss it.
    for (const QByteArray& bytes : {QByteArray("<p>two</p>\n"), QByteArray("<p>three!</p>\n")}) {
        const qsizetype before = m_script->shown().size();
        m_script->addAnswer(Answer::Yes);
        QVERIFY(writeFileAtomic(m_file, bytes).isEmpty());
        QTRY_COMPARE(m_script->shown().size(), before + 1);
        QCOMPARE(m_window->editorOps().text(),
                 QString::fromUtf8(bytes).replace(u"\n"_s, u"\r\n"_s));
    }
    m_window->editorOps().setText(u"<p>mine</p>"_s);
    m_window->commandAction(u"FileSave"_s)->trigger();
    QTest::qWait(500); // longer than the watcher gathers its reports
    // Two boxes from the two rounds above, none from the save.
    QCOMPARE(m_script->shown().size(), 2);
}

void TestDiskChanges::fileOverTheLimitIsRefusedEverywhere_data() {
    QTest::addColumn<QString>("way");
    for (const char* way : {"open", "drop", "recent"})
        QTest::newRow(way) << QString::fromLatin1(way);
}

void TestDiskChanges::fileOverTheLimitIsRefusedEverywhere() {
    QFETCH(QString, way);
    const QString big = m_files.filePath(u"big.html"_s);
    {
        // The block closes the file, so all 2000 bytes are on disk before the window looks at it.
        QFile f(big);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(2000, 'a'));
    }
    // Listed before the open, after which the window shows the list.
    AddRecentFile(m_window->appState().state<RecentFiles>(), big);
    open("<p>kept</p>");
    // Set after the small page is open. 1K is 1024 bytes, which the 2000-byte file exceeds.
    qputenv(kSizeLimitVariable, "1K");
    if (way == u"open"_s) {
        m_script->addFile(big);
        m_window->commandAction(u"FileOpen"_s)->trigger();
    } else if (way == u"drop"_s) {
        m_window->openDroppedFile(big);
    } else {
        QAction* item = nullptr;
        // The entry is found by the full path in its status tip, so its place in the list does not
        // matter.
        for (int i = 0; i < kRecentFileCount; ++i)
            if (m_window->recentFileAction(i)->statusTip() == big)
                item = m_window->recentFileAction(i);
        QVERIFY(item);
        item->trigger();
    }
    // The variable belongs to the whole process, and a failing check below returns at once, so it
    // is cleared before them.
    qunsetenv(kSizeLimitVariable);
    const QStringList messages = m_script->messages();
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages[0].contains(big) && messages[0].contains(u"larger than 1 KiB"_s),
             qPrintable(messages[0]));
    // A refusal must leave the open document and its name as they were.
    QCOMPARE(m_window->editorOps().text(), u"<p>kept</p>"_s);
    QCOMPARE(m_window->appState().fileName, m_file);
}

QTEST_MAIN(TestDiskChanges)
#include "tst_diskchanges.moc"
