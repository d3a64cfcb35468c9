#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

namespace brelto {

// What the image dialog learns from a picture file. Decoding is a graphics service
// (dialogs/gui/picturereader.h); the core only sees its answer, so it needs no more
// than Qt Core.
struct PictureInfo {
    bool ok = false; // false: not readable, not a regular file, or no picture in it
    int width = 0;   // pixels; at least 1 each when ok
    int height = 0;
    qint64 fileSize = 0; // bytes
};

class PictureMeasure {
public:
    virtual ~PictureMeasure() = default;
    virtual PictureInfo measure(const QString& path) const = 0;
};

// What the image command measures pictures with, kept as a state of the program: the
// window and brelto-cli point it at the graphics service, tests at a fake. Without
// one every picture fails to load.
struct PictureService {
    const PictureMeasure* measure = nullptr;
};

// The decoder for a file, chosen by its lower-cased extension: "gif", "jpeg", "png",
// and "bmp" for every other name, as the dialog always read those as a bitmap.
QByteArray pictureFormatFor(const QString& path);

} // namespace brelto
