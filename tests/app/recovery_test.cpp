#include "app/diskchange.h"
#include "app/recovery.h"
#include "app/recoverykeeper.h"

#include "editor/textbuffer.h"
#include "kernel/appstate.h"
#include "kernel/highlighter.h"
#include "kernel/privatefolder.h"
#include "kernel/scriptedinteraction.h"
#include "kernel/textfile.h"
#include "lang/messages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QTemporaryDir>

#include <cerrno>
#include <deque>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace brelto {
namespace {

const QDateTime kTime =
    QDateTime::fromString(QStringLiteral("2026-03-01T10:20:30.456Z"), Qt::ISODateWithMs);

QByteArray copyBytes(const QString& documentPath, const QString& text,
                     const QDateTime& time = kTime, const TextFormat& format = {}) {
    RecoveryHeader header;
    header.documentPath = documentPath;
    header.savedAt = time;
    header.format = format;
    return encodeRecoveryCopy(header, text.toUtf8());
}

QString lockOf(const QString& copyPath) {
    return copyPath.chopped(int(qstrlen(".recovery"))) + QStringLiteral(".lock");
}

mode_t modeOf(const QString& path) {
    struct stat st {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    return st.st_mode & 07777;
}

TEST(RecoveryFormat, KeepsPathTimeFormatAndTextExactly) {
    struct Case {
        const char* name;
        QString path;
        TextFormat format;
        QString text;
    };
    const Case cases[] = {
        {"untitled and empty", {}, {}, {}},
        {"umlauts, CR LF, a character beyond 16 bits",
         QStringLiteral("/home/ü ser/Seite 1.html"),
         {Encoding::Windows1252, false, LineEnd::CrLf, {}},
         QStringLiteral("<p>Grüße € \U0001F600</p>\r\n\r\nEnde")},
        // Every character that could end a header line or a value inside the path.
        {"a path with a line end, '=' and '%'",
         QStringLiteral("/tmp/odd\nname%41=x\r.htm"),
         {Encoding::Named, false, LineEnd::Lf, QStringLiteral("KOI8-R")},
         QStringLiteral("length=5\n\nBreltoRecovery 1\n")},
        {"UTF-16 with its mark",
         QStringLiteral("/w/a.css"),
         {Encoding::Utf16BE, true, LineEnd::CrLf, {}},
         QStringLiteral("a{}")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray bytes = copyBytes(c.path, c.text, kTime, c.format);
        qsizetype start = 0;
        const std::optional<RecoveryHeader> header = parseRecoveryHeader(bytes, &start);
        ASSERT_TRUE(header);
        EXPECT_EQ(header->documentPath, c.path);
        EXPECT_EQ(header->savedAt, kTime);
        EXPECT_EQ(header->format, c.format);
        EXPECT_EQ(header->textBytes, c.text.toUtf8().size());
        EXPECT_EQ(bytes.size() - start, header->textBytes);
        EXPECT_EQ(decodeRecoveryText(bytes), std::optional<QString>(c.text));
    }
}

TEST(RecoveryFormat, RefusesAnythingThatIsNotAWholeCopy) {
    const QByteArray good = copyBytes(QStringLiteral("/a.html"), QStringLiteral("Hallo"));
    const QByteArray head = "BreltoRecovery 1\nfile=/a.html\ntime=2026-03-01T10:20:30.456Z\n";
    const std::pair<const char*, QByteArray> cases[] = {
        {"empty", {}},
        {"some other file", "<html>\n<body>\n"},
        {"another version", "BreltoRecovery 2\n" + good.mid(17)},
        {"header cut short", good.left(30)},
        {"no time", "BreltoRecovery 1\nlength=0\n\n"},
        {"a time that is none", "BreltoRecovery 1\ntime=yesterday\nlength=0\n\n"},
        {"no length", head + "\nHallo"},
        {"a negative length", head + "length=-1\n\n"},
        {"a length beyond any document", head + "length=99999999999\n\n"},
        {"a line without a value", head + "length=5\nbroken\n\nHallo"},
        {"text cut short", good.chopped(1)},
        {"text running on", good + "!"},
        {"text that is no UTF-8", head + "length=2\n\n\xff\xfe"},
        {"a header that never ends", head + "x=" + QByteArray(70000, 'a') + "\nlength=0\n\n"},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(decodeRecoveryText(bytes));
    }
    EXPECT_TRUE(decodeRecoveryText(good));
}

TEST(RecoveryFolderPath, FollowsTheStateHome) {
    const QByteArray saved = qgetenv("XDG_STATE_HOME");
    qputenv("XDG_STATE_HOME", "/var/x/state");
    EXPECT_EQ(recoveryFolderPath(), QStringLiteral("/var/x/state/brelto/recovery"));
    // A relative value is ignored, as the base-directory rules say.
    qputenv("XDG_STATE_HOME", "relative/state");
    EXPECT_EQ(recoveryFolderPath(),
              QDir::homePath() + QStringLiteral("/.local/state/brelto/recovery"));
    qunsetenv("XDG_STATE_HOME");
    EXPECT_EQ(recoveryFolderPath(),
              QDir::homePath() + QStringLiteral("/.local/state/brelto/recovery"));
    if (!saved.isNull()) qputenv("XDG_STATE_HOME", saved);
}

class RecoveryFolder : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        folder = dir.filePath(QStringLiteral("state/brelto/recovery"));
    }
    // A copy left by an instance that no longer runs: its lock names a process that
    // does not exist.
    QString leaveCopy(const QString& id, const QByteArray& bytes, bool withLock = true) {
        EXPECT_TRUE(QDir().mkpath(folder));
        const QString path = folder + u'/' + id + QStringLiteral(".recovery");
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        if (withLock) {
            QFile lock(folder + u'/' + id + QStringLiteral(".lock"));
            EXPECT_TRUE(lock.open(QIODevice::WriteOnly));
            lock.write("999999999\nbrelto\n\n");
        }
        return path;
    }
    QStringList entries() const {
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                      QDir::Name);
    }

