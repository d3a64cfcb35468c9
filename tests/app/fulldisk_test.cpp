/*
 * Checks that a save which fails for want of space, quota or a device error leaves the old file
 * byte for byte, reports the reason and leaves no temporary file. One test fills a real 64 KiB
 * file system and is skipped where mounting is not allowed. The others put replacement write,
 * fsync and close calls under the save functions through ScopedFileWriteCalls, for as long as that
 * object lives. The old contents are always written and read back before the trouble starts, so
 * that there is something to compare with.
 */
#include "app/recentfiles.h"
#include "kernel/textfile.h"
#include "settings/settingsfile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

namespace brelto {
namespace {

// A file that cannot be opened yields a marker instead of empty bytes, so a lost file does not
// pass for an empty one.
QByteArray readBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

bool writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    // QFile buffers what it is given, so only the flush shows whether the system took the bytes.
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.flush();
}

// Bytes that differ from one position to the next, so a cut or shifted copy shows.
QByteArray pattern(qsizetype size, char seed) {
    // The step of 7 has no factor in common with 26, so the letters repeat only after 26 bytes.
    // Seed 1 starts "bip" and seed 2 "cjq": old and new contents differ at each position, even
    // when their sizes are equal.
    QByteArray out(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        out[i] = char('a' + (i * 7 + seed) % 26);
    return out;
}

// A real file system of 64 KiB, mounted for as long as the object lives.
class SmallFileSystem {
public:
    // Mounting needs privileges that a test run often lacks. A failure is kept in m_problem and
    // the object stays usable, so the test can skip itself with the reason.
    SmallFileSystem() {
        if (!m_dir.isValid()) {
            m_problem = QStringLiteral("no temporary folder");
            return;
        }
        const QByteArray native = QFile::encodeName(m_dir.path());
        if (::mount("tmpfs", native.constData(), "tmpfs", 0, "size=64k,mode=0700") != 0) {
            m_problem = QStringLiteral("mounting a 64 KiB tmpfs is not allowed here (%1); the "
                                       "simulated full disk still runs")
                            .arg(QString::fromLocal8Bit(std::strerror(errno)));
            return;
        }
        m_mounted = true;
    }
    ~SmallFileSystem() {
        // The destructor body runs before m_dir is destroyed, so the mount is gone when
        // QTemporaryDir removes the folder. MNT_DETACH takes it out of the tree even while
        // something in it is still open.
        if (m_mounted) ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
    }
    // A copy would unmount the same folder a second time.
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    bool mounted() const { return m_mounted; }
    QString problem() const { return m_problem; }
    QString filePath(const QString& name) const { return m_dir.filePath(name); }
    QStringList files() const { return QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden); }

    // Takes every free byte, so that the next write of even one byte fails.
    bool fill() const {
        QFile filler(filePath(QStringLiteral("filler")));
        // Unbuffered, so that the result of each write comes from the file system and not from
        // QFile's own buffer, which would take bytes that have no room on the disk.
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return false;
        const QByteArray block(512, 'f');
        while (filler.write(block) > 0) {
        }
        // Whatever part of a page is left takes single bytes.
        while (filler.write("f", 1) > 0) {
        }
        return true;
    }

private:
    QTemporaryDir m_dir;
    QString m_problem;
    bool m_mounted = false;
};

TEST(FullDisk, EverySaveOnAFullFileSystemFailsAndKeepsTheOldFile) {
    SmallFileSystem fs;
    if (!fs.mounted()) GTEST_SKIP() << fs.problem().toStdString();

    const QString page = fs.filePath(QStringLiteral("page.html"));
    const QByteArray oldPage = pattern(12 * 1024, 1);
    ASSERT_TRUE(writeBytes(page, oldPage));
    const QString settings = fs.filePath(QStringLiteral("Html.ini"));
    const QStringList oldLines(kSettingsLineCount, QStringLiteral("value"));
    ASSERT_EQ(writeSettingsFile(settings, oldLines), QString());
    const QByteArray oldSettings = readBytes(settings);
    const QString recent = fs.filePath(QStringLiteral("files.txt"));
    RecentFiles list;
    AddRecentFile(list, QStringLiteral("/home/user/a.html"));
    ASSERT_EQ(SaveRecentFiles(list, recent), QString());
    const QByteArray oldRecent = readBytes(recent);
    // The three old files must exist by now, as nothing more fits afterwards. The list of files is
    // taken after this step because it has to include the filler.
    ASSERT_TRUE(fs.fill());
    const QStringList before = fs.files();

    // The sizes run from a single byte over the exact length of the old page to 1 MiB, which would
    // not fit even on the empty file system.
    for (const qsizetype size : {qsizetype(1), qsizetype(4096), qsizetype(12 * 1024),
                                 qsizetype(16384), qsizetype(16385), qsizetype(1 << 20)}) {
        SCOPED_TRACE(size);
        const QString error = writeFileAtomic(page, pattern(size, 2));
        EXPECT_TRUE(error.contains(QLatin1String("No space left on device")))
            << error.toStdString();
        EXPECT_EQ(readBytes(page), oldPage);
        EXPECT_EQ(fs.files(), before); // no temporary file left behind
    }

    // The list in memory now holds b.html as well, while the file must go on listing a.html alone.
    AddRecentFile(list, QStringLiteral("/home/user/b.html"));
    EXPECT_FALSE(SaveRecentFiles(list, recent).isEmpty());
    EXPECT_EQ(readBytes(recent), oldRecent);
    EXPECT_FALSE(writeSettingsFile(settings, QStringList(kSettingsLineCount, u"new"_qs)).isEmpty());
    EXPECT_EQ(readBytes(settings), oldSettings);
    EXPECT_EQ(fs.files(), before);
}

// Where the simulated device gives up, and with which error.
struct Failure {
    // Shown by SCOPED_TRACE to tell which row failed.
    const char* name;
    int error;
    enum { Write, Sync, Close } at;
    // Counts only for Write. With 0 the first write fails at once; with 0.5 a save of 16385 bytes
    // gets 8192 of them to the disk before the error.
    double takes = 0; // the share of the bytes the device still takes before a write fails
};

// A device that acts out `failure` through the write calls of every save.
class FailingDevice {
public:
    // The fraction is cut off, so half of a 1-byte save is 0 bytes and fails at the first write.
    // The calls capture this object's address, so it has to stay where it was built.
    FailingDevice(const Failure& failure, qsizetype size)
        : m_failure(failure), m_space(qsizetype(double(size) * failure.takes)), m_calls(calls()) {}

private:
    FileWriteCalls calls() {
        FileWriteCalls c;
        c.write = [this](int fd, const char* data, size_t n) -> ssize_t {
            // The steps that are not to fail use the real calls, so the temporary file is really
            // written up to the point of failure.
            if (m_failure.at != Failure::Write) return ::write(fd, data, n);
            if (m_space <= 0) {
                errno = m_failure.error;
                return -1;
            }
            // The device takes what it has room for, as a real one cuts a write short.
            const ssize_t written = ::write(fd, data, qMin(n, size_t(m_space)));
            if (written > 0) m_space -= written;
            return written;
        };
        c.fsync = [this](int fd) {
            if (m_failure.at != Failure::Sync) return ::fsync(fd);
            errno = m_failure.error;
            return -1;
        };
        c.close = [this](int fd) {
            // The descriptor is really closed before the failure is reported, or each such case
            // would leak one. errno is set afterwards because the real close may change it.
            const int closed = ::close(fd);
            if (m_failure.at != Failure::Close) return closed;
            errno = m_failure.error;
            return -1;
        };
        return c;
    }

