#include "kernel/textfile.h"

#include "kernel/sizelimit.h"

#include <QFileInfo>
#include <QRandomGenerator>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace brelto {
namespace {

// Bytes 0x80-0x9F of Windows-1252. The five bytes the code page leaves undefined
// map to the C1 control of the same value, so that every byte survives a round trip.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

QString decodeCp1252(const QByteArray& bytes) {
    QString out(bytes.size(), Qt::Uninitialized);
    QChar* dst = out.data();
    for (const char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        *dst++ = QChar(b >= 0x80 && b < 0xA0 ? kCp1252High[b - 0x80] : char16_t(b));
    }
    return out;
}

// -1 when Windows-1252 has no byte for `c`.
int cp1252Byte(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return int(c);
    for (int i = 0; i < 32; ++i)
        if (kCp1252High[i] == c) return 0x80 + i;
    return -1;
}

QByteArray encodeCp1252(const QString& text, bool* lossy) {
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text.at(i).unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text.at(i).unicode(), text.at(i + 1).unicode());
            ++i;
        }
        const int b = cp1252Byte(c);
        if (b < 0) {
            out.append('?');
            *lossy = true;
        } else {
            out.append(char(b));
        }
    }
    return out;
}

// Why a file cannot be read, in both languages.
struct Reason {
    QString en, de;
    bool isEmpty() const { return en.isEmpty(); }
};

// Validates while decoding: an odd byte count or an unpaired surrogate means the
// file is not the UTF-16 its mark claims, and saving it back would damage it.

bool decodeUtf16(const QByteArray& bytes, bool bigEndian, QString* out, Reason* error) {
    if (bytes.size() % 2 != 0) {
        *error = {QStringLiteral("Its UTF-16 byte-order mark is followed by an odd number of "
                                 "bytes, so the text is incomplete."),
                  QStringLiteral("Auf ihre UTF-16-Kennung (BOM) folgt eine ungerade Anzahl "
                                 "Bytes; der Text ist unvollständig.")};
        return false;
    }
    const qsizetype n = bytes.size() / 2;
    out->resize(n);
    QChar* dst = out->data();
    const auto* src = reinterpret_cast<const unsigned char*>(bytes.constData());
    for (qsizetype i = 0; i < n; ++i, src += 2)
        dst[i] =
            QChar(bigEndian ? char16_t((src[0] << 8) | src[1]) : char16_t((src[1] << 8) | src[0]));
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = dst[i];
        if (c.isHighSurrogate() && i + 1 < n && dst[i + 1].isLowSurrogate()) {
            ++i;
        } else if (c.isSurrogate()) {
            *error = {QStringLiteral("Its UTF-16 data holds an unpaired surrogate, so it is not "
                                     "valid UTF-16."),
                      QStringLiteral("Ihre UTF-16-Daten enthalten ein einzelnes Ersatzzeichen "
                                     "(Surrogate) und sind daher kein gültiges UTF-16.")};
            return false;
        } else if (c.unicode() == 0) {
            *error = {QStringLiteral("It holds binary data (NUL characters), not text."),
                      QStringLiteral("Sie enthält Binärdaten (NUL-Zeichen), keinen Text.")};
            return false;
        }
    }
    return true;
}

QByteArray encodeUtf16(const QString& text, bool bigEndian, bool bom) {
    QByteArray out;
    out.reserve((text.size() + 1) * 2);
    auto put = [&](char16_t u) {
        if (bigEndian) {
            out.append(char(u >> 8));
            out.append(char(u & 0xFF));
        } else {
            out.append(char(u & 0xFF));
            out.append(char(u >> 8));
        }
    };
    if (bom) put(0xFEFF);
    for (const QChar c : text)
        put(c.unicode());
    return out;
}

