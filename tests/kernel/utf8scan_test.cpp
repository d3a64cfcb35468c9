#include "kernel/utf8scan.h"

#include <QByteArray>
#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace brelto {
namespace {

// The same verdict as Qt's UTF-8 check, with a nought byte refused besides.
void expectAsQt(const QByteArray& bytes) {
    const bool want = !bytes.contains('\0') && QByteArrayView(bytes).isValidUtf8();
    EXPECT_EQ(isNulFreeUtf8(bytes), want) << bytes.toHex(' ').constData();
}

TEST(Utf8ScanTest, JudgesAsQtDoes) {
    // Each piece alone, and behind 15 and 16 ASCII bytes and in front of them, so that it
    // falls across the edge of a vector step.
    const QByteArray pieces[] = {
        "",
        "plain ascii",
        "\xC3\xA4",
        "\xE2\x82\xAC",
        "\xF0\x9F\x98\x80",
        "\xF4\x8F\xBF\xBF",
        "\xEF\xBF\xBE", // U+10FFFF, U+FFFE
        "\xC0\x80",
        "\xC1\xBF",
        "\xE0\x80\xAF",
        "\xE0\x9F\xBF", // overlong
        "\xED\xA0\x80",
        "\xED\xBF\xBF",
        "\xED\x9F\xBF", // surrogates, and just below
        "\xF0\x8F\xBF\xBF",
        "\xF4\x90\x80\x80",
        "\xF5\x80\x80\x80",
        "\xFF",
        "\xFE",
        "\x80",
        "\xBF",
        "\xC3",
        "\xE2\x82",
        "\xF0\x9F\x98",
        "\xC3\x28",
        "\xE2\x28\xAC",
        "\xE2\x82\x28",
        "\xF0\x9F\x28\x80",
        "\xF0\x9F\x98\x28",
        QByteArray(1, '\0'),
        QByteArray("a\0b", 3),
    };
    for (const QByteArray& piece : pieces) {
        for (const int before : {0, 15, 16, 17}) {
            expectAsQt(QByteArray(before, 'x') + piece);
            expectAsQt(QByteArray(before, 'x') + piece + QByteArray(16, 'y'));
        }
    }
    // Random bytes, mostly ASCII with the lead and continuation bytes among them.
    QRandomGenerator rnd(5);
    const QByteArray alphabet("ab\x80\xA0\xBF\xC2\xC3\xE0\xED\xEF\xF0\xF4\xF5", 13);
    for (int round = 0; round < 3000; ++round) {
        QByteArray bytes;
        const int n = rnd.bounded(40);
        for (int i = 0; i < n; ++i)
            bytes += rnd.bounded(3) == 0 ? alphabet[rnd.bounded(int(alphabet.size()))] : 'a';
        expectAsQt(bytes);
    }
}

} // namespace
} // namespace brelto