    Failure m_failure;
    qsizetype m_space;
    // Declared last: it is built after the members its calls read, and destroyed before them.
    ScopedFileWriteCalls m_calls;
};

// Shared by two tests, so a new row is tried on pages of all sizes and on the settings and recent
// files too.
const std::vector<Failure> kFailures = {
    {"no space at the first write", ENOSPC, Failure::Write},
    {"quota reached half-way", EDQUOT, Failure::Write, 0.5},
    {"no space found at the sync", ENOSPC, Failure::Sync},
    {"quota found at the sync", EDQUOT, Failure::Sync},
    {"quota found at the close (NFS)", EDQUOT, Failure::Close},
    {"no space found at the close", ENOSPC, Failure::Close},
    {"device error at the sync", EIO, Failure::Sync},
};

TEST(FullDisk, AFailureAtAnyStepOfAnySizeKeepsTheOldFileAndSaysWhy) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString page = dir.filePath(QStringLiteral("page.html"));
    const QByteArray old = pattern(12 * 1024, 1);
    ASSERT_TRUE(writeBytes(page, old));
    const QStringList before = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);

    for (const Failure& f : kFailures) {
        for (const qsizetype size : {qsizetype(1), qsizetype(4096), qsizetype(16384),
                                     qsizetype(16385), qsizetype(1 << 20)}) {
            SCOPED_TRACE(std::string(f.name) + ", " + std::to_string(size) + " bytes");
            // Built anew for each size, so that each save starts with its full allowance, and gone
            // at the end of the round.
            FailingDevice device(f, size);
            const QString error = writeFileAtomic(page, pattern(size, 2));
            // The whole text is compared, which shows that the error number of the failing step is
            // the one reported, not one left by the clean-up after it.
            EXPECT_EQ(error, writeErrorText(f.error, kEnglish));
            EXPECT_EQ(readBytes(page), old);
            EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), before);
        }
    }
}