// Every line end to CR LF; the style is that of the first line end, LF when there
// is none (a lone CR counts as LF: Linux has no CR-only convention).
QString toCrLf(const QString& in, LineEnd* style) {
    *style = LineEnd::Lf;
    bool styleKnown = false;
    bool needsChange = false;
    for (qsizetype i = 0; i < in.size(); ++i) {
        const char16_t c = in.at(i).unicode();
        if (c == u'\r' && i + 1 < in.size() && in.at(i + 1) == u'\n') {
            if (!styleKnown) *style = LineEnd::CrLf;
            styleKnown = true;
            ++i;
        } else if (c == u'\r' || c == u'\n') {
            styleKnown = true;
            needsChange = true;
            break;
        }
    }
    if (!needsChange) return in;

    // Sized once: every lone CR or LF gains one code unit. The text between line
    // ends is copied a run at a time.
    qsizetype lone = 0;
    for (qsizetype i = 0; i < in.size(); ++i) {
        const char16_t c = in.at(i).unicode();
        if (c == u'\r' && i + 1 < in.size() && in.at(i + 1) == u'\n')
            ++i;
        else if (c == u'\r' || c == u'\n')
            ++lone;
    }
    QString out(in.size() + lone, Qt::Uninitialized);
    QChar* dst = out.data();
    qsizetype run = 0;
    for (qsizetype i = 0; i < in.size(); ++i) {
        const char16_t c = in.at(i).unicode();
        if (c != u'\r' && c != u'\n') continue;
        dst = std::copy(in.constData() + run, in.constData() + i, dst);
        if (c == u'\r' && i + 1 < in.size() && in.at(i + 1) == u'\n') ++i;
        *dst++ = u'\r';
        *dst++ = u'\n';
        run = i + 1;
    }
    std::copy(in.constData() + run, in.constData() + in.size(), dst);
    return out;
}

// Line ends of 8-bit text (UTF-8 or Windows-1252, where the bytes CR and LF only
// ever stand for themselves): the style of the first one, and how many code units
// turning every one into CR LF adds.
qsizetype loneLineEnds(QByteArrayView bytes, LineEnd* style) {
    *style = LineEnd::Lf;
    bool styleKnown = false;
    qsizetype lone = 0;
    const char* p = bytes.data();
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (p[i] != '\r' && p[i] != '\n') continue;
        const bool crLf = p[i] == '\r' && i + 1 < n && p[i + 1] == '\n';
        if (!styleKnown && crLf) *style = LineEnd::CrLf;
        styleKnown = true;
        if (crLf)
            ++i;
        else
            ++lone;
    }
    return lone;
}

// Decodes 8-bit text into a buffer sized once for the text with CR LF line ends,
// then spreads it out from the back to its final place, making every line end
// CR LF on the way: the file's bytes and the text are all that is ever held.
// `decode` writes the text at `dst` and returns its end, or nullptr when the bytes
// are no text of its kind.
template <typename Decode>
bool decodeWithCrLf(QByteArrayView bytes, QString* out, LineEnd* style, Decode decode) {
    const qsizetype lone = loneLineEnds(bytes, style);
    // A UTF-8 or Windows-1252 byte gives at most one UTF-16 code unit.
    *out = QString(bytes.size() + lone, Qt::Uninitialized);
    auto* const begin = reinterpret_cast<char16_t*>(out->data());
    const char16_t* const end = decode(begin, bytes);
    if (!end) return false;
    const qsizetype decoded = end - begin;
    if (lone > 0) {
        // The bytes CR and LF decode to one code unit each, so the text holds
        // exactly `lone` lone line ends.
        const char16_t* src = end;
        char16_t* dst = begin + decoded + lone;
        while (src != dst) {
            const char16_t c = *--src;
            if (c == u'\n' && src != begin && src[-1] == u'\r') {
                *--dst = u'\n';
                *--dst = *--src;
            } else if (c == u'\n' || c == u'\r') {
                *--dst = u'\n';
                *--dst = u'\r';
            } else {
                *--dst = c;
            }
        }
    }
    out->truncate(decoded + lone);
    return true;
}

