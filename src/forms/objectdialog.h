#pragma once

#include "kernel/dialogmodel.h"

#include <QString>
#include <QStringList>

namespace brelto {

struct CommandContext;

// The object dialog's own texts in one language.
struct ObjectTexts {
    QString classHint, codeHint, mapHint, widthHint, heightHint, borderHint;
    QString paramNameHint, valueHint, parameterHint;
    QString typeHeading; // over the object type list
    QString add;         // ButtonAdd
    QString clear;       // Button1
    QString cancel;
};
ObjectTexts objectTexts(int language);

// The positions of the object type list.
enum ObjectType { kObjectNone = -1, kObjectFlash = 0, kObjectData, kObjectJava, kObjectActiveX };

// The object dialog TFormObject. One object for the program's life: width, height and
// the name label's caption carry over; every show clears the rest.
class TFormObject : public DialogModel {
public:
    QString ObjectTag; // the finished element; empty: nothing to insert
    int Sprache = 1;

    QString EditName;
    QString EditClass;
    QString EditCode;
    QString EditWidth = QStringLiteral("300");
    QString EditHeight = QStringLiteral("300");
    QString EditBorder;
    QString EditMap = QStringLiteral("#");
    bool EditMapEnabled = false; // only for the Data type
    // The labels whose captions are the attribute names of the three first fields.
    QString LabelName = QStringLiteral("name");
    QString LabelClass = QStringLiteral("classid");
    QString LabelCode = QStringLiteral("codebase");

    int ComboBox1 = kObjectNone; // the object type; -1: none chosen
    int ComboBox2 = -1;          // the MIME type; -1: none chosen
    QString EditPName;
    QString EditPValue;
    QString Memo1; // the parameter text, CR LF line ends

    static QStringList objectTypes(); // the items of ComboBox1
    static QStringList mimeTypes();   // the 53 items of ComboBox2

    void FormShow();
    void ClearAll();
    // Choosing an object type (`index`, -1 for none) fills the fields with its template.
    void ComboBox1Change(int index);
    // Choosing a MIME type: it goes into the Data type's "type" attribute or the Java
    // type's "codetype"; any other object type ignores it.
    void ComboBox2Change(int index);
    void ButtonAddClick(); // appends a param line of EditPName and EditPValue
    void Button1Click() { Memo1.clear(); }
    void MakeTag(); // OK
    void cancel() { ObjectTag.clear(); }

    QString dialogName() const override { return QStringLiteral("TFormObject"); }
    QStringList fieldNames() const override;
    QString field(const QString& name) const override;
    // ComboBox1 and ComboBox2 take "#N" or an item's exact text and run their handler;
    // EditMap takes nothing while it is disabled.
    bool setField(const QString& name, const QString& value) override;
    QStringList buttonNames() const override;
    bool click(const QString& name, const QString& value) override;
    void accept() override { MakeTag(); }
    QStringList resultFields() const override { return {QStringLiteral("ObjectTag")}; }
    void reject() override { cancel(); }
};

QString BuildObjectTag(const TFormObject& dialog);

// The "Object..." command: the element in front of the selection, which stays.
void Object1Click(CommandContext& ctx);

} // namespace brelto
