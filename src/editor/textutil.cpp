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

qsizetype indexOfTerm(QStringView text, QStringView term, qsizetype from, bool matchCase) {
    const qsizetype n = text.size();
    const qsizetype m = term.size();
    if (m == 0 || from < 0 || from >= n || m > n - from) return -1;
    if (matchCase) return text.indexOf(term, from, Qt::CaseSensitive);

    // Scan in place rather than lower-casing a copy of a possibly large text: Find
    // next runs this on the whole document at every key press.
    const QString lowTerm = asciiLower(term);
    const QChar first = lowTerm[0];
    const QChar* t = text.data();
    const QChar* p = lowTerm.constData();
    for (qsizetype i = from, last = n - m; i <= last; ++i) {
        if (asciiLower(t[i]) != first) continue;
        qsizetype k = 1;
        while (k < m && asciiLower(t[i + k]) == p[k])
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
