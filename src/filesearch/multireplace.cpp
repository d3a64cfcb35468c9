#include "filesearch/multireplace.h"

#include "editor/textutil.h"
#include "filesearch/filestexts.h"
#include "filesearch/findintext.h"
#include "kernel/bytefinder.h"
#include "kernel/nativepath.h"
#include "kernel/utf8scan.h"
#include "lang/messages.h"

#include <QCryptographicHash>
#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QSysInfo>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <tuple>
#include <type_traits>
#include <unistd.h>
#include <vector>

namespace brelto::filesearch {
namespace {

// The largest file Open reads; the run refuses larger ones the same way.
constexpr qint64 kMaxFileSize = qint64(256) * 1024 * 1024;

bool hasUtf16Mark(const QByteArray& b) {
    return b.startsWith("\xFF\xFE") || b.startsWith("\xFE\xFF");
}

bool hasLineBreak(QStringView s) {
    return s.contains(u'\r') || s.contains(u'\n');
}

// Every line break (CR LF, lone CR, lone LF) as `eol`.
QString withLineEnds(QStringView s, QStringView eol) {
    QString out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && i + 1 < s.size() && s[i + 1] == u'\n') ++i;
            out.append(eol);
        } else {
            out.append(c);
        }
    }
    return out;
}

// The line-end style Open would note for these bytes: that of the first line end.
LineEnd firstLineEnd(const char* p, qsizetype n) {
    if (n == 0) return LineEnd::Lf; // an empty file may have no data at all for memchr
    const void* cr = std::memchr(p, '\r', size_t(n));
    const void* lf = std::memchr(p, '\n', size_t(n));
    if (!cr) return LineEnd::Lf;
    const char* c = static_cast<const char*>(cr);
    if (lf && static_cast<const char*>(lf) < c) return LineEnd::Lf;
    return c + 1 < p + n && c[1] == '\n' ? LineEnd::CrLf : LineEnd::Lf;
}

// Whether a text whose first line end is `style` has others (a lone CR counts as LF).
template <class View> bool hasMixedLineEnds(View t, LineEnd style) {
    if (style == LineEnd::Lf) return t.contains(u'\r');
    for (qsizetype i = 0; i < t.size(); ++i) {
        if (t[i] == u'\r') {
            if (i + 1 >= t.size() || t[i + 1] != u'\n') return true;
            ++i;
        } else if (t[i] == u'\n') {
            return true;
        }
    }
    return false;
}

bool isContinuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// UTF-16 units of the decoded text in front of byte positions that only go up: a
// match in the bytes is named by its place in the text, as a preview's choice is.
class UnitCounter {
public:
    UnitCounter(QByteArrayView body, bool utf8) : body_(body), utf8_(utf8) {}
    qsizetype at(qsizetype pos) {
        if (!utf8_) return pos;
        for (; scanned_ < pos; ++scanned_) {
            const auto c = static_cast<unsigned char>(body_[scanned_]);
            if ((c & 0xC0) != 0x80) units_ += c >= 0xF0 ? 2 : 1; // four bytes: a pair
        }
        return units_;
    }

private:
    QByteArrayView body_;
    bool utf8_;
    qsizetype scanned_ = 0;
    qsizetype units_ = 0;
};

// The most room for a file's bytes that a reading thread keeps for the next file.
constexpr qsizetype kSpareBytes = qsizetype(256) * 1024;

// Text lower-cased at a time when searching decoded text without matchCase.
constexpr qsizetype kLowerWindow = qsizetype(1) << 20;

QByteArray digestOf(const QByteArray& bytes) {
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

// Bytes 0x80-0x9F of Windows-1252 as the text Open reads them into.
const QString& cp1252High() {
    static const QString high = [] {
        QByteArray b;
        for (int i = 0x80; i < 0xA0; ++i)
            b.append(char(i));
        return decodeWindows1252(b);
    }();
    return high;
}

// Expands \0-\9 to the captured groups and \\ to one backslash; any other backslash
// stays as it is.
QString expandGroups(const QString& tmpl, const QRegularExpressionMatch& m) {
    QString out;
    out.reserve(tmpl.size());
    for (qsizetype i = 0; i < tmpl.size(); ++i) {
        const QChar c = tmpl[i];
        if (c == u'\\' && i + 1 < tmpl.size()) {
            const QChar d = tmpl[i + 1];
            if (d.isDigit() && d.unicode() < 128) {
                out.append(m.captured(d.unicode() - '0'));
                ++i;
                continue;
            }
            if (d == u'\\') {
                out.append(u'\\');
                ++i;
                continue;
            }
        }
        out.append(c);
    }
    return out;
}

struct ReadOutcome {
    QByteArray bytes;
    Problem problem = Problem::None;
    QString detail;
    std::pair<dev_t, ino_t> file{}; // which file it was, whatever the path
    // A search-only run's findings, where the reading thread searched the file as well
    // (its bytes are then not kept): what the run would find in the bytes itself.
    bool searched = false;
    qsizetype matches = 0;
    Problem searchProblem = Problem::None;
    QString searchDetail;
};

Problem problemForErrno(int e) {
    switch (e) {
    case ENOENT:
    case ENOTDIR:
        return Problem::Missing;
    case EACCES:
    case EPERM:
        return Problem::NoPermission;
    default:
        return Problem::Unreadable;
    }
}

// Reads a regular file whole. Looking before opening keeps FIFOs and devices from
// ever being opened (a FIFO would block the run); the check on the open descriptor
// catches one swapped in between.
ReadOutcome readFileBytes(const QString& path, bool knownRegular = false,
                          qint64 maxSize = kMaxFileSize, QByteArray reuse = {}) {
    ReadOutcome r;
    r.bytes = std::move(reuse); // room left by an earlier file
    const QByteArray native = nativePath(path);
    const auto fail = [&r](Problem p, int e) {
        r.problem = p;
        if (e) r.detail = qt_error_string(e);
        r.bytes.clear();
        return r;
    };
    struct stat st {};
    // A file a folder listing just showed as regular is opened straight away; O_NONBLOCK
    // keeps a FIFO swapped in since from blocking.
    if (!knownRegular) {
        if (::stat(native.constData(), &st) != 0) return fail(problemForErrno(errno), errno);
        if (!S_ISREG(st.st_mode)) return fail(Problem::NotRegular, 0);
        if (st.st_size > kMaxFileSize) return fail(Problem::TooLarge, 0);
    }
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return fail(problemForErrno(errno), errno);
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return fail(Problem::NotRegular, 0);
    }
    if (st.st_size > maxSize) {
        ::close(fd);
        return fail(maxSize < kMaxFileSize ? Problem::TooLargeInFolder : Problem::TooLarge, 0);
    }
    r.file = {st.st_dev, st.st_ino};
    const int e = readToEnd(fd, qsizetype(st.st_size), kMaxFileSize, &r.bytes);
    ::close(fd);
    if (e) return fail(Problem::Unreadable, e);
    if (r.bytes.size() > kMaxFileSize) return fail(Problem::TooLarge, 0);
    return r;
}

