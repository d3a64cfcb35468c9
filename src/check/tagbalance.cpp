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

// Elements whose end tag HTML lets a page leave out: an opening of one is never unclosed.
bool endTagOptional(QStringView name) {
    for (const char16_t* n :
         {u"td", u"tr", u"li", u"p", u"dt", u"dd", u"option", u"tbody", u"th", u"thead"})
        if (name == QStringView(n)) return true;
    return false;
}

// Elements whose opening stays, marked, when it has no closing: a page's layout hangs on
// them.
bool structural(QStringView name) {
    return name == u"div" || name == u"span" || name == u"table" || name == u"ul";
}

// Whether the unclosed opening at `at` can be disabled without a browser showing anything
// else: it is "<name>" without attributes (none names a target or a link, or formats),
// and up to the end of its table cell (where a browser stops carrying formatting on) or
// of the text there is nothing but white space, closing tags and markers.
bool hidesNothing(QStringView text, qsizetype at, QStringView name) {
    const qsizetype n = text.size();
    const qsizetype gt = at + 1 + name.size();
    if (gt >= n || text[gt] != u'>') return false;
    for (qsizetype k = gt + 1; k < n; ++k) {
        if (isWhite(text[k])) continue;
        if (text[k] != u'<' || k + 1 >= n) return false;
        const qsizetype nameAt = text[k + 1] == u'/' ? k + 2 : k + 1;
        for (const QStringView cell :
             {QStringView(u"td"), QStringView(u"th"), QStringView(u"caption")}) {
            const qsizetype behind = nameAt + cell.size();
            if (brelto::matchesLowerAt(text, nameAt, cell) &&
                (behind >= n ||
                 !(isAsciiLetter(text[behind]) || (text[behind] >= u'0' && text[behind] <= u'9'))))
                return true;
        }
        if (text[k + 1] != u'/' && text[k + 1] != u'!') return false;
        k = text.indexOf(u'>', k);
        if (k < 0) return false;
    }
    return true;
}

void balanceOne(IndexedText& indexed, const QString& opening, const QString& closing,
                CheckRun& run) {
    const QString name = nameOf(opening);
    std::vector<qsizetype> open, close, closeLength;
    findKind(indexed, name, open, close, closeLength);
    // A kind analysed a second time ("<b>") passes over the openings the first time found
    // unclosed, as it would if they had been disabled, so that it reports each once.
    std::vector<qsizetype> reported;
    for (const UnclosedOpening& u : run.unclosed)
        if (u.name == name) reported.push_back(u.at);
    if (!reported.empty()) {
        std::sort(reported.begin(), reported.end());
        std::erase_if(open, [&](qsizetype at) {
            return std::binary_search(reported.begin(), reported.end(), at);
        });
    }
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
    const bool optional = endTagOptional(name);
    for (int k = 0; k < no && !optional; ++k) {
        if (pairedWith[k] >= 0) continue;
        // "<b>" becomes "<!>", a declaration browsers ignore, only where nothing shows the
        // difference; "<a name=x>" or "<small>Version 1.0" stay as the page has them.
        const bool mark = structural(name);
        const bool disable = !run.xhtml && !mark && hidesNothing(text, open[k], name);
        if (disable) {
            text[open[k] + 1] = u'!';
            indexed.noteEdit(open[k], 2);
        }
        lines +=
            crlf() + message(13, run.language) + u' ' + opening + u' ' + message(12, run.language);
        run.unclosed.push_back({open[k], run.report.size() + lines.size(), name, mark, disable});
    }
    if (no > nc && !optional)
        lines += crlf() + QString::number(no - nc) + closing + u' ' + message(14, run.language);
    if (nc > no) {
        std::vector<bool> paired(nc, false);
        for (const int l : pairedWith)
            if (l >= 0) paired[l] = true;
        int blanked = 0;
        std::vector<TrackedFinding> found;
        const QString detail = QStringLiteral("</") + name + u'>';
        for (int l = 0; l < nc; ++l) {
            if (paired[l]) continue;
            for (qsizetype k = 0; k < closeLength[l]; ++k)
                text[close[l] + k] = u' ';
            indexed.noteEdit(close[l], closeLength[l]);
            found.push_back({close[l], u"removed-closing-tag", detail});
            ++blanked;
        }
        // The blanks keep the length: nothing tracked moves. A tag blanked out has nothing
        // left of its rewriting to report.
        std::size_t b = 0;
        std::erase_if(run.findings, [&](const TrackedFinding& f) {
            while (b < found.size() && found[b].at < f.at)
                ++b;
            return b < found.size() && found[b].at == f.at;
        });
        addFindings(run, found);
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
    // Nothing else changes the text: the lines are those of the text returned.
    std::stable_sort(
        run.unclosed.begin(), run.unclosed.end(),
        [](const UnclosedOpening& a, const UnclosedOpening& b) { return a.at < b.at; });
    finishReport(run, indexed.text());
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

constexpr QStringView kMarker = u"<!CheckThis>";
// "<!CheckThis>" is no XML; a comment is.
constexpr QStringView kXmlMarker = u"<!--CheckThis-->";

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
                   std::vector<qsizetype>& gts, QString& out, QStringView marker = kMarker,
                   std::vector<TextEdit>* edits = nullptr) {
    std::sort(restores.begin(), restores.end());
    std::sort(gts.begin(), gts.end());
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
            if (edits) edits->push_back({copied, 0, marker.size()});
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
// others find it in the trimmed one. The unclosed openings left in place are marked in
// the same pass, wherever they stand.
void checktext::markAllDisabledTags(IndexedText& text, CheckRun& run) {
    const qsizetype firstBody = indexOfTerm(text.text(), u"<body", 0, false);
    const QStringView working = trimWhite(text.text());
    std::vector<TextEdit> edits;
    if (working.size() != text.text().size()) {
        edits.push_back({0, working.data() - text.text().data(), 0});
        text.rewrite([working](QStringView, QString& out) {
            startOutput(out, working.size());
            out.append(working);
            return true;
        });
        moveTracked(run, edits);
    }
    std::vector<Restored> restores;
    std::vector<qsizetype> gts;
    if (firstBody >= 0) {
        const qsizetype body = indexOfTerm(text.text(), u"<body", 0, false);
        for (const Restore& form : kRestore)
            findDisabled(text, form, &form == kRestore ? firstBody : body, restores, gts);
    }
    // The restores keep the length: made in place, they leave the markers to insert.
    if (!restores.empty()) {
        QString& w = text.editText();
        for (const Restored& r : restores) {
            w[r.at] = r.prefix[0];
            w[r.at + 1] = r.prefix[1];
        }
        restores.clear();
    }
    const QString& t = text.text();
    for (const UnclosedOpening& u : run.unclosed) {
        // An opening that a later step took away (inside an element it removed) has
        // nothing to mark.
        if (!u.mark || t.size() - u.at < 2 || t[u.at] != u'<' ||
            !brelto::matchesLowerAt(t, u.at + 1, u.name))
            continue;
        const qsizetype gt = t.indexOf(u'>', u.at);
        if (gt >= 0) gts.push_back(gt);
    }
    if (gts.empty()) return;
    text.rewrite([&](QStringView in, QString& out) {
        applyRestores(in, restores, gts, out, run.xhtml ? kXmlMarker : kMarker,
                      run.tracking() ? &edits : nullptr);
        return true;
    });
    moveTracked(run, edits);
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
