#pragma once

#include <QString>

namespace brelto {

// The help's command reference in `language`: one row for every command of the
// command table with its caption, menu, shortcut, toolbar button (icon and bar) and
// hint. Written by the build into the help, so it always matches the program.
// Icons are referenced as "icon:NAME"; the help window draws the icon the toolbar shows.
QString commandReferenceHtml(int language);

} // namespace brelto
