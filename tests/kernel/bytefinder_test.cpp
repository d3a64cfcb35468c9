#include "kernel/bytefinder.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace brelto {
namespace {

// The first place at or after `from` where `term` stands, case-blind for ASCII letters
// unless case matters: what the finder must give, the slow way.
qsizetype naiveFind(const QByteArray& h, const QByteArray& term, bool matchCase, qsizetype from) {
    for (qsizetype i = from; i + term.size() <= h.size(); ++i) {
        bool equal = true;
        for (qsizetype j = 0; j < term.size() && equal; ++j) {
            const auto c = static_cast<unsigned char>(h[i + j]);
            equal = (matchCase ? c : lowerAsciiByte(c)) == static_cast<unsigned char>(term[j]);
        }
        if (equal) return i;
    }
    return -1;
}

QByteArray lowered(const QByteArray& bytes) {
    QByteArray out(bytes.size(), Qt::Uninitialized);
    lowerAsciiBytes(bytes.constData(), bytes.size(), out.data());
    return out;
}

// Every match in turn, each search starting one past the last, as the search commands
// walk a text.
void expectSameMatches(const QByteArray& h, const QByteArray& term, bool matchCase) {
    ByteFinder finder(h, term, matchCase);
    qsizetype from = 0;
    for (int guard = 0; guard <= h.size() + 1; ++guard) {
        const qsizetype want = naiveFind(h, term, matchCase, from);
        ASSERT_EQ(finder.find(from), want) << "from " << from << " in " << h.size() << " bytes";
        if (want < 0) return;
        from = want + 1;
    }
}

TEST(ByteFinderTest, FindsWhatTheSlowWayFinds) {
    QRandomGenerator rnd(11);
    // Few letters make many places where the first and last byte fit; capitals, bytes
    // of the upper half and terms longer than a vector step are among them.
    const QByteArray alphabets[] = {"ab", "aAbB", "abc\xC3\xA4\xFF<>", "aaaaaaaab"};
    for (const QByteArray& alphabet : alphabets) {
        for (int round = 0; round < 60; ++round) {
            const auto pick = [&](int n) {
                QByteArray s;
                for (int i = 0; i < n; ++i)
                    s += alphabet[rnd.bounded(int(alphabet.size()))];
                return s;
            };
            const QByteArray h = pick(rnd.bounded(0, 300));
            QByteArray term = pick(rnd.bounded(1, 24));
            expectSameMatches(h, term, true);
            expectSameMatches(h, lowered(term), false);
        }
    }
}

TEST(ByteFinderTest, BytesWhereTheEndsFitEverywhereStayCorrect) {
    // "aaa...a" searched for "a...ab": every place passes the first and last byte test
    // until the finder goes on with the linear search.
    const QByteArray h = QByteArray(20000, 'a') + "AB" + QByteArray(5000, 'a') + "ab";
    const QByteArray term = QByteArray(40, 'a') + "b";
    expectSameMatches(h, term, false);
    expectSameMatches(h, term, true);
    ByteFinder finder(h, term, false);
    EXPECT_EQ(finder.find(0), 20000 - 39);
}

TEST(ByteFinderTest, EdgesOfTheBytes) {
    struct Case {
        QByteArray h, term;
        qsizetype from, want;
    } const cases[] = {
        {"", "a", 0, -1},
        {"a", "a", 0, 0},
        {"a", "a", 1, -1},
        {"ab", "abc", 0, -1},
        {QByteArray(31, 'x') + "ZZ", "zz", 0, 31},  // the last place, past the last vector
        {QByteArray(15, 'x') + "zz", "zz", 16, -1}, // the term would pass the end
        {"xy", "", 0, -1},
    };
    for (const Case& c : cases) {
        ByteFinder finder(c.h, c.term, false);
        EXPECT_EQ(finder.find(c.from), c.want) << c.h.constData() << " / " << c.term.constData();
    }
}

} // namespace
} // namespace brelto
