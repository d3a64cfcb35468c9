#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

namespace brelto {

struct AppState;

// Starts external programs. Behind an interface so that tests see what would be
// started without starting anything.
class ProgramLauncher {
public:
    virtual ~ProgramLauncher() = default;
    // Starts `program` with `arguments`, each passed to it as it stands: no shell
    // reads them, and the program runs with the user's own rights. Does not
    // wait. False when it could not be started.
    virtual bool startDetached(const QString& program, const QStringList& arguments) = 0;
    // Opens `url` with the desktop's handler for it (a file by its type, ftp:// in the
    // file manager). False when no handler could be started.
    virtual bool openUrl(const QUrl& url);
};

// The tools' state: the launcher they start programs through. Tests put a
// recording one here; nullptr starts real processes.
struct LauncherState {
    ProgramLauncher* launcher = nullptr;
};

// The launcher that starts real processes.
ProgramLauncher& systemLauncher();
// The launcher of the LauncherState when one is set, else the system's.
ProgramLauncher& launcherFor(const AppState& app);

} // namespace brelto
