#include "app/textfile.h"


namespace brelto {

ReadResult decodeText(const QByteArray& /*bytes*/) { return {}; }
ReadResult readTextFile(const QString& /*path*/) { return {}; }
QByteArray encodeText(const QString& /*text*/, const TextFormat& /*format*/, bool* /*lossy*/) { return {}; }
QString writeFileAtomic(const QString& /*path*/, const QByteArray& /*bytes*/) { return {}; }

} // namespace brelto
