#pragma once

// Small text helpers shared by the check's steps; not part of its interface.

#include <QString>
#include <QStringView>
#include <utility>
#include <vector>

namespace brelto {
struct CheckRun;
}

namespace brelto::checktext {

// White space as trimming sees it: blanks, line ends and the other control characters.
inline bool isWhite(QChar c) {
    return c.unicode() <= u' ';
}

inline bool isBlank(QStringView text) {
    for (const QChar c : text)
        if (!isWhite(c)) return false;
    return true;
}

inline QStringView trimmed(QStringView text) {
    qsizetype b = 0, e = text.size();
    while (b < e && isWhite(text[b]))
        ++b;
    while (e > b && isWhite(text[e - 1]))
        --e;
    return text.sliced(b, e - b);
}

// Offsets from 0 against the check's positions from 1 (0: none).
constexpr qsizetype offsetOf(qsizetype position) {
    return position - 1;
}
constexpr int positionOf(qsizetype offset) {
    return offset < 0 ? 0 : int(offset + 1);
}

inline const QString& crlf() {
    static const QString s = QStringLiteral("\r\n");
    return s;
}

// Every kind of the list, in order, over one index of the text's "<" characters
// (the analysis keeps the text's length, so the index stays valid).
void balanceKinds(QString& text, const std::vector<std::pair<QString, QString>>& kinds,
                  CheckRun& run);

} // namespace brelto::checktext
