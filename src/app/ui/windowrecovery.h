#pragma once

#include "kernel/commands.h"

#include <QObject>
#include <QString>
#include <memory>

namespace brelto {

class MainWindow;
class RecoveryDialog;
class RecoveryKeeper;

// The main window's recovery copies: follows the editor's edits and modified flag
// with a RecoveryKeeper, offers the copies left behind at the start, and drops the
// copy when the window closes (the user has answered the save prompt by then).
class WindowRecovery : public QObject {
    Q_OBJECT
public:
    WindowRecovery(MainWindow& window, const QString& folder);
    ~WindowRecovery() override;

    // At the start, once the window shows its settings' language.
    void offerLeftCopies(CommandContext& ctx);
    // The window closes for good.
    void windowClosed();

    RecoveryKeeper& keeper() const { return *m_keeper; }
    RecoveryDialog& dialog() const { return *m_dialog; }

private:
    // A recovery problem, quietly in the status bar and once per run: it must never
    // keep the user from working.
    void tellOnce(const QString& problem);

    MainWindow& m_window;
    QString m_folder;
    std::unique_ptr<RecoveryKeeper> m_keeper;
    std::unique_ptr<RecoveryDialog> m_dialog;
    bool m_told = false;
};

} // namespace brelto
