// The object dialog: the element its OK builds, the templates of the object types,
// the parameter list, and what a showing keeps.

#include "editor/textbuffer.h"
#include "forms/objectdialog.h"
#include "kernel/appstate.h"
#include "kernel/commands.h"
#include "kernel/scriptedinteraction.h"

#include "../editor/editor_test_util.h"

#include <gtest/gtest.h>

namespace brelto {
namespace {

using namespace Qt::StringLiterals;

struct Field {
    QString name;
    QString value;
};

// A freshly shown dialog, filled from `fields` in order ("!NAME" presses a button).
TFormObject filled(const std::vector<Field>& fields) {
    TFormObject d;
    d.FormShow();
    for (const Field& f : fields) {
        const bool ok =
            f.name.startsWith(u'!') ? d.click(f.name.mid(1), f.value) : d.setField(f.name, f.value);
        EXPECT_TRUE(ok) << utf8(f.name) << '=' << utf8(f.value);
    }
    return d;
}

TEST(ObjectDialog, TheElementOkBuilds) {
    struct Case {
        std::vector<Field> fields;
        QString want;
    };
    const QString flashTemplate =
        u"<param name=\"movie\" value=\"MyFlash.swf\">\r\n"
        u"    <param name=\"quality\" value=\"high\">\r\n"
        u"    <param name=\"scale\" value=\"exactfit\">\r\n"
        u"    <param name=\"menu\" value=\"true\">\r\n"
        u"    <param name=\"bgcolor\" value=\"#000000\">\r\n"
        u"    <embed src=\"MyFlash.swf\" quality=\"high\" scale=\"exactfit\" menu=\"false\"\r\n"
        u"           bgcolor=\"#000000\" width=\"300\" height=\"300\" swLiveConnect=\"false\"\r\n"
        u"           type=\"application/x-shockwave-flash\"\r\n"
        u"           pluginspage=\"http://www.macromedia.com/shockwave/download/download.cgi?"
        u"P1_Prod_Version=ShockwaveFlash\">\r\n"
        u"    </embed>\r\n"_s;
    const std::vector<Case> cases = {
        // OK right after opening.
        {{}, u"\r\n<object width=\"300\" height=\"300\">\r\n</object>\r\n"_s},
        // Java with another size: the applet line takes it.
        {{{u"EditWidth"_s, u"200"_s}, {u"EditHeight"_s, u"100"_s}, {u"ComboBox1"_s, u"#2"_s}},
         u"\r\n<object codetype=\"application/java-vm\" classid=\"java:myJava.class\" "
         u"width=\"200\" height=\"100\">\r\n<applet code=\"myJava.class\" width=\"200\" "
         u"height=\"100\" alt=\"Java-Applet\">\r\n</applet>\r\n</object>\r\n"_s},
        // Java and a MIME type: the codetype.
        {{{u"ComboBox1"_s, u"Java"_s}, {u"ComboBox2"_s, u"application/java"_s}},
         u"\r\n<object codetype=\"application/java\" classid=\"java:myJava.class\" "
         u"width=\"300\" height=\"300\">\r\n<applet code=\"myJava.class\" width=\"300\" "
         u"height=\"300\" alt=\"Java-Applet\">\r\n</applet>\r\n</object>\r\n"_s},
        // Data and "text/html": the type attribute; a map field left at "#": no usemap.
        {{{u"ComboBox1"_s, u"#1"_s}, {u"ComboBox2"_s, u"text/html"_s}, {u"EditMap"_s, u" # "_s}},
         u"\r\n<object data=\"MyFile.txt\" type=\"text/html\" width=\"300\" height=\"300\">\r\n"
         u"<param name=\"src\" value=\"MyFile.txt\">\r\n</object>\r\n"_s},
        // The map emptied: an empty usemap, after the border.
        {{{u"ComboBox1"_s, u"#1"_s}, {u"EditBorder"_s, u"0"_s}, {u"EditMap"_s, QString()}},
         u"\r\n<object data=\"MyFile.txt\" type=\"text/plain\" width=\"300\" height=\"300\" "
         u"border=\"0\" usemap=\"\">\r\n<param name=\"src\" value=\"MyFile.txt\">\r\n</object>\r\n"_s},
        {{{u"ComboBox1"_s, u"#1"_s}, {u"EditMap"_s, u"#m"_s}},
         u"\r\n<object data=\"MyFile.txt\" type=\"text/plain\" width=\"300\" height=\"300\" "
         u"usemap=\"#m\">\r\n<param name=\"src\" value=\"MyFile.txt\">\r\n</object>\r\n"_s},
        // Flash: a MIME type changes nothing; the template ends in a line break.
        {{{u"ComboBox1"_s, u"#0"_s}, {u"ComboBox2"_s, u"#42"_s}},
         u"\r\n<object classid=\"CLSID:D27CDB6E-AE6D-11cf-96B8-444553540000\" "
         u"codebase=\"http://download.macromedia.com/flash2/cabs/swflash.cab#version=4,0,0,0\" "
         u"width=\"300\" height=\"300\">\r\n"_s +
             flashTemplate + u"\r\n</object>\r\n"_s},
        {{{u"ComboBox1"_s, u"ActiveX"_s}},
         u"\r\n<object name=\"Mediaplayer\" classid=\"CLSID:05589FA1-C356-11CE-BF01-00AA0055595A\" "
         u"width=\"300\" height=\"300\">\r\n<param name=\"filename\" value=\"MyVideo.mpg\">\r\n"
         u"</object>\r\n"_s},
        // Blank fields are left out, others written untrimmed; quotes become &quot; in
        // attributes, the parameter text stays as typed.
        {{{u"EditName"_s, u" "_s},
          {u"EditWidth"_s, QString()},
          {u"EditHeight"_s, u" 5\"x "_s},
          {u"EditBorder"_s, u"thick"_s},
          {u"Memo1"_s, u"<p title=\"a\">\n"_s}},
         u"\r\n<object height=\" 5&quot;x \" border=\"thick\">\r\n<p title=\"a\">\r\n\r\n"
         u"</object>\r\n"_s},
        {{{u"Memo1"_s, u" \r\n "_s}},
         u"\r\n<object width=\"300\" height=\"300\">\r\n</object>\r\n"_s},
    };
    for (const Case& c : cases) {
        TFormObject d = filled(c.fields);
        d.MakeTag();
        EXPECT_EQ(utf8(d.ObjectTag), utf8(c.want));
    }
}

TEST(ObjectDialog, ParameterList) {
    struct Case {
        std::vector<Field> fields;
        QString memo;
    };
    const std::vector<Case> cases = {
        // Empty name and value: the param tag with two empty values.
        {{{u"!ButtonAdd"_s, {}}}, u"<param name=\"\" value=\"\">\r\n"_s},
        {{{u"EditPName"_s, u"a"_s}, {u"EditPValue"_s, u"say \"x\""_s}, {u"!ButtonAdd"_s, {}}},
         u"<param name=\"a\" value=\"say &quot;x&quot;\">\r\n"_s},
        // Behind a last line with text, on a new line.
        {{{u"ComboBox1"_s, u"Data"_s}, {u"!ButtonAdd"_s, {}}},
         u"<param name=\"src\" value=\"MyFile.txt\">\r\n<param name=\"\" value=\"\">"_s},
        {{{u"ComboBox1"_s, u"Data"_s}, {u"!Button1"_s, {}}, {u"!ButtonAdd"_s, {}}},
         u"<param name=\"\" value=\"\">\r\n"_s},
        {{{u"Memo1"_s, u"a\rb\n"_s}, {u"!ButtonAdd"_s, {}}},
         u"a\r\nb\r\n<param name=\"\" value=\"\">\r\n"_s},
    };
    for (const Case& c : cases)
        EXPECT_EQ(utf8(filled(c.fields).Memo1), utf8(c.memo));
}

TEST(ObjectDialog, TypeTemplatesAndWhatAShowingKeeps) {
    TFormObject d = filled({{u"EditWidth"_s, u"640"_s},
                            {u"ComboBox1"_s, u"#1"_s},
                            {u"EditMap"_s, u"#x"_s},
                            {u"EditPName"_s, u"p"_s},
                            {u"ComboBox1"_s, u"#2"_s}});
    // Every type clears the fields first and disables the map again.
    EXPECT_EQ(d.EditMap, u"#"_s);
    EXPECT_FALSE(d.EditMapEnabled);
    EXPECT_TRUE(d.EditPName.isEmpty());
    EXPECT_TRUE(d.EditCode.isEmpty());
    EXPECT_EQ(d.LabelName, u"codetype"_s);
    EXPECT_TRUE(d.Memo1.contains(u"width=\"640\""_s));
    // The next showing: lists and fields cleared, class and code labels back; the name
    // label and the size stay.
    d.FormShow();
    EXPECT_EQ(d.ComboBox1, kObjectNone);
    EXPECT_EQ(d.ComboBox2, -1);
    EXPECT_EQ(d.LabelName, u"codetype"_s);
    EXPECT_EQ(d.LabelClass, u"classid"_s);
    EXPECT_EQ(d.LabelCode, u"codebase"_s);
    EXPECT_EQ(d.EditWidth, u"640"_s);
    EXPECT_TRUE(d.EditName.isEmpty() && d.EditClass.isEmpty() && d.Memo1.isEmpty());
    d.setField(u"EditName"_s, u"x"_s);
    d.MakeTag();
    EXPECT_TRUE(d.ObjectTag.startsWith(u"\r\n<object codetype=\"x\""_s)) << utf8(d.ObjectTag);
    // With no type chosen a MIME type changes nothing.
    ASSERT_TRUE(d.setField(u"ComboBox2"_s, u"#0"_s));
    EXPECT_TRUE(d.EditCode.isEmpty());
    EXPECT_EQ(d.EditName, u"x"_s);
    EXPECT_EQ(TFormObject::mimeTypes().size(), 53);
    EXPECT_EQ(TFormObject::mimeTypes().back(), u"video/x-sgi-movie"_s);
}

TEST(ObjectDialog, ValuesThatFitNoControl) {
    TFormObject d;
    d.FormShow();
    for (const Field& f : std::vector<Field>{{u"ComboBox1"_s, u"flash"_s},
                                             {u"ComboBox1"_s, u"#4"_s},
                                             {u"ComboBox2"_s, u"text/nothing"_s},
                                             {u"ComboBox2"_s, u"#53"_s},
                                             {u"EditMap"_s, u"#m"_s}, // disabled
                                             {u"Label1"_s, u"x"_s}})
        EXPECT_FALSE(d.setField(f.name, f.value)) << utf8(f.name) << '=' << utf8(f.value);
    EXPECT_FALSE(d.click(u"ButtonAdd"_s, u"1"_s));
    EXPECT_FALSE(d.click(u"OK"_s, {}));
    EXPECT_EQ(d.ComboBox1, kObjectNone);
    EXPECT_EQ(d.EditMap, u"#"_s);
}

TEST(ObjectDialog, CommandWritesInFrontOfTheSelection) {
    struct Case {
        std::vector<Field> fields;
        bool cancel;
        QString want;
    };
    const QString element = u"\r\n<object width=\"300\" height=\"300\">\r\n</object>\r\n"_s;
    const std::vector<Case> cases = {
        {{}, false, u"a "_s + element + u"word b"_s},
        {{}, true, u"a word b"_s},
        // A result set to blanks stands for nothing to insert.
        {{{u"ObjectTag"_s, u" \r\n"_s}}, false, u"a word b"_s},
    };
    for (const Case& c : cases) {
        AppState app;
        TextBuffer editor(u"a word b"_s);
        editor.select(2, 4);
        ScriptedInteraction ui;
        for (const Field& f : c.fields)
            ui.setField(f.name, f.value);
        ui.setCancelDialogs(c.cancel);
        CommandContext ctx{editor, ui, app};
        Object1Click(ctx);
        EXPECT_EQ(utf8(editor.text()), utf8(c.want));
        EXPECT_EQ(editor.modified(), c.want != u"a word b"_s);
        EXPECT_LE(editor.undoDepth(), 1);
    }
}

} // namespace
} // namespace brelto
