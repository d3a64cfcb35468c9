#pragma once

#include "editor/textutil.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace brelto::forms {

// A check box's state as a script writes it: true/false or 1/0.
inline std::optional<bool> checkValue(const QString& value) {
    const QString v = asciiLower(trimWhite(value).toString());
    if (v == u"true" || v == u"1") return true;
    if (v == u"false" || v == u"0") return false;
    return std::nullopt;
}

// A list entry as a script names it: "#N" picks item N (from 0). nullopt for a
// number outside the list; -1 when the value is no "#N" at all (typed text).
inline std::optional<int> itemIndex(const QString& value, const QStringList& items) {
    if (!value.startsWith(u'#')) return -1;
    bool ok = false;
    const int index = value.mid(1).toInt(&ok, 10);
    if (!ok || index < 0 || index >= items.size()) return std::nullopt;
    return index;
}

// An item of a fixed list (one the user cannot type into): "#N" or the item's exact
// text. nullopt when neither names an item.
inline std::optional<int> fixedItem(const QString& value, const QStringList& items) {
    const std::optional<int> index = itemIndex(value, items);
    if (!index) return std::nullopt;
    if (*index >= 0) return index;
    const qsizetype at = items.indexOf(value);
    return at < 0 ? std::nullopt : std::optional<int>(int(at));
}

} // namespace brelto::forms
