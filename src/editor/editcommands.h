#pragma once

#include "kernel/commands.h"

#include <QByteArrayView>
#include <QString>

#include <optional>

namespace brelto {

// What Find, Find next and Replace remember between uses.
struct SearchState {
    QString lastSearchText;
    bool lastMatchCase = false;
    bool lastWholeWord = false;
    int nextSearchStart = 0; // offset from 0 just past the last match
};

// Position (from 1) of the first acceptable match at or after `start`; 0 for none;
// -1 when `limit` <= 0 or the match begins after `limit`.
int SearchText(const QString& text, const QString& term, int start, int limit, bool wholeWord,
               bool matchCase);
// SearchText on the text that decodeText makes of `bytes` (`limit` absent: that text's
// length), found in the bytes themselves: for UTF-8 (with or without a mark) and a term
// without line breaks the matches, their neighbours and the line ends that CR LF
// lengthens can all be read from the bytes, without a decoded copy. Nothing where that
// does not hold (another encoding, bytes decodeText refuses, a term with a line break
// or a lone surrogate, an empty term): the caller decodes and calls SearchText.
std::optional<int> SearchTextInBytes(QByteArrayView bytes, const QString& term, int start,
                                     std::optional<int> limit, bool wholeWord, bool matchCase);

void editUndo(CommandContext& ctx);
void editCut(CommandContext& ctx);
void editCopy(CommandContext& ctx);
void editPaste(CommandContext& ctx);
void selectAllCommand(CommandContext& ctx);

void find1Click(CommandContext& ctx);
// A find request from the Find dialog.
void findRequest(CommandContext& ctx, const QString& term, bool matchCase, bool wholeWord);
void findNext(CommandContext& ctx);
void replace1Click(CommandContext& ctx);
// Requests from the Replace dialog.
void replaceFindRequest(CommandContext& ctx, const QString& term, bool matchCase);
void replaceRequest(CommandContext& ctx, const QString& term, const QString& replacement,
                    bool matchCase, bool replaceAll);
void goToLine(CommandContext& ctx);
void toggleWordWrap(CommandContext& ctx);

// Wrapping measures every line of the text: a second and more for a page of
// several megabytes, and until it is done a jump to the end waits for all of it.
// Documents longer than this (in UTF-16 code units) open unwrapped.
inline constexpr qsizetype kWrapLimit = 512 * 1024;
// Whether word wrap is off only because a large document was opened.
struct LargeDocumentWrap {
    bool suspended = false;
};
// Before a document of `length` code units is shown: switches word wrap off for a
// large one (panel 2 "WW=off"; true: tell the user with largeDocumentNotice once the
// document is shown), and back on for the next smaller document when it was
// switched off that way.
bool fitWordWrapToSize(CommandContext& ctx, qsizetype length);
// Each keystroke lays out the whole line it is typed in: in a line of a million
// characters and more (a minified page) it takes a noticeable time.
inline constexpr qsizetype kSlowLineLength = qsizetype(1) << 20;
// Whether a line of `text` (between line ends, CR or LF) has at least `length` characters.
bool hasLineOfLength(QStringView text, qsizetype length);
// What a document just shown tells: word wrap switched off for its size, and a line so
// long that typing in it is slow, with the command that breaks it up.
QString largeDocumentNotice(int language, bool wrapOff = true, bool slowLine = false);
// The notice after showing `text` when `wrapOff` (fitWordWrapToSize's answer) or the
// text has a line of kSlowLineLength; nothing otherwise.
void tellAboutLargeDocument(CommandContext& ctx, QStringView text, bool wrapOff);

void setBookmarkAtCaret(CommandContext& ctx, int n);
void gotoBookmark(CommandContext& ctx, int n);
void clearAllBookmarks(EditorOps& editor);
void clearAllBookmarksCommand(CommandContext& ctx);
// A click in the gutter on `line` (from 1), after the caret was put there.
void gutterClick(CommandContext& ctx, int line);

struct CompletionEntry {
    QString shown;
    QString inserted; // "$ret" stands for a line break
};
const std::vector<CompletionEntry>& completionEntries();

} // namespace brelto
