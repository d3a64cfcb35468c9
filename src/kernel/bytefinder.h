#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QtGlobal>
#include <cstring>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace brelto {

inline unsigned char lowerAsciiByte(unsigned char c) {
    return c + (unsigned(c - 'A') < 26u ? 32 : 0);
}

// ASCII letters to lower case, every other byte as it is, `n` bytes from `src` to `out`.
inline void lowerAsciiBytes(const char* src, qsizetype n, char* out) {
    qsizetype i = 0;
#ifdef __SSE2__
    // A byte is a capital when, moved so that "A" is the lowest signed byte, it is one of
    // the 26 lowest.
    const __m128i shift = _mm_set1_epi8(char(0x80 - 'A'));
    const __m128i capitals = _mm_set1_epi8(char(-128 + 26));
    const __m128i caseBit = _mm_set1_epi8(0x20);
    for (; n - i >= 16; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        const __m128i upper = _mm_cmplt_epi8(_mm_add_epi8(v, shift), capitals);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i),
                         _mm_or_si128(v, _mm_and_si128(upper, caseBit)));
    }
#endif
    for (; i < n; ++i)
        out[i] = char(lowerAsciiByte(static_cast<unsigned char>(src[i])));
}

// Finds a term in bytes, with ASCII letters alike in either case unless case matters (the
// term must then be lower case already).
//
// Sixteen places are tried at once by their first and last byte, and only places where
// both fit are compared in full. Bytes where those two fit nearly everywhere ("aaaa...")
// would make that quadratic, so once the full comparisons have cost far more than the
// bytes passed, the search goes on with the C library's linear search, over a lower-case
// copy made a window at a time so that a large text is not held twice.
class ByteFinder {
public:
    ByteFinder(QByteArrayView bytes, QByteArrayView term, bool matchCase)
        : m_h(bytes.data()), m_n(bytes.size()), m_t(term.data()), m_tn(term.size()),
          m_matchCase(matchCase) {}

    // The first place at or after `from` where the term starts, or -1.
    qsizetype find(qsizetype from) {
        if (m_tn == 0 || from + m_tn > m_n) return -1;
        if (!m_linear) {
            const qsizetype at = findByEnds(&from);
            if (!m_linear) return at;
        }
        return findLinear(from);
    }

private:
    bool equalAt(qsizetype at) const {
        if (m_matchCase) return std::memcmp(m_h + at, m_t, size_t(m_tn)) == 0;
        const auto* h = reinterpret_cast<const unsigned char*>(m_h + at);
        const auto* t = reinterpret_cast<const unsigned char*>(m_t);
        for (qsizetype j = 0; j < m_tn; ++j)
            if (lowerAsciiByte(h[j]) != t[j]) return false;
        return true;
    }

    // The search by first and last byte from `*from`; sets m_linear, and leaves in
    // `*from` the first place not yet tried, when it gives up.
    qsizetype findByEnds(qsizetype* from) {
        qsizetype i = *from;
        if (m_started < 0) m_started = i;
        const auto first = static_cast<unsigned char>(m_t[0]);
        const auto last = static_cast<unsigned char>(m_t[m_tn - 1]);
#ifdef __SSE2__
        const __m128i firsts = _mm_set1_epi8(char(first));
        const __m128i lasts = _mm_set1_epi8(char(last));
        const __m128i shift = _mm_set1_epi8(char(0x80 - 'A'));
        const __m128i capitals = _mm_set1_epi8(char(-128 + 26));
        const __m128i caseBit = _mm_set1_epi8(0x20);
        const auto lowered = [&](__m128i v) {
            if (m_matchCase) return v;
            const __m128i upper = _mm_cmplt_epi8(_mm_add_epi8(v, shift), capitals);
            return _mm_or_si128(v, _mm_and_si128(upper, caseBit));
        };
        const char* const h = m_h;
        const qsizetype tn = m_tn;
        const auto endsAt = [&](qsizetype at) {
            const __m128i a = lowered(_mm_loadu_si128(reinterpret_cast<const __m128i*>(h + at)));
            const __m128i b =
                lowered(_mm_loadu_si128(reinterpret_cast<const __m128i*>(h + at + tn - 1)));
            return unsigned(_mm_movemask_epi8(
                _mm_and_si128(_mm_cmpeq_epi8(a, firsts), _mm_cmpeq_epi8(b, lasts))));
        };
        // Four vectors a step; places are compared in full only where one fits.
        for (const qsizetype end = m_n - (tn - 1); i + 64 <= end; i += 64) {
            const unsigned m0 = endsAt(i), m1 = endsAt(i + 16), m2 = endsAt(i + 32),
                           m3 = endsAt(i + 48);
            if ((m0 | m1 | m2 | m3) == 0) continue;
            const quint64 mask =
                quint64(m0) | quint64(m1) << 16 | quint64(m2) << 32 | quint64(m3) << 48;
            for (quint64 left = mask; left; left &= left - 1) {
                const qsizetype at = i + __builtin_ctzll(left);
                if (equalAt(at)) return at;
                m_compared += tn;
            }
            // What was compared in vain is weighed against all the bytes passed so far.
            if (m_compared > 8 * (i + 64 - m_started) + 4096) {
                m_linear = true;
                *from = i + 64;
                return -1;
            }
        }
#endif
        for (; i + m_tn <= m_n; ++i) {
            const auto c = static_cast<unsigned char>(m_h[i]);
            if ((m_matchCase ? c : lowerAsciiByte(c)) == first && equalAt(i)) return i;
        }
        return -1;
    }

    qsizetype findLinear(qsizetype from) {
        if (m_matchCase) {
            if (from + m_tn > m_n) return -1;
            const void* at = ::memmem(m_h + from, size_t(m_n - from), m_t, size_t(m_tn));
            return at ? static_cast<const char*>(at) - m_h : -1;
        }
        while (from + m_tn <= m_n) {
            if (from < m_winStart || from + m_tn > m_winEnd) {
                m_winStart = from;
                m_winEnd = qMin(m_n, from + kWindow + m_tn);
                m_window.resize(m_winEnd - m_winStart);
                lowerAsciiBytes(m_h + m_winStart, m_winEnd - m_winStart, m_window.data());
            }
            const char* w = m_window.constData();
            const void* at =
                ::memmem(w + (from - m_winStart), size_t(m_winEnd - from), m_t, size_t(m_tn));
            if (at) return m_winStart + (static_cast<const char*>(at) - w);
            if (m_winEnd == m_n) return -1;
            from = m_winEnd - m_tn + 1;
        }
        return -1;
    }

    static constexpr qsizetype kWindow = qsizetype(1) << 20;
    const char* m_h;
    qsizetype m_n;
    const char* m_t;
    qsizetype m_tn;
    bool m_matchCase;
    bool m_linear = false;
    qsizetype m_compared = 0;
    qsizetype m_started = -1; // the first place ever tried

    QByteArray m_window;
    qsizetype m_winStart = 0, m_winEnd = 0;
};

} // namespace brelto
