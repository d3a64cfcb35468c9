#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace brelto {

// File names on Linux are bytes, and not every name is UTF-8. QFile::decodeName turns
// the bytes of a broken sequence into U+FFFD, which no longer names the file; these two
// keep every name: valid UTF-8 is decoded as usual, and each byte of an invalid
// sequence becomes the lone surrogate U+DC80 + (byte - 0x80), which no UTF-8 text can
// hold, and turns back into that byte. A name shown to the user then has U+FFFD-like
// boxes where its odd bytes are, and the file is still found.
QString pathFromNative(QByteArrayView bytes);
QByteArray nativePath(QStringView path);

} // namespace brelto
