// Recovery copies as a user meets them: an instance killed with unsaved edits, the
// next start offering them back, and the copy going once the edits are saved or
// dropped.
#include "app/recovery.h"
#include "app/recoverykeeper.h"
#include "app/ui/mainwindow.h"
#include "app/ui/quitsignals.h"
#include "app/ui/recoverydialog.h"
#include "app/ui/windowrecovery.h"
#include "editor/ui/sourceeditor.h"
#include "kernel/scriptedinteraction.h"
#include "kernel/ui/icons.h"
#include "lang/messages.h"

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <csignal>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>

using namespace brelto;

namespace {

// The child: a window that types into its document and waits to be killed.
const char kChildTyping[] = "BRELTO_TEST_RECOVERY_TYPING";
// The path of the document the child opens; an empty value means an untitled one.
const char kChildFile[] = "BRELTO_TEST_RECOVERY_FILE";
// Set: the child ends on signals as the program does, and its copy would only be written
// long after its typing, so that only the end can write it.
const char kChildSignals[] = "BRELTO_TEST_RECOVERY_SIGNALS";
constexpr int kTestDelay = 30; // milliseconds; the program waits seconds

// A dialog it is told to show opens its real window and `act` works it from the
// keyboard; every other question is answered by the script.
class Script : public ScriptedInteraction {
public:
    // Notes each request before answering it, so a test can tell that nothing was offered as well
    // as what was. The real window opens only when `act` is set and the names match; otherwise the
    // script's answer is used.
    bool runDialog(DialogModel& model) override {
        offered.append(model.dialogName());
        if (act && realView && realView->dialogName() == model.dialogName()) {
            // Queued first, because run() below blocks until the dialog closes; the timer fires
            // once the dialog's loop is running.
            QTimer::singleShot(0, [this] {
                if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                    act(dialog);
            });
            return realView->run(model);
        }
        return ScriptedInteraction::runDialog(model);
    }
    QStringList offered;
    // Points into the window's recovery part, so it is valid only as long as that window;
    // startWindow sets it again for each new one.
    DialogView* realView = nullptr;
    std::function<void(QDialog*)> act;
};

// Everything that shapes the start is set before show(): the recovery folder, the short delay, the
// view for the offer and the file to open. The wait ends after 20 seconds at the latest and the
// window is returned even then, so callers check started() themselves.
std::unique_ptr<MainWindow> startWindow(Script* script, const QString& file = {}) {
    auto window = std::make_unique<MainWindow>(script);
    window->enableRecovery(recoveryFolderPath());
    window->recovery()->keeper().setDelay(kTestDelay);
    if (script) script->realView = &window->recovery()->dialog();
    if (!file.isEmpty()) window->setStartupFile(file);
    window->show();
    QElapsedTimer clock;
    clock.start();
    while (!window->started() && clock.elapsed() < 20000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    return window;
}

// The text the copy holds, or nothing when there is no copy.
std::optional<QString> copyText(const QString& path) {
    // A file that cannot be opened counts as no copy, which keeps "no copy" apart from a copy of
    // an empty text.
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    return decodeRecoveryText(f.readAll());
}

// Starts the child on `file` (none: untitled), which types `typing`; returns the text
// its document then holds, or nothing when it did not get that far.
QString startTypingChild(QProcess& child, const QString& file, const QString& typing,
                         bool endsOnSignals) {
    // Starts from this process's environment, so the child inherits the temporary config and state
    // folders and its copies land where the tests look.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kChildTyping), typing);
    env.insert(QString::fromLatin1(kChildFile), file);
    if (endsOnSignals) env.insert(QString::fromLatin1(kChildSignals), QStringLiteral("1"));
    // The child needs no display of its own; its window takes key events all the same.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(env);
    // Starts this same test program again; main() sees the typing variable and goes to childMain
    // instead of the tests.
    child.start(QCoreApplication::applicationFilePath(), {});
    QByteArray out;
    // Output may arrive in pieces, so it is gathered up to the first line end. The loop also ends
    // when the child exits or is silent for 30 seconds, and the next check then sees an incomplete
    // answer.
    while (!out.contains('\n') && child.waitForReadyRead(30000))
        out += child.readAllStandardOutput();
    if (!out.startsWith("ready ")) {
        qWarning("child: %s", out.constData());
        return {};
    }
    // Skips the six characters of "ready " and the line end. The text travels as hex because it
    // can hold line ends of its own, which would cut the answer short, and letters outside ASCII:
    // "ü" travels as c3bc.
    return QString::fromUtf8(QByteArray::fromHex(out.mid(6).trimmed()));
}

// The child's whole life: open the document, type, make sure the copy is in the state the parent
// expects, report the text, then wait to be ended. A wrong copy ends it with 1 before the report,
// so the parent gets no text back.
int childMain(int argc, char** argv) {
    QApplication app(argc, argv);
    // As the program names itself: not the name of its executable.
    QApplication::setApplicationName(QStringLiteral("Brelto"));
    setupIconTheme();
    const bool endsOnSignals = qEnvironmentVariableIsSet(kChildSignals);
    std::optional<QuitOnSignals> quitOnSignals;
    // Built only on request and after the application; without it a signal would end the child at
    // once, with no code run on the way out.
    if (endsOnSignals) quitOnSignals.emplace();
    ScriptedInteraction script;
    auto window = std::make_unique<MainWindow>(&script);
    window->enableRecovery(recoveryFolderPath());
    // An hour for the signal case, so no timer can write the copy during the test; otherwise the
    // short delay, so the copy is there soon.
    window->recovery()->keeper().setDelay(endsOnSignals ? 3600 * 1000 : kTestDelay);
    window->setStartupFile(qEnvironmentVariable(kChildFile));
    window->show();
    QElapsedTimer clock;
    clock.start();
    while (!window->started() && clock.elapsed() < 20000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    QTest::keyClicks(window->editor(), qEnvironmentVariable(kChildTyping));
    const QString text = window->editorOps().text();
    const QString copy = window->recovery()->keeper().copyPath();
    // Waits for the copy to catch up with the typing. In the signal case none is due, so the loop
    // is skipped.
    while (!endsOnSignals && copyText(copy) != text && clock.elapsed() < 20000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    // The signal case demands that no copy exists yet, the other that the copy holds exactly the
    // typed text. Without the first, a copy found after the signal would prove nothing.
    if (copyText(copy) != (endsOnSignals ? std::nullopt : std::optional<QString>(text))) return 1;
    std::printf("ready %s\n", text.toUtf8().toHex().constData());
    // Output to a pipe is buffered, and the parent waits for this line while the child stays in
    // its event loop; without the flush both would wait.
    std::fflush(stdout);
    const int code = QApplication::exec(); // until killed, or ended by a signal
    // Reached after a signal that ended the loop, but never after SIGKILL. The window goes while
    // the application still exists, and the exit code from the loop is passed on.
    window.reset();
    return code;
}

} // namespace

// Each test gets a new script and an emptied state folder, and starts its windows through
// startWindow. Two tests use a second process, as only that can really be killed or sent a signal;
// the others put a copy in the folder by hand or watch the one of their own window.
class TestRecovery : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void killedInstanceIsOfferedBack_data();
    void killedInstanceIsOfferedBack();
    void offerIsWorkedFromTheKeyboard_data();
    void offerIsWorkedFromTheKeyboard();
    void copyFollowsTheUnsavedState_data();
    void copyFollowsTheUnsavedState();
    void windowGoneWithoutCloseKeepsTheLastEdit();
    void signalKeepsTheEditsOfTheLastSeconds_data();
    void signalKeepsTheEditsOfTheLastSeconds();
    void badFolderNeverStopsTheStart_data();
    void badFolderNeverStopsTheStart();

private:
    QString writeFile(const QString& name, const QByteArray& bytes);
    QStringList folderEntries() const;
    void leaveCopy(const QString& documentPath, const QString& text);

    QTemporaryDir m_config;
    QTemporaryDir m_state;
    QTemporaryDir m_files;
    // The recovery folder inside m_state; it may not exist until a window or a test makes it.
    QString m_folder;
    // Declared before m_window, so that it is destroyed after it: the window holds a pointer to
    // the script.
    std::unique_ptr<Script> m_script;
    std::unique_ptr<MainWindow> m_window;
};

void TestRecovery::initTestCase() {
    QVERIFY(m_config.isValid() && m_state.isValid() && m_files.isValid());
    // The environment comes first, because the folder path asked for below depends on it, and so
    // do the child processes.
    qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
    qputenv("XDG_STATE_HOME", m_state.path().toUtf8());
    m_folder = recoveryFolderPath();
    setupIconTheme();
}

void TestRecovery::init() {
    // English, whatever the machine's locale, and an empty recovery folder.
    QDir(m_config.path()).mkpath(QStringLiteral("dederoze"));
    QFile settings(m_config.filePath(QStringLiteral("dederoze/Html.ini")));
    QVERIFY(settings.open(QIODevice::WriteOnly));
    // Fifteen empty lines put the 1 on the sixteenth, the line that sets the language.
    settings.write(QByteArray("\r\n").repeated(15) + "1\r\n");
    settings.close();
    // Removes the state folder itself, not just what is in it: an earlier row may have left a file
    // in the recovery folder's place or opened the permissions, and a new folder has neither.
    QDir(m_state.path()).removeRecursively();
    QDir().mkpath(m_state.path());
    m_script = std::make_unique<Script>();
}

void TestRecovery::cleanup() {
    // The window goes first, as it may still use the script while it is being destroyed.
    m_window.reset();
    m_script.reset();
}

QString TestRecovery::writeFile(const QString& name, const QByteArray& bytes) {
    const QString path = m_files.filePath(name);
    QFile f(path);
    // A write that stops short counts as a failure too. The result is then an empty path.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) return {};
    return path;
}

QStringList TestRecovery::folderEntries() const {
    // Hidden entries are included, so a leftover of any name shows up, and sorting by name makes
    // two listings comparable.
    return QDir(m_folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                    QDir::Name);
}

// Leaves a copy like that of an instance that is gone: a header with the document's path and the
// current time, then the text as UTF-8, and no running process behind it. Callers rely on the
// fixed file name to see whether the copy was kept.
void TestRecovery::leaveCopy(const QString& documentPath, const QString& text) {
    QDir().mkpath(m_folder);
    RecoveryHeader header;
    header.documentPath = documentPath;
    header.savedAt = QDateTime::currentDateTimeUtc();
    QFile f(m_folder + QStringLiteral("/1-gone.recovery"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(encodeRecoveryCopy(header, text.toUtf8()));
}

void TestRecovery::killedInstanceIsOfferedBack_data() {
    // Both cases matter because an untitled document has no path to come back to and must get its
    // usual title again.
    QTest::addColumn<bool>("titled");
    QTest::newRow("a file") << true;
    QTest::newRow("untitled") << false;
}

// The program killed with unsaved edits; the next start gives them back.
void TestRecovery::killedInstanceIsOfferedBack() {
    QFETCH(bool, titled);
    const QString file =
        titled ? writeFile(QStringLiteral("page.html"), "<p>Grüße</p>\n") : QString();
    QProcess child;
    const QString typed = startTypingChild(child, file, QStringLiteral("<b>neu</b>"), false);
    QVERIFY(typed.contains(QStringLiteral("<b>neu</b>")));

    // While it runs, another instance leaves its copy alone.
    m_window = startWindow(m_script.get());
    QVERIFY(m_window->started());
    // The child is still alive, so its copy is in use and must not be offered.
    QVERIFY(m_script->offered.isEmpty());
    // Closed before the kill, so that the files found afterwards are those of the child.
    m_window.reset();

    child.kill(); // SIGKILL: nothing of the program runs any more
    QVERIFY(child.waitForFinished(10000));
    // One copy in all: the killed child could not remove its own, and the second window left none
    // behind.
    QCOMPARE(folderEntries().filter(QStringLiteral(".recovery")).size(), 1);

    m_script = std::make_unique<Script>(); // answers the offer with its default, Restore
    m_window = startWindow(m_script.get());
    QCOMPARE(m_script->offered, QStringList{QStringLiteral("RecoveryOffer")});
    QCOMPARE(m_window->editorOps().text(), typed);
    QVERIFY(m_window->editorOps().modified());
    // The restored document takes its old path again, so that a save would go to the same file; an
    // untitled one gets the standard title.
    QCOMPARE(m_window->appState().fileName,
             titled ? QFileInfo(file).absoluteFilePath() : message(0, kEnglish));
    QCOMPARE(m_window->statusPanelText(3), m_window->appState().fileName);
    // The dead instance's copy is gone; this one keeps the restored text in its own.
    const QString own = m_window->recovery()->keeper().copyPath();
    // Read without waiting: the restored text must already be in the new instance's own copy once
    // the start is over, as the old copy is gone by then.
    QCOMPARE(copyText(own), std::optional<QString>(typed));
    QCOMPARE(folderEntries().filter(QStringLiteral(".recovery")),
             QStringList{QFileInfo(own).fileName()});
}

void TestRecovery::signalKeepsTheEditsOfTheLastSeconds_data() {
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGHUP") << int(SIGHUP);
}

// Ended by a signal right after typing, long before its copy was due: the copy is written
// on the way out, the lock goes, and the next start gives the edits back.
void TestRecovery::signalKeepsTheEditsOfTheLastSeconds() {
    QFETCH(int, signal);
    const QString file = writeFile(QStringLiteral("page.html"), "<p>Grüße</p>\n");
    QProcess child;
    const QString typed = startTypingChild(child, file, QStringLiteral("<i>zuletzt</i>"), true);
    QVERIFY(typed.contains(QStringLiteral("<i>zuletzt</i>")));
    // Confirms from outside that nothing has been written yet, so the copy found later was made on
    // the way out.
    QVERIFY(folderEntries().filter(QStringLiteral(".recovery")).isEmpty());

    QCOMPARE(::kill(pid_t(child.processId()), signal), 0);
    QVERIFY(child.waitForFinished(20000));
    // A process that dies of the signal itself would count as crashed; a normal exit shows that it
    // was caught and the program left in order.
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    // The shell's convention for an end by signal: SIGTERM, 15, gives 143 and SIGHUP, 1, gives
    // 129.
    QCOMPARE(child.exitCode(), 128 + signal);
    const QStringList left = folderEntries();
    // Only one entry may remain, so a lock left beside the copy would fail here.
    QCOMPARE(left.size(), 1);
    QVERIFY2(left.first().endsWith(QStringLiteral(".recovery")), qPrintable(left.join(u' ')));

    m_window = startWindow(m_script.get());
    QCOMPARE(m_script->offered, QStringList{QStringLiteral("RecoveryOffer")});
    QCOMPARE(m_window->editorOps().text(), typed);
    QVERIFY(m_window->editorOps().modified());
}

void TestRecovery::offerIsWorkedFromTheKeyboard_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("restored");
    QTest::addColumn<bool>("kept");
    // The three keys cover the outcomes: restored and the copy gone, not restored but kept, and
    // neither.
    QTest::newRow("Enter restores") << int(Qt::Key_Return) << 0 << true << false;
    QTest::newRow("Escape keeps it for later") << int(Qt::Key_Escape) << 0 << false << true;
    QTest::newRow("Alt+D discards") << int(Qt::Key_D) << int(Qt::AltModifier) << false << false;
}

void TestRecovery::offerIsWorkedFromTheKeyboard() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, restored);
    QFETCH(bool, kept);
    // This file is never created; the offer has to name the path from the copy's header even so.
    const QString page = m_files.filePath(QStringLiteral("gone.html"));
    leaveCopy(page, QStringLiteral("<p>left</p>"));
    QString shown;
    // Set before the window starts, because the offer comes up during the start; with `act` set
    // the script opens the real dialog.
    m_script->act = [&](QDialog* dialog) {
        shown = dialog->windowTitle() + u'|' +
                dialog->findChild<QLabel*>(QStringLiteral("Explanation"))->text();
        // Keyboard shortcuts such as Alt+D reach only an active window, so the keys wait until it
        // is one.
        dialog->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        QTest::keyClick(dialog, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    };
    m_window = startWindow(m_script.get());
    QVERIFY(m_window->started());
    QVERIFY(shown.startsWith(QStringLiteral("Restore unsaved changes|")));
    QVERIFY(shown.contains(page));
    QCOMPARE(m_window->editorOps().text() == QStringLiteral("<p>left</p>"), restored);
    // The restored text counts as unsaved, since it exists in no file; without a restore the new
    // document is unchanged.
    QCOMPARE(m_window->editorOps().modified(), restored);
    QCOMPARE(QFile::exists(m_folder + QStringLiteral("/1-gone.recovery")), kept);
}

void TestRecovery::copyFollowsTheUnsavedState_data() {
    QTest::addColumn<QString>("step");
    QTest::addColumn<bool>("kept");
    // In these rows the edits are saved or given up, so the copy has no more use; a cancelled
    // close leaves them unsaved and the copy has to stay.
    QTest::newRow("save") << "save" << false;
    QTest::newRow("undo to the saved text") << "undo" << false;
    QTest::newRow("No at close") << "close-no" << false;
    QTest::newRow("Cancel at close") << "close-cancel" << true;
}

void TestRecovery::copyFollowsTheUnsavedState() {
    QFETCH(QString, step);
    QFETCH(bool, kept);
    const QString file = writeFile(QStringLiteral("doc.html"), "<p>saved</p>\n");
    m_window = startWindow(m_script.get(), file);
    QVERIFY(m_window->started());
    const QString copy = m_window->recovery()->keeper().copyPath();
    QTest::keyClicks(m_window->editor(), QStringLiteral("x"));
    // Waits for the first copy to be written; without it, a missing file at the end could mean
    // that none was ever made.
    QTRY_COMPARE(copyText(copy), std::optional<QString>(m_window->editorOps().text()));

    if (step == u"save") {
        m_window->commandAction(QStringLiteral("FileSave"))->trigger();
        QVERIFY(!m_window->editorOps().modified());
    } else if (step == u"undo") {
        m_window->editor()->undo();
        QVERIFY(!m_window->editorOps().modified());
    } else {
        // The answer must be queued before close() asks its question about the unsaved text.
        m_script->addAnswer(step == u"close-no" ? Answer::No : Answer::Cancel);
        m_window->close();
        // Cancel leaves the window open, No lets it close, so its visibility matches the fate of
        // the copy.
        QCOMPARE(m_window->isVisible(), kept);
    }
    // Lets the keeper finish what it has begun, so that the file check sees the final state and
    // not one halfway.
    m_window->recovery()->keeper().waitForIdle();
    QCOMPARE(QFile::exists(copy), kept);
    if (!kept) {
        // Nothing comes back once the instance is gone.
        m_window.reset();
        // The whole folder is compared, so neither a late copy nor any other file may remain once
        // the window is destroyed.
        QCOMPARE(folderEntries(), QStringList());
    }
}

void TestRecovery::windowGoneWithoutCloseKeepsTheLastEdit() {
    m_window = startWindow(m_script.get());
    QVERIFY(m_window->started());
    // Lengthened after the start and before the typing: a minute is far more than the test takes,
    // so the timer cannot write the copy.
    m_window->recovery()->keeper().setDelay(60000); // the edit is still waiting
    QTest::keyClicks(m_window->editor(), QStringLiteral("late"));
    const QString copy = m_window->recovery()->keeper().copyPath();
    QVERIFY(!QFile::exists(copy));
    // Destroys the window without close(), so nobody is asked about the text; the waiting edit has
    // to be written on this path too.
    m_window.reset();
    QCOMPARE(copyText(copy), std::optional<QString>(QStringLiteral("late")));
}

void TestRecovery::badFolderNeverStopsTheStart_data() {
    QTest::addColumn<QString>("bad");
    QTest::newRow("junk copies") << "junk";
    QTest::newRow("a file where the folder is") << "file";
    QTest::newRow("a state folder others may write to") << "open";
}

void TestRecovery::badFolderNeverStopsTheStart() {
    QFETCH(QString, bad);
    // Creates just the parent, since in one row a plain file takes the folder's place.
    QDir().mkpath(QFileInfo(m_folder).absolutePath());
    QStringList junk;
    if (bad == u"junk") {
        QDir().mkpath(m_folder);
        // The binary row gives its length because its first byte is zero, and a length found by
        // looking for the end would make it empty. The cut copy promises 100 bytes of text but has
        // 5, and notes.txt does not have the ending of a copy.
        const std::pair<const char*, QByteArray> files[] = {
            {"binary.recovery", QByteArray("\x00\x01\x02\xff", 4)},
            {"empty.recovery", {}},
            {"cut.recovery", "BreltoRecovery 1\ntime=2026-01-01T00:00:00Z\nlength=100\n\nshort"},
            {"notes.txt", "hello"}};
        for (const auto& [name, bytes] : files) {
            QFile f(m_folder + u'/' + QLatin1String(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        }
        junk = folderEntries();
    } else if (bad == u"open") {
        // Someone else's text, planted where the user's copies go.
        leaveCopy(m_files.filePath(QStringLiteral("page.html")), QStringLiteral("planted"));
        // Sets read, write and execute for everybody, which is the mode 0777 in the expected
        // message. The copy put there is well formed, so only the permissions can keep it from
        // being offered.
        QVERIFY(QFile::setPermissions(m_state.path(), QFileDevice::Permissions(0x7777)));
        junk = folderEntries();
    } else {
        // Opening it for writing creates an empty file under the folder's name, so no folder can
        // be made there.
        QFile f(m_folder);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    m_window = startWindow(m_script.get());
    QVERIFY(m_window->started());
    QVERIFY(m_script->offered.isEmpty());
    if (bad == u"junk") {
        // Unreadable files are left as they were, neither offered nor deleted, and this start
        // leaves nothing of its own yet.
        QCOMPARE(folderEntries(), junk);
        return;
    }
    // Said quietly, once, and never in a box: typing goes on.
    const QString told = m_window->statusBar()->currentMessage();
    // The first letter is left out so that both "Recovery" and "recovery" match.
    QVERIFY(told.contains(QStringLiteral("ecovery")));
    if (bad == u"open")
        QCOMPARE(told, QStringLiteral("No recovery copies are offered or kept: Other users may "
                                      "write to %1 (mode 0777).")
                           .arg(m_state.path()));
    QTest::keyClicks(m_window->editor(), QStringLiteral("ab"));
    // Five delays, 150 ms, give a copy ample time to fall due, so a further attempt would show up
    // in the checks below.
    QTest::qWait(5 * kTestDelay);
    m_window->recovery()->keeper().waitForIdle();
    QApplication::processEvents();
    // The same message still stands after the typing, and the empty list below shows that no box
    // came up either.
    QCOMPARE(m_window->statusBar()->currentMessage(), told);
    QVERIFY(m_script->messages().isEmpty());
    QCOMPARE(m_window->editorOps().text(), QStringLiteral("ab"));
    // Nothing of the typing went there.
    if (bad == u"open") QCOMPARE(folderEntries(), junk);
}

// Written out instead of the usual macro, because the child has to branch off before an
// application is created: childMain makes its own, and a process can have just one.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsSet(kChildTyping)) return childMain(argc, argv);
    QApplication app(argc, argv);
    TestRecovery test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_recovery.moc"
