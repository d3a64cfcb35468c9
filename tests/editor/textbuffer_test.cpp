#include "editor/textbuffer.h"

#include "editor_test_util.h"
#include "editorops_cases.h"

#include <gtest/gtest.h>

namespace brelto {
namespace {

using namespace Qt::StringLiterals;

TEST(TextBuffer, SharedEditorOpsTable) {
    for (const testing::EditorOpsCase& c : testing::editorOpsCases()) {
        SCOPED_TRACE(c.name);
        TextBuffer buffer(c.initial);
        EXPECT_EQ(utf8(c.run(buffer)), utf8(c.observed));
        EXPECT_EQ(utf8(buffer.text()), utf8(c.text));
        EXPECT_EQ(buffer.textLength(), c.text.size());
        EXPECT_EQ(buffer.selStart(), c.selStart);
        EXPECT_EQ(buffer.selLength(), c.selLength);
    }
}

TEST(TextBuffer, EveryChangeIsOneUndoStepAndSetsModified) {
    TextBuffer b(u"a\r\nb"_s);
    EXPECT_FALSE(b.modified());
    b.select(0, 0);
    b.replaceSelection({}); // changes nothing: not recorded
    EXPECT_FALSE(b.modified());
    EXPECT_EQ(b.undoDepth(), 0);

    b.addLine(u"c"_s);
    b.insertLine(0, u"z"_s);
    b.deleteLine(1);
    b.setText(u"new"_s);
    b.select(3, 0);
    b.replaceSelection(u"!"_s);
    EXPECT_TRUE(b.modified());
    EXPECT_EQ(b.undoDepth(), 5);

    const QStringList expected = {u"new"_s, u"z\r\nb\r\nc"_s, u"z\r\na\r\nb\r\nc"_s,
                                  u"a\r\nb\r\nc"_s, u"a\r\nb"_s};
    for (const QString& text : expected) {
        b.setModified(false);
        b.undo();
        EXPECT_EQ(utf8(b.text()), utf8(text));
        EXPECT_TRUE(b.modified());
    }
    b.undo(); // nothing left
    EXPECT_EQ(b.text(), u"a\r\nb"_s);
}

TEST(TextBuffer, ClipboardIsAMember) {
    TextBuffer b(u"abc"_s);
    b.copy(); // nothing selected: the clipboard keeps what it had
    EXPECT_TRUE(b.clipboard().isEmpty());
    b.paste(); // empty clipboard: nothing happens
    EXPECT_FALSE(b.modified());
    b.select(1, 1);
    b.cut();
    EXPECT_EQ(b.clipboard(), u"b"_s);
    b.setClipboard(u"XY"_s);
    b.selectAll();
    b.paste();
    EXPECT_EQ(b.text(), u"XY"_s);
}

TEST(TextBuffer, BookmarksStayOnTheirLinesOfText) {
    TextBuffer b(u"l1\r\nl2\r\nl3\r\nl4"_s);
    b.setBookmark(0, {1, 2});
    b.setBookmark(1, {2, 1});
    b.setBookmark(2, {4, 2});
    b.insertLine(1, u"new"_s); // in front of l2: l2 and what follows move down
    EXPECT_EQ(b.bookmark(0), (Bookmark{true, 1, 2}));
    EXPECT_EQ(b.bookmark(1), (Bookmark{true, 3, 1}));
    EXPECT_EQ(b.bookmark(2), (Bookmark{true, 5, 2}));
    b.select(5, 0);
    b.replaceSelection(u"x\r\ny"_s); // a line break inside "new"
    EXPECT_EQ(b.bookmark(1).line, 4);
    EXPECT_EQ(b.bookmark(2).line, 6);
    b.deleteLine(4); // l3 goes: the bookmark of the line after joins the line of the change
    EXPECT_EQ(b.line(4), u"l4"_s);
    EXPECT_EQ(b.bookmark(2), (Bookmark{true, 5, 2}));
    b.setText(u"one"_s); // every line merges into the first
    EXPECT_EQ(b.bookmark(2).line, 1);
    // A bookmark set past the last line lands on it.
    b.setBookmark(5, {99, 1});
    EXPECT_EQ(b.bookmark(5).line, 1);
}

} // namespace
} // namespace brelto
