#include "editor/editcommands.h"

#include "editor_test_util.h"
#include "kernel/textfile.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <optional>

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

// SearchTextInBytes against decoding and SearchText: the same answer for every start
// and limit, and an answer from the bytes wherever they are UTF-8 and the term has no
// line break.
void expectSameAsDecoded(const QByteArray& bytes, const QString& term, bool bytesAnswer,
                         const std::vector<int>& starts = {}, bool fewLimits = false) {
    const ReadResult decoded = decodeText(bytes);
    const QString& text = decoded.text;
    const int n = int(text.size());
    std::vector<int> startList = starts;
    if (startList.empty())
        for (int s = -1; s <= n + 2; ++s)
            startList.push_back(s);
    std::vector<std::optional<int>> limits{std::nullopt, n / 2, n};
    if (!fewLimits) limits.insert(limits.end(), {0, -1, 1, 2, 3, n - 1, n + 1});
    for (const bool wholeWord : {false, true}) {
        for (const bool matchCase : {false, true}) {
            for (const int start : startList) {
                for (const std::optional<int>& limit : limits) {
                    SCOPED_TRACE(utf8(QStringLiteral("text %1, term %2, start %3, limit %4, "
                                                     "whole %5, case %6")
                                          .arg(text.left(80), term)
                                          .arg(start)
                                          .arg(limit ? QString::number(*limit) : u"none"_s)
                                          .arg(wholeWord)
                                          .arg(matchCase)));
                    const std::optional<int> fast =
                        SearchTextInBytes(bytes, term, start, limit, wholeWord, matchCase);
                    ASSERT_EQ(fast.has_value(), bytesAnswer);
                    if (!fast) continue;
                    ASSERT_TRUE(decoded.ok);
                    ASSERT_EQ(*fast, SearchText(text, term, start, limit.value_or(n), wholeWord,
                                                matchCase));
                }
            }
        }
    }
}

TEST(SearchTextInBytes, SameAsDecodedText) {
    const QByteArray utf8Files[] = {
        "abab",
        "",
        "td",
        "aaaa",
        "xx td",
        // Letters in front of the match: umlauts, four-byte characters, the edges of
        // 192-255 (U+00BF and U+0100 are no letters, U+00C0 and U+00FF are).
        "\xC3\xA4\xC3\xB6\xC3\xBC td \xF0\x9F\x98\x80td xabc <TD> Td",
        "\xC3\x84td \xC3\xBFtd \xC2\xBFtd \xC4\x80td\xC3\x80 td\xC3\x9F td\xC4\x80",
        "\xC3\xB7td\xC3\x97 \xE2\x82\xACtd\xE2\x82\xAC",
        "\xF0\x9F\x98\x80td\xF0\x9F\x98\x80 \xC3\x84"
        "BC \xC3\xA4"
        "bc",
        // Line ends: LF, CR LF, lone CR, mixed, at the start and at the end.
        "a\ntd\n\ntd",
        "x\r\ntd\r\n\r\nTD\r\n",
        "\rtd\r\rb td\r",
        "\ntd\r\ntd\rtd\n\r\ntd",
        "\xC3\xA4\n\xF0\x9F\x98\x80\r\ntd\r\xC3\xA4td",
        // A mark, and a mark inside the text (which stays a character).
        "\xEF\xBB\xBFtd abc\ntd",
        "a\xEF\xBB\xBFtd\xEF\xBB\xBF td",
    };
    const QString terms[] = {u"td"_s,  u"TD"_s,  u"a"_s, u"aa"_s,  u"aaa"_s, u"ab"_s,
                             u"äbc"_s, u"ÄBC"_s, u"ä"_s, u"😀td"_s, u"zz"_s,  u"\uFEFFtd"_s};
    for (const QByteArray& bytes : utf8Files)
        for (const QString& term : terms)
            expectSameAsDecoded(bytes, term, true);

    // What the bytes cannot answer: the decoded text is searched instead.
    const QByteArray windows1252 = "caf\xE9 td \x80td";
    for (const QString& term : {u"td"_s, u"é"_s, u"€td"_s})
        expectSameAsDecoded(windows1252, term, false);
    expectSameAsDecoded(QByteArray("a\0td", 4), u"td"_s, false); // refused: binary
    expectSameAsDecoded("\xEF\xBB\xBF"
                        "a\xFFtd",
                        u"td"_s, false);                                  // refused: bad UTF-8
    expectSameAsDecoded(QByteArray("\xFF\xFEt\0d\0", 6), u"td"_s, false); // UTF-16
    for (const QString& term : {u"a\nb"_s, u"a\r\nb"_s, u"\r"_s, u""_s, u"\xD800"_s})
        expectSameAsDecoded("a\nb a\r\nb\r\xED", term, false);
    for (const QString& term : {u"a\nb"_s, u"\r"_s, u""_s, QString(QChar(0xDE00))})
        expectSameAsDecoded("a\nb a\r\nb\r\xF0\x9F\x98\x80", term, false);
}

// A large text: matches past the first lower-cased stretch (1 MiB) and the vector
// counting of sixteen bytes, amid all kinds of line ends and characters.
TEST(SearchTextInBytes, LargeTextSameAsDecoded) {
    QRandomGenerator rnd(7);
    const QByteArray pieces[] = {"<p>",
                                 "x",
                                 "Td",
                                 "tD ",
                                 "\n",
                                 "\r\n",
                                 "\r",
                                 "\xC3\xA4",
                                 "\xC3\x9C",
                                 "\xE2\x82\xAC",
                                 "\xF0\x9F\x98\x80",
                                 " td "};
    QByteArray bytes;
    while (bytes.size() < (qsizetype(1) << 20) + 4096)
        bytes += pieces[rnd.bounded(int(std::size(pieces)) - 1)]; // " td " only where put
    for (qsizetype at : {qsizetype(5000), (qsizetype(1) << 20) - 1, (qsizetype(1) << 20) + 7}) {
        while ((static_cast<unsigned char>(bytes[at]) & 0xC0) == 0x80)
            ++at; // whole characters
        bytes.insert(at, " td ");
    }
    const int n = int(decodeText(bytes).text.size());
    const std::vector<int> starts{1, 17, 4993, n - 2000};
    for (const QString& term : {u"td"_s, u"TD"_s, u"😀"_s})
        expectSameAsDecoded(bytes, term, true, starts, true);
}

} // namespace
} // namespace brelto
