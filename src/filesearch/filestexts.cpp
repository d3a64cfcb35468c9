/*
 * Holds the wording of the multi-file search in both languages. Each function hands tr2() the
 * German text first and the English second, and fills numbered markers in whichever was chosen, so
 * both versions need the same markers. How a text ends is part of its contract: callers append a
 * path straight after ": ", or a line break and a list of paths after a bare colon. Changing an
 * ending therefore changes how the callers' messages read.
 */
#include "filesearch/filestexts.h"

#include "lang/messages.h"

namespace brelto::filesearch::texts {

// A start can show this together with the message about the search text, so each is a full
// sentence that stands alone.
QString noFiles(int l) {
    return tr2(l, QStringLiteral("Bitte Dateien laden, um die Suche zu starten."),
               QStringLiteral("Please load files to start operation."));
}
QString noSearchText(int l) {
    return tr2(l, QStringLiteral("Bitte Suchtext angeben."),
               QStringLiteral("Please enter a search string."));
}
QString noSelectionSearchList(int l) {
    return tr2(l, QStringLiteral("Bitte markieren Sie eine Datei in der Suchliste"),
               QStringLiteral("Please select a file in the search list."));
}
QString noSelectionResultList(int l) {
    return tr2(l, QStringLiteral("Bitte markieren Sie eine Datei in der Ergebnisliste"),
               QStringLiteral("Please select a file an the result list."));
}

// This text and the next three end with a full stop, not ": ", so a path cannot simply be appended
// as with the skipped-file texts below.
QString missing(int l) {
    return tr2(l, QStringLiteral("Die Datei ist nicht (mehr) vorhanden."),
               QStringLiteral("The file does not exist (any more)."));
}
QString noPermission(int l) {
    return tr2(l, QStringLiteral("Keine Leseberechtigung."),
               QStringLiteral("Permission denied: it cannot be read."));
}
QString notRegular(int l) {
    return tr2(l, QStringLiteral("Das ist keine gewöhnliche Datei (Ordner, Gerät oder Pipe)."),
               QStringLiteral("It is not a regular file (a folder, device or pipe)."));
}
// The limit is written into both texts as a fixed number; if the limit on reading files changes,
// both must change with it.
QString tooLarge(int l) {
    return tr2(l, QStringLiteral("Die Datei ist größer als 256 MiB."),
               QStringLiteral("The file is larger than 256 MiB."));
}
// The limit comes as ready text, so the caller decides how it is rounded. With "5" the English
// reads "File from the folder larger than 5 MiB skipped: ", and the path follows.
QString tooLargeForFolder(int l, const QString& mib) {
    return tr2(l, QStringLiteral("Datei aus dem Ordner größer als %1 MiB übersprungen: "),
               QStringLiteral("File from the folder larger than %1 MiB skipped: "))
        .arg(mib);
}
QString binary(int l) {
    return tr2(l, QStringLiteral("Binärdatei übersprungen (keine Textdatei): "),
               QStringLiteral("Binary file skipped (not text): "));
}
// Says that the file was left alone as well as why, since the replacement as a whole is not
// applied when some of its characters cannot be stored.
QString cannotEncode(int l) {
    return tr2(l,
               QStringLiteral("Der Ersatztext enthält Zeichen, die in der Kodierung der Datei "
                              "nicht vorkommen; die Datei bleibt unverändert: "),
               QStringLiteral("The replacement holds characters the file's encoding cannot "
                              "store; the file was left as it was: "));
}
QString mixedLineEnds(int l) {
    return tr2(l,
               QStringLiteral("Die Datei hat gemischte Zeilenenden, ein Suchtext mit "
                              "Zeilenumbruch wird darin nicht angewandt; die Datei bleibt "
                              "unverändert: "),
               QStringLiteral("The file mixes line ends, so a search text with line breaks is "
                              "not applied to it; the file was left as it was: "));
}
QString readOnly(int l) {
    return tr2(l, QStringLiteral("Die Datei ist schreibgeschützt."),
               QStringLiteral("The file is read-only."));
}
// A sentence without a reason of its own, to stand beside one that names the cause.
QString leftAsItWas(int l) {
    return tr2(l, QStringLiteral("Die Datei bleibt unverändert."),
               QStringLiteral("The file was left as it was."));
}
QString mayBeDamaged(int l) {
    return tr2(l, QStringLiteral("Die Datei ist möglicherweise unvollständig."),
               QStringLiteral("The file may be incomplete."));
}
QString changedSincePreview(int l) {
    return tr2(l,
               QStringLiteral("Die Datei wurde seit der Vorschau geändert und bleibt "
                              "unverändert: "),
               QStringLiteral("The file changed since the preview and was left as it was: "));
}
// Speaks of unknown matches, not of none: the search gave up before it had an answer. A start that
// meets this problem is marked incomplete, although the run may go on with other files.
QString tooComplex(int l) {
    return tr2(l,
               QStringLiteral("Der reguläre Ausdruck ist in dieser Datei an die Grenze der "
                              "Rückverfolgung gestoßen, ihre Treffer sind unbekannt; die Datei "
                              "wurde weder gezählt noch geändert: "),
               QStringLiteral("The regular expression hit the engine's backtracking limit in "
                              "this file, so its matches are unknown; the file was neither "
                              "counted nor changed: "));
}

// "This file" points at the message just before, so this one has to follow the file's own problem
// message directly, as start() does.
QString runStopped(int l) {
    return tr2(l,
               QStringLiteral("Der Lauf wurde bei dieser Datei beendet; die Dateien davor sind "
                              "erledigt."),
               QStringLiteral("The run stopped at this file; the files before it are done."));
}
// Each arg() call fills the lowest marker left, so the order of the calls matters: 3 and 10 give
// "Cancelled after 3 of 10 files."
QString cancelled(int l, qsizetype done, qsizetype total) {
    return tr2(l, QStringLiteral("Abgebrochen nach %1 von %2 Dateien."),
               QStringLiteral("Cancelled after %1 of %2 files."))
        .arg(done)
        .arg(total);
}
// With 3, 1, 4 and "/a/b.html" the English reads "The run did not finish: 3 files were written;
// left as they were: 1 files named above and 4 files the run did not reach, from /a/b.html on."
// The words "named above" need the per-file messages to come first.
QString unfinished(int l, qsizetype written, qsizetype named, qsizetype notReached,
                   const QString& first) {
    QString text = tr2(l,
                       QStringLiteral("Der Lauf ist nicht fertig geworden: %1 Dateien wurden "
                                      "geschrieben; unverändert blieben %2 oben genannte Dateien "
                                      "und %3 Dateien, die der Lauf nicht mehr erreicht hat"),
                       QStringLiteral("The run did not finish: %1 files were written; left as "
                                      "they were: %2 files named above and %3 files the run did "
                                      "not reach"))
                       .arg(written)
                       .arg(named)
                       .arg(notReached);
    // The path is put in a piece of its own after the numbers are filled in, so a file name
    // holding "%1" is not taken for a marker. Empty when no file was left unreached; the sentence
    // then ends after the count.
    if (!first.isEmpty())
        text += tr2(l, QStringLiteral(", ab %1"), QStringLiteral(", from %1 on")).arg(first);
    return text + u'.';
}
// Leaves out the count of written files, because a dry run writes none.
QString unfinishedDry(int l, qsizetype notReached, const QString& first) {
    QString text = tr2(l,
                       QStringLiteral("Der Lauf ist nicht fertig geworden: %1 Dateien hat er "
                                      "nicht mehr erreicht"),
                       QStringLiteral("The run did not finish: it did not reach %1 files"))
                       .arg(notReached);
    // The full stop is added last, so it closes the sentence with or without this part.
    if (!first.isEmpty())
        text += tr2(l, QStringLiteral(", ab %1"), QStringLiteral(", from %1 on")).arg(first);
    return text + u'.';
}
QString linkNotRejoined(int l) {
    return tr2(l,
               QStringLiteral("Dieser zweite Name (harte Verknüpfung) einer geänderten Datei "
                              "konnte nicht auf den neuen Inhalt gesetzt werden und zeigt noch "
                              "den alten: "),
               QStringLiteral("This other name (hard link) of a changed file could not be put "
                              "on its new content and still shows the old: "));
}
// Ends in a colon without a blank: the caller adds a line break and then one path a line.
QString orphansRemoved(int l) {
    return tr2(l,
               QStringLiteral("Temporäre Dateien eines abgebrochenen Laufs entfernt (die Dateien "
                              "daneben waren nicht betroffen):"),
               QStringLiteral("Removed the temporary files an interrupted run left (the files "
                              "beside them were not affected):"));
}
// Gives the reason for keeping them: the process id in the file name belongs to a running program,
// which might still be using the file.
QString orphansLeftAlone(int l) {
    return tr2(l,
               QStringLiteral("Temporäre Dateien, die ein abgebrochener Lauf hinterlassen haben "
                              "kann, bleiben, weil ein laufendes Programm die Prozessnummer in "
                              "ihrem Namen hat:"),
               QStringLiteral("Temporary files an interrupted run may have left were kept, since "
                              "a running program has the process id in their name:"));
}
// The reason is joined on, not filled in through a marker, so percent signs in it stay as they
// are.
QString badPattern(int l, const QString& why) {
    return tr2(l, QStringLiteral("Ungültiger regulärer Ausdruck: "),
               QStringLiteral("Invalid regular expression: ")) +
           why;
}
QString folderUnreadable(int l) {
    return tr2(l, QStringLiteral("Ordner kann nicht gelesen werden: "),
               QStringLiteral("Cannot read folder: "));
}
// Also appears without a link, when a folder is given twice or lies inside one already walked,
// since the walker knows folders by device and inode.
QString folderLoop(int l) {
    return tr2(l, QStringLiteral("Verknüpfung auf einen bereits geladenen Ordner übersprungen: "),
               QStringLiteral("Skipped a link to a folder already loaded: "));
}
// One total for the whole collection, with no names; the collector adds it only when the count is
// not zero, and counts only entries whose names match a pattern.
QString skippedFromFolders(int l, qsizetype special) {
    return tr2(l, QStringLiteral("Übersprungen: %1 Geräte, Pipes oder defekte Verknüpfungen."),
               QStringLiteral("Skipped: %1 devices, pipes or broken links."))
        .arg(special);
}
// Shown after every undo that had data, so it can read "0 files restored." above the lists of
// files that were not.
QString undoRestored(int l, qsizetype count) {
    return tr2(l, QStringLiteral("%1 Dateien wiederhergestellt."),
               QStringLiteral("%1 files restored."))
        .arg(count);
}
QString undoChangedSince(int l) {
    return tr2(l, QStringLiteral("Seit dem Ersetzen geändert, daher nicht zurückgesetzt:"),
               QStringLiteral("Changed since the replace, so left alone:"));
}
QString undoFailed(int l) {
    return tr2(l, QStringLiteral("Konnte nicht zurückgeschrieben werden:"),
               QStringLiteral("Could not be written back:"));
}
// Also the answer to a second undo in a row, since the first one uses up the data.
QString nothingToUndo(int l) {
    return tr2(l, QStringLiteral("Es gibt kein Ersetzen, das rückgängig gemacht werden kann."),
               QStringLiteral("There is no replace to undo."));
}
// Ends in a blank after the question mark, because the path follows on the same line.
QString reloadQuestion(int l) {
    return tr2(l,
               QStringLiteral("Die Datei wurde geändert, der Editor enthält aber ungespeicherte "
                              "Änderungen. Neu laden und diese Änderungen verwerfen? "),
               QStringLiteral("The file was changed, but the editor holds unsaved changes. "
                              "Reload it and discard them? "));
}

} // namespace brelto::filesearch::texts
