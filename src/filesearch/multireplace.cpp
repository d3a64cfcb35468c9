#include "filesearch/multireplace.h"

#include "editor/textutil.h"
#include "filesearch/filestexts.h"
#include "filesearch/findintext.h"
#include "lang/messages.h"

#include <QCryptographicHash>
#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <fcntl.h>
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
    const void* cr = std::memchr(p, '\r', size_t(n));
    const void* lf = std::memchr(p, '\n', size_t(n));
    if (!cr) return LineEnd::Lf;
    const char* c = static_cast<const char*>(cr);
    if (lf && static_cast<const char*>(lf) < c) return LineEnd::Lf;
    return c + 1 < p + n && c[1] == '\n' ? LineEnd::CrLf : LineEnd::Lf;
}

// Bytes lower-cased at a time when searching without matchCase.
constexpr qsizetype kLowerWindow = qsizetype(1) << 20;

// Whether Open reads these bytes (without a mark) as UTF-8. Decoded a piece at a time,
// each piece ending in front of an ASCII byte so that no sequence is cut, so that a
// large file is never held as text.
bool isValidUtf8(const QByteArray& bytes) {
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    while (i < n) {
        qsizetype end = qMin(n, i + kLowerWindow);
        while (end < n && static_cast<unsigned char>(bytes[end]) >= 0x80)
            ++end;
        QStringDecoder dec(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                     QStringDecoder::Flag::ConvertInitialBom);
        const QString piece = dec(QByteArrayView(bytes).sliced(i, end - i));
        if (dec.hasError()) return false;
        i = end;
    }
    return true;
}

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
                          qint64 maxSize = kMaxFileSize) {
    ReadOutcome r;
    const QByteArray native = QFile::encodeName(path);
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
    const int e = readToEnd(fd, qsizetype(st.st_size), kMaxFileSize, &r.bytes);
    ::close(fd);
    if (e) return fail(Problem::Unreadable, e);
    if (r.bytes.size() > kMaxFileSize) return fail(Problem::TooLarge, 0);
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
qsizetype lineContentEnd(QStringView t, qsizetype pos) {
    while (pos < t.size() && t[pos] != u'\n' && t[pos] != u'\r')
        ++pos;
    return pos;
}

// The lines of `region` as diff lines with `prefix`; each keeps its own line end.
template <class View, class Utf8>
void appendDiffLines(QByteArray& out, View region, char prefix, qsizetype* count, Utf8 utf8) {
    qsizetype i = 0;
    *count = 0;
    while (i < region.size()) {
        const qsizetype end = lineEndOf(region, i);
        out.append(prefix);
        out.append(utf8(region.sliced(i, end - i)));
        const auto last = region[end - 1];
        if (last != u'\n' && last != u'\r') out.append("\n\\ No newline at end of file\n");
        ++*count;
        i = end;
    }
}

// The unified diff of `count` replacements in `old` (a QStringView or a QByteArrayView):
// `edit(i)` gives the position and length of the i-th replaced match and what takes its
// place, in order and without overlaps; `utf8` turns a piece of the text into UTF-8. Only
// the lines that change are copied, a hunk at a time, never the whole changed text.
template <class View, class Edit, class Utf8>
QByteArray unifiedDiff(const QString& path, View old, qsizetype count, Edit edit, Utf8 utf8) {
    if (count == 0) return {};
    using Owned = std::conditional_t<std::is_same_v<View, QStringView>, QString, QByteArray>;
    const QByteArray name = path.toUtf8();
    QByteArray out = "--- " + name + "\n+++ " + name + "\n";
    LineCounter<View> oldLines(old);
    qsizetype delta = 0;
    for (qsizetype first = 0; first < count;) {
        const auto [pos, len, with] = edit(first);
        const qsizetype begin = lineStartOf(old, pos);
        qsizetype end = lineEndOf(old, pos + len);
        qsizetype last = first + 1;
        // A replacement on a line the hunk already holds belongs to the hunk.
        for (; last < count; ++last) {
            const auto [p, l, w] = edit(last);
            if (lineStartOf(old, p) >= end) break;
            end = lineEndOf(old, p + l);
        }
        Owned now;
        qsizetype copied = begin;
        for (qsizetype k = first; k < last; ++k) {
            const auto [p, l, w] = edit(k);
            now.append(old.sliced(copied, p - copied));
            now.append(w);
            copied = p + l;
        }
        now.append(old.sliced(copied, end - copied));
        const qsizetype oldLine = oldLines.lineAt(begin);
        QByteArray body;
        qsizetype oldCount = 0, newCount = 0;
        appendDiffLines(body, old.sliced(begin, end - begin), '-', &oldCount, utf8);
        appendDiffLines(body, View(now), '+', &newCount, utf8);
        const qsizetype newLine = oldLine + delta;
        // An empty range names the line in front of it.
        out += "@@ -" + QByteArray::number(oldCount ? oldLine : oldLine - 1) + ',' +
               QByteArray::number(oldCount) + " +" +
               QByteArray::number(newCount ? newLine : newLine - 1) + ',' +
               QByteArray::number(newCount) + " @@\n" + body;
        delta += newCount - oldCount;
        first = last;
    }
    return out;
}

} // namespace

