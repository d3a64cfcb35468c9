#include "filesearch/multireplace.h"
#include "kernel/textfile.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace brelto {
namespace {

QByteArray readAll(const QString& p) {
    QFile f(p);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void writeAll(const QString& p, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(p).path());
    QFile f(p);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Every file below `root`, hidden ones (the temporary files) included.
QStringList filesBelow(const QString& root) {
    QStringList out;
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        out << it.next();
    out.sort();
    return out;
}

// The file a descriptor is open on.
QString pathOf(int fd) {
    return QFileInfo(QStringLiteral("/proc/self/fd/%1").arg(fd)).symLinkTarget();
}

// Fails the write, or the sync, of the temporary file of `name`. A failed sync fails
// the sync of the whole file system first, which a batch then follows up file by file.
FileWriteCalls failFor(const QString& name, int error, bool atWrite) {
    FileWriteCalls calls;
    const auto hit = [name](int fd) {
        return QFileInfo(pathOf(fd)).fileName().startsWith(u'.' + name + u'.');
    };
    if (atWrite) {
        calls.write = [hit, error](int fd, const char* data, size_t size) -> ssize_t {
            if (hit(fd)) {
                errno = error;
                return -1;
            }
            return ::write(fd, data, size);
        };
    } else {
        calls.syncfs = [error](int) {
            errno = error;
            return -1;
        };
        calls.fsync = [hit, error](int fd) {
            if (hit(fd)) {
                errno = error;
                return -1;
            }
            return ::fsync(fd);
        };
    }
    return calls;
}

// Many files in several folders, a symbolic link and a new file: each ends up with its
// new bytes and its own mode, the link stays a link, and nothing else is left behind.
TEST(AtomicWriteBatch, PutsEveryStagedFileInPlace) {
    QTemporaryDir dir;
    QStringList paths;
    for (int i = 0; i < 300; ++i) {
        paths << dir.filePath(QStringLiteral("d%1/f%2.html").arg(i % 7).arg(i));
        writeAll(paths.back(), "old " + QByteArray::number(i));
    }
    ::chmod(QFile::encodeName(paths[5]).constData(), 0640);
    const QString link = dir.filePath(QStringLiteral("link.html"));
    ASSERT_EQ(
        ::symlink(QFile::encodeName(paths[9]).constData(), QFile::encodeName(link).constData()), 0);
    const QString fresh = dir.filePath(QStringLiteral("d0/new.html"));

    AtomicWriteBatch batch;
    for (int i = 0; i < 300; ++i) {
        if (i != 9) {
            ASSERT_EQ(batch.stage(paths[i], "new " + QByteArray::number(i)), QString());
        }
    }
    ASSERT_EQ(batch.stage(link, "through the link"), QString());
    ASSERT_EQ(batch.stage(fresh, "fresh"), QString());
    // Nothing is replaced before the commit.
    EXPECT_EQ(readAll(paths[0]), QByteArray("old 0"));
    EXPECT_EQ(batch.count(), 301);

    const QStringList outcome = batch.commit();
    EXPECT_EQ(outcome, QStringList(301, QString()));
    EXPECT_EQ(batch.count(), 0);
    for (int i = 0; i < 300; ++i) {
        if (i != 9) {
            EXPECT_EQ(readAll(paths[i]), "new " + QByteArray::number(i));
        }
    }
    EXPECT_EQ(readAll(paths[9]), QByteArray("through the link"));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(readAll(fresh), QByteArray("fresh"));
    EXPECT_EQ(QFile::permissions(paths[5]), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser |
                                                QFile::WriteUser | QFile::ReadGroup);
    EXPECT_EQ(filesBelow(dir.path()).size(), 302);
}

// A file that fails while staged or while synced keeps its old bytes and leaves no
// temporary file; the files before and after it in the batch are written all the same.
TEST(AtomicWriteBatch, AFailureInTheMiddleTouchesOnlyThatFile) {
    struct Case {
        const char* name;
        bool atWrite;
        int error;
        const char* reason;
    };
    const Case cases[] = {
        {"full disk while staging", true, ENOSPC,
         "It cannot be written (No space left on device)."},
        {"failed sync", false, EIO, "It cannot be written (Input/output error)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        QStringList paths;
        for (const char* name : {"a.html", "b.html", "c.html"}) {
            paths << dir.filePath(QString::fromLatin1(name));
            writeAll(paths.back(), "old");
        }
        const ScopedFileWriteCalls failing(failFor(QStringLiteral("b.html"), c.error, c.atWrite));
        AtomicWriteBatch batch;
        QStringList staged;
        for (const QString& p : paths)
            staged << batch.stage(p, "new");
        const QStringList outcome = batch.commit();
        if (c.atWrite) {
            EXPECT_EQ(staged, (QStringList{{}, QString::fromUtf8(c.reason), {}}));
            EXPECT_EQ(outcome, QStringList(2, QString()));
        } else {
            EXPECT_EQ(staged, QStringList(3, QString()));
            EXPECT_EQ(outcome, (QStringList{{}, QString::fromUtf8(c.reason), {}}));
        }
        EXPECT_EQ(readAll(paths[0]), QByteArray("new"));
        EXPECT_EQ(readAll(paths[1]), QByteArray("old"));
        EXPECT_EQ(readAll(paths[2]), QByteArray("new"));
        EXPECT_EQ(filesBelow(dir.path()), QStringList(paths));
    }
}

// New bytes handed over a piece at a time arrive whole, however small or large the
// pieces; a write that fails on the way, or a producer that gives up, leaves the old file
// and no temporary file.
TEST(AtomicWriteBatch, StagesNewBytesPieceByPiece) {
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("a.html"));
    const QString b = dir.filePath(QStringLiteral("b.html"));
    const QString c = dir.filePath(QStringLiteral("c.html"));
    for (const QString& p : {a, b, c})
        writeAll(p, "old");
    QByteArray want;
    const QByteArray large(700 * 1024, 'L');
    const auto produce = [&](const AtomicWriteBatch::ByteSink& put) {
        want.clear();
        for (int i = 0; i < 100000; ++i) {
            const QByteArray piece = QByteArray::number(i % 10);
            want += piece;
            if (!put(piece)) return false;
        }
        want += large;
        return put(large) && put({});
    };
    AtomicWriteBatch batch;
    ASSERT_EQ(batch.stage(a, produce), QString());
    {
        const ScopedFileWriteCalls failing(failFor(QStringLiteral("b.html"), ENOSPC, true));
        EXPECT_EQ(batch.stage(b, produce),
                  QStringLiteral("It cannot be written (No space left on device)."));
    }
    EXPECT_FALSE(batch
                     .stage(c,
                            [](const AtomicWriteBatch::ByteSink& put) {
                                put("given up");
                                return false;
                            })
                     .isEmpty());
    EXPECT_EQ(batch.stagedBytes(), want.size());
    EXPECT_EQ(batch.commit(), QStringList{QString()});
    EXPECT_EQ(readAll(a), want);
    EXPECT_EQ(readAll(b), QByteArray("old"));
    EXPECT_EQ(readAll(c), QByteArray("old"));
    EXPECT_EQ(filesBelow(dir.path()), (QStringList{a, b, c}));
}

// A batch given up (the run was stopped or the batch dropped) changes nothing.
TEST(AtomicWriteBatch, DiscardedBatchLeavesEveryFileAsItWas) {
    QTemporaryDir dir;
    const QString p = dir.filePath(QStringLiteral("a.html"));
    writeAll(p, "old");
    {
        AtomicWriteBatch batch;
        ASSERT_EQ(batch.stage(p, "new"), QString());
        ASSERT_EQ(batch.stage(dir.filePath(QStringLiteral("b.html")), "new"), QString());
    }
    EXPECT_EQ(readAll(p), QByteArray("old"));
    EXPECT_EQ(filesBelow(dir.path()), QStringList{p});
}

// A killed run's temporary files are recognised by their name and the lock their process
// held: one whose process is gone is removed; one a live batch holds, one of another
// program's name pattern and one whose process id a running process has are not.
TEST(AtomicWriteBatch, ALaterSweepRemovesOnlyTheTemporaryFilesOfAGoneProcess) {
    QTemporaryDir dir;
    const QString p = dir.filePath(QStringLiteral("a.html"));
    writeAll(p, "old");
    AtomicWriteBatch live;
    ASSERT_EQ(live.stage(p, "new"), QString());
    const QStringList staged = filesBelow(dir.path());
    ASSERT_EQ(staged.size(), 2);
    EXPECT_TRUE(
        QFileInfo(staged[0]).fileName().contains(QStringLiteral(".brelto-%1.").arg(::getpid())));

    const pid_t gone = ::fork(); // a process id that no process has once it is waited for
    if (gone == 0) ::_exit(0);
    ASSERT_GT(gone, 0);
    ::waitpid(gone, nullptr, 0);
    const QString orphan = dir.filePath(QStringLiteral(".a.html.brelto-%1.abcd1234.tmp").arg(gone));
    const QString running = dir.filePath(QStringLiteral(".a.html.brelto-1.abcd1234.tmp"));
    const QString foreign = dir.filePath(QStringLiteral(".a.html.abcd1234.tmp"));
    for (const QString& f : {orphan, running, foreign})
        writeAll(f, "half");

    const BatchSweep sweep = sweepBatchTemporaries({dir.path()});
    EXPECT_EQ(sweep.removed, QStringList{orphan});
    EXPECT_EQ(sweep.leftAlone, QStringList{running});
    EXPECT_EQ(live.commit(), QStringList{QString()});
    EXPECT_EQ(readAll(p), QByteArray("new"));
    EXPECT_EQ(filesBelow(dir.path()), (QStringList{foreign, running, p}));
}

// In a run, a file whose write fails inside a batch is reported for itself and left
// as it was; the files written with it keep their new content and undo restores them.
TEST(MultiReplaceFiles, AFileFailingInsideABatchIsReportedAlone) {
    QTemporaryDir dir;
    QStringList paths;
    for (int i = 0; i < 5; ++i) {
        paths << dir.filePath(QStringLiteral("p%1.html").arg(i));
        writeAll(paths.back(), "a term b");
    }
    const ScopedFileWriteCalls failing(failFor(QStringLiteral("p2.html"), EIO, false));
    filesearch::RunRequest req;
    req.files = paths;
    req.options.search = QStringLiteral("term");
    req.options.replacement = QStringLiteral("word");
    req.options.searchOnly = false;
    req.keepUndo = true;
    QList<filesearch::FileReport> reports;
    req.onFile = [&](const filesearch::FileReport& f, qsizetype, qsizetype) { reports.append(f); };
    const filesearch::RunResult r = filesearch::runFiles(req);
    ASSERT_EQ(reports.size(), 5);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(reports[i].written, i != 2);
        EXPECT_EQ(readAll(paths[i]), QByteArray(i == 2 ? "a term b" : "a word b"));
    }
    EXPECT_EQ(reports[2].problem, filesearch::Problem::WriteFailed);
    EXPECT_TRUE(reports[2].stopsRun);
    EXPECT_TRUE(r.stopped);
    EXPECT_EQ(r.filesWritten, 4);
    EXPECT_EQ(r.matchCount, 4);
    EXPECT_EQ(filesBelow(dir.path()), paths);
    const filesearch::UndoResult undone = filesearch::undoRun(r.undo);
    EXPECT_EQ(undone.restored.size(), 4);
    for (const QString& p : paths)
        EXPECT_EQ(readAll(p), QByteArray("a term b"));
}

} // namespace
} // namespace brelto
