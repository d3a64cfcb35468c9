#pragma once

#include "kernel/textfile.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

namespace brelto::filesearch {

// What the user asked for: the window's text fields and check boxes.
struct SearchOptions {
    QString search;
    QString replacement;
    bool matchCase = false;
    bool wholeWord = false;
    bool searchOnly = true;
    bool all = false;
    bool regex = false; // Perl-compatible pattern, \1-style groups in the replacement
};

// Why a file was left as it was.
enum class Problem {
    None,
    Missing,          // vanished or never there
    NoPermission,     // cannot be opened for reading
    NotRegular,       // a folder, FIFO, device or socket
    TooLarge,         // over the size a file may have
    TooLargeInFolder, // from a folder, over the size limit of folder loading
    Unreadable,       // any other read failure, or data Open refuses (detail says why)
    Binary,           // NUL bytes: not text
    CannotEncode,     // the replacement holds characters the file's encoding lacks
    MixedLineEnds,    // a search text with line breaks in a file whose line ends differ
    ReadOnly,         // may not be written
    WriteFailed,      // the write failed (full disk, ...); the old file is untouched
    ChangedSincePlan, // the file differs from what the preview showed
    TooComplex,       // the pattern hit the engine's backtracking limit: nothing is known
};

inline constexpr qsizetype kPreviewContext = 80;

// One match as a preview shows it: the line it is on before and after replacing it.
struct MatchChange {
    qsizetype offset = 0; // of the match in the file's text (UTF-16 units from 0)
    qsizetype line = 0;   // from 1
    qsizetype column = 0; // of the match in `before`, from 0
    qsizetype length = 0; // of the match
    QString before;       // the line(s) holding the match, without the final line end,
                          // cut to kPreviewContext characters either side with "…"
    QString after;        // the same with only this match replaced
    qsizetype afterLength = 0;
};

struct FileReport {
    QString path;
    qsizetype matches = 0;
    bool written = false;
    Problem problem = Problem::None;
    QString detail;        // the system's reason, where there is one (English)
    bool stopsRun = false; // a read or write failure ends the run here
    // Another name of a file the run already took under `sameAs`: not searched again,
    // not listed again.
    QString sameAs;
    QList<MatchChange> changes; // when changes were asked for
    QByteArray unifiedDiff;     // when a diff was asked for (and not handed to onDiff)
    QByteArray digest;          // of the bytes read, to tell a later change on disk
};

// What a run needs to take its writes back: each changed file's bytes before the run
// and a digest of what the run wrote.
struct UndoEntry {
    QString path;
    QByteArray before;
    QByteArray writtenDigest;
    QStringList otherNames; // hard links of the file, put back on it with it
};
using UndoData = QList<UndoEntry>;

// A preview's choice: for each file that may be written, the digest of its bytes when
// the preview read it and the match offsets the user unticked.
struct PlanChoice {
    QByteArray digest;
    QSet<qsizetype> excluded;
};
using PlanSelection = QHash<QString, PlanChoice>;

struct RunRequest {
    QStringList files;
    SearchOptions options;
    bool dryRun = false;         // replace in memory only: for a preview or a diff
    bool collectChanges = false; // fill FileReport::changes
    bool unifiedDiff = false;    // fill FileReport::unifiedDiff
    bool keepUndo = false;
    // Every file the decoded text's way, also where its bytes give the same result more
    // cheaply: for comparing the two.
    bool searchDecoded = false;
    // Files loaded from a folder: binary files among them are skipped without a message,
    // files over `folderMaxSize` with one, and neither ends the run.
    QSet<QString> fromFolder;
    qint64 folderMaxSize = qint64(32) * 1024 * 1024;
    // Apply a preview: only these files, each only when unchanged, without the
    // unticked matches. Null: every file, every match.
    const PlanSelection* selection = nullptr;
    const std::atomic_bool* cancel = nullptr; // checked before each file
    std::function<void(const FileReport&, qsizetype done, qsizetype total)> onFile;
    // Takes the diff a hunk at a time, as it is made, in list order, instead of
    // FileReport::unifiedDiff: a diff of many files or of a large one is never held whole.
    std::function<void(QByteArrayView)> onDiff;
};

struct RunResult {
    qsizetype matchCount = 0;
    qsizetype filesMatched = 0;
    qsizetype filesWritten = 0;
    bool cancelled = false;
    bool stopped = false; // by a file that could not be read or written
    UndoData undo;
    // Hard links of a written file that could not be put on its new bytes: they still
    // show the old ones.
    QStringList notRejoined;
};

// The options checked and prepared once for a run.
class Matcher {
public:
    // Empty when the pattern does not compile; `error` says why.
    static std::optional<Matcher> make(const SearchOptions& options, QString* error = nullptr);
    const SearchOptions& options() const { return options_; }
    bool replacing() const { return !options_.searchOnly; }