// UTF-8 (a mark inside stays as text); false when the bytes are not valid UTF-8.
bool decodeUtf8WithCrLf(QByteArrayView bytes, QString* out, LineEnd* style) {
    QStringDecoder dec(QStringDecoder::Utf8,
                       QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    return decodeWithCrLf(bytes, out, style, [&](char16_t* dst, QByteArrayView text) {
        char16_t* end =
            reinterpret_cast<char16_t*>(dec.appendToBuffer(reinterpret_cast<QChar*>(dst), text));
        return dec.hasError() ? nullptr : end;
    });
}

QString decodeCp1252WithCrLf(QByteArrayView bytes, LineEnd* style) {
    QString out;
    decodeWithCrLf(bytes, &out, style, [](char16_t* dst, QByteArrayView text) {
        for (const char ch : text) {
            const auto b = static_cast<unsigned char>(ch);
            *dst++ = b >= 0x80 && b < 0xA0 ? kCp1252High[b - 0x80] : char16_t(b);
        }
        return dst;
    });
    return out;
}

QString convertLineEnds(const QString& in, LineEnd style) {
    const QLatin1String eol = style == LineEnd::CrLf ? QLatin1String("\r\n") : QLatin1String("\n");
    QString out;
    out.reserve(in.size());
    // The text between line ends is copied a run at a time: this runs on every save
    // and on every document brelto-cli writes.
    qsizetype run = 0;
    for (qsizetype i = 0; i < in.size(); ++i) {
        const QChar c = in.at(i);
        if (c != u'\r' && c != u'\n') continue;
        out.append(QStringView(in).sliced(run, i - run));
        if (c == u'\r' && i + 1 < in.size() && in.at(i + 1) == u'\n') ++i;
        out.append(eol);
        run = i + 1;
    }
    out.append(QStringView(in).sliced(run));
    return out;
}

Reason errnoText(int error) {
    switch (error) {
    case ENOENT:
        return {QStringLiteral("It does not exist."), QStringLiteral("Sie existiert nicht.")};
    case EACCES:
    case EPERM:
        return {QStringLiteral("Permission denied: it cannot be read."),
                QStringLiteral("Zugriff verweigert: Sie kann nicht gelesen werden.")};
    case ENOTDIR:
        return {QStringLiteral("A part of its path is not a folder."),
                QStringLiteral("Ein Teil ihres Pfades ist kein Ordner.")};
    default:
        return {QStringLiteral("It cannot be read (%1).").arg(qt_error_string(error)),
                QStringLiteral("Sie kann nicht gelesen werden (%1).").arg(qt_error_string(error))};
    }
}

Reason fileTypeError(mode_t mode) {
    if (S_ISDIR(mode))
        return {QStringLiteral("It is a folder, not a file."),
                QStringLiteral("Das ist ein Ordner, keine Datei.")};
    if (!S_ISREG(mode))
        return {QStringLiteral("It is not a regular file (a device, pipe or socket)."),
                QStringLiteral("Das ist keine gewöhnliche Datei (sondern ein Gerät, eine "
                               "Pipe oder ein Socket).")};
    return {};
}

Reason tooLargeText(qint64 limit) {
    // Says how to raise the limit: a file refused here is no fault of the file.
    return {QStringLiteral("It is larger than %1, too large to edit. The environment variable "
                           "%2 sets the limit (at most %3).")
                .arg(sizeText(limit, false), QLatin1StringView(kSizeLimitVariable),
                     sizeText(kMaxTextFileSizeLimit, false)),
            QStringLiteral("Sie ist größer als %1 und damit zu groß zum Bearbeiten. Die "
                           "Umgebungsvariable %2 setzt die Grenze (höchstens %3).")
                .arg(sizeText(limit, true), QLatin1StringView(kSizeLimitVariable),
                     sizeText(kMaxTextFileSizeLimit, true))};
}

ReadResult failure(const Reason& error) {
    ReadResult r;
    r.error = error.en;
    r.errorGerman = error.de;
    return r;
}

} // namespace

QString decodeWindows1252(const QByteArray& bytes) {
    return decodeCp1252(bytes);
}

ReadResult decodeText(const QByteArray& bytes) {
    if (const qint64 limit = textFileSizeLimit(); bytes.size() > limit)
        return failure(tooLargeText(limit));

    TextFormat format;
    QString decoded;
    bool converted = false; // line ends already CR LF
    const Reason binary{QStringLiteral("It holds binary data (NUL bytes), not text."),
                        QStringLiteral("Sie enthält Binärdaten (NUL-Bytes), keinen Text.")};
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        format.encoding = Encoding::Utf8;
        format.bom = true;
        const QByteArrayView body = QByteArrayView(bytes).sliced(3);
        if (body.contains('\0')) return failure(binary);
        // A further mark after the first one is text and has to survive a save.
        converted = true;
        if (!decodeUtf8WithCrLf(body, &decoded, &format.lineEnd))
            return failure({QStringLiteral("Its UTF-8 byte-order mark is followed by data that "
                                           "is not valid UTF-8."),
                            QStringLiteral("Auf ihre UTF-8-Kennung (BOM) folgen Daten, die kein "
                                           "gültiges UTF-8 sind.")});
    } else if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        const bool bigEndian = bytes.at(0) == '\xFE';
        format.encoding = bigEndian ? Encoding::Utf16BE : Encoding::Utf16LE;
        format.bom = true;
        Reason error;
        if (!decodeUtf16(bytes.sliced(2), bigEndian, &decoded, &error)) return failure(error);
    } else {
        if (bytes.contains('\0')) return failure(binary);
        converted = true;
        if (decodeUtf8WithCrLf(bytes, &decoded, &format.lineEnd)) {
            format.encoding = Encoding::Utf8;
        } else {
            format.encoding = Encoding::Windows1252;
            decoded.clear(); // never two decoded copies at once
            decoded = decodeCp1252WithCrLf(bytes, &format.lineEnd);
        }
    }

    ReadResult r;
    r.ok = true;
    r.text = converted ? std::move(decoded) : toCrLf(decoded, &format.lineEnd);
    r.format = format;
    return r;
}