// Reads a file that a folder listing just showed as regular, for a run that only
// searches: the file is not looked at before reading unless it fills the room of the
// first read (then its kind and size are checked, so that a device swapped in since is
// not read on and a large file is refused unread); only its identity is taken. O_NONBLOCK keeps a
// FIFO swapped in from blocking; it reads as empty. `room` is where an earlier file was read.
ReadOutcome readListedForSearch(const QString& path, qint64 maxSize, QByteArray room) {
    constexpr qsizetype kFirstRead = qsizetype(64) * 1024;
    ReadOutcome r;
    r.bytes = std::move(room);
    const auto fail = [&r](Problem p, int e) {
        r.problem = p;
        if (e) r.detail = qt_error_string(e);
        r.bytes.clear();
        return r;
    };
    const Problem tooLarge = maxSize < kMaxFileSize ? Problem::TooLargeInFolder : Problem::TooLarge;
    const int fd =
        ::open(nativePath(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return fail(problemForErrno(errno), errno);
    // Which file it is, whatever the name: a file reached by two names is searched once.
    struct stat id {};
    if (::fstat(fd, &id) == 0) r.file = {id.st_dev, id.st_ino};
    r.bytes.resize(std::max(kFirstRead, r.bytes.capacity()));
    qsizetype got = 0;
    int error = 0;
    bool looked = false;
    while (true) {
        if (got == r.bytes.size()) {
            if (!looked) {
                looked = true;
                struct stat st {};
                if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
                    ::close(fd);
                    return fail(Problem::NotRegular, 0);
                }
                if (st.st_size > maxSize) {
                    ::close(fd);
                    return fail(tooLarge, 0);
                }
                // Room for what is left and one byte more, to tell a file that grew.
                r.bytes.resize(std::max(got + 1, qsizetype(st.st_size) + 1));
                continue;
            }
            if (got > kMaxFileSize) break;
            r.bytes.resize(qMin<qsizetype>(got * 2 + 4096, kMaxFileSize + 1));
        }
        const ssize_t n = ::read(fd, r.bytes.data() + got, size_t(r.bytes.size() - got));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) error = errno;
        if (n <= 0) break;
        got += n;
    }
    ::close(fd);
    r.bytes.truncate(got);
    if (error) return fail(Problem::Unreadable, error);
    if (got > kMaxFileSize) return fail(Problem::TooLarge, 0);
    if (!looked && got > maxSize) return fail(tooLarge, 0);
    return r;
}

// Line starts of a text (QStringView or QByteArrayView), found on demand: a preview or
// diff asks for them in order.
template <class View> class LineCounter {
public:
    explicit LineCounter(View text) : text_(text) {}
    // Line number (from 1) of the line holding `pos`; positions must not go back.
    qsizetype lineAt(qsizetype pos) {
        for (; scanned_ < pos && scanned_ < text_.size(); ++scanned_) {
            const auto c = text_[scanned_];
            if (c == u'\n' ||
                (c == u'\r' && (scanned_ + 1 >= text_.size() || text_[scanned_ + 1] != u'\n'))) {
                ++line_;
                lineStart_ = scanned_ + 1;
            }
        }
        return line_;
    }
    qsizetype lineStart() const { return lineStart_; }

private:
    View text_;
    qsizetype scanned_ = 0;
    qsizetype line_ = 1;
    qsizetype lineStart_ = 0;
};

// Start of the line holding `pos`.
template <class View> qsizetype lineStartOf(View t, qsizetype pos) {
    while (pos > 0 && t[pos - 1] != u'\n' && t[pos - 1] != u'\r')
        --pos;
    return pos;
}

// End of the line holding `pos`, behind its line end (or the end of the text).
template <class View> qsizetype lineEndOf(View t, qsizetype pos) {
    while (pos < t.size()) {
        const auto c = t[pos];
        if (c == u'\n') return pos + 1;
        if (c == u'\r') return pos + 1 < t.size() && t[pos + 1] == u'\n' ? pos + 2 : pos + 1;
        ++pos;
    }
    return pos;
}

// Where the line holding `pos` ends, in front of its line end.
template <class View> qsizetype lineContentEnd(View t, qsizetype pos) {
    while (pos < t.size() && t[pos] != u'\n' && t[pos] != u'\r')
        ++pos;
    return pos;
}

// A diff is read by `patch`, which splits a file into lines at LF bytes and nowhere
// else: the diff's lines are cut the same way, from the file's own bytes, whatever its
// encoding or line ends (a lone CR stays inside its line, a UTF-16 file's line starts
// with the byte that follows LF).
qsizetype diffLineStart(QByteArrayView t, qsizetype pos) {
    while (pos > 0 && t[pos - 1] != '\n')
        --pos;
    return pos;
}

qsizetype diffLineEnd(QByteArrayView t, qsizetype pos) {
    const qsizetype at = pos < t.size() ? t.indexOf('\n', pos) : -1;
    return at < 0 ? t.size() : at + 1;
}

// The lines of `region` as diff lines with `prefix`, each with its own bytes.
void appendDiffLines(QByteArray& out, QByteArrayView region, char prefix, qsizetype* count) {
    qsizetype i = 0;
    *count = 0;
    while (i < region.size()) {
        const qsizetype end = diffLineEnd(region, i);
        out.append(prefix);
        out.append(region.sliced(i, end - i));
        if (region[end - 1] != '\n') out.append("\n\\ No newline at end of file\n");
        ++*count;
        i = end;
    }
}

// The unified diff of `count` replacements in the file's bytes `old`: `edit(i)` gives the
// byte position and length of the i-th replaced match and the bytes that take its place,
// in order and without overlaps. Only the lines that change are copied, a hunk at a
// time, never the whole changed file; each hunk goes to `hand` as soon as it is made (the
// first behind the file's header, which names the file by its own bytes too).
template <class Edit, class Hand>
void unifiedDiff(const QString& path, QByteArrayView old, qsizetype count, Edit edit, Hand hand) {
    if (count == 0) return;
    const QByteArray name = nativePath(path);
    QByteArray out = "--- " + name + "\n+++ " + name + "\n";
    qsizetype counted = 0; // lines before `counted` are numbered
    qsizetype oldLine = 1;
    qsizetype delta = 0;
    for (qsizetype first = 0; first < count;) {
        const auto [pos, len, with] = edit(first);
        const qsizetype begin = diffLineStart(old, pos);
        qsizetype end = diffLineEnd(old, pos + len);
        qsizetype last = first + 1;
        // A replacement on a line the hunk already holds belongs to the hunk.
        for (; last < count; ++last) {
            const auto [p, l, w] = edit(last);
            if (diffLineStart(old, p) >= end) break;
            end = diffLineEnd(old, p + l);
        }
        QByteArray now;
        qsizetype copied = begin;
        for (qsizetype k = first; k < last; ++k) {
            const auto [p, l, w] = edit(k);
            now.append(old.sliced(copied, p - copied));
            now.append(w);
            copied = p + l;
        }
        now.append(old.sliced(copied, end - copied));
        oldLine += old.sliced(counted, begin - counted).count('\n');
        counted = begin;
        QByteArray body;
        qsizetype oldCount = 0, newCount = 0;
        appendDiffLines(body, old.sliced(begin, end - begin), '-', &oldCount);
        appendDiffLines(body, now, '+', &newCount);
        const qsizetype newLine = oldLine + delta;
        // An empty range names the line in front of it.
        out += "@@ -" + QByteArray::number(oldCount ? oldLine : oldLine - 1) + ',' +
               QByteArray::number(oldCount) + " +" +
               QByteArray::number(newCount ? newLine : newLine - 1) + ',' +
               QByteArray::number(newCount) + " @@\n" + body;
        body = QByteArray();
        hand(QByteArrayView(out));
        out.clear();
        delta += newCount - oldCount;
        first = last;
    }
}

// Byte positions in a decoded file of text positions that only go up: a match the text's
// way found is cut from the file's own bytes for a diff.
class ByteOfUnit {
public:
    ByteOfUnit(QByteArrayView body, const TextFormat& format) : body_(body), format_(format) {}
    qsizetype at(qsizetype unit) {
        switch (format_.encoding) {
        case Encoding::Utf16LE:
        case Encoding::Utf16BE:
            return unit * 2;
        case Encoding::Utf8:
            for (; units_ < unit && byte_ < body_.size();) {
                const auto c = static_cast<unsigned char>(body_[byte_]);
                const qsizetype len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
                byte_ += len;
                units_ += len == 4 ? 2 : 1;
            }
            return byte_;
        default: // Windows-1252: a byte per character
            return unit;
        }
    }

private:
    QByteArrayView body_;
    TextFormat format_;
    qsizetype byte_ = 0;
    qsizetype units_ = 0;
};

