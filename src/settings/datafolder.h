#pragma once

#include <QString>

namespace brelto {

// The per-user folder for the settings file and the recent-file list, with a
// trailing slash.
QString dataFolderPath();
// Creates the data folder (only its owner may enter it) unless it exists.
// False with a reason in `error` when it cannot be made.
bool ensureDataFolder(QString* error);

} // namespace brelto
