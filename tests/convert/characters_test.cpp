/*
 * Checks three groups of editor commands on characters: writing umlauts and a few signs as named
 * entities, turning a selected character into its numeric reference, and changing the case of
 * selected letters. The text functions are called directly on tables of input and result, and the
 * umlaut replacement is also compared with the slow reference in convert_oracle.h. The commands
 * run on a Session built from a text, a selection start and a selection length. Afterwards the
 * tests read back the editor's text, selection, modified flag and undo depth, and the messages
 * shown.
 */
#include "convert/characters.h"
#include "session.h"

#include "../editor/editor_test_util.h"
#include "convert_oracle.h"
#include "editor/textbuffer.h"
#include "kernel/appstate.h"
#include "kernel/scriptedinteraction.h"
#include "lang/messages.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace brelto {
namespace {

using namespace Qt::StringLiterals;

TEST(ReplaceUmlauts, EveryCharacterOfTheTableAndNothingElse) {
    struct Case {
        QString text, expected;
    };
    // The last two rows settle what counts as a script: an unclosed one keeps its "ß" up to the
    // end of the text, while "<script>" inside a comment or a quoted attribute opens nothing, so
    // the "ä" and "ö" behind it are still replaced.
    const std::vector<Case> cases = {
        {u"Größe"_s, u"Gr&ouml;&szlig;e"_s},
        {u"ÄÖÜäöüß €©®"_s, u"&Auml;&Ouml;&Uuml;&auml;&ouml;&uuml;&szlig; &euro;&copy;&reg;"_s},
        // other accented letters, markup characters and entities stay
        {u"é à ñ Å ø <a href=\"x\">&amp;'</a>"_s, u"é à ñ Å ø <a href=\"x\">&amp;'</a>"_s},
        {u"Gr&ouml;&szlig;e"_s, u"Gr&ouml;&szlig;e"_s}, // a second run changes nothing
        {u"\U0001F600ä"_s, u"\U0001F600&auml;"_s},
        {QString(), QString()},
        // A script would show "K&auml;se" as it is written, and a style's selectors
        // would no longer match; an attribute value is decoded before a script sees it.
        {u"<p onclick=\"f('ä')\">Käse</p><SCRIPT>var s = \"Käse\";</SCRIPT>"
         u"<style>p::after { content: \"ü\" }</style>ö<script>ß"_s,
         u"<p onclick=\"f('&auml;')\">K&auml;se</p><SCRIPT>var s = \"Käse\";</SCRIPT>"
         u"<style>p::after { content: \"ü\" }</style>&ouml;<script>ß"_s},
        {u"<!-- <script> -->ä<p title=\"<script>\">ö</p>"_s,
         u"<!-- <script> -->&auml;<p title=\"<script>\">&ouml;</p>"_s},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(utf8(replaceUmlauts(c.text)), utf8(c.expected)) << utf8(c.text);
        // Holding the reference to the same table matters because the generated test below has no
        // expected texts of its own and relies on it alone.
        EXPECT_EQ(utf8(replaceUmlauts(c.text)), utf8(oracle::replaceUmlautsByRows(c.text)));
    }
}

TEST(ReplaceUmlauts, OnePassMatchesTheRowsOnGeneratedText) {
    // Openings, closings, quotes and comment marks are separate pieces, so that random joins give
    // unclosed scripts, tags inside quotes and closings without an opening.
    const QStringList pieces = {
        u"ä"_s,  u"ö"_s,        u"ü"_s,    u"Ä"_s,        u"Ö"_s,         u"Ü"_s,
        u"ß"_s,  u"€"_s,        u"©"_s,    u"®"_s,        u"&;"_s,        u"a "_s,
        u"<"_s,  u">"_s,        u"\r\n"_s, u"<script>"_s, u"</script>"_s, u"<style a=\""_s,
        u"\""_s, u"</STYLE>"_s, u"<!--"_s, u"-->"_s};
    // The fixed seed gives the same texts on every run, so a failure can be repeated.
    QRandomGenerator random(5);
    for (int round = 0; round < 2000; ++round) {
        QString text;
        // The bound is exclusive: 0 to 29 pieces, so the empty text occurs too.
        const int length = random.bounded(30);
        for (int i = 0; i < length; ++i)
            text += pieces[random.bounded(int(pieces.size()))];
        ASSERT_EQ(utf8(replaceUmlauts(text)), utf8(oracle::replaceUmlautsByRows(text)));
    }
}

TEST(ReplaceUmlauts, CommandIsOneStepAndLeavesAnUnchangedDocumentAlone) {
    const QString text = u"<p>Grüße\r\naus Köln</p>"_s;
    // The selection covers only "üße", yet "Köln" must change as well: the command works on the
    // whole document.
    Session r(text, 5, 3);
    Replace3Click(r.ctx);
    // The doubled backslashes are intended: utf8() gives line breaks as visible escapes, so the
    // expected text must spell them that way.
    EXPECT_EQ(utf8(r.editor.text()), "<p>Gr&uuml;&szlig;e\\r\\naus K&ouml;ln</p>");
    EXPECT_EQ(r.editor.selStart(), 0); // as after the whole text was written back
    EXPECT_EQ(r.editor.selLength(), 0);
    EXPECT_TRUE(r.editor.modified());
    EXPECT_TRUE(r.ui.shown().isEmpty());
    r.editor.undo();
    // A single undo must bring back the replacements in both lines.
    EXPECT_EQ(utf8(r.editor.text()), utf8(text));

    for (const QString& plain : {u"<p>plain</p>"_s, QString(), u"\r\n\r\n"_s}) {
        Session p(plain, 0, 0);
        Replace3Click(p.ctx);
        EXPECT_EQ(p.editor.text(), plain);
        EXPECT_FALSE(p.editor.modified());
        // Even an undo step that changes nothing would count as a failure here.
        EXPECT_EQ(p.editor.undoDepth(), 0);
        EXPECT_TRUE(p.ui.shown().isEmpty());
    }
}

TEST(CharacterCode, ReferenceOfTheFirstCharacter) {
    struct Case {
        QString selected, expected;
    };
    // References are decimal. The pair D83D DE00 gives 0x10000 + 0x3D * 0x400 + 0x200 = 0x1F600,
    // which is 128512; D83D alone gives 55357.
    const std::vector<Case> cases = {
        {u"ä"_s, u"&#228;"_s},
        {u"Äpfel"_s, u"&#196;"_s}, // the rest of the word goes
        {u" "_s, u"&#32;"_s},
        {u"\r\nx"_s, u"&#13;"_s},
        {u"€"_s, u"&#8364;"_s},
        // a character outside the Basic Multilingual Plane: its code point, not a half
        {u"\U0001F600"_s, u"&#128512;"_s},
        {u"\U0001F600abc"_s, u"&#128512;"_s},
        {u"\U00010000"_s, u"&#65536;"_s},
        {u"\U0010FFFF"_s, u"&#1114111;"_s},
        // half a pair on its own has nothing else to give than its code unit
        {QString(QChar(0xD83D)) + u"x"_s, u"&#55357;"_s},
        {QString(QChar(0xDE00)), u"&#56832;"_s},
        {QString(QChar(0)), u"&#0;"_s},
    };
    for (const Case& c : cases)
        EXPECT_EQ(characterReference(c.selected), c.expected) << utf8(c.selected);
}

TEST(CharacterCode, CommandReplacesTheSelectionOrAsksForOne) {
    Session r(u"x Ärger y"_s, 2, 5);
    MakeEntitie1Click(r.ctx);
    EXPECT_EQ(r.editor.text(), u"x &#196; y"_s);
    // The caret lands behind the inserted reference: start 2 plus the six characters of "&#196;".
    EXPECT_EQ(r.editor.selStart(), 8);
    EXPECT_EQ(r.editor.undoDepth(), 1);

    // Length 2 selects one visible character, because offsets count UTF-16 units and this one
    // takes two.
    Session pair(u"a\U0001F600b"_s, 1, 2);
    MakeEntitie1Click(pair.ctx);
    EXPECT_EQ(pair.editor.text(), u"a&#128512;b"_s);

    for (int language : {kEnglish, kGerman}) {
        Session none(u"abc"_s, 1, 0);
        none.app.language = language;
        MakeEntitie1Click(none.ctx);
        EXPECT_EQ(none.editor.text(), u"abc"_s);
        EXPECT_FALSE(none.editor.modified());
        EXPECT_EQ(none.ui.messages(), QStringList{message(38, language)});
    }
    // The loop compares with message() itself and would pass with any wording, so the two texts
    // are pinned here.
    EXPECT_EQ(message(38, kEnglish), u"To get the HTML code of a character select it first!"_s);
    EXPECT_EQ(message(38, kGerman),
              u"Bitte einen Buchstaben markieren, dessen HTMLcode Sie erhalten wollen!"_s);
}

TEST(LetterCase, OnlyAsciiLettersOfTheSelectionChange) {
    struct Case {
        QString text;
        // Both count UTF-16 units, and a "\r\n" counts as two: the 21 in the last row spans its
        // whole text.
        int start, length;
        bool toUpper;
        QString expected;
    };
    const std::vector<Case> cases = {
        {u"ÄRGER MIT ÜBEL"_s, 0, 14, false, u"Ärger mit Übel"_s}, // "Ä" stays a capital
        {u"straße ß"_s, 0, 8, true, u"STRAßE ß"_s},               // "ß" stays
        {u"éÉ àÀ ñÑ"_s, 0, 8, true, u"éÉ àÀ ñÑ"_s},
        {u"abc DEF ghi"_s, 4, 3, false, u"abc def ghi"_s}, // outside the selection nothing
        {u"abc DEF ghi"_s, 0, 5, true, u"ABC DEF ghi"_s},
        {u"<P CLASS=\"X\">1\r\n2</P>"_s, 0, 21, false, u"<p class=\"x\">1\r\n2</p>"_s},
    };
    for (const Case& c : cases) {
        Session r(c.text, c.start, c.length);
        (c.toUpper ? LowertoUpper1Click : UppertoLower1Click)(r.ctx);
        EXPECT_EQ(utf8(r.editor.text()), utf8(c.expected)) << utf8(c.text);
        EXPECT_TRUE(r.ui.shown().isEmpty());
        // The row of accented letters has nothing to change, so there is no new caret position and
        // no step to undo.
        if (r.editor.modified()) {
            // Changing the case of ASCII letters keeps the length, so the old end of the selection
            // is still right: 4 + 3 = 7 for "DEF".
            EXPECT_EQ(r.editor.selStart(), c.start + c.length); // caret behind the new text
            r.editor.undo();
            EXPECT_EQ(r.editor.text(), c.text);
        }
    }
}

TEST(LetterCase, NothingToChangeLeavesTheDocumentUnmodified) {
    // Both directions run on the same texts, since each must leave the document alone when there
    // is no selection or no letter in it.
    for (auto command : {UppertoLower1Click, LowertoUpper1Click}) {
        Session empty(u"Abc"_s, 1, 0);
        command(empty.ctx);
        EXPECT_EQ(empty.editor.text(), u"Abc"_s);
        EXPECT_FALSE(empty.editor.modified());

        // The selection is just "123"; the letters around it would change in the upper-case run if
        // the command reached beyond it.
        Session digits(u"a 123 b"_s, 2, 3);
        command(digits.ctx);
        EXPECT_FALSE(digits.editor.modified());
        EXPECT_EQ(digits.editor.selLength(), 3); // the selection stands
    }
}

} // namespace
} // namespace brelto
