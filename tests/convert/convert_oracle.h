#pragma once

// The conversion rules written the slow, literal way: a new string for every row and
// every tag, every search from the start of the text. The reference the commands in
// src/convert must match on small and generated inputs; only for tests and the fuzz
// targets.

#include "convert/htmlscan.h"
#include "editor/textutil.h"

#include <QString>
#include <optional>
#include <utility>

namespace brelto::oracle {

// The entity table, row by row over the whole text.
inline QString replaceUmlautsInRows(QString text) {
    static const std::pair<const char16_t*, const char16_t*> rows[] = {
        {u"€", u"&euro;"}, {u"©", u"&copy;"},  {u"®", u"&reg;"},  {u"Ä", u"&Auml;"},
        {u"Ü", u"&Uuml;"}, {u"Ö", u"&Ouml;"},  {u"ä", u"&auml;"}, {u"ü", u"&uuml;"},
        {u"ö", u"&ouml;"}, {u"ß", u"&szlig;"},
    };
    for (const auto& [c, entity] : rows)
        text = replaceAll(text, QString::fromUtf16(c), QString::fromUtf16(entity), true);
    return text;
}

// Mend: the rows change the text between the script and style elements only.
inline QString replaceUmlautsByRows(const QString& text) {
    QString out;
    qsizetype from = 0;
    for (const html::Span& kept : html::spansWithin(text, html::kScriptOrStyle)) {
        out += replaceUmlautsInRows(text.mid(from, kept.start - from)) +
               text.mid(kept.start, kept.end - kept.start);
        from = kept.end;
    }
    return out + replaceUmlautsInRows(text.mid(from));
}

// Search the prefix from the start, replace the tag up to the next ">" by a blank,
// again and again.
inline QString stripTagsLikeLiteral(QString text, const QString& prefix) {
    const qsizetype startLength = text.size();
    if (prefix.isEmpty()) return text;
    for (;;) {
        const qsizetype at = asciiLower(text).indexOf(asciiLower(prefix));
        if (at < 0) break;
        const qsizetype gt = text.indexOf(u'>', at);
        if (gt < 0) break;
        text = text.left(at) + u' ' + text.mid(gt + 1);
        if (gt + 1 >= startLength) break;
    }
    return text;
}

// The element as the rule's steps find it, closing at the first "</" whatever it
// closes; `tagStartOnce` tells whether the three-character tag start occurs only once
// up to that "</" (the case the rule settles; the command pairs closing tags instead).
struct LiteralElement {
    qsizetype start = 0;
    qsizetype length = 0;
    bool tagStartOnce = false;
};

inline std::optional<LiteralElement> formatElementLiteral(const QString& text, qsizetype caret) {
    qsizetype lt = -1;
    for (qsizetype i = std::min(caret, text.size()) - 1; i >= 0; --i) {
        if (text[i] == u'<') {
            lt = i;
            break;
        }
    }
    if (lt <= 0) return std::nullopt;
    const QString tagStart = text.mid(lt, 3);
    const qsizetype close = text.indexOf(QStringLiteral("</"), lt);
    if (close < 0) return std::nullopt;
    const qsizetype gt = text.indexOf(u'>', close);
    if (gt < 0) return std::nullopt;
    const QString between = text.mid(lt - 1, close - lt + 1);
    return LiteralElement{lt, gt - lt + 1, between.count(tagStart) == 1};
}

} // namespace brelto::oracle
