/*
 * Builds the HTML for forms and form controls and writes it into the editor at the selection. A
 * command takes its dialog object from the application state, presets it, runs it through ctx.ui
 * and, if that returns true, inserts the text left in FormCode or HTMCode. These objects outlive
 * the command, so whatever a command does not set again carries over to the next one. Scripts
 * reach the same dialogs by field name, and setField passes type and upload changes through the
 * click handlers so that dependent fields follow. The two select list commands insert fixed markup
 * without a dialog.
 */
#include "forms/formdialogs.h"

#include "dialogs/attributetext.h"
#include "editor/editorops.h"
#include "editor/textutil.h"
#include "forms/fieldinput.h"
#include "kernel/appstate.h"
#include "kernel/commands.h"
#include "kernel/interaction.h"
#include "markup/selection.h"

#include <QFileInfo>

#include <array>

namespace brelto {
namespace {

using forms::checkValue;
using forms::itemIndex;

const QString kCrLf = QStringLiteral("\r\n");

// Writes the words checkValue reads, so a value taken from field() can go straight back into
// setField().
QString flag(bool on) {
    return on ? QStringLiteral("true") : QStringLiteral("false");
}

// The name each type presets, by position in the type list.
constexpr std::array<const char16_t*, 11> kNamePresets = {
    u"input1", u"hidden1", u"password1", u"button1",   u"radiobutton1", u"checkbox1",
    u"file1",  u"submit1", u"reset1",    u"textarea1", u"textarea1"};

// Sets a check box as the user clicks it: `click` runs only when the state changes.
template <class Click> bool setCheck(bool& box, const QString& value, Click click) {
    // Text that is no check state, such as "yes", is refused before the box or its handler is
    // touched.
    const std::optional<bool> on = checkValue(value);
    if (!on) return false;
    if (*on != box) click(*on);
    return true;
}

// An editable list: "#N" picks item N, anything else is typed.
bool setCombo(QString& combo, const QString& value, const QStringList& items) {
    // With the list get, post and an empty entry, "#1" stores "post", "#3" is refused and leaves
    // the field alone, and "put" is stored as typed because itemIndex returns -1 for it.
    const std::optional<int> index = itemIndex(value, items);
    if (!index) return false;
    combo = *index >= 0 ? items.at(*index) : value;
    return true;
}

} // namespace

// Each pair is German first, English second, and the language number handed to Tr2 decides between
// them.
FormularTexts formularTexts(int language) {
    const Tr2 t{language};
    FormularTexts x;
    x.checkSubmit = t(u"Submit Button einfügen", u"Insert submit button");
    x.checkReset = t(u"Reset Button einfügen", u"Insert reset button");
    x.checkInput = t(u"Eingabefeld einfügen", u"Insert input");
    x.checkUpload = t(u"Datei Upload einfügen", u"Insert file upload");
    x.cancel = t(u"Abbrechen", u"Cancel");
    return x;
}

InputTexts inputTexts(int language) {
    const Tr2 t{language};
    InputTexts x;
    x.nameHint = t(u"Name des Feldes", u"Name attribute");
    x.sizeHint = t(u"Grösse", u"Size");
    x.lengthHint = t(u"Maximale Anzahl Zeichen", u"Max length(number of characters)");
    x.typeHint = t(u"Typ des Feldes", u"Type attribute");
    x.valueHint = t(u"Wert", u"Value");
    x.imageLabel = t(u"Grafik Schaltfläche", u"Button graphics");
    x.cancel = t(u"Abbrechen", u"Cancel");
    return x;
}

// ---- the form dialog ----

QStringList TFormFormular::methods() {
    // The empty last entry is a real choice: "#2" selects it, and BuildFormCode then writes
    // method="" rather than dropping the attribute.
    return {QStringLiteral("get"), QStringLiteral("post"), QString()};
}

QStringList TFormFormular::encTypes() {
    return {QStringLiteral("application/x-www-form-urlencoded"),
            QStringLiteral("multipart/form-data"), QStringLiteral("text/plain")};
}

// Puts the form together from the dialog's current fields without changing them. The ticked
// controls always come in the same order, whatever the order of ticking: input, upload, submit,
// reset.
QString BuildFormCode(const TFormFormular& d) {
    // A handler of blanks alone leaves the whole onsubmit attribute out; otherwise it brings its
    // own leading spaces and closing quote, so the tag can be closed directly after it.
    const QString onSubmit = isBlank(d.EditSubmit) ? QString()
                                                   : QStringLiteral("  onsubmit=\"") +
                                                         attributeText(d.EditSubmit) + u'"';
    const QString opening = QStringLiteral("<form name=\"") + attributeText(d.EditName) +
                            QStringLiteral("\" action=\"") + attributeText(d.EditAction) +
                            QStringLiteral("\" method=\"") + attributeText(d.Method) +
                            QStringLiteral("\" enctype=\"") + attributeText(d.EncType) +
                            QStringLiteral("\" ") + onSubmit + u'>' + kCrLf +
                            QStringLiteral("<br />My New Form ") + kCrLf + QStringLiteral("<br />");
    QString body;
    if (d.CheckInput)
        body += QStringLiteral("<input name=\"MyInput\" type=\"text\" size=\"50\" maxlength=\"50\" "
                               "value=\"Enter text\" />") +
                kCrLf;
    if (d.CheckUpload)
        body += QStringLiteral("<input name=\"Upload\" type=\"file\" size=\"50\" "
                               "maxlength=\"100000\" accept=\"text/*\" />") +
                kCrLf;
    if (d.CheckSubmit)
        body += QStringLiteral("<br /><input type=\"submit\" value=\" Submit \" />") + kCrLf;
    if (d.CheckReset) body += QStringLiteral("<input type=\"reset\" value=\" Reset \" />") + kCrLf;
    // The leading line break makes the result non-empty even with no control ticked, so Form1Click
    // inserts it whenever MakeForm has run.
    return kCrLf + opening + kCrLf + body + QStringLiteral("</form>") + kCrLf;
}

void TFormFormular::MakeForm() {
    FormCode = BuildFormCode(*this);
}

// A file upload needs post and multipart/form-data, so ticking the box sets both. Unticking resets
// only the encoding: starting from get, a tick followed by an untick ends with post and
// application/x-www-form-urlencoded.
void TFormFormular::CheckUploadClick(bool checked) {
    CheckUpload = checked;
    if (checked) {
        Method = QStringLiteral("post");
        EncType = QStringLiteral("multipart/form-data");
    } else {
        EncType = QStringLiteral("application/x-www-form-urlencoded");
    }
}

// The names are matched by exact text, so a new field has to be added here, in field() and in
// setField() alike.
QStringList TFormFormular::fieldNames() const {
    return {
        QStringLiteral("FormCode"),   QStringLiteral("Sprache"),    QStringLiteral("EditName"),
        QStringLiteral("EditAction"), QStringLiteral("Method"),     QStringLiteral("EncType"),
        QStringLiteral("EditSubmit"), QStringLiteral("CheckInput"), QStringLiteral("CheckSubmit"),
        QStringLiteral("CheckReset"), QStringLiteral("CheckUpload")};
}

// An unknown name gives an empty string, the same as an empty field; fieldNames() tells the two
// apart.
QString TFormFormular::field(const QString& name) const {
    if (name == u"FormCode") return FormCode;
    if (name == u"Sprache") return QString::number(Sprache);
    if (name == u"EditName") return EditName;
    if (name == u"EditAction") return EditAction;
    if (name == u"Method") return Method;
    if (name == u"EncType") return EncType;
    if (name == u"EditSubmit") return EditSubmit;
    if (name == u"CheckInput") return flag(CheckInput);
    if (name == u"CheckSubmit") return flag(CheckSubmit);
    if (name == u"CheckReset") return flag(CheckReset);
    if (name == u"CheckUpload") return flag(CheckUpload);
    return {};
}

bool TFormFormular::setField(const QString& name, const QString& value) {
    if (name == u"Sprache") return parseInt(value, &Sprache);
    if (name == u"Method") return setCombo(Method, value, methods());
    if (name == u"EncType") return setCombo(EncType, value, encTypes());
    // Goes through the click handler, so the order of a script's calls matters: Method and EncType
    // set before CheckUpload=true are overwritten, while those set after it stay. Setting true on
    // a ticked box changes nothing.
    if (name == u"CheckUpload")
        return setCheck(CheckUpload, value, [this](bool on) { CheckUploadClick(on); });
    // These boxes have no side effects, so one lookup finds the member and the lambda just stores
    // the new state.
    bool* box = name == u"CheckInput"    ? &CheckInput
                : name == u"CheckSubmit" ? &CheckSubmit
                : name == u"CheckReset"  ? &CheckReset
                                         : nullptr;
    if (box) return setCheck(*box, value, [box](bool on) { *box = on; });
    QString* text = name == u"FormCode"     ? &FormCode
                    : name == u"EditName"   ? &EditName
                    : name == u"EditAction" ? &EditAction
                    : name == u"EditSubmit" ? &EditSubmit
                                            : nullptr;
    // Reached only when no branch above knew the name; false tells the caller that nothing was
    // stored.
    if (!text) return false;
    *text = value;
    return true;
}

// ---- the input dialog ----

QStringList TFormInput::types() {
    // The position in this list is the type number used by InpTyp, by "#N" and by kNamePresets.
    // Both tables hold eleven rows and must keep the same order, or a type would receive another
    // one's preset name.
    return {QStringLiteral("text"),     QStringLiteral("hidden"), QStringLiteral("password"),
            QStringLiteral("button"),   QStringLiteral("radio"),  QStringLiteral("checkbox"),
            QStringLiteral("file"),     QStringLiteral("submit"), QStringLiteral("reset"),
            QStringLiteral("textarea"), QStringLiteral("image")};
}

QString TFormInput::imageFilter() {
    return QStringLiteral("Pictures(*.gif,*.jpg,*.png,*.bmp ...) "
                          "(*.gif *jpg *.jpeg *.png *.bmp *.ico *.pcx *.ani *.wmf *.cur);;"
                          "All(*.*) (*)");
}

// Call it after InpTyp is set and before the dialog runs. It clears the code of the previous run
// and applies the preset type, while size, value, click handler and image keep what they last
// held.
void TFormInput::FormShow() {
    HTMCode.clear();
    const QStringList items = types();
    // A type number outside the list falls back to the text input, which keeps items.at() within
    // its range.
    const int index = InpTyp >= 0 && InpTyp < items.size() ? InpTyp : kInputText;
    ComboBoxTypeChange(index, items.at(index));
}

// Selecting a type overwrites the name and length, so a script should set ComboBoxType before
// EditName and EditLength. "#2" gives "password" with the name "password1" and length 50. Typed
// text is not looked up in the list: "text" without "#" gives index -1 and the name "textarea1".
void TFormInput::ComboBoxTypeChange(int index, const QString& text) {
    const QStringList items = types();
    const bool listed = index >= 0 && index < items.size();
    ComboBoxTypeIndex = listed ? index : -1;
    ComboBoxType = listed ? items.at(index) : text;
    LabelSize = QStringLiteral("Size");
    LabelLength = QStringLiteral("MaxLength");
    EditLength = QStringLiteral("50");
    // A typed type counts as the last rows do: a text area's name and labels.
    const int row = listed ? index : kInputImage;
    EditName = QString::fromUtf16(kNamePresets[size_t(row)]);
    // EditLength serves as the row count for a text area, hence 5 here instead of the 50
    // characters of a one-line field.
    if (row >= kInputTextarea) {
        LabelSize = QStringLiteral("Cols");
        LabelLength = QStringLiteral("Rows");
        EditLength = QStringLiteral("5");
    }
}

// Chooses the markup by the type's text, not by ComboBoxTypeIndex, so a typed "password" works
// like the listed one. Values placed inside quotes go through attributeText first.
QString BuildHTMCode(const TFormInput& d) {
    const QString T = attributeText(d.ComboBoxType);
    const QString N = attributeText(d.EditName);
    const QString S = attributeText(d.EditSize);
    const QString L = attributeText(d.EditLength);
    const QString V = attributeText(d.EditValue);
    const QString C = attributeText(d.EditClick);
    const QString I = attributeText(d.EditImage);
    const QString nameType =
        QStringLiteral("<input name=\"") + N + QStringLiteral("\" type=\"") + T + u'"';
    // Lower case is for the comparison only: a typed "TEXT" takes the text branch but is still
    // written as type="TEXT".
    const QString type = asciiLower(d.ComboBoxType);
    QString code;
    if (type == u"text") {
        code = QStringLiteral("<br />Enter text:<br />") + nameType + QStringLiteral(" size=\"") +
               S + QStringLiteral("\" maxlength=\"") + L + QStringLiteral("\" value=\"") + V +
               QStringLiteral("\" />");
    } else if (type == u"hidden") {
        code = QStringLiteral("<br />") + nameType + QStringLiteral(" value=\"") + V +
               QStringLiteral("\" />");
    } else if (type == u"password") {
        code = QStringLiteral("<br />Enter password:<br />") + nameType +
               QStringLiteral(" size=\"") + S + QStringLiteral("\" maxlength=\"") + L +
               QStringLiteral("\" />");
    } else if (type == u"file") {
        code = QStringLiteral("<br />File:<br />") + nameType + QStringLiteral(" size=\"") + S +
               QStringLiteral("\" value=\"\" />");
    } else if (type == u"submit" || type == u"reset") {
        code = QStringLiteral("<br />") + nameType +
               (type == u"submit" ? QStringLiteral(" value=\"Submit\" />")
                                  : QStringLiteral(" value=\"Reset\" />"));
    } else if (type == u"radio" || type == u"checkbox") {
        // The value shows again as the control's visible caption, as typed.
        code = QStringLiteral("<br />") + nameType + QStringLiteral(" value=\"") + V +
               QStringLiteral("\" />") + d.EditValue + QStringLiteral("<br />");
    } else if (type == u"button" && !d.NotInput) {
        // NotInput decides between the two button forms: an input element here, or in the next
        // branch a button element around an image, with EditValue as both its value and the
        // image's alt text.
        code = QStringLiteral("<br />") + nameType + QStringLiteral(" value=\"") + V +
               QStringLiteral("\" onclick=\"") + C + QStringLiteral("\" />");
    } else if (type == u"button") {
        code = QStringLiteral("<br /><button name=\"") + N + QStringLiteral("\" type=\"") + T +
               QStringLiteral("\" value=\"") + V + QStringLiteral("\" onclick=\"") + C +
               QStringLiteral("\">") + kCrLf + QStringLiteral("<img src=\"") + I +
               QStringLiteral("\"  alt=\"") + V + QStringLiteral("\"><br />") + kCrLf +
               QStringLiteral("</button><br />");
    } else if (type == u"textarea") {
        // The size and length fields change meaning here and become cols and rows, matching the
        // labels ComboBoxTypeChange sets.
        code = QStringLiteral("<br /><textarea name=\"") + N + QStringLiteral("\" cols=\"") + S +
               QStringLiteral("\" rows=\"") + L + QStringLiteral("\" wrap=\"hard\">") +
               d.EditValue + QStringLiteral("</textarea><br />");
    } else if (type == u"image") {
        code = QStringLiteral("<br /><input type=\"") + T + QStringLiteral("\" src=\"") + I +
               QStringLiteral("\" alt=\"Submit\" />");
    } else {
        // A type outside the known ones yields no code, and insertAtSelectionStart then writes
        // nothing.
        return {};
    }
    return code + kCrLf;
}

void TFormInput::OKClick() {
    HTMCode = BuildHTMCode(*this);
}

void TFormInput::chooseImage(const QString& chosen) {
    // An empty path keeps the image chosen earlier. Otherwise the folder is dropped, so
    // "pics/ok.png" is stored as "ok.png".
    if (!chosen.isEmpty()) EditImage = QFileInfo(chosen).fileName();
}

QStringList TFormInput::fieldNames() const {
    return {
        QStringLiteral("HTMCode"),   QStringLiteral("Sprache"),    QStringLiteral("EditName"),
        QStringLiteral("EditSize"),  QStringLiteral("EditLength"), QStringLiteral("ComboBoxType"),
        QStringLiteral("EditValue"), QStringLiteral("EditClick"),  QStringLiteral("EditImage")};
}

QString TFormInput::field(const QString& name) const {
    if (name == u"HTMCode") return HTMCode;
    if (name == u"Sprache") return QString::number(Sprache);
    if (name == u"EditName") return EditName;
    if (name == u"EditSize") return EditSize;
    if (name == u"EditLength") return EditLength;
    if (name == u"ComboBoxType") return ComboBoxType;
    if (name == u"EditValue") return EditValue;
    if (name == u"EditClick") return EditClick;
    if (name == u"EditImage") return EditImage;
    return {};
}

bool TFormInput::setField(const QString& name, const QString& value) {
    if (name == u"Sprache") return parseInt(value, &Sprache);
    if (name == u"ComboBoxType") {
        // A number outside the list, such as "#11", is refused before anything changes; typed text
        // arrives as -1 and is passed on as it stands.
        const std::optional<int> index = itemIndex(value, types());
        if (!index) return false;
        ComboBoxTypeChange(*index, *index >= 0 ? types().at(*index) : value);
        return true;
    }
    QString* text = name == u"HTMCode"      ? &HTMCode
                    : name == u"EditName"   ? &EditName
                    : name == u"EditSize"   ? &EditSize
                    : name == u"EditLength" ? &EditLength
                    : name == u"EditValue"  ? &EditValue
                    : name == u"EditClick"  ? &EditClick
                    : name == u"EditImage"  ? &EditImage
                                            : nullptr;
    if (!text) return false;
    *text = value;
    return true;
}

// ---- the fixed lists ----

namespace {

// The first arg() fills all three %1 places, keeping the script's references equal to the
// element's name; the second fills %2. A size of 1 shows as a drop-down, 3 as a list with three
// visible rows.
QString fixedList(const QString& name, int size) {
    return QStringLiteral("<select name=\"%1\" size=\"%2\" "
                          "onchange=\"alert(this.form.%1.options[this.form.%1.selectedIndex]."
                          "value)\">\r\n"
                          "<option value=\"Option1\">This is Caption1</option>\r\n"
                          "<option value=\"Option2\">This is Caption2</option>\r\n"
                          "<option value=\"Option3\">This is Caption3</option>\r\n"
                          "</select>\r\n")
        .arg(name)
        .arg(size);
}

// Writes `code` at the selection's start; the selected text stays behind it.
void insertAtSelectionStart(EditorOps& editor, const QString& code) {
    // Without this step replaceSelection would overwrite the selected text. It runs even when
    // there is no code to insert.
    collapseSelection(editor);
    if (!code.isEmpty()) editor.replaceSelection(code);
}

// The shared input handler: the preset type (none: the previous one) and NotInput
// (none: as the previous command left it), the dialog, then its control.
void showInputDialog(CommandContext& ctx, std::optional<int> type, std::optional<bool> notInput) {
    // The object is shared by all the input commands. Choosing another type in the dialog does not
    // change InpTyp, so a command without a type of its own reopens with the last command's
    // preset, not the user's last choice.
    TFormInput& dialog = ctx.app.state<TFormInput>();
    if (type) dialog.InpTyp = *type;
    if (notInput) dialog.NotInput = *notInput;
    dialog.Sprache = ctx.app.language;
    // Has to follow the InpTyp assignment, because it reads the preset to fill in the type, name,
    // labels and length.
    dialog.FormShow();
    // On false the document and the selection stay as they were, though the presets written above
    // remain in the shared object.
    if (!ctx.ui.runDialog(dialog)) return;
    insertAtSelectionStart(ctx.editor, dialog.HTMCode);
}

} // namespace

QString selectboxCode() {
    return fixedList(QStringLiteral("Selectbox1"), 3);
}

QString dropdownListCode() {
    return fixedList(QStringLiteral("Dropbox1"), 1);
}

void Form1Click(CommandContext& ctx) {
    TFormFormular& dialog = ctx.app.state<TFormFormular>();
    // Comes before the dialog and before selectedText() is read, so the insertion below works on
    // the normalised selection.
    NormaliseSelection(ctx.editor);
    dialog.Sprache = ctx.app.language;
    dialog.FormShow();
    if (!ctx.ui.runDialog(dialog) || dialog.FormCode.isEmpty()) return;
    // The selected text is appended to the code that replaces it, so it survives and ends up
    // behind the closing form tag, not inside the form.
    ctx.editor.replaceSelection(dialog.FormCode + ctx.editor.selectedText());
}

// The tool buttons each bring a type, while Inputbox1 leaves it empty and so reuses the previous
// one. All of them reset NotInput, so a button chosen in the dialog becomes an input element.
void Inputbox1Click(CommandContext& ctx, InputSender sender) {
    std::optional<int> type;
    switch (sender) {
    case InputSender::Inputbox1:
        break;
    case InputSender::ToolButtonInput:
        type = kInputText;
        break;
    case InputSender::ToolButtonPassword:
        type = kInputPassword;
        break;
    case InputSender::ToolButtonUpload:
        type = kInputFile;
        break;
    case InputSender::ToolButtonHidden:
        type = kInputHidden;
        break;
    }
    showInputDialog(ctx, type, false);
}

// NotInput is left alone here: after Button1Click it is still true, and switching this dialog to
// "button" then gives a button element with an image.
void Radiobutton1Click(CommandContext& ctx) {
    showInputDialog(ctx, kInputRadio, std::nullopt);
}

void CheckBox1Click(CommandContext& ctx) {
    showInputDialog(ctx, kInputCheckbox, std::nullopt);
}

void Textarea1Click(CommandContext& ctx) {
    showInputDialog(ctx, kInputTextarea, std::nullopt);
}

// The one command that turns NotInput on; it stays on until Inputbox1Click turns it off.
void Button1Click(CommandContext& ctx) {
    showInputDialog(ctx, kInputButton, true);
}

void Selectbox1Click(CommandContext& ctx) {
    insertAtSelectionStart(ctx.editor, selectboxCode());
}

void Dropdownlist1Click(CommandContext& ctx) {
    insertAtSelectionStart(ctx.editor, dropdownListCode());
}

} // namespace brelto
