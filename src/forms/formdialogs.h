#pragma once

#include "kernel/dialogmodel.h"

#include <QString>
#include <QStringList>

namespace brelto {

struct CommandContext;

// The form dialog's own texts in one language.
struct FormularTexts {
    QString checkSubmit, checkReset, checkInput, checkUpload;
    QString cancel;
};
FormularTexts formularTexts(int language);

// The input dialog's own texts in one language: the hints of its labels, the picture
// label and Cancel.
struct InputTexts {
    QString nameHint, sizeHint, lengthHint, typeHint, valueHint;
    QString imageLabel;
    QString cancel;
};
InputTexts inputTexts(int language);

// The form dialog TFormFormular. One object for the program's life: every field keeps
// what the user chose; only FormCode is emptied at every show.
class TFormFormular : public DialogModel {
public:
    QString FormCode; // the finished markup; empty: nothing to insert
    int Sprache = 1;  // 0 German, anything else English
    QString EditName = QStringLiteral("MyForm");
    QString EditAction = QStringLiteral("mailto:name@example.com");
    QString Method = QStringLiteral("get");
    QString EncType = QStringLiteral("application/x-www-form-urlencoded");
    QString EditSubmit; // the onsubmit script
    bool CheckInput = true;
    bool CheckSubmit = true;
    bool CheckReset = true;
    bool CheckUpload = false;

    static QStringList methods();  // the items of Method
    static QStringList encTypes(); // the items of EncType

    void FormShow() { FormCode.clear(); }
    void MakeForm(); // OK
    // An upload needs "post" and "multipart/form-data"; without it only the encoding
    // goes back, the method stays as it is.
    void CheckUploadClick(bool checked);

    QString dialogName() const override { return QStringLiteral("TFormFormular"); }
    QStringList fieldNames() const override;
    QString field(const QString& name) const override;
    // Acts as the user on the control: ticking CheckUpload runs its handler; Method
    // and EncType take "#N" for an item or typed text.
    bool setField(const QString& name, const QString& value) override;
    void accept() override { MakeForm(); }
    QStringList resultFields() const override { return {QStringLiteral("FormCode")}; }
    void reject() override { FormCode.clear(); }
};

QString BuildFormCode(const TFormFormular& dialog);

// The positions of the input dialog's type list.
enum InputType {
    kInputText = 0,
    kInputHidden = 1,
    kInputPassword = 2,
    kInputButton = 3,
    kInputRadio = 4,
    kInputCheckbox = 5,
    kInputFile = 6,
    kInputSubmit = 7,
    kInputReset = 8,
    kInputTextarea = 9,
    kInputImage = 10,
};

// The input dialog TFormInput. One object for the program's life: the preset type
// and NotInput stay from one command to the next, the fields keep what was typed;
// each show empties HTMCode and applies the preset type's name, labels and length.
class TFormInput : public DialogModel {
public:
    int InpTyp = kInputText; // the type each show starts from; set by the commands
    int Sprache = 1;
    QString HTMCode;       // the finished markup; empty: nothing to insert
    bool NotInput = false; // "button" becomes a button element with a picture

    QString EditName = QStringLiteral("Input1");
    QString EditSize = QStringLiteral("50");
    QString EditLength = QStringLiteral("50");
    QString ComboBoxType = QStringLiteral("text"); // the type text as shown
    int ComboBoxTypeIndex = kInputText;            // -1: a typed type
    QString EditValue = QStringLiteral("Default text");
    QString EditClick = QStringLiteral("alert('Use JavaScript');");
    QString EditImage; // the picture's file name, without its folder
    // The captions of the size and length labels, which follow the type.
    QString LabelSize = QStringLiteral("Size");
    QString LabelLength = QStringLiteral("MaxLength");

    static QStringList types(); // the items of ComboBoxType
    // The picture button's file filter.
    static QString imageFilter();

    void FormShow();
    // A type chosen from the list (`index`) or typed (`index` -1, `text`): the type's
    // name preset, labels and length. The size stays, and so does InpTyp.
    void ComboBoxTypeChange(int index, const QString& text);
    void OKClick();
    void CancelClick() { HTMCode.clear(); }
    // The picture button: the chosen file's name without its folder; an empty choice
    // (cancelled) changes nothing.
    void chooseImage(const QString& chosen);

    QString dialogName() const override { return QStringLiteral("TFormInput"); }
    QStringList fieldNames() const override;
    QString field(const QString& name) const override;
    // ComboBoxType takes "#N" for an item (its presets apply) or typed text.
    bool setField(const QString& name, const QString& value) override;
    void accept() override { OKClick(); }
    QStringList resultFields() const override { return {QStringLiteral("HTMCode")}; }
    void reject() override { CancelClick(); }
};

// The control for the dialog's fields; empty for a type none of the eleven.
QString BuildHTMCode(const TFormInput& dialog);

// The two fixed selection lists.
QString selectboxCode();
QString dropdownListCode();

// The "Form" command: the form in front of the (normalised) selection, which stays.
void Form1Click(CommandContext& ctx);

// Who started the input dialog through its shared handler: the menu entry
// "Inputbox" keeps the type of the previous input command; each toolbar button
// presets its own type.
enum class InputSender {
    Inputbox1,
    ToolButtonInput,
    ToolButtonPassword,
    ToolButtonUpload,
    ToolButtonHidden
};
void Inputbox1Click(CommandContext& ctx, InputSender sender);
// These keep NotInput as the previous input command left it.
void Radiobutton1Click(CommandContext& ctx);
void CheckBox1Click(CommandContext& ctx);
void Textarea1Click(CommandContext& ctx);
// The button type, written as a button element with a picture.
void Button1Click(CommandContext& ctx);
// The fixed lists, at the selection's start.
void Selectbox1Click(CommandContext& ctx);
void Dropdownlist1Click(CommandContext& ctx);

} // namespace brelto
