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

} // namespace brelto
