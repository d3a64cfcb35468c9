/*
 * Finds a term in UTF-16 text by repeated indexOf calls from a moving offset, optionally rejecting
 * hits that touch word units.
 */
#include "filesearch/findintext.h"

#include "editor/textutil.h"

namespace brelto {

qsizetype FindInText(QStringView text, QStringView sub, qsizetype start, bool wholeWord,
                     bool matchCase) {
    if (start < 1) start = 1;
    if (sub.isEmpty() || start > text.size()) return -1;
    // Lower-casing only A-Z keeps every position where it was.
    QString lowerText, lowerSub;
    if (!matchCase) {
        lowerText = asciiLower(text);
        lowerSub = asciiLower(sub);
        // The views now point into the lowered copies, so those must be declared outside this
        // block to outlive the loop.
        text = lowerText;
        sub = lowerSub;
    }
    qsizetype from = start - 1;
    while (true) {
        const qsizetype b = text.indexOf(sub, from);
        if (b < 0) return -1;
        if (wholeWord) {
            const int left = b > 0 ? int(text[b - 1].unicode()) : -1;
            const int right =
                b + sub.size() < text.size() ? int(text[b + sub.size()].unicode()) : -1;
            if (isFindWordUnit(left) || isFindWordUnit(right)) {
                // A non-empty sub guarantees progress: for "aa" in "aaa aa", the hit at 0 fails,
                // the search resumes at 2 and returns 5.
                from = b + sub.size();
                continue;
            }
        }
        return b + 1;
    }
}

} // namespace brelto
