#pragma once

#include "kernel/commands.h"

#include <QString>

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
