#pragma once

#include <QObject>

class QSocketNotifier;

namespace brelto {

// Ends the program in good order on SIGTERM, SIGHUP (its terminal went away) and SIGINT:
// every event loop returns with 128 + the signal's number, so that the window is taken
// down as after a normal end, which writes the recovery copy of unsaved edits at once
// and lets its lock go, instead of losing the edits of the last seconds. No question is
// asked: nobody may be there to answer it.
class QuitOnSignals : public QObject {
    Q_OBJECT
public:
    explicit QuitOnSignals(QObject* parent = nullptr);
    ~QuitOnSignals() override;

private:
    void signalled();
    QSocketNotifier* m_notifier = nullptr;
};

} // namespace brelto
