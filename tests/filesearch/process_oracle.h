#pragma once

// The multi-file replace written literally, one match after another on a buffer that
// is changed in place: the reference the in-memory replacement must equal.
#include "filesearch/findintext.h"

#include <QString>

namespace brelto::filesearch::oracle {

struct Result {
    QString text;
    qsizetype matches = 0;
};

inline Result processLiterally(QString buffer, const QString& search, const QString& replacement,
                               bool wholeWord, bool matchCase, bool replacing, bool all) {
    Result r;
    qsizetype p = 1;
    while (true) {
        const qsizetype m = FindInText(buffer, search, p, wholeWord, matchCase);
        if (m < 0) break;
        ++r.matches;
        if (replacing) {
            buffer.replace(m - 1, search.size(), replacement);
            p = m + replacement.size();
        } else {
            p = m + search.size();
        }
        if (!all) break;
    }
    r.text = buffer;
    return r;
}

} // namespace brelto::filesearch::oracle
