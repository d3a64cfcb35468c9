// The element locator: its walk back from the caret, the end search and the nesting
// loop on the cases that show each rule, then against the plain reference on many
// generated texts, then the inputs that must neither crash nor hang.

#include "locator_reference.h"
#include "table_test_util.h"
#include "tables/tablestate.h"

#include "lang/messages.h"
#include "tables/locator.h"

#include <gtest/gtest.h>

#include <random>

namespace brelto {
namespace {

using namespace Qt::StringLiterals;
using namespace tabletest;

const QString kMessage19 = message(19, kEnglish);

// Text and selection share one string: runOn takes the marks out of the input and writes them back
// into the outcome, so a wrong selection and a changed text both show in one comparison.
struct Case {
    const char* what;
    Handler command;
    QString input;    // "|" caret, "[...]" selection
    QString expected; // the same after the command
    // True where the element found begins at offset 0. Rows that leave it out still check
    // messages: they demand that none appears.
    bool message19 = false;
};

// The expectations follow a walk back from the caret that keeps a depth: a closing tag raises it,
// an opening tag above depth 0 lowers it, and the first opening tag met at depth 0 is the element.
// Only then is the end searched, moving outward past nested tables, or past nested blocks of the
// same kind for DIV and SPAN.
TEST(Locator, SelectCommands) {
    // In the rows with a caret inside the second cell's tag, that tag is at offset 22. The walk
    // looks at the caret first, then goes on from the caret less the length of "<td" less 1. With
    // the caret at 22 the tag is hit at once; at 23, 24 or 25 the next starts are 19, 20 and 21,
    // so 22 is stepped over. The closing tag at 17 then raises the depth to 1, and the opening tag
    // at 12 only lowers it to 0, which leaves nothing selected. At 26, in front of the "b", the
    // second start is 22 again.
    const Case cases[] = {
        {"cell around the caret", ToolButton8Click,
         u"x<table><tr><td>a</td><td>|b</td></tr></table>"_s,
         u"x<table><tr><td>a</td>[<td>b</td>]</tr></table>"_s},
        {"row around the caret", ToolButton11Click,
         u"x<table><tr><td>a</td><td>|b</td></tr></table>"_s,
         u"x<table>[<tr><td>a</td><td>b</td></tr>]</table>"_s},
        {"table around the caret", ToolButton12Click,
         u"x<table><tr><td>a</td><td>|b</td></tr></table>"_s,
         u"x[<table><tr><td>a</td><td>b</td></tr></table>]"_s},
        {"caret on the \"<\" of the cell's tag: the first window starts there", ToolButton8Click,
         u"x<table><tr><td>a</td>|<td>b</td></tr></table>"_s,
         u"x<table><tr><td>a</td>[<td>b</td>]</tr></table>"_s},
        {"behind the \"<\": the cell's own tag is skipped, the first cell passed over",
         ToolButton8Click, u"x<table><tr><td>a</td><|td>b</td></tr></table>"_s,
         u"x<table><tr><td>a</td><|td>b</td></tr></table>"_s},
        {"behind the \"t\"", ToolButton8Click, u"x<table><tr><td>a</td><t|d>b</td></tr></table>"_s,
         u"x<table><tr><td>a</td><t|d>b</td></tr></table>"_s},
        {"behind the \"d\"", ToolButton8Click, u"x<table><tr><td>a</td><td|>b</td></tr></table>"_s,
         u"x<table><tr><td>a</td><td|>b</td></tr></table>"_s},
        {"skipped tag inside an outer cell: the outer cell, past the inner table", ToolButton8Click,
         u"x<table><tr><td>o<table><tr><td>a</td><|td>b</td></tr></table></td></tr></table>"_s,
         u"x<table><tr>[<td>o<table><tr><td>a</td><td>b</td></tr></table></td>]</tr></table>"_s},
        {"a text that begins with the table: message 19", ToolButton12Click,
         u"<table><tr><td>|a</td></tr></table>"_s, u"<table><tr><td>|a</td></tr></table>"_s, true},
        {"the whole document selected: the walk starts at 0", ToolButton12Click,
         u"[<table><tr><td>a</td></tr></table>]"_s, u"[<table><tr><td>a</td></tr></table>]"_s,
         true},
        {"a cell holding a table is selected whole", ToolButton8Click,
         u"x<table><tr><td>|o<table><tr><td>a</td></tr></table>z</td><td>n</td></tr></table>"_s,
         u"x<table><tr>[<td>o<table><tr><td>a</td></tr></table>z</td>]<td>n</td></tr></table>"_s},
        {"a table in a table in the cell: the end stops inside the first nested table",
         ToolButton8Click,
         u"x<table><tr><td>|o<table><tr><td><table><tr><td>i</td></tr></table>j</td><td>k</td></tr></table>z</td></tr></table>"_s,
         u"x<table><tr>[<td>o<table><tr><td><table><tr><td>i</td></tr></table>j</td>]<td>k</td></tr></table>z</td></tr></table>"_s},
        {"a table holding a table", ToolButton12Click,
         u"x<table><tr><td>|o<table><tr><td>i</td></tr></table></td></tr></table>y"_s,
         u"x[<table><tr><td>o<table><tr><td>i</td></tr></table></td></tr></table>]y"_s},
        {"upper-case markup", ToolButton8Click,
         u"x<TABLE><TR><TD>a</TD><TD class=q>|b</TD></TR></TABLE>"_s,
         u"x<TABLE><TR><TD>a</TD>[<TD class=q>b</TD>]</TR></TABLE>"_s},
        {"\"<tr\" takes a track element for the row start", ToolButton11Click,
         u"x<table><tr><td><video><track src=t>|v</video></td></tr></table>"_s,
         u"x<table><tr><td><video>[<track src=t>v</video></td></tr>]</table>"_s},
        {"a cell without a closing tag runs to the end", ToolButton8Click, u"x<table><tr><td>|a"_s,
         u"x<table><tr>[<td>a]"_s},
        {"an opening tag without \">\"", ToolButton8Click, u"x<td a|"_s, u"x[<td a]"_s},
        {"no table at all", ToolButton8Click, u"just |text"_s, u"just |text"_s},
        {"the caret at the very start on the cell's tag", ToolButton8Click, u"|<td>a</td>"_s,
         u"|<td>a</td>"_s, true},
        // Position 0 is read once for every window that starts before the text: an
        // opening tag there lowers the depth at each of those reads.
        {"position 0 read again: three surplus closings still reach the start", ToolButton8Click,
         u"<td></td></td></td>|z"_s, u"<td></td></td></td>|z"_s, true},
        {"four surplus closings use up every read of position 0", ToolButton8Click,
         u"<td></td></td></td></td>|z"_s, u"<td></td></td></td></td>|z"_s},
        {"complete cells in front of a caret outside any cell: down to the first cell",
         ToolButton8Click, u"<td>a</td><td>b</td>|z"_s, u"<td>a</td><td>b</td>|z"_s, true},
        // The nesting loop.
        {"a nested opening tag just at the end still counts", ToolButton8Click,
         u"x<td>|a</td><table></table>b</td>"_s, u"x[<td>a</td><table></table>b</td>]"_s},
        {"one position behind the end it does not", ToolButton8Click,
         u"x<td>|a</td> <table></table>b</td>"_s, u"x[<td>a</td>] <table></table>b</td>"_s},
        {"a nested table that never closes ends the loop", ToolButton8Click,
         u"x<td>|a<table>b</td>c</td>"_s, u"x[<td>a<table>b</td>]c</td>"_s},
        {"a form holding a table", ToolButton19Click,
         u"x<form>|<table><tr><td>a</td></tr></table></form>y"_s,
         u"x[<form><table><tr><td>a</td></tr></table></form>]y"_s},
        {"a DIV inside a DIV", ToolButtonShowDivClick, u"x<div>|a<div>b</div>c</div>y"_s,
         u"x[<div>a<div>b</div>c</div>]y"_s},
        {"a DIV does not move past tables", ToolButtonShowDivClick,
         u"x<div>|a<table></div></table>c</div>"_s, u"x[<div>a<table></div>]</table>c</div>"_s},
        {"a SPAN inside a SPAN", selectSpanCommand, u"x<span>|a<span>b</span>c</span>"_s,
         u"x[<span>a<span>b</span>c</span>]"_s},
        {"SPAN chosen: a DIV around it is not taken", selectSpanCommand,
         u"x<div>a<span>|b</span></div>"_s, u"x<div>a[<span>b</span>]</div>"_s},
    };
    // In the row with three surplus closings the depth is 3 when the walk reaches position 0. That
    // position is read four times, for the starts 0, -1, -2 and -3: three reads bring the depth
    // down to 0 and the fourth finds the element at the start. A fourth closing tag uses up that
    // last read, so nothing is found.
    for (const Case& c : cases) {
        const Outcome out = runOn(c.command, c.input);
        EXPECT_EQ(utf8(out.marked), utf8(c.expected)) << c.what;
        EXPECT_EQ(out.messages, c.message19 ? QStringList{kMessage19} : QStringList()) << c.what;
        // Selecting must not touch the text, so it leaves no undo step, not even where message 19
        // appears.
        EXPECT_EQ(out.undoSteps, 0) << c.what;
    }
}

// One AppState goes through the runs, so each starts with the flags the previous one left. The
// order matters: a run that sets a flag comes before the one that has to clear it.
TEST(Locator, FlagsReflectTheLastRun) {
    AppState app;
    const QString text = u"x<table><tr><td>|a</td></tr></table>"_s;
    TableEditState& tables = app.state<TableEditState>();
    // Set by hand, so that the cell command has to clear it and not merely find it false.
    tables.RowOrTableSelected = true;
    runOn(ToolButton8Click, text, {}, app);
    EXPECT_TRUE(tables.CellSelected);
    EXPECT_FALSE(tables.RowOrTableSelected);

    runOn(ToolButton11Click, text, {}, app);
    EXPECT_FALSE(tables.CellSelected);
    EXPECT_TRUE(tables.RowOrTableSelected);
    runOn(ToolButton12Click, text, {}, app);
    EXPECT_TRUE(tables.RowOrTableSelected);

    // Form, DIV and SPAN set neither; a failed run clears both.
    runOn(ToolButton19Click, u"x<form>|a</form>"_s, {}, app);
    EXPECT_FALSE(tables.CellSelected || tables.RowOrTableSelected);
    runOn(ToolButton8Click, text, {}, app);
    runOn(ToolButton8Click, u"<td>|a</td>"_s, {}, app); // message 19
    EXPECT_FALSE(tables.CellSelected || tables.RowOrTableSelected);
    runOn(ToolButton8Click, text, {}, app);
    runOn(ToolButton8Click, u"no |table"_s, {}, app);
    EXPECT_FALSE(tables.CellSelected || tables.RowOrTableSelected);
    // A cell without its closing tag still counts as selected.
    runOn(ToolButton8Click, u"x<td>|a"_s, {}, app);
    EXPECT_TRUE(tables.CellSelected);
}

// The choice lives in the TFormBlock inside TableEditState, so it lasts as long as the AppState
// these runs share. With the caret in a SPAN inside a DIV, the selected range tells which tag was
// in force.
TEST(Locator, DivSpanChoiceIsKept) {
    AppState app;
    const QString text = u"x<div>a<span>|b</span></div>"_s;
    const QString div = u"x[<div>a<span>b</span></div>]"_s;
    const QString span = u"x<div>a[<span>b</span>]</div>"_s;
    TFormBlock& dialog = app.state<TableEditState>().blockDialog;
    // The first showing offers DIV; a choice made stays for the next showing.
    Outcome out = runOn(ToolButtonShowDivClick, text, {}, app);
    EXPECT_EQ(utf8(out.marked), utf8(div));
    EXPECT_EQ(out.dialogs, QStringList{u"TFormBlock"_s});
    // The script's second member holds dialog fields by name, its third cancels the dialogs. Index
    // 1 stands for SPAN.
    out = runOn(ToolButtonShowDivClick, text, {{}, {{u"RadioGroup1"_s, u"1"_s}}}, app);
    EXPECT_EQ(utf8(out.marked), utf8(span));
    out = runOn(ToolButtonShowDivClick, text, {}, app);
    EXPECT_EQ(utf8(out.marked), utf8(span));
    EXPECT_EQ(dialog.RadioGroup1, 1);
    // Cancel selects nothing.
    out = runOn(ToolButtonShowDivClick, text, {{}, {}, true}, app);
    EXPECT_EQ(utf8(out.marked), utf8(text));
    // The language goes to the dialog.
    app.language = kGerman;
    runOn(ToolButtonShowDivClick, text, {}, app);
    EXPECT_EQ(dialog.Sprache, kGerman);
    EXPECT_FALSE(dialog.setField(u"RadioGroup1"_s, u"2"_s));
}

// Texts built from tag fragments, so that tags meet, nest, miss their ends and run
// into each other; every caret, every kind, against the plain reference.
TEST(Locator, AgreesWithTheReference) {
    // Besides whole tags there are an upper-case opening without ">", which needs the case-blind
    // comparison, a "<track>", which begins like a row tag, and bare "<", "</" and ">", which put
    // broken markup between them.
    const QString pieces[] = {u"<td>"_s,    u"</td>"_s,    u"<TD "_s,    u"<tr>"_s,    u"</tr>"_s,
                              u"<table>"_s, u"</table>"_s, u"<div>"_s,   u"</div>"_s,  u"<span>"_s,
                              u"</span>"_s, u"<form>"_s,   u"</form>"_s, u"<track>"_s, u"a"_s,
                              u" "_s,       u"<"_s,        u">"_s,       u"</"_s,      u"\r\n"_s};
    // The opening tag stands without ">" so that attributes may follow; the closing tag is
    // complete. DIV and SPAN must be given in exactly this form, since the reference compares them
    // literally to choose what counts as nesting.
    const QString kinds[][2] = {{u"<td"_s, u"</td>"_s},       {u"<tr"_s, u"</tr>"_s},
                                {u"<table"_s, u"</table>"_s}, {u"<form"_s, u"</form>"_s},
                                {u"<div"_s, u"</div>"_s},     {u"<span"_s, u"</span>"_s}};
    // A fixed seed gives the same texts on each run. The sequence of mt19937 is laid down by the
    // standard, and a plain remainder keeps the choice of pieces repeatable, which the standard's
    // distributions do not promise across libraries.
    std::mt19937 random(6);
    int found = 0;
    for (int round = 0; round < 400; ++round) {
        QString text;
        const int count = int(random() % 24);
        for (int i = 0; i < count; ++i)
            text += pieces[random() % std::size(pieces)];
        for (const auto& kind : kinds) {
            for (int c = 0; c <= text.size(); ++c) {
                const ElementLocation want = referenceLocate(text, c, kind[0], kind[1]);
                const ElementLocation got = locateElement(text, c, kind[0], kind[1]);
                ASSERT_EQ(int(got.result), int(want.result))
                    << utf8(text) << " caret " << c << ' ' << utf8(kind[0]);
                // Start and end mean something only for Found; the reference returns before it
                // sets them in the other two results.
                if (want.result != ElementLocation::Result::Found) continue;
                ++found;
                ASSERT_EQ(got.start, want.start) << utf8(text) << " caret " << c;
                ASSERT_EQ(got.end, want.end) << utf8(text) << " caret " << c;
            }
        }
    }
    EXPECT_GT(found, 1000); // the texts are not all misses
}

// The inputs are large enough for work that grows with the square of the length to show as a very
// long run. No time is measured: the test just has to finish.
TEST(Locator, HostileInputEndsQuickly) {
    const int depth = 10000;
    QString nested;
    for (int i = 0; i < depth; ++i)
        nested += u"<table><tr><td>"_s;
    const int middle = int(nested.size());
    nested += u"x"_s;
    for (int i = 0; i < depth; ++i)
        nested += u"</td></tr></table>"_s;

    // The innermost cell, and the innermost table, around the middle.
    ElementLocation at = locateElement(nested, middle, u"<td", u"</td>");
    // "<td>x</td>" starts 4 characters before the middle and ends 1 + 5 behind it.
    EXPECT_EQ(at.start, middle - 4);
    EXPECT_EQ(at.end, middle + 6);
    at = locateElement(nested, middle, u"<table", u"</table>");
    EXPECT_EQ(at.start, middle - 15);
    // From the end: every closing tag counted, down to the start of the text.
    at = locateElement(nested, int(nested.size()), u"<table", u"</table>");
    // The closing tags raise the depth to 10000 and the opening tags take it back to 0, the last
    // of them at position 0. The starts before the text read that position again, now at depth 0,
    // so the outermost table is found there.
    EXPECT_EQ(int(at.result), int(ElementLocation::Result::AtStart));

    // Many table ends and one table start inside a cell: the nesting loop walks each
    // once. Searching afresh every round would read the long stretch once per round.
    QString wide = u"x<td>a"_s;
    // Each of these closings costs the nesting loop one round, because the one "<table" near the
    // end stays ahead of the search position.
    for (int i = 0; i < 200000; ++i)
        wide += u"</table"_s;
    wide += u"<table></td>zz"_s; // the end short of the last two: the loop goes on
    at = locateElement(wide, 5, u"<td", u"</td>");
    EXPECT_EQ(int(at.result), int(ElementLocation::Result::Found));
    EXPECT_EQ(at.end, int(wide.size()) - 2);

    // Binary junk, tags without ">", a caret beyond the end.
    QString junk;
    // 7919 is odd, so the remainders are 5000 different code units, unpaired surrogates among them
    // (i = 7 gives 0xD889). Only i = 0 gives 0, which is replaced by 1.
    for (int i = 0; i < 5000; ++i)
        junk += QChar(char16_t((i * 7919) % 65536 == 0 ? 1 : (i * 7919) % 65536));
    junk += u"<td<tr<table</td</tr"_s;
    for (const QString& text : {junk, u"<"_s, QString()}) {
        for (int c : {0, 1, int(text.size()) / 2, int(text.size()), int(text.size()) + 10}) {
            const ElementLocation a = locateElement(text, c, u"<td", u"</td>");
            if (a.result == ElementLocation::Result::Found) {
                // A find at 0 would be reported as AtStart, so Found implies a start above 0. The
                // end may equal the length: an element without a closing tag runs that far.
                EXPECT_GT(a.start, 0);
                EXPECT_LE(a.end, int(text.size()));
            }
        }
    }
}

} // namespace
} // namespace brelto
