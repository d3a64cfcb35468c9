// "Remove LF", "Insert LF" and "Remove hyphenation": the cases that matter, then the
// fast versions against the literal ones (linebreaks_oracle.h) on generated texts.

#include "../editor/editor_test_util.h"
#include "convert/linebreaks.h"
#include "editor/textbuffer.h"
#include "kernel/appstate.h"
#include "kernel/scriptedinteraction.h"
#include "linebreaks_gen.h"
#include "linebreaks_oracle.h"

#include <gtest/gtest.h>

namespace brelto {
namespace {

using namespace Qt::StringLiterals;

// One row of a table; the name goes into the failure trace, as the loops share one check for all
// rows.
struct TextCase {
    const char* name;
    QString input;
    QString expected;
};

// For "a\r\n<script>x</script>\r\nb" the rule looks past tags and scripts: the first break has "a"
// in front and, beyond the second break, "b" behind, so it becomes a blank. The second meets the
// first break on its way back instead of something visible, and goes.
TEST(RemoveLineBreaks, Cases) {
    // Six halvings of the pairs leave the number of blanks divided by 64 and rounded up, so these
    // lengths sit on both sides of a step: 64 / 64 is 1, 65 gives 2 and 129 gives 3.
    const QString blanks64(64, u' '), blanks65(65, u' '), blanks129(129, u' ');
    const TextCase cases[] = {
        {"a line break between two words becomes a blank", u"Der letzte\r\nSatz"_s,
         u"Der letzte Satz"_s},
        {"blanks around a line break become one", u"a \r\n b"_s, u"a b"_s},
        {"two blanks", u"a  b"_s, u"a b"_s},
        {"64 blanks end as one", u"a"_s + blanks64 + u"b"_s, u"a b"_s},
        {"65 blanks end as two", u"a"_s + blanks65 + u"b"_s, u"a  b"_s},
        {"129 blanks end as three", blanks129, u"   "_s},
        {"tabs stay", u"a\t\t b\t"_s, u"a\t\t b\t"_s},
        {"lone LF and CR are line breaks too", u"a\nb\rc\n\rd\r\r\n\ne"_s, u"a b c d e"_s},
        {"only line breaks", u"\r\n\r\n\r\n"_s, u""_s},
        {"empty", u""_s, u""_s},
        // A word and an inline element: the break is all that parts them.
        {"a word and a bold one", u"foo\r\n<b>bar</b>\r\n<i>baz</i>"_s,
         u"foo <b>bar</b> <i>baz</i>"_s},
        {"a word and a picture", u"a\r\n<img src=x>"_s, u"a <img src=x>"_s},
        {"one blank for two breaks around a script", u"a\r\n<script>x</script>\r\nb"_s,
         u"a <script>x</script>b"_s},
        {"other white space already parts them", u"a \r\n<b>\r\nc\t<i>\r\nd"_s, u"a <b>c\t<i>d"_s},
        {"beside block tags and line breaks a break shows nothing",
         u"<div>\r\n<p>\r\nText\r\n</p>\r\n</div>\r\na<br>\r\nb\r\n<br>"_s,
         u"<div><p>Text</p></div>a<br>b<br>"_s},
        {"preformatted text keeps its lines",
         u"<p>a\r\nb</p><pre>x\r\n  y</pre>\r\n<textarea>1\r\n2  3</textarea>\r\n<XMP>4\r\n</XMP>"_s,
         u"<p>a b</p><pre>x\r\n  y</pre><textarea>1\r\n2  3</textarea><XMP>4\r\n</XMP>"_s},
        {"code that is no pre is running text", u"<code>a\r\nb</code>"_s, u"<code>a b</code>"_s},
        {"in a tag a line break parts attributes; quoted values stay",
         u"<img\r\nsrc=\"a\r\nb  c\"\r\n   alt=x\r\n>"_s, u"<img src=\"a\r\nb  c\" alt=x >"_s},
        {"a comment", u"<!-- a\r\nb -->"_s, u"<!-- a b -->"_s},
        {"script and style unchanged",
         u"<p>x\r\n</p><script>\r\nvar a;  \r\n</script> <style>\r\np {  }\r\n</style>\r\n<p>"_s,
         u"<p>x</p><script>\r\nvar a;  \r\n</script> <style>\r\np {  }\r\n</style><p>"_s},
        {"a script inside a style block is kept",
         u"<style>a\r\n<script>x\r\n</script></style>\r\n"_s,
         u"<style>a\r\n<script>x\r\n</script></style>"_s},
        // A browser runs a script to the end of the page when it is not closed.
        {"an unterminated script lasts to the end", u"<p>\r\n</p><SCRIPT>a\r\nb"_s,
         u"<p></p><SCRIPT>a\r\nb"_s},
        {"an unterminated style lasts to the end", u"<style>\r\na {}\r\n"_s,
         u"<style>\r\na {}\r\n"_s},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(utf8(removeLineBreaks(c.input)), utf8(c.expected));
    }
}

// A tag gets no break where that break would be the only white space between two visible things.
// In "<p><b>W</b>ord</p>" the place behind "<b>" has the paragraph's boundary in front and gets
// one, while the place behind "</b>" lies between "W" and "o" and gets none.
TEST(InsertLineBreaks, Cases) {
    const TextCase cases[] = {
        {"a line break behind every tag", u"<p>a</p>"_s, u"<p>\r\na</p>\r\n"_s},
        {"a tag already followed by a line break gets an empty line", u"<p>\r\na</p>\r\n"_s,
         u"<p>\r\n\r\na</p>\r\n\r\n"_s},
        {"not in running text nor in attribute values", u"a > b <a title=\"x>y\">"_s,
         u"a > b <a title=\"x>y\">\r\n"_s},
        {"between block tags", u"</div><div><td>a</td><td>"_s,
         u"</div>\r\n<div>\r\n<td>\r\na</td>\r\n<td>\r\n"_s},
        // A break between an inline element and the word it touches shows as a blank.
        {"an inline element and the word it touches", u"<p><b>W</b>ord</p>"_s,
         u"<p>\r\n<b>\r\nW</b>ord</p>\r\n"_s},
        {"two inline elements touching", u"x<b>a</b><i>b</i>y"_s, u"x<b>a</b><i>b</i>y"_s},
        {"a word and a picture", u"x<img src=a>y<!-- c -->z"_s, u"x<img src=a>y<!-- c -->z"_s},
        {"beside white space", u"a <b>x</b> y<br>z"_s, u"a <b>\r\nx</b>\r\n y<br>\r\nz"_s},
        {"declarations and comments", u"<!DOCTYPE html><html><!-- c --><?x?>"_s,
         u"<!DOCTYPE html>\r\n<html>\r\n<!-- c -->\r\n<?x?>\r\n"_s},
        {"preformatted text unchanged",
         u"<pre><b>a</b>\r\n</pre><textarea><b></textarea><xmp><i></xmp>"_s,
         u"<pre><b>a</b>\r\n</pre>\r\n<textarea><b></textarea>\r\n<xmp><i></xmp>\r\n"_s},
        {"script untouched, followed by a line break", u"<script>if (a>b) x;</script><p>"_s,
         u"<script>if (a>b) x;</script>\r\n<p>\r\n"_s},
        {"style untouched", u"<STYLE>p>a {}</STYLE>"_s, u"<STYLE>p>a {}</STYLE>\r\n"_s},
        {"an unterminated style lasts to the end", u"<style>a>b"_s, u"<style>a>b"_s},
        {"an unterminated tag gets none", u"<p>a<b"_s, u"<p>\r\na<b"_s},
        {"only line breaks", u"\r\n\r\n"_s, u"\r\n\r\n"_s},
        {"empty", u""_s, u""_s},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(utf8(insertLineBreaks(c.input)), utf8(c.expected));
    }
}

struct HyphenCase {
    const char* name;
    QString input;
    QString expected;
    // Hyphens deleted, not hyphens found: "a-b-c-d" gives 3, "up-to-date" gives 0.
    int count;
};

// Deletions run from front to back and each changes what the next test reads. In "th-e-art" the
// first hyphen sees no exception and goes; the text is then "the-art", so the second one stays and
// the count is 1. Working out all deletions on the input text first would break these rows.
TEST(RemoveHyphenation, Cases) {
    const HyphenCase cases[] = {
        {"followed by a lower-case letter", u"<body>Sil-ben"_s, u"<body>Silben"_s, 1},
        {"followed by a capital, a digit, a blank, an umlaut",
         u"<body>Gross-Stadt 3-4 x- y x-3 x-ä"_s, u"<body>Gross-Stadt 3-4 x- y x-3 x-ä"_s, 0},
        {"up-to-date", u"<body>up-to-date"_s, u"<body>up-to-date"_s, 0},
        {"state-of-the-art", u"<body>state-of-the-art"_s, u"<body>state-of-the-art"_s, 0},
        {"Know-how", u"<body>Know-how"_s, u"<body>Know-how"_s, 0},
        {"know-how with a small k", u"<body>know-how"_s, u"<body>knowhow"_s, 1},
        {"15 characters behind www.", u"<body>www.abcdefghijk-lm"_s, u"<body>www.abcdefghijk-lm"_s,
         0},
        {"16 characters behind www.", u"<body>www.abcdefghijkl-m"_s, u"<body>www.abcdefghijklm"_s,
         1},
        {"in an attribute value", u"<body><a title=\"Sil-ben\">x</a>"_s,
         u"<body><a title=\"Sil-ben\">x</a>"_s, 0},
        {"in braces", u"<body>{ sil-ben } {"_s, u"<body>{ sil-ben } {"_s, 0},
        {"a closing brace or bracket with no opening one behind", u"<body>Sil-ben } a-b >"_s,
         u"<body>Silben } ab >"_s, 2},
        {"in front of the first <body", u"<title>Sil-ben</title><BODY>Sil-ben"_s,
         u"<title>Sil-ben</title><BODY>Silben"_s, 1},
        {"no <body: from the start", u"Sil-ben"_s, u"Silben"_s, 1},
        {"at the end of a line", u"<body>Sil-\r\nben"_s, u"<body>Sil-\r\nben"_s, 0},
        {"at the very end of the text", u"<body>Sil-"_s, u"<body>Sil-"_s, 0},
        {"only a hyphen", u"-"_s, u"-"_s, 0},
        {"one after the other", u"<body>a-b-c-d"_s, u"<body>abcd"_s, 3},
        {"exception windows at the start of the text", u"-to-x"_s, u"-to-x"_s, 0},
        // The exceptions are read in the text the earlier deletions left.
        {"the-art made by a deletion", u"<body>th-e-art"_s, u"<body>the-art"_s, 1},
        {"Know-how made by a deletion", u"<body>Kn-ow-how"_s, u"<body>Know-how"_s, 1},
        {"www. made by a deletion", u"<body>ww-w.ab-c"_s, u"<body>www.ab-c"_s, 1},
        // Code samples keep their hyphens.
        {"in pre, code, script, style and textarea",
         u"<body><pre>git log --no-merges</pre><CODE>a-b</CODE><script>x-y</script>"
         u"<style>p-q</style><textarea>t-u</textarea><pre><code>c-d</code>e-f</pre>Sil-ben"_s,
         u"<body><pre>git log --no-merges</pre><CODE>a-b</CODE><script>x-y</script>"
         u"<style>p-q</style><textarea>t-u</textarea><pre><code>c-d</code>e-f</pre>Silben"_s,
         1},
        {"behind a closed code element", u"<body><code>a-b</code>x-y</code>v-w"_s,
         u"<body><code>a-b</code>xy</code>vw"_s, 2},
        {"empty", u""_s, u""_s, 0},
    };
    for (const HyphenCase& c : cases) {
        SCOPED_TRACE(c.name);
        const HyphenRemoval r = removeHyphenation(c.input);
        EXPECT_EQ(utf8(r.text), utf8(c.expected));
        // Checked apart from the text because the command reports this number to the user.
        EXPECT_EQ(r.hyphenCount, c.count);
    }
}

// Positions count from 1, and a window that would start in front of the text starts at 1 instead.
// For "up-to-date" at 3 the near window would begin at -1; moved to 1, its ten characters are the
// whole word and hold "-to-". For "the-ar" at 4 it also begins at 1 but finds one letter too few.
TEST(RemoveHyphenation, ExceptionWindows) {
    // Near window: ten characters from position - 4; wide window: 25 from position - 15.
    EXPECT_TRUE(IsHyphenException(u"up-to-date", 3));
    EXPECT_TRUE(IsHyphenException(u"xxxxxxxxxxxxxxxxwww.xxx-", 24)); // www. at 17 = 24 - 7
    EXPECT_TRUE(IsHyphenException(u"www.xxxxxxxxxxx-", 16));         // at 16 - 15
    EXPECT_FALSE(IsHyphenException(u"www.xxxxxxxxxxxx-", 17));       // at 17 - 16
    EXPECT_FALSE(IsHyphenException(u"the-ar", 4));                   // cut by the end
    EXPECT_FALSE(IsHyphenException(u"Xthe-art", 40));                // window past the end
    EXPECT_FALSE(IsHyphenException(u"The-art know-How", 4));         // letter case counts
}

// The commands on an in-memory editor.
struct Session {
    explicit Session(const QString& text) : editor(text) {}
    TextBuffer editor;
    ScriptedInteraction ui;
    AppState app;
    // Refers to the three members above, so it stands behind them, as members are set up in the
    // order they are declared. Tests change app after construction and read editor and ui after a
    // command, which works only because nothing here is a copy. A Session should stay where it was
    // made.
    CommandContext ctx{editor, ui, app};
};

TEST(LineBreakCommands, OneUndoStepAndUnchangedWhenNothingToDo) {
    // Gives both commands work: breaks outside the script to take out, and tags to put breaks
    // behind. The ">" inside the script is no tag end for either.
    const QString page = u"<p>a\r\nb</p>\r\n<script>x>y</script>"_s;
    for (Handler command : {NoLineFeed1Click, InsertLineFeeds1Click}) {
        Session run(page);
        command(run.ctx);
        // Without a change the undo check further down would pass without testing anything.
        EXPECT_NE(run.editor.text(), page);
        EXPECT_EQ(run.editor.undoDepth(), 1);
        EXPECT_TRUE(run.editor.modified());
        // The line-break commands work silently, unlike the hyphenation command, which reports
        // even a count of zero.
        EXPECT_TRUE(run.ui.messages().isEmpty());
        run.editor.undo();
        EXPECT_EQ(run.editor.text(), page);
    }
    // Each text leaves its command nothing to do for a reason of its own: no text at all, a single
    // blank between words, no tag to put a break behind, and a tag that never closes.
    const struct {
        Handler command;
        QString text;
    } unchanged[] = {{NoLineFeed1Click, u""_s},
                     {InsertLineFeeds1Click, u""_s},
                     {NoLineFeed1Click, u"a b"_s},
                     {InsertLineFeeds1Click, u"\r\n\r\n"_s},
                     {InsertLineFeeds1Click, u"a<b"_s}};
    for (const auto& c : unchanged) {
        SCOPED_TRACE(utf8(c.text));
        Session run(c.text);
        // Moving the caret is no edit, so the flag and undo depth below speak of the command
        // alone.
        run.editor.select(1, 0);
        c.command(run.ctx);
        EXPECT_EQ(run.editor.text(), c.text);
        // The text alone would not reveal an edit that replaced it with an equal one; the flag and
        // the undo depth are there for that.
        EXPECT_FALSE(run.editor.modified());
        EXPECT_EQ(run.editor.undoDepth(), 0);
    }
}

// Two hyphens go and the two in "up-to-date" stay, so the test tells a count of deletions from a
// count of hyphens.
TEST(RemoveHyphenationCommand, ReportsTheCountAndIsOneUndoStep) {
    const QString page = u"<body>Sil-ben tren-nung up-to-date<br>\r\n"_s;
    Session run(page);
    RemoveHyphenation1Click(run.ctx);
    EXPECT_EQ(utf8(run.editor.text()), utf8(u"<body>Silben trennung up-to-date<br>\r\n"_s));
    EXPECT_EQ(run.ui.messages(), QStringList{u"2 x hyphenation deleted."_s});
    EXPECT_EQ(run.ui.shown().size(), 1);
    EXPECT_EQ(run.editor.undoDepth(), 1);
    // The caret where the last deleted hyphen was.
    EXPECT_EQ(run.editor.selStart(), 17);
    EXPECT_EQ(run.editor.selLength(), 0);
    // A single undo has to bring both hyphens back, so the command must not record a step for
    // each.
    run.editor.undo();
    EXPECT_EQ(run.editor.text(), page);

    Session german(u"<body>Sil-ben"_s);
    // Set after the context was built; the command has to look the language up when it runs.
    german.app.language = kGerman;
    RemoveHyphenation1Click(german.ctx);
    EXPECT_EQ(german.ui.messages(), QStringList{u"1 x Silbentrennung gelöscht"_s});
}

// The texts cover an empty page, one without hyphens, a hyphen in front of a capital and one with
// nothing behind it.
TEST(RemoveHyphenationCommand, NothingDeletedStillReportsZero) {
    for (const QString& text : {u""_s, u"\r\n\r\n"_s, u"<body>Gross-Stadt"_s, u"<body>x-"_s}) {
        Session run(text);
        // The caret starts at the end so that, in the texts that are not empty, a command that
        // puts it back to the start is noticed below.
        run.editor.select(int(text.size()), 0);
        RemoveHyphenation1Click(run.ctx);
        EXPECT_EQ(run.ui.messages(), QStringList{u"0 x hyphenation deleted."_s});
        EXPECT_EQ(run.editor.text(), text);
        EXPECT_FALSE(run.editor.modified());
        EXPECT_EQ(run.editor.selStart(), int(text.size()));
    }
}

TEST(LineBreakCommands, BinaryDataGoesThrough) {
    // NUL, an unpaired surrogate, a character outside the BMP and non-characters.
    const QString binary = QString(QChar(0)) + u"<b\x1f>-x\xd800\r\n-a\xffff \U0001F600  -q"_s;
    // The break between the surrogate and the hyphen becomes a blank, since both neighbours count
    // as visible, and the two blanks further on become one.
    EXPECT_EQ(utf8(removeLineBreaks(binary)),
              utf8(QString(QChar(0)) + u"<b\x1f>-x\xd800 -a\xffff \U0001F600 -q"_s));
    // The only place for a break is behind the tag, between the NUL and a hyphen. Both count as
    // visible, so the text must come back as it was.
    EXPECT_EQ(utf8(insertLineBreaks(binary)), utf8(binary));
    // All three hyphens go, as x, a and q follow them; the line break and the double blank are not
    // this command's business.
    EXPECT_EQ(utf8(removeHyphenation(binary).text),
              utf8(QString(QChar(0)) + u"<b\x1f>x\xd800\r\na\xffff \U0001F600  q"_s));
}

// Both versions of a command on the same text: text, selection, modified flag and
// messages must agree; one Undo must bring the text back.
void compareWithOracle(const QString& text) {
    // Generated texts have no name, so the text itself goes into the trace. A failed ASSERT leaves
    // only this function; a caller that wants to stop has to ask for the failure itself.
    SCOPED_TRACE(utf8(text));
    {
        // Each command gets a fresh session and buffer, so no result depends on the command
        // compared before it.
        Session fast(text);
        NoLineFeed1Click(fast.ctx);
        TextBuffer slow(text);
        oracle::NoLineFeed1Click(slow);
        ASSERT_EQ(utf8(fast.editor.text()), utf8(slow.text())) << "remove-line-breaks";
        // Undo is called only after an edit, because a text that needed no change leaves no step
        // to take back.
        if (fast.editor.modified()) fast.editor.undo();
        ASSERT_EQ(fast.editor.text(), text);
    }
    {
        Session fast(text);
        InsertLineFeeds1Click(fast.ctx);
        TextBuffer slow(text);
        oracle::InsertLineFeeds1Click(slow);
        ASSERT_EQ(utf8(fast.editor.text()), utf8(slow.text())) << "insert-line-breaks";
        if (fast.editor.modified()) fast.editor.undo();
        ASSERT_EQ(fast.editor.text(), text);
    }
    {
        Session fast(text);
        RemoveHyphenation1Click(fast.ctx);
        TextBuffer slow(text);
        // The literal version returns its report instead of showing it, and is given the fast
        // session's language so that the two messages can be equal.
        const QString report = oracle::RemoveHyphenation1Click(slow, fast.app.language);
        ASSERT_EQ(utf8(fast.editor.text()), utf8(slow.text())) << "remove-hyphenation";
        ASSERT_EQ(fast.ui.messages(), QStringList{report});
        // Flag and selection are compared for this command only: its literal version edits in
        // place, hyphen by hyphen, while the other two hand the whole text to setText.
        ASSERT_EQ(fast.editor.modified(), slow.modified());
        ASSERT_EQ(fast.editor.selStart(), slow.selStart());
        ASSERT_EQ(fast.editor.selLength(), slow.selLength());
        // Not compared with the literal version, which replaces once for each hyphen. The fast one
        // may take one step at most, and none when nothing was deleted.
        ASSERT_LE(fast.editor.undoDepth(), 1);
        if (fast.editor.modified()) fast.editor.undo();
        ASSERT_EQ(fast.editor.text(), text);
    }
}

#ifdef __SANITIZE_ADDRESS__
// The literal versions search the text again and again, and AddressSanitizer slows them further,
// so such builds run only the first 600 of the same seeds.
constexpr unsigned kTexts = 600;
#else
constexpr unsigned kTexts = 3000;
#endif

TEST(LineBreaksDifferential, TheCasesAboveMatchTheLiteralRules) {
    // The first text joins several cases, so that earlier deletions shift the positions of later
    // hyphens. A mismatch in one text does not keep the others from being compared.
    for (const QString& text :
         {u"<body>th-e-art Kn-ow-how ww-w.ab-c a-b-c-d up-to-date state-of-the-art"_s,
          u"<p>x\r\n</p><script>\r\nvar a;  \r\n</script> <style>\r\np {  }\r\n</style>"_s,
          u"<style>a\r\n<script>x\r\n</script></style>\r\n"_s, u"<!--script0--><script></script>"_s,
          u"<title>Sil-ben</title><BODY>Sil-ben } a-b >"_s})
        compareWithOracle(text);
}

TEST(LineBreaksDifferential, GeneratedTextsMatchTheLiteralRules) {
    for (unsigned seed = 1; seed <= kTexts; ++seed) {
        lbgen::Generator g(seed);
        // Lengths run from 0 to 119 pieces and start over, so 3000 seeds go through them 25 times
        // and 600 seeds five times. Seed 120 gives 0 pieces and so the empty text.
        const int pieces = int(seed % 120);
        // Odd seeds take the hyphen texts, even ones the block texts. As 120 is even, the former
        // always have an odd number of pieces and the latter an even one.
        compareWithOracle(seed % 2 ? g.hyphenText(pieces) : g.blockText(pieces));
        // The ASSERTs in compareWithOracle return only from there; without this check one mismatch
        // could be followed by thousands more.
        if (HasFatalFailure()) return;
    }
}

} // namespace
} // namespace brelto