TextFormat formatForCharset(const QString& charset) {
    TextFormat format;
    const QString name = charset.trimmed();
    if (name.compare(QLatin1String("UTF-8"), Qt::CaseInsensitive) == 0 ||
        name.compare(QLatin1String("UTF8"), Qt::CaseInsensitive) == 0 || name.isEmpty())
        return format;
    if (name.compare(QLatin1String("Windows-1252"), Qt::CaseInsensitive) == 0 ||
        name.compare(QLatin1String("ISO-8859-1"), Qt::CaseInsensitive) == 0) {
        format.encoding = Encoding::Windows1252;
        return format;
    }
    format.encoding = Encoding::Named;
    format.charsetName = name;
    return format;
}

ReadResult readTextFile(const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    // Looking before opening keeps devices and pipes from ever being opened; the
    // check on the open descriptor catches a file swapped in between.
    struct stat st {};
    if (::stat(native.constData(), &st) != 0) return failure(errnoText(errno));
    if (Reason e = fileTypeError(st.st_mode); !e.isEmpty()) return failure(e);

    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return failure(errnoText(errno));
    Reason error;
    QByteArray bytes;
    const qint64 limit = textFileSizeLimit();
    if (::fstat(fd, &st) != 0) {
        error = errnoText(errno);
    } else if (error = fileTypeError(st.st_mode); error.isEmpty()) {
        // Past the limit by the time it is read means it grew since fstat.
        if (st.st_size > limit)
            error = tooLargeText(limit);
        else if (const int e = readToEnd(fd, qsizetype(st.st_size), limit, &bytes))
            error = errnoText(e);
        else if (bytes.size() > limit)
            error = tooLargeText(limit);
    }
    ::close(fd);
    if (!error.isEmpty()) return failure(error);
    // Taken before reading: a change while it was read shows as a change later.
    const FileStamp stamp = stampOf(st, QByteArrayView(bytes));
    ReadResult r = decodeText(bytes);
    if (r.ok) r.stamp = stamp;
    return r;
}

int readToEnd(int fd, qsizetype expected, qsizetype limit, QByteArray* bytes) {
    bytes->resize(qMin(expected, limit) + 1);
    qsizetype got = 0;
    int error = 0;
    while (true) {
        if (got == bytes->size()) {
            if (got > limit) break;
            bytes->resize(qMin<qsizetype>(got * 2 + 4096, limit + 1));
        }
        const ssize_t n = ::read(fd, bytes->data() + got, size_t(bytes->size() - got));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) error = errno;
        if (n <= 0) break;
        got += n;
    }
    bytes->truncate(got);
    return error;
}

bool readStream(int fd, QByteArray* bytes, QString* error) {
    // Anything past the limit is left unread: decodeText refuses the size.
    if (const int e = readToEnd(fd, 0, textFileSizeLimit(), bytes)) {
        *error = QString::fromUtf8(::strerrordesc_np(e));
        return false;
    }
    return true;
}