// A match in the bytes of a file as a preview shows it: what MatchChange holds for the
// same match in the decoded text (`unit` is its offset there). Only the bytes around the
// match are decoded: a unit of the text takes at most four bytes, so that many times the
// context either side is enough.
MatchChange changeInBytes(QByteArrayView body, bool utf8, qsizetype m, qsizetype len,
                          qsizetype unit, qsizetype line, const QString& with, bool replacing) {
    const auto decode = [utf8](QByteArrayView v) {
        return utf8 ? QString::fromUtf8(v) : decodeWindows1252(v.toByteArray());
    };
    const qsizetype ls = lineStartOf(body, m);
    const qsizetype le = lineContentEnd(body, m + len);
    const qsizetype margin = 4 * kPreviewContext + 4;
    qsizetype a = std::max(ls, m - margin);
    while (utf8 && a > ls && a < m && isContinuation(body[a]))
        ++a;
    qsizetype b = std::min(le, m + len + margin);
    while (utf8 && b < le && isContinuation(body[b]))
        ++b;
    const QString left = decode(body.sliced(a, m - a));
    const QString match = decode(body.sliced(m, len));
    const QString right = decode(body.sliced(m + len, b - m - len));
    // Cut where the text's way cuts: at most kPreviewContext units either side.
    const qsizetype from = std::max<qsizetype>(0, left.size() - kPreviewContext);
    const bool cutLeft = a > ls || from > 0;
    const qsizetype to = std::min(right.size(), kPreviewContext);
    const bool cutRight = b < le || to < right.size();
    MatchChange c;
    c.offset = unit;
    c.line = line;
    const QString ellipsis = QStringLiteral("\u2026");
    if (cutLeft) c.before = ellipsis;
    c.before.append(QStringView(left).sliced(from));
    c.before.append(match);
    c.before.append(QStringView(right).first(to));
    if (cutRight) c.before.append(ellipsis);
    c.column = left.size() - from + (cutLeft ? 1 : 0);
    c.length = match.size();
    c.after = c.before;
    c.after.replace(c.column, c.length, replacing ? with : match);
    c.afterLength = replacing ? with.size() : c.length;
    return c;
}

} // namespace

namespace {

// A file's text as the search sees it: its own line ends, not converted. A UTF-16 file
// in the machine's own byte order already is its text, so the text is a view into its
// bytes and a large one is not held twice.
struct TextView {
    QString owned;
    QStringView text;
    TextFormat format;
    bool mixedLineEnds = false;
    bool inBytes = false; // `text` points into the bytes
};

std::optional<TextView> decodeView(const QByteArray& bytes, QString* error) {
    // Decoded once, as Open decodes, but without Open's CR LF copy of the text. What
    // Open refuses is refused with Open's reason, which costs a second decoding only
    // on the way out.
    const auto refused = [&]() -> std::optional<TextView> {
        if (error) *error = decodeText(bytes).error;
        return std::nullopt;
    };
    if (bytes.size() > kMaxFileSize) return refused();
    TextView raw;
    TextFormat& format = raw.format;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        format.bom = true;
        const QByteArrayView body = QByteArrayView(bytes).sliced(3);
        if (body.contains('\0')) return refused();
        QStringDecoder dec(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                     QStringDecoder::Flag::ConvertInitialBom);
        raw.owned = dec(body);
        if (dec.hasError()) return refused();
    } else if (hasUtf16Mark(bytes)) {
        const bool be = bytes.at(0) == '\xFE';
        format.encoding = be ? Encoding::Utf16BE : Encoding::Utf16LE;
        format.bom = true;
        if (bytes.size() % 2 != 0) return refused();
        const qsizetype n = (bytes.size() - 2) / 2;
        const char* units = bytes.constData() + 2;
        constexpr bool littleEndian = QSysInfo::ByteOrder == QSysInfo::LittleEndian;
        if (be != littleEndian && reinterpret_cast<quintptr>(units) % alignof(char16_t) == 0) {
            raw.text = QStringView(reinterpret_cast<const char16_t*>(units), n);
            raw.inBytes = true;
        } else {
            raw.owned.resize(n);
            QChar* dst = raw.owned.data();
            const auto* src = reinterpret_cast<const unsigned char*>(units);
            for (qsizetype i = 0; i < n; ++i, src += 2)
                dst[i] =
                    QChar(be ? char16_t((src[0] << 8) | src[1]) : char16_t((src[1] << 8) | src[0]));
        }
        const QStringView t = raw.inBytes ? raw.text : QStringView(raw.owned);
        for (qsizetype i = 0; i < n; ++i) {
            if (t[i].isHighSurrogate() && i + 1 < n && t[i + 1].isLowSurrogate())
                ++i;
            else if (t[i].isSurrogate() || t[i].unicode() == 0)
                return refused();
        }
    } else {
        if (std::memchr(bytes.constData(), 0, size_t(bytes.size()))) return refused();
        QStringDecoder dec(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                     QStringDecoder::Flag::ConvertInitialBom);
        raw.owned = dec(bytes);
        if (dec.hasError()) {
            format.encoding = Encoding::Windows1252;
            raw.owned = QString();
            raw.owned = decodeWindows1252(bytes);
        }
    }
    if (!raw.inBytes) raw.text = raw.owned;
    // The style of the first line end, LF when there is none; a lone CR counts as LF.
    const QStringView t = raw.text;
    for (qsizetype i = 0; i < t.size(); ++i) {
        if (t[i] == u'\r' || t[i] == u'\n') {
            format.lineEnd = t[i] == u'\r' && i + 1 < t.size() && t[i + 1] == u'\n' ? LineEnd::CrLf
                                                                                    : LineEnd::Lf;
            break;
        }
    }
    raw.mixedLineEnds = hasMixedLineEnds(t, format.lineEnd);
    return raw;
}

// `text` in `format`, without a mark. `lossy` is set when a character could not be
// stored (and was written as "?").
QByteArray encodePiece(QStringView text, const TextFormat& format, bool* lossy) {
    QByteArray out;
    switch (format.encoding) {
    case Encoding::Utf8: {
        QStringEncoder enc(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
        out = enc(text);
        if (enc.hasError()) *lossy = true;
        break;
    }
    case Encoding::Utf16LE:
    case Encoding::Utf16BE: {
        const bool be = format.encoding == Encoding::Utf16BE;
        out.resize(text.size() * 2);
        char* d = out.data();
        for (const QChar c : text) {
            const char16_t u = c.unicode();
            *d++ = char(be ? u >> 8 : u & 0xFF);
            *d++ = char(be ? u & 0xFF : u >> 8);
        }
        break;
    }
    case Encoding::Windows1252: {
        const QString& high = cp1252High();
        out.resize(text.size());
        char* d = out.data();
        for (const QChar c : text) {
            const char16_t u = c.unicode();
            if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
                *d++ = char(u);
            } else if (const qsizetype at = high.indexOf(c); at >= 0) {
                *d++ = char(0x80 + at);
            } else {
                *d++ = '?';
                *lossy = true;
            }
        }
        break;
    }
    case Encoding::Named: // reading never names a charset: nothing to write back
        *lossy = true;
        break;
    }
    return out;
}

QByteArray markOf(const TextFormat& format) {
    if (!format.bom) return {};
    switch (format.encoding) {
    case Encoding::Utf8:
        return QByteArray("\xEF\xBB\xBF");
    case Encoding::Utf16LE:
        return QByteArray("\xFF\xFE");
    case Encoding::Utf16BE:
        return QByteArray("\xFE\xFF");
    default:
        return {};
    }
}

