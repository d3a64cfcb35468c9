#pragma once

#include "kernel/commands.h"
#include "kernel/highlighter.h"

#include <QString>

namespace brelto {

// The life cycle of the one document: new, open, save, save as, exports, print,
// and the save-changes prompt that guards everything that would discard it.

void setCurrentFile(CommandContext& ctx, const QString& path);
// The save-changes prompt; sets app.saveCancelled only when it asks.
void confirmSaveChanges(CommandContext& ctx);
// True when the document may be replaced: asks first when it is modified.
// A Yes whose save fails or whose Save As is cancelled counts as Cancel.
bool mayDiscardDocument(CommandContext& ctx);

void fileNew(CommandContext& ctx);
// "Frameset": the frameset dialog's page becomes a new, untitled, modified document.
void Frameset1Click(CommandContext& ctx);
void fileOpen(CommandContext& ctx);
// Opens `path` without asking; false (with message 22) when it cannot be read,
// and the current document then stays as it was.
bool performFileOpen(CommandContext& ctx, const QString& path);
// False when nothing was written (failure, or Save As cancelled).
bool fileSave(CommandContext& ctx);
bool fileSaveAs(CommandContext& ctx);
void exportAscii(CommandContext& ctx);
void exportUtf8(CommandContext& ctx);
void filePrint(CommandContext& ctx);
// "Browser..": writes the document to its file (without the generator stamp; it stays
// marked modified) and shows the file in the browser. Message 20 for a document
// without a file; a failed write is reported and nothing is started.
void ToolButtonBrowserClick(CommandContext& ctx);
void fileExit(CommandContext& ctx);
// Close request of the window: true when it may close.
bool formCloseQuery(CommandContext& ctx);

// Writes the document to `path`: kind "UTF-8" with a mark, "ASCII" in Windows-1252,
// anything else to the document's own file in its own format. Characters that
// Windows-1252 lacks are the user's choice, as in a plain save. False when nothing
// was written.
bool saveWithEncoding(CommandContext& ctx, const QString& path, const QString& kind);
// The document as plain text in Windows-1252, every line ended; name and modified
// flag stay. Characters the code page lacks are asked about as in a plain save.
// False when it was not written.
bool exportPlainText(CommandContext& ctx, const QString& path);

// The highlighting for a file, by its extension.
Highlighter highlighterForPath(const QString& path);
// The backup name for a document path: its extension replaced by ".BAK".
QString backupFileName(const QString& path);

// The multi-file search window's hand-over to the open document.
// "Show file" of the window: the main window's Save, then the file opened, unless
// changes are still unsaved after it (the Save failed or was cancelled).
void showFileFromMultiReplace(CommandContext& ctx, const QString& path);
// After a run changed `written` files: the open document is loaded again when it is
// one of them; with unsaved changes only after asking (No keeps them).
void reloadAfterMultiReplace(CommandContext& ctx, const QStringList& written);

} // namespace brelto