    // The in-memory rule on one text (UTF-16, its own line ends): the text replacing
    // one match after another gives. `excluded` offsets are matches left unreplaced.
    // Without `wantText` the changed text is not built (a preview or a diff needs only
    // what changes); with `wantEdits` each replacement is listed.
    struct TextOutcome {
        QString text;
        qsizetype matches = 0;
        qsizetype replaced = 0;
        QList<MatchChange> changes;
        QList<std::array<qsizetype, 2>> edits; // position and length of each replaced match
        QList<QString> inserted;               // what took the place of each
        bool tooComplex = false; // the engine gave up; the rest of the outcome means nothing
    };
    TextOutcome replaceInText(QStringView text, bool replacing, bool wantChanges = false,
                              const QSet<qsizetype>* excluded = nullptr, bool wantText = true,
                              bool wantEdits = false) const;
    // Whether a file in `format` can hold every replacement (the rest of a changed file
    // is its own text, which it always can).
    bool replacementFits(const TextFormat& format) const;

    // How a file is searched in its own bytes, where that gives what its decoded text
    // gives: a plain search text in a UTF-8 file (with or without its mark) or a
    // Windows-1252 one. UTF-8 and Windows-1252 both keep every character other than
    // A-Z out of the ASCII range the neighbour test and the lower case look at, and a
    // match of valid UTF-8 in valid UTF-8 starts and ends on whole characters, so the
    // matches are the text's, one for one.
    struct BytePlan {
        qsizetype markLength = 0;   // of the UTF-8 mark in front of the searched body
        bool utf8 = true;           // else Windows-1252; only meant when encodingKnown
        bool encodingKnown = false; // looked at when a text, a preview or a diff needs it
        QByteArray term;            // in the file's encoding and line ends, lower case
                                    // without matchCase; empty: the file cannot hold it
        QByteArray replacement;     // in the file's encoding and line ends
        bool replacementFits = true;
        QString termText;                // the two as the decoded search uses them in this file
        QString replacementText;         //
        Problem problem = Problem::None; // Binary or MixedLineEnds: nothing to search
    };
    // Empty where only the decoded text gives the right result: a pattern, a UTF-16
    // file, or bytes that Open refuses with a reason of its own. `knowEncoding` asks
    // for the encoding even where the search does not need it.
    std::optional<BytePlan> planBytes(const QByteArray& bytes, bool replacing,
                                      bool knowEncoding) const;

    // The same on the bytes of a file, where planBytes applies; empty when it does not.
    // With `positions` the new content is not built: the position of every replaced
    // match (in the bytes behind the mark) is listed instead, and `replacement` holds
    // the bytes put in each one's place.
    struct BytesOutcome {
        qsizetype matches = 0;
        qsizetype replaced = 0;
        QByteArray bytes; // the new content when something was replaced
        QByteArray replacement;
        qsizetype termLength = 0; // of the search text in bytes
        Problem problem = Problem::None;
    };
    std::optional<BytesOutcome> replaceInBytes(const QByteArray& bytes, bool replacing,
                                               QList<qsizetype>* positions = nullptr) const;

    // Walks the matches of `plan` in `body` (the bytes behind the mark) as replaceInText
    // walks them in the text; `onMatch(position)` returns whether it replaced the match.
    template <class OnMatch>
    qsizetype scanBytes(QByteArrayView body, const BytePlan& plan, bool replacing,
                        OnMatch&& onMatch) const;

private:
    SearchOptions options_;
    QString term_;        // CR LF line breaks, lower case without matchCase
    QString replacement_; // CR LF line breaks
    bool termHasBreak_ = false;
    std::shared_ptr<const QRegularExpression> regex_;
};

// Searches, and unless dry, replaces in each file in turn; reports every file through
// `onFile`. Holds one file at a time.
RunResult runFiles(const RunRequest& request);

// Takes back the writes of a run. A file that changed since is left alone and
// returned in `changedSince`; one that cannot be written back in `failed`.
struct UndoResult {
    QStringList restored;
    QStringList changedSince;
    QStringList failed;
};
UndoResult undoRun(const UndoData& undo);

// The reading Open does, on bytes already read: the text with its own line ends
// (not converted) and the format. Exposed for tests.
struct RawText {
    QString text;
    TextFormat format;
    bool mixedLineEnds = false;
};
std::optional<RawText> decodeRaw(const QByteArray& bytes, QString* error);
QByteArray encodeRaw(const QString& text, const TextFormat& format, bool* lossy);

// The user-facing sentence for a file's problem, naming the file.
QString problemMessage(const FileReport& report, int language);

} // namespace brelto::filesearch
