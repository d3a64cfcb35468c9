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

ProgramLauncher& systemLauncher() {
    static ProcessLauncher launcher;
    return launcher;
}

ProgramLauncher& launcherFor(const AppState& app) {
    ProgramLauncher* chosen = app.state<LauncherState>().launcher;
    return chosen ? *chosen : systemLauncher();
}

} // namespace brelto
