/*
 * Lets the toolbar texts be set by name; the name list and the branches of setWindowControl have
 * to agree.
 */
#include "markup/windowcontrols.h"

#include "markup/htmlcolor.h"

namespace brelto {

QStringList windowControlNames() {
    return {QStringLiteral("ComboFont1"), QStringLiteral("ComboColor"), QStringLiteral("EditSize")};
}

bool isWindowControl(const QString& name) {
    return windowControlNames().contains(name);
}

bool setWindowControl(WindowControls& controls, const QString& name, const QString& value) {
    if (name == QLatin1String("ComboFont1")) {
        controls.ComboFont1 = value;
        return true;
    }
    if (name == QLatin1String("EditSize")) {
        controls.EditSize = value;
        return true;
    }
    // The colour is checked before the field is written, so a refused value leaves the old one.
    // Empty is accepted first, since strictHtmlColor's empty result means refusal here.
    if (name == QLatin1String("ComboColor")) {
        if (value.isEmpty()) {
            controls.ComboColor.clear();
            return true;
        }
        const QString color = strictHtmlColor(value);
        if (color.isEmpty()) return false;
        controls.ComboColor = color;
        return true;
    }
    return false;
}

} // namespace brelto
