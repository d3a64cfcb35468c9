#include "app/documents.h"


namespace brelto {

void setCurrentFile(CommandContext& /*ctx*/, const QString& /*path*/) {  }
void confirmSaveChanges(CommandContext& /*ctx*/) {  }
bool mayDiscardDocument(CommandContext& /*ctx*/) { return false; }
void fileNew(CommandContext& /*ctx*/) {  }
void fileOpen(CommandContext& /*ctx*/) {  }
bool performFileOpen(CommandContext& /*ctx*/, const QString& /*path*/) { return false; }
bool fileSave(CommandContext& /*ctx*/) { return false; }
bool fileSaveAs(CommandContext& /*ctx*/) { return false; }
void exportAscii(CommandContext& /*ctx*/) {  }
void exportUtf8(CommandContext& /*ctx*/) {  }
void filePrint(CommandContext& /*ctx*/) {  }
void fileExit(CommandContext& /*ctx*/) {  }
bool formCloseQuery(CommandContext& /*ctx*/) { return false; }
void setGeneratorMeta(EditorOps& /*editor*/) {  }
QString backupFileName(const QString& /*path*/) { return {}; }

} // namespace brelto