    QTemporaryDir dir;
    QString folder;
};

// Under umask 000 too: nothing of it is open to others, its lock file included.
TEST_F(RecoveryFolder, OwnCopyIsPrivateLockedAndGoesWithTheInstance) {
    const mode_t oldMask = ::umask(0);
    QString copy;
    {
        RecoveryCopyFile file(folder);
        copy = file.path();
        RecoverySnapshot snapshot;
        snapshot.documentPath = QStringLiteral("/p/index.html");
        snapshot.utf8Text = "Grüße";
        ASSERT_EQ(file.write(snapshot, kTime), QString());
        EXPECT_EQ(modeOf(folder), mode_t(0700));
        EXPECT_EQ(modeOf(dir.filePath(QStringLiteral("state/brelto"))), mode_t(0700));
        EXPECT_EQ(modeOf(dir.filePath(QStringLiteral("state"))), mode_t(0700));
        EXPECT_EQ(modeOf(copy), mode_t(0600));
        EXPECT_EQ(modeOf(lockOf(copy)), mode_t(0600));
        QFile f(copy);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(decodeRecoveryText(f.readAll()), std::optional<QString>(QStringLiteral("Grüße")));
        // Its instance runs: nobody else may take it.
        EXPECT_TRUE(claimLeftCopies(folder).empty());
        file.remove();
        EXPECT_FALSE(QFile::exists(copy));
        // Someone clears the state folder meanwhile: the next write makes it again.
        ASSERT_TRUE(QDir(dir.filePath(QStringLiteral("state"))).removeRecursively());
        ASSERT_EQ(file.write(snapshot, kTime), QString());
        EXPECT_TRUE(claimLeftCopies(folder).empty());
    }
    // A clean end keeps the copy only when nothing removed it: the lock goes either way.
    ::umask(oldMask);
    EXPECT_EQ(entries(), QStringList{QFileInfo(copy).fileName()});
    EXPECT_EQ(claimLeftCopies(folder).size(), 1u);
}

