/*
 * Starts the separate updater program, passing it what to do through the target and mode kept in
 * UpdaterState. The start-up check and the deletion both set those two fields, call
 * NachUpdatesuchen1Click() and then reset what must not linger. The updater is looked for in the
 * directory of the program file, which a set programFile overrides.
 */
#include "tools/updater.h"

#include "kernel/appstate.h"
#include "kernel/commands.h"
#include "kernel/interaction.h"
#include "lang/messages.h"
#include "tools/launcher.h"

#include <QCoreApplication>
#include <QFileInfo>

#ifndef BRELTO_VERSION_FULL
#error "BRELTO_VERSION_FULL and BRELTO_UPDATER_NAME come from the build (src/CMakeLists.txt)"
#endif

namespace brelto {
namespace {

QString runningProgram() {
    // Without an application object Qt cannot tell (and warns); tests have none.
    return QCoreApplication::instance() ? QCoreApplication::applicationFilePath() : QString();
}

QString programFileOf(const AppState& app) {
    const UpdaterState& updater = app.state<UpdaterState>();
    return updater.programFile.isEmpty() ? runningProgram() : updater.programFile;
}

} // namespace

QString GetFileVersionText(const QString& file) {
    const QString self = runningProgram();
    // QFileInfo compares the files and not the strings, so another spelling of this program's path
    // also gets the built-in version.
    if (file.isEmpty() || (!self.isEmpty() && QFileInfo(file) == QFileInfo(self)))
        return QStringLiteral(BRELTO_VERSION_FULL);
    return QStringLiteral("Not available");
}

QString updaterPath(const QString& programFile) {
    if (programFile.isEmpty()) return {};
    return QFileInfo(programFile).absolutePath() + u'/' + QStringLiteral(BRELTO_UPDATER_NAME);
}

// The updater gets these by position, so their order and number must stay.
QStringList updaterArguments(const AppState& app) {
    const UpdaterState& state = app.state<UpdaterState>();
    return {QStringLiteral("brelto"),
            GetFileVersionText(),
            QFileInfo(programFileOf(app)).fileName(),
            QString::number(app.language),
            state.target,
            state.mode};
}

void NachUpdatesuchen1Click(CommandContext& ctx) {
    AppState& app = ctx.app;
    UpdaterState& state = app.state<UpdaterState>();
    // Set before updaterArguments() reads the state; the value stays there afterwards.
    if (state.target.isEmpty()) state.target = QStringLiteral("default");
    const QString updater = updaterPath(programFileOf(app));
    if (updater.isEmpty() || !QFileInfo(updater).isFile()) return;
    if (!launcherFor(app).startDetached(updater, updaterArguments(app)))
        ctx.ui.message(message(55, app.language), MessageKind::Error);
}

void AutoUpdateCheck(CommandContext& ctx) {
    UpdaterState& state = ctx.app.state<UpdaterState>();
    state.mode = QStringLiteral("check");
    state.target = QStringLiteral("default");
    NachUpdatesuchen1Click(ctx);
    // Left in place, the mode would turn the user's next click into a start-up check.
    state.mode.clear();
}

void DeleteLockedFile(CommandContext& ctx, const QString& path) {
    UpdaterState& state = ctx.app.state<UpdaterState>();
    state.target = path;
    state.mode = QStringLiteral("del");
    if (QFileInfo::exists(path)) NachUpdatesuchen1Click(ctx);
    // Both are cleared even if the file did not exist, so a later update check cannot carry the
    // deletion's path.
    state.target.clear();
    state.mode.clear();
}

} // namespace brelto
