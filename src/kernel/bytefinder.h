#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QtGlobal>
#include <cstring>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace brelto {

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
    for (; i < n; ++i) {
        const auto c = static_cast<unsigned char>(src[i]);
        out[i] = char(c + (unsigned(c - 'A') < 26u ? 32 : 0));
    }
}

// Finds a term in bytes, with ASCII letters alike in either case unless case matters.
// Without matchCase the search runs over a lower-case copy made a window at a time, so
// that a large text is not held twice; the term must then be lower case already.
class ByteFinder {
public:
    ByteFinder(QByteArrayView bytes, QByteArrayView term, bool matchCase)
        : m_h(bytes.data()), m_n(bytes.size()), m_t(term.data()), m_tn(term.size()),
          m_matchCase(matchCase) {}

    // The first place at or after `from` where the term starts, or -1.
    qsizetype find(qsizetype from) {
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

private:
    static constexpr qsizetype kWindow = qsizetype(1) << 20;
    const char* m_h;
    qsizetype m_n;
    const char* m_t;
    qsizetype m_tn;
    bool m_matchCase;
    QByteArray m_window;
    qsizetype m_winStart = 0, m_winEnd = 0;
};

} // namespace brelto
