#include "editor/editcommands.h"

#include <vector>

namespace brelto {

int SearchText(const QString& /*text*/, const QString& /*term*/, int /*start*/, int /*limit*/, bool /*wholeWord*/, bool /*matchCase*/) { return 0; }
void editUndo(CommandContext& /*ctx*/) {  }
void editCut(CommandContext& /*ctx*/) {  }
void editCopy(CommandContext& /*ctx*/) {  }
void editPaste(CommandContext& /*ctx*/) {  }
void selectAllCommand(CommandContext& /*ctx*/) {  }
void find1Click(CommandContext& /*ctx*/) {  }
void findRequest(CommandContext& /*ctx*/, const QString& /*term*/, bool /*matchCase*/, bool /*wholeWord*/) {  }
void findNext(CommandContext& /*ctx*/) {  }
void replace1Click(CommandContext& /*ctx*/) {  }
void replaceFindRequest(CommandContext& /*ctx*/, const QString& /*term*/, bool /*matchCase*/) {  }
void replaceRequest(CommandContext& /*ctx*/, const QString& /*term*/, const QString& /*replacement*/, bool /*matchCase*/, bool /*replaceAll*/) {  }
void goToLine(CommandContext& /*ctx*/) {  }
void toggleWordWrap(CommandContext& /*ctx*/) {  }
void setBookmarkAtCaret(CommandContext& /*ctx*/, int /*n*/) {  }
void gotoBookmark(CommandContext& /*ctx*/, int /*n*/) {  }
void clearAllBookmarks(EditorOps& /*editor*/) {  }
void clearAllBookmarksCommand(CommandContext& /*ctx*/) {  }
void gutterClick(CommandContext& /*ctx*/, int /*line*/) {  }
const std::vector<CompletionEntry>& completionEntries() { static std::vector<CompletionEntry> e; return e; }

} // namespace brelto