// Hands `text` encoded to `put` a piece at a time, never cutting a surrogate pair.
bool putEncoded(QStringView text, const TextFormat& format, bool* lossy,
                const AtomicWriteBatch::ByteSink& put) {
    constexpr qsizetype kPiece = qsizetype(64) * 1024;
    for (qsizetype i = 0; i < text.size();) {
        qsizetype n = std::min(kPiece, text.size() - i);
        if (i + n < text.size() && text[i + n - 1].isHighSurrogate()) ++n;
        if (!put(encodePiece(text.sliced(i, n), format, lossy))) return false;
        i += n;
    }
    return true;
}

} // namespace

std::optional<RawText> decodeRaw(const QByteArray& bytes, QString* error) {
    std::optional<TextView> view = decodeView(bytes, error);
    if (!view) return std::nullopt;
    RawText raw;
    raw.text = view->inBytes ? view->text.toString() : std::move(view->owned);
    raw.format = view->format;
    raw.mixedLineEnds = view->mixedLineEnds;
    return raw;
}

QByteArray encodeRaw(const QString& text, const TextFormat& format, bool* lossy) {
    *lossy = false;
    return markOf(format) + encodePiece(text, format, lossy);
}

std::optional<Matcher> Matcher::make(const SearchOptions& options, QString* error) {
    Matcher m;
    m.options_ = options;
    // The buffer of the run holds CR LF line ends, so a line break typed into either
    // field means CR LF; a file's own style replaces it per file.
    m.term_ = withLineEnds(options.search, u"\r\n");
    m.replacement_ = withLineEnds(options.replacement, u"\r\n");
    m.termHasBreak_ = hasLineBreak(m.term_);
    if (!options.matchCase) m.term_ = asciiLower(m.term_);
    if (options.regex) {
        QRegularExpression::PatternOptions po = QRegularExpression::NoPatternOption;
        if (!options.matchCase) po |= QRegularExpression::CaseInsensitiveOption;
        auto re = std::make_shared<QRegularExpression>(options.search, po);
        if (!re->isValid()) {
            if (error) *error = re->errorString();
            return std::nullopt;
        }
        re->optimize();
        m.regex_ = std::move(re);
    }
    return m;
}

Matcher::TextOutcome Matcher::replaceInText(QStringView text, bool replacing, bool wantChanges,
                                            const QSet<qsizetype>* excluded, bool wantText,
                                            bool wantEdits) const {
    TextOutcome r;
    // The file's own line-end style for line breaks in the fields (CR LF text keeps CR LF).
    const qsizetype firstBreak = [&] {
        for (qsizetype i = 0; i < text.size(); ++i)
            if (text[i] == u'\r' || text[i] == u'\n') return i;
        return qsizetype(-1);
    }();
    // A text without a line end is LF, as Open takes it.
    const bool lfStyle = firstBreak < 0 || text[firstBreak] == u'\n' ||
                         firstBreak + 1 >= text.size() || text[firstBreak + 1] != u'\n';
    const QString term = lfStyle && termHasBreak_ ? withLineEnds(term_, u"\n") : term_;
    const QString repl =
        lfStyle && hasLineBreak(replacement_) ? withLineEnds(replacement_, u"\n") : replacement_;
    qsizetype copied = 0;
    LineCounter<QStringView> lines(text);
    const auto record = [&](qsizetype m, qsizetype len, const QString& with) {
        if (!wantChanges) return;
        MatchChange c;
        c.offset = m;
        c.line = lines.lineAt(m);
        const qsizetype ls = lineStartOf(text, m);
        const qsizetype le = lineContentEnd(text, m + len);
        // A minified page is one long line: a preview of its every match would hold
        // that line twice per match. Each change keeps only some context around it.
        const qsizetype from = std::max(ls, m - kPreviewContext);
        const qsizetype to = std::min(le, m + len + kPreviewContext);
        const QString cutLeft = from > ls ? QStringLiteral("\u2026") : QString();
        c.column = m - from + cutLeft.size();
        c.length = len;
        c.before = cutLeft;
        c.before.append(text.sliced(from, to - from));
        if (to < le) c.before += u'\u2026';
        c.after = c.before;
        c.after.replace(c.column, len, replacing ? with : text.sliced(m, len).toString());
        c.afterLength = replacing ? with.size() : len;
        r.changes.append(c);
    };
    const auto replaceAt = [&](qsizetype m, qsizetype len, const QString& with) {
        if (!replacing || (excluded && excluded->contains(m))) return false;
        if (wantText) {
            r.text.append(text.sliced(copied, m - copied));
            r.text.append(with);
        }
        if (wantEdits) {
            r.edits.append({m, len});
            r.inserted.append(with);
        }
        copied = m + len;
        ++r.replaced;
        return true;
    };

    if (regex_) {
        const QString tmpl = lfStyle && hasLineBreak(replacement_)
                                 ? withLineEnds(options_.replacement, u"\n")
                                 : withLineEnds(options_.replacement, u"\r\n");
        qsizetype from = 0;
        QRegularExpression::MatchOptions check = QRegularExpression::NoMatchOption;
        while (from <= text.size()) {
            const QRegularExpressionMatch match =
                regex_->match(text, from, QRegularExpression::NormalMatch, check);
            // The first call checked the whole text as UTF-16, and the text does not
            // change: checking it again for every match made a large file quadratic.
            check = QRegularExpression::DontCheckSubjectStringMatchOption;
            // An engine error is no answer, not "no match": the backtracking or stack
            // limit cut the search short, so what the text holds is unknown.
            if (!match.isValid()) {
                r.tooComplex = true;
                break;
            }
            if (!match.hasMatch()) break;
            const qsizetype m = match.capturedStart(0);
            const qsizetype len = match.capturedLength(0);
            // An empty match would replace "between" characters forever: never a match.
            if (len == 0) {
                from = m + 1;
                continue;
            }
            if (options_.wholeWord) {
                const int left = m > 0 ? int(text[m - 1].unicode()) : -1;
                const int right = m + len < text.size() ? int(text[m + len].unicode()) : -1;
                if (isFindWordUnit(left) || isFindWordUnit(right)) {
                    from = m + len;
                    continue;
                }
            }
            ++r.matches;
            const QString with = replacing ? expandGroups(tmpl, match) : QString();
            record(m, len, with);
            replaceAt(m, len, with);
            from = m + len;
            if (!options_.all) break;
        }
    } else if (!term.isEmpty()) {
        // Without matchCase the search runs over a lower-case copy made a piece at a
        // time, so that a large text is not held twice; the neighbour test reads the
        // text itself, which lower case does not make more or less of a word.
        const QStringView all = text;
        const qsizetype n = all.size();
        const qsizetype tn = term.size();
        QString window;
        qsizetype winStart = 0, winEnd = 0;
        const auto findFrom = [&](qsizetype from) -> qsizetype {
            if (options_.matchCase) return from + tn > n ? -1 : all.indexOf(term, from);
            while (from + tn <= n) {
                if (from < winStart || from + tn > winEnd) {
                    winStart = from;
                    winEnd = qMin(n, from + kLowerWindow + tn);
                    window = asciiLower(all.sliced(winStart, winEnd - winStart));
                }
                const qsizetype at = QStringView(window).indexOf(term, from - winStart);
                if (at >= 0) return winStart + at;
                if (winEnd == n) return -1;
                from = winEnd - tn + 1;
            }
            return -1;
        };
        const int replLast = repl.isEmpty() ? -1 : int(repl.back().unicode());
        r.matches = scanMatches(all.utf16(), n, tn, ScanRule{options_.wholeWord, options_.all},
                                replLast, findFrom, [&](qsizetype m) {
                                    record(m, term.size(), repl);
                                    return replaceAt(m, term.size(), repl);
                                });
    }
    if (r.replaced > 0 && wantText) r.text.append(text.sliced(copied));
    return r;
}