TEST_F(RecoveryFolder, LeftCopiesAreOfferedNewestFirstAndClaimedOnce) {
    leaveCopy(QStringLiteral("1-old"),
              copyBytes(QStringLiteral("/a.html"), QStringLiteral("A"), kTime.addSecs(-60)));
    leaveCopy(QStringLiteral("2-new"), copyBytes({}, QStringLiteral("B"), kTime), false);
    const mode_t oldMask = ::umask(0);
    std::vector<LeftCopy> copies = claimLeftCopies(folder);
    ::umask(oldMask);
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_EQ(copies[0].header.documentPath, QString());
    EXPECT_EQ(copies[1].header.documentPath, QStringLiteral("/a.html"));
    // The claims' locks are as private as an instance's own.
    EXPECT_EQ(modeOf(lockOf(copies[0].path)), mode_t(0600));
    EXPECT_EQ(modeOf(lockOf(copies[1].path)), mode_t(0600));
    EXPECT_EQ(readLeftCopy(copies[1]), std::optional<QString>(QStringLiteral("A")));
    // Another instance starting meanwhile sees them taken.
    EXPECT_TRUE(claimLeftCopies(folder).empty());
    removeLeftCopy(copies[0]);
    copies.clear();
    EXPECT_EQ(entries(), QStringList{QStringLiteral("1-old.recovery")});
    EXPECT_EQ(claimLeftCopies(folder).size(), 1u);
}

TEST_F(RecoveryFolder, LocksOfGoneInstancesWithoutACopyAreCleared) {
    // An instance that ended without letting its locks go: one with a copy, one without.
    leaveCopy(QStringLiteral("with"), copyBytes({}, QStringLiteral("A"), kTime), false);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        QLockFile with(folder + QStringLiteral("/with.lock"));
        QLockFile without(folder + QStringLiteral("/without.lock"));
        ::_exit(with.tryLock(0) && without.tryLock(0) ? 0 : 1); // as a signal ends it
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_EQ(status, 0);
    // A running instance's lock without a copy yet is held, and stays.
    QLockFile running(folder + QStringLiteral("/running.lock"));
    ASSERT_TRUE(running.tryLock(0));
    ASSERT_TRUE(entries().contains(QStringLiteral("without.lock")));

    std::vector<LeftCopy> copies = claimLeftCopies(folder);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(entries(), (QStringList{QStringLiteral("running.lock"), QStringLiteral("with.lock"),
                                      QStringLiteral("with.recovery")}));
    removeLeftCopy(copies[0]);
    EXPECT_EQ(entries(), QStringList{QStringLiteral("running.lock")});
}

TEST_F(RecoveryFolder, JunkIsPassedOverAndLeftAlone) {
    const QByteArray good = copyBytes(QStringLiteral("/a.html"), QStringLiteral("Hallo"));
    leaveCopy(QStringLiteral("junk"),
              "\x7f"
              "ELF\x02\x01\x01 binary",
              false);
    leaveCopy(QStringLiteral("empty"), {}, false);
    leaveCopy(QStringLiteral("cut"), good.chopped(2), false);
    leaveCopy(QStringLiteral("good"), good, false);
    ASSERT_TRUE(QDir(folder).mkdir(QStringLiteral("folder.recovery")));
    ASSERT_TRUE(QFile::link(folder + QStringLiteral("/good.recovery"),
                            folder + QStringLiteral("/link.recovery")));
    const QStringList before = entries();

    std::vector<LeftCopy> copies = claimLeftCopies(folder);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_TRUE(copies[0].path.endsWith(QStringLiteral("/good.recovery")));
    copies.clear();
    // Every file is where it was, and no lock was left behind for the junk.
    EXPECT_EQ(entries(), before);
}

