#include "filesearch/filessession.h"

#include "editor/textutil.h"
#include "filesearch/filestexts.h"

#include <QHash>

namespace brelto::filesearch {

QString FilesSession::namePart(const QString& path) {
    return path.mid(path.lastIndexOf(u'/') + 1);
}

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
    // A preview leaves the lists and counters as they are; it and its application work
    // on every loaded file, whichever list shows it.
    const bool preview = hooks.dryRun;
    const bool noFiles = preview || hooks.selection ? loaded.isEmpty() : searchList.isEmpty();
    if (!preview) {
        matchField.clear();
        matchCount = 0;
        resultList.clear();
    }
    if (noFiles) messages << texts::noFiles(language);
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
        if (!Matcher::make(request.options, &why)) {
            messages << texts::badPattern(language, why);
            return messages;
        }
    }
    QList<ListItem> matched;
    qsizetype done = 0;
    QStringList written;
    request.onFile = [&](const FileReport& r, qsizetype d, qsizetype total) {
        done = d;
        if (r.problem != Problem::None) {
            messages << problemMessage(r, language);
            if (r.stopsRun) messages << texts::runStopped(language);
        }
        if (r.matches > 0 && r.problem == Problem::None) matched.append({namePart(r.path), r.path});
        if (r.written) written << r.path;
        if (hooks.onFile) hooks.onFile(r);
        if (hooks.progress) hooks.progress(d, total);
    };
    const RunResult result = runFiles(request);
    if (result.cancelled) messages << texts::cancelled(language, done, loaded.size());
    if (preview) return messages;
    matchCount = result.matchCount;
    // Each matched file leaves the search list once: its first entry with that path.
    QHash<QString, int> leaving;
    for (const ListItem& item : matched) {
        resultList.append(item);
        ++leaving[item.path];
    }
    if (!leaving.isEmpty()) {
        QList<ListItem> kept;
        kept.reserve(searchList.size());
        for (ListItem& item : searchList) {
            const auto it = leaving.find(item.path);
            if (it != leaving.end() && it.value() > 0)
                --it.value();
            else
                kept.append(std::move(item));
        }
        searchList = std::move(kept);
    }
    if (!written.isEmpty()) {
        lastWritten = written;
        if (hooks.keepUndo) lastUndo = result.undo;
    }
    matchField = QString::number(matchCount);
    return messages;
}

void FilesSession::removeFromSearchList(const QList<int>& rows) {
    if (rows.isEmpty()) return;
    QList<ListItem> kept;
    for (int i = 0; i < searchList.size(); ++i) {
        if (!rows.contains(i)) {
            kept.append(searchList[i]);
            continue;
        }
        const qsizetype at = loaded.indexOf(searchList[i].path);
        if (at >= 0) loaded.removeAt(at);
    }
    searchList = kept;
}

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
    lastUndo.clear();
    if (restored) *restored = r.restored;
    messages << texts::undoRestored(language, r.restored.size());
    if (!r.changedSince.isEmpty())
        messages << texts::undoChangedSince(language) + u'\n' + r.changedSince.join(u'\n');
    if (!r.failed.isEmpty()) messages << texts::undoFailed(language) + u'\n' + r.failed.join(u'\n');
    return messages;
}

} // namespace brelto::filesearch
