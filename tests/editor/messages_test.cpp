/*
 * Checks message lookup by number and language, in German and English, and the empty result for
 * numbers out of range.
 */
#include "lang/messages.h"

#include <gtest/gtest.h>

namespace brelto {

TEST(Messages, BothLanguagesAndBounds) {
    EXPECT_EQ(message(18, kGerman), QStringLiteral("Suchbegriff nicht gefunden."));
    EXPECT_EQ(message(18, kEnglish), QStringLiteral("Search string not found."));
    EXPECT_EQ(message(2, 2), QStringLiteral("Row %3d   Col: %3d")); // any non-zero value is English
    EXPECT_EQ(message(21, kGerman), QStringLiteral("Änderungen speichern in: "));
    // A negative number and the count itself are both out of range.
    EXPECT_TRUE(message(-1, kGerman).isEmpty());
    EXPECT_TRUE(message(kMessageCount, kEnglish).isEmpty());
    EXPECT_EQ(message(216, kEnglish), QStringLiteral("Available for HTM files only"));
}

} // namespace brelto
