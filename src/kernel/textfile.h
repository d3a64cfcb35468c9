#pragma once

#include <QByteArray>
#include <QString>

namespace brelto {

enum class Encoding { Utf8, Utf16LE, Utf16BE, Windows1252 };
enum class LineEnd { CrLf, Lf };

// How a document is stored on disk, so that saving writes it back the same way.
struct TextFormat {
    Encoding encoding = Encoding::Utf8;
    bool bom = false;
    LineEnd lineEnd = LineEnd::Lf; // a new document is saved with LF
    bool operator==(const TextFormat&) const = default;
};

struct ReadResult {
    bool ok = false;
    QString text; // line ends are CR LF in memory
    TextFormat format;
    QString error; // why it failed, in plain words (English); empty when ok
};

// Decodes file bytes as Open does: a byte-order mark selects UTF-8 or UTF-16 LE/BE;
// without one, valid UTF-8 is UTF-8, anything else Windows-1252.
ReadResult decodeText(const QByteArray& bytes);
// Reads a regular local file; folders, devices, binary data and files too large
// to edit are refused with a reason.
ReadResult readTextFile(const QString& path);

// Windows-1252 bytes as text, one character per byte; encodeText with
// Encoding::Windows1252 gives the same bytes back.
QString decodeWindows1252(const QByteArray& bytes);

// Encodes CR LF text in `format` (its line ends and mark). `lossy` is set when a
// character could not be stored and was written as "?".
QByteArray encodeText(const QString& text, const TextFormat& format, bool* lossy = nullptr);
// Writes through a temporary file in the same folder that replaces `path` only
// when complete; the old file is untouched on failure. Returns an error text or "".
QString writeFileAtomic(const QString& path, const QByteArray& bytes);

} // namespace brelto
