#include "check/checktext.h"
#include "check/htmlcheck.h"
#include "check/tagindex.h"
#include "editor/textutil.h"

#include <algorithm>
#include <deque>

namespace brelto {

using namespace checktext;

namespace {

// Whether the ">" at `gt` ends a marker ("<!--script12-->", "<!--style0-->",
// "<!--comment3-->", in any letter case) that begins at or after `from`.
bool endsMarker(QStringView s, qsizetype gt, qsizetype from, bool comments) {
    if (gt - 2 < from || s[gt - 1] != u'-' || s[gt - 2] != u'-') return false;
    const qsizetype digitsEnd = gt - 2;
    qsizetype digits = digitsEnd;
    while (digits > from && s[digits - 1] >= u'0' && s[digits - 1] <= u'9')
        --digits;
    if (digits == digitsEnd) return false;
    for (const QStringView kind :
         {QStringView(u"<!--script"), QStringView(u"<!--style"), QStringView(u"<!--comment")}) {
        if (!comments && kind == u"<!--comment") continue;
        const qsizetype start = digits - kind.size();
        if (start < from) continue;
        const QStringView head = s.sliced(start, kind.size());
        if (head.startsWith(u"<!--") &&
            head.sliced(4).compare(kind.sliced(4), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace

bool checktext::endsBlockMarker(QStringView s, qsizetype gt, qsizetype from) {
    return endsMarker(s, gt, from, false);
}

bool checktext::endsAnyMarker(QStringView s, qsizetype gt, qsizetype from) {
    return endsMarker(s, gt, from, true);
}

// A marker stands for a whole block or comment: a tag or an unquoted value that runs
// into one goes on behind it, so that the rewriting of the tag around it neither cuts
// the marker nor puts a quote into it (`<a title="<script>...</script>">` keeps its
// script).
qsizetype checktext::tagEnd(QStringView s, qsizetype from) {
    for (qsizetype gt = s.indexOf(u'>', from); gt >= 0; gt = s.indexOf(u'>', gt + 1))
        if (!endsMarker(s, gt, from, true)) return gt;
    return -1;
}

namespace {

// An unquoted value ends at white space, whichever kind comes first.
qsizetype unquotedValueEnd(QStringView tag, qsizetype from) {
    for (qsizetype at = from; at < tag.size(); ++at)
        if (isTagSpace(tag[at])) return at;
    return -1;
}

} // namespace

QString FirstTag(QStringView s) {
    const qsizetype gt = s.indexOf(u'>');
    if (gt < 0) return {};
    qsizetype lt = s.indexOf(u'<');
    if (lt < 0) return s.first(gt + 1).toString();
    if (gt < lt) return {};
    const qsizetype end = tagEnd(s, lt + 1);
    if (end < 0) return {};
    return s.sliced(lt, end - lt + 1).toString();
}

namespace {

// One attribute value: the tag from `at` to `eq` (its "=") is lower-cased, then the
// value from `start` to `end` goes in double quotes, and the tag goes on at `resume`
// (behind a closing quote that belonged to the value).
struct Value {
    qsizetype eq, start, end, resume;
    bool unclosed = false; // a quote opened it and none closes it
};

// The attribute values of a tag, left to right. White space after "=" is passed over.
// A value in double or single quotes ends at its closing quote, an unquoted one at the
// next white space; failing that it runs through the next ")" or up to the ">". Each
// value stands for a placeholder while the rule lower-cases the tag; a placeholder
// holds no "=", so the next "=" is looked for behind the value.
void attributeValues(QStringView tag, std::vector<Value>& values) {
    values.clear();
    qsizetype from = 0;
    const qsizetype n = tag.size();
    for (;;) {
        const qsizetype eq = tag.indexOf(u'=', from);
        if (eq < 0) break;
        qsizetype v = eq + 1;
        while (v < n && isTagSpace(tag[v]))
            ++v;
        const QChar quote = v < n && (tag[v] == u'"' || tag[v] == u'\'') ? tag[v] : QChar();
        const qsizetype start = quote.isNull() ? v : v + 1;
        qsizetype end = quote.isNull() ? unquotedValueEnd(tag, start) : tag.indexOf(quote, start);
        qsizetype resume = quote.isNull() || end < 0 ? end : end + 1;
        if (end < 0) {
            const qsizetype paren = tag.indexOf(u')', start);
            end = resume = paren >= 0 ? paren + 1 : tagEnd(tag, start);
        }
        // No end at all (only outside a tag): the value stays as it is.
        if (end < 0) break;
        values.push_back({eq, start, end, resume, !quote.isNull() && resume == end});
        from = resume;
    }
}

// Lower-cased, without double quotes, written at `w`; returns the end.
QChar* writeLowerWithoutQuotes(QChar* w, QStringView part) {
    for (const QChar c : part)
        if (c != u'"') *w++ = QChar(lowerUnit(c));
    return w;
}

constexpr QStringView kQuot = u"&quot;";

// The new form of `tag` (a whole tag, "<" to ">") appended to `out`.
// Returns whether the tag needed a repair beyond letter case and quoting: a value whose
// quote was not closed, or one that held a double quote.
bool rewriteTagInto(QStringView tag, QString& out) {
    thread_local std::vector<Value> values;
    attributeValues(tag, values);
    // A double quote inside a value is written as an entity, so that the value stays
    // one value in its double quotes.
    qsizetype quotes = 0;
    for (const Value& v : values)
        quotes += tag.sliced(v.start, v.end - v.start).count(u'"');
    const qsizetype base = out.size();
    out.resize(base + tag.size() + 2 * qsizetype(values.size()) + quotes * (kQuot.size() - 1));
    QChar* const begin = out.data();
    QChar* w = begin + base;
    qsizetype at = 0;
    for (const Value& v : values) {
        w = writeLowerWithoutQuotes(w, tag.sliced(at, v.eq + 1 - at));
        *w++ = u'"';
        for (const QChar c : tag.sliced(v.start, v.end - v.start)) {
            if (c == u'"') {
                for (const QChar e : kQuot)
                    *w++ = e;
            } else {
                *w++ = c;
            }
        }
        *w++ = u'"';
        at = v.resume;
    }
    w = writeLowerWithoutQuotes(w, tag.sliced(at));
    out.resize(w - begin);
    return quotes > 0 ||
           std::any_of(values.begin(), values.end(), [](const Value& v) { return v.unclosed; });
}

// br, hr, img and input closed in XHTML form; the new tag is `out` from `start` on.
void closeEmptyElement(QString& out, qsizetype start) {
    const QStringView tag = QStringView(out).sliced(start);
    const QStringView head = tag.first(qMin<qsizetype>(4, tag.size()));
    // "<br" or "<hr" anywhere in the first four characters, or exactly "<img" or "<inp".
    const auto holds = [head](char16_t letter) {
        for (qsizetype at = 0; at + 3 <= head.size(); ++at)
            if (head[at] == u'<' && head[at + 1] == letter && head[at + 2] == u'r') return true;
        return false;
    };
    const bool empty = holds(u'b') || holds(u'h') || head == u"<img" || head == u"<inp";
    if (!empty || tag.endsWith(u"/>")) return;
    const qsizetype gt = tagEnd(tag, 1);
    if (gt >= 0) out.replace(start + gt, 1, QStringLiteral(" />"));
}

} // namespace

QString RewriteTag(QStringView s) {
    const QString tag = FirstTag(s);
    QString out;
    rewriteTagInto(tag, out);
    return out;
}

namespace {

// A tag as a finding names it: "<", its name as the page wrote it (with a "/" of a closing
// tag), ">". Pages repeat a few names many thousand times, so each is made once and
// shared by its findings.
class TagDetails {
public:
    const QString& of(QStringView tag) {
        qsizetype end = 1;
        if (end < tag.size() && tag[end] == u'/') ++end;
        while (end < tag.size() &&
               (isAsciiLetter(tag[end]) || (tag[end] >= u'0' && tag[end] <= u'9') ||
                tag[end] == u':' || tag[end] == u'!' || tag[end] == u'-'))
            ++end;
        const QStringView name = tag.first(qMin<qsizetype>(end, 40));
        for (const QString& d : m_made)
            if (QStringView(d).chopped(1) == name) return d;
        m_made.push_back(name.toString() + u'>');
        return m_made.back();
    }

private:
    std::deque<QString> m_made;
};

} // namespace

void checktext::rewriteTagsInto(QStringView text, QString& out,
                                std::vector<TrackedFinding>* changed) {
    // The rule rewrites tag after tag in place and searches on from the old tag's
    // length behind its start. A new tag of another length therefore either leaves
    // part of itself ahead of the search, where a "<" inside it starts a tag again,
    // or makes the search pass over characters behind it. The text ahead of the search
    // is `pending` (the unsearched rest of a new tag that holds a "<") followed by
    // text[i...]; `out` is final.
    const qsizetype n = text.size();
    startOutput(out, n + n / 8 + 16);
    QString pending, tagText;
    qsizetype i = 0;
    TagDetails details;
    for (;;) {
        QStringView old;
        const qsizetype lt = pending.indexOf(u'<');
        if (lt >= 0) {
            out.append(QStringView(pending).first(lt));
            const qsizetype gt = tagEnd(pending, lt + 1);
            if (gt >= 0) {
                tagText = pending.sliced(lt, gt - lt + 1);
                pending.remove(0, gt + 1);
            } else {
                const qsizetype end = tagEnd(text, i);
                if (end < 0) {
                    out.append(QStringView(pending).sliced(lt)).append(text.sliced(i));
                    return;
                }
                tagText = pending.sliced(lt);
                tagText.append(text.sliced(i, end + 1 - i));
                pending.clear();
                i = end + 1;
            }
            old = tagText;
        } else {
            if (!pending.isEmpty()) {
                out.append(pending);
                pending.clear();
            }
            const qsizetype start = text.indexOf(u'<', i);
            const qsizetype end = start < 0 ? -1 : tagEnd(text, start + 1);
            if (end < 0) {
                // No tag starts here: the rest stays as it is.
                out.append(text.sliced(i));
                return;
            }
            out.append(text.sliced(i, start - i));
            old = text.sliced(start, end + 1 - start);
            i = end + 1;
        }

        const qsizetype tagStart = out.size();
        const bool repaired = rewriteTagInto(old, out);
        closeEmptyElement(out, tagStart);
        // Letter case, quotes and the XHTML form are how the check writes every tag, not
        // repairs: a page in capitals would list each of its tags. Later tags start behind
        // this one's start, so the list stays in text order.
        if (changed && repaired) changed->push_back({tagStart, u"repaired-tag", details.of(old)});
        // Where the search goes on, counted from the tag's start.
        const qsizetype resume = old.size() - (tagStart == 0 ? 0 : 1);
        const qsizetype newEnd = out.size();
        if (tagStart + resume <= newEnd) {
            // What lies ahead of the search is searched again only when it holds a "<".
            const QStringView ahead = QStringView(out).sliced(tagStart + resume);
            if (ahead.contains(u'<')) {
                pending.prepend(ahead);
                out.truncate(tagStart + resume);
            }
            continue;
        }
        qsizetype skip = tagStart + resume - newEnd;
        const qsizetype fromPending = qMin(skip, pending.size());
        out.append(QStringView(pending).first(fromPending));
        pending.remove(0, fromPending);
        skip -= fromPending;
        const qsizetype fromText = qMin(skip, n - i);
        out.append(text.sliced(i, fromText));
        i += fromText;
    }
}

QString rewriteTags(const QString& text) {
    QString out;
    rewriteTagsInto(text, out);
    return out;
}

bool checktext::tagHasAttribute(QStringView tag, QStringView lowerName) {
    const qsizetype n = tag.size();
    qsizetype k = 1;
    while (k < n && !isTagSpace(tag[k]) && tag[k] != u'>' && tag[k] != u'/')
        ++k;
    for (;;) {
        while (k < n && (isTagSpace(tag[k]) || tag[k] == u'/'))
            ++k;
        if (k >= n || tag[k] == u'>') return false;
        const qsizetype name = k;
        while (k < n && !isTagSpace(tag[k]) && tag[k] != u'=' && tag[k] != u'>' && tag[k] != u'/')
            ++k;
        if (k - name == lowerName.size() && brelto::matchesLowerAt(tag, name, lowerName))
            return true;
        while (k < n && isTagSpace(tag[k]))
            ++k;
        if (k >= n || tag[k] != u'=') continue;
        ++k;
        while (k < n && isTagSpace(tag[k]))
            ++k;
        if (k < n && (tag[k] == u'"' || tag[k] == u'\'')) {
            const qsizetype close = tag.indexOf(tag[k], k + 1);
            if (close < 0) return false;
            k = close + 1;
        } else {
            while (k < n && !isTagSpace(tag[k]) && tag[k] != u'>')
                ++k;
        }
    }
}

void checktext::RemoveEmptyElements(IndexedText& indexed, QStringView opening, QStringView closing,
                                    int& EmptyTagCount, std::vector<TextEdit>* edits) {
    if (opening.isEmpty() || closing.isEmpty()) return;
    const QString& text = indexed.text();
    const qsizetype n = text.size();

    // The content between a ">" and its closing tag, trimmed, when it is empty or a
    // non-breaking space; decided once per ">", however many openings share it.
    qsizetype contentGt = -1;
    bool contentEmpty = false;
    QStringView content;
    const auto emptyContent = [&](qsizetype gt, qsizetype end) {
        if (gt == contentGt) return contentEmpty;
        contentGt = gt;
        contentEmpty = false;
        content = {};
        qsizetype a = gt + 1;
        while (a < end && isWhite(text[a]))
            ++a;
        if (a < end) {
            if (end - a < 5 || QStringView(text).sliced(a, 5) != u"&nbsp") return false;
            qsizetype e = a + 5;
            if (e < end && text[e] == u';') ++e;
            content = QStringView(text).sliced(a, e - a);
            while (e < end && isWhite(text[e]))
                ++e;
            if (e < end) return false;
        } else {
            // Only white space: the element goes, its blank stays, so that the words
            // on either side stay apart.
            content = QStringView(text).sliced(gt + 1, end - gt - 1);
        }
        contentEmpty = true;
        return true;
    };

    // The openings, the ">" behind each and the closing behind that only move
    // forward, so each list of candidates is walked once.
    std::size_t openCursor = 0, gtCursor = 0, closeCursor = 0;
    struct Removal {
        qsizetype from, to;
        QStringView kept;
    };
    std::vector<Removal> removals;
    qsizetype from = 2;
    for (;;) {
        const qsizetype b = indexed.nextOccurrence(opening, from, &openCursor);
        if (b < 0) break;
        from = b + 2;
        const qsizetype gt = indexed.nextOccurrence(u">", b, &gtCursor);
        if (gt < 0) continue;
        const qsizetype close = indexed.nextOccurrence(closing, gt + 1, &closeCursor);
        if (close < 0) continue;
        if (!emptyContent(gt, close)) continue;
        // An empty element with an id or a name is a link's target.
        const QStringView tag = QStringView(text).sliced(b, gt + 1 - b);
        if (tagHasAttribute(tag, u"id") || tagHasAttribute(tag, u"name")) continue;
        removals.push_back({b, close + closing.size(), content});
        ++EmptyTagCount;
        // The rule searches on two characters behind the element's start in the
        // shortened text: inside what was kept, or past two characters of what follows.
        from = removals.back().to + qMax<qsizetype>(0, 2 - content.size());
    }
    if (removals.empty()) return;
    indexed.rewrite([&](QStringView in, QString& out) {
        startOutput(out, n);
        qsizetype copied = 0;
        for (const Removal& r : removals) {
            out.append(in.sliced(copied, r.from - copied)).append(r.kept);
            copied = r.to;
            if (edits) edits->push_back({r.from, r.to - r.from, r.kept.size()});
        }
        out.append(in.sliced(copied));
        return true;
    });
}

QString RemoveEmptyElements(const QString& text, const QString& opening, const QString& closing,
                            int& EmptyTagCount) {
    IndexedText indexed(text);
    checktext::RemoveEmptyElements(indexed, asciiLower(opening), asciiLower(closing),
                                   EmptyTagCount);
    return indexed.take();
}

} // namespace brelto
