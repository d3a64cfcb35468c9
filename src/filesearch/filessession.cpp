/*
 * Keeps the state of a multi-file search and turns its buttons into changes of that state. Loading
 * fills the list of files and the search list; a start builds one request from the fields, gathers
 * messages and matches while the run reports file by file, and afterwards moves matched entries to
 * the result list. A preview takes the same path but leaves before lists and counters change. Undo
 * data from a writing run stays until it is used or a later run replaces it.
 */
#include "filesearch/filessession.h"

#include "editor/textutil.h"
#include "filesearch/filestexts.h"

#include <QHash>

namespace brelto::filesearch {

// With no slash, lastIndexOf() gives -1 and the whole path is the name.
QString FilesSession::namePart(const QString& path) {
    return path.mid(path.lastIndexOf(u'/') + 1);
}

// The undo data is not touched, so a replace can still be undone after the window was emptied.
void FilesSession::reset() {
    matchField.clear();
    editSearch.clear();
    editReplace.clear();
    loaded.clear();
    fromFolder.clear();
    searchList.clear();
    resultList.clear();
    checkSearch = true;
    checkAll = false;
    checkCase = false;
    checkWord = false;
    checkRegex = false;
}

void FilesSession::load(const QStringList& paths, const QSet<QString>& folderFiles) {
    loaded = paths;
    fromFolder = folderFiles;
    resultList.clear();
    searchList.clear();
    for (const QString& p : paths)
        searchList.append({namePart(p), p});
}

SearchOptions FilesSession::options() const {
    SearchOptions o;
    o.search = editSearch;
    o.replacement = editReplace;
    o.matchCase = checkCase;
    o.wholeWord = checkWord;
    o.searchOnly = checkSearch;
    o.all = checkAll;
    o.regex = checkRegex;
    return o;
}

QStringList FilesSession::start(const StartHooks& hooks) {
    QStringList messages;
    // Cleared before the early returns, so a refused start does not keep the verdict of the one
    // before.
    incomplete = false;
    // A preview leaves the lists and counters as they are; it and its application work
    // on every loaded file, whichever list shows it.
    const bool preview = hooks.dryRun;
    // Reads as (preview || selection) ? loaded : searchList. A plain start needs something in the
    // search list, though the run then takes every loaded file.
    const bool noFiles = preview || hooks.selection ? loaded.isEmpty() : searchList.isEmpty();
    if (!preview) {
        matchField.clear();
        matchCount = 0;
        resultList.clear();
    }
    if (noFiles) messages << texts::noFiles(language);
    // Checked after the file test but before its return, so a start lacking both files and text
    // shows both messages.
    if (isBlank(editSearch)) {
        messages << texts::noSearchText(language);
        return messages;
    }
    if (noFiles) {
        if (!preview) matchField = QString::number(matchCount);
        return messages;
    }
    RunRequest request;
    request.files = loaded;
    request.options = options();
    request.dryRun = hooks.dryRun;
    request.collectChanges = hooks.collectChanges;
    request.unifiedDiff = hooks.unifiedDiff;
    request.onDiff = hooks.onDiff;
    request.keepUndo = hooks.keepUndo;
    request.selection = hooks.selection;
    request.cancel = hooks.cancel;
    request.fromFolder = fromFolder;
    if (checkRegex) {
        QString why;
        // Tried once up front, so a bad pattern gives one message with its reason instead of
        // failing inside the run.
        if (!Matcher::make(request.options, &why)) {
            messages << texts::badPattern(language, why);
            return messages;
        }
    }
    sweepOrphans(messages);
    QList<ListItem> matched;
    qsizetype done = 0;
    QStringList written;
    QHash<QString, int> otherNames; // files the run took under an earlier name
    qsizetype reached = 0;          // loaded files up to the last one reported
    qsizetype named = 0;            // files with a message of their own
    // The callback holds references to locals of this function, so the request must not be kept
    // beyond this call.
    request.onFile = [&](const FileReport& r, qsizetype d, qsizetype total) {
        done = d;
        // Relies on reports coming in the order of the loaded list. With a, b, c, d loaded and c
        // reported first, the cursor stops at 2 and then steps to 3, leaving only d as not
        // reached.
        while (reached < loaded.size() && loaded[reached] != r.path)
            ++reached;
        if (reached < loaded.size()) ++reached;
        if (r.problem == Problem::TooComplex) incomplete = true;
        if (!r.sameAs.isEmpty()) ++otherNames[r.path];
        if (r.problem != Problem::None) {
            ++named;
            messages << problemMessage(r, language);
            if (r.stopsRun) messages << texts::runStopped(language);
        }
        // A file with a problem stays in the search list even if matches were counted in it.
        if (r.matches > 0 && r.problem == Problem::None) matched.append({namePart(r.path), r.path});
        if (r.written) written << r.path;
        if (hooks.onFile) hooks.onFile(r);
        if (hooks.progress) hooks.progress(d, total);
    };
    const RunResult result = runFiles(request);
    if (result.cancelled) messages << texts::cancelled(language, done, loaded.size());
    for (const QString& name : result.notRejoined)
        messages << texts::linkNotRejoined(language) + name;
    // The run may have gone through all files, yet a name still showing old content counts as work
    // left undone.
    if (!result.notRejoined.isEmpty()) incomplete = true;
    if (result.cancelled || result.stopped) {
        incomplete = true;
        // What was done and what was not: the files named above kept their old bytes,
        // and the ones the run never reached are counted, with the first of them.
        qsizetype notReached = 0;
        QString firstNotReached;
        for (qsizetype i = reached; i < loaded.size(); ++i) {
            // Files outside the selection were not meant to be processed, so they are not counted
            // as missed.
            if (hooks.selection && !hooks.selection->contains(loaded[i])) continue;
            if (notReached++ == 0) firstNotReached = loaded[i];
        }
        messages << (request.dryRun ? texts::unfinishedDry(language, notReached, firstNotReached)
                                    : texts::unfinished(language, result.filesWritten, named,
                                                        notReached, firstNotReached));
    }
    if (preview) return messages;
    matchCount = result.matchCount;
    // Each matched file leaves the search list once: its first entry with that path. A
    // file's other names leave it too: the file is listed once, under its first name.
    QHash<QString, int> leaving;
    // Counts entries per path instead of keeping a set: a path listed twice but matched once gives
    // 1, so one entry goes and the other stays.
    for (const ListItem& item : matched) {
        resultList.append(item);
        ++leaving[item.path];
    }
    // Added to the counts above, since a path can be in both.
    for (auto it = otherNames.cbegin(); it != otherNames.cend(); ++it)
        leaving[it.key()] += it.value();
    if (!leaving.isEmpty()) {
        QList<ListItem> kept;
        kept.reserve(searchList.size());
        // Kept entries are moved out, so the search list is not usable again until it is assigned
        // below.
        for (ListItem& item : searchList) {
            const auto it = leaving.find(item.path);
            if (it != leaving.end() && it.value() > 0)
                --it.value();
            else
                kept.append(std::move(item));
        }
        searchList = std::move(kept);
    }
    // A run that wrote nothing leaves the earlier undo data alone, so a search after a replace
    // does not take away its undo.
    if (!written.isEmpty()) {
        lastWritten = written;
        if (hooks.keepUndo) lastUndo = result.undo;
    }
    matchField = QString::number(matchCount);
    return messages;
}

void FilesSession::sweepOrphans(QStringList& messages) const {
    QStringList folders;
    QSet<QString> seen;
    for (const QString& path : loaded) {
        const QString folder = path.left(path.lastIndexOf(u'/') + 1);
        if (!seen.contains(folder)) {
            seen.insert(folder);
            // A bare file name has no folder part; it stands for the current directory.
            folders << (folder.isEmpty() ? QStringLiteral(".") : folder);
        }
    }
    BatchSweep sweep = sweepBatchTemporaries(folders);
    // Sorted so that the message does not depend on the order in which the sweep found the files.
    sweep.removed.sort();
    sweep.leftAlone.sort();
    if (!sweep.removed.isEmpty())
        messages << texts::orphansRemoved(language) + u'\n' + sweep.removed.join(u'\n');
    if (!sweep.leftAlone.isEmpty())
        messages << texts::orphansLeftAlone(language) + u'\n' + sweep.leftAlone.join(u'\n');
}

void FilesSession::removeFromSearchList(const QList<int>& rows) {
    if (rows.isEmpty()) return;
    QList<ListItem> kept;
    for (int i = 0; i < searchList.size(); ++i) {
        if (!rows.contains(i)) {
            kept.append(searchList[i]);
            continue;
        }
        // Takes out one loaded entry for each removed row, so a file loaded twice keeps its other
        // entry.
        const qsizetype at = loaded.indexOf(searchList[i].path);
        if (at >= 0) loaded.removeAt(at);
    }
    searchList = kept;
}

// Results go to the end, so the list's first order is not restored; runs are not affected, as they
// follow the loaded list.
void FilesSession::backToSearch() {
    searchList.append(resultList);
    resultList.clear();
    matchField.clear();
}

QStringList FilesSession::undoLastRun(QStringList* restored) {
    QStringList messages;
    if (lastUndo.isEmpty()) {
        messages << texts::nothingToUndo(language);
        return messages;
    }
    const UndoResult r = undoRun(lastUndo);
    // Dropped even if some files could not be written back: an undo can be tried once.
    lastUndo.clear();
    if (restored) *restored = r.restored;
    messages << texts::undoRestored(language, r.restored.size());
    if (!r.changedSince.isEmpty())
        messages << texts::undoChangedSince(language) + u'\n' + r.changedSince.join(u'\n');
    if (!r.failed.isEmpty()) messages << texts::undoFailed(language) + u'\n' + r.failed.join(u'\n');
    return messages;
}

} // namespace brelto::filesearch
