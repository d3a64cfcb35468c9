/*
 * Runs editor commands on small documents and compares the resulting text exactly, along with one
 * function that needs no editor. A command case builds a Session, calls the command on its ctx and
 * reads the same buffer back. Dialog fields, language and cancelling have to be set before that
 * call, because the command shows its dialog and edits the text in one go. Undo depth and the
 * modified flag count too: a change has to be one undo step, and a declined command has to leave
 * the document unmodified.
 */
#include "convert/snippets.h"
#include "session.h"

#include "../editor/editor_test_util.h"
#include "dialogs/doctype.h"
#include "editor/textbuffer.h"
#include "kernel/appstate.h"
#include "kernel/scriptedinteraction.h"
#include "lang/messages.h"

#include <gtest/gtest.h>

namespace brelto {
namespace {

using namespace Qt::StringLiterals;

// Expected with codes 11, 12 and 13 only; the other codes in the table must show no message.
const QString kReminderEn = u"Run code check (HTML menu) please."_s;
const QString kReminderDe = u"Bitte führen Sie eine Codeprüfung (HTML-Menü) durch."_s;

TEST(StringVariable, OneQuotedPiecePerLine) {
    struct Case {
        QString selected, expected;
    };
    // The selection is trimmed as a whole before it is split, so in the third case the tab before
    // var goes while the two blanks before y stay. If trimming leaves nothing, the result is
    // empty, without quotes or semicolon.
    const std::vector<Case> cases = {
        {u"a\r\nb"_s, u"'a'+\r\n'b';"_s},
        {u"one line"_s, u"'one line';"_s},
        {u"  \r\n\tvar x\r\n  y  \r\n\r\n"_s, u"'var x'+\r\n'  y';"_s}, // trimmed at both ends
        {u"a\r\n\r\nb"_s, u"'a'+\r\n''+\r\n'b';"_s},                    // an empty line stays
        {u"it's \"\\n\""_s, u"'it's \"\\n\"';"_s},                      // nothing escaped
        {u"a\nb\rc"_s, u"'a'+\r\n'b'+\r\n'c';"_s}, // a lone LF or CR ends a line too
        {u" \r\n \t "_s, QString()},
        {QString(), QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(utf8(stringVariable(c.selected)), utf8(c.expected)) << utf8(c.selected);
}

TEST(StringVariable, CommandReplacesTheSelectionOrLeavesBlanksAlone) {
    // The opening tag is 8 characters and its line end 2, so offset 10 with length 4 selects
    // exactly a, CR, LF, b.
    Session r(u"<script>\r\na\r\nb\r\n</script>"_s, 10, 4);
    MakeStringVariable1Click(r.ctx);
    // utf8 writes CR and LF as visible backslash sequences, hence the doubled backslashes.
    EXPECT_EQ(utf8(r.editor.text()), "<script>\\r\\n'a'+\\r\\n'b';\\r\\n</script>");
    EXPECT_EQ(r.editor.undoDepth(), 1);

    // An empty selection, then one of 4 characters holding only blanks and a line end; neither may
    // touch the text.
    for (auto [start, length] : {std::pair{0, 0}, std::pair{1, 4}}) {
        Session blank(u"x \r\n y"_s, start, length);
        MakeStringVariable1Click(blank.ctx);
        EXPECT_EQ(blank.editor.text(), u"x \r\n y"_s);
        EXPECT_FALSE(blank.editor.modified());
    }
}

TEST(DocTypeCommand, DeclarationInFrontAndTheNamespaceForXhtml) {
    // The upper-case start tag is matched as well, and its replacement is lower case.
    const QString page = u"<HTML>\r\n<body>x</body>\r\n</html>"_s;
    const QString xhtmlStart = u"<html xmlns=\"http://www.w3.org/1999/xhtml\">"_s;
    struct Case {
        int dtype;
        int language;
        QString text, expected;
        QStringList messages;
    };
    const std::vector<Case> cases = {
        {12,
         kEnglish,
         page,
         DocTypeText(12) + u"\r\n"_s + xhtmlStart + u"\r\n<body>x</body>\r\n</html>"_s,
         {kReminderEn}},
        {11,
         kGerman,
         page,
         DocTypeText(11) + u"\r\n"_s + xhtmlStart + u"\r\n<body>x</body>\r\n</html>"_s,
         {kReminderDe}},
        {21, kEnglish, page, u"<!DOCTYPE html>\r\n"_s + page, {}},
        {1, kEnglish, page, DocTypeText(1) + u"\r\n"_s + page, {}},
        // an html start tag with attributes stays; only the first plain one changes
        {13,
         kEnglish,
         u"<html lang=\"de\"><html>"_s,
         DocTypeText(13) + u"\r\n<html lang=\"de\">"_s + xhtmlStart,
         {kReminderEn}},
        {12, kEnglish, QString(), DocTypeText(12) + u"\r\n"_s, {kReminderEn}},
        // a declaration already there stays behind the new one
        {21,
         kEnglish,
         DocTypeText(2) + u"\r\n<html>"_s,
         u"<!DOCTYPE html>\r\n"_s + DocTypeText(2) + u"\r\n<html>"_s,
         {}},
    };
    for (const Case& c : cases) {
        // Selects inside the text, so that the later checks for 0 and 0 show the command moving
        // the caret to the top.
        Session r(c.text, 3, 2);
        r.app.language = c.language;
        r.ui.setField(u"DType"_s, QString::number(c.dtype));
        Doctype1Click(r.ctx);
        EXPECT_EQ(utf8(r.editor.text()), utf8(c.expected)) << c.dtype;
        EXPECT_EQ(r.ui.messages(), c.messages) << c.dtype;
        EXPECT_EQ(r.app.state<DocTypeModel>().Language, c.language);
        EXPECT_EQ(r.editor.selStart(), 0);
        EXPECT_EQ(r.editor.selLength(), 0);
        // The declaration and the changed html tag share one undo step; with two, the single undo
        // below would not restore the text.
        EXPECT_EQ(r.editor.undoDepth(), 1) << c.dtype;
        r.editor.undo();
        EXPECT_EQ(r.editor.text(), c.text);
    }
}

TEST(DocTypeCommand, DialogChoiceTwiceAndCancel) {
    // The radio groups as the user sets them: XHTML, Strict.
    Session r(u"<html></html>"_s, 0, 0);
    // The code is 10 times the first group plus the second plus 1: 10 + 1 + 1 = 12.
    r.ui.setField(u"RadioGroup1"_s, u"1"_s);
    r.ui.setField(u"RadioGroup2"_s, u"1"_s);
    Doctype1Click(r.ctx);
    EXPECT_EQ(r.app.state<DocTypeModel>().DType, 12);
    const QString once = r.editor.text();
    EXPECT_TRUE(once.startsWith(DocTypeText(12) + u"\r\n<html xmlns="_s));
    // After the first run the html tag has an attribute, so it no longer counts as plain and only
    // a declaration is added.
    Doctype1Click(r.ctx); // twice: two declarations at the top
    EXPECT_EQ(r.editor.text(), DocTypeText(12) + u"\r\n"_s + once);

    // Every showing starts from HTML 4 Transitional.
    Session defaults(u"<html>"_s, 0, 0);
    // A choice left in the state from before; the showing has to reset it, or the code would not
    // be 1.
    defaults.app.state<DocTypeModel>().RadioGroup1 = 2;
    Doctype1Click(defaults.ctx);
    EXPECT_EQ(defaults.app.state<DocTypeModel>().DType, 1);
    EXPECT_EQ(defaults.editor.text(), DocTypeText(1) + u"\r\n<html>"_s);

    Session cancelled(u"<html>"_s, 2, 1);
    // A code left from an earlier showing; cancelling must set it to 0, or the command would
    // insert that declaration.
    cancelled.app.state<DocTypeModel>().DType = 12;
    cancelled.ui.setCancelDialogs(true);
    Doctype1Click(cancelled.ctx);
    EXPECT_EQ(cancelled.app.state<DocTypeModel>().DType, 0);
    EXPECT_EQ(cancelled.editor.text(), u"<html>"_s);
    EXPECT_FALSE(cancelled.editor.modified());
    EXPECT_TRUE(cancelled.ui.messages().isEmpty());

    // Code 0 inserts nothing even when the dialog is confirmed, although DocTypeText(0) by itself
    // returns the HTML5 declaration.
    Session zero(u"<html>"_s, 0, 0);
    zero.ui.setField(u"DType"_s, u"0"_s);
    Doctype1Click(zero.ctx);
    EXPECT_FALSE(zero.editor.modified());
}

TEST(Comment, WrapsTheSelectionOrInsertsAnEmptyComment) {
    struct Case {
        QString text;
        int start, length;
        QString expected;
        int caret;
    };
    // The caret ends behind the closing mark: in the first case 2 characters before, 5 for the
    // opening, 8 selected and 4 for the closing give 19.
    const std::vector<Case> cases = {
        {u"a <b>x</b> c"_s, 2, 8, u"a <!-- <b>x</b> --> c"_s, 19},
        {u"ab"_s, 1, 0, u"a<!--  -->b"_s, 10},
        {QString(), 0, 0, u"<!--  -->"_s, 9},
        {u"x\r\ny"_s, 0, 4, u"<!-- x\r\ny -->"_s, 13},
    };
    for (const Case& c : cases) {
        Session r(c.text, c.start, c.length);
        Kommentar1Click(r.ctx);
        EXPECT_EQ(utf8(r.editor.text()), utf8(c.expected));
        EXPECT_EQ(r.editor.selStart(), c.caret);
        EXPECT_EQ(r.editor.undoDepth(), 1);
    }
}

} // namespace
} // namespace brelto
