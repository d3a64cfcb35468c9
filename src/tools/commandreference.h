#pragma once

#include "kernel/commands.h"

#include <QString>
#include <vector>

namespace brelto {

// The help's command reference in `language`: one row for every command of the
// command table `table` with its caption, menu, shortcut, toolbar button (icon and bar) and
// hint. Written by the build into the help, so it always matches the program.
// Icons are referenced as "icon:NAME"; the help window draws the icon the toolbar shows.
QString commandReferenceHtml(const std::vector<CommandDef>& table, int language);

} // namespace brelto
