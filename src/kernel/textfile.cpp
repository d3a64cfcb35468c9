#include "kernel/textfile.h"

#include "kernel/nativepath.h"
#include "kernel/sizelimit.h"
#include "kernel/utf8scan.h"

#include <QFileInfo>
#include <QRandomGenerator>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <string_view>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <thread>
#include <type_traits>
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

// Why a file cannot be read, in both languages.
struct Reason {
    QString en, de;
    bool isEmpty() const { return en.isEmpty(); }
};

// Validates while decoding: an odd byte count or an unpaired surrogate means the
// file is not the UTF-16 its mark claims, and saving it back would damage it.

bool decodeUtf16(QByteArrayView bytes, bool bigEndian, QString* out, Reason* error) {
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
    const char* p = bytes.data();
    const qsizetype n = bytes.size();
    *style = LineEnd::Lf;
    if (n == 0) return 0; // an empty text may have no data at all, which memchr must not get
    const auto* firstCr = static_cast<const char*>(std::memchr(p, '\r', size_t(n)));
    const auto* firstLf = static_cast<const char*>(std::memchr(p, '\n', size_t(n)));
    *style = firstCr && firstCr + 1 == firstLf ? LineEnd::CrLf : LineEnd::Lf;
    if (!firstCr) {
        // Text with LF alone, the common case: counted eight bytes at a time. A byte
        // that equals LF is 0 after the XOR, and only such a byte has its high bit set
        // in the complement below (no carry crosses a byte). Each byte of `lanes`
        // counts its own column, up to 255 rows, before the columns are added up.
        constexpr quint64 kLow7 = 0x7F7F7F7F7F7F7F7FULL;
        constexpr quint64 kLf = 0x0A0A0A0A0A0A0A0AULL;
        constexpr quint64 kEven = 0x00FF00FF00FF00FFULL;
        qsizetype lf = 0;
        qsizetype i = 0;
        while (i + 8 <= n) {
            quint64 lanes = 0;
            for (int row = 0; row < 255 && i + 8 <= n; ++row, i += 8) {
                quint64 x;
                std::memcpy(&x, p + i, 8);
                x ^= kLf;
                lanes += ~(((x & kLow7) + kLow7) | x | kLow7) >> 7;
            }
            lf += qsizetype((((lanes & kEven) + ((lanes >> 8) & kEven)) * 0x0001000100010001ULL) >>
                            48);
        }
        for (; i < n; ++i)
            lf += p[i] == '\n';
        return lf;
    }
    qsizetype lone = 0;
    for (qsizetype i = (firstLf && firstLf < firstCr ? firstLf : firstCr) - p; i < n; ++i) {
        if (p[i] != '\r' && p[i] != '\n') continue;
        if (p[i] == '\r' && i + 1 < n && p[i + 1] == '\n')
            ++i;
        else
            ++lone;
    }
    return lone;
}

// Bytes decoded at a time: the text of a piece is spread out to CR LF line ends while
// it is still in the cache, and the bytes behind it can be given back.
constexpr qsizetype kDecodePiece = qsizetype(64) * 1024;

