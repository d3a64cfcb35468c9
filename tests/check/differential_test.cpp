// The fast check against the literal one (check_oracle.h) on generated documents:
// every step on its own, then the whole command.

#include "../editor/editor_test_util.h"
#include "check/htmlcheck.h"
#include "check_oracle.h"
#include "docgen.h"
#include "editor/textbuffer.h"
#include "kernel/appstate.h"
#include "kernel/scriptedinteraction.h"

#include <gtest/gtest.h>

namespace brelto {
namespace {

using namespace Qt::StringLiterals;

// The literal rules are slow; under the sanitizers fewer documents do, since that run
// looks for memory faults rather than for differences.
#ifdef __SANITIZE_ADDRESS__
constexpr int kDocuments = 250;
#else
constexpr int kDocuments = 1500;
#endif

// Builds the same texts on each call, because the seed fixes both shape and size. Half of the
// seeds (remainders 3 to 5) go to document(). Seed 8 leaves 2 and gives tinyBlocks(8); in the
// longer run, seed 300 leaves 0, and 300 % 300 is 0, which makes an empty document.
std::vector<QString> documents() {
    std::vector<QString> docs;
    for (unsigned seed = 1; seed <= kDocuments; ++seed) {
        docgen::Generator g(seed);
        switch (seed % 6) {
        case 0:
            docs.push_back(g.noise(int(seed % 300)));
            break;
        case 1:
            docs.push_back(g.tokens(int(seed % 50)));
            break;
        case 2:
            docs.push_back(g.tinyBlocks(int(seed % 250)));
            break;
        default:
            docs.push_back(g.document(int(seed % 40)));
        }
    }
    return docs;
}

// Each step starts from the raw document or from text that an earlier comparison has shown equal
// on both sides, so a failure points at one step. ASSERT ends the test at the first mismatch, and
// SCOPED_TRACE prints the document behind it.
TEST(CheckDifferential, EachStepMatchesTheLiteralRule) {
    for (const QString& doc : documents()) {
        SCOPED_TRACE(utf8(doc));
        const int len = int(doc.size());
        ASSERT_EQ(GetDocType(doc, len), oracle::GetDocType(doc, len));

        ProtectedBlocks blocks;
        oracle::Run run;
        const QString protectedFast = ProtectBlocks(doc, BlockKind::Script, blocks);
        const QString protectedSlow = oracle::ProtectBlocks(doc, 0, run);
        ASSERT_EQ(utf8(protectedFast), utf8(protectedSlow));
        ASSERT_EQ(blocks.script, run.scriptBlocks);
        // The style pass works on the script pass's output, and both passes add to the same blocks
        // and run. In the oracle, kind 0 stands for scripts and 1 for styles.
        const QString bothFast = ProtectBlocks(protectedFast, BlockKind::Style, blocks);
        ASSERT_EQ(utf8(bothFast), utf8(oracle::ProtectBlocks(protectedSlow, 1, run)));
        ASSERT_EQ(blocks.style, run.styleBlocks);
        // Restoring goes into the raw document, not the protected one: generated text can hold
        // <!--script0--> of its own, whether or not a block was stored.
        ASSERT_EQ(utf8(RestoreBlocks(doc, BlockKind::Script, blocks)),
                  utf8(oracle::RestoreBlocks(doc, 0, run)));
        ASSERT_EQ(utf8(RestoreBlocks(doc, BlockKind::Style, blocks)),
                  utf8(oracle::RestoreBlocks(doc, 1, run)));

        const QString commentsFast = ProtectComments(bothFast, blocks);
        const QString commentsSlow = oracle::ProtectComments(bothFast, run);
        ASSERT_EQ(utf8(commentsFast), utf8(commentsSlow));
        ASSERT_EQ(blocks.comment, run.comments);
        // A round trip rather than an oracle comparison: undoing the protection must give back the
        // exact input, even when that input already held <!--comment0-->.
        ASSERT_EQ(utf8(RestoreComments(commentsFast, blocks)), utf8(bothFast));
        ASSERT_EQ(utf8(ProtectTextBrackets(commentsFast)),
                  utf8(oracle::ProtectTextBrackets(commentsFast)));
        ASSERT_EQ(utf8(ProtectTextBrackets(doc)), utf8(oracle::ProtectTextBrackets(doc)));

        ASSERT_EQ(utf8(rewriteTags(doc)), utf8(oracle::rewriteTags(doc)));
        ASSERT_EQ(utf8(RewriteTag(doc)), utf8(oracle::RewriteTag(doc)));
        ASSERT_EQ(utf8(FirstTag(doc)), utf8(oracle::FirstTag(doc)));
        // Samples every seventh position and may reach past the end: with len 13 the positions are
        // 0, 7 and 14, the last being len + 1.
        for (int q = 0; q <= len + 1; q += 7)
            ASSERT_EQ(IsInsideTag(doc, q), oracle::IsInsideTag(doc, q)) << q;

        CheckRun fast;
        oracle::Run slow;
        // a and b carry over from pair to pair, so a later pair works on text already balanced for
        // the earlier ones, and the reports build up before they are compared once.
        QString a = doc, b = doc;
        for (const auto& [o, c] : {std::pair{u"<div"_s, u"</div>"_s},
                                   {u"<b>"_s, u"</b>"_s},
                                   {u"<a "_s, u"</a>"_s},
                                   {u"<td"_s, u"</td>"_s}}) {
            a = BalanceTags(a, o, c, fast);
            b = oracle::BalanceTags(b, o, c, slow);
            ASSERT_EQ(utf8(a), utf8(b));
        }
        ASSERT_EQ(utf8(fast.report), utf8(slow.CheckReport));

        for (const QString& disabled : {u"<!iv"_s, u"<!d"_s, u"<!l"_s}) {
            TextBuffer editor(doc);
            oracle::MarkDisabledTags(editor, disabled);
            ASSERT_EQ(utf8(MarkDisabledTags(doc, disabled)), utf8(editor.text()));
        }
        for (const auto& [o, c] : {std::pair{u"<font"_s, u"</font>"_s},
                                   {u"<h2"_s, u"</h2>"_s},
                                   {u"<a href"_s, u"</a>"_s}}) {
            TextBuffer editor(doc);
            oracle::Run counted;
            oracle::RemoveEmptyElements(editor, o, c, counted);
            int count = 0;
            ASSERT_EQ(utf8(RemoveEmptyElements(doc, o, c, count)), utf8(editor.text()));
            ASSERT_EQ(count, counted.EmptyTagCount);
        }
    }
}

TEST(CheckDifferential, AnalysisMatchesTheLiteralRule) {
    for (const QString& doc : documents()) {
        SCOPED_TRACE(utf8(doc));
        CheckRun fast;
        fast.editorLength = int(doc.size());
        oracle::Run slow;
        slow.editorLength = int(doc.size());
        ASSERT_EQ(utf8(CleanHtmlCode(doc, fast)), utf8(oracle::CleanHtmlCode(doc, slow)));
        ASSERT_EQ(utf8(fast.report), utf8(slow.CheckReport));
    }
}

TEST(CheckDifferential, CommandMatchesTheLiteralRule) {
    int language = kGerman;
    for (const QString& doc : documents()) {
        SCOPED_TRACE(utf8(doc));
        // Flipped before use, so odd seeds run in English and even ones in German. That puts
        // tokens() texts in English, noise() and tinyBlocks() texts in German, and document()
        // texts in both.
        language = language == kGerman ? kEnglish : kGerman;

        TextBuffer slowEditor(doc);
        const QString slowReport =
            oracle::Paragraph1Click(slowEditor, u"/tmp/page.htm"_s, language);

        TextBuffer editor(doc);
        ScriptedInteraction ui;
        AppState app;
        app.language = language;
        app.fileName = u"/tmp/page.htm"_s;
        CommandContext ctx{editor, ui, app};
        Paragraph1Click(ctx);

        // A differing text ends the test, while selection and modified flag only record a failure,
        // so one document can show several mismatches.
        ASSERT_EQ(utf8(editor.text()), utf8(slowEditor.text()));
        EXPECT_EQ(editor.selStart(), slowEditor.selStart());
        EXPECT_EQ(editor.selLength(), slowEditor.selLength());
        EXPECT_EQ(editor.modified(), slowEditor.modified());
        const QStringList shown = ui.messages();
        if (slowReport.isEmpty()) {
            EXPECT_TRUE(shown.isEmpty());
        } else {
            // The size has to be asserted before front(), which needs a non-empty list.
            ASSERT_EQ(shown.size(), 1);
            EXPECT_EQ(utf8(shown.front()), utf8(slowReport));
        }
    }
}

} // namespace
} // namespace brelto
