#pragma once

#include "kernel/dialogmodel.h"

#include <QString>
#include <array>
#include <functional>

namespace brelto {

class Interaction;

enum class LinkProtocol { Http, Mailto, Anchor, None };

// The link dialog's own texts in one language.
struct LinkTexts {
    QString caption;
    QString protocolGroup;         // GroupBox1
    QString noneCaption;           // RadioButton4
    QString cancel;                // BitBtn2
    std::array<QString, 4> hints;  // RadioButton1 ... RadioButton4
    QString externalAddressAnchor; // the Yes/No question
    QString anchorLinkText;        // the default text of the link to an anchor
    QString anchorTargetText;      // the text of the anchor itself
    QString descriptionMissing;
    QString mailInvalid;
    QString targetMissing;
};
LinkTexts linkTexts(int language);

// What the anchor builder needs, after OK has checked and cleaned the fields.
struct AnchorParts {
    LinkProtocol protocol = LinkProtocol::Http;
    QString target;      // EditName
    QString description; // EditColor
    QString title;       // EditMyTitle
    QString window;      // ComboBox1, the target window
    QString anchorLinkText;
    QString anchorTargetText;
};
// The finished link markup. Blank parts are left out where the dialog leaves them out;
// the caller makes sure that the parts OK requires are there.
QString BuildAnchor(const AnchorParts& parts);

// The protocol preset the link command guesses from the selected text: 0 no hint,
// 1 a web address, 2 a mail address, 3 an anchor.
int guessLinkTyp(const QString& selected);

// How the dialog tells and asks while it stays open.
struct LinkPrompts {
    std::function<void(const QString&)> tell;    // a plain box with OK
    std::function<bool(const QString&)> confirm; // Yes/No; true for Yes
};
LinkPrompts promptsThrough(Interaction& ui);

// The link dialog TFormSettings: one object for the program's life, so the target,
// the protocol and (after closing by the frame) the typed fields carry over.
class TFormSettings : public DialogModel {
public:
    QString LinkStart; // the finished markup; empty: nothing to insert
    int LinkTyp = 0;   // preset: 0 or 1 web, 2 mail, 3 anchor
    int DLanguage = 1; // 0 German, anything else English
    QString EditName;  // the link target
    QString EditColor; // the link text (description)
    QString EditMyTitle;
    QString ComboBox1 = QStringLiteral("_blank"); // the target window
    bool ComboBox1Enabled = true;
    bool RadioButton1 = true;  // http
    bool RadioButton2 = false; // mailto
    bool RadioButton3 = false; // anchor
    bool RadioButton4 = false; // none
    QString Label1 = QStringLiteral("Url");
    // Set at every show from the language; OK on an anchor with a description puts
    // the description here for the rest of the showing.
    QString AnchorLinkText;

    // Where the messages and the question of OK go; the link command points it at
    // its interaction for one showing. Without it nothing is shown and the question
    // is answered No.
    LinkPrompts prompts;

    static QStringList targetWindows(); // the items of ComboBox1

    LinkProtocol protocol() const;

    // Link1Click before the dialog shows: the guess from the (normalised) selection.
    void presetFromSelection(const QString& selected);
    void FormShow();
    void RadioButton1Click();
    void RadioButton2Click();
    void RadioButton3Click();
    void RadioButton4Click();
    // The user chooses protocol `n` (1 ... 4): the presets of that protocol, unless it
    // is already the chosen one, which a click on it leaves as it is.
    void chooseProtocol(int n);
    // OK: checks, cleans the fields and builds LinkStart. True when the dialog
    // closes; false leaves it open with the input as the user can now correct it.
    bool BitBtn1Click();
    // Cancel.
    void BitBtn2Click();

    QString dialogName() const override { return QStringLiteral("TFormSettings"); }
    QStringList fieldNames() const override;
    QString field(const QString& name) const override;
    // RadioButton1 ... RadioButton4 take "1" (or "true") and act as the user choosing
    // that protocol. ComboBox1 takes no text while it is disabled.
    bool setField(const QString& name, const QString& value) override;
    void accept() override { BitBtn1Click(); }
    QStringList resultFields() const override { return {QStringLiteral("LinkStart")}; }
    void reject() override { BitBtn2Click(); }

private:
    void check(LinkProtocol protocol);
};

} // namespace brelto
