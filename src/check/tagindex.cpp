/*
 * Files the positions of "<" and ">" in one pass and answers term searches from those lists, with
 * a comparison against the text deciding each match. A query first gets the index, built on
 * demand, then picks the list that suits the term; a term that no list covers is searched for in
 * the text directly. Edits in place keep the lists and queue the affected "<" for a recheck, while
 * a replacement swaps in a new text and drops index and queue together.
 */
#include "check/tagindex.h"

#include "check/checktext.h"
#include "check/htmlcheck.h"
#include "editor/textutil.h"

#include <algorithm>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace brelto::checktext {

// Only the text is folded, so the term has to come in lower case. A negative `at` does occur: a
// ">" at position 0 yields -1 for a term shifted by one.
bool matchesLowerAt(QStringView text, qsizetype at, QStringView lowerTerm) {
    if (at < 0 || lowerTerm.size() > text.size() - at) return false;
    for (qsizetype k = 0; k < lowerTerm.size(); ++k)
        if (lowerUnit(text[at + k]) != lowerTerm[k].unicode()) return false;
    return true;
}

// Closing tags take the upper half: "<b" goes to 98, "</b" to 128 + 98 = 226. On -1 the build
// leaves the "<" out and a lookup falls back to a plain search.
int TagIndex::bucketOf(char16_t next, char16_t afterSlash) {
    if (next == u'/') return afterSlash < 128 ? 128 + afterSlash : -1;
    return next < 128 ? next : -1;
}

void TagIndex::build(QStringView text) {
    for (std::vector<Entry>& b : m_lt)
        b.clear();
    m_gt.clear();
    const QChar* t = text.data();
    const qsizetype n = text.size();
    const auto at = [t, n](qsizetype i) -> char16_t { return i < n ? lowerUnit(t[i]) : 0; };
    const auto file = [&](qsizetype i) {
        if (t[i] == u'>') {
            m_gt.push_back(int(i));
            return;
        }
        const char16_t next = at(i + 1);
        // Position of the character that chooses the bucket. For "</td>" at 0 it is 2, and the
        // entry keeps "d" and ">".
        const qsizetype key = next == u'/' ? i + 2 : i + 1;
        const int b = bucketOf(next, next == u'/' ? at(i + 2) : 0);
        if (b >= 0) m_lt[b].push_back({int(i), {at(key + 1), at(key + 2)}});
    };
    qsizetype i = 0;
#ifdef __SSE2__
    // Eight characters at a time: most of a page is neither "<" nor ">".
    const __m128i lt = _mm_set1_epi16(u'<');
    const __m128i gt = _mm_set1_epi16(u'>');
    for (; i + 8 <= n; i += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t + i));
        unsigned mask = unsigned(
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi16(v, lt), _mm_cmpeq_epi16(v, gt))));
        // A matching character sets two neighbouring bits, hence the halving and the 3: character
        // 5 shows as bits 10 and 11. Taking the lowest first keeps the lists ascending, which the
        // merge and the cursor rely on.
        while (mask) {
            const int bit = __builtin_ctz(mask);
            file(i + bit / 2);
            mask &= ~(3u << bit);
        }
    }
#endif
    // The last zero to seven characters, or the whole text without SSE2.
    for (; i < n; ++i)
        if (t[i] == u'<' || t[i] == u'>') file(i);
}

const std::vector<TagIndex::Entry>* TagIndex::bucket(QStringView lowerTerm,
                                                     qsizetype* keyLength) const {
    if (lowerTerm.size() < 2 || lowerTerm[0] != u'<') return nullptr;
    const bool closing = lowerTerm[1] == u'/';
    if (closing && lowerTerm.size() < 3) return nullptr;
    *keyLength = closing ? 3 : 2;
    const int b = bucketOf(lowerTerm[1].unicode(), closing ? lowerTerm[2].unicode() : 0);
    return b < 0 ? nullptr : &m_lt[b];
}

const TagIndex& IndexedText::index() {
    if (!m_fresh) {
        m_index.build(m_text);
        m_fresh = true;
        m_recheck.clear();
    }
    return m_index;
}

// For "</td>" at 10 the entry has read 11 to 14, so an edit at 14 must reach back to 10. Several
// edits may queue the same "<"; `occurrences` removes the duplicates.
void IndexedText::noteEdit(qsizetype at, qsizetype length) {
    // An entry keeps up to four characters behind its "<".
    for (qsizetype p = qMax<qsizetype>(0, at - 4); p < at + length && p < m_text.size(); ++p)
        if (m_text[p] == u'<') m_recheck.push_back(p);
}

namespace {

// The candidates of a term: a bucket of "<" entries (filtered by their indexed
// characters) or the list of ">" (shifted by one for a term such as " >").
struct Candidates {
    // Once `candidatesOf` has returned true, exactly one of the two lists is set.
    const std::vector<TagIndex::Entry>* lt = nullptr;
    const std::vector<int>* gt = nullptr;
    qsizetype keyLength = 0;
    int shift = 0;

