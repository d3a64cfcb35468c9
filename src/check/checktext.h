#pragma once

// Small text helpers shared by the check's steps; not part of its interface.

#include "editor/textutil.h"

#include <QString>
#include <QStringView>
#include <utility>
#include <vector>

namespace brelto {
struct CheckRun;
struct ProtectedBlocks;
enum class BlockKind;
} // namespace brelto

namespace brelto::checktext {

// asciiLower of one code unit, inline for the loops that compare tag by tag.
inline char16_t lowerUnit(QChar c) {
    const char16_t u = c.unicode();
    return (u >= u'A' && u <= u'Z') ? char16_t(u + (u'a' - u'A')) : u;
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

// Starts writing a step's new text into `out`, keeping its memory when it has enough.
inline void startOutput(QString& out, qsizetype reserve) {
    out.resize(0);
    out.reserve(reserve);
}

class IndexedText;

// The steps of the analysis, writing into a caller's buffer; false (and `out`
// untouched or partly written) when the text stays as it is.
bool protectBlocksInto(QStringView text, BlockKind kind, ProtectedBlocks& blocks, QString& out);
bool restoreBlocksInto(QStringView text, BlockKind kind, const ProtectedBlocks& blocks,
                       QString& out);
bool joinLineBreaksInto(QStringView text, QString& out);
void rewriteTagsInto(QStringView text, QString& out);
void applyReplacementTable(IndexedText& text);
void completeSkeletonInPlace(QString& text, int editorLength);
// The analysis, leaving the new text in `t`.
void cleanHtmlCodeInto(IndexedText& t, const QString& text, CheckRun& run);

// Every kind of the list, in order, over one index of the text.
void balanceKinds(IndexedText& text, const std::vector<std::pair<QString, QString>>& kinds,
                  CheckRun& run);
// The restoring and marking of all five structural kinds at once, with the result of
// MarkDisabledTags applied for "<!iv", "<!pan", "<!able", "<!d" and "<!r" in turn.
void markAllDisabledTags(IndexedText& text);
// RemoveEmptyElements over the index.
void RemoveEmptyElements(IndexedText& text, QStringView opening, QStringView closing,
                         int& EmptyTagCount);

} // namespace brelto::checktext
