#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>

class QFileSystemWatcher;
class QWidget;

namespace brelto {

// Tells the window when to look at its document's file on disk again: each time the
// window gets the focus back, and when the file watcher reports a change to the file
// or its folder while the window has the focus. The reports of one change come in
// bursts (a rename-replace is several), so they are gathered for a moment; no look
// happens while a modal box is open (its closing gives the focus back, and with it a
// look). A rename-replace ends the watch of the old file, so the path is watched
// again after every look.
class DiskWatcher : public QObject {
    Q_OBJECT
public:
    // `look` runs the check; it may ask questions.
    DiskWatcher(QWidget* window, std::function<void()> look);

    // Watches `path` (an absolute file name) and its folder; anything else ends the watch.
    void follow(const QString& path);
    QString followed() const { return m_path; }
    // Runs the check now (unless a modal box is open).
    void lookNow();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void reported();
    void rewatch();

    QWidget* m_window;
    std::function<void()> m_look;
    QFileSystemWatcher* m_watcher;
    QTimer m_gather;
    QString m_path;
    bool m_looking = false;
};

} // namespace brelto
