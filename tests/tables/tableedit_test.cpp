// Row and cell insertion and the three delete commands, on marked texts.

#include "table_test_util.h"

#include "lang/messages.h"
#include "tables/editdialogs.h"
#include "tables/tableedit.h"
#include "tables/tablestate.h"

#include <gtest/gtest.h>

namespace brelto {
namespace {

using namespace Qt::StringLiterals;
using namespace tabletest;

const QString kCell = u"<td align=\"left\" valign=\"top\">&nbsp;</td>"_s;
// The new cell and row as they stand after the insertion, their "<" selected.
const QString kCellSelected = u"[<]td align=\"left\" valign=\"top\">&nbsp;</td>"_s;
const QString kRowSelected = u"[<]tr>"_s + kCell + u"</tr>"_s;

Script side(int vor) {
    return {{}, {{u"Vor"_s, QString::number(vor)}}, false};
}

struct InsertCase {
    const char* what;
    Handler command;
    QString input;
    Script script;
    QString expected;
    QStringList messages = {};
};

TEST(TableEdit, Insert) {
    const Script before = side(0), behind = side(1);
    const InsertCase cases[] = {
        {"cell behind the cell around the caret", InsertColumn1Click,
         u"x<table><tr><td>a|b</td><td>c</td></tr></table>"_s, behind,
         u"x<table><tr><td>ab</td>"_s + kCellSelected + u"<td>c</td></tr></table>"_s},
        {"cell in front of it", InsertColumn1Click,
         u"x<table><tr><td>c</td><td>a|b</td></tr></table>"_s, before,
         u"x<table><tr><td>c</td>"_s + kCellSelected + u"<td>ab</td></tr></table>"_s},
        {"row in front of the row around the caret", InsertRow1Click,
         u"x<table><tr><td>a|b</td></tr></table>"_s, before,
         u"x<table>"_s + kRowSelected + u"<tr><td>ab</td></tr></table>"_s},
        {"row behind it", InsertRow1Click, u"x<table>\r\n<tr><td>a|b</td></tr>\r\n</table>"_s,
         behind, u"x<table>\r\n<tr><td>ab</td></tr>"_s + kRowSelected + u"\r\n</table>"_s},
        {"selected cells are kept without a search: behind the last", InsertColumn1Click,
         u"x<tr>[<td>a</td><td>b</td>]</tr>"_s, behind,
         u"x<tr><td>a</td><td>b</td>"_s + kCellSelected + u"</tr>"_s},
        {"a kept selection at the start of the text, in front: no message 19", InsertColumn1Click,
         u"[<TD>a</td>]b"_s, before, kCellSelected + u"<TD>a</td>b"_s},
        {"a cell selected with its line break is searched from its start", InsertColumn1Click,
         u"x<tr>[<td>a</td>\r\n]</tr>"_s, behind,
         u"x<tr><td>a</td>"_s + kCellSelected + u"\r\n</tr>"_s},
        {"a blank selection counts as the caret", InsertColumn1Click,
         u"x<tr><td>a[ \r\n ]</td></tr>"_s, behind,
         u"x<tr><td>a \r\n </td>"_s + kCellSelected + u"</tr>"_s},
        {"no table around: the row goes to the caret", InsertRow1Click, u"ab|c"_s, before,
         u"ab"_s + kRowSelected + u"c"_s},
        {"no table around, behind: the end of the selection", InsertRow1Click, u"a[bc]d"_s, behind,
         u"abc"_s + kRowSelected + u"d"_s},
        {"the table at the start of the text: message 19, inserted at the caret all the same",
         InsertColumn1Click,
         u"<td>a|</td>"_s,
         before,
         u"<td>a"_s + kCellSelected + u"</td>"_s,
         {message(19, kEnglish)}},
    };
    for (const InsertCase& c : cases) {
        const Outcome out = runOn(c.command, c.input, c.script);
        EXPECT_EQ(utf8(out.marked), utf8(c.expected)) << c.what;
        EXPECT_EQ(out.messages, c.messages) << c.what;
        EXPECT_EQ(out.dialogs, QStringList{u"TFormInsTR"_s}) << c.what;
        EXPECT_EQ(out.undoSteps, 1) << c.what;
    }
}

TEST(TableEdit, NoSideChosenInsertsNothing) {
    const QString text = u"x<table><tr><td>a|b</td></tr></table>"_s;
    for (const Script& script : {Script{{}, {}, true}, Script{}, side(-1)}) {
        const Outcome out = runOn(InsertRow1Click, text, script);
        EXPECT_EQ(utf8(out.marked), utf8(text));
        EXPECT_EQ(out.undoSteps, 0);
    }
    TFormInsTR dialog;
    EXPECT_FALSE(dialog.setField(u"Vor"_s, u"2"_s));
    EXPECT_FALSE(dialog.setField(u"Vor"_s, u"behind"_s));
}

// The side dialog is shown with "End of table" disabled, a fresh Vor and the language.
TEST(TableEdit, SideDialogAsShown) {
    struct Recorder : ScriptedInteraction {
        bool endOfTableEnabled = true;
        int vor = 99;
        int language = 99;
        bool runDialog(DialogModel& model) override {
            auto& d = dynamic_cast<TFormInsTR&>(model);
            endOfTableEnabled = d.BitBtn4Enabled;
            vor = d.Vor;
            language = d.Sprache;
            d.Vor = 1;
            return true;
        }
    };
    AppState app;
    app.language = kGerman;
    app.state<TableEditState>().insTRDialog.Vor = 0; // left from an earlier showing
    TextBuffer editor(u"x<tr><td>a</td></tr>"_s);
    editor.setSelStart(9);
    Recorder ui;
    CommandContext ctx{editor, ui, app};
    InsertColumn1Click(ctx);
    EXPECT_FALSE(ui.endOfTableEnabled);
    EXPECT_EQ(ui.vor, -1);
    EXPECT_EQ(ui.language, kGerman);
    EXPECT_TRUE(app.state<TableEditState>().insTRDialog.BitBtn4Enabled); // enabled again afterwards
    EXPECT_EQ(utf8(editor.text()), utf8(u"x<tr><td>a</td>"_s + kCell + u"</tr>"_s));
}

struct DeleteCase {
    const char* what;
    Handler command;
    QString input;
    std::vector<Answer> answers;
    QString expected;
    QStringList messages;
};

TEST(TableEdit, Delete) {
    const QString ask = message(29, kEnglish);
    const QString table = u"x<table>\r\n<tr><td>|a</td><td>b</td></tr>\r\n</table>y"_s;
    const DeleteCase cases[] = {
        {"row, Yes: the line breaks around stay",
         ToolButtonDelRowClick,
         table,
         {Answer::Yes},
         u"x<table>\r\n|\r\n</table>y"_s,
         {ask}},
        {"row, No: it stays, selected",
         ToolButtonDelRowClick,
         table,
         {Answer::No},
         u"x<table>\r\n[<tr><td>a</td><td>b</td></tr>]\r\n</table>y"_s,
         {ask}},
        {"cell",
         ToolButtonDelTDClick,
         table,
         {Answer::Yes},
         u"x<table>\r\n<tr>|<td>b</td></tr>\r\n</table>y"_s,
         {ask}},
        {"table", ToolButtonDelTableClick, table, {Answer::Yes}, u"x|y"_s, {ask}},
        {"cell with the caret outside any table: no question",
         ToolButtonDelTDClick,
         u"no |table"_s,
         {Answer::Yes},
         u"no |table"_s,
         {}},
        {"table at the very start of the text: message 19, no question",
         ToolButtonDelTableClick,
         u"<table><tr><td>|a</td></tr></table>"_s,
         {Answer::Yes},
         u"<table><tr><td>|a</td></tr></table>"_s,
         {message(19, kEnglish)}},
        {"a form is not a table",
         ToolButtonDelTableClick,
         u"x<form>|a</form>"_s,
         {Answer::Yes},
         u"x<form>|a</form>"_s,
         {}},
    };
    for (const DeleteCase& c : cases) {
        const Outcome out = runOn(c.command, c.input, {c.answers, {}, false});
        EXPECT_EQ(utf8(out.marked), utf8(c.expected)) << c.what;
        EXPECT_EQ(out.messages, c.messages) << c.what;
        EXPECT_EQ(out.undoSteps, c.expected.contains(u'[') || c.expected == c.input ? 0 : 1)
            << c.what;
    }
}

} // namespace
} // namespace brelto