QByteArray encodeText(const QString& text, const TextFormat& format, bool* lossy) {
    bool lost = false;
    const QString converted = convertLineEnds(text, format.lineEnd);
    QByteArray out;
    switch (format.encoding) {
    case Encoding::Utf8: {
        QStringEncoder enc(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
        out = enc(converted);
        lost = enc.hasError();
        if (format.bom) out.prepend("\xEF\xBB\xBF");
        break;
    }
    case Encoding::Utf16LE:
    case Encoding::Utf16BE:
        out = encodeUtf16(converted, format.encoding == Encoding::Utf16BE, format.bom);
        break;
    case Encoding::Windows1252:
        out = encodeCp1252(converted, &lost);
        break;
    case Encoding::Named: {
        // A charset the converters do not know loses everything: the caller asks
        // to save as UTF-8 instead.
        QStringEncoder enc(format.charsetName.toLatin1().constData(),
                           QStringEncoder::Flag::Stateless);
        out = enc.isValid() ? QByteArray(enc(converted)) : QByteArray();
        lost = !enc.isValid() || enc.hasError();
        break;
    }
    }
    if (lossy) *lossy = lost;
    return out;
}

QString writeErrorText(int error, int language) {
    struct Reason {
        int error;
        const char* de;
        const char* en;
    };
    // The reasons a user can act on, in both languages; the rest in the system's words.
    static const Reason reasons[] = {
        {ENOSPC, "Kein Speicherplatz mehr auf dem Gerät", "No space left on device"},
        {EDQUOT, "Speicherkontingent überschritten", "Disk quota exceeded"},
        {EACCES, "Keine Berechtigung", "Permission denied"},
        {EPERM, "Keine Berechtigung", "Permission denied"},
        {EROFS, "Schreibgeschütztes Dateisystem", "Read-only file system"},
        {EIO, "Ein-/Ausgabefehler", "Input/output error"},
        {EFBIG, "Datei zu groß", "File too large"},
        {ENAMETOOLONG, "Dateiname zu lang", "File name too long"},
        {ENOENT, "Der Ordner existiert nicht", "The folder does not exist"},
        {ENOTDIR, "Ein Teil des Pfades ist kein Ordner", "A part of the path is not a folder"},
        {ELOOP, "Zu viele Ebenen symbolischer Links", "Too many levels of symbolic links"},
        {EMFILE, "Zu viele offene Dateien", "Too many open files"},
        {ENFILE, "Zu viele offene Dateien", "Too many open files"},
    };
    QString why;
    for (const Reason& r : reasons)
        if (r.error == error) why = tr2(language, QString::fromUtf8(r.de), QString::fromUtf8(r.en));
    if (why.isEmpty()) {
        // The description in English whatever the locale, as the texts above are.
        const char* system = ::strerrordesc_np(error);
        why = system ? QString::fromUtf8(system) : QStringLiteral("error %1").arg(error);
    }
    return tr2(language, QStringLiteral("Sie kann nicht geschrieben werden (%1)."),
               QStringLiteral("It cannot be written (%1)."))
        .arg(why);
}

namespace {

FileWriteCalls& activeWriteCalls() {
    static FileWriteCalls calls;
    return calls;
}

ssize_t callWrite(int fd, const char* data, size_t size) {
    const auto& f = activeWriteCalls().write;
    return f ? f(fd, data, size) : ::write(fd, data, size);
}

int callFsync(int fd) {
    const auto& f = activeWriteCalls().fsync;
    return f ? f(fd) : ::fsync(fd);
}

int callClose(int fd) {
    const auto& f = activeWriteCalls().close;
    return f ? f(fd) : ::close(fd);
}

// The file a save replaces: a symbolic link is followed to the file it names, also
// when that file does not exist yet, so the link stays a link.
QString resolveLinks(const QString& path) {
    QFileInfo info(path);
    for (int depth = 0; depth < 40 && info.isSymLink(); ++depth)
        info.setFile(info.symLinkTarget());
    return info.filePath();
}

// A name beside the target that no one else uses. Hidden, so that one left by a
// crash does not clutter file choosers; short enough for the 255-byte name limit
// whatever the target's name.
QByteArray temporaryName(const QByteArray& target) {
    const qsizetype slash = target.lastIndexOf('/');
    const QByteArray folder = target.left(slash + 1);
    const QByteArray name = target.mid(slash + 1).left(200);
    static const char digits[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray suffix(8, Qt::Uninitialized);
    for (char& c : suffix)
        c = digits[QRandomGenerator::global()->bounded(int(sizeof(digits) - 1))];
    return folder + '.' + name + '.' + suffix + ".tmp";
}

// Every byte, however the system splits the write; false with errno set when one
// cannot be written.
bool writeAll(int fd, const char* data, qsizetype size) {
    while (size > 0) {
        const ssize_t n = callWrite(fd, data, size_t(qMin<qsizetype>(size, qsizetype(1) << 30)));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) { // no progress: the device takes nothing more
            errno = ENOSPC;
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}

bool syncFile(int fd) {
    int r;
    do
        r = callFsync(fd);
    while (r != 0 && errno == EINTR);
    return r == 0;
}

// After the rename the folder entry is synced too. A failure there is not reported:
// the rename is then either lost or kept by a power cut, leaving the old complete
// file or the new complete one, and the new one is what the folder shows now.
void syncFolder(const QByteArray& file) {
    const qsizetype slash = file.lastIndexOf('/');
    const QByteArray folder = slash < 0 ? QByteArray(".") : slash == 0 ? "/" : file.left(slash);
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

ScopedFileWriteCalls::ScopedFileWriteCalls(FileWriteCalls calls)
    : m_previous(std::exchange(activeWriteCalls(), std::move(calls))) {}

ScopedFileWriteCalls::~ScopedFileWriteCalls() {
    activeWriteCalls() = std::move(m_previous);
}

QString writeFileAtomic(const QString& path, const QByteArray& bytes, int language,
                        NewFileMode newFileMode) {
    const QByteArray target = QFile::encodeName(resolveLinks(path));
    struct stat st {};
    const bool exists = ::stat(target.constData(), &st) == 0;
    if (!exists && errno != ENOENT) return writeErrorText(errno, language);
    mode_t mode = newFileMode == NewFileMode::OwnerOnly ? 0600 : 0666;
    if (exists) {
        if (S_ISDIR(st.st_mode))
            return tr2(language, QStringLiteral("Das ist ein Ordner, keine Datei."),
                       QStringLiteral("It is a folder, not a file."));
        if (!S_ISREG(st.st_mode))
            return tr2(language,
                       QStringLiteral("Das ist keine gewöhnliche Datei (sondern ein Gerät, eine "
                                      "Pipe oder ein Socket)."),
                       QStringLiteral("It is not a regular file (a device, pipe or socket)."));
        if (::access(target.constData(), W_OK) != 0)
            return errno == EACCES
                       ? tr2(language, QStringLiteral("Die Datei ist schreibgeschützt."),
                             QStringLiteral("The file is read-only."))
                       : writeErrorText(errno, language);
        mode = st.st_mode & 07777;
        if (newFileMode == NewFileMode::OwnerOnly) mode &= 0600;
    }

    // Nothing touches the target until the new bytes are complete and on disk: they
    // go into a temporary file beside it, which then replaces it in one rename.
    QByteArray temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = temporaryName(target);
        // A replaced file's mode is set below; a new document gets what the umask
        // allows, as every program's new files do.
        const mode_t createMode = exists || newFileMode == NewFileMode::OwnerOnly ? 0600 : 0666;
        fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, createMode);
        if (fd < 0 && errno != EEXIST) return writeErrorText(errno, language);
    }
    if (fd < 0) return writeErrorText(EEXIST, language);
    if (exists || newFileMode == NewFileMode::OwnerOnly) {
        // A file system without owners or modes keeps its own; that is no reason to
        // fail. The owner first: changing it may clear set-ID bits of the mode.
        if (exists && (st.st_uid != ::geteuid() || st.st_gid != ::getegid()) &&
            ::fchown(fd, st.st_uid, st.st_gid) != 0) {
        }
        if (::fchmod(fd, mode) != 0) {
        }
    }

    int error = 0;
    if (!writeAll(fd, bytes.constData(), bytes.size()) || !syncFile(fd)) error = errno;
    // Some file systems (NFS, quotas) only report a failed write when the file is closed.
    // After a successful sync an interrupted close has nothing left to lose.
    if (callClose(fd) != 0 && error == 0 && errno != EINTR) error = errno;
    if (error == 0 && ::rename(temporary.constData(), target.constData()) != 0) error = errno;
    if (error != 0) {
        ::unlink(temporary.constData());
        return writeErrorText(error, language);
    }
    syncFolder(target);
    return {};
}

namespace {

int callSyncfs(int fd) {
    const auto& f = activeWriteCalls().syncfs;
    return f ? f(fd) : ::syncfs(fd);
}

// Bytes the system has waiting to be written, whoever wrote them; -1 when unknown.
qint64 dirtyBytes() {
    const int fd = ::open("/proc/meminfo", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return -1;
    QByteArray info;
    const int error = readToEnd(fd, 8192, 1 << 20, &info);
    ::close(fd);
    if (error) return -1;
    qint64 total = 0;
    for (const QByteArray& line : info.split('\n')) {
        if (!line.startsWith("Dirty:") && !line.startsWith("Writeback:")) continue;
        const QList<QByteArray> parts = line.simplified().split(' ');
        total += parts.value(1).toLongLong() * 1024; // in kB
    }
    return total;
}

// Runs `f(i)` for every i below `count` on a few threads, so that the waits for the
// disk overlap and the file system can commit them together.
template <class F> void inParallel(qsizetype count, F f) {
    std::atomic<qsizetype> next = 0;
    const auto work = [&] {
        for (qsizetype i = next++; i < count; i = next++)
            f(i);
    };
    std::vector<std::thread> threads;
    for (qsizetype t = 1; t < qMin<qsizetype>(count, 32); ++t)
        threads.emplace_back(work);
    work();
    for (std::thread& t : threads)
        t.join();
}

} // namespace

AtomicWriteBatch::~AtomicWriteBatch() {
    discard();
}

QString AtomicWriteBatch::stage(const QString& path, const QByteArray& bytes) {
    return stage(path, [&bytes](const ByteSink& put) { return put(bytes); });
}

QString AtomicWriteBatch::stage(const QString& path,
                                const std::function<bool(const ByteSink&)>& produce) {
    const int language = m_language;
    const QByteArray target = QFile::encodeName(resolveLinks(path));
    struct stat st {};
    const bool exists = ::stat(target.constData(), &st) == 0;
    if (!exists && errno != ENOENT) return writeErrorText(errno, language);
    if (exists) {
        if (S_ISDIR(st.st_mode))
            return tr2(language, QStringLiteral("Das ist ein Ordner, keine Datei."),
                       QStringLiteral("It is a folder, not a file."));
        if (!S_ISREG(st.st_mode))
            return tr2(language,
                       QStringLiteral("Das ist keine gewöhnliche Datei (sondern ein Gerät, eine "
                                      "Pipe oder ein Socket)."),
                       QStringLiteral("It is not a regular file (a device, pipe or socket)."));
        if (::access(target.constData(), W_OK) != 0)
            return errno == EACCES
                       ? tr2(language, QStringLiteral("Die Datei ist schreibgeschützt."),
                             QStringLiteral("The file is read-only."))
                       : writeErrorText(errno, language);
    }
    Entry entry;
    entry.target = target;
    for (int attempt = 0; attempt < 100 && entry.fd < 0; ++attempt) {
        entry.temporary = temporaryName(target);
        entry.fd = ::open(entry.temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                          exists ? 0600 : 0666);
        if (entry.fd < 0 && errno != EEXIST) return writeErrorText(errno, language);
    }
    if (entry.fd < 0) return writeErrorText(EEXIST, language);
    // As writeFileAtomic: the owner first, then the mode; a file system without them
    // keeps its own.
    if (exists) {
        if ((st.st_uid != ::geteuid() || st.st_gid != ::getegid()) &&
            ::fchown(entry.fd, st.st_uid, st.st_gid) != 0) {
        }
        if (::fchmod(entry.fd, st.st_mode & 07777) != 0) {
        }
    }
    struct stat written {};
    if (::fstat(entry.fd, &written) == 0) entry.device = written.st_dev;
    // Small pieces (a replacement between two runs of old text) are gathered, so that a
    // file with many matches does not cost a system call per match.
    constexpr qsizetype kGather = qsizetype(256) * 1024;
    QByteArray gathered;
    qsizetype total = 0;
    int error = 0;
    const auto flush = [&] {
        if (!gathered.isEmpty() && !writeAll(entry.fd, gathered.constData(), gathered.size()))
            error = errno;
        total += gathered.size();
        gathered.resize(0); // keeps its room for the next pieces
        return error == 0;
    };
    const ByteSink put = [&](QByteArrayView piece) {
        if (error != 0) return false;
        if (gathered.size() + piece.size() <= kGather) {
            gathered.append(piece);
            return true;
        }
        if (!flush()) return false;
        if (piece.size() >= kGather) {
            if (!writeAll(entry.fd, piece.data(), piece.size())) {
                error = errno;
                return false;
            }
            total += piece.size();
            return true;
        }
        gathered.append(piece);
        return true;
    };
    const bool produced = produce(put);
    if (error == 0 && produced) flush();
    if (error != 0 || !produced) {
        callClose(entry.fd);
        ::unlink(entry.temporary.constData());
        return writeErrorText(error != 0 ? error : ECANCELED, language);
    }
    m_entries.append(entry);
    m_bytes += total;
    return {};
}

QStringList AtomicWriteBatch::commit() {
    const qsizetype n = m_entries.size();
    QList<int> errors(n, 0);
    // One sync of each file system holding a staged file puts all of them on disk at
    // once: a sync per file would wait for the disk (and flush its cache) once per
    // file. That sync also writes what other programs have waiting, though: when that
    // is much, or the sync fails, each file is synced on its own (several at a time),
    // which also tells a failure for the file it belongs to.
    const qint64 others = dirtyBytes() - m_bytes;
    const bool wholeFileSystem = others >= -m_bytes && others < kOthersDirtyLimit;
    QList<dev_t> devices;
    QList<qsizetype> firstOnDevice;
    for (qsizetype i = 0; i < n; ++i) {
        if (!devices.contains(m_entries[i].device)) {
            devices.append(m_entries[i].device);
            firstOnDevice.append(i);
        }
    }
    QList<bool> deviceSynced;
    for (const qsizetype i : std::as_const(firstOnDevice))
        deviceSynced.append(wholeFileSystem && callSyncfs(m_entries[i].fd) == 0);
    // A file not synced with its file system goes the way writeFileAtomic goes, many
    // at a time: sync, close, rename, sync its folder.
    std::atomic_bool renamedOnSynced = false;
    inParallel(n, [&](qsizetype i) {
        Entry& e = m_entries[i];
        const bool synced = deviceSynced[devices.indexOf(e.device)];
        if (!synced && !syncFile(e.fd)) errors[i] = errno;
        // Some file systems (NFS, quotas) only report a failed write when the file is
        // closed; after a successful sync an interrupted close has nothing left to lose.
        if (callClose(e.fd) != 0 && errors[i] == 0 && errno != EINTR) errors[i] = errno;
        e.fd = -1;
        if (errors[i] == 0 && ::rename(e.temporary.constData(), e.target.constData()) != 0)
            errors[i] = errno;
        if (errors[i] != 0)
            ::unlink(e.temporary.constData());
        else if (synced)
            renamedOnSynced = true;
        else
            syncFolder(e.target);
    });
    // The renames on a synced file system reach the disk with one more sync of it, or
    // else with a sync of each folder. As for writeFileAtomic a failure here is not the
    // file's: the folder then shows either the old complete file or the new one.
    bool renamesSynced = renamedOnSynced;
    for (qsizetype d = 0; d < devices.size() && renamesSynced; ++d) {
        if (!deviceSynced[d]) continue;
        const int fd = ::open(m_entries[firstOnDevice[d]].target.constData(), O_RDONLY | O_CLOEXEC);
        renamesSynced = fd >= 0 && ::syncfs(fd) == 0;
        if (fd >= 0) ::close(fd);
    }
    if (renamedOnSynced && !renamesSynced) {
        QList<QByteArray> folders;
        for (qsizetype i = 0; i < n; ++i) {
            const Entry& e = m_entries[i];
            const QByteArray folder = e.target.left(e.target.lastIndexOf('/') + 1);
            if (errors[i] == 0 && deviceSynced[devices.indexOf(e.device)] &&
                !folders.contains(folder))
                folders.append(folder);
        }
        inParallel(folders.size(), [&](qsizetype i) { syncFolder(folders[i] + '.'); });
    }
    QStringList result;
    result.reserve(n);
    for (const int error : std::as_const(errors))
        result.append(error == 0 ? QString() : writeErrorText(error, m_language));
    m_entries.clear();
    m_bytes = 0;
    return result;
}

void AtomicWriteBatch::discard() {
    for (const Entry& e : std::as_const(m_entries)) {
        if (e.fd >= 0) ::close(e.fd);
        ::unlink(e.temporary.constData());
    }
    m_entries.clear();
    m_bytes = 0;
}

} // namespace brelto
