#pragma once

#include "kernel/dialogmodel.h"

namespace brelto {

// The DIV/SPAN choice of the select-DIV/SPAN button. One object for the program's
// life: the choice made last is the one offered next.
class TFormBlock : public DialogModel {
public:
    int Sprache = 1;     // 0 German, anything else English
    int RadioGroup1 = 0; // 0 "<div>", 1 "<span>"

    QString dialogName() const override { return QStringLiteral("TFormBlock"); }
    QStringList fieldNames() const override;
    QString field(const QString& name) const override;
    bool setField(const QString& name, const QString& value) override;
};

// The side dialog of row and cell insertion: in front of or behind the current
// element. It has no OK: each side button sets `Vor` and closes.
class TFormInsTR : public DialogModel {
public:
    int Vor = -1;    // 0 in front, 1 behind, -1 no insertion
    int Sprache = 1; // 0 German, anything else English
    // The "End of table" button; the insertion commands disable it while they show
    // the dialog, which is its only use.
    bool BitBtn4Enabled = true;

    QString dialogName() const override { return QStringLiteral("TFormInsTR"); }
    QStringList fieldNames() const override;
    QString field(const QString& name) const override;
    bool setField(const QString& name, const QString& value) override;
    QStringList resultFields() const override { return {QStringLiteral("Vor")}; }
    // Closing without a side button (Cancel, Escape, the frame) inserts nothing.
    void reject() override { Vor = -1; }
    // Every showing starts without a choice.
    void resetForShow() { Vor = -1; }
};

} // namespace brelto