bool Matcher::replacementFits(const TextFormat& format) const {
    // A pattern's replacement is its literal text plus groups of the file's own text.
    bool lossy = false;
    encodeRaw(replacement_, format, &lossy);
    return !lossy;
}

std::optional<Matcher::BytePlan> Matcher::planBytes(const QByteArray& bytes, bool replacing,
                                                    bool knowEncoding) const {
    if (regex_ || term_.isEmpty() || hasUtf16Mark(bytes)) return std::nullopt;
    // Half a surrogate pair can meet half of one in the text, never in UTF-8.
    bool termAscii = true;
    for (const QChar c : term_) {
        if (c.isSurrogate()) return std::nullopt;
        termAscii = termAscii && c.unicode() < 0x80;
    }
    BytePlan p;
    QByteArrayView body = bytes;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        // Anything else behind the mark is refused, for the reason the text's way gives.
        body = body.sliced(3);
        if (!isNulFreeUtf8(body)) return std::nullopt;
        p.markLength = 3;
        p.encodingKnown = true;
    } else if (std::memchr(bytes.constData(), 0, size_t(bytes.size()))) {
        p.problem = Problem::Binary;
        return p;
    }
    // The line breaks of both fields take the file's own style; a search text with one
    // cannot be told where to match in a file whose line ends differ.
    const bool breaks = termHasBreak_ || hasLineBreak(replacement_);
    const LineEnd style = breaks ? firstLineEnd(body.data(), body.size()) : LineEnd::CrLf;
    if (termHasBreak_ && hasMixedLineEnds(body, style)) {
        p.problem = Problem::MixedLineEnds;
        return p;
    }
    const bool lf = style == LineEnd::Lf;
    p.termText = lf && termHasBreak_ ? withLineEnds(term_, u"\n") : term_;
    p.replacementText =
        lf && hasLineBreak(replacement_) ? withLineEnds(replacement_, u"\n") : replacement_;
    bool replacementAscii = true;
    for (const QChar c : std::as_const(p.replacementText))
        replacementAscii = replacementAscii && c.unicode() < 0x80;
    // ASCII is the same in UTF-8 and Windows-1252: only other characters need to know
    // which of the two the file is.
    if (!p.encodingKnown && (knowEncoding || !termAscii || (replacing && !replacementAscii))) {
        p.utf8 = isNulFreeUtf8(bytes); // the same test as Open's; no NUL is left here
        p.encodingKnown = true;
    }
    TextFormat format;
    format.encoding = p.utf8 ? Encoding::Utf8 : Encoding::Windows1252;
    bool lossy = false;
    p.term = termAscii ? p.termText.toLatin1() : encodePiece(p.termText, format, &lossy);
    if (lossy) p.term.clear(); // not a character the file can hold: never met
    if (replacing) {
        lossy = false;
        p.replacement = replacementAscii ? p.replacementText.toLatin1()
                                         : encodePiece(p.replacementText, format, &lossy);
        p.replacementFits = !lossy;
    }
    return p;
}

template <class OnMatch>
qsizetype Matcher::scanBytes(QByteArrayView body, const BytePlan& plan, bool replacing,
                             OnMatch&& onMatch) const {
    const char* h = body.data();
    const qsizetype n = body.size();
    const qsizetype tn = plan.term.size();
    if (tn == 0) return 0;
    // The neighbour test reads the original bytes, which case does not change.
    ByteFinder finder(body, plan.term, options_.matchCase);
    const auto findFrom = [&finder](qsizetype from) { return finder.find(from); };
    const QByteArray& repl = plan.replacement;
    const int replLast =
        replacing && !repl.isEmpty() ? int(static_cast<unsigned char>(repl.back())) : -1;
    return scanMatches(h, n, tn, ScanRule{options_.wholeWord, options_.all}, replLast, findFrom,
                       std::forward<OnMatch>(onMatch));
}

std::optional<Matcher::BytesOutcome> Matcher::replaceInBytes(const QByteArray& bytes,
                                                             bool replacing,
                                                             QList<qsizetype>* positions) const {
    const std::optional<BytePlan> plan = planBytes(bytes, replacing, false);
    if (!plan) return std::nullopt;
    BytesOutcome r;
    r.problem = plan->problem;
    if (r.problem != Problem::None) return r;
    const QByteArrayView body = QByteArrayView(bytes).sliced(plan->markLength);
    const qsizetype tn = plan->term.size();
    qsizetype copied = 0;
    r.matches = scanBytes(body, *plan, replacing, [&](qsizetype m) {
        if (!replacing) return false;
        ++r.replaced;
        if (positions) {
            positions->append(m);
            return true;
        }
        if (r.bytes.isEmpty()) {
            r.bytes.reserve(bytes.size() + plan->replacement.size() + 64);
            r.bytes.append(bytes.first(plan->markLength));
        }
        r.bytes.append(body.sliced(copied, m - copied));
        r.bytes.append(plan->replacement);
        copied = m + tn;
        return true;
    });
    if (r.replaced > 0 && !plan->replacementFits) {
        r.problem = Problem::CannotEncode;
        r.replaced = 0;
        r.bytes.clear();
        if (positions) positions->clear();
        return r;
    }
    if (r.replaced > 0 && !positions) r.bytes.append(body.sliced(copied));
    r.replacement = plan->replacement;
    r.termLength = tn;
    return r;
}

namespace {

// What a run that only searches finds in one file: the matches, or why it was passed
// over. It needs nothing but the file's bytes, so a reading thread can do it; the run
// takes the same steps on the bytes where it does more than search.
void searchOnly(const Matcher& matcher, const QByteArray& bytes, bool searchDecoded,
                ReadOutcome* out) {
    out->searched = true;
    const std::optional<Matcher::BytePlan> plan =
        searchDecoded ? std::nullopt : matcher.planBytes(bytes, false, false);
    if (plan && plan->problem != Problem::None) {
        out->searchProblem = plan->problem;
    } else if (plan) {
        const QByteArrayView body = QByteArrayView(bytes).sliced(plan->markLength);
        out->matches = matcher.scanBytes(body, *plan, false, [](qsizetype) { return false; });
    } else {
        QString error;
        const std::optional<TextView> raw = decodeView(bytes, &error);
        if (!raw) {
            const bool binary = !hasUtf16Mark(bytes) && bytes.contains('\0');
            out->searchProblem = binary ? Problem::Binary : Problem::Unreadable;
            if (!binary) out->searchDetail = error;
        } else if (raw->mixedLineEnds && hasLineBreak(matcher.options().search)) {
            out->searchProblem = Problem::MixedLineEnds;
        } else {
            const Matcher::TextOutcome t =
                matcher.replaceInText(raw->text, false, false, nullptr, false, false);
            out->matches = t.matches;
            if (t.tooComplex) out->searchProblem = Problem::TooComplex;
        }
    }
}

// Writes the changed files in batches. A file's new bytes go into a temporary file
// beside it as soon as the run has them; a batch that is full, or has waited long
// enough, is put on disk on a thread of its own while the run goes on with the next
// files, so that the disk is waited for a few times per run instead of once per file.
// At most one batch is being put on disk and one filled at a time, so memory and open
// files do not grow with the number of files.
class BatchWriter {
    struct Batch {
        AtomicWriteBatch files;
        QStringList outcome; // per staged file: "" written, else why not
        std::atomic_bool done = false;
    };

public:
    struct Ticket {
        std::shared_ptr<Batch> batch;
        qsizetype index = 0;
    };

    ~BatchWriter() {
        flush();
        if (committer_.joinable()) committer_.join();
    }