// Decodes 8-bit text into a buffer sized once for the text with CR LF line ends (`lone`
// line ends gain a unit each), a piece at a time: `decode` writes a piece's text at
// `dst` and returns its end, or nullptr when the bytes are no text of its kind. A piece
// never ends inside a character. `consumed(pos)` is told that the bytes in front of
// `pos` are not needed any more. False when `decode` refused a piece.
template <typename Decode>
bool decodeWithCrLf(QByteArrayView bytes, qsizetype lone, QString* out, Decode decode,
                    const std::function<void(qsizetype)>& consumed) {
    // A UTF-8 or Windows-1252 byte gives at most one UTF-16 code unit.
    *out = QString(bytes.size() + lone, Qt::Uninitialized);
    char16_t* const begin = reinterpret_cast<char16_t*>(out->data());
    char16_t* dst = begin;
    std::vector<char16_t> piece(lone > 0 ? size_t(kDecodePiece) : 0);
    bool afterCr = false; // the unit in front of the piece was a CR
    const qsizetype n = bytes.size();
    for (qsizetype pos = 0; pos < n;) {
        qsizetype end = qMin(n, pos + kDecodePiece);
        while (end < n && (static_cast<unsigned char>(bytes[end]) & 0xC0) == 0x80)
            ++end;
        if (lone == 0) {
            // Nothing to spread out: the text goes straight to its place.
            dst = decode(dst, bytes.sliced(pos, end - pos));
            if (!dst) return false;
        } else {
            if (piece.size() < size_t(end - pos)) piece.resize(size_t(end - pos));
            const char16_t* src = piece.data();
            const char16_t* const stop = decode(piece.data(), bytes.sliced(pos, end - pos));
            if (!stop) return false;
            // Every line end (CR LF, a lone CR, a lone LF) becomes CR LF; the text
            // between them is copied a run at a time.
            if (afterCr && src != stop && *src == u'\n') ++src;
            afterCr = false;
            const bool anyCr = std::memchr(bytes.data() + pos, '\r', size_t(end - pos));
            while (src != stop) {
                const QStringView rest(src, stop - src);
                const qsizetype lf = rest.indexOf(u'\n');
                const qsizetype cr =
                    anyCr ? rest.left(lf < 0 ? rest.size() : lf).indexOf(u'\r') : -1;
                const qsizetype at = cr >= 0 ? cr : lf;
                if (at < 0) {
                    dst = std::copy(src, stop, dst);
                    break;
                }
                dst = std::copy(src, src + at, dst);
                *dst++ = u'\r';
                *dst++ = u'\n';
                src += at + 1;
                if (cr >= 0) {
                    if (src == stop)
                        afterCr = true;
                    else if (*src == u'\n')
                        ++src;
                }
            }
        }
        pos = end;
        if (consumed) consumed(pos);
    }
    out->truncate(dst - begin);
    return true;
}

// UTF-8 known to be valid (a mark inside stays as text).
bool decodeUtf8WithCrLf(QByteArrayView bytes, qsizetype lone, QString* out,
                        const std::function<void(qsizetype)>& consumed) {
    return decodeWithCrLf(
        bytes, lone, out,
        [](char16_t* dst, QByteArrayView text) -> char16_t* {
            QStringDecoder dec(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                         QStringDecoder::Flag::ConvertInitialBom);
            char16_t* end = reinterpret_cast<char16_t*>(
                dec.appendToBuffer(reinterpret_cast<QChar*>(dst), text));
            return dec.hasError() ? nullptr : end;
        },
        consumed);
}

