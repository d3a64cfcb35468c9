/*
 * Pins down text helpers that treat only A to Z as having case, so an umlaut matches just in its
 * own case. The replace cases share one table, and each row checks both the resulting text and the
 * reported count.
 */
#include "editor/textutil.h"

#include "editor_test_util.h"

#include <gtest/gtest.h>

namespace brelto {
namespace {

using namespace Qt::StringLiterals;

TEST(TextUtil, AsciiLowerChangesOnlyAToZ) {
    // The signs [ and @ sit right beside Z and A in ASCII, so a range one too wide would turn them
    // into { and `.
    EXPECT_EQ(utf8(asciiLower(u"ÄÖÜ ABC xyz [@] Ω 😀"_s)), utf8(u"ÄÖÜ abc xyz [@] Ω 😀"_s));
}

TEST(TextUtil, IndexOfTermNeverReadsOutside) {
    const QString text = u"abAB"_s;
    EXPECT_EQ(indexOfTerm(text, u"ab"_s, 1, true), -1);
    EXPECT_EQ(indexOfTerm(text, u"ab"_s, 1, false), 2);
    EXPECT_EQ(indexOfTerm(text, u"B"_s, 3, true), 3);
    EXPECT_EQ(indexOfTerm(text, u"B"_s, 4, true), -1);
    // A negative start finds nothing; it is not raised to 0, where the term would match.
    EXPECT_EQ(indexOfTerm(text, u"a"_s, -1, true), -1);
    EXPECT_EQ(indexOfTerm(text, u"abABx"_s, 0, false), -1);
    EXPECT_EQ(indexOfTerm(text, u""_s, 0, false), -1);
    EXPECT_EQ(indexOfTerm(u"Ä"_s, u"ä"_s, 0, false), -1);
}

TEST(TextUtil, ReplaceAllIsOneLeftToRightPass) {
    struct Case {
        QString text, term, replacement;
        bool matchCase;
        QString expected;
        int count;
    };
    const Case cases[] = {
        {u"TD td Td tD"_s, u"td"_s, u"th"_s, false, u"th th th th"_s, 4},
        {u"TD td Td"_s, u"td"_s, u"th"_s, true, u"TD th Td"_s, 1},
        {u"aaa"_s, u"aa"_s, u"a"_s, true, u"aa"_s, 1},    // no second look at the result
        {u"a-a"_s, u"a"_s, u"aa"_s, true, u"aa-aa"_s, 2}, // replacement holds the term
        {u"Ä ä"_s, u"ä"_s, u"ae"_s, false, u"Ä ae"_s, 1}, // umlauts keep their case
        {u"abc"_s, u""_s, u"x"_s, false, u"abc"_s, 0},    // empty term: nothing
        {u"abc"_s, u"abcd"_s, u"x"_s, false, u"abc"_s, 0},
        {u"x😀y😀"_s, u"😀"_s, u"&#128512;"_s, true, u"x&#128512;y&#128512;"_s, 2},
        {u""_s, u"a"_s, u"b"_s, false, u""_s, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(utf8(c.text + u" / "_s + c.term));
        // Starts at -1, which no row expects, so the rows with count 0 prove that replaceAll sets
        // the count even when it replaces nothing.
        int count = -1;
        EXPECT_EQ(utf8(replaceAll(c.text, c.term, c.replacement, c.matchCase, &count)),
                  utf8(c.expected));
        EXPECT_EQ(count, c.count);
    }
}

} // namespace
} // namespace brelto
