#pragma once

#include "kernel/dialogmodel.h"
#include "markup/colordialogmodel.h"
#include "markup/htmlcolor.h"

#include <QString>
#include <QStringList>
#include <array>

namespace brelto {

class Interaction;
struct CommandContext;

// The style dialog's texts that change with the language.
struct CssTexts {
    QString miscGroup;       // over the position fields
    QString backgroundGroup; // over the background fields
    QString fontGroup;
    QString borderGroup;
    QString useLinkStyles; // CheckBox1
    QString cancel;
};
CssTexts cssTexts(int language);

// One property control of the style dialog: its member name, the property it writes
// and, for the editable lists, their items.
struct CssProperty {
    const char* name;     // "ComboBoxPosition"
    const char16_t* text; // "position:"
    QStringList items;    // empty for an edit field
};
// The 21 property controls in the order they are written.
const std::array<CssProperty, 21>& cssProperties();

// One link state rule, written only when CheckBox1 is ticked.
struct CssLinkStyle {
    const char* name;         // "Edit1"
    const char16_t* selector; // "a:link {"
    const char16_t* preset;
};
const std::array<CssLinkStyle, 5>& cssLinkStyles();

// The style dialog TFormCss: one object for the program's life, so the selector, its
// kind, the property fields and the link texts carry over from one showing to the
// next. Block mode writes a whole style element; one-line mode only the declarations
// for a style attribute.
class TFormCss : public DialogModel {
public:
    QString MyStyle;      // the result; empty after Cancel
    bool OneLine = false; // set by the caller before every showing
    int Sprache = 1;      // 0 German, anything else English

    QString EditClass = QStringLiteral(".myClass");
    bool RadioButton1 = true; // Class; RadioButton2 (ID) is its opposite
    // The property controls' texts, in the order of cssProperties().
    std::array<QString, 21> properties;
    bool CheckBox1 = false; // use link styles
    std::array<QString, 5> linkStyles;
    // The colours the three preview panels show; kNoColor is the button face.
    int Panel1 = kNoColor; // background, BitBtn3
    int Panel2 = kNoColor; // text, BitBtn4
    int Panel3 = kNoColor; // border, BitBtn5

    // The colour buttons share it; it shows the last chosen colour again.
    ColorDialogModel ColorDialog1;

    TFormCss();

    QString& property(const char* name);
    const QString& property(const char* name) const;
    // Link state rules belong in a style element only: one-line mode disables the box.
    bool CheckBox1Enabled() const { return !OneLine; }

    void FormShow();
    void BitBtn1Click(); // OK
    void cancel() { MyStyle.clear(); }
    // A colour button: the colour dialog through `ui`; a chosen colour goes into the
    // field and its panel. False when cancelled.
    bool BitBtn4Click(Interaction& ui); // text colour, EditFColor
    bool BitBtn3Click(Interaction& ui); // background colour, EditBgColor
    bool BitBtn5Click(Interaction& ui); // border colour, EditBColor
    // What a colour button does with the colour the dialog gave ("#RRGGBB").
    void colorChosen(const char* button, const QString& color);

    QString dialogName() const override { return QStringLiteral("TFormCss"); }
    QStringList fieldNames() const override;
    QString field(const QString& name) const override;
    bool setField(const QString& name, const QString& value) override;
    // The colour buttons "BitBtn4", "BitBtn3", "BitBtn5" take "#RRGGBB" (the colour
    // chosen in the colour dialog) or "cancel".
    QStringList buttonNames() const override;
    bool click(const QString& name, const QString& value) override;
    void accept() override { BitBtn1Click(); }
    QStringList resultFields() const override { return {QStringLiteral("MyStyle")}; }
    void reject() override { cancel(); }
};

// The name a selector field stands for: trimmed, then one leading "#" and after it
// one leading "." removed ("#.x" gives "x", "a.b.c" stays).
QString selectorName(const QString& text);

// The style text OK builds from the fields (MyStyle). `selector` receives what the
// selector field shows afterwards (unchanged when no rule was written).
QString BuildMyStyle(const TFormCss& dialog, QString* selector = nullptr);

// "Style...": the style dialog in block mode; its element goes on lines of its own in
// front of the first "</head>" (any case), or, without one, in front of the selection.
void Font2Click(CommandContext& ctx);

} // namespace brelto
