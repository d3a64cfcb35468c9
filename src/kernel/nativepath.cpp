#include "kernel/nativepath.h"

#include "kernel/utf8scan.h"

namespace brelto {
namespace {

// Length of the valid UTF-8 sequence at `p` (of `n` bytes left), 0 when there is none.
qsizetype sequenceAt(const unsigned char* p, qsizetype n) {
    const unsigned c = p[0];
    if (c < 0x80) return 1;
    const auto in = [&](qsizetype i, unsigned lo, unsigned hi) {
        return i < n && p[i] >= lo && p[i] <= hi;
    };
    if (c >= 0xC2 && c <= 0xDF) return in(1, 0x80, 0xBF) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        // No overlong form, no surrogate.
        const unsigned lo = c == 0xE0 ? 0xA0 : 0x80;
        const unsigned hi = c == 0xED ? 0x9F : 0xBF;
        return in(1, lo, hi) && in(2, 0x80, 0xBF) ? 3 : 0;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        const unsigned lo = c == 0xF0 ? 0x90 : 0x80;
        const unsigned hi = c == 0xF4 ? 0x8F : 0xBF;
        return in(1, lo, hi) && in(2, 0x80, 0xBF) && in(3, 0x80, 0xBF) ? 4 : 0;
    }
    return 0;
}

// A low surrogate behind a high one is half of a character beyond U+FFFF, not a byte.
bool isEscapedByte(QStringView s, qsizetype i) {
    const char16_t u = s[i].unicode();
    return u >= 0xDC80 && u <= 0xDCFF && (i == 0 || !s[i - 1].isHighSurrogate());
}

} // namespace

QString pathFromNative(QByteArrayView bytes) {
    // A NUL cannot be in a name; the quick test passes nearly every name.
    if (isNulFreeUtf8(bytes)) return QString::fromUtf8(bytes);
    QString out;
    out.reserve(bytes.size());
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n;) {
        const qsizetype len = p[i] == 0 ? 1 : sequenceAt(p + i, n - i);
        if (len == 0 || (len == 1 && p[i] >= 0x80)) {
            out.append(QChar(char16_t(0xDC00 + p[i])));
            ++i;
            continue;
        }
        out.append(QString::fromUtf8(bytes.sliced(i, len)));
        i += len;
    }
    return out;
}

QByteArray nativePath(QStringView path) {
    bool escaped = false;
    for (qsizetype i = 0; i < path.size() && !escaped; ++i)
        escaped = isEscapedByte(path, i);
    if (!escaped) return path.toUtf8();
    QByteArray out;
    out.reserve(path.size() * 3);
    qsizetype from = 0;
    for (qsizetype i = 0; i < path.size(); ++i) {
        if (!isEscapedByte(path, i)) continue;
        out.append(path.sliced(from, i - from).toUtf8());
        out.append(char(path[i].unicode() - 0xDC00));
        from = i + 1;
    }
    out.append(path.sliced(from).toUtf8());
    return out;
}

} // namespace brelto
