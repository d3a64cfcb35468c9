#include "app/ui/diskwatcher.h"

#include <QApplication>
#include <QEvent>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QWidget>

namespace brelto {
namespace {

// Long enough to gather the reports of one save by another program, short enough
// to feel immediate.
constexpr int kGatherMs = 200;

} // namespace

DiskWatcher::DiskWatcher(QWidget* window, std::function<void()> look)
    : QObject(window), m_window(window), m_look(std::move(look)),
      m_watcher(new QFileSystemWatcher(this)) {
    m_gather.setSingleShot(true);
    m_gather.setInterval(kGatherMs);
    connect(&m_gather, &QTimer::timeout, this, [this] {
        // A report while the window is in the background waits for the focus to come back.
        if (m_window->isActiveWindow()) lookNow();
    });
    connect(m_watcher, &QFileSystemWatcher::fileChanged, this, &DiskWatcher::reported);
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, &DiskWatcher::reported);
    window->installEventFilter(this);
}

void DiskWatcher::follow(const QString& path) {
    const QFileInfo info(path);
    const QString file = info.isAbsolute() ? info.absoluteFilePath() : QString();
    if (file == m_path) {
        rewatch();
        return;
    }
    if (!m_watcher->files().isEmpty()) m_watcher->removePaths(m_watcher->files());
    if (!m_watcher->directories().isEmpty()) m_watcher->removePaths(m_watcher->directories());
    m_path = file;
    rewatch();
}

void DiskWatcher::rewatch() {
    if (m_path.isEmpty()) return;
    // The folder too: a file deleted and written anew, or put in place by a rename,
    // shows there even when the watch of the file itself has ended.
    const QFileInfo info(m_path);
    const QString folder = info.absolutePath();
    if (!m_watcher->directories().contains(folder) && QFileInfo(folder).isDir())
        m_watcher->addPath(folder);
    if (!m_watcher->files().contains(m_path) && info.exists()) m_watcher->addPath(m_path);
}

void DiskWatcher::reported() {
    m_gather.start();
}

void DiskWatcher::lookNow() {
    if (m_looking || QApplication::activeModalWidget() || QApplication::activePopupWidget()) return;
    m_looking = true;
    m_look();
    m_looking = false;
    rewatch();
}

bool DiskWatcher::eventFilter(QObject* watched, QEvent* event) {
    // After the activation is delivered: a box shown from inside it would come too early.
    if (watched == m_window && event->type() == QEvent::WindowActivate)
        QMetaObject::invokeMethod(this, &DiskWatcher::lookNow, Qt::QueuedConnection);
    return QObject::eventFilter(watched, event);
}

} // namespace brelto
