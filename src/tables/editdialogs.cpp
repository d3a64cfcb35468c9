/*
 * Gives the state of two dialog models, TFormBlock and TFormInsTR, as text under field names.
 * fieldNames() lists the names that field() and setField() of the same class know; for others
 * field() gives an empty string and setField() false.
 */
#include "tables/editdialogs.h"

namespace brelto {

QStringList TFormBlock::fieldNames() const {
    return {QStringLiteral("Sprache"), QStringLiteral("RadioGroup1")};
}

QString TFormBlock::field(const QString& name) const {
    if (name == QLatin1String("Sprache")) return QString::number(Sprache);
    if (name == QLatin1String("RadioGroup1")) return QString::number(RadioGroup1);
    return {};
}

bool TFormBlock::setField(const QString& name, const QString& value) {
    int v = 0;
    // Parsing comes before the name check, so text that is not a number fails whatever the name.
    if (!parseInt(value, &v)) return false;
    if (name == QLatin1String("Sprache")) {
        Sprache = v;
        return true;
    }
    if (name == QLatin1String("RadioGroup1")) {
        // Only 0 and 1 are taken; a refused value leaves the old one in place.
        if (v < 0 || v > 1) return false;
        RadioGroup1 = v;
        return true;
    }
    return false;
}

QStringList TFormInsTR::fieldNames() const {
    return {QStringLiteral("Sprache"), QStringLiteral("Vor")};
}

QString TFormInsTR::field(const QString& name) const {
    if (name == QLatin1String("Sprache")) return QString::number(Sprache);
    if (name == QLatin1String("Vor")) return QString::number(Vor);
    return {};
}

bool TFormInsTR::setField(const QString& name, const QString& value) {
    int v = 0;
    if (!parseInt(value, &v)) return false;
    if (name == QLatin1String("Sprache")) {
        Sprache = v;
        return true;
    }
    if (name == QLatin1String("Vor")) {
        // -1 is what closing the window by its frame leaves.
        if (v < -1 || v > 1) return false;
        Vor = v;
        return true;
    }
    return false;
}

} // namespace brelto
