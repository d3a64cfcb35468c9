#pragma once

#include <QIcon>
#include <QString>

namespace brelto {

// Makes the desktop's icon theme available, also where no desktop names one
// (a bare X server, the offscreen platform): then an installed freedesktop theme
// is chosen. Call once after the application object exists.
void setupIconTheme();

// The theme's icon of that freedesktop name, else our own drawing of it, else none.
// Disabled, it is drawn greyed from the same picture. Looked up when it is first drawn
// or measured.
QIcon themedIcon(const QString& name);
// The icon of `name` as above where there is one, else that of `alternative`.
QIcon themedIcon(const QString& name, const QString& alternative);

} // namespace brelto
