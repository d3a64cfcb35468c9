/*
 * Maps real files in a temporary folder and checks when MappedFile::map gives a mapping, what its
 * bytes hold, and what becomes of them if the file shrinks meanwhile. The fixture writes the plain
 * files the tests need. One mapping must end before the next can begin, so the order and lifetime
 * of the results matter.
 */
#include "kernel/mappedfile.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brelto {
using namespace Qt::StringLiterals;
namespace {

class MappedFileTest : public ::testing::Test {
protected:
    // Closes the file as it returns, so the bytes are written out before map() opens the path.
    QString write(const QString& name, const QByteArray& bytes) {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        EXPECT_EQ(f.write(bytes), bytes.size());
        return path;
    }
    QTemporaryDir dir;
};

TEST_F(MappedFileTest, MapsARegularFileWithinTheLimit) {
    const QByteArray bytes = QByteArray("<p>\xC3\xA4</p>\r\n").repeated(1000);
    const auto mapped = MappedFile::map(write(u"a.html"_s, bytes), bytes.size());
    ASSERT_TRUE(mapped);
    EXPECT_EQ(mapped->bytes(), bytes);
    EXPECT_FALSE(mapped->changed());

    const auto empty = MappedFile::map(write(u"empty.html"_s, {}), 10);
    EXPECT_FALSE(empty); // one mapping at a time: the first still lives
}

TEST_F(MappedFileTest, RefusesWhatIsNotARegularFileWithinTheLimit) {
    const QString fifo = dir.filePath(u"fifo"_s);
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_FALSE(MappedFile::map(fifo, 100)); // at once, not waiting for a writer
    EXPECT_FALSE(MappedFile::map(dir.path(), 100));
    EXPECT_FALSE(MappedFile::map(dir.filePath(u"missing"_s), 100));
    EXPECT_FALSE(MappedFile::map(write(u"big"_s, "12345"), 4));

    // Succeeds only if the refusals above left no mapping behind; an empty file counts as mapped,
    // with no bytes.
    const auto empty = MappedFile::map(write(u"empty.html"_s, {}), 10);
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->bytes().isEmpty());
}

TEST_F(MappedFileTest, AFileShortenedWhileMappedReadsAsNoughtsAndSaysSo) {
    const long page = ::sysconf(_SC_PAGESIZE);
    const QByteArray bytes(3 * page, 'x');
    const QString path = write(u"a.html"_s, bytes);
    const auto mapped = MappedFile::map(path, bytes.size());
    ASSERT_TRUE(mapped);
    ASSERT_EQ(::truncate(QFile::encodeName(path).constData(), page / 2), 0);

    // Without the mending, this read past the new end would end the process.
    const QByteArrayView view = mapped->bytes();
    EXPECT_EQ(view[0], 'x');
    // With 4096-byte pages the file now ends at 2048 and this reads byte 8197, in a page wholly
    // past the end, where the kernel raises SIGBUS.
    EXPECT_EQ(view[2 * page + 5], '\0');
    EXPECT_TRUE(mapped->changed());
}

} // namespace
} // namespace brelto
