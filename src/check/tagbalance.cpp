#include "check/checktext.h"
#include "check/htmlcheck.h"
#include "check/tagindex.h"
#include "editor/textutil.h"

#include <algorithm>
#include <array>
#include <numeric>

namespace brelto {

using namespace checktext;

namespace {

// What a tag found at its place becomes: an opening prefix gets "!" as its second
// character ("<div" to "<!iv"), a closing tag turns into as many blanks.
QString disabledForm(const QString& tag) {
    if (tag.contains(u"</")) return QString(tag.size(), u' ');
    QString d = tag;
    if (d.size() >= 2) d[1] = u'!';
    return d;
}

// The first free closing at or after `l`; taken closings point on to the next.
int nextFree(std::vector<int>& next, int l) {
    int root = l;
    while (next[root] != root)
        root = next[root];
    while (next[l] != root) {
        const int up = next[l];
        next[l] = root;
        l = up;
    }
    return root;
}

// The element name of an opening prefix ("<div" to "div", "<b>" to "b", "<a " to "a").
QString nameOf(const QString& opening) {
    qsizetype end = 1;
    while (end < opening.size() &&
           (isAsciiLetter(opening[end]) || (opening[end] >= u'0' && opening[end] <= u'9')))
        ++end;
    return opening.mid(1, end - 1);
}

// The openings of one element (its name behind "<", then ">", white space or "/", with or
// without attributes, not closed in itself as "<a id=x/>"), and the closings ("</", the
// name, white space, ">") with their lengths.
void findKind(IndexedText& indexed, const QString& name, std::vector<qsizetype>& open,
              std::vector<qsizetype>& close, std::vector<qsizetype>& closeLength) {
    const QString lowerName = asciiLower(name);
    const std::vector<qsizetype> starts = indexed.occurrences(QStringLiteral("<") + lowerName);
    const std::vector<qsizetype> ends = indexed.occurrences(QStringLiteral("</") + lowerName);
    const QString& text = indexed.text();
    const qsizetype n = text.size();
    // The ">" behind each opening; openings only move forward, and so does it.
    qsizetype gt = -1;
    for (const qsizetype at : starts) {
        const qsizetype behind = at + 1 + lowerName.size();
        if (behind >= n) continue;
        const QChar c = text[behind];
        if (c != u'>' && c != u'/' && !isTagSpace(c)) continue;
        if (gt != -2 && gt < behind) {
            gt = text.indexOf(u'>', behind);
            if (gt < 0) gt = -2;
        }
        if (gt >= 0 && text[gt - 1] == u'/') continue;
        open.push_back(at);
    }
    for (const qsizetype at : ends) {
        qsizetype k = at + 2 + lowerName.size();
        while (k < n && isTagSpace(text[k]))
            ++k;
        if (k >= n || text[k] != u'>') continue;
        close.push_back(at);
        closeLength.push_back(k + 1 - at);
    }
}

// Whether tags hold an "href" before their first ">", asked for tags in text order, so
// that both searches only move forward however many tags share one ">".
class HrefFinder {
public:
    // The text is looked at afresh on each call: the repairs in between change it in place.
    explicit HrefFinder(const QString& text) : m_text(text) {}
    bool holdsHref(qsizetype lt) {
        if (m_gt != kNone && m_gt < lt) m_gt = orNone(m_text.indexOf(u'>', lt));
        if (m_href != kNone && m_href < lt)
            m_href = orNone(indexOfTerm(m_text, u"href", lt, false));
        const qsizetype end = m_gt == kNone ? m_text.size() : m_gt;
        return m_href != kNone && m_href + 4 <= end;
    }

private:
    static constexpr qsizetype kNone = -2;
    static qsizetype orNone(qsizetype at) { return at < 0 ? kNone : at; }
    const QString& m_text;
    qsizetype m_gt = -1, m_href = -1;
};

void balanceOne(IndexedText& indexed, const QString& opening, const QString& closing,
                CheckRun& run) {
    std::vector<qsizetype> open, close, closeLength;
    findKind(indexed, nameOf(opening), open, close, closeLength);
    QString& text = indexed.editInPlace();
    const int no = int(open.size()), nc = int(close.size());
    if (no == nc) return;

    // Each opening, from the last to the first, takes the first closing behind it
    // that no later opening has taken.
    std::vector<int> pairedWith(no, -1);
    std::vector<int> freeFrom(nc + 1);
    std::iota(freeFrom.begin(), freeFrom.end(), 0);
    for (int k = no - 1; k >= 0; --k) {
        const int behind =
            int(std::upper_bound(close.begin(), close.end(), open[k]) - close.begin());
        const int l = nextFree(freeFrom, behind);
        if (l < nc) {
            pairedWith[k] = l;
            freeFrom[l] = l + 1;
        }
    }

    QString lines;
    const bool links = nameOf(opening) == u"a";
    HrefFinder href(text);
    for (int k = 0; k < no; ++k) {
        if (pairedWith[k] >= 0) continue;
        // "<div class=x>" becomes "<!iv class=x>", a declaration browsers ignore. A link
        // would be lost that way, with its text: it is only reported.
        if (!(links && href.holdsHref(open[k]))) {
            text[open[k] + 1] = u'!';
            indexed.noteEdit(open[k], 2);
        }
        lines +=
            crlf() + message(13, run.language) + u' ' + opening + u' ' + message(12, run.language);
    }
    if (no > nc)
        lines += crlf() + QString::number(no - nc) + closing + u' ' + message(14, run.language);
    if (nc > no) {
        std::vector<bool> paired(nc, false);
        for (const int l : pairedWith)
            if (l >= 0) paired[l] = true;
        int blanked = 0;
        for (int l = 0; l < nc; ++l) {
            if (paired[l]) continue;
            for (qsizetype k = 0; k < closeLength[l]; ++k)
                text[close[l] + k] = u' ';
            indexed.noteEdit(close[l], closeLength[l]);
            ++blanked;
        }
        lines += crlf() + QString::number(blanked) + message(16, run.language) + closing +
                 message(17, run.language);
    }
    if (!trimWhite(lines).isEmpty()) run.report += lines;
}

} // namespace

void checktext::balanceKinds(IndexedText& text,
                             const std::vector<std::pair<QString, QString>>& kinds, CheckRun& run) {
    // Repairs keep the length and only take "<" and ">" away or put "!" behind a "<",
    // so one index serves every kind once each repair is noted.
    for (const auto& [opening, closing] : kinds)
        balanceOne(text, opening, closing, run);
}

QString BalanceTags(const QString& text, const QString& opening, const QString& closing,
                    CheckRun& run) {
    if (opening.isEmpty() || closing.isEmpty()) return text;
    IndexedText indexed(text);
    balanceOne(indexed, asciiLower(opening), asciiLower(closing), run);
    return indexed.take();
}

QString DisableTag(const QString& text, int position, const QString& tag) {
    const qsizetype at = indexOfTerm(text, tag, qMax<qsizetype>(offsetOf(position - 1), 0), false);
    if (at < 0) return text;
    QString t = text;
    t.replace(at, tag.size(), disabledForm(tag));
    return t;
}

namespace {

struct Restore {
    const char16_t* disabled;
    const char16_t* prefix;
};
constexpr Restore kRestore[] = {
    {u"<!iv", u"<d"},
    {u"<!pan", u"<s"},
    {u"<!able", u"<t"},
    {u"<!d", u"<t"},
    {u"<!r", u"<t"},
    // A list or table body left disabled would take the page's structure with it.
    {u"<!l", u"<u"},
    {u"<!body", u"<t"},
};

// One restore: at `at` the first two characters become `prefix`.
struct Restored {
    qsizetype at;
    QStringView prefix;
    bool operator<(const Restored& other) const { return at < other.at; }
};

// The disabled openings of one form from `from` on, and the ">" behind each.
void findDisabled(IndexedText& working, const Restore& form, qsizetype from,
                  std::vector<Restored>& restores, std::vector<qsizetype>& gts) {
    const QStringView disabled(form.disabled);
    std::size_t cursor = 0, gtCursor = 0;
    for (qsizetype at = working.nextOccurrence(disabled, from, &cursor); at >= 0;
         at = working.nextOccurrence(disabled, at + disabled.size(), &cursor)) {
        restores.push_back({at, QStringView(form.prefix)});
        const qsizetype gt = working.nextOccurrence(u">", at, &gtCursor);
        if (gt >= 0) gts.push_back(gt);
    }
}

// The working text with every restore made and a marker behind every listed ">" (one
// per opening that found it).
void applyRestores(QStringView working, std::vector<Restored>& restores,
                   std::vector<qsizetype>& gts, QString& out) {
    std::sort(restores.begin(), restores.end());
    std::sort(gts.begin(), gts.end());
    const QStringView marker = u"<!CheckThis>";
    startOutput(out, working.size() + qsizetype(gts.size()) * marker.size());
    qsizetype copied = 0;
    auto b = restores.cbegin();
    auto g = gts.cbegin();
    // A restore (at a "<") and a marker (behind a ">") never fall on one character.
    while (b != restores.cend() || g != gts.cend()) {
        if (g == gts.cend() || (b != restores.cend() && b->at < *g)) {
            out.append(working.sliced(copied, b->at - copied)).append(b->prefix);
            copied = b->at + 2;
            ++b;
        } else {
            out.append(working.sliced(copied, *g + 1 - copied)).append(marker);
            copied = *g + 1;
            ++g;
        }
    }
    out.append(working.sliced(copied));
}

QString trimmedText(const QString& text) {
    const QStringView t = trimWhite(text);
    return t.size() == text.size() ? text : t.toString();
}

} // namespace

// Restoring one form neither makes nor removes an opening of another form and moves no
// ">" relative to the openings before it; so the seven calls come down to one pass over
// the trimmed text. Only the first call looks the body up in the untrimmed text; the
// others find it in the trimmed one.
void checktext::markAllDisabledTags(IndexedText& text) {
    const qsizetype firstBody = indexOfTerm(text.text(), u"<body", 0, false);
    const QStringView working = trimWhite(text.text());
    if (working.size() != text.text().size()) {
        text.rewrite([working](QStringView, QString& out) {
            startOutput(out, working.size());
            out.append(working);
            return true;
        });
    }
    if (firstBody < 0) return;
    const qsizetype body = indexOfTerm(text.text(), u"<body", 0, false);
    std::vector<Restored> restores;
    std::vector<qsizetype> gts;
    for (const Restore& form : kRestore)
        findDisabled(text, form, &form == kRestore ? firstBody : body, restores, gts);
    if (restores.empty()) return;
    text.rewrite([&](QStringView in, QString& out) {
        applyRestores(in, restores, gts, out);
        return true;
    });
}

QString MarkDisabledTags(const QString& text, const QString& disabled) {
    const Restore* form = nullptr;
    const QString lowerDisabled = asciiLower(disabled);
    for (const Restore& r : kRestore)
        if (lowerDisabled == QStringView(r.disabled)) form = &r;
    IndexedText working(trimmedText(text));
    if (!form) return working.take();
    // The body is looked up in the text as it was, but searched from in the trimmed one.
    const qsizetype body = indexOfTerm(text, u"<body", 0, false);
    if (body < 0) return working.take();
    std::vector<Restored> restores;
    std::vector<qsizetype> gts;
    findDisabled(working, *form, body, restores, gts);
    if (restores.empty()) return working.take();
    QString out;
    applyRestores(working.text(), restores, gts, out);
    return out;
}

} // namespace brelto
