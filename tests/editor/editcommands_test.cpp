/*
 * Drives the editor's commands for find, replace, go to line, clipboard, word wrap, bookmarks and
 * gutter clicks against a real text buffer with scripted answers in place of dialogs. A test loads
 * a text, sets the selection or caret, calls a command through the shared context, then reads the
 * result back from the buffer, the recorded messages and the application state. The search
 * commands hand their term, options and next start position on through SearchState, so the order
 * of calls within a test matters. Two tests at the end need no editor: they check the completion
 * list and the line length test.
 */
#include "editor/editcommands.h"

#include "editor/textbuffer.h"
#include "editor_test_util.h"
#include "kernel/appstate.h"
#include "kernel/scriptedinteraction.h"

#include <gtest/gtest.h>

namespace brelto {
namespace {

using namespace Qt::StringLiterals;

// Records the kind of each message and the find dialogs asked for, which the plain
// scripted interaction does not keep.
class RecordingInteraction : public ScriptedInteraction {
public:
    // Keeps the kind, then passes the call on, so the base class still records the text that
    // messages() returns. Without that call the text checks would see an empty list.
    void message(const QString& text, MessageKind kind) override {
        kinds.push_back(kind);
        ScriptedInteraction::message(text, kind);
    }
    void showFindDialog(FindDialog which) override { findDialogs.push_back(which); }

    std::vector<MessageKind> kinds;
    std::vector<FindDialog> findDialogs;
};

// Googletest builds a new fixture for each test, so no search state, bookmark or message carries
// over. The context is declared last because it is built from the three members above it, and
// members are initialised in declaration order.
class EditCommands : public ::testing::Test {
protected:
    // Clears the modified flag after setting the text, so that a later modified() tells only of
    // the command under test.
    void load(const QString& text) {
        editor.setText(text);
        editor.setModified(false);
    }
    // Selection as "start+length".
    std::string selection() const {
        return std::to_string(editor.selStart()) + '+' + std::to_string(editor.selLength());
    }
    QStringList messages() const { return ui.messages(); }