    // "" and the file's ticket, or why its new bytes could not be staged (the file is
    // then untouched). `produce` hands them over a piece at a time.
    QString stage(const QString& path,
                  const std::function<bool(const AtomicWriteBatch::ByteSink&)>& produce,
                  Ticket* ticket) {
        if (!filling_) {
            filling_ = std::make_shared<Batch>();
            started_ = std::chrono::steady_clock::now();
        }
        if (QString e = filling_->files.stage(path, produce); !e.isEmpty()) return e;
        *ticket = {filling_, filling_->files.count() - 1};
        if (filling_->files.count() >= maxFiles() || filling_->files.stagedBytes() >= kBytes)
            flush();
        return {};
    }

    // Hands the batch being filled on when it has waited long enough, so that progress
    // and results do not lag behind a run that finds few files to change.
    void poll() {
        if (filling_ && std::chrono::steady_clock::now() - started_ > kMaxWait) flush();
    }

    bool isDone(const Ticket& t) const { return t.batch->done.load(std::memory_order_acquire); }

    // What became of the ticket's file, once it is on disk (or failed).
    QString wait(const Ticket& t) {
        if (t.batch == filling_) flush();
        if (!isDone(t) && committer_.joinable()) committer_.join();
        return t.batch->outcome.value(t.index);
    }

    static constexpr qsizetype kFiles = 256;
    static constexpr qsizetype kBytes = qsizetype(16) * 1024 * 1024;
    static constexpr std::chrono::milliseconds kMaxWait{250};

private:
    // Each staged file holds an open descriptor until its batch is on disk: two batches
    // stay well inside the process's limit, whatever it is.
    static qsizetype maxFiles() {
        static const qsizetype n = [] {
            struct rlimit limit {};
            if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
                return kFiles;
            return std::clamp<qsizetype>((qsizetype(limit.rlim_cur) - 64) / 4, 1, kFiles);
        }();
        return n;
    }

    void flush() {
        if (!filling_) return;
        if (committer_.joinable()) committer_.join();
        committer_ = std::thread([batch = std::move(filling_)] {
            batch->outcome = batch->files.commit();
            batch->done.store(true, std::memory_order_release);
        });
        filling_.reset();
    }

    std::shared_ptr<Batch> filling_;
    std::chrono::steady_clock::time_point started_;
    std::thread committer_;
};

// Reads the files of a run a little ahead on a few threads, so that waiting for the
// file system overlaps with the search. Files are handed out in list order; at most
// `window` of them, and about `kBytesAhead` bytes, are held at once. The run's own
// thread, while the file it needs is still being read, reads the next one itself
// rather than sleep: on a machine of few cores handing every file from one thread to
// another cost more than reading it.
class Prefetcher {
public:
    Prefetcher(qsizetype count, std::function<ReadOutcome(qsizetype)> read, qsizetype window)
        : count_(count), window_(window), read_(std::move(read)), slots_(size_t(window)) {
        if (count_ > 1)
            for (int i = 0; i < threadCount(); ++i)
                threads_.emplace_back([this] { work(); });
    }
    ~Prefetcher() {
        {
            std::lock_guard lock(mutex_);
            quit_ = true;
        }
        more_.notify_all();
        for (std::thread& t : threads_)
            t.join();
    }
    // File `i` of the list; `i` goes up by one from 0.
    ReadOutcome take(qsizetype i) {
        if (threads_.empty()) return read_(i);
        std::unique_lock lock(mutex_);
        Slot& slot = slots_[size_t(i % window_)];
        while (slot.index != i) {
            if (mayRead()) {
                const qsizetype j = next_++;
                lock.unlock();
                ReadOutcome r = read_(j);
                lock.lock();
                put(j, std::move(r));
                continue;
            }
            waiting_ = true;
            ready_.wait(lock);
            waiting_ = false;
        }
        ReadOutcome r = std::move(slot.value);
        slot.index = -1;
        held_ -= r.bytes.size();
        consumed_ = i + 1;
        // Sleeping readers are woken once there is room for a good many files, not for
        // every file taken: waking them cost more than a file.
        const bool wake = idle_ > 0 && mayRead() &&
                          (consumed_ + window_ - next_ >= window_ / 2 || next_ == consumed_);
        lock.unlock();
        if (wake) more_.notify_all();
        return r;
    }

    static constexpr qsizetype kBytesAhead = qsizetype(32) * 1024 * 1024;

private:
    struct Slot {
        qsizetype index = -1;
        ReadOutcome value;
    };
    // Enough threads to keep a disk busy, and never fewer than the cores beside the
    // run's own thread.
    static int threadCount() {
        return std::clamp(int(std::thread::hardware_concurrency()) - 1, 3, 8);
    }
    // Whether the next file may be read now (under the lock). The file the run waits
    // for is always read, whatever is held.
    bool mayRead() const {
        return next_ < count_ && next_ < consumed_ + window_ &&
               (held_ < kBytesAhead || next_ == consumed_);
    }
    void put(qsizetype i, ReadOutcome&& r) {
        held_ += r.bytes.size();
        slots_[size_t(i % window_)] = {i, std::move(r)};
    }
    void work() {
        std::unique_lock lock(mutex_);
        while (true) {
            ++idle_;
            more_.wait(lock, [&] { return quit_ || next_ >= count_ || mayRead(); });
            --idle_;
            if (quit_ || next_ >= count_) return;
            const qsizetype i = next_++;
            lock.unlock();
            ReadOutcome r = read_(i);
            lock.lock();
            put(i, std::move(r));
            if (waiting_) ready_.notify_one();
        }
    }

    const qsizetype count_;
    const qsizetype window_;
    const std::function<ReadOutcome(qsizetype)> read_;
    std::vector<Slot> slots_;
    std::vector<std::thread> threads_;
    std::mutex mutex_;
    std::condition_variable more_;
    std::condition_variable ready_;
    qsizetype next_ = 0;
    qsizetype consumed_ = 0;
    qsizetype held_ = 0;
    int idle_ = 0;
    bool waiting_ = false;
    bool quit_ = false;
};

} // namespace

