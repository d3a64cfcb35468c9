#include "kernel/filestamp.h"

#include "kernel/sizelimit.h"
#include "kernel/textfile.h"

#include <QFile>
#include <QHashFunctions>

#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brelto {
namespace {

bool sameData(const FileStamp& a, const FileStamp& b) {
    return a.device == b.device && a.inode == b.inode && a.size == b.size &&
           a.changedNs == b.changedNs;
}

} // namespace

quint64 contentHash(QByteArrayView bytes) {
    // Only ever compared within one run. The run's own random seed keeps another program
    // from making a different text of the same hash ahead of time (and lets Qt take its
    // fastest hash, which it uses only with a seed).
    return quint64(qHashBits(bytes.data(), size_t(bytes.size()), QHashSeed::globalSeed()));
}

FileStamp stampOf(const struct stat& st, std::optional<QByteArrayView> bytes) {
    FileStamp s;
    s.exists = true;
    s.device = quint64(st.st_dev);
    s.inode = quint64(st.st_ino);
    s.size = qint64(st.st_size);
    s.changedNs = qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    // A change time ahead of the clock (another machine's, over the network) is recent too.
    s.recent = qint64(now.tv_sec) * 1000000000 + now.tv_nsec - s.changedNs < kSettleNs;
    if (bytes) s.hash = contentHash(*bytes);
    return s;
}

FileStamp stampOnDisk(const QString& path, const FileStamp& known) {
    const QByteArray native = QFile::encodeName(path);
    struct stat st {};
    if (::stat(native.constData(), &st) != 0)
        return errno == ENOENT || errno == ENOTDIR ? FileStamp{} : known;
    FileStamp now = stampOf(st);
    if (known.exists && sameData(now, known) && !known.recent) return known; // with its hash
    if (!known.exists || now.size != known.size || !known.hash || !S_ISREG(st.st_mode) ||
        now.size > textFileSizeLimit())
        return now;
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return now;
    QByteArray bytes;
    struct stat opened {};
    // The stamp is of what was read: the file may have been replaced since stat.
    if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) &&
        readToEnd(fd, qsizetype(opened.st_size), qsizetype(opened.st_size), &bytes) == 0 &&
        bytes.size() == opened.st_size)
        now = stampOf(opened, QByteArrayView(bytes));
    ::close(fd);
    return now;
}

bool sameVersion(const FileStamp& a, const FileStamp& b) {
    if (!a.exists || !b.exists) return a.exists == b.exists;
    if (a.size != b.size) return false;
    // The bytes decide where both were read: a recent stamp's data may agree with a
    // newer version's.
    if (a.hash && b.hash) return *a.hash == *b.hash;
    return sameData(a, b);
}

} // namespace brelto
