#pragma once

#include <QString>
#include <QStringView>

namespace brelto {

// Lower case the way every comparison that ignores case does it: only A-Z change,
// so umlauts and other letters keep their case (QString::toLower would fold them).
QChar asciiLower(QChar c);
QString asciiLower(QStringView text);
QString asciiLower(const QString& text);

// Index (from 0) of the first occurrence of `term` in `text` at or after `from`,
// comparing with asciiLower when `matchCase` is false; -1 when there is none, the
// term is empty or `from` is outside the text. Never reads past the end.
qsizetype indexOfTerm(QStringView text, QStringView term, qsizetype from, bool matchCase);

// Every occurrence of `term` replaced by `replacement` in one left-to-right pass: text
// produced by a replacement is not searched again. An empty term changes nothing.
// `count` (optional) receives the number of replacements.
QString replaceAll(const QString& text, const QString& term, const QString& replacement,
                   bool matchCase, int* count = nullptr);

// Whether `lowerNeedle` (already lower case) stands at `pos` of `text`, comparing
// with asciiLower. A needle that would run past the end does not match; nothing
// beyond the end is read.
inline bool matchesLowerAt(QStringView text, qsizetype pos, QStringView lowerNeedle) {
    if (pos < 0 || pos > text.size() || lowerNeedle.size() > text.size() - pos) return false;
    for (qsizetype i = 0; i < lowerNeedle.size(); ++i)
        if (asciiLower(text[pos + i]) != lowerNeedle[i]) return false;
    return true;
}

// White space as the commands trim it: blanks, line ends and every other character
// of code 32 or below (not the Unicode spaces QString::trimmed also removes).
inline bool isWhite(QChar c) {
    return c.unicode() <= u' ';
}

inline bool isBlank(QStringView text) {
    for (const QChar c : text)
        if (!isWhite(c)) return false;
    return true;
}

inline QStringView trimWhite(QStringView text) {
    qsizetype b = 0, e = text.size();
    while (b < e && isWhite(text[b]))
        ++b;
    while (e > b && isWhite(text[e - 1]))
        --e;
    return text.sliced(b, e - b);
}

} // namespace brelto
