/*
 * Gives access to the dialog's one colour by field name; setField passes text through
 * strictHtmlColor first, so a refused value leaves the old colour standing.
 */
#include "markup/colordialogmodel.h"

#include "markup/htmlcolor.h"

namespace brelto {

QString ColorDialogModel::field(const QString& name) const {
    return name == QLatin1String("Color") ? Color : QString();
}

bool ColorDialogModel::setField(const QString& name, const QString& value) {
    if (name != QLatin1String("Color")) return false;
    const QString color = strictHtmlColor(value);
    if (color.isEmpty()) return false;
    Color = color;
    return true;
}

} // namespace brelto
