#include "kernel/filestamp.h"
#include "kernel/sizelimit.h"
#include "kernel/textfile.h"

#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brelto {
namespace {

bool writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Sets the file's time `seconds` past what it was: a change made within the clock's
// resolution would otherwise keep the old time.
bool shiftTime(const QString& path, int seconds) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return false;
    timespec times[2] = {st.st_atim, st.st_mtim};
    times[1].tv_sec += seconds;
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0;
}

// Another program rewrites the file in place and sets its times back to what they were.
bool rewriteKeepingTimes(const QString& path, const QByteArray& bytes) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !writeBytes(path, bytes))
        return false;
    const timespec times[2] = {st.st_atim, st.st_mtim};
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0;
}

// Sets kSizeLimitVariable for as long as it lives.
class ScopedLimit {
public:
    explicit ScopedLimit(const QByteArray& value) { qputenv(kSizeLimitVariable, value); }
    ~ScopedLimit() { qunsetenv(kSizeLimitVariable); }
    ScopedLimit(const ScopedLimit&) = delete;
    ScopedLimit& operator=(const ScopedLimit&) = delete;
};

TEST(SizeLimit, ParsesSizesAndRefusesTheRest) {
    constexpr qint64 KiB = 1024, MiB = 1024 * KiB;
    const struct {
        const char* value;
        std::optional<qint64> limit;
    } cases[] = {
        {"1048576", MiB},
        {"1K", KiB},
        {"512m", 512 * MiB},
        {" 3 MiB ", 3 * MiB},
        {"3MB", 3 * MiB},
        {"5b", 5},
        {"1G", kMaxTextFileSizeLimit}, // held to the ceiling
        {"99999999999999999999999", kMaxTextFileSizeLimit},
        {"", std::nullopt},
        {"0", std::nullopt},
        {"-5", std::nullopt},
        {"1.5G", std::nullopt},
        {"M", std::nullopt},
        {"12 apples", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(parseSizeLimit(QString::fromLatin1(c.value)), c.limit);
    }
    EXPECT_EQ(textFileSizeLimit(), kDefaultTextFileSizeLimit);
    {
        const ScopedLimit limit("12 apples"); // an unusable value keeps the default
        EXPECT_EQ(textFileSizeLimit(), kDefaultTextFileSizeLimit);
    }
    const ScopedLimit limit("2K");
    EXPECT_EQ(textFileSizeLimit(), 2 * KiB);
}

// The limit holds for files and streams alike, and the message names it and says how
// to move it, in both languages.
TEST(SizeLimit, ReadingHonoursTheLimitInForce) {
    QTemporaryDir dir;
    const ScopedLimit limit("1K");
    const QString atLimit = dir.filePath(QStringLiteral("at.html"));
    const QString past = dir.filePath(QStringLiteral("past.html"));
    ASSERT_TRUE(writeBytes(atLimit, QByteArray(1024, 'a')));
    ASSERT_TRUE(writeBytes(past, QByteArray(1025, 'a')));

    EXPECT_TRUE(readTextFile(atLimit).ok);
    const ReadResult refused = readTextFile(past);
    ASSERT_FALSE(refused.ok);
    EXPECT_EQ(refused.error, QStringLiteral("It is larger than 1 KiB, too large to edit. The "
                                            "environment variable BRELTO_MAX_FILE_SIZE sets the "
                                            "limit (at most 1023 MiB)."));
    EXPECT_TRUE(refused.errorGerman.contains(QStringLiteral("größer als 1 KiB")));

    int pipe[2];
    ASSERT_EQ(::pipe(pipe), 0);
    ASSERT_EQ(::write(pipe[1], QByteArray(4096, 'a').constData(), 4096), 4096);
    ::close(pipe[1]);
    QByteArray bytes;
    QString error;
    EXPECT_TRUE(readStream(pipe[0], &bytes, &error));
    ::close(pipe[0]);
    EXPECT_EQ(bytes.size(), 1025); // one byte past the limit, never the whole stream
    EXPECT_FALSE(decodeText(bytes).ok);
}

// What another program can do to an open file, and whether it counts as a new version.
TEST(FileStamp, TellsNewVersionsFromTouchesAndTheSameBytesWrittenBack) {
    const QByteArray original = "<p>one</p>\n";
    const struct {
        const char* name;
        std::function<bool(const QString& path)> act;
        bool sameVersion;
    } cases[] = {
        {"untouched", [](const QString&) { return true; }, true},
        {"touched", [](const QString& p) { return shiftTime(p, 5); }, true},
        {"same bytes put in its place by a rename",
         [&](const QString& p) {
             return writeFileAtomic(p, original).isEmpty() && shiftTime(p, 5);
         },
         true},
        {"rewritten in place, same size",
         [](const QString& p) { return writeBytes(p, "<p>two</p>\n") && shiftTime(p, 5); }, false},
        {"rewritten in place, same size, its times set back",
         [](const QString& p) { return rewriteKeepingTimes(p, "<p>two</p>\n"); }, false},
        {"the same bytes written in place, its times set back",
         [&](const QString& p) { return rewriteKeepingTimes(p, original); }, true},
        {"replaced by a rename, same size",
         [](const QString& p) { return writeFileAtomic(p, "<p>two</p>\n").isEmpty(); }, false},
        {"grown", [](const QString& p) { return writeBytes(p, "<p>one</p>\n<p>two</p>\n"); },
         false},
        {"deleted", [](const QString& p) { return QFile::remove(p); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("page.html"));
        ASSERT_TRUE(writeBytes(path, original));
        const ReadResult read = readTextFile(path);
        ASSERT_TRUE(read.ok);
        ASSERT_TRUE(read.stamp.exists && read.stamp.hash);
        // Read right after it was written: a change within the same clock tick would
        // leave the change time as it was, so only the bytes may tell.
        EXPECT_TRUE(read.stamp.recent);
        ASSERT_TRUE(c.act(path));
        const FileStamp now = stampOnDisk(path, read.stamp);
        EXPECT_EQ(sameVersion(read.stamp, now), c.sameVersion);
        EXPECT_EQ(sameVersion(now, read.stamp), c.sameVersion);
        // Looked at again, the new version is the same as itself.
        EXPECT_TRUE(sameVersion(now, stampOnDisk(path, now)));
    }
}

} // namespace
} // namespace brelto
