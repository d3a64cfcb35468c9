#pragma once

#include "kernel/dialogmodel.h"
#include "markup/colordialogmodel.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace brelto {

class Interaction;
struct CommandContext;

// The new-table dialog's own texts in one language.
struct NewTableTexts {
    QString caption;
    QString cancel;         // BitBtn2
    QString checkBoxBehind; // its caption
    QString rowsHint;       // Label1
    QString colsHint;       // Label2
    QString widthHint;      // Label3, the table's width
    QString heightHint;     // Label4
    QString borderHint;     // Label5
    QString paddingHint;    // Label7
    QString spacingHint;    // Label8
    QString cellWidthHint;  // Label11
    QString cellHeightHint; // Label12
    QString cellAlignHint;  // Label13
    QString cellValignHint; // Label14
    QString colspanHint;    // Label16
    QString rowspanHint;    // Label17
    QString colorHint;      // Button1 (and Button2)
    QString tooLarge;       // OK with more rows and cells than the editor can take
};
NewTableTexts newTableTexts(int language);

// The most text one new table may have (UTF-16 code units). A table of 10,000 by
// 10,000 cells would be some 4.4 billion: it gets a message instead of exhausting
// memory, and so does anything the editor could not work with.
inline constexpr qint64 kMaxTableTextLength = qint64(64) * 1024 * 1024;

// The new-table dialog TFormTable. One object for the program's life, so every field
// keeps its text from one use to the next; only Tabelle is emptied at every show.
class TFormTable : public DialogModel {
public:
    QString Tabelle;       // the finished table; empty after Cancel
    bool NewTable = false; // set by the new-table command before every show
    int TLanguage = 1;     // 0 German, anything else English

    // The group "Table".
    QString EditZeile = QStringLiteral("1");  // rows
    QString EditSpalte = QStringLiteral("1"); // cells per row
    QString EditBreite;                       // width
    QString EditHoehe;                        // height
    QString ComboBox1;                        // align
    QString EditBorder = QStringLiteral("0");
    QString EditPadding = QStringLiteral("0");
    QString EditSpacing = QStringLiteral("0");
    QString EditFarbe; // bgcolor, Button2 and Panel2
    // The group "TR/TD".
    QString EditWidth;
    QString EditHeight;
    QString ComboBox2 = QStringLiteral("left"); // align
    QString ComboBox3 = QStringLiteral("top");  // valign
    QString EditColor;                          // bgcolor, Button1 and Panel1
    // Shown but disabled; they take no part in the table.
    QString EditColspan;
    QString EditRowspan;
    bool CheckBoxBehind = true;

    // Both colour buttons share it; it shows the last chosen colour again.
    ColorDialogModel ColorDialog1;

    static QStringList tableAlignments(); // the items of ComboBox1
    static QStringList cellAlignments();  // ComboBox2
    static QStringList cellVAlignments(); // ComboBox3

    // Where OK's message goes; the command points it at its interaction for one
    // showing. Without it nothing is shown.
    std::function<void(const QString&)> tell;

    void FormShow();
    // The silent repairs of OK: rows and cells that are no whole number become "1";
    // border, padding and spacing that are neither blank nor a whole number "0".
    void validate();
    // OK: validates and builds Tabelle. False, with a message and Tabelle empty, when
    // the table would be too large: the dialog stays open for smaller numbers.
    bool BitBtn1Click();
    // Cancel.
    void BitBtn2Click() { Tabelle.clear(); }
    // A colour button: the colour dialog through `ui`; on a choice its code goes into
    // EditFarbe (Button2) or EditColor (Button1). False when cancelled.
    bool Button2Click(Interaction& ui);
    bool Button1Click(Interaction& ui);

    QString dialogName() const override { return QStringLiteral("TFormTable"); }
    QStringList fieldNames() const override;
    QString field(const QString& name) const override;
    // The disabled fields (EditColspan, EditRowspan, CheckBoxBehind) take nothing.
    bool setField(const QString& name, const QString& value) override;
    void accept() override { BitBtn1Click(); }
    QStringList resultFields() const override { return {QStringLiteral("Tabelle")}; }
    void reject() override { BitBtn2Click(); }
};

// The text of a whole number (surrounding blanks allowed) as a number; nullopt for
// anything else, a number outside 32 bits included.
std::optional<int> wholeNumber(const QString& text);

// The table text of the fields: the table tag, one row block with a line break per
// row in front of all rows, every cell alike. Rows and cells are read as whole
// numbers (text that is none counts as 0, as do negative numbers). nullopt when the
// text would be longer than kMaxTableTextLength.
std::optional<QString> BuildTabelle(const TFormTable& fields);
// The length of that text, known before it is built; above kMaxTableTextLength it
// only means "too long".
qint64 TabelleLength(const TFormTable& fields);

// The new-table command: the dialog, then its table in lower case at the selection's
// start, as one undo step.
void Table1Click(CommandContext& ctx);

} // namespace brelto
