#include "app/recoverykeeper.h"

namespace brelto {

RecoveryKeeper::RecoveryKeeper(const QString& folder, Snapshot snapshot, QObject* parent)
    : QObject(parent), m_snapshot(std::move(snapshot)), m_file(folder) {
    m_copyPath = m_file.path();
    m_worker.setMaxThreadCount(1);
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &RecoveryKeeper::delayPassed);
}

RecoveryKeeper::~RecoveryKeeper() {
    m_timer.stop();
    waitForIdle();
}

void RecoveryKeeper::documentEdited() {
    m_sinceEdit.start();
    if (!m_timer.isActive()) m_timer.start(m_delay);
}

void RecoveryKeeper::delayPassed() {
    const qint64 quiet = m_sinceEdit.elapsed();
    if (quiet < m_delay)
        m_timer.start(int(m_delay - quiet));
    else
        takeSnapshot();
}

void RecoveryKeeper::documentClean() {
    m_timer.stop();
    submit({});
}

void RecoveryKeeper::updateNow() {
    m_timer.stop();
    takeSnapshot();
    waitForIdle();
}

void RecoveryKeeper::discard() {
    m_timer.stop();
    submit({});
    waitForIdle();
}

void RecoveryKeeper::waitForIdle() {
    m_worker.waitForDone();
}

void RecoveryKeeper::takeSnapshot() {
    // The snapshot is taken here, on the editor's thread; the worker only encodes and
    // writes it.
    submit({m_snapshot(), QDateTime::currentDateTimeUtc()});
}

void RecoveryKeeper::submit(Job job) {
    std::lock_guard lock(m_mutex);
    // A job still waiting is out of date: the new one takes its place, and the run
    // started for it does the new one instead.
    const bool queued = m_pending.has_value();
    m_pending = std::move(job);
    if (!queued) m_worker.start([this] { runPending(); });
}

void RecoveryKeeper::runPending() {
    Job job;
    {
        std::lock_guard lock(m_mutex);
        if (!m_pending) return;
        job = std::move(*m_pending);
        m_pending.reset();
    }
    if (!job.snapshot) {
        m_file.remove();
        return;
    }
    const QString error = m_file.write(*job.snapshot, job.savedAt);
    if (!error.isEmpty() && !m_failureTold) {
        m_failureTold = true;
        emit writeFailed(error);
    }
}

} // namespace brelto