TEST_F(RecoveryFolder, AFolderThatCannotBeUsedIsReportedNotFatal) {
    // A file where the folder should be.
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("state/brelto"))));
    QFile blocker(folder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QString problem;
    EXPECT_TRUE(claimLeftCopies(folder, &problem).empty());
    EXPECT_FALSE(problem.isEmpty());
    RecoveryCopyFile file(folder);
    EXPECT_FALSE(file.write(RecoverySnapshot{}, kTime).isEmpty());
}

// A folder others may write to could hold copies they planted, and would show them
// what the user types: nothing is offered from it or written to it, and the reason is
// given.
TEST_F(RecoveryFolder, AFolderOthersMayWriteToIsRefused) {
    const struct {
        const char* name;
        const char* opened; // below `dir`, made writable by all
        mode_t mode;
    } cases[] = {
        {"the recovery folder", "/state/brelto/recovery", 0777},
        {"its brelto folder, by its group", "/state/brelto", 0770},
        {"the state folder", "/state", 0777},
        {"a folder above the state folder", "", 0777},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(QDir(dir.filePath(QStringLiteral("state"))).removeRecursively());
        // Planted while it was open; its lock names a process that is gone.
        const QString planted =
            leaveCopy(QStringLiteral("1-planted"),
                      copyBytes(dir.filePath(QStringLiteral("page.html")), QStringLiteral("x")));
        const QString opened = dir.path() + QLatin1String(c.opened);
        ASSERT_EQ(::chmod(QFile::encodeName(opened).constData(), c.mode), 0);
        const QStringList before = entries();
        const QString reason =
            QStringLiteral("Other users may write to %1 (mode 0%2).").arg(opened).arg(c.mode, 0, 8);

        QString problem;
        EXPECT_TRUE(claimLeftCopies(folder, &problem).empty());
        EXPECT_EQ(problem, reason);
        RecoveryCopyFile file(folder);
        RecoverySnapshot snapshot;
        snapshot.utf8Text = "secret";
        EXPECT_EQ(file.write(snapshot, kTime), reason);
        EXPECT_EQ(entries(), before); // not even a lock
        EXPECT_TRUE(QFile::exists(planted));
        ASSERT_EQ(::chmod(QFile::encodeName(opened).constData(), 0700), 0);
    }
    // The same for a folder that is another user's.
    EXPECT_TRUE(recoveryFolderProblem(folder, currentUser(), kEnglish).isEmpty());
    EXPECT_TRUE(recoveryFolderProblem(folder, currentUser() + 1, kEnglish)
                    .contains(QStringLiteral("belongs to another user")));
}

// An instance keeps its lock while it runs; a folder opened to others meanwhile gets no
// more of its text.
TEST_F(RecoveryFolder, AFolderOpenedWhileRunningGetsNoMoreText) {
    RecoveryCopyFile file(folder);
    RecoverySnapshot snapshot;
    snapshot.utf8Text = "first";
    ASSERT_EQ(file.write(snapshot, kTime), QString());
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0777), 0);
    snapshot.utf8Text = "second";
    EXPECT_TRUE(file.write(snapshot, kTime).contains(QStringLiteral("Other users may write")));
    QFile f(file.path());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(decodeRecoveryText(f.readAll()), std::optional<QString>(QStringLiteral("first")));
}