    std::size_t size() const { return lt ? lt->size() : gt->size(); }
    qsizetype at(std::size_t i) const { return lt ? (*lt)[i].at : qsizetype((*gt)[i]) + shift; }
    // False rules a candidate out without reading the text; true covers only the key and up to two
    // characters more, so the text must still be compared.
    bool fits(std::size_t i, QStringView lowerTerm) const {
        if (!lt) return true;
        const TagIndex::Entry& e = (*lt)[i];
        for (int k = 0; k < 2; ++k)
            if (keyLength + k < lowerTerm.size() && lowerTerm[keyLength + k] != e.ahead[k])
                return false;
        return true;
    }
};

bool candidatesOf(const TagIndex& index, QStringView lowerTerm, Candidates* c) {
    if ((c->lt = index.bucket(lowerTerm, &c->keyLength))) return true;
    if (!lowerTerm.isEmpty() && lowerTerm[0] == u'>') {
        c->gt = &index.gts();
        return true;
    }
    // For " >" in "<br >" the ">" at 4 gives candidate 3.
    if (lowerTerm.size() >= 2 && lowerTerm[1] == u'>' && lowerTerm[0] != u'<') {
        c->gt = &index.gts();
        c->shift = -1;
        return true;
    }
    return false;
}

} // namespace

std::vector<qsizetype> IndexedText::occurrences(QStringView lowerTerm) {
    std::vector<qsizetype> found;
    if (lowerTerm.isEmpty()) return found;
    Candidates c;
    // `index()` has to run before `m_recheck` is read, since a rebuild empties it.
    if (!candidatesOf(index(), lowerTerm, &c)) {
        for (qsizetype at = indexOfTerm(m_text, lowerTerm, 0, false); at >= 0;
             at = indexOfTerm(m_text, lowerTerm, at + lowerTerm.size(), false))
            found.push_back(at);
        return found;
    }
    std::sort(m_recheck.begin(), m_recheck.end());
    m_recheck.erase(std::unique(m_recheck.begin(), m_recheck.end()), m_recheck.end());
    // Candidates and rechecks merged in text order; a match begins behind the last.
    qsizetype next = 0;
    // Also refuses a "<" that comes from both bucket and queue, once it has matched. For ">>" in
    // ">>>" the match at 0 sets `next` to 2, so 1 is refused.
    const auto consider = [&](qsizetype at) {
        if (at < next || !matchesLowerAt(m_text, at, lowerTerm)) return;
        found.push_back(at);
        next = at + lowerTerm.size();
    };
    std::size_t r = 0;
    for (std::size_t i = 0; i < c.size(); ++i) {
        const qsizetype at = c.at(i);
        // After an edit from "<b" to "<i" the entry still lies in the bucket of "b"; only the
        // queue offers it to a term with "<i".
        for (; r < m_recheck.size() && m_recheck[r] <= at; ++r)
            consider(m_recheck[r]);
        if (c.fits(i, lowerTerm)) consider(at);
    }
    for (; r < m_recheck.size(); ++r)
        consider(m_recheck[r]);
    return found;
}

qsizetype IndexedText::nextOccurrence(QStringView lowerTerm, qsizetype from, std::size_t* cursor) {
    Candidates c;
    // With rechecks queued the bucket alone could miss a match, so the text is searched and the
    // cursor stays put.
    if (!m_recheck.empty() || lowerTerm.isEmpty() || !candidatesOf(index(), lowerTerm, &c))
        return indexOfTerm(m_text, lowerTerm, qMax<qsizetype>(from, 0), false);
    // The cursor rests on a hit and never goes back, so it serves one term on an unchanged index.
    for (; *cursor < c.size(); ++*cursor) {
        const qsizetype at = c.at(*cursor);
        if (at >= from && c.fits(*cursor, lowerTerm) && matchesLowerAt(m_text, at, lowerTerm))
            return at;
    }
    return -1;
}

bool IndexedText::replaceAll(QStringView lowerTerm, QStringView replacement,
                             std::vector<TextEdit>* edits) {
    const std::vector<qsizetype> found = occurrences(lowerTerm);
    if (found.empty()) return false;
    // The positions in `found` and in `edits` count in the old text, which stays whole while the
    // spare buffer is filled.
    return rewrite([&](QStringView text, QString& out) {
        startOutput(out,
                    text.size() + qsizetype(found.size()) *
                                      qMax<qsizetype>(0, replacement.size() - lowerTerm.size()));
        qsizetype copied = 0;
        for (const qsizetype at : found) {
            out.append(text.sliced(copied, at - copied)).append(replacement);
            copied = at + lowerTerm.size();
            if (edits) edits->push_back({at, lowerTerm.size(), replacement.size()});
        }
        out.append(text.sliced(copied));
        return true;
    });
}

} // namespace brelto::checktext
