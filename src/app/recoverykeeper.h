#pragma once

#include "app/recovery.h"

#include <QElapsedTimer>
#include <QObject>
#include <QThreadPool>
#include <QTimer>

#include <functional>
#include <mutex>
#include <optional>

namespace brelto {

// Keeps this instance's recovery copy in step with the document: a few seconds after
// the last edit the copy is written, on a thread of its own, so that a large document
// never holds up typing; when the document has no unsaved changes any more, the copy
// goes. One write runs at a time; a request made while one runs replaces any request
// still waiting, so the newest text always wins and none piles up.
class RecoveryKeeper : public QObject {
    Q_OBJECT
public:
    // `snapshot` is asked on the calling thread when the delay has passed: the document
    // as it is then, or nullopt when it has no unsaved changes.
    using Snapshot = std::function<std::optional<RecoverySnapshot>()>;
    RecoveryKeeper(const QString& folder, Snapshot snapshot, QObject* parent = nullptr);
    // Waits for the write under way. The copy stays: only the user drops changes.
    ~RecoveryKeeper() override;

    static constexpr int kDefaultDelay = 2000; // milliseconds after the last edit
    void setDelay(int milliseconds) { m_delay = milliseconds; }

    // An edit: the copy follows once the document has been quiet for the delay.
    void documentEdited();
    // The document has no unsaved changes any more (saved, or undone to the saved text).
    void documentClean();
    // Brings the copy up to date at once and waits until it is on disk.
    void updateNow();
    // The user dropped the changes: the copy goes before this returns.
    void discard();
    // Takes the document as it is now and queues its copy; returns at once.
    void takeSnapshot();
    // An edit waits for its copy.
    bool editWaiting() const { return m_timer.isActive(); }
    // Until every request made so far is done.
    void waitForIdle();
    QString copyPath() const { return m_copyPath; }

signals:
    // The first write of this run that failed, with the reason; later ones are not
    // told again, so a full disk does not nag at every pause in typing.
    void writeFailed(const QString& reason);

private:
    struct Job {
        std::optional<RecoverySnapshot> snapshot; // nullopt: remove the copy
        QDateTime savedAt;
    };
    void delayPassed();
    void submit(Job job);
    void runPending();

    Snapshot m_snapshot;
    QTimer m_timer;
    // Restarting the timer at every change would cost a system call per character of a
    // long replace; the time of the last change is read when the timer fires instead.
    QElapsedTimer m_sinceEdit;
    int m_delay = kDefaultDelay;
    QString m_copyPath;
    // Only the worker touches the file (and its lock) while the keeper lives.
    RecoveryCopyFile m_file;
    QThreadPool m_worker;
    std::mutex m_mutex;
    std::optional<Job> m_pending; // guarded by m_mutex
    bool m_failureTold = false;   // worker only
};

} // namespace brelto
