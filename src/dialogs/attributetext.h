#pragma once

#include <QString>

namespace brelto {

// A field's text as the value of a double-quoted attribute: a double quote would end
// the value early and break the tag, so it becomes &quot;. Everything else stays as
// typed, an ampersand included, so an entity the user wrote keeps working.
inline QString attributeText(const QString& text) {
    if (!text.contains(u'"')) return text;
    QString out = text;
    out.replace(u'"', QStringLiteral("&quot;"));
    return out;
}

} // namespace brelto