QString decodeCp1252WithCrLf(QByteArrayView bytes, qsizetype lone,
                             const std::function<void(qsizetype)>& consumed) {
    QString out;
    decodeWithCrLf(
        bytes, lone, &out,
        [](char16_t* dst, QByteArrayView text) {
            for (const char ch : text) {
                const auto b = static_cast<unsigned char>(ch);
                *dst++ = b >= 0x80 && b < 0xA0 ? kCp1252High[b - 0x80] : char16_t(b);
            }
            return dst;
        },
        consumed);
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

namespace {

// decodeText, telling `consumed` how far the bytes have been decoded (see
// decodeWithCrLf). `again` (optional) is set when decoding failed after bytes were
// given back, which the validity checks in front of it rule out: the caller then reads
// the bytes anew and decodes them with decodeText.
ReadResult decodeBytes(QByteArrayView bytes, const std::function<void(qsizetype)>& consumed,
                       bool* again) {
    if (const qint64 limit = textFileSizeLimit(); bytes.size() > limit)
        return failure(tooLargeText(limit));

    TextFormat format;
    QString decoded;
    bool converted = false; // line ends already CR LF
    const Reason binary{QStringLiteral("It holds binary data (NUL bytes), not text."),
                        QStringLiteral("Sie enthält Binärdaten (NUL-Bytes), keinen Text.")};
    // The checks in front of the decoder rule out its refusing bytes that were given
    // back; should it do so all the same, the caller starts over with the bytes kept.
    const auto lost = [](bool* startOver) {
        if (startOver) *startOver = true;
        return failure({QStringLiteral("It cannot be read."),
                        QStringLiteral("Sie kann nicht gelesen werden.")});
    };
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        format.encoding = Encoding::Utf8;
        format.bom = true;
        const QByteArrayView body = bytes.sliced(3);
        // A further mark after the first one is text and has to survive a save.
        converted = true;
        const Reason notUtf8AfterMark{
            QStringLiteral("Its UTF-8 byte-order mark is followed by data that is not valid "
                           "UTF-8."),
            QStringLiteral("Auf ihre UTF-8-Kennung (BOM) folgen Daten, die kein gültiges UTF-8 "
                           "sind.")};
        if (!isNulFreeUtf8(body)) return failure(body.contains('\0') ? binary : notUtf8AfterMark);
        const qsizetype lone = loneLineEnds(body, &format.lineEnd);
        std::function<void(qsizetype)> shifted;
        if (consumed) shifted = [&](qsizetype pos) { consumed(pos + 3); };
        if (!decodeUtf8WithCrLf(body, lone, &decoded, shifted)) {
            if (consumed) return lost(again);
            return failure(notUtf8AfterMark);
        }
    } else if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        const bool bigEndian = bytes.at(0) == '\xFE';
        format.encoding = bigEndian ? Encoding::Utf16BE : Encoding::Utf16LE;
        format.bom = true;
        Reason error;
        if (!decodeUtf16(bytes.sliced(2), bigEndian, &decoded, &error)) return failure(error);
    } else {
        // Checked whole before decoding: the bytes are given back as they are decoded,
        // so Windows-1252 could not start over from them.
        bool utf8 = isNulFreeUtf8(bytes);
        if (!utf8 && bytes.contains('\0')) return failure(binary);
        converted = true;
        const qsizetype lone = loneLineEnds(bytes, &format.lineEnd);
        if (utf8) {
            format.encoding = Encoding::Utf8;
            if (!decodeUtf8WithCrLf(bytes, lone, &decoded, consumed)) {
                if (consumed) return lost(again);
                utf8 = false;
            }
        }
        if (!utf8) {
            format.encoding = Encoding::Windows1252;
            decoded.clear(); // never two decoded copies at once
            decoded = decodeCp1252WithCrLf(bytes, lone, consumed);
        }
    }

    ReadResult r;
    r.ok = true;
    r.text = converted ? std::move(decoded) : toCrLf(decoded, &format.lineEnd);
    r.format = format;
    return r;
}

// Bytes read into memory of their own, which is given back to the system a stretch at
// a time as the text is decoded from it: reading a large file holds its text and
// hardly more, never the bytes and the text whole at once.
class PageBytes {
public:
    PageBytes() = default;
    PageBytes(const PageBytes&) = delete;
    PageBytes& operator=(const PageBytes&) = delete;
    ~PageBytes() {
        if (m_data) ::munmap(m_data, m_mapped);
    }
    char* data() const { return m_data; }
    qsizetype capacity() const { return qsizetype(m_mapped); }
    // Room for at least `n` bytes, keeping those there; false when memory runs out.
    bool reserve(qsizetype n) {
        const size_t want = (size_t(std::max<qsizetype>(n, 1)) + kPage - 1) / kPage * kPage;
        if (want <= m_mapped) return true;
        // The first room is the file's size, all of which is read into at once: its
        // pages are made in one go rather than one fault at a time.
        void* p = m_data ? ::mremap(m_data, m_mapped, want, MREMAP_MAYMOVE)
                         : ::mmap(nullptr, want, PROT_READ | PROT_WRITE,
                                  MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
        if (p == MAP_FAILED) return false;
        m_data = static_cast<char*>(p);
        m_mapped = want;
        return true;
    }
    // The whole pages in front of `pos` are not read again.
    void release(qsizetype pos) {
        const size_t upTo = size_t(pos) / kPage * kPage;
        if (upTo > m_released) {
            ::madvise(m_data + m_released, upTo - m_released, MADV_DONTNEED);
            m_released = upTo;
        }
    }

private:
    static constexpr size_t kPage = 4096;
    char* m_data = nullptr;
    size_t m_mapped = 0;
    size_t m_released = 0;
};

// readToEnd into PageBytes or a QByteArray; `got` receives the number of bytes read.
int readWhole(int fd, qsizetype expected, qsizetype limit, PageBytes* bytes, qsizetype* got) {
    *got = 0;
    if (!bytes->reserve(qMin(expected, limit) + 1)) return ENOMEM;
    while (*got <= limit) {
        if (*got == bytes->capacity() &&
            !bytes->reserve(qMin<qsizetype>(*got * 2 + 4096, limit + 1)))
            return ENOMEM;
        const ssize_t n =
            ::read(fd, bytes->data() + *got, size_t(qMin(bytes->capacity(), limit + 1) - *got));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        if (n == 0) break;
        *got += n;
    }
    return 0;
}

int readWhole(int fd, qsizetype expected, qsizetype limit, QByteArray* bytes, qsizetype* got) {
    const int e = readToEnd(fd, expected, limit, bytes);
    *got = bytes->size();
    return e;
}

} // namespace

