#pragma once

#include <QString>

// The multi-file search window's own texts, German and English; the language is 0 for
// German, anything else English.
namespace brelto::filesearch::texts {

// The window's four messages.
QString noFiles(int language);
QString noSearchText(int language);
QString noSelectionSearchList(int language);
QString noSelectionResultList(int language);

// Per-file messages; the ones ending in ": " are followed by the path.
QString missing(int language);
QString noPermission(int language);
QString notRegular(int language);
QString tooLarge(int language);
QString tooLargeForFolder(int language, const QString& mib); // followed by the path
QString binary(int language);
QString cannotEncode(int language);
QString mixedLineEnds(int language);
QString readOnly(int language);
QString leftAsItWas(int language);
QString mayBeDamaged(int language);
QString changedSincePreview(int language);
QString tooComplex(int language);

// Run-wide messages.
QString runStopped(int language); // followed by nothing: the earlier files stay done
QString cancelled(int language, qsizetype done, qsizetype total);
// What a run that stopped or was cancelled did and did not do.
QString unfinished(int language, qsizetype written, qsizetype named, qsizetype notReached,
                   const QString& first);
QString unfinishedDry(int language, qsizetype notReached, const QString& first);
QString linkNotRejoined(int language);  // followed by the path
QString orphansRemoved(int language);   // followed by the paths, one a line
QString orphansLeftAlone(int language); // followed by the paths, one a line
QString badPattern(int language, const QString& why);
QString folderUnreadable(int language); // followed by the folder
QString folderLoop(int language);       // followed by the folder
QString skippedFromFolders(int language, qsizetype special);
QString undoRestored(int language, qsizetype count);
QString undoChangedSince(int language); // followed by the paths, one a line
QString undoFailed(int language);       // followed by the paths, one a line
QString nothingToUndo(int language);
QString reloadQuestion(int language); // followed by the path

} // namespace brelto::filesearch::texts
