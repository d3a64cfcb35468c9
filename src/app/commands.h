#pragma once

#include "kernel/commands.h"

#include <QString>
#include <vector>

namespace brelto {

// The command table: every command of the program once, with its menu, toolbar and
// command-line place. It names the handlers of every feature, so it lives with the
// shells; features that list commands (the help's reference) are handed it.
const std::vector<CommandDef>& commandTable();
const CommandDef* findCommand(const QString& id);
const CommandDef* findCliCommand(const QString& cliName);

} // namespace brelto
