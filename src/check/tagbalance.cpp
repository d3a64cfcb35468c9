#include "check/checktext.h"
#include "check/htmlcheck.h"
#include "editor/textutil.h"

#include <algorithm>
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

bool matchesAt(QStringView text, qsizetype at, QStringView lowerTerm) {
    if (at < 0 || lowerTerm.size() > text.size() - at) return false;
    for (qsizetype k = 0; k < lowerTerm.size(); ++k)
        if (asciiLower(text[at + k]) != lowerTerm[k]) return false;
    return true;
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

void balanceOne(QString& text, const std::vector<int>& starts, const QString& opening,
                const QString& closing, CheckRun& run) {
    std::vector<int> open, close;
    for (const int at : starts) {
        if (matchesAt(text, at, opening))
            open.push_back(at);
        else if (matchesAt(text, at, closing))
            close.push_back(at);
    }
    const int no = int(open.size()), nc = int(close.size());
    if (no == nc) return;

    // Each opening, from the last to the first, takes the first closing behind it
    // that no later opening has taken.
    std::vector<int> pairedWith(no, -1);
    std::vector<int> free(nc + 1);
    std::iota(free.begin(), free.end(), 0);
    for (int k = no - 1; k >= 0; --k) {
        const int behind =
            int(std::upper_bound(close.begin(), close.end(), open[k]) - close.begin());
        const int l = nextFree(free, behind);
        if (l < nc) {
            pairedWith[k] = l;
            free[l] = l + 1;
        }
    }

    QString lines;
    const QString disabledOpening = disabledForm(opening);
    for (int k = 0; k < no; ++k) {
        if (pairedWith[k] >= 0) continue;
        text.replace(open[k], opening.size(), disabledOpening);
        lines +=
            crlf() + message(13, run.language) + u' ' + opening + u' ' + message(12, run.language);
    }
    if (no > nc)
        lines += crlf() + QString::number(no - nc) + closing + u' ' + message(14, run.language);
    if (nc > no) {
        std::vector<bool> paired(nc, false);
        for (const int l : pairedWith)
            if (l >= 0) paired[l] = true;
        const QString blanks = disabledForm(closing);
        int blanked = 0;
        for (int l = 0; l < nc; ++l) {
            if (paired[l]) continue;
            text.replace(close[l], closing.size(), blanks);
            ++blanked;
        }
        lines += crlf() + QString::number(blanked) + message(16, run.language) + closing +
                 message(17, run.language);
    }
    if (!trimmed(lines).isEmpty()) run.report += lines;
}

std::vector<int> tagStarts(const QString& text) {
    std::vector<int> starts;
    for (qsizetype at = text.indexOf(u'<'); at >= 0; at = text.indexOf(u'<', at + 1))
        starts.push_back(int(at));
    return starts;
}

} // namespace

void checktext::balanceKinds(QString& text, const std::vector<std::pair<QString, QString>>& kinds,
                             CheckRun& run) {
    // Repairs keep the length and only take "<" away (a blanked closing), so the
    // index stays good for every kind; each use looks at the text as it is now.
    const std::vector<int> starts = tagStarts(text);
    for (const auto& [opening, closing] : kinds)
        balanceOne(text, starts, opening, closing, run);
}

QString balanceTags(const QString& text, const QString& opening, const QString& closing,
                    CheckRun& run) {
    if (opening.isEmpty() || closing.isEmpty()) return text;
    QString t = text;
    balanceOne(t, tagStarts(t), asciiLower(opening), asciiLower(closing), run);
    return t;
}

QString disableTag(const QString& text, int position, const QString& tag) {
    const qsizetype at = indexOfTerm(text, tag, qMax<qsizetype>(offsetOf(position - 1), 0), false);
    if (at < 0) return text;
    QString t = text;
    t.replace(at, tag.size(), disabledForm(tag));
    return t;
}

QString markDisabledTags(const QString& text, const QString& disabled) {
    QString working = trimmed(text).toString();
    struct Restore {
        const char16_t* disabled;
        const char16_t* prefix;
    };
    static constexpr Restore kRestore[] = {
        {u"<!iv", u"<d"}, {u"<!pan", u"<s"}, {u"<!able", u"<t"}, {u"<!d", u"<t"}, {u"<!r", u"<t"},
    };
    QString prefix;
    for (const Restore& r : kRestore)
        if (asciiLower(disabled) == QStringView(r.disabled)) prefix = QString::fromUtf16(r.prefix);
    if (prefix.isEmpty()) return working;

    // The body is looked up in the text as it was, but searched from in the trimmed one.
    const qsizetype body = indexOfTerm(text, u"<body", 0, false);
    if (body < 0) return working;

    // A restored opening no longer reads as `disabled` and a marker goes behind a ">",
    // so searching again from the body after every restore meets the disabled openings
    // in text order; openings that share a ">" each add a marker behind it.
    std::vector<qsizetype> found, ends;
    for (qsizetype at = indexOfTerm(working, disabled, body, false); at >= 0;
         at = indexOfTerm(working, disabled, at + 1, false)) {
        found.push_back(at);
        ends.push_back(working.indexOf(u'>', at));
    }
    if (found.empty()) return working;
    for (const qsizetype at : found)
        working.replace(at, 2, prefix);

    const QString marker = QStringLiteral("<!CheckThis>");
    std::vector<qsizetype> gts;
    for (const qsizetype e : ends)
        if (e >= 0) gts.push_back(e);
    std::sort(gts.begin(), gts.end());
    if (gts.empty()) return working;
    QString out;
    out.reserve(working.size() + qsizetype(gts.size()) * marker.size());
    qsizetype copied = 0;
    for (const qsizetype gt : gts) {
        out.append(QStringView(working).sliced(copied, gt + 1 - copied)).append(marker);
        copied = gt + 1;
    }
    out.append(QStringView(working).sliced(copied));
    return out;
}

} // namespace brelto
