// libFuzzer target for the form, input and object dialogs: the input, taken as UTF-8,
// is a script of steps split at U+0001. A step's first character picks the dialog and
// the field or button, the rest is the value, applied as brelto-cli applies --field and
// --click. After OK, a quote typed into a field must never end an attribute value: the
// markup holds as many quote characters as it does when every field is typed without
// them, each replaced by a letter (only the text the builders copy as typed, outside
// attributes, may add some).

#include "editor/textutil.h"
#include "forms/formdialogs.h"
#include "forms/objectdialog.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace {

using namespace brelto;

void failIf(bool failed, const char* what) {
    if (!failed) return;
    std::fprintf(stderr, "forms_fuzz: %s\n", what);
    __builtin_trap();
}

qsizetype quotes(const QString& text) {
    return text.count(u'"');
}

// The same dialog with every quote in its text fields but `keep` turned into a letter,
// so that no field turns blank or empty.
template <class M> M withoutQuotes(const M& model, const QStringList& keep) {
    M copy = model;
    for (const QString& name : model.fieldNames()) {
        if (keep.contains(name)) continue;
        QString value = model.field(name);
        if (!value.contains(u'"')) continue;
        value.replace(u'"', u'x');
        copy.setField(name, value);
    }
    return copy;
}

void step(DialogModel& model, int choice, const QString& value) {
    const QStringList fields = model.fieldNames();
    const QStringList buttons = model.buttonNames();
    const int n = int(fields.size() + buttons.size());
    const int k = choice % n;
    if (k < fields.size())
        model.setField(fields[k], value);
    else
        model.click(buttons[k - fields.size()], value.left(1));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 20000) return 0;
    const QString script = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    TFormFormular form;
    TFormInput input;
    TFormObject object;
    form.FormShow();
    input.InpTyp = size > 0 ? data[0] % 12 : 0; // one past the list too
    input.NotInput = size > 1 && (data[1] & 1);
    input.FormShow();
    object.FormShow();
    const QStringList results = {QStringLiteral("FormCode"), QStringLiteral("HTMCode"),
                                 QStringLiteral("ObjectTag")};
    for (const QString& token : script.split(QChar(1))) {
        if (token.isEmpty()) continue;
        const int code = token[0].unicode();
        if (results.contains(token.mid(1))) continue;
        DialogModel* models[] = {&form, &input, &object};
        step(*models[code % 3], code / 3, token.mid(1));
    }
    // Results set by a step stand for nothing the builders made.
    form.MakeForm();
    input.OKClick();
    object.MakeTag();

    const TFormFormular plainForm = withoutQuotes(form, {});
    failIf(quotes(form.FormCode) != quotes(BuildFormCode(plainForm)),
           "a quote in a form field ended an attribute");

    // The value stays as typed as a radio caption and as a text area's content.
    const QString type = asciiLower(input.ComboBoxType);
    const bool valueAsText = type == u"radio" || type == u"checkbox" || type == u"textarea";
    TFormInput plainInput = withoutQuotes(input, {QStringLiteral("ComboBoxType")});
    plainInput.ComboBoxType = input.ComboBoxType; // the type text decides the row
    plainInput.ComboBoxTypeIndex = input.ComboBoxTypeIndex;
    const qsizetype valueQuotes = valueAsText ? quotes(input.EditValue) : 0;
    const QString plainCode = BuildHTMCode(plainInput);
    failIf(input.HTMCode.isEmpty() != plainCode.isEmpty(), "the type was read differently");
    failIf(quotes(input.HTMCode) != quotes(plainCode) + valueQuotes,
           "a quote in an input field ended an attribute");

    // The parameter text is copied as typed.
    const TFormObject plainObject = withoutQuotes(object, {QStringLiteral("Memo1")});
    failIf(quotes(object.ObjectTag) != quotes(BuildObjectTag(plainObject)),
           "a quote in an object field ended an attribute");
    failIf(!object.ObjectTag.startsWith(QStringLiteral("\r\n<object")) ||
               !object.ObjectTag.endsWith(QStringLiteral("</object>\r\n")),
           "the object element is not whole");
    return 0;
}