// A copy only the user could have written is offered as their text: never one that
// others may write to, nor one of another user's.
TEST_F(RecoveryFolder, CopiesThatAreNotTheUsersOwnAreNeverOffered) {
    const QByteArray bytes = copyBytes(QStringLiteral("/a.html"), QStringLiteral("Hallo"));
    const QString own = leaveCopy(QStringLiteral("own"), bytes, false);
    const QString open = leaveCopy(QStringLiteral("open"), bytes, false);
    ASSERT_EQ(::chmod(QFile::encodeName(open).constData(), 0666), 0);
    const QString groups = leaveCopy(QStringLiteral("groups"), bytes, false);
    ASSERT_EQ(::chmod(QFile::encodeName(groups).constData(), 0660), 0);
    // Only root can give a file away; other users run the rest.
    const bool asRoot = ::geteuid() == 0;
    const QString foreign = leaveCopy(QStringLiteral("foreign"), bytes, false);
    if (asRoot) {
        ASSERT_EQ(::chown(QFile::encodeName(foreign).constData(), 4242, 4242), 0);
    }
    const QStringList before = entries();

    std::vector<LeftCopy> copies = claimLeftCopies(folder);
    QStringList offered;
    for (const LeftCopy& copy : copies)
        offered.append(QFileInfo(copy.path).fileName());
    offered.sort();
    EXPECT_EQ(offered, asRoot ? QStringList{QStringLiteral("own.recovery")}
                              : (QStringList{QStringLiteral("foreign.recovery"),
                                             QStringLiteral("own.recovery")}));
    copies.clear();
    EXPECT_EQ(entries(), before);
    EXPECT_TRUE(QFile::exists(own));
}

TEST_F(RecoveryFolder, AFullDiskLeavesNoCopyAndNoTemporaryFile) {
    RecoveryCopyFile file(folder);
    FileWriteCalls calls;
    calls.write = [](int, const char*, size_t) -> ssize_t {
        errno = ENOSPC;
        return -1;
    };
    const ScopedFileWriteCalls full(calls);
    RecoverySnapshot snapshot;
    snapshot.utf8Text = "text";
    EXPECT_FALSE(file.write(snapshot, kTime).isEmpty());
    EXPECT_FALSE(QFile::exists(file.path()));
    for (const QString& name : entries())
        EXPECT_FALSE(name.endsWith(QStringLiteral(".tmp"))) << name.toStdString();
}

TEST_F(RecoveryFolder, KeeperWritesTheNewestTextAndRemovesTheCopyWhenClean) {
    int edits = 0;
    bool modified = true;
    AppState app;
    app.fileName = message(0, kEnglish);
    RecoveryKeeper keeper(folder, [&]() -> std::optional<RecoverySnapshot> {
        if (!modified) return std::nullopt;
        return snapshotOf(app, QByteArray::number(++edits));
    });
    // Requests far quicker than the disk: each waiting one is replaced by the next.
    for (int i = 0; i < 200; ++i)
        keeper.takeSnapshot();
    keeper.waitForIdle();
    auto copyText = [&]() -> std::optional<QString> {
        QFile f(keeper.copyPath());
        if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
        return decodeRecoveryText(f.readAll());
    };
    EXPECT_EQ(copyText(), std::optional<QString>(QStringLiteral("200")));
    {
        QFile f(keeper.copyPath());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // The untitled name is not a path.
        EXPECT_EQ(parseRecoveryHeader(f.readAll(), nullptr)->documentPath, QString());
    }
    modified = false;
    keeper.updateNow();
    EXPECT_FALSE(QFile::exists(keeper.copyPath()));
    modified = true;
    keeper.updateNow();
    EXPECT_TRUE(copyText());
    keeper.discard();
    EXPECT_FALSE(QFile::exists(keeper.copyPath()));
}

// Answers each recovery question in turn and records what it showed.
class OfferScript : public ScriptedInteraction {
public:
    bool runDialog(DialogModel& model) override {
        auto& offer = dynamic_cast<RecoveryOffer&>(model);
        shownFiles.append(offer.FileName + u'|' + QString::number(offer.Number) + u'/' +
                          QString::number(offer.Count));
        if (beforeAnswer) beforeAnswer();
        offer.Choice = choices.empty() ? RecoveryOffer::Later : choices.front();
        if (!choices.empty()) choices.pop_front();
        if (offer.Choice == RecoveryOffer::Later) {
            offer.reject();
            return false;
        }
        return true;
    }
    std::deque<int> choices;
    QStringList shownFiles;
    std::function<void()> beforeAnswer;
};

