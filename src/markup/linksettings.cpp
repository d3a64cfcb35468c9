/*
 * Turns what the link dialog holds into HTML for a link. A selection in the text may preset the
 * fields and LinkTyp; FormShow then picks the protocol from LinkTyp, and the radio button handlers
 * set up the fields that go with it. On OK, BitBtn1Click checks and tidies the fields, hands them
 * to BuildAnchor and leaves the markup in LinkStart, where an empty text means no link. Scripts
 * reach the same state by name through field and setField, which follow the same handlers as
 * clicks on the radio buttons.
 */
#include "markup/linksettings.h"

#include "editor/textutil.h"
#include "kernel/interaction.h"
#include "lang/messages.h"

namespace brelto {
namespace {

bool isBlank(const QString& s) {
    return s.trimmed().isEmpty();
}

// Removes the first occurrence of `term`; the rest of the text stays as it is.
void removeFirst(QString& text, const QString& term, bool matchCase) {
    const qsizetype at = indexOfTerm(text, term, 0, matchCase);
    if (at >= 0) text.remove(at, term.size());
}

// The whole attribute, or nothing for a blank title, so that no empty title appears in the link.
QString titlePart(const QString& title) {
    if (isBlank(title)) return {};
    return QStringLiteral("title=\"") + title.trimmed() + u'"';
}

const QString kCrLf = QStringLiteral("\r\n");

} // namespace

// The German text stands first in each pair, the English second. The texts are built anew on each
// call, so a changed DLanguage counts from the next call on.
LinkTexts linkTexts(int language) {
    const Tr2 t{language};
    LinkTexts texts;
    texts.caption = t(u"HTML Link erstellen", u"Create link");
    texts.protocolGroup = t(u"Protokoll", u"Protocol");
    texts.noneCaption = t(u"ohne", u"none");
    texts.cancel = t(u"Abbrechen", u"Cancel");
    texts.hints = {t(u"Verlinken auf URL", u"Link to URL"), t(u"Maillink", u"Mail link"),
                   t(u"Kapitel/Abschnitt der aktuellen Seite verlinken",
                     u"Link to chapter of the current document"),
                   t(u"Ohne Angaben", u"No specification")};
    texts.externalAddressAnchor =
        t(u"Es scheint, Sie haben eine externe URL für einen internen Anchor angegeben. "
          u"Trotzdem fortfahren?",
          u"It seems you have entered an external Url for an internal anchor. Continue anyway?");
    texts.anchorLinkText = t(u"Dies ist der interner Link:", u"This is an anchor:");
    texts.anchorTargetText = t(u"[plazieren Sie diesen Anchor irgendwo auf Ihrer Seite]",
                               u"[place this link anywhere in your page]");
    texts.descriptionMissing = t(u"Bitte eine Beschreibung eingeben.", u"Enter a description pls.");
    texts.mailInvalid =
        t(u"Bitte geben Sie eine gültige Emailadresse ein.", u"Enter a valid email please.");
    texts.targetMissing = t(u"Geben Sie bitte ein Ziel für den Link an!", u"Enter a URL pls!");
    return texts;
}

// Puts the parts together without checking them; BitBtn1Click has done that before. A blank title
// or window leaves its attribute out.
QString BuildAnchor(const AnchorParts& p) {
    switch (p.protocol) {
    case LinkProtocol::Anchor:
        // Two elements on two lines: the link and the place it jumps to, tied together by the
        // target. "Chapter1" gives the href "#Chapter1" and the id "Chapter1", so the target must
        // come without its own "#".
        return QStringLiteral("<a ") + titlePart(p.title) + QStringLiteral(" href=\"#") + p.target +
               QStringLiteral("\">") + p.anchorLinkText + QStringLiteral("</a>") + kCrLf +
               QStringLiteral("<a id=\"") + p.target + QStringLiteral("\" name=\"") + p.target +
               QStringLiteral("\">") + p.anchorTargetText + QStringLiteral("</a>") + kCrLf;
    case LinkProtocol::Mailto:
        // Mail links carry neither title nor target window.
        return QStringLiteral("<a href=\"mailto:") + p.target + QStringLiteral("\">") +
               p.description + QStringLiteral("</a>");
    case LinkProtocol::Http:
    case LinkProtocol::None:
        break;
    }
    const bool web = p.protocol == LinkProtocol::Http;
    const bool hasScheme = web && (p.target.contains(QLatin1String("http")) ||
                                   p.target.contains(QLatin1String("ftp")) ||
                                   p.target.contains(QLatin1String("file")));
    const QString windowPart =
        isBlank(p.window) ? QString() : QStringLiteral(" target=\"") + p.window + u'"';
    return QStringLiteral("<a ") + titlePart(p.title) +
           (web && !hasScheme ? QStringLiteral(" href=\"http://") : QStringLiteral(" href=\"")) +
           p.target + u'"' + windowPart + u'>' + p.description.trimmed() + QStringLiteral("</a>");
}

// 1 is web, 2 mail, 3 anchor, the numbers LinkTyp and the radio buttons use; 0 means no hint.
int guessLinkTyp(const QString& s) {
    // Tested in this order, a later hit winning: any mail hint makes a mail link,
    // else a "#" an anchor, else "http" or "www." a web link.
    int typ = 0;
    if (s.contains(QLatin1String("http"))) typ = 1;
    if (s.contains(QLatin1String("www."))) typ = 1;
    // A web address with a "#" in it is first 1, then 3, and stays an anchor unless a mail hint
    // follows.
    if (s.contains(u'#')) typ = 3;
    if (s.contains(u'@')) typ = 2;
    if (s.contains(QLatin1String("mailto"))) typ = 2;
    return typ;
}

// Both functions hold a reference to `ui`, which must outlive the prompts returned.
LinkPrompts promptsThrough(Interaction& ui) {
    return {
        [&ui](const QString& text) { ui.message(text, MessageKind::Plain); },
        [&ui](const QString& text) { return ui.question(text, Buttons::YesNo) == Answer::Yes; }};
}

QStringList TFormSettings::targetWindows() {
    return {QStringLiteral("_blank"), QStringLiteral("_self"), QStringLiteral("_top"),
            QStringLiteral("_parent")};
}

// Http is the fallback: it is also the answer when no button is set.
LinkProtocol TFormSettings::protocol() const {
    if (RadioButton2) return LinkProtocol::Mailto;
    if (RadioButton3) return LinkProtocol::Anchor;
    if (RadioButton4) return LinkProtocol::None;
    return LinkProtocol::Http;
}

// Writes all four flags at once, so that exactly one button is on afterwards.
void TFormSettings::check(LinkProtocol p) {
    RadioButton1 = p == LinkProtocol::Http;
    RadioButton2 = p == LinkProtocol::Mailto;
    RadioButton3 = p == LinkProtocol::Anchor;
    RadioButton4 = p == LinkProtocol::None;
}

// Call before FormShow, which reads the LinkTyp set here. It starts at 0, so a hint from an
// earlier selection does not carry over; the selection itself becomes the description, an empty
// one clearing it.
void TFormSettings::presetFromSelection(const QString& selected) {
    LinkTyp = 0;
    const int typ = selected.isEmpty() ? 0 : guessLinkTyp(selected);
    EditColor = selected;
    if (typ == 1 || typ == 3) {
        LinkTyp = typ;
        RadioButton1Click();
        EditName = selected;
    } else if (typ == 2) {
        LinkTyp = 2;
        RadioButton2Click();
        EditName = selected;
    }
    // Without a hint the target keeps what the last use left in it.
}

void TFormSettings::FormShow() {
    LinkStart.clear();
    if (LinkTyp == 2)
        RadioButton2Click();
    else if (LinkTyp == 3)
        RadioButton3Click();
    else
        RadioButton1Click();
    // Cleared after the handlers have run, so the title that RadioButton3Click presets does not
    // survive the showing; it appears when the anchor is chosen later.
    EditMyTitle.clear();
    // Set afresh because BitBtn1Click may have replaced it with the last description.
    AnchorLinkText = linkTexts(DLanguage).anchorLinkText;
}

void TFormSettings::RadioButton1Click() {
    check(LinkProtocol::Http);
    // While this is set, setField accepts a target window; the mail and anchor handlers turn it
    // off.
    ComboBox1Enabled = true;
    ComboBox1 = targetWindows().front();
    Label1 = QStringLiteral("Url");
}

void TFormSettings::RadioButton2Click() {
    check(LinkProtocol::Mailto);
    Label1 = QStringLiteral("Mail");
    // BuildAnchor gives mail links no window, so none is left standing in the field.
    ComboBox1.clear();
    ComboBox1Enabled = false;
}

// Overwrites the target and the title with a sample, whatever was typed there.
void TFormSettings::RadioButton3Click() {
    check(LinkProtocol::Anchor);
    Label1 = QStringLiteral("#");
    EditName = QStringLiteral("Chapter1");
    ComboBox1.clear();
    ComboBox1Enabled = false;
    EditMyTitle = QStringLiteral("Go to Chapter1");
}

// Leaves target and description alone. Coming from Http, a window can still be set afterwards;
// coming from mail or anchor, it cannot.
void TFormSettings::RadioButton4Click() {
    check(LinkProtocol::None);
    Label1 = QStringLiteral("Url");
    ComboBox1.clear(); // enabled or not, as the last protocol left it
}

void TFormSettings::chooseProtocol(int n) {
    const LinkProtocol chosen = n == 2   ? LinkProtocol::Mailto
                                : n == 3 ? LinkProtocol::Anchor
                                : n == 4 ? LinkProtocol::None
                                         : LinkProtocol::Http;
    // Choosing the current protocol again must not run its handler: a second choice of the anchor
    // would put "Chapter1" over the typed target.
    if (chosen == protocol()) return;
    switch (chosen) {
    case LinkProtocol::Http:
        RadioButton1Click();
        break;
    case LinkProtocol::Mailto:
        RadioButton2Click();
        break;
    case LinkProtocol::Anchor:
        RadioButton3Click();
        break;
    case LinkProtocol::None:
        RadioButton4Click();
        break;
    }
}

// True when the markup is in LinkStart; the input fields are then emptied. On false LinkStart
// stays as it was and the fields remain for correction, though a "#" or "mailto:" may already be
// gone from the target.
bool TFormSettings::BitBtn1Click() {
    const LinkTexts texts = linkTexts(DLanguage);
    // Without a `tell` function the message is dropped, but the check still fails.
    const auto tell = [this](const QString& text) {
        if (prompts.tell) prompts.tell(text);
    };
    // Target, description and link text follow after the switch, since the checks below still
    // change them.
    AnchorParts parts;
    parts.protocol = protocol();
    parts.title = EditMyTitle;
    parts.window = ComboBox1;
    parts.anchorTargetText = texts.anchorTargetText;

    switch (parts.protocol) {
    case LinkProtocol::Anchor:
        // Without a `confirm` function the answer counts as no.
        if (EditName.contains(QLatin1String("www.")) &&
            !(prompts.confirm && prompts.confirm(texts.externalAddressAnchor)))
            return false;
        // BuildAnchor writes the "#" itself. Removed before the blank test, so that a lone "#"
        // counts as a missing target.
        removeFirst(EditName, QStringLiteral("#"), true);
        // A description is optional here; without one the link keeps the standard text from
        // FormShow.
        if (!isBlank(EditColor)) AnchorLinkText = EditColor;
        if (isBlank(EditName)) {
            tell(texts.targetMissing);
            return false;
        }
        break;
    case LinkProtocol::Http:
    case LinkProtocol::None:
        if (isBlank(EditName) || isBlank(EditColor)) {
            // With both fields blank both messages come, the target's first.
            if (isBlank(EditName)) tell(texts.targetMissing);
            if (isBlank(EditColor)) tell(texts.descriptionMissing);
            return false;
        }
        break;
    case LinkProtocol::Mailto:
        if (!EditName.contains(u'@')) {
            tell(texts.mailInvalid);
            return false;
        }
        // BuildAnchor adds the prefix again, so one left here would stand twice; "MAILTO:" goes
        // too, as case is ignored.
        removeFirst(EditName, QStringLiteral("mailto:"), false);
        if (isBlank(EditColor)) {
            tell(texts.descriptionMissing);
            return false;
        }
        break;
    }
    parts.target = EditName;
    parts.description = EditColor;
    parts.anchorLinkText = AnchorLinkText;
    LinkStart = BuildAnchor(parts);
    EditName.clear();
    EditColor.clear();
    return true;
}

// Empties LinkStart too, so that no markup from an earlier OK is taken for a new link.
void TFormSettings::BitBtn2Click() {
    LinkStart.clear();
    EditName.clear();
    EditColor.clear();
}

QStringList TFormSettings::fieldNames() const {
    return {QStringLiteral("LinkStart"),    QStringLiteral("LinkTyp"),
            QStringLiteral("DLanguage"),    QStringLiteral("EditName"),
            QStringLiteral("EditColor"),    QStringLiteral("EditMyTitle"),
            QStringLiteral("ComboBox1"),    QStringLiteral("RadioButton1"),
            QStringLiteral("RadioButton2"), QStringLiteral("RadioButton3"),
            QStringLiteral("RadioButton4")};
}

// An unknown name gives an empty text, just as an empty field does.
QString TFormSettings::field(const QString& name) const {
    const auto flag = [](bool b) { return b ? QStringLiteral("1") : QStringLiteral("0"); };
    if (name == QLatin1String("LinkStart")) return LinkStart;
    if (name == QLatin1String("LinkTyp")) return QString::number(LinkTyp);
    if (name == QLatin1String("DLanguage")) return QString::number(DLanguage);
    if (name == QLatin1String("EditName")) return EditName;
    if (name == QLatin1String("EditColor")) return EditColor;
    if (name == QLatin1String("EditMyTitle")) return EditMyTitle;
    if (name == QLatin1String("ComboBox1")) return ComboBox1;
    if (name == QLatin1String("RadioButton1")) return flag(RadioButton1);
    if (name == QLatin1String("RadioButton2")) return flag(RadioButton2);
    if (name == QLatin1String("RadioButton3")) return flag(RadioButton3);
    if (name == QLatin1String("RadioButton4")) return flag(RadioButton4);
    return {};
}

// False means the value was refused: an unknown name, a number that does not parse, a disabled
// window field or a button that cannot be chosen that way.
bool TFormSettings::setField(const QString& name, const QString& value) {
    if (name == QLatin1String("LinkStart")) {
        LinkStart = value;
        return true;
    }
    // Does not move the radio buttons by itself; the next FormShow acts on it.
    if (name == QLatin1String("LinkTyp")) return parseInt(value, &LinkTyp);
    if (name == QLatin1String("DLanguage")) return parseInt(value, &DLanguage);
    if (name == QLatin1String("EditName")) {
        EditName = value;
        return true;
    }
    if (name == QLatin1String("EditColor")) {
        EditColor = value;
        return true;
    }
    if (name == QLatin1String("EditMyTitle")) {
        EditMyTitle = value;
        return true;
    }
    if (name == QLatin1String("ComboBox1")) {
        if (!ComboBox1Enabled) return false;
        ComboBox1 = value;
        return true;
    }
    // A radio button can only be chosen, as a click does; it is unchecked by choosing
    // another one.
    if (!name.startsWith(QLatin1String("RadioButton"))) return false;
    if (value != QLatin1String("1") && value != QLatin1String("true")) return false;
    // "RadioButton" has 11 characters, so 12 leaves room for one digit. "RadioButton12" has 13 and
    // is refused, rather than read as button 2 by its last digit.
    if (name.size() != 12) return false;
    const int n = name.back().digitValue();
    // Also catches a last character that is no digit, for which digitValue gives -1.
    if (n < 1 || n > 4) return false;
    chooseProtocol(n);
    return true;
}

} // namespace brelto