ReadResult decodeText(const QByteArray& bytes) {
    return decodeBytes(bytes, {}, nullptr);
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

namespace {

// readTextFile, reading into `bytes` (a QByteArray, or PageBytes whose pages are given
// back as they are decoded).
template <class Bytes> ReadResult readTextFileInto(const QString& path, bool* again) {
    const QByteArray native = QFile::encodeName(path);
    // Looking before opening keeps devices and pipes from ever being opened; the
    // check on the open descriptor catches a file swapped in between.
    struct stat st {};
    if (::stat(native.constData(), &st) != 0) return failure(errnoText(errno));
    if (Reason e = fileTypeError(st.st_mode); !e.isEmpty()) return failure(e);

    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return failure(errnoText(errno));
    Reason error;
    Bytes bytes;
    qsizetype size = 0;
    const qint64 limit = textFileSizeLimit();
    if (::fstat(fd, &st) != 0) {
        error = errnoText(errno);
    } else if (error = fileTypeError(st.st_mode); error.isEmpty()) {
        // Past the limit by the time it is read means it grew since fstat.
        if (st.st_size > limit)
            error = tooLargeText(limit);
        else if (const int e = readWhole(fd, qsizetype(st.st_size), limit, &bytes, &size))
            error = errnoText(e);
        else if (size > limit)
            error = tooLargeText(limit);
    }
    ::close(fd);
    if (!error.isEmpty()) return failure(error);
    const QByteArrayView view(bytes.data(), size);
    // Taken before reading: a change while it was read shows as a change later.
    const FileStamp stamp = stampOf(st, view);
    ReadResult r;
    if constexpr (std::is_same_v<Bytes, PageBytes>)
        r = decodeBytes(
            view, [&bytes](qsizetype pos) { bytes.release(pos); }, again);
    else
        r = decodeBytes(view, {}, nullptr);
    if (r.ok) r.stamp = stamp;
    return r;
}

} // namespace

ReadResult readTextFile(const QString& path) {
    bool again = false;
    ReadResult r = readTextFileInto<PageBytes>(path, &again);
    return again ? readTextFileInto<QByteArray>(path, nullptr) : r;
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
    QByteArray out;
    if (format.encoding == Encoding::Named) {
        // A charset the converters do not know loses everything: the caller asks
        // to save as UTF-8 instead. Converted whole: such a charset may keep a state
        // from one character to the next.
        QStringEncoder enc(format.charsetName.toLatin1().constData(),
                           QStringEncoder::Flag::Stateless);
        const QString converted = convertLineEnds(text, format.lineEnd);
        out = enc.isValid() ? QByteArray(enc(converted)) : QByteArray();
        lost = !enc.isValid() || enc.hasError();
        if (lossy) *lossy = lost;
        return out;
    }
    // The rest a piece at a time, line ends converted on the way, straight into one
    // buffer sized once for the most the text can need: a large text is never held a
    // second time with its other line ends, nor its bytes copied while they grow (the
    // room that stays unused is never touched, so it takes no memory).
    const bool utf16 = format.encoding == Encoding::Utf16LE || format.encoding == Encoding::Utf16BE;
    const bool bigEndian = format.encoding == Encoding::Utf16BE;
    // Counted without a branch, so the loop is vectorised: a save of a large text pays
    // little for it.
    qsizetype above7F = 0, above7FF = 0, lineEnds = 0; // a line end may become CR LF
    const char16_t* units = reinterpret_cast<const char16_t*>(text.utf16());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = units[i];
        above7F += u >= 0x80;
        above7FF += u >= 0x800;
        lineEnds += (u == u'\r') + (u == u'\n');
    }
    const qsizetype written = text.size() + lineEnds;
    const qsizetype most =
        3 + (utf16                                      ? 2 * written
             : format.encoding == Encoding::Windows1252 ? written
                                                        : written + above7F + above7FF);
    out.resize(most);
    char* d = out.data();
    if (format.bom) {
        const std::string_view mark = format.encoding == Encoding::Utf8 ? "\xEF\xBB\xBF"
                                      : bigEndian                       ? "\xFE\xFF"
                                      : utf16                           ? "\xFF\xFE"
                                                                        : "";
        d = std::copy(mark.begin(), mark.end(), d);
    }
    constexpr qsizetype kPiece = qsizetype(64) * 1024;
    QStringEncoder utf8(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
    const QLatin1StringView eol(format.lineEnd == LineEnd::CrLf ? "\r\n" : "\n");
    QString piece;
    for (qsizetype at = 0; at < text.size();) {
        qsizetype n = qMin(kPiece, text.size() - at);
        // Never between the halves of a pair or of a CR LF.
        while (at + n < text.size() &&
               (text.at(at + n - 1).isHighSurrogate() || text.at(at + n - 1) == u'\r'))
            ++n;
        const QStringView in = QStringView(text).sliced(at, n);
        at += n;
        piece.resize(0);
        qsizetype run = 0;
        for (qsizetype i = 0; i < in.size(); ++i) {
            const QChar c = in[i];
            if (c != u'\r' && c != u'\n') continue;
            piece.append(in.sliced(run, i - run));
            if (c == u'\r' && i + 1 < in.size() && in[i + 1] == u'\n') ++i;
            piece.append(eol);
            run = i + 1;
        }
        piece.append(in.sliced(run));
        switch (format.encoding) {
        case Encoding::Utf8:
            d = utf8.appendToBuffer(d, piece);
            lost = lost || utf8.hasError();
            break;
        case Encoding::Utf16LE:
        case Encoding::Utf16BE:
            for (const QChar c : std::as_const(piece)) {
                const char16_t u = c.unicode();
                *d++ = char(bigEndian ? u >> 8 : u & 0xFF);
                *d++ = char(bigEndian ? u & 0xFF : u >> 8);
            }
            break;
        case Encoding::Windows1252:
            for (qsizetype i = 0; i < piece.size(); ++i) {
                char32_t c = piece.at(i).unicode();
                if (QChar::isHighSurrogate(c) && i + 1 < piece.size() &&
                    piece.at(i + 1).isLowSurrogate()) {
                    c = QChar::surrogateToUcs4(piece.at(i).unicode(), piece.at(i + 1).unicode());
                    ++i;
                }
                const int b = cp1252Byte(c);
                lost = lost || b < 0;
                *d++ = b < 0 ? '?' : char(b);
            }
            break;
        case Encoding::Named:
            break;
        }
    }
    out.truncate(d - out.constData());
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

// The file a batch replaces, found as resolveLinks finds it but on the name's bytes, so
// that a name which is not UTF-8 still names its file.
QByteArray resolveNativeLinks(QByteArray path) {
    for (int depth = 0; depth < 40; ++depth) {
        struct stat st {};
        if (::lstat(path.constData(), &st) != 0 || !S_ISLNK(st.st_mode)) break;
        QByteArray target(PATH_MAX, Qt::Uninitialized);
        const ssize_t n = ::readlink(path.constData(), target.data(), size_t(target.size()));
        if (n <= 0) break;
        target.truncate(n);
        path = target.startsWith('/') ? target : path.left(path.lastIndexOf('/') + 1) + target;
    }
    return path;
}

// ".NAME.brelto-PID.RANDOM.tmp": the process that staged it is in the name, so that a
// later run can tell the files a killed run left (see sweepBatchTemporaries).
constexpr std::string_view kBatchMark = ".brelto-";

QByteArray batchTemporaryName(const QByteArray& target) {
    const QByteArray plain = temporaryName(target); // ".NAME.RANDOM.tmp"
    const qsizetype random = plain.size() - 13;     // ".RANDOM.tmp" is 13 bytes
    return plain.left(random) + QByteArray(kBatchMark.data(), qsizetype(kBatchMark.size())) +
           QByteArray::number(qlonglong(::getpid())) + plain.mid(random);
}

// The process id in a batch's temporary file name, or 0 when the name is not one.
pid_t batchTemporaryOwner(QByteArrayView name) {
    if (!name.startsWith('.') || !name.endsWith(".tmp") || name.size() < 24) return 0;
    const QByteArrayView random = name.sliced(name.size() - 13, 9); // ".RANDOM" before .tmp
    if (random[0] != '.') return 0;
    for (const char c : random.sliced(1))
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return 0;
    const QByteArrayView front = name.first(name.size() - 13);
    const QByteArrayView mark(kBatchMark.data(), qsizetype(kBatchMark.size()));
    const qsizetype at = front.lastIndexOf(mark);
    if (at <= 0) return 0;
    const QByteArrayView digits = front.sliced(at + mark.size());
    if (digits.isEmpty() || digits.size() > 10 || digits.front() == '0') return 0;
    qlonglong pid = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') return 0;
        pid = pid * 10 + (c - '0');
    }
    return pid > 0 && pid <= INT_MAX ? pid_t(pid) : 0;
}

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
    const QByteArray target = resolveNativeLinks(nativePath(path));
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
        entry.temporary = batchTemporaryName(target);
        entry.fd = ::open(entry.temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                          exists ? 0600 : 0666);
        if (entry.fd < 0 && errno != EEXIST) return writeErrorText(errno, language);
    }
    if (entry.fd < 0) return writeErrorText(EEXIST, language);
    // Held until the file is renamed or removed, and let go by the system however the
    // process ends: a later sweep takes a temporary file nobody holds for an orphan.
    ::flock(entry.fd, LOCK_EX | LOCK_NB);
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

