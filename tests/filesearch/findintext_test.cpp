#include "filesearch/findintext.h"
#include "filesearch/multireplace.h"
#include "process_oracle.h"

#include <gtest/gtest.h>

namespace brelto::filesearch {
namespace {

struct FindCase {
    const char16_t* text;
    const char16_t* sub;
    qsizetype start;
    bool wholeWord;
    bool matchCase;
    qsizetype want;
};

TEST(FindInText, PositionsCaseAndWholeWordRules) {
    const FindCase cases[] = {
        {u"abab", u"ab", 1, false, false, 1},
        {u"abab", u"ab", 2, false, false, 3},
        {u"abab", u"ab", 0, false, false, 1}, // below 1 counts as 1
        {u"abab", u"ab", -7, false, false, 1},
        {u"abab", u"ab", 4, false, false, -1},
        {u"abab", u"ab", 99, false, false, -1}, // start past the end
        {u"abab", u"", 1, false, false, -1},    // an empty search text is never found
        {u"", u"a", 1, false, false, -1},
        {u"<TD>", u"td", 1, false, false, 2},
        {u"<TD>", u"td", 1, false, true, -1},
        {u"<td>", u"TD", 1, false, false, 2},
        {u"ÄBC", u"äbc", 1, false, false, -1}, // only A-Z change case
        {u"äbc", u"äBC", 1, false, false, 1},
        // Whole word: the ends of the text are boundaries.
        {u"td x", u"td", 1, true, false, 1},
        {u"x td", u"td", 1, true, false, 3},
        {u"td", u"td", 1, true, false, 1},
        // Digits, letters and the six signs between "Z" and "a" belong to a word.
        {u"td_", u"td", 1, true, false, -1},
        {u"td[", u"td", 1, true, false, -1},
        {u"td^", u"td", 1, true, false, -1},
        {u"td`", u"td", 1, true, false, -1},
        {u"td1", u"td", 1, true, false, -1},
        {u"_td", u"td", 1, true, false, -1},
        // Umlauts and everything above "z" do not; nor do "{" or "@".
        {u"tdä", u"td", 1, true, false, 1},
        {u"ätd", u"td", 1, true, false, 2},
        {u"td{", u"td", 1, true, false, 1},
        {u"@td", u"td", 1, true, false, 2},
        {u"xtd td", u"td", 1, true, false, 5}, // skipped, then found behind it
        // A skipped occurrence is passed as a whole: an overlapping whole word behind
        // its start is not seen.
        {u"xa a a", u"a a", 1, true, false, -1},
        {u"<TD>", u"td", 1, true, false, 2},
    };
    for (const FindCase& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.text).toStdString() + " / " +
                     QString::fromUtf16(c.sub).toStdString());
        EXPECT_EQ(FindInText(QString::fromUtf16(c.text), QString::fromUtf16(c.sub), c.start,
                             c.wholeWord, c.matchCase),
                  c.want);
    }
}

struct ReplaceCase {
    const char* name;
    const char16_t* text;
    const char16_t* search;
    const char16_t* replacement;
    bool wholeWord, matchCase, replacing, all;
    const char16_t* want;
    qsizetype matches;
};

