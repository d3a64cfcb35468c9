#pragma once

#include <QByteArrayView>
#include <QtGlobal>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace brelto {

// True when `bytes` hold no nought byte and are valid UTF-8 in the strict sense
// QByteArrayView::isValidUtf8 uses (no overlong form, no surrogate, nothing past
// U+10FFFF). Runs of plain ASCII, most of a web page, are passed sixteen bytes at a time.
inline bool isNulFreeUtf8(QByteArrayView bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const qsizetype n = bytes.size();
    const auto continuation = [p](qsizetype at) { return (p[at] & 0xC0) == 0x80; };
    qsizetype i = 0;
    while (i < n) {
#ifdef __SSE2__
        if (n - i >= 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
            const unsigned other = unsigned(
                _mm_movemask_epi8(v) | _mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_setzero_si128())));
            if (other == 0) {
                i += 16;
                continue;
            }
            i += __builtin_ctz(other); // to the first byte that is not plain ASCII
        }
#endif
        const unsigned c = p[i];
        if (c < 0x80) {
            if (c == 0) return false;
            ++i;
            continue;
        }
        // The second byte's range narrows where the shortest form, the surrogates or the
        // end of Unicode would otherwise be passed.
        qsizetype length = 0;
        unsigned low = 0x80, high = 0xBF;
        if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            if (c == 0xE0) low = 0xA0;
            if (c == 0xED) high = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            if (c == 0xF0) low = 0x90;
            if (c == 0xF4) high = 0x8F;
        } else {
            return false;
        }
        if (n - i < length || p[i + 1] < low || p[i + 1] > high) return false;
        for (qsizetype k = 2; k < length; ++k)
            if (!continuation(i + k)) return false;
        i += length;
    }
    return true;
}

} // namespace brelto
