#pragma once

#include "dialogs/picture.h"

#include <QImage>
#include <QString>

namespace brelto {

// A picture file decoded for the image dialog: its measurements and its first frame.
struct LoadedPicture {
    PictureInfo info;
    QImage image; // null when !info.ok
};

// Reads `path` with the decoder its extension names (pictureFormatFor), never by
// guessing from the content. Only a regular file is read, and without waiting on it,
// so a FIFO or a device is refused at once; a file that vanished, an empty, truncated
// or undecodable file, and a picture too large to hold in memory all give !info.ok.
// An animated picture gives its first frame.
LoadedPicture loadPicture(const QString& path);

// The largest picture file read at all, and the memory one decoded picture may take.
inline constexpr qint64 kMaxPictureFileBytes = qint64(512) * 1024 * 1024;
inline constexpr int kPictureAllocationLimitMiB = 1024;

class QtPictureMeasure : public PictureMeasure {
public:
    PictureInfo measure(const QString& path) const override { return loadPicture(path).info; }
};

} // namespace brelto
