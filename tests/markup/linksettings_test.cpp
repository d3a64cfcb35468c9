/*
 * Drives the link command from a selection in a text buffer through its dialog to the inserted
 * markup, with a scripted interaction in place of the user. A run fills the dialog's fields,
 * answers its questions and gives back the text together with the messages shown. The dialog is a
 * TFormSettings kept in the AppState, so runs that share an AppState see what the earlier one
 * left, and the table tests make a fresh one for each case. The field rules are also tried on a
 * TFormSettings alone, with no command around it.
 */
#include "markup/linksettings.h"

#include "../editor/editor_test_util.h"
#include "editor/textbuffer.h"
#include "kernel/appstate.h"
#include "kernel/scriptedinteraction.h"
#include "markup/markupcommands.h"

#include <gtest/gtest.h>

namespace brelto {
namespace {

using namespace Qt::StringLiterals;

// The messages are compared letter for letter, so their odd spelling is part of what is expected.
const QString kTargetMissing = u"Enter a URL pls!"_s;
const QString kDescriptionMissing = u"Enter a description pls."_s;
const QString kMailInvalid = u"Enter a valid email please."_s;
const QString kExternal =
    u"It seems you have entered an external Url for an internal anchor. Continue anyway?"_s;
// Stands inside the second element that an anchor link brings along, the one carrying the id the
// link points to.
const QString kAnchorTarget = u"[place this link anywhere in your page]"_s;

// One entry for setField: both parts are text, so a radio button is chosen with "1".
struct Field {
    QString name, value;
};

// An empty `shown` means that OK went through without a complaint or a question.
struct LinkRun {
    QString text;      // the document afterwards
    QStringList shown; // messages and questions, in order
};

// The link command on `text` with the first `selected` in it selected (an empty one:
// the caret at `caret`), the dialog filled from `fields` in order and then OK (or Cancel).
LinkRun runLink(AppState& app, const QString& text, const QString& selected,
                const std::vector<Field>& fields = {}, const std::vector<Answer>& answers = {},
                bool cancel = false, int caret = 0) {
    TextBuffer editor(text);
    // A non-empty `selected` has to occur in `text`, or indexOf gives -1 as the start.
    const qsizetype at = selected.isEmpty() ? caret : text.indexOf(selected);
    editor.select(int(at), int(selected.size()));
    ScriptedInteraction ui;
    // The order counts: choosing a protocol button sets presets, such as "Chapter1" in EditName
    // for RadioButton3, so a case must name the button before the fields it fills itself.
    for (const Field& f : fields)
        ui.setField(f.name, f.value);
    for (Answer a : answers)
        ui.addAnswer(a);
    ui.setCancelDialogs(cancel);
    CommandContext ctx{editor, ui, app};
    Link1Click(ctx);
    // Without this check a field that went wrong would leave the case running on other input than
    // its table says.
    EXPECT_TRUE(ui.fieldError().isEmpty()) << ui.fieldError().toStdString();
    EXPECT_LE(editor.undoDepth(), 1); // one edit at most
    return {editor.text(), ui.messages()};
}

TEST(LinkDialog, GuessFromTheSelection) {
    struct Case {
        QString selected;
        int typ;
    };
    const std::vector<Case> cases = {
        {u"word"_s, 0},           {u"http://x.de"_s, 1},
        {u"www.x.de"_s, 1},       {u"HTTP://X.DE"_s, 0}, // exact case
        {u"WWW.X.DE"_s, 0},       {u"#top"_s, 3},
        {u"http://x.de/#a"_s, 3},                              // "#" wins over the web hints
        {u"me@x.de"_s, 2},        {u"http://me@x.de/#a"_s, 2}, // any mail hint wins
        {u"mailto"_s, 2},         {u"\U0001F600 www.\u00e4.de"_s, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(guessLinkTyp(c.selected), c.typ) << utf8(c.selected);
}

// Keeps a copy of the link dialog as it was when it showed.
class PeekInteraction : public ScriptedInteraction {
public:
    // The copy is taken before the base class applies the scripted fields or the Cancel. The cast
    // to a reference throws if a dialog of another type is shown, so a wrong dialog can't pass
    // unseen.
    bool runDialog(DialogModel& model) override {
        seen = dynamic_cast<TFormSettings&>(model);
        return ScriptedInteraction::runDialog(model);
    }
    TFormSettings seen;
};

// What the dialog shows after the command has preset it and the dialog has shown.
TEST(LinkDialog, PresetsOnShowing) {
    struct Case {
        QString selected;
        LinkProtocol protocol;
        QString label, target, description, window;
        bool windowEnabled;
    };
    // A plain word is no target: it fills the description, and the target keeps what the last
    // showing left. A web or mail address fills both. "#top" becomes the description only, while
    // the target turns to "Chapter1". Three blanks count as no selection, so the description is
    // empty.
    const std::vector<Case> cases = {
        {u"word"_s, LinkProtocol::Http, u"Url"_s, u"kept"_s, u"word"_s, u"_blank"_s, true},
        {u"www.x.de"_s, LinkProtocol::Http, u"Url"_s, u"www.x.de"_s, u"www.x.de"_s, u"_blank"_s,
         true},
        {u"me@x.de"_s, LinkProtocol::Mailto, u"Mail"_s, u"me@x.de"_s, u"me@x.de"_s, u""_s, false},
        {u"#top"_s, LinkProtocol::Anchor, u"#"_s, u"Chapter1"_s, u"#top"_s, u""_s, false},
        {u"   "_s, LinkProtocol::Http, u"Url"_s, u"kept"_s, u""_s, u"_blank"_s, true},
    };
    for (const Case& c : cases) {
        AppState app;
        // The command shows this very object, so what is written through `d` is what the dialog
        // starts from.
        TFormSettings& d = app.state<TFormSettings>();
        // Left by the last showing, closed by its frame.
        d.EditName = u"kept"_s;
        d.EditMyTitle = u"old title"_s;
        d.LinkStart = u"old"_s;
        // No case expects the protocol left here, so each one proves that the command chooses the
        // protocol anew from the selection.
        d.RadioButton4Click();
        d.DLanguage = 1;
        // Both DLanguage and the German AnchorLinkText are expected to follow from this.
        app.language = kGerman;
        const QString text = u"x "_s + c.selected + u" y"_s;
        TextBuffer editor(text);
        editor.select(2, int(c.selected.size()));
        PeekInteraction ui;
        ui.setCancelDialogs(true); // look, then close
        CommandContext ctx{editor, ui, app};
        Link1Click(ctx);
        EXPECT_EQ(editor.text(), text);
        // The copy is read and not `d`, because Cancel has emptied target and description by the
        // time Link1Click returns.
        const TFormSettings& shown = ui.seen;
        EXPECT_EQ(shown.protocol(), c.protocol) << utf8(c.selected);
        EXPECT_EQ(shown.Label1, c.label) << utf8(c.selected);
        EXPECT_EQ(shown.EditName, c.target) << utf8(c.selected);
        EXPECT_EQ(shown.EditColor, c.description) << utf8(c.selected);
        EXPECT_EQ(shown.ComboBox1, c.window) << utf8(c.selected);
        EXPECT_EQ(shown.ComboBox1Enabled, c.windowEnabled) << utf8(c.selected);
        EXPECT_EQ(shown.EditMyTitle, u""_s);
        EXPECT_EQ(shown.LinkStart, u""_s);
        EXPECT_EQ(shown.DLanguage, kGerman);
        EXPECT_EQ(shown.AnchorLinkText, u"Dies ist der interner Link:"_s);
    }
}

TEST(LinkDialog, BuildsTheAnchorElement) {
    struct Case {
        const char* name;
        QString selected;
        std::vector<Field> fields;
        // The two blanks after "<a" are meant: the title has its place between them, and without a
        // title both remain. A mail link has no such place and so only one blank.
        QString want; // the link that replaces the selection
    };
    const QString crlf = u"\r\n"_s;
    // A mail target loses one leading "mailto:" in any case and then gets a new one, so a doubled
    // prefix stays doubled by one. An anchor target loses its first "#": "#s#2" gives the id "s#2"
    // and the href "#s#2". The title "Go to Chapter1" comes with choosing RadioButton3 in the
    // dialog, whatever the target becomes, and is absent when the selection alone led to the
    // anchor.
    const std::vector<Case> cases = {
        {"www without scheme",
         u"www.x.de"_s,
         {},
         u"<a  href=\"http://www.x.de\" target=\"_blank\">www.x.de</a>"_s},
        {"scheme kept",
         u"https://x.de"_s,
         {},
         u"<a  href=\"https://x.de\" target=\"_blank\">https://x.de</a>"_s},
        {"any http counts as a scheme",
         u"word"_s,
         {{u"EditName"_s, u"x.de/xhttpy"_s}},
         u"<a  href=\"x.de/xhttpy\" target=\"_blank\">word</a>"_s},
        {"ftp",
         u"word"_s,
         {{u"EditName"_s, u"ftp.x.de"_s}},
         u"<a  href=\"ftp.x.de\" target=\"_blank\">word</a>"_s},
        {"file",
         u"word"_s,
         {{u"EditName"_s, u"file:///tmp/a.htm"_s}},
         u"<a  href=\"file:///tmp/a.htm\" target=\"_blank\">word</a>"_s},
        {"title",
         u"word"_s,
         {{u"EditName"_s, u"x.de"_s}, {u"EditMyTitle"_s, u" Go "_s}},
         u"<a title=\"Go\" href=\"http://x.de\" target=\"_blank\">word</a>"_s},
        {"target window and description as typed",
         u"word"_s,
         {{u"EditName"_s, u" x.de "_s},
          {u"EditColor"_s, u"  Next  "_s},
          {u"ComboBox1"_s, u"_top"_s}},
         u"<a  href=\"http:// x.de \" target=\"_top\">Next</a>"_s},
        {"blank target window left out",
         u"word"_s,
         {{u"EditName"_s, u"x.de"_s}, {u"ComboBox1"_s, u"  "_s}},
         u"<a  href=\"http://x.de\">word</a>"_s},
        {"none",
         u"word"_s,
         {{u"RadioButton4"_s, u"1"_s}, {u"EditName"_s, u"page.htm"_s}, {u"EditColor"_s, u"Next"_s}},
         u"<a  href=\"page.htm\">Next</a>"_s},
        {"none with the target window given again",
         u"word"_s,
         {{u"RadioButton4"_s, u"1"_s},
          {u"EditName"_s, u"page.htm"_s},
          {u"ComboBox1"_s, u"_self"_s}},
         u"<a  href=\"page.htm\" target=\"_self\">word</a>"_s},
        {"mail", u"me@x.de"_s, {}, u"<a href=\"mailto:me@x.de\">me@x.de</a>"_s},
        {"mail prefix in capitals removed once",
         u"MAILTO:me@x.de"_s,
         {{u"EditName"_s, u"MAILTO:mailto:me@x.de"_s}},
         u"<a href=\"mailto:mailto:me@x.de\">MAILTO:me@x.de</a>"_s},
        {"mail ignores title and window",
         u"me@x.de"_s,
         {{u"EditMyTitle"_s, u"T"_s}, {u"EditColor"_s, u" me "_s}},
         u"<a href=\"mailto:me@x.de\"> me </a>"_s},
        {"anchor from #",
         u"#top"_s,
         {},
         u"<a  href=\"#Chapter1\">#top</a>"_s + crlf + u"<a id=\"Chapter1\" name=\"Chapter1\">"_s +
             kAnchorTarget + u"</a>"_s + crlf},
        {"anchor chosen in the dialog, first # removed",
         u""_s,
         {{u"RadioButton3"_s, u"1"_s}, {u"EditName"_s, u"#s#2"_s}},
         u"<a title=\"Go to Chapter1\" href=\"#s#2\">This is an anchor:</a>"_s + crlf +
             u"<a id=\"s#2\" name=\"s#2\">"_s + kAnchorTarget + u"</a>"_s + crlf},
        {"emoji and combining marks go in as typed",
         u"\U0001F600 e\u0301"_s,
         {{u"EditName"_s, u"x.de/\u00e4"_s}},
         u"<a  href=\"http://x.de/\u00e4\" target=\"_blank\">\U0001F600 e\u0301</a>"_s},
    };
    for (const Case& c : cases) {
        AppState app;
        // The caret 3, just behind "<p>", counts only for the case with nothing selected; the
        // others are found by their text.
        const LinkRun r =
            runLink(app, u"<p>"_s + c.selected + u"</p>"_s, c.selected, c.fields, {}, false, 3);
        EXPECT_EQ(utf8(r.text), utf8(u"<p>"_s + c.want + u"</p>"_s)) << c.name;
        EXPECT_TRUE(r.shown.isEmpty()) << c.name;
        // A successful OK empties target and description for the next use.
        EXPECT_EQ(app.state<TFormSettings>().EditName, u""_s) << c.name;
        EXPECT_EQ(app.state<TFormSettings>().EditColor, u""_s) << c.name;
    }
}

// A refused OK must leave the document alone and name what is missing. The web check doesn't stop
// at the first gap: with both fields empty it reports the target and then the description. Blanks
// and tabs count as empty, and so does an anchor target of " # ", of which only blanks are left
// once the "#" is gone.
TEST(LinkDialog, IncompleteInputInsertsNothing) {
    struct Case {
        const char* name;
        QString selected;
        std::vector<Field> fields;
        QStringList shown;
    };
    const std::vector<Case> cases = {
        {"web with both fields empty", u""_s, {}, {kTargetMissing, kDescriptionMissing}},
        {"web without target", u"word"_s, {}, {kTargetMissing}},
        {"web with blank description",
         u""_s,
         {{u"EditName"_s, u"x.de"_s}, {u"EditColor"_s, u" \t"_s}},
         {kDescriptionMissing}},
        {"none without target", u"word"_s, {{u"RadioButton4"_s, u"1"_s}}, {kTargetMissing}},
        {"mail without @",
         u"word"_s,
         {{u"RadioButton2"_s, u"1"_s}, {u"EditName"_s, u"me.x.de"_s}},
         {kMailInvalid}},
        {"mail without description",
         u""_s,
         {{u"RadioButton2"_s, u"1"_s}, {u"EditName"_s, u"me@x.de"_s}},
         {kDescriptionMissing}},
        {"anchor without target",
         u"word"_s,
         {{u"RadioButton3"_s, u"1"_s}, {u"EditName"_s, u" # "_s}},
         {kTargetMissing}},
        // A selection of blanks is no selection: the description is empty.
        {"blanks selected", u"   "_s, {{u"EditName"_s, u"x.de"_s}}, {kDescriptionMissing}},
    };
    for (const Case& c : cases) {
        AppState app;
        const QString text = u"a"_s + c.selected + u"b"_s;
        const LinkRun r = runLink(app, text, c.selected, c.fields);
        EXPECT_EQ(r.text, text) << c.name;
        EXPECT_EQ(r.shown, c.shown) << c.name;
        // LinkStart is the markup that gets inserted, so it must stay empty when the input is
        // refused.
        EXPECT_EQ(app.state<TFormSettings>().LinkStart, u""_s) << c.name;
    }
}

TEST(LinkDialog, ExternalAddressForAnAnchorAsks) {
    // The button comes first, since choosing it would overwrite the target and description given
    // after it.
    const std::vector<Field> fields = {
        {u"RadioButton3"_s, u"1"_s}, {u"EditName"_s, u"www.x.de#sec"_s}, {u"EditColor"_s, u"Go"_s}};
    {
        AppState app;
        const LinkRun r = runLink(app, u"ab"_s, u""_s, fields, {Answer::No});
        EXPECT_EQ(r.text, u"ab"_s);
        EXPECT_EQ(r.shown, QStringList{kExternal});
        EXPECT_EQ(app.state<TFormSettings>().EditName, u"www.x.de#sec"_s); // untouched, still open
    }
    {
        AppState app;
        const LinkRun r = runLink(app, u""_s, u""_s, fields, {Answer::Yes});
        EXPECT_EQ(utf8(r.text), utf8(u"<a title=\"Go to Chapter1\" href=\"#www.x.desec\">Go</a>\r\n"
                                     u"<a id=\"www.x.desec\" name=\"www.x.desec\">"_s +
                                     kAnchorTarget + u"</a>\r\n"_s));
        EXPECT_EQ(r.shown, QStringList{kExternal});
    }
}

TEST(LinkDialog, MessagesInGerman) {
    AppState app;
    app.language = kGerman;
    LinkRun r = runLink(app, u""_s, u""_s);
    EXPECT_EQ(r.shown, (QStringList{u"Geben Sie bitte ein Ziel für den Link an!"_s,
                                    u"Bitte eine Beschreibung eingeben."_s}));
    // Only one message here, although the description is empty too: unlike the web check, the mail
    // check stops at an invalid address.
    r = runLink(app, u""_s, u""_s, {{u"RadioButton2"_s, u"1"_s}});
    EXPECT_EQ(r.shown, QStringList{u"Bitte geben Sie eine gültige Emailadresse ein."_s});
    // The anchor needs no typing, as its button presets target and description. The title stays
    // English even in German.
    r = runLink(app, u""_s, u""_s, {{u"RadioButton3"_s, u"1"_s}});
    EXPECT_EQ(utf8(r.text),
              utf8(u"<a title=\"Go to Chapter1\" href=\"#Chapter1\">Dies ist der "
                   u"interner Link:</a>\r\n<a id=\"Chapter1\" name=\"Chapter1\">"
                   u"[plazieren Sie diesen Anchor irgendwo auf Ihrer Seite]</a>\r\n"_s));
}

TEST(LinkDialog, CancelAndWhatCarriesOver) {
    AppState app;
    // Refers to the dialog inside `app`, so it shows the state after each of the runs below.
    TFormSettings& d = app.state<TFormSettings>();
    // Cancel empties target and description and inserts nothing.
    LinkRun r = runLink(app, u"word"_s, u"word"_s, {}, {}, true);
    EXPECT_EQ(r.text, u"word"_s);
    EXPECT_EQ(d.EditName, u""_s);
    EXPECT_EQ(d.EditColor, u""_s);

    // The protocol and the target window carry over; the mail protocol disabled the
    // window list, which "none" leaves disabled.
    r = runLink(app, u"me@x.de"_s, u"me@x.de"_s);
    EXPECT_TRUE(d.RadioButton2);
    // Clicked on the kept dialog directly, between two runs, so no showing presets anything in
    // between.
    d.RadioButton4Click();
    EXPECT_FALSE(d.setField(u"ComboBox1"_s, u"_top"_s));
    EXPECT_FALSE(d.ComboBox1Enabled);
    d.RadioButton1Click();
    EXPECT_TRUE(d.setField(u"ComboBox1"_s, u"_top"_s));

    // A result given directly stands for the user's choice.
    r = runLink(app, u"word"_s, u"word"_s, {{u"LinkStart"_s, u"<a>x</a>"_s}});
    // Showing the dialog clears LinkStart, so this also proves that the scripted fields are
    // applied after the presets.
    EXPECT_EQ(r.text, u"<a>x</a>"_s);
}

TEST(LinkDialog, Fields) {
    TFormSettings d;
    EXPECT_EQ(d.fieldNames(),
              (QStringList{u"LinkStart"_s, u"LinkTyp"_s, u"DLanguage"_s, u"EditName"_s,
                           u"EditColor"_s, u"EditMyTitle"_s, u"ComboBox1"_s, u"RadioButton1"_s,
                           u"RadioButton2"_s, u"RadioButton3"_s, u"RadioButton4"_s}));
    // "true" is taken like "1", but the field reads back as "1".
    EXPECT_TRUE(d.setField(u"RadioButton3"_s, u"true"_s));
    EXPECT_EQ(d.field(u"RadioButton3"_s), u"1"_s);
    EXPECT_EQ(d.field(u"RadioButton1"_s), u"0"_s);
    EXPECT_EQ(d.field(u"EditName"_s), u"Chapter1"_s);
    // A radio button can't be switched off by "0", only by choosing another one. LinkTyp takes no
    // text that isn't a number, and the window list is disabled because the anchor protocol is
    // chosen at this point.
    for (const Field& bad : std::vector<Field>{{u"RadioButton1"_s, u"0"_s},
                                               {u"RadioButton5"_s, u"1"_s},
                                               {u"LinkTyp"_s, u"x"_s},
                                               {u"ComboBox1"_s, u"_top"_s}, // disabled
                                               {u"Unknown"_s, u""_s}})
        EXPECT_FALSE(d.setField(bad.name, bad.value)) << utf8(bad.name);
    // The refused calls must not have moved the choice.
    EXPECT_TRUE(d.RadioButton3);
    // Choosing the protocol already chosen changes nothing; another one sets its presets.
    d.EditName = u"typed"_s;
    EXPECT_TRUE(d.setField(u"RadioButton3"_s, u"1"_s));
    EXPECT_EQ(d.EditName, u"typed"_s);
    EXPECT_TRUE(d.setField(u"RadioButton1"_s, u"1"_s));
    EXPECT_EQ(d.ComboBox1, u"_blank"_s);
    EXPECT_TRUE(d.ComboBox1Enabled);
    EXPECT_EQ(d.Label1, u"Url"_s);
}

} // namespace
} // namespace brelto
