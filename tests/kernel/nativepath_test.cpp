#include "kernel/nativepath.h"

#include <gtest/gtest.h>

namespace brelto {
namespace {

using namespace Qt::StringLiterals;

QString withBytes(QString text, std::initializer_list<int> at) {
    // '#' marks where the escaped bytes go, in order.
    auto byte = at.begin();
    for (QChar& c : text)
        if (c == u'#') c = QChar(char16_t(0xDC00 + *byte++));
    return text;
}

// Every name comes back as the same bytes; a valid one reads as UTF-8 does, and the
// bytes of a broken sequence stay apart from the characters around them.
TEST(NativePath, EveryNameComesBackByteForByte) {
    struct Case {
        const char* name;
        QByteArray bytes;
        QString text; // empty: not compared
    };
    const Case cases[] = {
        {"ascii", "dir/a.html", QStringLiteral("dir/a.html")},
        {"utf-8", "caf\xC3\xA9/\xE2\x82\xAC", QStringLiteral("caf\u00E9/\u20AC")},
        // Its low surrogate is U+DC80, which also stands for the byte 0x80 alone.
        {"beyond U+FFFF", "\xF0\x90\x82\x80.html", QString::fromUtf8("\xF0\x90\x82\x80.html")},
        {"latin-1", "n\xE4me.html", withBytes(u"n#me.html"_s, {0xE4})},
        {"cut sequence", "a\xE2\x82", withBytes(u"a##"_s, {0xE2, 0x82})},
        {"overlong slash", "\xC0\xAF", withBytes(u"##"_s, {0xC0, 0xAF})},
        {"encoded surrogate", "\xED\xA0\x80x", {}},
        {"past U+10FFFF", "\xF4\x90\x80\x80", {}},
        {"escape next to a pair", "\xF0\x9F\x98\x80\x80", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString text = pathFromNative(c.bytes);
        if (!c.text.isEmpty()) {
            EXPECT_EQ(text, c.text);
        }
        EXPECT_EQ(nativePath(text), c.bytes);
    }
}

} // namespace
} // namespace brelto
