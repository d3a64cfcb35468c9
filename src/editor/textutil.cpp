#include "editor/textutil.h"

namespace brelto {

QChar asciiLower(QChar c) {
    const char16_t u = c.unicode();
    return (u >= u'A' && u <= u'Z') ? QChar(char16_t(u + (u'a' - u'A'))) : c;
}

QString asciiLower(QStringView text) {
    QString out(text.size(), Qt::Uninitialized);
    QChar* dst = out.data();
    for (qsizetype i = 0; i < text.size(); ++i)
        dst[i] = asciiLower(text[i]);
    return out;
}

QString asciiLower(const QString& text) {
    return asciiLower(QStringView(text));
}

namespace {

// asciiLower on one UTF-16 code unit, where the compiler can see it.
inline char16_t lowerUnit(char16_t u) {
    return (u >= u'A' && u <= u'Z') ? char16_t(u + (u'a' - u'A')) : u;
}

} // namespace

qsizetype indexOfTerm(QStringView text, QStringView term, qsizetype from, bool matchCase) {
    const qsizetype n = text.size();
    const qsizetype m = term.size();
    if (m == 0 || from < 0 || from >= n || m > n - from) return -1;
    if (matchCase) return text.indexOf(term, from, Qt::CaseSensitive);

    // Scan in place rather than lower-casing a copy of a possibly large text: Find
    // next runs this on the whole document at every key press, the code check dozens
    // of times. Candidates for the first character are found with the library's
    // vectorised character search (for a letter, its two cases each), after a plain
    // loop over the next few units, which costs less than a library call per candidate
    // in text dense with them.
    const QString lowTerm = asciiLower(term);
    const char16_t first = lowTerm[0].unicode();
    const bool firstHasCase = first >= u'a' && first <= u'z';
    // A letter of either case and nothing else: the two differ only in this bit.
    const char16_t caseBit = firstHasCase ? 0x20 : 0;
    const char16_t* t = reinterpret_cast<const char16_t*>(text.utf16());
    const char16_t* p = reinterpret_cast<const char16_t*>(lowTerm.utf16());
    const qsizetype last = n - m;
    // The next place of each case at or after where they were last looked for (-1:
    // none), so that a case that is rare is not looked for again from every candidate.
    qsizetype nextLower = -2, nextUpper = firstHasCase ? -2 : -1;
    const auto far = [&](qsizetype i) {
        if (nextLower != -1 && nextLower < i) nextLower = text.indexOf(QChar(first), i);
        if (nextUpper != -1 && nextUpper < i)
            nextUpper = text.indexOf(QChar(char16_t(first - 0x20)), i);
        if (nextLower < 0) return nextUpper;
        return nextUpper < 0 ? nextLower : qMin(nextLower, nextUpper);
    };
    for (qsizetype i = from; i <= last; ++i) {
        const qsizetype near = qMin(last + 1, i + 32);
        while (i < near && char16_t(t[i] | caseBit) != first)
            ++i;
        if (i == near) {
            i = far(i);
            if (i < 0 || i > last) return -1;
        }
        qsizetype k = 1;
        while (k < m && lowerUnit(t[i + k]) == p[k])
            ++k;
        if (k == m) return i;
    }
    return -1;
}

QString replaceAll(const QString& text, const QString& term, const QString& replacement,
                   bool matchCase, int* count) {
    int replaced = 0;
    QString out;
    qsizetype copied = 0;
    qsizetype at = indexOfTerm(text, term, 0, matchCase);
    if (at >= 0) out.reserve(text.size());
    while (at >= 0) {
        out.append(QStringView(text).sliced(copied, at - copied));
        out.append(replacement);
        copied = at + term.size();
        ++replaced;
        at = indexOfTerm(text, term, copied, matchCase);
    }
    if (count) *count = replaced;
    if (replaced == 0) return text;
    out.append(QStringView(text).sliced(copied));
    return out;
}

} // namespace brelto
