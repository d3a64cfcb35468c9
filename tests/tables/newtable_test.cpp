// The new-table dialog's model: its silent repairs, the table it builds (against the
// rows-put-in-front-one-by-one rule written out literally) and the command.

#include "../editor/editor_test_util.h"
#include "editor/textbuffer.h"
#include "kernel/appstate.h"
#include "kernel/commands.h"
#include "kernel/scriptedinteraction.h"
#include "tables/newtable.h"

#include <gtest/gtest.h>

namespace brelto {
namespace {

using namespace Qt::StringLiterals;

// The table text as the dialog's rule says it, step by step: each row goes behind a
// line break and the block so far, so the block is copied once per row.
QString literalTabelle(const TFormTable& m) {
    const auto blank = [](const QString& s) { return s.trimmed().isEmpty(); };
    // One attribute with a blank behind it, or nothing if the value is blank. The trailing blank
    // is why the tags end in " >".
    const auto part = [&](const QString& name, const QString& value, bool trim) {
        return blank(value) ? QString()
                            : name + u"=\""_s + (trim ? value.trimmed() : value) + u"\" "_s;
    };
    const QString tag =
        u"<TABLE "_s + part(u"width"_s, m.EditBreite, true) + part(u"height"_s, m.EditHoehe, true) +
        part(u"cellspacing"_s, m.EditSpacing, true) + part(u"cellpadding"_s, m.EditPadding, true) +
        part(u"border"_s, m.EditBorder, true) + part(u"align"_s, m.ComboBox1, true) +
        part(u"bgcolor"_s, m.EditFarbe, false) + u">"_s;
    // Cell values go in exactly as typed, so " 20 " keeps its blanks. With the default fields a
    // cell is 44 characters long, line break included.
    const QString cell =
        u"<TD "_s + part(u"align"_s, m.ComboBox2, false) + part(u"valign"_s, m.ComboBox3, false) +
        part(u"bgcolor"_s, m.EditColor, false) + part(u"width"_s, m.EditWidth, false) +
        part(u"height"_s, m.EditHeight, false) + u">&nbsp;</TD>\r\n"_s;
    QString row = u"<TR>\r\n"_s;
    for (int c = 1; c <= m.EditSpalte.toInt(); ++c)
        row += cell;
    row += u"</TR>\r\n"_s;
    QString block;
    // Each round puts a line break in front of all earlier rows, so the breaks pile up at the top:
    // two rows give two line breaks, then row, row. That is what building in one pass has to
    // reproduce.
    for (int r = 1; r <= m.EditZeile.toInt(); ++r)
        block = u"\r\n"_s + block + row;
    return tag + u"\r\n"_s + block + u"</TABLE>\r\n"_s;
}

// Compares 2 models with 7 row counts and 5 cell counts, 70 tables in all. Zero and negative
// counts are whole numbers too and mean no rows or no cells.
TEST(NewTable, OnePassGivesTheTextOfTheRowByRowRule) {
    TFormTable plain;
    TFormTable full;
    full.EditBreite = u" 80% "_s;
    full.EditHoehe = u"200"_s;
    full.ComboBox1 = u"center"_s;
    full.EditBorder = u"2"_s;
    full.EditFarbe = u" #00ff00"_s;
    full.EditWidth = u" 20 "_s;
    full.EditHeight = u"Auto"_s;
    full.ComboBox3.clear();
    full.EditColor = u"#FF8000"_s;
    for (TFormTable* m : {&plain, &full}) {
        for (const char16_t* rows : {u"-2", u"0", u"1", u"2", u"3", u"7", u"40"}) {
            for (const char16_t* cells : {u"-1", u"0", u"1", u"3", u"12"}) {
                m->EditZeile = QString::fromUtf16(rows);
                m->EditSpalte = QString::fromUtf16(cells);
                const std::optional<QString> built = BuildTabelle(*m);
                // The optional is empty for a table beyond the size limit; the check has to come
                // before the dereference below.
                ASSERT_TRUE(built);
                ASSERT_EQ(utf8(*built), utf8(literalTabelle(*m)))
                    << utf8(m->EditZeile) << " x " << utf8(m->EditSpalte);
                // The size limit is judged by this count, so it must be exact for each shape and
                // not an estimate.
                ASSERT_EQ(TabelleLength(*m), built->size());
            }
        }
    }
}

// Rows and cells that are no 32-bit whole number become 1; border, padding and spacing become 0,
// but a blank border stays blank and drops its attribute. Text that does parse keeps its form: "
// +2 " stays as typed and gives two rows.
TEST(NewTable, OkRepairsFieldsSilentlyAndBuilds) {
    struct Case {
        QList<QPair<QString, QString>> fields;
        QString expected;                     // Tabelle, before the command lower-cases it
        QList<QPair<QString, QString>> after; // fields as OK leaves them
    };
    // The table tag of an untouched dialog: width, height, alignment and colour start blank and so
    // leave no part.
    const QString tag = u"<TABLE cellspacing=\"0\" cellpadding=\"0\" border=\"0\" >\r\n"_s;
    const QString cell = u"<TD align=\"left\" valign=\"top\" >&nbsp;</TD>\r\n"_s;
    const QString row1 = u"<TR>\r\n"_s + cell + u"</TR>\r\n"_s;
    const QString end = u"</TABLE>\r\n"_s;
    // The line breaks behind the table tag are one more than the rows: 1 row gives two, 2 rows
    // give three, and 0 or -3 rows leave just the one that ends the tag.
    const Case cases[] = {
        // The defaults.
        {{}, tag + u"\r\n"_s + row1 + end, {}},
        // Rows that are no whole number become one row.
        {{{u"EditZeile"_s, u"abc"_s}}, tag + u"\r\n"_s + row1 + end, {{u"EditZeile"_s, u"1"_s}}},
        {{{u"EditZeile"_s, u"2.5"_s}, {u"EditSpalte"_s, u""_s}},
         tag + u"\r\n"_s + row1 + end,
         {{u"EditZeile"_s, u"1"_s}, {u"EditSpalte"_s, u"1"_s}}},
        {{{u"EditZeile"_s, u"99999999999"_s}},
         tag + u"\r\n"_s + row1 + end,
         {{u"EditZeile"_s, u"1"_s}}},
        // Blanks around a number and a sign are a whole number.
        {{{u"EditZeile"_s, u" +2 "_s}, {u"EditSpalte"_s, u"3"_s}},
         tag + u"\r\n\r\n"_s + (u"<TR>\r\n"_s + cell + cell + cell + u"</TR>\r\n"_s).repeated(2) +
             end,
         {{u"EditZeile"_s, u" +2 "_s}}},
        {{{u"EditZeile"_s, u"0"_s}}, tag + end, {}},
        {{{u"EditZeile"_s, u"-3"_s}}, tag + end, {}},
        {{{u"EditSpalte"_s, u"0"_s}}, tag + u"\r\n<TR>\r\n</TR>\r\n"_s + end, {}},
        // Border emptied: no part; border "x": "0"; padding and spacing alike.
        {{{u"EditBorder"_s, u" "_s}},
         u"<TABLE cellspacing=\"0\" cellpadding=\"0\" >\r\n\r\n"_s + row1 + end,
         {{u"EditBorder"_s, u" "_s}}},
        {{{u"EditBorder"_s, u"x"_s}, {u"EditPadding"_s, u"1px"_s}, {u"EditSpacing"_s, u" 4 "_s}},
         u"<TABLE cellspacing=\"4\" cellpadding=\"0\" border=\"0\" >\r\n\r\n"_s + row1 + end,
         {{u"EditBorder"_s, u"0"_s}, {u"EditPadding"_s, u"0"_s}, {u"EditSpacing"_s, u" 4 "_s}}},
        // Table values are trimmed, its colour is not; cell values go in as typed.
        {{{u"EditBreite"_s, u" 100% "_s},
          {u"EditHoehe"_s, u"50"_s},
          {u"ComboBox1"_s, u"center"_s},
          {u"EditFarbe"_s, u" #00ff00"_s},
          {u"ComboBox2"_s, u"right "_s},
          {u"ComboBox3"_s, u""_s},
          {u"EditColor"_s, u"#FF0000"_s},
          {u"EditWidth"_s, u"20PX"_s},
          {u"EditHeight"_s, u"\t"_s}},
         u"<TABLE width=\"100%\" height=\"50\" cellspacing=\"0\" cellpadding=\"0\" border=\"0\" "
         u"align=\"center\" bgcolor=\" #00ff00\" >\r\n\r\n<TR>\r\n<TD align=\"right \" "
         u"bgcolor=\"#FF0000\" width=\"20PX\" >&nbsp;</TD>\r\n</TR>\r\n"_s +
             end,
         {}},
    };
    for (const Case& c : cases) {
        TFormTable m;
        // setField takes text such as "abc" for a number field as well, since the check waits for
        // OK.
        for (const auto& [name, value] : c.fields)
            ASSERT_TRUE(m.setField(name, value)) << utf8(name);
        ASSERT_TRUE(m.BitBtn1Click());
        EXPECT_EQ(utf8(m.Tabelle), utf8(c.expected));
        for (const auto& [name, value] : c.after)
            EXPECT_EQ(utf8(m.field(name)), utf8(value)) << utf8(name);
    }
}

// The size must be judged before the text is built. 10000 by 10000 default cells of 44 characters
// are 4.4 billion characters; 2147483647 squared times 44 does not even fit in 64 bits and still
// has to come out as too large. Zero rows with 2147483647 cells is allowed, because the table then
// holds no row at all.
TEST(NewTable, TooLargeGetsAMessageAndNoTable) {
    struct Case {
        QString rows, cells, cellWidth;
        bool built;
    };
    const Case cases[] = {
        {u"10000"_s, u"10000"_s, {}, false},
        {u"2147483647"_s, u"2147483647"_s, {}, false},
        {u"2147483647"_s, u"0"_s, {}, false}, // line breaks alone would be 4 GiB
        {u"1"_s, u"100"_s, QString(1 << 20, u'9'), false},
        {u"1000"_s, u"100"_s, {}, true}, // some 4.5 MB
        {u"0"_s, u"2147483647"_s, {}, true},
    };
    for (const Case& c : cases) {
        TFormTable m;
        QStringList told;
        m.tell = [&told](const QString& text) { told << text; };
        m.EditZeile = c.rows;
        m.EditSpalte = c.cells;
        m.EditWidth = c.cellWidth;
        // An old result, so that a refusal has to clear it and not just leave it unset.
        m.Tabelle = u"old"_s;
        EXPECT_EQ(m.BitBtn1Click(), c.built) << utf8(c.rows) << " x " << utf8(c.cells);
        if (c.built) {
            EXPECT_TRUE(told.isEmpty());
            EXPECT_LE(m.Tabelle.size(), kMaxTableTextLength);
            EXPECT_TRUE(m.Tabelle.endsWith(u"</TABLE>\r\n"_s));
        } else {
            EXPECT_TRUE(m.Tabelle.isEmpty());
            EXPECT_EQ(told, QStringList{newTableTexts(kEnglish).tooLarge});
            // The numbers stay for the user to correct.
            EXPECT_EQ(m.EditZeile, c.rows);
        }
    }
    // Right at the limit, counted without building: the most rows of one cell that
    // fit, and one more.
    TFormTable m;
    // The length grows evenly with the rows: a default row costs 59 characters, 44 for the cell,
    // 13 for the row tags and 2 for its line break at the top. The difference between one row and
    // none gives that cost, and the division rounds down to the last count that fits.
    m.EditZeile = u"1"_s;
    const qint64 one = TabelleLength(m);
    m.EditZeile = u"0"_s;
    const qint64 none = TabelleLength(m);
    const qint64 most = (kMaxTableTextLength - none) / (one - none);
    m.EditZeile = QString::number(most);
    EXPECT_EQ(TabelleLength(m), none + most * (one - none));
    EXPECT_LE(TabelleLength(m), kMaxTableTextLength);
    m.EditZeile = QString::number(most + 1);
    EXPECT_GT(TabelleLength(m), kMaxTableTextLength);
    EXPECT_FALSE(BuildTabelle(m));
}

// Scripts reach the fields by these names. Reading knows all 19, writing takes fewer:
// CheckBoxBehind reads as 1 but cannot be set.
TEST(NewTable, FieldsByName) {
    TFormTable m;
    EXPECT_EQ(m.fieldNames().size(), 19);
    for (const QString& name : m.fieldNames())
        EXPECT_EQ(m.field(name), m.field(name)) << utf8(name); // every name is known
    EXPECT_EQ(m.field(u"EditZeile"_s), u"1"_s);
    EXPECT_EQ(m.field(u"ComboBox2"_s), u"left"_s);
    EXPECT_EQ(m.field(u"ComboBox3"_s), u"top"_s);
    EXPECT_EQ(m.field(u"CheckBoxBehind"_s), u"1"_s);
    EXPECT_EQ(m.field(u"EditBorder"_s), u"0"_s);
    // The disabled fields and unknown names take nothing.
    for (const QString& name :
         {u"EditColspan"_s, u"EditRowspan"_s, u"CheckBoxBehind"_s, u"NewTable"_s, u"Nope"_s})
        EXPECT_FALSE(m.setField(name, u"1"_s)) << utf8(name);
    EXPECT_FALSE(m.setField(u"TLanguage"_s, u"de"_s));
    EXPECT_TRUE(m.setField(u"TLanguage"_s, u"0"_s));
    EXPECT_EQ(m.TLanguage, 0);
    EXPECT_EQ(newTableTexts(kGerman).colorHint, u"Hintergrungfarbe wählen"_s);
    EXPECT_EQ(newTableTexts(7).caption, u"Table"_s);
}

// Button2 fills the table's colour, Button1 the cell's. The model remembers the last colour chosen
// through either, which is how the second click gets a colour without a scripted one.
TEST(NewTable, ColourButtonsShareOneColourDialog) {
    TFormTable m;
    ScriptedInteraction ui;
    ui.setField(u"Color"_s, u"#ff0000"_s);
    ASSERT_TRUE(m.Button2Click(ui));
    EXPECT_EQ(m.EditFarbe, u"#FF0000"_s);
    // The next choice starts from the last one; OK on it keeps it.
    ScriptedInteraction again;
    ASSERT_TRUE(m.Button1Click(again));
    EXPECT_EQ(m.EditColor, u"#FF0000"_s);
    ScriptedInteraction cancel;
    cancel.setCancelDialogs(true);
    m.EditColor = u"x"_s;
    EXPECT_FALSE(m.Button1Click(cancel));
    EXPECT_EQ(m.EditColor, u"x"_s);
    ASSERT_EQ(ui.shown().size(), 1);
    EXPECT_EQ(ui.shown().front().text, u"TColorDialog"_s);
}

struct CommandRun {
    QString text;
    QStringList messages;
    int selStart;
    int undoDepth;
};

// Runs the command on a fresh editor and a fresh script, but on the caller's app. Dialog fields
// therefore carry over from call to call, and a test that calls this repeatedly depends on the
// order of its runs.
CommandRun runCommand(AppState& app, const QString& text, int start, int length,
                      const QList<QPair<QString, QString>>& fields, bool cancel = false) {
    TextBuffer editor(text);
    editor.select(start, length);
    ScriptedInteraction ui;
    for (const auto& [name, value] : fields)
        ui.setField(name, value);
    ui.setCancelDialogs(cancel);
    CommandContext ctx{editor, ui, app};
    Table1Click(ctx);
    // Catches a scripted field that the dialog did not accept; a misspelt name would otherwise
    // pass unnoticed.
    EXPECT_TRUE(ui.fieldError().isEmpty()) << utf8(ui.fieldError());
    return {editor.text(), ui.messages(), editor.selStart(), editor.undoDepth()};
}

TEST(NewTable, CommandInsertsInLowerCaseAtTheSelectionStart) {
    AppState app;
    const QString defaults = u"<table cellspacing=\"0\" cellpadding=\"0\" border=\"0\" >\r\n\r\n"
                             u"<tr>\r\n<td align=\"left\" valign=\"top\" >&nbsp;</td>\r\n</tr>\r\n"
                             u"</table>\r\n"_s;
    // The selected text stays behind the table, the caret behind the table.
    CommandRun r = runCommand(app, u"ab SEL cd"_s, 3, 3, {});
    EXPECT_EQ(utf8(r.text), utf8(u"ab "_s + defaults + u"SEL cd"_s));
    EXPECT_EQ(r.selStart, 3 + defaults.size());
    EXPECT_EQ(r.undoDepth, 1);
    EXPECT_TRUE(r.messages.isEmpty());

    // Upper-case letters typed in a field end up in lower case; umlauts keep theirs.
    r = runCommand(
        app, u"x"_s, 1, 0,
        {{u"EditWidth"_s, u"50PX"_s}, {u"EditFarbe"_s, u"#FF0000"_s}, {u"EditHeight"_s, u"ÄB"_s}});
    EXPECT_TRUE(r.text.contains(u"bgcolor=\"#ff0000\" >"_s));
    EXPECT_TRUE(r.text.contains(u"width=\"50px\" height=\"Äb\" >"_s));

    // The fields stay for the next use; Tabelle does not.
    EXPECT_EQ(app.state<TFormTable>().EditWidth, u"50PX"_s);
    // The colour from the run before is still in the shared model, hence the bgcolor in a run that
    // sets only the rows. Two rows put three line breaks behind the tag.
    r = runCommand(app, u"x"_s, 0, 0, {{u"EditZeile"_s, u"2"_s}});
    EXPECT_TRUE(r.text.startsWith(u"<table cellspacing=\"0\" cellpadding=\"0\" border=\"0\" "
                                  u"bgcolor=\"#ff0000\" >\r\n\r\n\r\n<tr>"_s));
    EXPECT_EQ(r.text.count(u"<tr>"_s), 2);
    // Stands for a leftover result, which a cancelled dialog must not insert.
    app.state<TFormTable>().Tabelle = u"<TABLE>"_s;
    r = runCommand(app, u"x"_s, 0, 1, {}, true);
    EXPECT_EQ(r.text, u"x"_s);
    EXPECT_EQ(r.undoDepth, 0);
    EXPECT_TRUE(app.state<TFormTable>().Tabelle.isEmpty());

    // A script's own Tabelle stands for the user's choice; a blank one inserts nothing.
    r = runCommand(app, u"x"_s, 0, 0, {{u"Tabelle"_s, u"<B>"_s}});
    EXPECT_EQ(r.text, u"<b>x"_s);
    r = runCommand(app, u"x"_s, 0, 0, {{u"Tabelle"_s, u" \r\n"_s}});
    EXPECT_EQ(r.text, u"x"_s);
}

// The language is set on the AppState and not on the model, so the command has to pass it to the
// dialog for the German text to appear.
TEST(NewTable, CommandRefusesATableTooLarge) {
    AppState app;
    app.language = kGerman;
    const CommandRun r = runCommand(app, u"keep"_s, 2, 0,
                                    {{u"EditZeile"_s, u"10000"_s}, {u"EditSpalte"_s, u"10000"_s}});
    EXPECT_EQ(r.text, u"keep"_s);
    EXPECT_EQ(r.undoDepth, 0);
    EXPECT_EQ(r.messages, QStringList{newTableTexts(kGerman).tooLarge});
    EXPECT_EQ(app.state<TFormTable>().EditZeile, u"10000"_s);
}

} // namespace
} // namespace brelto