RunResult runFiles(const RunRequest& request) {
    RunResult result;
    QString regexError;
    const std::optional<Matcher> matcher = Matcher::make(request.options, &regexError);
    if (!matcher) return result;
    const bool replacing = matcher->replacing();
    const qsizetype total = request.files.size();
    qsizetype done = 0;

    // Files are reported in the order of the list, each once its write (if any) ended.
    struct Pending {
        FileReport report;
        std::optional<BatchWriter::Ticket> write;
        QByteArray before;  // for undo
        QByteArray written; // digest, for undo
        std::pair<dev_t, ino_t> file{};
    };
    std::deque<Pending> pending;
    // Every file the run took, by device and inode, with the name it was first met by.
    std::map<std::pair<dev_t, ino_t>, QString> taken;
    // Other names of those files, and the ones the run wrote: a write replaces the file
    // under its first name, and its hard links are put on the new file after the run.
    std::map<std::pair<dev_t, ino_t>, QStringList> otherNames;
    std::map<std::pair<dev_t, ino_t>, qsizetype> writtenFiles; // to the undo entry, or -1
    BatchWriter writer;
    bool stop = false;
    bool stopReported = false;
    // A file that was not written is left as it was: its matches are not counted as done,
    // and it ends the run.
    const auto notWritten = [&](FileReport& report, Problem problem, const QString& detail) {
        report.problem = problem;
        report.detail = detail;
        report.stopsRun = true;
        result.matchCount -= report.matches;
        --result.filesMatched;
        report.matches = 0;
        result.stopped = true;
        stop = true;
    };
    const auto settle = [&](bool all) {
        if (!all) writer.poll();
        while (!pending.empty()) {
            Pending& p = pending.front();
            if (p.write) {
                if (!all && !writer.isDone(*p.write)) return;
                if (const QString e = writer.wait(*p.write); !e.isEmpty()) {
                    notWritten(p.report, Problem::WriteFailed, e);
                } else {
                    p.report.written = true;
                    ++result.filesWritten;
                    writtenFiles[p.file] = request.keepUndo ? result.undo.size() : -1;
                    if (request.keepUndo)
                        result.undo.append({p.report.path, p.before, p.written, {}});
                }
            }
            // Writes already staged when one failed may fail too: one file ends the run.
            if (p.report.stopsRun) {
                p.report.stopsRun = !stopReported;
                stopReported = true;
            }
            ++done;
            if (request.onFile) request.onFile(p.report, done, total);
            pending.pop_front();
        }
    };

    // The files this run looks at: a preview's choice leaves the others out.
    QStringList visit;
    std::vector<bool> visitInFolder;
    visit.reserve(request.files.size());
    visitInFolder.reserve(size_t(request.files.size()));
    for (const QString& path : request.files) {
        if (request.selection && !request.selection->contains(path)) {
            ++done;
        } else {
            visit << path;
            visitInFolder.push_back(request.fromFolder.contains(path));
        }
    }
    // A run that only searches and shows nothing but what matched is done whole by the
    // reading threads, which then hold no file longer than its search.
    const bool searchInReader = !replacing && !request.collectChanges && !request.unifiedDiff &&
                                !request.selection && !request.keepUndo;
    const qint64 folderMax = qMin(request.folderMaxSize, kMaxFileSize);
    Prefetcher reader(
        visit.size(),
        [&](qsizetype i) {
            const bool inFolder = visitInFolder[size_t(i)];
            if (!searchInReader)
                return readFileBytes(visit[i], inFolder, inFolder ? folderMax : kMaxFileSize);
            // Each thread reads into the room the file before left, as long as that is small.
            thread_local QByteArray spare;
            ReadOutcome r = inFolder
                                ? readListedForSearch(visit[i], folderMax, std::move(spare))
                                : readFileBytes(visit[i], false, kMaxFileSize, std::move(spare));
            if (r.problem == Problem::None)
                searchOnly(*matcher, r.bytes, request.searchDecoded, &r);
            if (r.bytes.capacity() <= kSpareBytes) spare = std::move(r.bytes);
            r.bytes = QByteArray();
            return r;
        },
        searchInReader ? 256 : 32);

    for (qsizetype index = 0; index < visit.size(); ++index) {
        const QString& path = visit[index];
        settle(false);
        if (stop) break;
        if (request.cancel && request.cancel->load()) {
            result.cancelled = true;
            break;
        }
        Pending item;
        FileReport& report = item.report;
        report.path = path;
        const PlanChoice* choice = nullptr;
        if (request.selection) {
            const auto it = request.selection->constFind(path);
            if (it != request.selection->constEnd()) choice = &it.value();
        }
        const auto finish = [&] { pending.push_back(std::move(item)); };

        const bool inFolder = visitInFolder[size_t(index)];
        ReadOutcome read = reader.take(index);
        // A file is one file whatever its names (the same path twice, a symbolic or a
        // hard link): it is searched and changed once, under the first name met, and a
        // replacement is never made a second time in what the first one left.
        if (read.problem == Problem::None) {
            const auto [first, isNew] = taken.try_emplace(read.file, path);
            if (!isNew) {
                report.sameAs = first->second;
                otherNames[read.file] << path;
                finish();
                continue;
            }
        }
        if (read.problem == Problem::TooLargeInFolder) {
            report.problem = read.problem;
            report.detail = QString::number(request.folderMaxSize / (1024 * 1024));
            finish();
            continue;
        }
        if (read.problem != Problem::None) {
            report.problem = read.problem;
            report.detail = read.detail;
            report.stopsRun = true;
            result.stopped = true;
            finish();
            break;
        }
        if (read.searched) {
            report.matches = read.matches;
            report.problem = read.searchProblem;
            report.detail = read.searchDetail;
            if (report.problem == Problem::Binary && inFolder) {
                ++done; // a binary file from a folder is no text to search
                continue;
            }
            if (report.problem != Problem::None) report.matches = 0;
            result.matchCount += report.matches;
            if (report.matches > 0) ++result.filesMatched;
            finish();
            continue;
        }
        const QByteArray& bytes = read.bytes;
        const bool wantDigest = choice || request.keepUndo || request.collectChanges;
        if (wantDigest) report.digest = digestOf(bytes);
        if (choice && choice->digest != report.digest) {
            report.problem = Problem::ChangedSincePlan;
            finish();
            continue;
        }

        qsizetype replaced = 0;
        const bool dry = request.dryRun;
        const QSet<qsizetype>* excluded =
            choice && !choice->excluded.isEmpty() ? &choice->excluded : nullptr;
        const bool wantChanges = request.collectChanges;
        const bool wantDiff = request.unifiedDiff;
        QByteArray diff;
        const auto emitDiff = [&](QByteArrayView hunk) {
            if (request.onDiff)
                request.onDiff(hunk);
            else
                diff.append(hunk);
        };
        // The new content, written straight into the temporary file: the runs between
        // the matches from the old bytes or text, a piece at a time, so that a large file
        // is never held a second time. False when it cannot be written in the file's
        // encoding after all (`lossy`) or a write failed.
        std::function<bool(const AtomicWriteBatch::ByteSink&)> produce;
        bool lossy = false;

        const std::optional<Matcher::BytePlan> plan =
            request.searchDecoded
                ? std::nullopt
                : matcher->planBytes(bytes, replacing, wantChanges || wantDiff || excluded);
        // Kept for the writing and the diff below.
        std::optional<TextView> raw;
        Matcher::TextOutcome t;
        if (plan && plan->problem != Problem::None) {
            report.problem = plan->problem;
        } else if (plan) {
            const QByteArrayView body = QByteArrayView(bytes).sliced(plan->markLength);
            const bool needUnits = wantChanges || excluded;
            UnitCounter units(body, plan->utf8);
            LineCounter<QByteArrayView> lines(body);
            QList<qsizetype> positions;
            report.matches = matcher->scanBytes(body, *plan, replacing, [&](qsizetype m) {
                const qsizetype unit = needUnits ? units.at(m) : m;
                if (wantChanges)
                    report.changes.append(changeInBytes(body, plan->utf8, m, plan->term.size(),
                                                        unit, lines.lineAt(m),
                                                        plan->replacementText, replacing));
                if (!replacing || (excluded && excluded->contains(unit))) return false;
                ++replaced;
                if (wantDiff) positions.append(m);
                return true;
            });
            if (replaced > 0 && !plan->replacementFits) {
                report.problem = Problem::CannotEncode;
            } else if (replaced > 0) {
                if (wantDiff) {
                    const QByteArrayView with = plan->replacement;
                    const qsizetype length = plan->term.size();
                    const qsizetype mark = plan->markLength;
                    const auto edit = [&](qsizetype i) {
                        return std::tuple{mark + positions[i], length, with};
                    };
                    unifiedDiff(path, bytes, positions.size(), edit, emitDiff);
                }
                // The write walks the matches once more rather than keeping a position
                // for each: a file of a million matches costs no memory for them.
                if (!dry)
                    produce = [&, body](const AtomicWriteBatch::ByteSink& put) {
                        bool ok = put(QByteArrayView(bytes).first(plan->markLength));
                        qsizetype copied = 0;
                        UnitCounter again(body, plan->utf8);
                        const qsizetype tn = plan->term.size();
                        matcher->scanBytes(body, *plan, true, [&](qsizetype m) {
                            if (excluded && excluded->contains(again.at(m))) return false;
                            ok = ok && put(body.sliced(copied, m - copied)) &&
                                 put(plan->replacement);
                            copied = m + tn;
                            return true;
                        });
                        return ok && put(body.sliced(copied));
                    };
            }
        } else {
            QString error;
            raw = decodeView(bytes, &error);
            if (!raw) {
                // Open's refusals: binary data is a file to pass over, the rest unreadable.
                const bool binary = !hasUtf16Mark(bytes) && bytes.contains('\0');
                report.problem = binary ? Problem::Binary : Problem::Unreadable;
                if (!binary) report.detail = error;
            } else if (raw->mixedLineEnds && hasLineBreak(request.options.search)) {
                report.problem = Problem::MixedLineEnds;
            } else {
                // A decoded copy is all the file is needed as from here on, unless undo
                // keeps its bytes or a diff cuts its lines from them: a large file is not
                // held twice.
                if (!raw->inBytes && !wantDiff && (dry || !request.keepUndo))
                    read.bytes = QByteArray();
                t = matcher->replaceInText(raw->text, replacing, wantChanges, excluded, false,
                                           wantDiff || !dry);
                report.matches = t.matches;
                report.changes = std::move(t.changes);
                replaced = t.replaced;
                if (t.tooComplex) {
                    report.problem = Problem::TooComplex;
                } else if (replaced > 0 && !matcher->replacementFits(raw->format)) {
                    report.problem = Problem::CannotEncode;
                } else if (replaced > 0) {
                    if (wantDiff) {
                        // The diff is of the file's own bytes, so that patch applies it:
                        // each match is found there again, and its replacement encoded.
                        const qsizetype mark = markOf(raw->format).size();
                        ByteOfUnit byteOf(QByteArrayView(bytes).sliced(mark), raw->format);
                        QList<std::tuple<qsizetype, qsizetype, QByteArray>> edits;
                        edits.reserve(t.edits.size());
                        bool unused = false; // the file's own text and a fitting replacement
                        for (qsizetype i = 0; i < t.edits.size(); ++i) {
                            const qsizetype from = byteOf.at(t.edits[i][0]);
                            const qsizetype to = byteOf.at(t.edits[i][0] + t.edits[i][1]);
                            edits.append({mark + from, to - from,
                                          encodePiece(t.inserted[i], raw->format, &unused)});
                        }
                        const auto edit = [&](qsizetype i) {
                            const auto& [at, length, with] = edits[i];
                            return std::tuple{at, length, QByteArrayView(with)};
                        };
                        unifiedDiff(path, bytes, edits.size(), edit, emitDiff);
                    }
                    if (!dry)
                        produce = [&](const AtomicWriteBatch::ByteSink& put) {
                            const QStringView text = raw->text;
                            const TextFormat& format = raw->format;
                            bool ok = put(markOf(format));
                            qsizetype copied = 0;
                            for (qsizetype i = 0; ok && i < t.edits.size(); ++i) {
                                const auto [at, length] = t.edits[i];
                                ok = putEncoded(text.sliced(copied, at - copied), format, &lossy,
                                                put) &&
                                     putEncoded(t.inserted[i], format, &lossy, put);
                                copied = at + length;
                            }
                            ok = ok && putEncoded(text.sliced(copied), format, &lossy, put);
                            return ok && !lossy;
                        };
                }
            }
        }
        report.unifiedDiff = std::move(diff);
        if (report.problem == Problem::Binary && inFolder) {
            ++done; // a binary file picked up from a folder is simply not a text to search
            continue;
        }
        if (report.problem != Problem::None) {
            report.matches = 0;
            replaced = 0;
        }
        result.matchCount += report.matches;
        if (report.matches > 0) ++result.filesMatched;

        if (replaced > 0 && !dry && produce) {
            const QByteArray native = nativePath(path);
            BatchWriter::Ticket ticket;
            QCryptographicHash written(QCryptographicHash::Sha256);
            const auto hashed = [&](const AtomicWriteBatch::ByteSink& put) {
                return produce([&](QByteArrayView piece) {
                    if (request.keepUndo) written.addData(piece);
                    return put(piece);
                });
            };
            if (::access(native.constData(), W_OK) != 0 && (errno == EACCES || errno == EROFS)) {
                notWritten(report, Problem::ReadOnly, {});
            } else if (const QString e = writer.stage(path, hashed, &ticket); lossy) {
                // Checked before, so not expected: the file is left as it was all the same.
                report.problem = Problem::CannotEncode;
                result.matchCount -= report.matches;
                --result.filesMatched;
                report.matches = 0;
            } else if (!e.isEmpty()) {
                notWritten(report, Problem::WriteFailed, e);
            } else {
                if (request.keepUndo) {
                    item.before = bytes;
                    item.written = written.result();
                }
                item.write = std::move(ticket);
                item.file = read.file;
            }
        }
        finish();
    }
    settle(true);
    for (const auto& [file, undoIndex] : writtenFiles) {
        const auto others = otherNames.find(file);
        if (others == otherNames.end()) continue;
        const QString& first = taken[file];
        result.notRejoined += rejoinHardLinks(first, others->second, file.first, file.second);
        if (undoIndex >= 0) result.undo[undoIndex].otherNames = others->second;
    }
    return result;
}

