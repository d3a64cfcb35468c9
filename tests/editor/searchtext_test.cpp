#include "editor/editcommands.h"

#include "editor_test_util.h"

#include <gtest/gtest.h>

namespace brelto {
namespace {

using namespace Qt::StringLiterals;

struct SearchCase {
    QString text;
    QString term;
    int start;
    int limit;
    bool wholeWord;
    bool matchCase;
    int expected;
};

TEST(SearchText, Table) {
    const SearchCase cases[] = {
        // Plain search from `start`, positions from 1.
        {u"abab"_s, u"ab"_s, 1, 4, false, false, 1},
        {u"abab"_s, u"ab"_s, 2, 4, false, false, 3},
        {u"abab"_s, u"ab"_s, 3, 4, false, false, 3},
        {u"abab"_s, u"ab"_s, 4, 4, false, false, 0},
        {u"abc"_s, u"c"_s, 3, 3, false, false, 3}, // start on the last character
        // Start outside the text, empty or too long terms find nothing.
        {u"abc"_s, u"a"_s, 4, 3, false, false, 0},
        {u"abc"_s, u"a"_s, 99, 3, false, false, 0},
        {u"abc"_s, u"a"_s, 0, 3, false, false, 0},
        {u"abc"_s, u"a"_s, -7, 3, false, false, 0},
        {u"abc"_s, u""_s, 1, 3, false, false, 0},
        {u"ab"_s, u"abc"_s, 1, 2, false, false, 0},
        {u""_s, u"a"_s, 1, 1, false, false, 0},
        // The limit: none at all, and a match that begins after it.
        {u"abc"_s, u"a"_s, 1, 0, false, false, -1},
        {u"abc"_s, u"a"_s, 1, -5, false, false, -1},
        {u"xxab"_s, u"ab"_s, 1, 2, false, false, -1},
        {u"xxab"_s, u"ab"_s, 1, 3, false, false, 3},
        {u"xxab"_s, u"zz"_s, 1, 2, false, false, 0},
        // Case: only A-Z fold.
        {u"<TD>"_s, u"td"_s, 1, 4, false, false, 2},
        {u"<TD>"_s, u"td"_s, 1, 4, false, true, 0},
        {u"<TD>"_s, u"TD"_s, 1, 4, false, true, 2},
        {u"ÄBC"_s, u"äbc"_s, 1, 3, false, false, 0},
        {u"ÄBC"_s, u"Äbc"_s, 1, 3, false, false, 1},
        // Whole word: letters are A-Z, a-z and codes 192-255.
        {u"td"_s, u"td"_s, 1, 2, true, false, 1},
        {u"xabc"_s, u"abc"_s, 1, 4, true, false, 0},
        {u"ätd"_s, u"td"_s, 1, 3, true, false, 0},
        {u"td1"_s, u"td"_s, 1, 3, true, false, 1},
        {u"<td>"_s, u"td"_s, 1, 4, true, false, 2},
        {u"_td_"_s, u"td"_s, 1, 4, true, false, 2},
        {u"tdx td"_s, u"td"_s, 1, 6, true, false, 5},
        {u"TDx Td"_s, u"td"_s, 1, 6, true, false, 5},
        {u"÷td"_s, u"td"_s, 1, 3, true, false, 0},      // 247 counts as a letter
        {u"\u0100td"_s, u"td"_s, 1, 3, true, false, 2}, // 256 does not
        {u"😀td😀"_s, u"td"_s, 1, 6, true, false, 3},     // a surrogate pair counts two
        {u"äöü td"_s, u"TD"_s, 1, 6, true, false, 5},
        // Whole word with the limit: a rejected match at or past the limit ends in 0,
        // a later acceptable match beyond the limit in -1.
        {u"abx ab"_s, u"ab"_s, 1, 2, true, false, 0},
        {u"abx ab"_s, u"ab"_s, 1, 3, true, false, 0}, // p = limit: stop
        {u"abx ab"_s, u"ab"_s, 1, 4, true, false, -1},
        {u"abx ab"_s, u"ab"_s, 1, 6, true, false, 5},
        {u"abxab"_s, u"ab"_s, 1, 5, true, false, 0}, // both rejected, end of text
    };
    for (const SearchCase& c : cases) {
        SCOPED_TRACE(utf8(QStringLiteral("text %1, term %2, start %3, limit %4, whole %5, case %6")
                              .arg(c.text, c.term)
                              .arg(c.start)
                              .arg(c.limit)
                              .arg(c.wholeWord)
                              .arg(c.matchCase)));
        EXPECT_EQ(SearchText(c.text, c.term, c.start, c.limit, c.wholeWord, c.matchCase),
                  c.expected);
    }
}

} // namespace
} // namespace brelto