std::optional<RawText> decodeRaw(const QByteArray& bytes, QString* error) {
    // Decoded once, as Open decodes, but without Open's CR LF copy of the text. What
    // Open refuses is refused with Open's reason, which costs a second decoding only
    // on the way out.
    const auto refused = [&]() -> std::optional<RawText> {
        if (error) *error = decodeText(bytes).error;
        return std::nullopt;
    };
    if (bytes.size() > kMaxFileSize) return refused();
    RawText raw;
    TextFormat& format = raw.format;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        format.bom = true;
        const QByteArrayView body = QByteArrayView(bytes).sliced(3);
        if (body.contains('\0')) return refused();
        QStringDecoder dec(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                     QStringDecoder::Flag::ConvertInitialBom);
        raw.text = dec(body);
        if (dec.hasError()) return refused();
    } else if (hasUtf16Mark(bytes)) {
        const bool be = bytes.at(0) == '\xFE';
        format.encoding = be ? Encoding::Utf16BE : Encoding::Utf16LE;
        format.bom = true;
        if (bytes.size() % 2 != 0) return refused();
        const qsizetype n = (bytes.size() - 2) / 2;
        raw.text.resize(n);
        QChar* dst = raw.text.data();
        const auto* src = reinterpret_cast<const unsigned char*>(bytes.constData()) + 2;
        for (qsizetype i = 0; i < n; ++i, src += 2)
            dst[i] =
                QChar(be ? char16_t((src[0] << 8) | src[1]) : char16_t((src[1] << 8) | src[0]));
        for (qsizetype i = 0; i < n; ++i) {
            if (dst[i].isHighSurrogate() && i + 1 < n && dst[i + 1].isLowSurrogate())
                ++i;
            else if (dst[i].isSurrogate() || dst[i].unicode() == 0)
                return refused();
        }
    } else {
        if (std::memchr(bytes.constData(), 0, size_t(bytes.size()))) return refused();
        QStringDecoder dec(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                     QStringDecoder::Flag::ConvertInitialBom);
        raw.text = dec(bytes);
        if (dec.hasError()) {
            format.encoding = Encoding::Windows1252;
            raw.text = QString();
            raw.text = decodeWindows1252(bytes);
        }
    }
    // The style of the first line end, LF when there is none; a lone CR counts as LF.
    const QStringView all = raw.text;
    for (qsizetype i = 0; i < all.size(); ++i) {
        if (all[i] == u'\r' || all[i] == u'\n') {
            format.lineEnd = all[i] == u'\r' && i + 1 < all.size() && all[i + 1] == u'\n'
                                 ? LineEnd::CrLf
                                 : LineEnd::Lf;
            break;
        }
    }
    const QStringView t = raw.text;
    if (raw.format.lineEnd == LineEnd::Lf) {
        raw.mixedLineEnds = t.contains(u'\r');
    } else {
        for (qsizetype i = 0; i < t.size() && !raw.mixedLineEnds; ++i) {
            if (t[i] == u'\r')
                raw.mixedLineEnds = i + 1 >= t.size() || t[i + 1] != u'\n';
            else if (t[i] == u'\n')
                raw.mixedLineEnds = i == 0 || t[i - 1] != u'\r';
        }
    }
    return raw;
}