class RecoveryOfferFlow : public RecoveryFolder {
protected:
    QString offer(const std::function<void()>& keepRestored = {}) {
        CommandContext ctx{editor, ui, app};
        return offerRecoveryCopies(ctx, folder, keepRestored);
    }
    TextBuffer editor;
    OfferScript ui;
    AppState app;
};

TEST_F(RecoveryOfferFlow, DiscardLaterAndRestoreEachDoWhatTheySay) {
    const TextFormat latin{Encoding::Windows1252, false, LineEnd::CrLf, {}};
    const QString first =
        leaveCopy(QStringLiteral("1-a"), copyBytes({}, QStringLiteral("A"), kTime));
    const QString second =
        leaveCopy(QStringLiteral("2-b"),
                  copyBytes(QStringLiteral("/w/b.html"), QStringLiteral("B"), kTime.addSecs(-1)));
    const QString third = leaveCopy(QStringLiteral("3-c"), copyBytes(QStringLiteral("/w/style.css"),
                                                                     QStringLiteral("c {}\r\nü"),
                                                                     kTime.addSecs(-2), latin));
    app.language = kEnglish;
    ui.choices = {RecoveryOffer::Discard, RecoveryOffer::Later, RecoveryOffer::Restore};
    bool keptFirst = false;
    EXPECT_EQ(offer([&] { keptFirst = QFile::exists(third); }), QString());

    EXPECT_EQ(ui.shownFiles,
              (QStringList{QStringLiteral("Untitled|1/3"), QStringLiteral("/w/b.html|2/3"),
                           QStringLiteral("/w/style.css|3/3")}));
    EXPECT_FALSE(QFile::exists(first));
    EXPECT_TRUE(QFile::exists(second));
    EXPECT_FALSE(QFile::exists(third));
    EXPECT_TRUE(keptFirst); // the window keeps its own copy before the old one goes
    EXPECT_EQ(editor.text(), QStringLiteral("c {}\r\nü"));
    EXPECT_TRUE(editor.modified());
    EXPECT_EQ(app.fileName, QStringLiteral("/w/style.css"));
    EXPECT_EQ(app.format, latin);
    EXPECT_EQ(app.highlighter, Highlighter::Css);
    editor.undo(); // nothing to undo into the document before
    EXPECT_EQ(editor.text(), QStringLiteral("c {}\r\nü"));
    // Only the copy kept for later is left, with no lock.
    EXPECT_EQ(entries(), QStringList{QStringLiteral("2-b.recovery")});
}

TEST_F(RecoveryOfferFlow, AfterARestoreTheOthersWaitForTheNextStart) {
    leaveCopy(QStringLiteral("1-a"), copyBytes({}, QStringLiteral("A"), kTime));
    leaveCopy(QStringLiteral("2-b"), copyBytes({}, QStringLiteral("B"), kTime.addSecs(-1)));
    ui.choices = {RecoveryOffer::Restore};
    offer();
    EXPECT_EQ(ui.shownFiles.size(), 1);
    EXPECT_EQ(editor.text(), QStringLiteral("A"));
    EXPECT_EQ(app.fileName, message(0, app.language));
    EXPECT_EQ(entries(), QStringList{QStringLiteral("2-b.recovery")});
}

