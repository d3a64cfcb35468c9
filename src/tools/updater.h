#pragma once

#include <QString>
#include <QStringList>

namespace brelto {

struct AppState;
struct CommandContext;

// The updater is a separate program beside ours (its file name is a build
// setting). It checks for a new version, installs it, and deletes files on
// request; we only start it.
struct UpdaterState {
    QString target;      // "default" for a version check, a full path for a deletion
    QString mode;        // "" asked by the user, "check" at start-up, "del" to delete
    QString programFile; // our program file; empty: the running executable
};

// The version text of a program file: four numbers joined by dots. Linux
// programs carry no version resource; ours comes from the build, so this
// program (an empty `file` names it too) has one and any other file gives
// "Not available".
QString GetFileVersionText(const QString& file = {});
// The updater's path for a program file: beside it.
QString updaterPath(const QString& programFile);
// The six arguments the updater is started with for the current target and mode.
QStringList updaterArguments(const AppState& app);

// "Nach Update suchen": starts the updater for the current target and mode
// (target "default" when none is set). Without an updater nothing happens;
// message 55 when it cannot be started.
void NachUpdatesuchen1Click(CommandContext& ctx);
// The version check at start-up.
void AutoUpdateCheck(CommandContext& ctx);
// Asks the updater to delete `path`, when that file exists.
void DeleteLockedFile(CommandContext& ctx, const QString& path);

} // namespace brelto