QByteArray encodeRaw(const QString& text, const TextFormat& format, bool* lossy) {
    *lossy = false;
    QByteArray out;
    switch (format.encoding) {
    case Encoding::Utf8: {
        QStringEncoder enc(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
        out = enc(text);
        *lossy = enc.hasError();
        if (format.bom) out.prepend("\xEF\xBB\xBF");
        break;
    }
    case Encoding::Utf16LE:
    case Encoding::Utf16BE: {
        const bool be = format.encoding == Encoding::Utf16BE;
        out.reserve((text.size() + 1) * 2);
        const auto put = [&](char16_t u) {
            out.append(char(be ? u >> 8 : u & 0xFF));
            out.append(char(be ? u & 0xFF : u >> 8));
        };
        if (format.bom) put(0xFEFF);
        for (const QChar c : text)
            put(c.unicode());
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
        return m;
    }
    bool ascii = !m.term_.isEmpty() && !m.termHasBreak_;
    for (const QChar c : std::as_const(m.term_))
        ascii = ascii && c.unicode() < 0x80;
    if (ascii) m.termBytes_ = m.term_.toLatin1();
    return m;
}

Matcher::TextOutcome Matcher::replaceInText(const QString& text, bool replacing, bool wantChanges,
                                            const QSet<qsizetype>* excluded, bool wantText,
                                            bool wantEdits) const {
    TextOutcome r;
    // The file's own line-end style for line breaks in the fields (CR LF text keeps CR LF).
    const qsizetype firstBreak = [&] {
        for (qsizetype i = 0; i < text.size(); ++i)
            if (text[i] == u'\r' || text[i] == u'\n') return i;
        return qsizetype(-1);
    }();
    const bool lfStyle =
        firstBreak >= 0 && (text[firstBreak] == u'\n' || firstBreak + 1 >= text.size() ||
                            text[firstBreak + 1] != u'\n');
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
        const qsizetype ls = lineStartOf(QStringView(text), m);
        const qsizetype le = lineContentEnd(text, m + len);
        // A minified page is one long line: a preview of its every match would hold
        // that line twice per match. Each change keeps only some context around it.
        const qsizetype from = std::max(ls, m - kPreviewContext);
        const qsizetype to = std::min(le, m + len + kPreviewContext);
        const QString cutLeft = from > ls ? QStringLiteral("\u2026") : QString();
        c.column = m - from + cutLeft.size();
        c.length = len;
        c.before = cutLeft + text.sliced(from, to - from);
        if (to < le) c.before += u'\u2026';
        c.after = c.before;
        c.after.replace(c.column, len, replacing ? with : text.sliced(m, len));
        c.afterLength = replacing ? with.size() : len;
        r.changes.append(c);
    };
    const auto replaceAt = [&](qsizetype m, qsizetype len, const QString& with) {
        if (!replacing || (excluded && excluded->contains(m))) return false;
        if (wantText) {
            r.text.append(QStringView(text).sliced(copied, m - copied));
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
    if (r.replaced > 0 && wantText) r.text.append(QStringView(text).sliced(copied));
    return r;
}

bool Matcher::replacementFits(const TextFormat& format) const {
    // A pattern's replacement is its literal text plus groups of the file's own text.
    bool lossy = false;
    encodeRaw(replacement_, format, &lossy);
    return !lossy;
}

std::optional<Matcher::BytesOutcome> Matcher::replaceInBytes(const QByteArray& bytes,
                                                             bool replacing,
                                                             QList<qsizetype>* positions) const {
    if (termBytes_.isEmpty() || bytes.startsWith("\xEF\xBB\xBF") || hasUtf16Mark(bytes))
        return std::nullopt;
    BytesOutcome r;
    if (std::memchr(bytes.constData(), 0, size_t(bytes.size()))) {
        r.problem = Problem::Binary;
        return r;
    }
    const char* h = bytes.constData();
    const qsizetype n = bytes.size();
    const char* t = termBytes_.constData();
    const qsizetype tn = termBytes_.size();
    // Without matchCase the search runs over a lower-case copy made a piece at a time,
    // so that a large file is not held twice; the neighbour test reads the original,
    // which case does not change.
    QByteArray window;
    qsizetype winStart = 0, winEnd = 0;
    const auto findFrom = [&](qsizetype from) -> qsizetype {
        if (options_.matchCase) {
            if (from + tn > n) return -1;
            const void* at = ::memmem(h + from, size_t(n - from), t, size_t(tn));
            return at ? static_cast<const char*>(at) - h : -1;
        }
        while (from + tn <= n) {
            if (from < winStart || from + tn > winEnd) {
                winStart = from;
                winEnd = qMin(n, from + kLowerWindow + tn);
                window.resize(winEnd - winStart);
                for (qsizetype i = winStart; i < winEnd; ++i) {
                    const char c = h[i];
                    window[i - winStart] = (c >= 'A' && c <= 'Z') ? char(c + 32) : c;
                }
            }
            const char* w = window.constData();
            const void* at = ::memmem(w + (from - winStart), size_t(winEnd - from), t, size_t(tn));
            if (at) return winStart + (static_cast<const char*>(at) - w);
            if (winEnd == n) return -1;
            from = winEnd - tn + 1;
        }
        return -1;
    };

    QByteArray repl;
    // The replacement in the file's encoding and line ends, made when first needed:
    // plain ASCII is the same in UTF-8 and Windows-1252, anything else needs to know
    // which one the file is.
    const auto prepareReplacement = [&]() -> bool {
        QString text = replacement_;
        if (hasLineBreak(text) && firstLineEnd(bytes.constData(), bytes.size()) == LineEnd::Lf)
            text = withLineEnds(text, u"\n");
        bool ascii = true;
        for (const QChar c : std::as_const(text))
            ascii = ascii && c.unicode() < 0x80;
        if (ascii) {
            repl = text.toLatin1();
            return true;
        }
        TextFormat format;
        format.encoding = isValidUtf8(bytes) ? Encoding::Utf8 : Encoding::Windows1252;
        bool lossy = false;
        // No line end is left to convert: the style is already the file's.
        format.lineEnd =
            hasLineBreak(text) && !text.contains(u"\r\n") ? LineEnd::Lf : LineEnd::CrLf;
        repl = encodeText(text, format, &lossy);
        if (lossy) r.problem = Problem::CannotEncode;
        return !lossy;
    };

    qsizetype copied = 0;
    int replLast = -1;
    if (replacing) {
        if (!prepareReplacement()) return r;
        replLast = repl.isEmpty() ? -1 : int(static_cast<unsigned char>(repl.back()));
    }
    // A replacement longer than the term makes the file grow: growing a large buffer on
    // the way would hold it once more, so room for every occurrence is made up front.
    qsizetype room = bytes.size() + 64;
    if (replacing && !positions && repl.size() > tn && n > kLowerWindow) {
        qsizetype occurrences = 0;
        for (qsizetype at = findFrom(0); at >= 0; at = findFrom(at + tn))
            ++occurrences;
        room += occurrences * (repl.size() - tn);
    }
    r.matches = scanMatches(h, n, tn, ScanRule{options_.wholeWord, options_.all}, replLast,
                            findFrom, [&](qsizetype m) {
                                if (!replacing) return false;
                                ++r.replaced;
                                if (positions) {
                                    positions->append(m);
                                    return true;
                                }
                                if (r.bytes.isEmpty())
                                    r.bytes.reserve(qMax(room, bytes.size() + repl.size() + 64));
                                r.bytes.append(bytes.constData() + copied, m - copied);
                                r.bytes.append(repl);
                                copied = m + tn;
                                return true;
                            });
    if (r.replaced > 0 && !positions)
        r.bytes.append(bytes.constData() + copied, bytes.size() - copied);
    r.replacement = repl;
    r.termLength = tn;
    return r;
}

namespace {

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
    // then untouched).
    QString stage(const QString& path, const QByteArray& bytes, Ticket* ticket) {
        if (!filling_) {
            filling_ = std::make_shared<Batch>();
            started_ = std::chrono::steady_clock::now();
        }
        if (QString e = filling_->files.stage(path, bytes); !e.isEmpty()) return e;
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
// `kWindow` of them, and about `kBytesAhead` bytes, are held at once.
class Prefetcher {
public:
    Prefetcher(qsizetype count, std::function<ReadOutcome(qsizetype)> read)
        : count_(count), read_(std::move(read)), slots_(kWindow) {
        if (count_ > 1)
            for (int i = 0; i < kThreads; ++i)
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
        Slot& slot = slots_[size_t(i % kWindow)];
        ready_.wait(lock, [&] { return slot.index == i; });
        ReadOutcome r = std::move(slot.value);
        slot.index = -1;
        held_ -= r.bytes.size();
        consumed_ = i + 1;
        lock.unlock();
        more_.notify_all();
        return r;
    }

    static constexpr int kThreads = 3;
    static constexpr qsizetype kWindow = 32;
    static constexpr qsizetype kBytesAhead = qsizetype(32) * 1024 * 1024;

private:
    struct Slot {
        qsizetype index = -1;
        ReadOutcome value;
    };
    void work() {
        while (true) {
            qsizetype i = 0;
            {
                std::unique_lock lock(mutex_);
                // The file the run waits for is always read, whatever is held.
                more_.wait(lock, [&] {
                    return quit_ || next_ >= count_ ||
                           (next_ < consumed_ + kWindow &&
                            (held_ < kBytesAhead || next_ == consumed_));
                });
                if (quit_ || next_ >= count_) return;
                i = next_++;
            }
            ReadOutcome r = read_(i);
            {
                std::lock_guard lock(mutex_);
                held_ += r.bytes.size();
                slots_[size_t(i % kWindow)] = {i, std::move(r)};
            }
            ready_.notify_all();
        }
    }

    const qsizetype count_;
    const std::function<ReadOutcome(qsizetype)> read_;
    std::vector<Slot> slots_;
    std::vector<std::thread> threads_;
    std::mutex mutex_;
    std::condition_variable more_;
    std::condition_variable ready_;
    qsizetype next_ = 0;
    qsizetype consumed_ = 0;
    qsizetype held_ = 0;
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
    };
    std::deque<Pending> pending;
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
                    if (request.keepUndo) result.undo.append({p.report.path, p.before, p.written});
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
    visit.reserve(request.files.size());
    for (const QString& path : request.files) {
        if (request.selection && !request.selection->contains(path))
            ++done;
        else
            visit << path;
    }
    Prefetcher reader(visit.size(), [&](qsizetype i) {
        const bool inFolder = request.fromFolder.contains(visit[i]);
        return readFileBytes(visit[i], inFolder,
                             inFolder ? qMin(request.folderMaxSize, kMaxFileSize) : kMaxFileSize);
    });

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

        const bool inFolder = request.fromFolder.contains(path);
        ReadOutcome read = reader.take(index);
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
        const QByteArray& bytes = read.bytes;
        const bool wantDigest = choice || request.keepUndo || request.collectChanges;
        if (wantDigest) report.digest = digestOf(bytes);
        if (choice && choice->digest != report.digest) {
            report.problem = Problem::ChangedSincePlan;
            finish();
            continue;
        }

        QByteArray newBytes;
        qsizetype replaced = 0;
        const bool dry = request.dryRun;
        // A diff of a run that also writes takes the text's way, which gives both.
        const bool needText = request.collectChanges || (choice && !choice->excluded.isEmpty()) ||
                              (request.unifiedDiff && !dry);
        std::optional<Matcher::BytesOutcome> fast;
        QList<qsizetype> positions;
        if (!needText) fast = matcher->replaceInBytes(bytes, replacing, dry ? &positions : nullptr);
        if (fast) {
            report.problem = fast->problem;
            report.matches = fast->matches;
            replaced = fast->replaced;
            newBytes = std::move(fast->bytes);
            if (replaced > 0 && request.unifiedDiff && report.problem == Problem::None) {
                const QByteArrayView with = fast->replacement;
                const qsizetype length = fast->termLength;
                const auto edit = [&](qsizetype i) {
                    return std::tuple{positions[i], length, with};
                };
                // Lines of a Windows-1252 file are shown in UTF-8, as the text's way shows them.
                report.unifiedDiff =
                    isValidUtf8(bytes)
                        ? unifiedDiff(path, QByteArrayView(bytes), positions.size(), edit,
                                      [](QByteArrayView v) { return v.toByteArray(); })
                        : unifiedDiff(path, QByteArrayView(bytes), positions.size(), edit,
                                      [](QByteArrayView v) {
                                          return decodeWindows1252(v.toByteArray()).toUtf8();
                                      });
            }
        } else {
            QString error;
            std::optional<RawText> raw = decodeRaw(bytes, &error);
            if (!raw) {
                // Open's refusals: binary data is a file to pass over, the rest unreadable.
                const bool binary = !hasUtf16Mark(bytes) && bytes.contains('\0');
                report.problem = binary ? Problem::Binary : Problem::Unreadable;
                if (!binary) report.detail = error;
            } else if (raw->mixedLineEnds && hasLineBreak(request.options.search)) {
                report.problem = Problem::MixedLineEnds;
            } else {
                // From here on the text is all the file is needed as, unless undo keeps
                // its bytes: a large file is not held twice.
                if (dry || !request.keepUndo) read.bytes = QByteArray();
                Matcher::TextOutcome t = matcher->replaceInText(
                    raw->text, replacing, request.collectChanges,
                    choice ? &choice->excluded : nullptr, !dry, request.unifiedDiff);
                report.matches = t.matches;
                report.changes = std::move(t.changes);
                replaced = t.replaced;
                if (replaced > 0) {
                    bool lossy = false;
                    if (dry) {
                        lossy = !matcher->replacementFits(raw->format);
                    } else {
                        newBytes = encodeRaw(t.text, raw->format, &lossy);
                        t.text = QString();
                    }
                    if (lossy) {
                        report.problem = Problem::CannotEncode;
                        newBytes.clear();
                        replaced = 0;
                    } else if (request.unifiedDiff) {
                        const auto edit = [&](qsizetype i) {
                            return std::tuple{t.edits[i][0], t.edits[i][1],
                                              QStringView(t.inserted[i])};
                        };
                        report.unifiedDiff =
                            unifiedDiff(path, QStringView(raw->text), t.edits.size(), edit,
                                        [](QStringView v) { return v.toUtf8(); });
                    }
                }
            }
        }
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

        if (replaced > 0 && !request.dryRun) {
            const QByteArray native = QFile::encodeName(path);
            BatchWriter::Ticket ticket;
            if (::access(native.constData(), W_OK) != 0 && (errno == EACCES || errno == EROFS)) {
                notWritten(report, Problem::ReadOnly, {});
            } else if (const QString e = writer.stage(path, newBytes, &ticket); !e.isEmpty()) {
                notWritten(report, Problem::WriteFailed, e);
            } else {
                if (request.keepUndo) {
                    item.before = bytes;
                    item.written = digestOf(newBytes);
                }
                item.write = std::move(ticket);
            }
        }
        finish();
    }
    settle(true);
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
        if (writeFileAtomic(e.path, e.before).isEmpty())
            r.restored << e.path;
        else
            r.failed << e.path;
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
    }
    return {};
}

} // namespace brelto::filesearch