TEST(FullDisk, ReasonsInBothLanguages) {
    struct Case {
        int error;
        const char* en;
        const char* de;
    };
    const std::vector<Case> cases = {
        {ENOSPC, "It cannot be written (No space left on device).",
         "Sie kann nicht geschrieben werden (Kein Speicherplatz mehr auf dem Gerät)."},
        {EDQUOT, "It cannot be written (Disk quota exceeded).",
         "Sie kann nicht geschrieben werden (Speicherkontingent überschritten)."},
        // A rare error keeps the system's own words, in English, in both.
        {ENOLINK, "It cannot be written (Link has been severed).",
         "Sie kann nicht geschrieben werden (Link has been severed)."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(writeErrorText(c.error, kEnglish), QString::fromUtf8(c.en));
        EXPECT_EQ(writeErrorText(c.error, kGerman), QString::fromUtf8(c.de));
    }
}

TEST(FullDisk, ShortAndInterruptedWritesStillWriteEveryByte) {
    QTemporaryDir dir;
    const QString page = dir.filePath(QStringLiteral("page.html"));
    int calls = 0;
    FileWriteCalls interrupted;
    // Each second call is interrupted before it writes anything, and the others take at most 1000
    // bytes. The writer has to go on from where it stopped and try again after EINTR.
    interrupted.write = [&calls](int fd, const char* data, size_t n) -> ssize_t {
        if (++calls % 2 == 0) {
            errno = EINTR;
            return -1;
        }
        return ::write(fd, data, qMin(n, size_t(1000)));
    };
    const ScopedFileWriteCalls slow(interrupted);
    const QByteArray bytes = pattern(16385, 3);
    EXPECT_EQ(writeFileAtomic(page, bytes), QString());
    EXPECT_EQ(readBytes(page), bytes);
    // 16385 bytes in pieces of 1000 need at least 17 writes, with 16 interruptions between them:
    // 33 calls. Fewer would mean that the replacement was not used throughout.
    EXPECT_GT(calls, 32);
}

TEST(FullDisk, SettingsAndRecentFilesKeepTheirOldFile) {
    QTemporaryDir dir;
    const QString settings = dir.filePath(QStringLiteral("Html.ini"));
    ASSERT_EQ(writeSettingsFile(settings, QStringList(kSettingsLineCount, u"old"_qs)), QString());
    const QByteArray oldSettings = readBytes(settings);
    const QString recent = dir.filePath(QStringLiteral("files.txt"));
    RecentFiles list;
    AddRecentFile(list, QStringLiteral("/home/user/a.html"));
    ASSERT_EQ(SaveRecentFiles(list, recent), QString());
    const QByteArray oldRecent = readBytes(recent);

    for (const Failure& f : kFailures) {
        SCOPED_TRACE(f.name);
        // Both saves of a round share this device. Half of 1 byte is cut to 0, so the row with a
        // share of 0.5 also fails at its first write.
        FailingDevice device(f, 1); // less than a settings file, whatever the share
        EXPECT_EQ(writeSettingsFile(settings, QStringList(kSettingsLineCount, u"new"_qs)),
                  writeErrorText(f.error, kEnglish));
        EXPECT_EQ(readBytes(settings), oldSettings);
        // From the second round on b.html is already listed and the list stays the same; the save
        // is still tried and must fail.
        AddRecentFile(list, QStringLiteral("/home/user/b.html"));
        EXPECT_EQ(SaveRecentFiles(list, recent), writeErrorText(f.error, kEnglish));
        EXPECT_EQ(readBytes(recent), oldRecent);
    }
    // Just the settings file and the list are left, so none of the failed rounds dropped a
    // temporary file.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

} // namespace
} // namespace brelto