    TextBuffer editor;
    RecordingInteraction ui;
    AppState app;
    CommandContext ctx{editor, ui, app};
};

const QString kNotFound = u"Search string not found."_s;

// The text is 4 long. The matches end at 2 and at 4, and a start position of 4 equals the length,
// so the third search goes straight to the top with no message.
TEST_F(EditCommands, FindThenFindNextWrapsAfterAMatchAtTheEnd) {
    load(u"abab"_s);
    find1Click(ctx);
    EXPECT_EQ(selection(), "1+0");
    ASSERT_EQ(ui.findDialogs.size(), 1u);
    EXPECT_EQ(ui.findDialogs[0], Interaction::FindDialog::Find);

    // The caret stands at 1, yet the match at 0 is found and not the one at 2: with nothing
    // selected this search does not start from the caret.
    findRequest(ctx, u"ab"_s, false, false);
    EXPECT_EQ(selection(), "0+2");
    EXPECT_EQ(app.state<SearchState>().lastSearchText, u"ab"_s);
    EXPECT_EQ(app.state<SearchState>().nextSearchStart, 2);
    findNext(ctx);
    EXPECT_EQ(selection(), "2+2");
    EXPECT_EQ(app.state<SearchState>().nextSearchStart, 4);
    findNext(ctx);
    EXPECT_EQ(selection(), "0+2");
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(EditCommands, FindNextReportsTheEndThenStartsAtTheTop) {
    load(u"ab ab x"_s);
    findRequest(ctx, u"ab"_s, false, false);
    findRequest(ctx, u"ab"_s, false, false); // searches after the selection
    EXPECT_EQ(selection(), "3+2");
    // The second match ends at 5 of 7, and the remaining " x" holds no match. Unlike a match that
    // ends the text, this costs one press: it reports, resets the start to 0 and leaves the
    // selection alone.
    findNext(ctx);
    EXPECT_EQ(messages(), QStringList{kNotFound});
    EXPECT_EQ(ui.kinds.back(), MessageKind::Plain);
    EXPECT_EQ(app.state<SearchState>().nextSearchStart, 0);
    EXPECT_EQ(selection(), "3+2");
    findNext(ctx);
    EXPECT_EQ(selection(), "0+2");
}

TEST_F(EditCommands, FindRequestKeepsItsOptionsForFindNext) {
    load(u"TDx td TD"_s);
    // Each option rules out one candidate: whole word rejects the "TD" at 0 because an x follows,
    // and match case rejects the "td" at 4. Only the one at 7 is left. If Find Next dropped the
    // options, it would select 0+2.
    findRequest(ctx, u"TD"_s, true, true);
    EXPECT_EQ(selection(), "7+2");
    EXPECT_TRUE(app.state<SearchState>().lastMatchCase);
    EXPECT_TRUE(app.state<SearchState>().lastWholeWord);
    findNext(ctx); // the match ended at the end: from the top, same options
    EXPECT_EQ(selection(), "7+2");
}

// A failed request gives up the old selection 2+2 and puts the caret at 1, or at 0 when the text
// is empty. The message follows the application's language.
TEST_F(EditCommands, FindRequestNotFound) {
    load(u"hello"_s);
    editor.select(2, 2);
    app.language = kGerman;
    findRequest(ctx, u"xyz"_s, false, false);
    EXPECT_EQ(messages(), QStringList{u"Suchbegriff nicht gefunden."_s});
    EXPECT_EQ(ui.kinds.back(), MessageKind::Plain);
    EXPECT_EQ(selection(), "1+0");
    // Nothing in an empty text either, and the caret offset stays inside it.
    load(u""_s);
    findRequest(ctx, u"a"_s, false, false);
    EXPECT_EQ(selection(), "0+0");
}

// Three silent cases in turn: no term yet, a term of blanks only, and a real term with an empty
// text. None may report "not found".
TEST_F(EditCommands, FindNextWithoutATermOrTextDoesNothing) {
    load(u"abc"_s);
    findNext(ctx);
    app.state<SearchState>().lastSearchText = u"  "_s;
    findNext(ctx);
    load(u""_s);
    app.state<SearchState>().lastSearchText = u"a"_s;
    findNext(ctx);
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(EditCommands, FindNextAfterTheTextShrankStartsAtTheTop) {
    load(u"abcabc"_s);
    app.state<SearchState>().lastSearchText = u"c"_s;
    // 99 lies far beyond the 6 characters. Starting at the end instead of the top would miss the
    // "c" at 2 and give a message.
    app.state<SearchState>().nextSearchStart = 99;
    findNext(ctx);
    EXPECT_EQ(selection(), "2+1");
}

TEST_F(EditCommands, ReplaceDialogRequests) {
    load(u"xabc abc"_s);
    editor.select(2, 2);
    replace1Click(ctx);
    EXPECT_EQ(selection(), "1+0");
    EXPECT_FALSE(editor.modified()) << "opening the dialog changes no text";
    ASSERT_EQ(ui.findDialogs.size(), 1u);
    EXPECT_EQ(ui.findDialogs[0], Interaction::FindDialog::Replace);

    replaceFindRequest(ctx, u"ABC"_s, false); // never whole word
    EXPECT_EQ(selection(), "1+3");
    replaceRequest(ctx, u"ABC"_s, u"def"_s, false, false);
    EXPECT_EQ(utf8(editor.text()), "xdef abc");
    EXPECT_TRUE(editor.modified());
    // With case, "ABC" does not match the remaining "abc". This dialog reports with the
    // Information kind where Find uses Plain, and it leaves the term for Find Next untouched,
    // hence the empty lastSearchText below.
    replaceFindRequest(ctx, u"ABC"_s, true);
    EXPECT_EQ(messages(), QStringList{kNotFound});
    EXPECT_EQ(ui.kinds.back(), MessageKind::Information);
    EXPECT_EQ(selection(), "1+0");
    EXPECT_TRUE(app.state<SearchState>().lastSearchText.isEmpty());
}

// Without replace-all only a selected match is replaced; any other selection (or
// none) makes the press find and select the next match, which the next press replaces.
TEST_F(EditCommands, ReplaceOnlyTouchesASelectedMatch) {
    struct Case {
        int selStart, selLength;
        bool matchCase;
        const char* text;      // after one press
        const char* selection; // after one press
    };
    // In "<body>Neu neu" the words start at 6 and 10, and the length is 13. The search goes on
    // from the end of the selection: with 6+2 selected it starts at 8, so it skips the first word
    // and finds 10+3. With 10+3 and case it starts at 13, finds nothing and does not wrap to the
    // "Neu" at 6, so the caret goes to 1.
    const Case cases[] = {
        {0, 6, false, "<body>Neu neu", "6+3"}, // unrelated selection: found, not replaced
        {0, 0, false, "<body>Neu neu", "6+3"}, // nothing selected
        {6, 3, false, "<body>Alt neu", "9+0"}, // the selected match
        {10, 3, false, "<body>Neu Alt", "13+0"},
        {10, 3, true, "<body>Neu neu", "1+0"},  // "neu" is no match of "Neu" with case
        {6, 2, false, "<body>Neu neu", "10+3"}, // part of a match is not a match
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        load(u"<body>Neu neu"_s);
        editor.select(c.selStart, c.selLength);
        replaceRequest(ctx, u"Neu"_s, u"Alt"_s, c.matchCase, false);
        EXPECT_EQ(utf8(editor.text()), c.text);
        EXPECT_EQ(selection(), c.selection);
    }
    // The second press replaces what the first one found.
    load(u"<body>Neu"_s);
    editor.select(0, 6);
    replaceRequest(ctx, u"neu"_s, u"Alt"_s, false, false);
    EXPECT_EQ(utf8(editor.text()), "<body>Neu");
    replaceRequest(ctx, u"neu"_s, u"Alt"_s, false, false);
    EXPECT_EQ(utf8(editor.text()), "<body>Alt");
    replaceRequest(ctx, u""_s, u"Alt"_s, false, false); // no term: nothing at all
    EXPECT_EQ(utf8(editor.text()), "<body>Alt");
}

TEST_F(EditCommands, ReplaceAll) {
    struct Case {
        QString text, term, replacement;
        bool matchCase;
        QString expected;
    };
    // Replacing "a" by "aa" must go on behind the inserted text, or it would match its own output
    // again. The "Äpfel" row shows that ignoring case does not make Ä equal to ä, while "TD" and
    // "td" do match.
    const Case cases[] = {
        {u"<TD><td><Td>"_s, u"td"_s, u"th"_s, false, u"<th><th><th>"_s},
        {u"<TD><td><Td>"_s, u"td"_s, u"th"_s, true, u"<TD><th><Td>"_s},
        {u"a\r\nb a"_s, u"a"_s, u"aa"_s, true, u"aa\r\nb aa"_s},
        {u"Äpfel äpfel"_s, u"äpfel"_s, u"Birnen"_s, false, u"Äpfel Birnen"_s},
        {u"keep"_s, u"x"_s, u"y"_s, false, u"keep"_s},
        {u"keep"_s, u""_s, u"y"_s, false, u"keep"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(utf8(c.text + u" / "_s + c.term));
        load(c.text);
        // A selection that is no match, to show that replace-all covers the whole text whatever is
        // selected.
        editor.select(1, 1);
        // Compared as a difference, so that steps already on the undo stack do not count.
        const int depth = editor.undoDepth();
        replaceRequest(ctx, c.term, c.replacement, c.matchCase, true);
        EXPECT_EQ(utf8(editor.text()), utf8(c.expected));
        const bool changed = c.expected != c.text;
        EXPECT_EQ(editor.undoDepth() - depth, changed ? 1 : 0)
            << "one undo step, none without a match";
        EXPECT_EQ(editor.modified(), changed);
        if (changed) {
            EXPECT_EQ(selection(), "0+0");
            editor.undo();
            EXPECT_EQ(utf8(editor.text()), utf8(c.text));
        }
    }
}

class GoToLine : public EditCommands {
protected:
    // Ten lines with no final break. The caret starts at column 3, so both a jump to column 1 and
    // a caret left in place can be told apart.
    void SetUp() override {
        QStringList lines;
        for (int i = 1; i <= 10; ++i)
            lines << QStringLiteral("line %1").arg(i);
        load(lines.join(u"\r\n"_s));
        editor.setCaret({4, 3});
    }
};

TEST_F(GoToLine, ClampsTheNumber) {
    const std::pair<QString, int> cases[] = {
        {u"99999"_s, 10}, {u"-5"_s, 1}, {u"0"_s, 1}, {u"1"_s, 1}, {u"7"_s, 7}, {u" 3 "_s, 3},
    };
    for (const auto& [answer, line] : cases) {
        SCOPED_TRACE(utf8(answer));
        ui.addInput(answer);
        goToLine(ctx);
        EXPECT_EQ(editor.caret(), (LineColumn{line, 1}));
    }
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_EQ(ui.shown().front().text, u"GoTo: Enter line number:"_s);

    // A final line break adds no line to go to.
    load(editor.text() + u"\r\n"_s);
    ui.addInput(u"99999"_s);
    goToLine(ctx);
    EXPECT_EQ(editor.caret(), (LineColumn{10, 1}));
}

TEST_F(GoToLine, RejectsWhatIsNotANumber) {
    for (const QString& answer : {u"abc"_s, u""_s, u"3x"_s, u"2.5"_s}) {
        ui.addInput(answer);
        goToLine(ctx);
    }
    goToLine(ctx); // cancelled: no scripted answer
    // Four bad answers and the cancelled prompt make five messages: cancelling counts as invalid
    // input too.
    EXPECT_EQ(messages(), QStringList(5, u"Invalid input!"_s));
    EXPECT_EQ(ui.kinds.back(), MessageKind::Plain);
    EXPECT_EQ(editor.caret(), (LineColumn{4, 3}));
}

TEST_F(EditCommands, WordWrapToggleShowsTheNewState) {
    toggleWordWrap(ctx);
    EXPECT_FALSE(editor.wordWrap());
    EXPECT_EQ(app.statusWordWrap, u"WW=off"_s);
    toggleWordWrap(ctx);
    EXPECT_TRUE(editor.wordWrap());
    EXPECT_EQ(app.statusWordWrap, u"WW=on"_s);
}

TEST_F(EditCommands, EditMenuCommands) {
    load(u"one two"_s);
    editor.select(0, 4);
    editCut(ctx);
    // The cut took "one " and left "two", so the paste replaces all three characters.
    selectAllCommand(ctx);
    EXPECT_EQ(selection(), "0+3");
    editPaste(ctx);
    EXPECT_EQ(utf8(editor.text()), "one ");
    editor.select(0, 3);
    editCopy(ctx);
    editor.setSelStart(4);
    editPaste(ctx);
    EXPECT_EQ(utf8(editor.text()), "one one");
    // The first undo takes back the second paste, the next one the first paste. Copying adds no
    // undo step in between.
    editUndo(ctx);
    editUndo(ctx);
    EXPECT_EQ(utf8(editor.text()), "two");
}

TEST_F(EditCommands, Bookmarks) {
    load(u""_s);
    setBookmarkAtCaret(ctx, 0); // no lines: nothing
    EXPECT_FALSE(editor.bookmark(0).set);

    load(u"a\r\nbcd\r\ne"_s);
    editor.setCaret({2, 3});
    setBookmarkAtCaret(ctx, 4);
    // Lines and columns count from 1, whereas the selection offsets count from 0.
    EXPECT_EQ(editor.bookmark(4), (Bookmark{true, 2, 3}));
    editor.setCaret({3, 1});
    setBookmarkAtCaret(ctx, 4); // moves it
    EXPECT_EQ(editor.bookmark(4), (Bookmark{true, 3, 1}));
    editor.setCaret({1, 1});
    gotoBookmark(ctx, 4);
    EXPECT_EQ(editor.caret(), (LineColumn{3, 1}));
    gotoBookmark(ctx, 5); // not set: the caret stays
    EXPECT_EQ(editor.caret(), (LineColumn{3, 1}));
    setBookmarkAtCaret(ctx, 10); // no such bookmark
    clearAllBookmarksCommand(ctx);
    for (int n = 0; n < kBookmarkCount; ++n)
        EXPECT_FALSE(editor.bookmark(n).set) << n;
}

// A click removes a bookmark on the clicked line, or else sets a free one. The new one takes the
// caret's position, column included, so the caret must be moved before the click.
TEST_F(EditCommands, GutterClick) {
    QStringList lines;
    for (int i = 1; i <= 12; ++i)
        lines << QStringLiteral("l%1").arg(i);
    load(lines.join(u"\r\n"_s));
    editor.setBookmark(7, {3, 1});
    editor.setCaret({5, 2});
    gutterClick(ctx, 5); // no bookmark on 5: the lowest unset one, at the caret
    EXPECT_EQ(editor.bookmark(0), (Bookmark{true, 5, 2}));
    editor.setCaret({3, 1});
    gutterClick(ctx, 3);
    EXPECT_FALSE(editor.bookmark(7).set);

    for (int n = 0; n < kBookmarkCount; ++n)
        editor.setBookmark(n, {n + 1, 1});
    editor.setBookmark(9, {3, 1}); // two on line 3: the lower number goes first
    editor.setCaret({11, 1});
    gutterClick(ctx, 11); // all ten set: nothing
    for (int n = 0; n < kBookmarkCount; ++n)
        EXPECT_TRUE(editor.bookmark(n).set) << n;
    gutterClick(ctx, 3);
    EXPECT_FALSE(editor.bookmark(2).set);
    EXPECT_TRUE(editor.bookmark(9).set);
    editor.setCaret({11, 1});
    gutterClick(ctx, 11); // now bookmark 2 is free
    EXPECT_EQ(editor.bookmark(2), (Bookmark{true, 11, 1}));
}

// "<head>" is listed twice, at 16 and 43, so an entry can't be identified by its shown text alone.
// The $ret marks stay unexpanded in the stored text.
TEST(CompletionEntries, TheListInItsOrder) {
    const std::vector<CompletionEntry>& e = completionEntries();
    ASSERT_EQ(e.size(), 48u);
    EXPECT_EQ(utf8(e[0].shown), "<a href");
    EXPECT_EQ(utf8(e[0].inserted),
              "<a href=\"https://www.example.com/\" target=\"_blank\">Link</a>");
    EXPECT_EQ(utf8(e[1].inserted), "<address></address>");
    EXPECT_EQ(utf8(e[16].shown), "<head>");
    EXPECT_EQ(utf8(e[43].shown), "<head>");
    EXPECT_EQ(
        utf8(e[20].inserted),
        "<img src=\"mypic.jpg\" width=\"320\" height=\"400\" border=\"0\" alt=\"comment /\">");
    EXPECT_EQ(utf8(e[31].inserted), "<script type=\"text/javascript\">$ret ...$ret</script>");
    EXPECT_EQ(utf8(e[46].inserted), "<ul type=\"circle/disc/square\">$ret<li></li>$ret</ul>");
    EXPECT_EQ(utf8(e[47].shown), "<!doctype>");
    EXPECT_EQ(utf8(e[47].inserted),
              "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">");
    for (const CompletionEntry& entry : e) {
        EXPECT_TRUE(entry.shown.startsWith(u'<')) << utf8(entry.shown);
        EXPECT_TRUE(entry.inserted.startsWith(u'<')) << utf8(entry.shown);
    }
}

// Line ends are not part of the length: "abc\r\n" has 3 characters, and counting the CR would
// wrongly make it 4. The last line counts even without a break after it.
TEST(LongLines, ALineIsMeasuredBetweenItsLineEnds) {
    struct Case {
        QString text;
        bool hasFour;
    } const cases[] = {
        {u""_s, false},
        {u"abcd"_s, true},
        {u"abc"_s, false},
        {u"ab\ncd\nabc"_s, false},
        {u"ab\nabcd"_s, true},
        {u"abc\r\nabc\r\n"_s, false},
        {u"abcd\r\n"_s, true},
        {u"ab\rcd\rab\r\n"_s, false}, // lone CRs end lines too
        {u"ab\rabcd\r\nx"_s, true},
        {u"\n\n\nabcd"_s, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(hasLineOfLength(c.text, 4), c.hasFour) << qPrintable(c.text);
}

} // namespace
} // namespace brelto
