// Merging and splitting cells: the text helpers on their own, then both commands as
// the user meets them, with the two mended rules.

#include "table_test_util.h"

#include "lang/messages.h"
#include "tables/mergesplit.h"
#include "tables/tablestate.h"

#include <gtest/gtest.h>

namespace brelto {
namespace {

using namespace Qt::StringLiterals;
using namespace tabletest;

// Line breaks and tabs go first, then pairs of blanks become one, six times over. 64 blanks halve
// to 32, 16, 8, 4, 2 and 1; 65 shrink to 33, 17, 9, 5, 3 and end at 2. In "a \r\n b" the two
// blanks meet only once the line break is gone, which is why the order matters.
TEST(MergeSplit, CollapseWhitespace) {
    const struct {
        QString in, out;
    } cases[] = {
        {u"a\r\n\tb"_s, u"ab"_s}, // nothing takes their place
        {u"a \r\n b"_s, u"a b"_s},
        {u"<td>"_s + QString(64, u' ') + u"x"_s, u"<td> x"_s},
        {u"<td>"_s + QString(65, u' ') + u"x"_s, u"<td>  x"_s}, // six rounds are not enough
        {QString(), QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(utf8(CollapseWhitespace(c.in)), utf8(c.out));
}

// The new span is the old one plus mergeCount less 1, but at least 1: 2 with three cells gives 4,
// and a mergeCount of 0 takes one column off, 5 to 4. A missing attribute is added with the count
// itself, from 2 upwards. The digits are gathered from the attribute up to the next blank, so in
// colspan="2">12 apples they read 212; as that string occurs nowhere, the text stays as it is.
TEST(MergeSplit, SetSpanAttribute) {
    const struct {
        const char* what;
        QString s;
        // hint counts from 1: 1 goes with a tag at offset 0, 2 with the tag in "a<td>".
        // editorLength is passed apart from s and can decide the result: with 100 a cell behind a
        // row tag gets its span, with 2 such a text is left alone.
        int hint, mergeCount, editorLength;
        QString expected;
    } cases[] = {
        {"added when missing", u"<td>a</td>"_s, 1, 3, 100, u"<td colspan=\"3\" >a</td>"_s},
        {"not added for one cell", u"<td>a</td>"_s, 1, 1, 100, u"<td>a</td>"_s},
        {"raised", u"<td colspan=\"2\">a</td>"_s, 1, 3, 100, u"<td colspan=\"4\">a</td>"_s},
        {"without quotes; the digits end at the first blank", u"<td colspan=5>a b"_s, 1, 0, 100,
         u"<td colspan=4>a b"_s},
        {"never below 1", u"<td colspan=\"1\">a</td>"_s, 1, 0, 100, u"<td colspan=\"1\">a</td>"_s},
        {"leading blanks", u"  <td colspan=\"2\">"_s, 1, 2, 100, u"  <td colspan=\"3\">"_s},
        {"behind a row tag", u"<tr><td>a</td></tr>"_s, 1, 2, 100,
         u"<tr><td colspan=\"2\" >a</td></tr>"_s},
        {"behind a row tag, in a text shorter than the search term", u"<tr><td>"_s, 1, 2, 2,
         u"<tr><td>"_s},
        {"only \"colspan=\" in lower case counts", u"<td COLSPAN=\"2\">a</td>"_s, 1, 3, 100,
         u"<td COLSPAN=\"2\" colspan=\"3\" >a</td>"_s},
        {"digits in the content up to the next blank", u"<td colspan=\"2\">12 apples</td>"_s, 1, 0,
         100, u"<td colspan=\"2\">12 apples</td>"_s},
        {"no digits", u"<td colspan=\"\">x</td>"_s, 1, 3, 100, u"<td colspan=\"\">x</td>"_s},
        {"too long for a 32-bit number: the count alone", u"<td colspan=\"99999999999\">"_s, 1, 3,
         100, u"<td colspan=\"3\">"_s},
        {"the largest value grows without wrapping", u"<td colspan=\"2147483647\">"_s, 1, 2, 100,
         u"<td colspan=\"2147483648\">"_s},
        {"no cell tag", u"<p>x</p>"_s, 1, 2, 100, u"<p>x</p>"_s},
        {"no \">\"", u"<td colspan=2"_s, 1, 2, 100, u"<td colspan=2"_s},
        {"empty", QString(), 1, 2, 100, QString()},
        {"a hint beyond the end reads nothing there", u"a<t"_s, 50, 2, 100, u"a<t"_s},
        {"a hint at a cell tag further in", u"a<td>"_s, 2, 2, 100, u"a<td colspan=\"2\" >"_s},
    };
    for (const auto& c : cases)
        EXPECT_EQ(utf8(SetSpanAttribute(c.s, c.hint, c.mergeCount, c.editorLength)),
                  utf8(c.expected))
            << c.what;
}

struct Case {
    const char* what;
    QString input;
    QString expected;
    QStringList messages = {};
    Script script = {};
};

// The first cell's tag stays and takes the span; further cell tags are removed and counted, and
// the contents are joined by one blank. The result replaces the selection, with the caret behind
// it.
TEST(MergeSplit, Merge) {
    // 40 is expected when the selection has no complete cell tag, 42 when the cells hold nothing.
    const QString m40 = message(40, kEnglish), m42 = message(42, kEnglish);
    // The row with a tag inside a tag counts 3: taking out "<td x>" brings "<" and "td y>"
    // together as a new "<td y>", which is taken out and counted as well. Where the first cell
    // already has colspan 2, two cells give 2 + 2 - 1 = 3.
    const Case cases[] = {
        {"two cells", u"x[<td>a</td><td>b</td>]"_s, u"x<td colspan=\"2\" >a b</td>|"_s},
        {"the first cell's span grows", u"x[<td colspan=\"2\" >a</td><td>b</td>]"_s,
         u"x<td colspan=\"3\" >a b</td>|"_s},
        {"only the first cell's span counts", u"x[<td>a</td><td colspan=\"2\">b</td>]"_s,
         u"x<td colspan=\"2\" >a b</td>|"_s},
        {"three cells", u"x[<td>a</td><td>b</td><td>c</td>]"_s,
         u"x<td colspan=\"3\" >a b c</td>|"_s},
        {"one cell: written back collapsed, no span", u"x[<td>a\r\n  b</td>]"_s,
         u"x<td>a b</td>|"_s},
        {"two rows", u"x[<tr><td>a</td></tr><tr><td>b</td></tr>]"_s,
         u"x<tr><td colspan=\"2\" >a b</td></tr>|"_s},
        {"line breaks inside a cell vanish", u"x[<td>a\r\nb</td><td>c</td>]"_s,
         u"x<td colspan=\"2\" >ab c</td>|"_s},
        {"tags that meet once one is taken out are taken out too",
         u"x[<td>a</td><<td x>td y>b</td>]"_s, u"x<td colspan=\"3\" >a b</td>|"_s},
        {"a cell tag without \">\" stays", u"x[<td>a</td><td b</td>]"_s,
         u"x<td colspan=\"2\" >a <td b</td>|"_s},
        {"row tags with attributes stay", u"x[<td>a</td></tr><tr class=r><td>b</td>]"_s,
         u"x<td colspan=\"2\" >a <tr class=r>b</td>|"_s},
        {"digits up to the next blank do not occur: the span stays",
         u"x[<td colspan=\"2\">12 apples</td><td>b</td>]"_s,
         u"x<td colspan=\"2\">12 apples b</td>|"_s},
        // Mended: the digits are searched from the attribute, not from its offset in
        // the tag taken as an offset in the selection (which found the row's "12").
        {"a row tag with a number in front of the cell",
         u"x[<tr id=\"12\"><td colspan=\"2\">a</td><td>b</td></tr>]"_s,
         u"x<tr id=\"12\"><td colspan=\"3\">a b</td></tr>|"_s},
        {"two empty cells: message 42",
         u"x[<td></td><td></td>]"_s,
         u"x[<td></td><td></td>]"_s,
         {m42}},
        {"a blank selection: message 40", u"x[ \r\n ]y"_s, u"x| \r\n y"_s, {m40}},
        {"no cell: message 40", u"x[<tr>a</tr>]"_s, u"x[<tr>a</tr>]"_s, {m40}},
        {"a cell tag without \">\": message 40", u"x[<td a]"_s, u"x[<td a]"_s, {m40}},
        {"no closing cell tag after the first cell: nothing, no message", u"x[<td>a<td>b]"_s,
         u"x[<td>a<td>b]"_s},
        {"a selection from the very start is never replaced", u"[<td>a</td><td>b</td>]"_s,
         u"[<td>a</td><td>b</td>]"_s},
    };
    for (const Case& c : cases) {
        const Outcome out = runOn(ToolButtonMergeClick, c.input, c.script);
        EXPECT_EQ(utf8(out.marked), utf8(c.expected)) << c.what;
        EXPECT_EQ(out.messages, c.messages) << c.what;
        // A "[" in the expected text means the selection still stands, so nothing was replaced.
        // Messages are asked for separately because the blank selection ends as a bare caret,
        // without a "[", although its text is unchanged.
        EXPECT_EQ(out.undoSteps, c.expected.contains(u'[') || c.messages.size() ? 0 : 1) << c.what;
    }
}

// MergeCount outlives the command in TableEditState, so a split must not go on with the count of
// an earlier merge. The split here is cancelled at its dialog and still resets it to 0.
TEST(MergeSplit, MergeCount) {
    AppState app;
    runOn(ToolButtonMergeClick, u"x[<td>a</td><td>b</td><td>c</td>]"_s, {}, app);
    EXPECT_EQ(app.state<TableEditState>().MergeCount, 3);
    runOn(ToolButtonSplitClick, u"x[<td>a</td>]"_s, {{}, {}, true}, app);
    EXPECT_EQ(app.state<TableEditState>().MergeCount, 0);
}

// Splitting first trims the selected cell and takes one column off its span, then asks for the
// side and inserts the new cell. The cancelled run shows that order: 3 has become 2 and the
// trailing line break is gone, but no cell was added.
TEST(MergeSplit, Split) {
    // The marks say that a split leaves just the "<" of the new cell selected.
    const QString cell = u"[<]td align=\"left\" valign=\"top\">&nbsp;</td>"_s;
    // Vor 0 puts the new cell right behind the selection, in front of the next cell; 1 puts it
    // behind that next cell. If the selection ends with the row's end, both land before "</tr>".
    const Script before{{}, {{u"Vor"_s, u"0"_s}}, false};
    const Script behind{{}, {{u"Vor"_s, u"1"_s}}, false};
    const QString m50 = message(50, kEnglish);
    const Case cases[] = {
        // Mended: one column less (3 becomes 2), taken by the new cell.
        {"span 3, in front: the new cell between it and the next",
         u"x<tr>[<td colspan=\"3\">x</td>]<td>n</td></tr>"_s,
         u"x<tr><td colspan=\"2\">x</td>"_s + cell + u"<td>n</td></tr>"_s,
         {},
         before},
        {"span 3, behind: the new cell after the next one",
         u"x<tr>[<td colspan=\"3\">x</td>]<td>n</td></tr>"_s,
         u"x<tr><td colspan=\"2\">x</td><td>n</td>"_s + cell + u"</tr>"_s,
         {},
         behind},
        {"span 2 becomes 1",
         u"x<tr>[<td colspan=\"2\">x</td>]<td>n</td></tr>"_s,
         u"x<tr><td colspan=\"1\">x</td>"_s + cell + u"<td>n</td></tr>"_s,
         {},
         before},
        {"span 1 stays 1",
         u"x<tr><td>n</td>[<td colspan=1>x</td>]</tr>"_s,
         u"x<tr><td>n</td><td colspan=1>x</td>"_s + cell + u"</tr>"_s,
         {},
         before},
        {"digits read up to the next blank do not occur: the span stays",
         u"x<tr>[<td colspan=\"2\">12 apples</td>]<td>n</td></tr>"_s,
         u"x<tr><td colspan=\"2\">12 apples</td>"_s + cell + u"<td>n</td></tr>"_s,
         {},
         before},
        {"no span: only trimmed, then the new cell",
         u"x<tr>[ \r\n<td>a</td> ]<td>n</td></tr>"_s,
         u"x<tr><td>a</td>"_s + cell + u"<td>n</td></tr>"_s,
         {},
         before},
        {"a selection ending with the row's end: the new cell ends the row",
         u"x<table>[<tr><td colspan=\"2\">a</td></tr>]</table>"_s,
         u"x<table><tr><td colspan=\"1\">a</td>"_s + cell + u"</tr></table>"_s,
         {},
         behind},
        {"the same in front",
         u"x<table>[<tr><td>a</td></tr>]</table>"_s,
         u"x<table><tr><td>a</td>"_s + cell + u"</tr></table>"_s,
         {},
         before},
        {"cancel in the side dialog: the rewritten cell stays",
         u"x<tr>[<td colspan=\"3\">x</td>\r\n]<td>n</td></tr>"_s,
         u"x<tr><td colspan=\"2\">x</td>|<td>n</td></tr>"_s,
         {},
         {{}, {}, true}},
        {"a blank selection: message 50", u"x[ \r\n]y"_s, u"x[ \r\n]y"_s, {m50}, before},
        {"no selection: message 50", u"x|y"_s, u"x|y"_s, {m50}, before},
    };
    for (const Case& c : cases) {
        const Outcome out = runOn(ToolButtonSplitClick, c.input, c.script);
        EXPECT_EQ(utf8(out.marked), utf8(c.expected)) << c.what;
        EXPECT_EQ(out.messages, c.messages) << c.what;
        // The rewritten cell and the new one are one step for Undo.
        EXPECT_EQ(out.undoSteps, c.messages.isEmpty() ? 1 : 0) << c.what;
    }
}

TEST(MergeSplit, OneUndoTakesTheSplitBack) {
    const Marked m = parseMarked(u"x<tr>[<td colspan=\"3\">x</td>]<td>n</td></tr>"_s);
    TextBuffer editor(m.text);
    editor.select(m.start, m.length);
    ScriptedInteraction ui;
    // Side 1 places the new cell behind the next one, so the command changes two separate places
    // and one undo has to restore both.
    ui.setField(u"Vor"_s, u"1"_s);
    AppState app;
    CommandContext ctx{editor, ui, app};
    ToolButtonSplitClick(ctx);
    // Without this, a command that did nothing would pass the comparison below.
    EXPECT_NE(editor.text(), m.text);
    editor.undo();
    EXPECT_EQ(utf8(editor.text()), utf8(m.text));
}

// The three helpers run in the order they build on each other: collapsing takes out the line
// breaks between cells, MergeCells joins and counts, and SetSpanAttribute writes the count into
// the first tag.
TEST(MergeSplit, LargeSelectionsStayLinear) {
    // 100,000 cells merged: every tag is found once, not by searching from the start
    // after each removal.
    QString cells;
    for (int i = 0; i < 100000; ++i)
        cells += u"<td>c</td>\r\n"_s;
    int mergeCount = 0;
    const MergeResult merged = MergeCells(CollapseWhitespace(cells), mergeCount);
    EXPECT_EQ(mergeCount, 100000);
    EXPECT_EQ(merged.message, -1);
    EXPECT_TRUE(merged.text.startsWith(u"<td>c c c"_s));
    // The expected start is 22 characters long: 4 for "<td ", 8 for "colspan=", 8 for the quoted
    // number and 2 for " >".
    EXPECT_EQ(utf8(SetSpanAttribute(merged.text, 1, mergeCount, int(cells.size())).left(22)),
              "<td colspan=\"100000\" >");
}

} // namespace
} // namespace brelto