QStringList rejoinHardLinks(const QString& path, const QStringList& others, dev_t device,
                            ino_t inode) {
    QStringList failed;
    const QByteArray file = resolveNativeLinks(nativePath(path));
    for (const QString& other : others) {
        const QByteArray name = resolveNativeLinks(nativePath(other));
        struct stat st {};
        // A name that meanwhile names another file (or none) is not ours to change.
        if (::lstat(name.constData(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_dev != device ||
            st.st_ino != inode)
            continue;
        // A new link beside the name, renamed over it: the name always names a whole file.
        bool done = false;
        for (int attempt = 0; attempt < 100 && !done; ++attempt) {
            const QByteArray temporary = batchTemporaryName(name);
            if (::link(file.constData(), temporary.constData()) != 0) {
                if (errno == EEXIST) continue;
                break;
            }
            done = ::rename(temporary.constData(), name.constData()) == 0;
            if (!done) ::unlink(temporary.constData());
            break;
        }
        if (done)
            syncFolder(name);
        else
            failed << other;
    }
    return failed;
}

BatchSweep sweepBatchTemporaries(const QStringList& folders) {
    BatchSweep out;
    const uid_t me = ::geteuid();
    for (const QString& folder : folders) {
        QByteArray dir = nativePath(folder);
        if (dir.isEmpty()) dir = ".";
        DIR* d = ::opendir(dir.constData());
        if (!d) continue;
        std::vector<std::pair<QByteArray, pid_t>> found;
        while (const dirent* e = ::readdir(d)) {
            if (e->d_type != DT_REG && e->d_type != DT_UNKNOWN) continue;
            const QByteArrayView name(e->d_name);
            if (const pid_t owner = batchTemporaryOwner(name))
                found.emplace_back(name.toByteArray(), owner);
        }
        ::closedir(d);
        const QByteArray prefix = dir.endsWith('/') ? dir : dir + '/';
        for (const auto& [name, owner] : found) {
            const QByteArray full = prefix + name;
            // Only a file of this user, that no process holds and whose process is gone:
            // a live run holds each of its temporary files until it is renamed.
            const int fd = ::open(full.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
            if (fd < 0) continue;
            struct stat st {};
            const bool mine = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == me;
            const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
            const bool ownerGone = owner == ::getpid() || (::kill(owner, 0) != 0 && errno == ESRCH);
            if (mine && !held && ownerGone && ::unlink(full.constData()) == 0)
                out.removed << pathFromNative(full);
            else if (mine && !held)
                out.leftAlone << pathFromNative(full); // the id names a process that runs
            ::close(fd);
        }
    }
    return out;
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
