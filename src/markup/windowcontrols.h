#pragma once

#include <QString>
#include <QStringList>

namespace brelto {

// The texts of the main window's toolbar lists that the font span reads. The window
// copies its widgets in here before every command; brelto-cli sets them with
// --field NAME=VALUE.
struct WindowControls {
    QString ComboFont1 = QStringLiteral("Arial");   // font name; "Arial" is chosen at start-up
    QString ComboColor = QStringLiteral("#000000"); // "#RRGGBB"; empty: no colour
    QString EditSize;                               // font size as typed; empty at start-up
};

QStringList windowControlNames();
bool isWindowControl(const QString& name);
// False when `name` is not a control or the value does not fit it (ComboColor takes
// "#RRGGBB" or nothing).
bool setWindowControl(WindowControls& controls, const QString& name, const QString& value);

} // namespace brelto
