#pragma once

// The element locator written down the plain way, step by step, as the reference for
// the production version: every search starts afresh, and the text is lower-cased
// as a whole. Slow on large texts; meant for small ones.

#include "editor/textutil.h"
#include "tables/locator.h"

#include <QString>
#include <optional>
#include <vector>

namespace brelto::tabletest {

inline ElementLocation referenceLocate(const QString& text, int c, const QString& openTag,
                                       const QString& closeTag) {
    ElementLocation out;
    const QString t = asciiLower(text);
    const QString open = asciiLower(openTag);
    const QString close = asciiLower(closeTag);
    const int n = int(t.size());
    const int l = int(open.size());

    QString nestOpen = QStringLiteral("<table"), nestClose = QStringLiteral("</table");
    if (openTag == u"<div" || openTag == u"<span") {
        nestOpen = open;
        nestClose = close;
    }
    const QString closeStart = close.left(l + 1);
    const QString before = t.left(c);

    // The window starts in the order they are visited.
    std::vector<int> visits{c};
    for (int s = c - l - 1; s >= -l; --s)
        visits.push_back(s);
    int depth = 0;
    std::optional<int> p;
    for (int s : visits) {
        const int at = s < 0 ? 0 : s;
        if (before.mid(at, l + 1) == closeStart) ++depth;
        if (t.mid(at, l) == open) {
            if (depth > 0) {
                --depth;
            } else {
                p = s;
                break;
            }
        }
    }
    if (!p) return out;
    if (*p <= 0) {
        out.result = ElementLocation::Result::AtStart;
        return out;
    }

    const auto find = [&t](const QString& term, int from) { return int(t.indexOf(term, from)); };
    int e = n;
    const int q = find(close, *p - 1);
    if (q >= 0) {
        e = q + int(close.size());
        int f = *p + l - 1;
        for (;;) {
            const int o = find(nestOpen, f);
            if (o < 0 || o > e) break;
            const int k = find(nestClose, f);
            if (k < 0) break;
            f = k + 4;
            const int r = find(close, f);
            if (r < 0) break;
            e = r + int(close.size());
            if (e >= n - 1) break;
        }
    }
    out.result = ElementLocation::Result::Found;
    out.start = *p;
    out.end = e;
    return out;
}

} // namespace brelto::tabletest
