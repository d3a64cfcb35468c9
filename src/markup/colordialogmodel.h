#pragma once

#include "kernel/dialogmodel.h"

namespace brelto {

// The system colour dialog of the colour command. It keeps the last chosen colour
// between uses and shows it again; black before the first choice.
class ColorDialogModel : public DialogModel {
public:
    QString Color = QStringLiteral("#000000"); // "#RRGGBB"

    QString dialogName() const override { return QStringLiteral("TColorDialog"); }
    QStringList fieldNames() const override { return {QStringLiteral("Color")}; }
    QString field(const QString& name) const override;
    // Color takes "#RRGGBB" in either case and keeps it in upper case.
    bool setField(const QString& name, const QString& value) override;
    // OK without a new choice confirms the colour shown.
    QStringList resultFields() const override { return {QStringLiteral("Color")}; }
};

} // namespace brelto
