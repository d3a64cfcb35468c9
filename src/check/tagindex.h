#pragma once

// Where the check's search terms can occur. Nearly every term of the check begins with
// "<" (a tag prefix), with ">" or with a blank before ">", and a document has many
// tags: rather than scanning the whole text once for each of dozens of terms, one scan
// files every "<" under the character behind it (behind "</", under the one after the
// slash), with the two characters after that, and lists every ">". A term's
// occurrences are then looked for among the entries of its bucket only, and mostly
// without touching the text, which on a large document is the slow part.

#include <QString>
#include <QStringView>
#include <array>
#include <utility>
#include <vector>

namespace brelto {
struct TextEdit;
}

namespace brelto::checktext {

class TagIndex {
public:
    struct Entry {
        int at;
        char16_t ahead[2]; // lower-cased, 0 past the end
    };

    void build(QStringView text);

    // The entries where `lowerTerm` (which begins with "<") can start, in text order,
    // and how many characters of the term the bucket key covers; null when the index
    // does not cover the term.
    const std::vector<Entry>* bucket(QStringView lowerTerm, qsizetype* keyLength) const;
    const std::vector<int>& gts() const { return m_gt; }

private:
    static int bucketOf(char16_t next, char16_t afterSlash);
    std::array<std::vector<Entry>, 256> m_lt;
    std::vector<int> m_gt;
};

// A text with its index, rebuilt only when needed after a change.
class IndexedText {
public:
    explicit IndexedText(QString text) : m_text(std::move(text)) {}

    const QString& text() const { return m_text; }
    QString take() {
        invalidate();
        return std::move(m_text);
    }
    void set(QString text) {
        m_text = std::move(text);
        invalidate();
    }
    // A step that writes the new text into a spare buffer (`f(text, spare)`, true when
    // it wrote one); the two buffers then change places, so that their memory is
    // used again by the following steps.
    template <typename F> bool rewrite(F&& f) {
        if (!f(QStringView(m_text), m_spare)) return false;
        std::swap(m_text, m_spare);
        invalidate();
        return true;
    }
    // Any change in place; the index is built again when next needed.
    QString& editText() {
        invalidate();
        return m_text;
    }
    // In-place changes that keep the length and add no "<" or ">" (the balance
    // analysis' repairs): report each with noteEdit, and the index stays usable.
    QString& editInPlace() { return m_text; }
    void noteEdit(qsizetype at, qsizetype length);

    // Every occurrence of a lower-case term, compared ignoring case, left to right and
    // without overlap, as a search that goes on behind each match finds them.
    std::vector<qsizetype> occurrences(QStringView lowerTerm);
    // The first occurrence at or after `from`, for callers whose `from` only grows:
    // `cursor` (0 at first) remembers how far the candidates were looked at. -1 when
    // there is none.
    qsizetype nextOccurrence(QStringView lowerTerm, qsizetype from, std::size_t* cursor);
    // Every occurrence replaced in one left-to-right pass; true when there was one.
    // `edits`, when given, gets one edit per occurrence.
    bool replaceAll(QStringView lowerTerm, QStringView replacement,
                    std::vector<TextEdit>* edits = nullptr);

private:
    void invalidate() {
        m_fresh = false;
        m_recheck.clear();
    }
    const TagIndex& index();
    // The next candidate of a term from `*cursor` on whose indexed characters fit.
    qsizetype nextCandidate(QStringView lowerTerm, std::size_t* cursor);

    QString m_text;
    QString m_spare;
    TagIndex m_index;
    bool m_fresh = false;
    // "<" whose indexed characters an in-place change may have made stale: checked
    // against the text for every term.
    std::vector<qsizetype> m_recheck;
};

bool matchesLowerAt(QStringView text, qsizetype at, QStringView lowerTerm);

} // namespace brelto::checktext
