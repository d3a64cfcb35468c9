#include "dialogs/gui/picturereader.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brelto {
namespace {

// The whole file, read through one descriptor so that what is measured is what was
// checked. Opened without blocking: opening a FIFO would otherwise wait for a writer.
bool readRegularFile(const QString& path, QByteArray* bytes, qint64* size) {
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return false;
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= kMaxPictureFileBytes;
    if (ok) {
        *size = st.st_size;
        bytes->reserve(qsizetype(st.st_size));
        char chunk[65536];
        for (;;) {
            const ssize_t n = ::read(fd, chunk, sizeof chunk);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                ok = false;
                break;
            }
            if (n == 0) break;
            if (bytes->size() + n > kMaxPictureFileBytes) { // grew while being read
                ok = false;
                break;
            }
            bytes->append(chunk, qsizetype(n));
        }
    }
    ::close(fd);
    return ok;
}

} // namespace

LoadedPicture loadPicture(const QString& path) {
    // Qt refuses pictures above 256 MiB decoded by default; a camera's 8000 x 6000
    // photo needs some 190 MiB, a larger panorama more, and the dialog must take them.
    if (QImageReader::allocationLimit() != kPictureAllocationLimitMiB)
        QImageReader::setAllocationLimit(kPictureAllocationLimitMiB);

    LoadedPicture out;
    QByteArray bytes;
    qint64 size = 0;
    if (path.isEmpty() || !readRegularFile(path, &bytes, &size)) return out;

    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, pictureFormatFor(path));
    reader.setAutoDetectImageFormat(false);
    // A reader gives no error for many broken files, only a null picture.
    QImage image = reader.read();
    if (image.isNull() || image.width() < 1 || image.height() < 1) return out;
    out.info = {true, image.width(), image.height(), size};
    out.image = std::move(image);
    return out;
}

} // namespace brelto