TEST_F(RecoveryOfferFlow, AKeptDocumentOrAnUnreadableCopyKeepsTheCopy) {
    const QString copy = leaveCopy(QStringLiteral("1-a"), copyBytes({}, QStringLiteral("A")));
    // The open document has changes of its own, and the user keeps them (Cancel).
    editor.setText(QStringLiteral("mine"));
    editor.setModified(true);
    ui.choices = {RecoveryOffer::Restore};
    ui.addAnswer(Answer::Cancel);
    offer();
    EXPECT_EQ(editor.text(), QStringLiteral("mine"));
    EXPECT_TRUE(QFile::exists(copy));

    // Cut short between the question and the answer: told, and kept.
    ui.choices = {RecoveryOffer::Restore};
    ui.beforeAnswer = [&] { QFile(copy).resize(QFileInfo(copy).size() - 1); };
    offer();
    EXPECT_EQ(editor.text(), QStringLiteral("mine"));
    EXPECT_TRUE(QFile::exists(copy));
    ASSERT_FALSE(ui.messages().isEmpty());
    EXPECT_TRUE(ui.messages().back().contains(QStringLiteral("cannot be read")));
}

// A restored text grew from the file as it was when the copy was written: a file
// another program changed after that is not overwritten without a question, even where
// it set the file's modification time back to before the copy.
TEST_F(RecoveryOfferFlow, SaveAsksWhenTheFileChangedAfterTheCopy) {
    const QString page = dir.filePath(QStringLiteral("page.html"));
    const QDateTime old = QDateTime::currentDateTimeUtc().addSecs(-3600);
    struct Case {
        const char* name;
        qint64 copyAfterSecs; // when the copy was written, after the file's last change
        bool timeSetBack;     // the file's modification time set to long before the copy
        bool asks;
    };
    for (const Case& c :
         {Case{"copy written after the file's change", 60, false, false},
          Case{"file changed after the copy", -60, false, true},
          Case{"file changed after the copy, its time set back", -60, true, true}}) {
        SCOPED_TRACE(c.name);
        QFile file(page);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("<p>disk</p>");
        ASSERT_TRUE(file.flush()); // a later flush would stamp the time of now
        if (c.timeSetBack) {
            ASSERT_TRUE(file.setFileTime(old, QFileDevice::FileModificationTime));
        }
        file.close();
        const QDateTime copyTime = QDateTime::currentDateTimeUtc().addSecs(c.copyAfterSecs);
        leaveCopy(QStringLiteral("1-a"), copyBytes(page, QStringLiteral("<p>mine</p>"), copyTime));
        ui.choices = {RecoveryOffer::Restore};
        offer();
        ASSERT_EQ(app.fileName, page);
        const qsizetype before = ui.messages().size();
        ui.addAnswer(Answer::No);
        CommandContext ctx{editor, ui, app};
        EXPECT_EQ(mayOverwriteFileOnDisk(ctx, page), !c.asks);
        EXPECT_EQ(ui.messages().size() - before, c.asks ? 1 : 0);
        editor.setModified(false);
    }
}

TEST(RecoveryOfferTexts, FollowTheLanguage) {
    RecoveryOffer offer;
    offer.FileName = QStringLiteral("/a.html");
    offer.Time = recoveryTimeText(kTime, kGerman);
    offer.Count = 2;
    offer.Language = kGerman;
    EXPECT_EQ(offer.restoreText(), QStringLiteral("&Wiederherstellen"));
    EXPECT_TRUE(offer.explanation().contains(QStringLiteral("(1 von 2)")));
    EXPECT_TRUE(offer.explanation().contains(QStringLiteral("/a.html")));
    EXPECT_TRUE(offer.Time.contains(QStringLiteral(".2026 ")));
    offer.Language = kEnglish;
    EXPECT_EQ(offer.laterText(), QStringLiteral("&Later"));
    EXPECT_TRUE(offer.explanation().contains(QStringLiteral("(1 of 2)")));
    // A script chooses through the field; nothing outside the three choices.
    EXPECT_TRUE(offer.setField(QStringLiteral("Choice"), QStringLiteral("2")));
    EXPECT_FALSE(offer.setField(QStringLiteral("Choice"), QStringLiteral("3")));
    EXPECT_EQ(offer.Choice, RecoveryOffer::Discard);
}

} // namespace
} // namespace brelto
