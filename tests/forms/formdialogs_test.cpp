// The form and input dialogs: the markup their OK builds, the type the input commands
// remember between showings, and where the commands write.

#include "editor/textbuffer.h"
#include "forms/formdialogs.h"
#include "kernel/appstate.h"
#include "kernel/commands.h"
#include "kernel/scriptedinteraction.h"

#include "../editor/editor_test_util.h"

#include <gtest/gtest.h>

#include <functional>

namespace brelto {
namespace {

using namespace Qt::StringLiterals;

struct Field {
    QString name;
    QString value;
};

struct CommandRun {
    QString text;
    int selStart = 0;
    int selLength = 0;
    bool modified = false;
    QString error;
};

// `command` on `text` with [start, start + length) selected, the dialog filled from
// `fields` in order and then OK (or Cancel).
CommandRun runCommand(AppState& app, const std::function<void(CommandContext&)>& command,
                      const QString& text, int start, int length,
                      const std::vector<Field>& fields = {}, bool cancel = false) {
    TextBuffer editor(text);
    editor.select(start, length);
    ScriptedInteraction ui;
    for (const Field& f : fields)
        ui.setField(f.name, f.value);
    ui.setCancelDialogs(cancel);
    CommandContext ctx{editor, ui, app};
    command(ctx);
    EXPECT_LE(editor.undoDepth(), 1); // one edit at most
    return {editor.text(), editor.selStart(), editor.selLength(), editor.modified(),
            ui.fieldError()};
}

const QString kDefaultForm =
    u"\r\n<form name=\"MyForm\" action=\"mailto:name@example.com\" method=\"get\" "
    u"enctype=\"application/x-www-form-urlencoded\" >\r\n<br />My New Form \r\n<br />\r\n"
    u"<input name=\"MyInput\" type=\"text\" size=\"50\" maxlength=\"50\" value=\"Enter text\" "
    u"/>\r\n<br /><input type=\"submit\" value=\" Submit \" />\r\n"
    u"<input type=\"reset\" value=\" Reset \" />\r\n</form>\r\n"_s;

TEST(FormDialog, DefaultsWithoutScript) {
    TFormFormular d;
    d.FormShow();
    d.MakeForm();
    EXPECT_EQ(utf8(d.FormCode), utf8(kDefaultForm));
}

TEST(FormDialog, BodyPartsScriptAndQuotes) {
    struct Case {
        std::vector<Field> fields;
        QString opening; // the form tag
        QString body;    // between "<br />\r\n" and "</form>"
    };
    const QString tag = u"<form name=\"MyForm\" action=\"mailto:name@example.com\" "
                        u"method=\"%1\" enctype=\"%2\" %3>"_s;
    const QString urlEnc = u"application/x-www-form-urlencoded"_s;
    const QString upload = u"<input name=\"Upload\" type=\"file\" size=\"50\" "
                           u"maxlength=\"100000\" accept=\"text/*\" />\r\n"_s;
    const std::vector<Case> cases = {
        // Nothing ticked: an empty body.
        {{{u"CheckInput"_s, u"false"_s}, {u"CheckSubmit"_s, u"0"_s}, {u"CheckReset"_s, u"false"_s}},
         tag.arg(u"get"_s, urlEnc, QString()),
         {}},
        // The upload sets post and multipart and comes after the text field.
        {{{u"CheckSubmit"_s, u"false"_s},
          {u"CheckReset"_s, u"false"_s},
          {u"CheckUpload"_s, u"true"_s}},
         tag.arg(u"post"_s, u"multipart/form-data"_s, QString()),
         u"<input name=\"MyInput\" type=\"text\" size=\"50\" maxlength=\"50\" value=\"Enter "
         u"text\" />\r\n"_s +
             upload},
        // Unticking it restores only the encoding.
        {{{u"CheckInput"_s, u"false"_s},
          {u"CheckSubmit"_s, u"false"_s},
          {u"CheckReset"_s, u"false"_s},
          {u"CheckUpload"_s, u"true"_s},
          {u"CheckUpload"_s, u"false"_s}},
         tag.arg(u"post"_s, urlEnc, QString()),
         {}},
        // A script gets two blanks in front and ends the tag without a blank.
        {{{u"EditSubmit"_s, u"return check(this)"_s},
          {u"CheckInput"_s, u"false"_s},
          {u"CheckSubmit"_s, u"false"_s},
          {u"CheckReset"_s, u"false"_s}},
         tag.arg(u"get"_s, urlEnc, u"  onsubmit=\"return check(this)\""_s),
         {}},
        // Blanks only are no script; the list items by number; the empty method.
        {{{u"EditSubmit"_s, u" \t "_s},
          {u"Method"_s, u"#2"_s},
          {u"EncType"_s, u"#2"_s},
          {u"CheckInput"_s, u"false"_s},
          {u"CheckSubmit"_s, u"false"_s},
          {u"CheckReset"_s, u"false"_s}},
         tag.arg(QString(), u"text/plain"_s, QString()),
         {}},
        // A quote typed into a field does not end the attribute; an entity stays.
        {{{u"EditSubmit"_s, u"alert(\"&amp;\")"_s},
          {u"Method"_s, u"di\"alog"_s},
          {u"CheckInput"_s, u"false"_s},
          {u"CheckSubmit"_s, u"false"_s},
          {u"CheckReset"_s, u"false"_s}},
         tag.arg(u"di&quot;alog"_s, urlEnc, u"  onsubmit=\"alert(&quot;&amp;&quot;)\""_s),
         {}},
    };
    for (const Case& c : cases) {
        TFormFormular d;
        d.FormShow();
        for (const Field& f : c.fields)
            ASSERT_TRUE(d.setField(f.name, f.value)) << utf8(f.name);
        d.MakeForm();
        EXPECT_EQ(utf8(d.FormCode),
                  utf8(u"\r\n"_s + c.opening + u"\r\n<br />My New Form \r\n<br />\r\n"_s + c.body +
                       u"</form>\r\n"_s));
    }
}

TEST(FormDialog, FieldsAsTypedAndBadValues) {
    TFormFormular d;
    const QString longName(10000, u'n');
    ASSERT_TRUE(d.setField(u"EditName"_s, longName));
    ASSERT_TRUE(d.setField(u"EditAction"_s, QString()));
    d.MakeForm();
    EXPECT_TRUE(d.FormCode.contains(u"<form name=\""_s + longName + u"\" action=\"\" method"_s));
    // Values that fit no control are refused and change nothing.
    for (const Field& f : std::vector<Field>{{u"CheckInput"_s, u"yes"_s},
                                             {u"Method"_s, u"#3"_s},
                                             {u"EncType"_s, u"#-1"_s},
                                             {u"Sprache"_s, u"de"_s},
                                             {u"Nothing"_s, u"x"_s}})
        EXPECT_FALSE(d.setField(f.name, f.value)) << utf8(f.name);
    EXPECT_TRUE(d.CheckInput);
    EXPECT_EQ(d.Method, u"get"_s);
}

TEST(FormDialog, CommandWritesInFrontOfTheSelection) {
    struct Case {
        QString text;
        int start, length;
        bool cancel;
        QString want;
        int caret;
    };
    const std::vector<Case> cases = {
        // The caret goes behind the selected text that was written again.
        {u"a word b"_s, 2, 4, false, u"a "_s + kDefaultForm + u"word b"_s,
         6 + int(kDefaultForm.size())},
        // A selection of blanks and line ends is none: the form goes at its start.
        {u"a \r\n b"_s, 1, 4, false, u"a"_s + kDefaultForm + u" \r\n b"_s,
         1 + int(kDefaultForm.size())},
        {u"a word b"_s, 2, 4, true, u"a word b"_s, 2},
    };
    for (const Case& c : cases) {
        AppState app;
        const CommandRun r = runCommand(app, Form1Click, c.text, c.start, c.length, {}, c.cancel);
        EXPECT_EQ(utf8(r.text), utf8(c.want));
        EXPECT_EQ(r.selStart, c.caret);
        EXPECT_EQ(r.modified, !c.cancel);
    }
    // The fields are kept from one showing to the next; FormCode is not.
    AppState app;
    runCommand(app, Form1Click, {}, 0, 0, {{u"EditName"_s, u"Kept"_s}, {u"CheckUpload"_s, u"1"_s}});
    const CommandRun again = runCommand(app, Form1Click, {}, 0, 0);
    EXPECT_TRUE(again.text.contains(u"name=\"Kept\""_s));
    EXPECT_TRUE(again.text.contains(u"type=\"file\""_s));
    const CommandRun cancelled = runCommand(app, Form1Click, u"x"_s, 0, 0, {}, true);
    EXPECT_EQ(cancelled.text, u"x"_s);
    EXPECT_TRUE(app.state<TFormFormular>().FormCode.isEmpty());
}

// ---- the input dialog ----

TEST(InputDialog, EachTypeWithTheShownFields) {
    struct Case {
        QString type; // "#N" or typed
        bool notInput;
        QString want;
    };
    // After the type change: name preset, length 50 (5 for the last rows), size 50.
    const std::vector<Case> cases = {
        {u"#0"_s, false,
         u"<br />Enter text:<br /><input name=\"input1\" type=\"text\" size=\"50\" "
         u"maxlength=\"50\" value=\"Default text\" />\r\n"_s},
        {u"#1"_s, false,
         u"<br /><input name=\"hidden1\" type=\"hidden\" value=\"Default text\" />\r\n"_s},
        {u"#2"_s, false,
         u"<br />Enter password:<br /><input name=\"password1\" type=\"password\" size=\"50\" "
         u"maxlength=\"50\" />\r\n"_s},
        {u"#3"_s, false,
         u"<br /><input name=\"button1\" type=\"button\" value=\"Default text\" "
         u"onclick=\"alert('Use JavaScript');\" />\r\n"_s},
        {u"#3"_s, true,
         u"<br /><button name=\"button1\" type=\"button\" value=\"Default text\" "
         u"onclick=\"alert('Use JavaScript');\">\r\n<img src=\"pic.png\"  alt=\"Default "
         u"text\"><br />\r\n</button><br />\r\n"_s},
        {u"#4"_s, false,
         u"<br /><input name=\"radiobutton1\" type=\"radio\" value=\"Default text\" />Default "
         u"text<br />\r\n"_s},
        {u"#5"_s, false,
         u"<br /><input name=\"checkbox1\" type=\"checkbox\" value=\"Default text\" />Default "
         u"text<br />\r\n"_s},
        {u"#6"_s, false,
         u"<br />File:<br /><input name=\"file1\" type=\"file\" size=\"50\" value=\"\" />\r\n"_s},
        {u"#7"_s, false,
         u"<br /><input name=\"submit1\" type=\"submit\" value=\"Submit\" />\r\n"_s},
        {u"#8"_s, false, u"<br /><input name=\"reset1\" type=\"reset\" value=\"Reset\" />\r\n"_s},
        {u"#9"_s, false,
         u"<br /><textarea name=\"textarea1\" cols=\"50\" rows=\"5\" wrap=\"hard\">Default "
         u"text</textarea><br />\r\n"_s},
        {u"#10"_s, true, u"<br /><input type=\"image\" src=\"pic.png\" alt=\"Submit\" />\r\n"_s},
        // A typed type is compared in lower case and written as typed.
        {u"TEXT"_s, false,
         u"<br />Enter text:<br /><input name=\"textarea1\" type=\"TEXT\" size=\"50\" "
         u"maxlength=\"5\" value=\"Default text\" />\r\n"_s},
        {u"Radio"_s, false,
         u"<br /><input name=\"textarea1\" type=\"Radio\" value=\"Default text\" />Default "
         u"text<br />\r\n"_s},
        // Anything else, the untrimmed " text" included, gives nothing.
        {u"select"_s, false, {}},
        {u" text"_s, false, {}},
        {QString(), false, {}},
    };
    for (const Case& c : cases) {
        TFormInput d;
        d.NotInput = c.notInput;
        d.FormShow();
        ASSERT_TRUE(d.setField(u"EditImage"_s, u"pic.png"_s));
        ASSERT_TRUE(d.setField(u"ComboBoxType"_s, c.type));
        d.OKClick();
        EXPECT_EQ(utf8(d.HTMCode), utf8(c.want)) << utf8(c.type);
    }
}

TEST(InputDialog, TypeChangePresets) {
    struct Case {
        int index; // -1: typed
        const char16_t* name;
        const char16_t* sizeLabel;
        const char16_t* lengthLabel;
        const char16_t* length;
    };
    const std::vector<Case> cases = {
        {0, u"input1", u"Size", u"MaxLength", u"50"},
        {1, u"hidden1", u"Size", u"MaxLength", u"50"},
        {2, u"password1", u"Size", u"MaxLength", u"50"},
        {3, u"button1", u"Size", u"MaxLength", u"50"},
        {4, u"radiobutton1", u"Size", u"MaxLength", u"50"},
        {5, u"checkbox1", u"Size", u"MaxLength", u"50"},
        {6, u"file1", u"Size", u"MaxLength", u"50"},
        {7, u"submit1", u"Size", u"MaxLength", u"50"},
        {8, u"reset1", u"Size", u"MaxLength", u"50"},
        {9, u"textarea1", u"Cols", u"Rows", u"5"},
        {10, u"textarea1", u"Cols", u"Rows", u"5"},
        {-1, u"textarea1", u"Cols", u"Rows", u"5"},
    };
    TFormInput d;
    d.InpTyp = 4;
    d.FormShow();
    d.EditSize = u"12"_s;
    for (const Case& c : cases) {
        d.EditName = u"typed"_s;
        d.EditLength = u"typed"_s;
        d.ComboBoxTypeChange(c.index, u"whatever"_s);
        EXPECT_EQ(d.EditName, QString::fromUtf16(c.name)) << c.index;
        EXPECT_EQ(d.LabelSize, QString::fromUtf16(c.sizeLabel)) << c.index;
        EXPECT_EQ(d.LabelLength, QString::fromUtf16(c.lengthLabel)) << c.index;
        EXPECT_EQ(d.EditLength, QString::fromUtf16(c.length)) << c.index;
        EXPECT_EQ(d.EditSize, u"12"_s); // never preset
        EXPECT_EQ(d.ComboBoxTypeIndex, c.index);
    }
    EXPECT_EQ(d.ComboBoxType, u"whatever"_s);
    EXPECT_EQ(d.InpTyp, 4); // choosing in the dialog does not change the preset
    // "#N" outside the list is refused and changes nothing.
    for (const char16_t* bad : {u"#11", u"#-1", u"#x"})
        EXPECT_FALSE(d.setField(u"ComboBoxType"_s, QString::fromUtf16(bad)));
    EXPECT_EQ(d.ComboBoxType, u"whatever"_s);
}

TEST(InputDialog, FieldsAsTypedQuotesEscapedInAttributesOnly) {
    TFormInput d;
    d.FormShow();
    // Letters where numbers belong, blanks, an empty name: written as typed.
    ASSERT_TRUE(d.setField(u"EditSize"_s, u"wide"_s));
    ASSERT_TRUE(d.setField(u"EditLength"_s, u" "_s));
    ASSERT_TRUE(d.setField(u"EditName"_s, QString()));
    ASSERT_TRUE(d.setField(u"EditValue"_s, u"say \"hi\" & <b>"_s));
    d.OKClick();
    EXPECT_EQ(utf8(d.HTMCode),
              utf8(u"<br />Enter text:<br /><input name=\"\" type=\"text\" size=\"wide\" "
                   u"maxlength=\" \" value=\"say &quot;hi&quot; & <b>\" />\r\n"_s));
    // The radio caption and the text area's content are no attribute: as typed.
    ASSERT_TRUE(d.setField(u"ComboBoxType"_s, u"#4"_s));
    d.OKClick();
    EXPECT_TRUE(d.HTMCode.endsWith(u"value=\"say &quot;hi&quot; & <b>\" />say \"hi\" & "
                                   u"<b><br />\r\n"_s))
        << utf8(d.HTMCode);
    ASSERT_TRUE(d.setField(u"ComboBoxType"_s, u"#9"_s));
    d.OKClick();
    EXPECT_TRUE(d.HTMCode.contains(u">say \"hi\" & <b></textarea>"_s)) << utf8(d.HTMCode);
    // Button: the click script and the picture are attributes too.
    d.NotInput = true;
    ASSERT_TRUE(d.setField(u"ComboBoxType"_s, u"#3"_s));
    ASSERT_TRUE(d.setField(u"EditClick"_s, u"go(\"a\")"_s));
    ASSERT_TRUE(d.setField(u"EditImage"_s, u"my\"pic.png"_s));
    d.OKClick();
    EXPECT_TRUE(d.HTMCode.contains(u"onclick=\"go(&quot;a&quot;)\">"_s)) << utf8(d.HTMCode);
    EXPECT_TRUE(d.HTMCode.contains(u"<img src=\"my&quot;pic.png\"  alt=\"say &quot;hi"_s));
    // A 10,000-character value goes in whole.
    const QString longValue(10000, u'v');
    ASSERT_TRUE(d.setField(u"EditValue"_s, longValue));
    ASSERT_TRUE(d.setField(u"ComboBoxType"_s, u"#1"_s));
    d.OKClick();
    EXPECT_EQ(d.HTMCode.size(), 55 + 10000);
    // The picture button keeps the file's name only; a cancelled chooser nothing.
    d.chooseImage(u"/home/u/pics/b.gif"_s);
    EXPECT_EQ(d.EditImage, u"b.gif"_s);
    d.chooseImage({});
    EXPECT_EQ(d.EditImage, u"b.gif"_s);
}

// The input commands one after another on one application state, as in the window.
TEST(InputDialog, TypeAndNotInputRememberedBetweenCommands) {
    using Cmd = std::function<void(CommandContext&)>;
    const auto inputbox = [](InputSender s) -> Cmd {
        return [s](CommandContext& c) { Inputbox1Click(c, s); };
    };
    struct Step {
        Cmd command;
        std::vector<Field> fields;
        const char16_t* startsWith; // the control written
    };
    const std::vector<Step> steps = {
        // Before any input command the menu entry opens with "text".
        {inputbox(InputSender::Inputbox1), {}, u"<br />Enter text:<br /><input name=\"input1\""},
        {Textarea1Click, {}, u"<br /><textarea name=\"textarea1\""},
        // The menu entry after Textarea: the text area and its name.
        {inputbox(InputSender::Inputbox1), {}, u"<br /><textarea name=\"textarea1\""},
        // Button with a picture: the button element ...
        {Button1Click, {{u"EditImage"_s, u"b.png"_s}}, u"<br /><button name=\"button1\""},
        // ... which Checkbox keeps (NotInput unchanged) when "button" is chosen ...
        {CheckBox1Click, {{u"ComboBoxType"_s, u"#3"_s}}, u"<br /><button name=\"button1\""},
        {Radiobutton1Click, {}, u"<br /><input name=\"radiobutton1\" type=\"radio\""},
        // ... and the text-line button clears: "button" is an input element again.
        {inputbox(InputSender::ToolButtonInput),
         {{u"ComboBoxType"_s, u"#3"_s}},
         u"<br /><input name=\"button1\" type=\"button\""},
        {inputbox(InputSender::ToolButtonPassword), {}, u"<br />Enter password:"},
        {inputbox(InputSender::ToolButtonUpload), {}, u"<br />File:<br /><input name=\"file1\""},
        {inputbox(InputSender::ToolButtonHidden),
         {{u"ComboBoxType"_s, u"#0"_s}},
         u"<br />Enter text:<br /><input name=\"input1\""},
        // The type chosen in the dialog is not remembered: hidden is.
        {inputbox(InputSender::Inputbox1), {}, u"<br /><input name=\"hidden1\" type=\"hidden\""},
    };
    AppState app;
    int n = 0;
    for (const Step& s : steps) {
        const CommandRun r = runCommand(app, s.command, u"[sel]"_s, 0, 5, s.fields);
        EXPECT_TRUE(r.error.isEmpty()) << utf8(r.error);
        // The control goes in front of the selected text, which stays.
        EXPECT_TRUE(r.text.startsWith(QString::fromUtf16(s.startsWith))) << n << utf8(r.text);
        EXPECT_TRUE(r.text.endsWith(u"\r\n[sel]"_s)) << n;
        EXPECT_EQ(r.selStart, r.text.size() - 5) << n;
        EXPECT_EQ(r.selLength, 0) << n;
        ++n;
    }
    // The fields typed keep their text; the size too.
    EXPECT_EQ(app.state<TFormInput>().EditImage, u"b.png"_s);
}

TEST(InputDialog, CancelAndNothingToWrite) {
    AppState app;
    // Cancel: text and selection stay; nothing is marked changed.
    CommandRun r = runCommand(app, Radiobutton1Click, u"a word"_s, 2, 4, {}, true);
    EXPECT_EQ(r.text, u"a word"_s);
    EXPECT_EQ(r.selStart, 2);
    EXPECT_EQ(r.selLength, 4);
    EXPECT_FALSE(r.modified);
    EXPECT_TRUE(app.state<TFormInput>().HTMCode.isEmpty());
    // A typed type that is none of the eleven: OK writes nothing.
    r = runCommand(app, Radiobutton1Click, u"a word"_s, 2, 4, {{u"ComboBoxType"_s, u"week"_s}});
    EXPECT_EQ(r.text, u"a word"_s);
    EXPECT_FALSE(r.modified);
    // The Radiobutton preset came back on the next showing.
    r = runCommand(app, Radiobutton1Click, {}, 0, 0);
    EXPECT_TRUE(r.text.contains(u"type=\"radio\""_s));
}

TEST(FixedLists, AtTheSelectionStart) {
    const QString options = u"<option value=\"Option1\">This is Caption1</option>\r\n"
                            u"<option value=\"Option2\">This is Caption2</option>\r\n"
                            u"<option value=\"Option3\">This is Caption3</option>\r\n"
                            u"</select>\r\n"_s;
    const QString select =
        u"<select name=\"Selectbox1\" size=\"3\" "
        u"onchange=\"alert(this.form.Selectbox1.options[this.form.Selectbox1.selectedIndex]."
        u"value)\">\r\n"_s +
        options;
    const QString dropdown =
        u"<select name=\"Dropbox1\" size=\"1\" "
        u"onchange=\"alert(this.form.Dropbox1.options[this.form.Dropbox1.selectedIndex].value)"
        u"\">\r\n"_s +
        options;
    AppState app;
    CommandRun r = runCommand(app, Selectbox1Click, u"a word"_s, 2, 4);
    EXPECT_EQ(utf8(r.text), utf8(u"a "_s + select + u"word"_s));
    r = runCommand(app, Dropdownlist1Click, u"a word"_s, 6, 0);
    EXPECT_EQ(utf8(r.text), utf8(u"a word"_s + dropdown));
    EXPECT_EQ(r.selStart, r.text.size());
}

} // namespace
} // namespace brelto
