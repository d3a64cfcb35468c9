#pragma once

#include "filesearch/multireplace.h"
#include "lang/messages.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>

namespace brelto::filesearch {

// A list entry keeps the path it stands for, so acting on it reaches exactly that file
// even when another loaded file has the same name or a name containing it.
struct ListItem {
    QString name;
    QString path;
    bool operator==(const ListItem&) const = default;
};

// How a run of "Start" is driven and watched.
struct StartHooks {
    const std::atomic_bool* cancel = nullptr;
    std::function<void(qsizetype done, qsizetype total)> progress;
    bool keepUndo = false;
    bool dryRun = false;
    bool collectChanges = false;
    bool unifiedDiff = false;
    const PlanSelection* selection = nullptr;
    // Every file the run looked at, as it was done (for a preview or a diff).
    std::function<void(const FileReport&)> onFile;
    // The diff a hunk at a time, as it is made (see RunRequest::onDiff).
    std::function<void(QByteArrayView)> onDiff;
};

// The multi-file search window without its widgets: the loaded files, both lists,
// the counters and the fields, and what its buttons do. brelto-cli and the window
// share it.
class FilesSession {
public:
    int language = kEnglish;
    // The controls, with the state "New" leaves.
    QString editSearch;
    QString editReplace;
    bool checkCase = false;
    bool checkWord = false;
    bool checkSearch = true; // search only
    bool checkAll = false;
    bool checkRegex = false;

    QStringList loaded; // every loaded file, in order: what a run processes
    QSet<QString> fromFolder;
    QList<ListItem> searchList;
    QList<ListItem> resultList;
    qsizetype matchCount = 0;
    QString matchField; // the "Total matches" field: empty, or the count of the last run

    // "New": empty lists and fields, default check boxes.
    void reset();
    // "Load files" after the chooser returned `paths` (a chooser that was cancelled
    // does not call this).
    void load(const QStringList& paths, const QSet<QString>& fromFolder = {});

    // "Start". Returns the messages shown, in order.
    QStringList start(const StartHooks& hooks = StartHooks());
    // Whether the last start left work undone: it stopped at a file that could not be
    // read or written, was cancelled, or could not search a file (its messages say
    // which files were done and which not).
    bool incomplete = false;
    // The options of the fields.
    SearchOptions options() const;

    // Removes the search list's items at `rows` and their files from the loaded list.
    void removeFromSearchList(const QList<int>& rows);
    // Moves every result back to the search list.
    void backToSearch();

    // The writes of the last run that wrote anything, for "Undo last replace".
    UndoData lastUndo;
    // Messages; `restored` (optional) receives the files written back.
    QStringList undoLastRun(QStringList* restored = nullptr);
    // Paths the last run wrote.
    QStringList lastWritten;

    static QString namePart(const QString& path);

private:
    // Removes the temporary files a killed run left beside the loaded files, and says so.
    void sweepOrphans(QStringList& messages) const;
};

} // namespace brelto::filesearch