UndoResult undoRun(const UndoData& undo) {
    UndoResult r;
    for (const UndoEntry& e : undo) {
        const ReadOutcome now = readFileBytes(e.path);
        if (now.problem != Problem::None || digestOf(now.bytes) != e.writtenDigest) {
            r.changedSince << e.path;
            continue;
        }
        // A batch of one writes as the run wrote: by the name's own bytes, and with a
        // temporary file a later run can tell from its name if this one is killed.
        struct stat st {};
        const bool known = ::stat(nativePath(e.path).constData(), &st) == 0;
        AtomicWriteBatch batch;
        if (batch.stage(e.path, e.before).isEmpty() &&
            batch.commit().value(0, QStringLiteral("-")).isEmpty()) {
            r.restored << e.path;
            if (known && !e.otherNames.isEmpty())
                r.failed += rejoinHardLinks(e.path, e.otherNames, st.st_dev, st.st_ino);
        } else {
            r.failed << e.path;
        }
    }
    return r;
}

QString problemMessage(const FileReport& report, int language) {
    const QString& p = report.path;
    const QString detail =
        report.detail.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(report.detail);
    const QString cannotOpen = message(22, language) + u' ' + p;
    switch (report.problem) {
    case Problem::None:
        return {};
    case Problem::Missing:
        return cannotOpen + u' ' + texts::missing(language);
    case Problem::NoPermission:
        return cannotOpen + u' ' + texts::noPermission(language);
    case Problem::NotRegular:
        return cannotOpen + u' ' + texts::notRegular(language);
    case Problem::TooLarge:
        return cannotOpen + u' ' + texts::tooLarge(language);
    case Problem::TooLargeInFolder:
        return texts::tooLargeForFolder(language, report.detail) + p;
    case Problem::Unreadable:
        return cannotOpen + detail;
    case Problem::Binary:
        return texts::binary(language) + p;
    case Problem::CannotEncode:
        return texts::cannotEncode(language) + p;
    case Problem::MixedLineEnds:
        return texts::mixedLineEnds(language) + p;
    case Problem::ReadOnly:
        return message(24, language) + u' ' + p + u' ' + texts::readOnly(language);
    case Problem::WriteFailed:
        return message(24, language) + u' ' + p + detail + u' ' +
               (report.detail.endsWith(u"put back") ? texts::mayBeDamaged(language)
                                                    : texts::leftAsItWas(language));
    case Problem::ChangedSincePlan:
        return texts::changedSincePreview(language) + p;
    case Problem::TooComplex:
        return texts::tooComplex(language) + p;
    }
    return {};
}

} // namespace brelto::filesearch
