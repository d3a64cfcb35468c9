#include "tools/launcher.h"

#include "kernel/appstate.h"

#include <QProcess>

namespace brelto {
namespace {

class ProcessLauncher final : public ProgramLauncher {
public:
    bool startDetached(const QString& program, const QStringList& arguments) override {
        return QProcess::startDetached(program, arguments);
    }
};

} // namespace

bool ProgramLauncher::openUrl(const QUrl& url) {
    // The core has no Qt Gui to ask the desktop; xdg-open is what the desktop answers to.
    return startDetached(QStringLiteral("xdg-open"), {url.toString(QUrl::FullyEncoded)});
}

ProgramLauncher& systemLauncher() {
    static ProcessLauncher launcher;
    return launcher;
}

ProgramLauncher& launcherFor(const AppState& app) {
    ProgramLauncher* chosen = app.state<LauncherState>().launcher;
    return chosen ? *chosen : systemLauncher();
}

} // namespace brelto
