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
struct TextEdit;
struct TrackedFinding;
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

// White space between the parts of a tag: blank, tab, line feed, form feed, carriage
// return.
inline bool isTagSpace(QChar c) {
    const char16_t u = c.unicode();
    return u == u' ' || u == u'\t' || u == u'\n' || u == u'\f' || u == u'\r';
}

inline bool isAsciiLetter(QChar c) {
    const char16_t u = lowerUnit(c);
    return u >= u'a' && u <= u'z';
}

// What a "<" or ">" of running text or of a quoted attribute value stands as while the
// steps run, so that no step takes it for part of a tag; and the line breaks of a quoted
// value, which stay where they are (a browser drops them from a URL, where a blank would
// break it). All four are noncharacters, which no page holds; a text that does hold one
// keeps its "<", ">" and line breaks as they are.
constexpr char16_t kTextLt = 0xFDD0;
constexpr char16_t kTextGt = 0xFDD1;
constexpr char16_t kValueCr = 0xFDD2;
constexpr char16_t kValueLf = 0xFDD3;

// Whether `lowerName` names an element of HTML, old or new.
bool isKnownElement(QStringView lowerName);
// Whether the tag (from "<" to its ">") carries the attribute `lowerName`, in any letter
// case, with or without a value.
bool tagHasAttribute(QStringView tag, QStringView lowerName);
// The lower-cased element name of the tag whose "<" is at `lt` ("/" passed over).
QString tagNameAt(QStringView text, qsizetype lt);
// The first "<" at or after `from` that begins an element `lowerName` (followed by ">",
// "/" or white space, so "<head" is not "<header"); -1 for none.
qsizetype findElement(QStringView text, QStringView lowerName, qsizetype from = 0);

// The unclosed openings and findings of `run` moved through one step's edits (in text
// order, in the coordinates before the step); `edits` is emptied.
void moveTracked(CheckRun& run, std::vector<TextEdit>& edits);
// New findings (in text order, in the coordinates after the step) merged into the run's.
void addFindings(CheckRun& run, std::vector<TrackedFinding>& found);
// The step's edits moved through, and one finding of `kind` for each edit, where its new
// text begins; `edits` is emptied.
void findingsAtEdits(CheckRun& run, std::vector<TextEdit>& edits, const char16_t* kind,
                     const QString& detail);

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

// Whether the ">" at `gt` ends a script or style block marker that begins at or after
// `from`.
bool endsBlockMarker(QStringView s, qsizetype gt, qsizetype from);
// Whether the ">" at `gt` ends a marker of a block or a comment begun at or after `from`.
bool endsAnyMarker(QStringView s, qsizetype gt, qsizetype from);
// The first ">" at or after `from` that can end a tag: one that ends a marker (of a
// block or a comment) begun there or later does not.
qsizetype tagEnd(QStringView s, qsizetype from);

// The steps of the analysis, writing into a caller's buffer; false (and `out`
// untouched or partly written) when the text stays as it is.
bool protectBlocksInto(QStringView text, BlockKind kind, ProtectedBlocks& blocks, QString& out);
// `edits`, when given, gets one edit per block or comment put back.
bool restoreBlocksInto(QStringView text, BlockKind kind, const ProtectedBlocks& blocks,
                       QString& out, std::vector<TextEdit>* edits = nullptr);
bool protectCommentsInto(QStringView text, std::vector<QString>& comments, QString& out);
bool restoreCommentsInto(QStringView text, const std::vector<QString>& comments, QString& out,
                         std::vector<TextEdit>* edits = nullptr);
bool protectTextBracketsInto(QStringView text, QString& out);
bool joinLineBreaksInto(QStringView text, QString& out, std::vector<TextEdit>* edits = nullptr);
// `changed`, when given, gets the start (in `out`) and old text of each tag whose new form
// differs.
void rewriteTagsInto(QStringView text, QString& out,
                     std::vector<TrackedFinding>* changed = nullptr);
// An XHTML document keeps "<o:p>": its closing tag would be left alone. With `run` its
// findings are moved, and a row that repairs something adds one.
void applyReplacementTable(IndexedText& text, bool xhtml = false, CheckRun* run = nullptr);
// With `run` its findings are moved, and each part put in is a finding.
void completeSkeletonInPlace(QString& text, int editorLength, CheckRun* run = nullptr);
// The analysis, leaving the new text in `t` with its blocks, comments and the "<" and
// ">" of its running text still taken out.
void cleanHtmlCodeInto(IndexedText& t, const QString& text, CheckRun& run);
// Everything the analysis took out put back, the last taken out first; the unclosed
// openings move along.
void restoreEverything(IndexedText& t, CheckRun& run);

// Every kind of the list, in order, over one index of the text.
void balanceKinds(IndexedText& text, const std::vector<std::pair<QString, QString>>& kinds,
                  CheckRun& run);
// The restoring and marking of all structural kinds at once, with the result of
// MarkDisabledTags applied for "<!iv", "<!pan", "<!able", "<!d", "<!r", "<!l" and
// "<!body" in turn; the unclosed openings of `run` that ask for it get a marker too,
// wherever they stand. The marker is a comment in XHTML.
void markAllDisabledTags(IndexedText& text, CheckRun& run);
// RemoveEmptyElements over the index; `edits`, when given, gets one edit per removal.
void RemoveEmptyElements(IndexedText& text, QStringView opening, QStringView closing,
                         int& EmptyTagCount, std::vector<TextEdit>* edits = nullptr);

} // namespace brelto::checktext
