#pragma once

#include "kernel/dialogmodel.h"

#include <QString>
#include <QStringList>
#include <array>

namespace brelto {

struct CommandContext;

// The special-character dialog's texts that change with the language.
struct SpecialTexts {
    QString caption;
    QString keyCode; // BitBtn3 and the label of Edit1
    QString close;   // BitBtn2
};
SpecialTexts specialTexts(int language);

// One character button of the toolbar.
struct SpecialButton {
    const char16_t* caption; // also its name for a script
    const char16_t* entity;
};
const std::array<SpecialButton, 24>& specialButtons();

// The special-character dialog TFormSpecial. One object for the program's life: the
// sample area keeps what the user typed; the code field starts empty at every show.
class TFormSpecial : public DialogModel {
public:
    int Language = 1;
    QString sCode; // the text to insert; set by OK
    QString Edit1; // the code field
    // The sample area and its selection (UTF-16 code units, CR LF line ends).
    QString SynMemo1 = QStringLiteral("£ € ‰ ™ ¥ ± ° ¶ » ¼ ½ ¾\r\n† ¢ © « ® ¿ ƒ ™ • µ $");
    int SelStart = 0;
    int SelLength = 0;

    void FormShow();
    void BitBtnOkClick(); // OK: the code field, trimmed
    void cancel() { sCode.clear(); }
    // A character button: its entity replaces the code field. False for no such button.
    bool characterClick(const QString& caption);
    // "Key code": the reference of the first character of the sample selection goes
    // into the code field and sCode; nothing without a selection.
    void BitBtn3Click();

    QString dialogName() const override { return QStringLiteral("TFormSpecial"); }
    QStringList fieldNames() const override;
    QString field(const QString& name) const override;
    // "SynMemo1.Sel" takes "START[,LENGTH]" within the sample text.
    bool setField(const QString& name, const QString& value) override;
    // The character buttons by caption, and "BitBtn3".
    QStringList buttonNames() const override;
    bool click(const QString& name, const QString& value) override;
    void accept() override { BitBtnOkClick(); }
    QStringList resultFields() const override { return {QStringLiteral("sCode")}; }
    void reject() override { cancel(); }
};

// "Sonderzeichen": the selection collapses to its start; on OK the code goes there.
void Sonderzeichen1Click(CommandContext& ctx);

} // namespace brelto
