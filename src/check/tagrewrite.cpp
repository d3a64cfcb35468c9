#include "check/checktext.h"
#include "check/htmlcheck.h"
#include "editor/textutil.h"

#include <optional>

namespace brelto {

using namespace checktext;

QString firstTag(QStringView s) {
    const qsizetype gt = s.indexOf(u'>');
    if (gt < 0) return {};
    qsizetype lt = s.indexOf(u'<');
    if (lt < 0)
        lt = 0;
    else if (gt < lt)
        return {};
    return s.sliced(lt, gt - lt + 1).toString();
}

namespace {

constexpr int kMaxValues = 11;

struct Span {
    qsizetype start, end; // end exclusive
};

// The attribute values of a tag, left to right, at most eleven. A value ends at its
// closing quote, or unquoted at the next blank; failing that it runs through the next
// ")" or up to the ">". Each value stands for a placeholder while the rule lower-cases
// the tag; a placeholder holds no "=", so the next "=" is looked for behind the value.
int attributeValues(QStringView tag, Span (&values)[kMaxValues]) {
    int count = 0;
    qsizetype from = 0;
    const qsizetype n = tag.size();
    while (count < kMaxValues) {
        const qsizetype eq = tag.indexOf(u'=', from);
        if (eq < 0) break;
        const bool quoted = eq + 1 < n && tag[eq + 1] == u'"';
        const qsizetype start = eq + (quoted ? 2 : 1);
        qsizetype end = tag.indexOf(quoted ? u'"' : u' ', start);
        if (end < 0) {
            const qsizetype paren = tag.indexOf(u')', start);
            end = paren >= 0 ? paren + 1 : tag.indexOf(u'>', start);
        }
        // No end at all (only outside a tag): the value stays empty and has no
        // placeholder, so nothing is put back for it.
        if (end < 0) break;
        values[count++] = {start, end};
        from = end;
    }
    return count;
}

void appendLowerWithoutQuotes(QString& out, QStringView part) {
    for (const QChar c : part)
        if (c != u'"') out.append(asciiLower(c));
}

// The new form of `tag` (a whole tag, "<" to ">") appended to `out`.
void rewriteTagInto(QStringView tag, QString& out) {
    Span values[kMaxValues];
    const int count = attributeValues(tag, values);
    qsizetype at = 0;
    for (int i = 0; i < count; ++i) {
        appendLowerWithoutQuotes(out, tag.sliced(at, values[i].start - at));
        out.append(u'"').append(tag.sliced(values[i].start, values[i].end - values[i].start));
        out.append(u'"');
        at = values[i].end;
    }
    appendLowerWithoutQuotes(out, tag.sliced(at));
}

// br, hr, img and input closed in XHTML form.
void closeEmptyElement(QString& tag) {
    const QStringView head = QStringView(tag).first(qMin<qsizetype>(4, tag.size()));
    const bool empty =
        head.contains(u"<br") || head.contains(u"<hr") || head == u"<img" || head == u"<inp";
    if (!empty || tag.endsWith(u"/>")) return;
    const qsizetype gt = tag.indexOf(u'>');
    if (gt >= 0) tag.replace(gt, 1, QStringLiteral(" />"));
}

} // namespace

QString rewriteTag(QStringView s) {
    const QString tag = firstTag(s);
    QString out;
    out.reserve(tag.size() + 24);
    rewriteTagInto(tag, out);
    return out;
}

QString rewriteTags(const QString& text) {
    // The rule rewrites tag after tag in place and searches on from the old tag's
    // length behind its start. A new tag of another length therefore either leaves
    // part of itself ahead of the search, where a "<" inside it starts a tag again,
    // or makes the search pass over characters behind it. The text ahead of the search
    // is kept as `pending` (the unsearched rest of a new tag) followed by text[i...],
    // and the text behind the search is final.
    const qsizetype n = text.size();
    QString out;
    out.reserve(n + n / 8 + 16);
    QString pending, tagText, newTag;
    qsizetype i = 0;
    for (;;) {
        QStringView old;
        const qsizetype lt = pending.indexOf(u'<');
        if (lt >= 0) {
            out.append(QStringView(pending).first(lt));
            const qsizetype gt = pending.indexOf(u'>', lt);
            if (gt >= 0) {
                tagText = pending.sliced(lt, gt - lt + 1);
                pending.remove(0, gt + 1);
            } else {
                const qsizetype end = text.indexOf(u'>', i);
                if (end < 0) {
                    out.append(QStringView(pending).sliced(lt)).append(QStringView(text).sliced(i));
                    return out;
                }
                tagText = pending.sliced(lt);
                tagText.append(QStringView(text).sliced(i, end + 1 - i));
                pending.clear();
                i = end + 1;
            }
            old = tagText;
        } else {
            out.append(pending);
            pending.clear();
            const qsizetype start = text.indexOf(u'<', i);
            const qsizetype end = start < 0 ? -1 : text.indexOf(u'>', start);
            if (end < 0) {
                // No tag starts here: the rest stays as it is.
                out.append(QStringView(text).sliced(i));
                return out;
            }
            out.append(QStringView(text).sliced(i, start - i));
            old = QStringView(text).sliced(start, end + 1 - start);
            i = end + 1;
        }

        const qsizetype tagStart = out.size();
        newTag.clear();
        rewriteTagInto(old, newTag);
        closeEmptyElement(newTag);
        // Where the search goes on, counted from the tag's start.
        const qsizetype resume = old.size() - (tagStart == 0 ? 0 : 1);
        if (resume <= newTag.size()) {
            out.append(QStringView(newTag).first(resume));
            pending.prepend(QStringView(newTag).sliced(resume));
            continue;
        }
        out.append(newTag);
        qsizetype skip = resume - newTag.size();
        const qsizetype fromPending = qMin(skip, pending.size());
        out.append(QStringView(pending).first(fromPending));
        pending.remove(0, fromPending);
        skip -= fromPending;
        const qsizetype fromText = qMin(skip, n - i);
        out.append(QStringView(text).sliced(i, fromText));
        i += fromText;
    }
}

QString removeEmptyElements(const QString& text, const QString& opening, const QString& closing,
                            int& emptyTagCount) {
    if (opening.isEmpty() || closing.isEmpty()) return text;
    const qsizetype n = text.size();

    // The next ">" and the next closing tag only move forward with the openings, so
    // each is looked for again only once the last one found lies behind.
    qsizetype gtFrom = -1, gtAt = -1;
    const auto nextGt = [&](qsizetype from) {
        if (gtFrom < 0 || (gtAt >= 0 && gtAt < from)) {
            gtAt = text.indexOf(u'>', from);
            gtFrom = from;
        }
        return gtAt;
    };
    qsizetype closeFrom = -1, closeAt = -1;
    const auto nextClosing = [&](qsizetype from) {
        if (closeFrom < 0 || (closeAt >= 0 && closeAt < from)) {
            closeAt = indexOfTerm(text, closing, from, false);
            closeFrom = from;
        }
        return closeAt;
    };
    // The content between a ">" and its closing tag, trimmed, when it is empty or a
    // non-breaking space; decided once per ">".
    qsizetype contentGt = -1;
    std::optional<QString> content;
    const auto emptyContent = [&](qsizetype gt, qsizetype end) -> const std::optional<QString>& {
        if (gt == contentGt) return content;
        contentGt = gt;
        content.reset();
        qsizetype a = gt + 1;
        while (a < end && isWhite(text[a]))
            ++a;
        QString found;
        if (a < end) {
            if (end - a < 5 || QStringView(text).sliced(a, 5) != u"&nbsp") return content;
            a += 5;
            found = QStringLiteral("&nbsp");
            if (a < end && text[a] == u';') {
                found += u';';
                ++a;
            }
            while (a < end && isWhite(text[a]))
                ++a;
            if (a < end) return content;
        }
        content = found;
        return content;
    };

    QString out;
    qsizetype copied = 0, from = 2;
    for (;;) {
        const qsizetype b = indexOfTerm(text, opening, from, false);
        if (b < 0) break;
        from = b + 2;
        const qsizetype gt = nextGt(b);
        if (gt < 0) continue;
        const qsizetype close = nextClosing(gt + 1);
        if (close < 0) continue;
        const std::optional<QString>& kept = emptyContent(gt, close);
        if (!kept) continue;
        if (out.isEmpty()) out.reserve(n);
        out.append(QStringView(text).sliced(copied, b - copied)).append(*kept);
        copied = close + closing.size();
        ++emptyTagCount;
        // The rule searches on two characters behind the element's start in the
        // shortened text: inside what was kept, or past two characters of what follows.
        from = copied + qMax<qsizetype>(0, 2 - kept->size());
    }
    if (copied == 0) return text;
    out.append(QStringView(text).sliced(copied));
    return out;
}

} // namespace brelto
