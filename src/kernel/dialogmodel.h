#pragma once

#include <QString>
#include <QStringList>

namespace brelto {

// The fields of a dialog, named as in the code, so that a script (brelto-cli's
// --field NAME=VALUE) can fill them the way a user fills the widgets.
class DialogModel {
public:
    virtual ~DialogModel() = default;

    // The class name of the dialog, e.g. "TFormDocType".
    virtual QString dialogName() const = 0;
    virtual QStringList fieldNames() const = 0;
    virtual QString field(const QString& name) const = 0;
    // False when the name is unknown or the value does not fit the field.
    virtual bool setField(const QString& name, const QString& value) = 0;
    // The buttons a script may press (brelto-cli's --click NAME[=VALUE]), named as in
    // the code; pressing one runs its handler. False when the button cannot take the
    // value (or is disabled).
    virtual QStringList buttonNames() const { return {}; }
    virtual bool click(const QString& /*name*/, const QString& /*value*/) { return false; }
    // What OK does: compute the result members from the input members. A script
    // that set a result member itself skips this (its value stands for the choice).
    virtual void accept() {}
    virtual QStringList resultFields() const { return {}; }
    // Cancel: what the dialog leaves in its result members.
    virtual void reject() {}
};

// A whole number typed into a field, blanks around it allowed: what setField accepts
// for a numeric member. `*out` is left alone when the text is not one.
inline bool parseInt(const QString& value, int* out) {
    bool ok = false;
    const int v = value.trimmed().toInt(&ok);
    if (ok) *out = v;
    return ok;
}

} // namespace brelto
