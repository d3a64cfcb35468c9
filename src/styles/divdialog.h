#pragma once

#include "kernel/dialogmodel.h"

#include <QString>
#include <QStringList>

namespace brelto {

struct CommandContext;
class TFormCss;

// The DIV/SPAN dialog's texts that change with the language.
struct DivTexts {
    QString cancel;
    QString notFound; // the look-up found nothing
    QString cut;      // the look-up found more than is shown; %1 is the limit
};
DivTexts divTexts(int language);

// The most text a look-up shows (UTF-16 code units). A document of thousands of
// style blocks lists the blocks that fit, and the user is told the rest was left out.
inline constexpr qsizetype kMaxLookUpLength = 1024 * 1024;

// What a look-up found in the document.
struct LookUpResult {
    bool found = false;
    QString text;     // the style blocks, or the rule from its selector to its "}"
    bool cut = false; // more was found than kMaxLookUpLength allows
};
// The rule `prefix` + the trimmed `name` ("." for a class, "#" for an ID), from the
// first place it stands in the document (letters as written) to the next "}"; with a
// blank name, every style block of the document, each followed by CR LF.
LookUpResult lookUpStyle(const QString& document, QChar prefix, const QString& name);

// The DIV and SPAN dialog TFormDIV. One object for the program's life; every showing
// starts from empty fields and the element's default style.
class TFormDIV : public DialogModel {
public:
    int Sprache = 1;
    int Typ = 0;           // 0 DIV, 1 SPAN
    QString HtmlCode;      // the finished opening tag; empty: nothing to insert
    QString HTMClose;      // "</div>" or "</span>"
    bool InfoOnly = false; // OK builds nothing
    QString Edit1;         // class
    QString Edit2;         // ID
    QString Edit3;         // style
    QString ComboBox1;     // text-align, a list item or typed text
    bool ComboBox1Enabled = true;
    QString TagName; // "<DIV>" or "<SPAN>"

    // The command's context for one showing: the look-ups read its document, put
    // their findings on its clipboard and show them in the simple text editor, and
    // "Style=" runs the style dialog through its interaction. Without it these
    // buttons do nothing.
    CommandContext* context = nullptr;

    static QStringList alignments(); // the items of ComboBox1
    static QString defaultStyle(int typ);

    void FormShow();
    void BitBtn1Click(); // OK
    void BitBtn2Click(); // Cancel
    void FormClose();    // every way the dialog closes
    void BitBtn3Click() { Edit3.clear(); }
    // "Style=": the style dialog in one-line mode; its declarations replace the style
    // field. A cancelled style dialog leaves the field as it was. `cancel` stands for
    // the user cancelling it (a script's Button1=cancel).
    void Button1Click(bool cancel = false);
    // The look-up buttons beside the class field and the ID field.
    void Edit1LookupClick() { lookUp(u'.', Edit1); }
    void Edit2LookupClick() { lookUp(u'#', Edit2); }

    QString dialogName() const override { return QStringLiteral("TFormDIV"); }
    QStringList fieldNames() const override;
    QString field(const QString& name) const override;
    bool setField(const QString& name, const QString& value) override;
    // "Button1" ("Style=", or "cancel" for its dialog cancelled), "BitBtn3" (clear),
    // "Edit1Lookup" and "Edit2Lookup".
    QStringList buttonNames() const override;
    bool click(const QString& name, const QString& value) override;
    void accept() override { BitBtn1Click(); }
    QStringList resultFields() const override { return {QStringLiteral("HtmlCode")}; }
    void reject() override { BitBtn2Click(); }

private:
    void lookUp(QChar prefix, const QString& name);
};

// The class or ID a field stands for: trimmed, one leading "#" and then one leading
// "." removed.
QString blockName(const QString& text);

// The opening tag OK builds. `id` and `cls` receive the cleaned names.
QString BuildHtmlCode(const TFormDIV& dialog, QString* id = nullptr, QString* cls = nullptr);

// "Div" and "Span": the selection ends up inside the new element.
void Div1Click(CommandContext& ctx);
void Span1Click(CommandContext& ctx);

} // namespace brelto
