#include "kernel/filestamp.h"

#include "kernel/sizelimit.h"
#include "kernel/textfile.h"

#include <QFile>
#include <QHashFunctions>

#include <cerrno>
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
    // Only ever compared within one run, so the fixed seed needs no secret.
    return quint64(qHashBits(bytes.data(), size_t(bytes.size()), 0));
}

FileStamp stampOf(const struct stat& st, std::optional<QByteArrayView> bytes) {
    FileStamp s;
    s.exists = true;
    s.device = quint64(st.st_dev);
    s.inode = quint64(st.st_ino);
    s.size = qint64(st.st_size);
    s.changedNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    if (bytes) s.hash = contentHash(*bytes);
    return s;
}

FileStamp stampOnDisk(const QString& path, const FileStamp& known) {
    const QByteArray native = QFile::encodeName(path);
    struct stat st {};
    if (::stat(native.constData(), &st) != 0)
        return errno == ENOENT || errno == ENOTDIR ? FileStamp{} : known;
    FileStamp now = stampOf(st);
    if (known.exists && sameData(now, known)) return known; // with its hash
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
    if (sameData(a, b)) return true;
    return a.size == b.size && a.hash && b.hash && *a.hash == *b.hash;
}

} // namespace brelto
