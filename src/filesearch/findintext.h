#pragma once

#include <QString>
#include <QStringView>

namespace brelto {

// The whole-word test of the multi-file search: a code from "A" to "z" (which takes
// in the six signs between "Z" and "a") or a digit makes a neighbour part of a word.
// Umlauts and every other code above "z" do not.
constexpr bool isFindWordUnit(int code) {
    return (code >= 'A' && code <= 'z') || (code >= '0' && code <= '9');
}

// Position (from 1) of the first acceptable occurrence of `sub` in `text` at or
// after `start` (below 1 counts as 1), or -1. Without `matchCase` both sides are
// compared in ASCII lower case. With `wholeWord` an occurrence with a word unit on
// either side is skipped and the search goes on right behind it; the ends of the
// text count as word boundaries. An empty `sub` is never found.
qsizetype FindInText(QStringView text, QStringView sub, qsizetype start, bool wholeWord,
                     bool matchCase);

namespace filesearch {

// How a file's matches follow one another. One loop serves bytes and text alike, so
// searching the raw bytes of a file and searching its decoded text agree.
struct ScanRule {
    bool wholeWord = false;
    bool all = false;
};

// Walks the matches of a term of `termLen` units in `hay[0, n)`, as replacing one match
// after another would meet them: the next search starts right behind the previous
// match, and the left neighbour of a match that directly follows a replaced one is the
// last unit written in its place (`replLast`, -1 when the replacement is empty).
// `find(from)` gives the next raw occurrence at or after `from`, or -1. `onMatch(pos)`
// returns whether it replaced the match (a match left as it is keeps its text).
// Returns the number of matches.
template <class Unit, class Find, class OnMatch>
qsizetype scanMatches(const Unit* hay, qsizetype n, qsizetype termLen, const ScanRule& rule,
                      int replLast, Find&& find, OnMatch&& onMatch) {
    const auto code = [](Unit u) {
        if constexpr (sizeof(Unit) == 1)
            return int(static_cast<unsigned char>(u));
        else
            return int(u);
    };
    qsizetype from = 0;
    qsizetype resume = 0; // where the unchanged text resumes behind the last replacement
    int lastOut = -1;     // the unit in front of `resume` in the changed text, -1 at its start
    qsizetype count = 0;
    while (from <= n) {
        const qsizetype m = find(from);
        if (m < 0) break;
        if (rule.wholeWord) {
            const int left = m > resume ? code(hay[m - 1]) : lastOut;
            const int right = m + termLen < n ? code(hay[m + termLen]) : -1;
            if (isFindWordUnit(left) || isFindWordUnit(right)) {
                from = m + termLen;
                continue;
            }
        }
        ++count;
        if (onMatch(m)) {
            if (replLast >= 0)
                lastOut = replLast;
            else if (m > resume)
                lastOut = code(hay[m - 1]);
            resume = m + termLen;
        }
        from = m + termLen;
        if (!rule.all) break;
    }
    return count;
}

} // namespace filesearch
} // namespace brelto