// The rules of a run on one file, each checked against the expected text and against
// the literal one-match-at-a-time reference.
TEST(MultiReplaceText, MatchesAndReplacementsFollowOneAfterAnother) {
    const ReplaceCase cases[] = {
        {"search only, first", u"ab ab ab", u"ab", u"", false, false, false, false, u"ab ab ab", 1},
        {"search only, all", u"ab ab ab", u"ab", u"", false, false, false, true, u"ab ab ab", 3},
        {"adjacent occurrences all count", u"ababab", u"ab", u"", false, false, false, true,
         u"ababab", 3},
        {"overlaps count once", u"aaaa", u"aa", u"", false, false, false, true, u"aaaa", 2},
        {"replace first only", u"a a a", u"a", u"b", false, false, true, false, u"b a a", 1},
        {"replacement holding the term", u"a a", u"a", u"aa", false, false, true, true, u"aa aa",
         2},
        {"replacement holding the term, adjacent", u"aaa", u"a", u"xa", false, false, true, true,
         u"xaxaxa", 3},
        {"case blind", u"ABC abc", u"abc", u"x", false, false, true, true, u"x x", 2},
        {"case sensitive", u"ABC abc", u"abc", u"x", false, true, true, true, u"ABC x", 1},
        {"whole word at both ends", u"td td", u"td", u"x", true, false, true, true, u"x x", 2},
        {"whole word after an umlaut", u"ätd td_", u"td", u"x", true, false, true, true, u"äx td_",
         1},
        // The neighbour in front of a match right behind a replacement is the
        // replacement's last character.
        {"neighbour from the replacement", u"--", u"-", u"q", true, false, true, true, u"q-", 1},
        {"neighbour across an empty replacement", u"--", u"-", u"", true, false, true, true, u"",
         2},
        {"neighbour in front of an empty replacement", u"a--", u"-", u"", true, false, true, true,
         u"a-", 1},
        {"no match", u"abc", u"x", u"y", false, false, true, true, u"abc", 0},
        {"line ends are plain characters", u"a\r\nb", u"a\r\nb", u"c", false, false, true, true,
         u"c", 1},
    };
    for (const ReplaceCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QString text = QString::fromUtf16(c.text);
        SearchOptions o;
        o.search = QString::fromUtf16(c.search);
        o.replacement = QString::fromUtf16(c.replacement);
        o.wholeWord = c.wholeWord;
        o.matchCase = c.matchCase;
        o.searchOnly = !c.replacing;
        o.all = c.all;
        const std::optional<Matcher> m = Matcher::make(o);
        ASSERT_TRUE(m);
        const Matcher::TextOutcome got = m->replaceInText(text, c.replacing);
        const QString gotText = got.replaced ? got.text : text;
        EXPECT_EQ(gotText, QString::fromUtf16(c.want));
        EXPECT_EQ(got.matches, c.matches);
        const oracle::Result ref = oracle::processLiterally(
            text, o.search, o.replacement, c.wholeWord, c.matchCase, c.replacing, c.all);
        EXPECT_EQ(gotText, ref.text);
        EXPECT_EQ(got.matches, ref.matches);
        // The same on the UTF-8 bytes, where the byte search applies.
        if (const auto bytes = m->replaceInBytes(text.toUtf8(), c.replacing)) {
            EXPECT_EQ(bytes->replaced ? QString::fromUtf8(bytes->bytes) : text, ref.text);
            EXPECT_EQ(bytes->matches, ref.matches);
        }
    }
}

TEST(MultiReplaceText, RegularExpressionsAreAnOptionWithGroups) {
    SearchOptions o;
    o.regex = true;
    o.search = QStringLiteral("(\\w+)@(\\w+)");
    o.replacement = QStringLiteral("\\2 at \\1 \\\\ \\x");
    o.searchOnly = false;
    o.all = true;
    const std::optional<Matcher> m = Matcher::make(o);
    ASSERT_TRUE(m);
    const auto r = m->replaceInText(QStringLiteral("a@b, c@d"), true);
    EXPECT_EQ(r.text, QStringLiteral("b at a \\ \\x, d at c \\ \\x"));
    EXPECT_EQ(r.matches, 2);

    // An empty match is no match; a bad pattern says why.
    o.search = QStringLiteral("x*");
    EXPECT_EQ(Matcher::make(o)->replaceInText(QStringLiteral("abc"), true).matches, 0);
    o.search = QStringLiteral("(");
    QString why;
    EXPECT_FALSE(Matcher::make(o, &why));
    EXPECT_FALSE(why.isEmpty());

    // Off, the same text is a literal search.
    o.regex = false;
    o.search = QStringLiteral("a.c");
    o.replacement = QStringLiteral("x");
    EXPECT_EQ(Matcher::make(o)->replaceInText(QStringLiteral("abc a.c"), true).text,
              QStringLiteral("abc x"));
}

} // namespace
} // namespace brelto::filesearch

namespace brelto::filesearch {
namespace {

// Large files are searched without case a piece at a time and checked for UTF-8 a
// piece at a time: matches across the pieces' borders and an umlaut right at one
// still give what the decoded text gives.
TEST(MultiReplaceText, LargeFilesAgreeAcrossPieceBorders) {
    const qsizetype mib = qsizetype(1) << 20;
    for (const qsizetype at : {mib - 3, mib - 2, mib, 2 * mib - 1}) {
        QString text(3 * mib, u'x');
        text.replace(at, 4, QStringLiteral("TeRm"));
        text.replace(at - 8, 2, QStringLiteral("ä "));
        text.replace(mib - 1, 1, QStringLiteral("é"));
        SearchOptions o;
        o.search = QStringLiteral("term");
        o.replacement = QStringLiteral("wörd");
        o.searchOnly = false;
        o.all = true;
        const std::optional<Matcher> m = Matcher::make(o);
        const auto fromText = m->replaceInText(text, true);
        for (const bool latin : {false, true}) {
            SCOPED_TRACE(latin ? "Windows-1252" : "UTF-8");
            const QByteArray bytes = latin ? text.toLatin1() : text.toUtf8();
            const auto fromBytes = m->replaceInBytes(bytes, true);
            ASSERT_TRUE(fromBytes);
            EXPECT_EQ(fromBytes->matches, fromText.matches);
            EXPECT_EQ(fromBytes->bytes, latin ? fromText.text.toLatin1() : fromText.text.toUtf8());
        }
    }
}

} // namespace
} // namespace brelto::filesearch
