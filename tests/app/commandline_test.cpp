/*
 * Checks how a command line is divided at the first "--": the arguments before it are counted for
 * Qt, and the one right after it is the file name.
 */
#include "app/commandline.h"

#include <gtest/gtest.h>
#include <vector>

namespace brelto {
namespace {

struct SplitCase {
    std::vector<const char*> argv;
    // Counts the program name but not the "--": {"brelto", "-style", "fusion", "--", "--", "x"}
    // gives 3, and the second "--" is the file.
    int qtCount;
    std::optional<QString> file;
};

TEST(WindowCommandLine, EverythingAfterDoubleDashIsAFileName) {
    const std::vector<SplitCase> cases = {
        {{"brelto"}, 1, std::nullopt},
        {{"brelto", "page.html"}, 2, std::nullopt},
        {{"brelto", "-reverse"}, 2, std::nullopt}, // Qt's option, as every Qt program has
        {{"brelto", "--", "-reverse"}, 1, u"-reverse"_qs},
        {{"brelto", "-style", "fusion", "--", "--", "x"}, 3, u"--"_qs},
        {{"brelto", "--"}, 1, std::nullopt},
        {{"brelto", "--", "gr\xC3\xBC\xC3\x9F.html"}, 1, u"gr\u00fc\u00df.html"_qs},
    };
    for (const SplitCase& c : cases) {
        const WindowArguments split = splitWindowArguments(int(c.argv.size()), c.argv.data());
        EXPECT_EQ(split.qtCount, c.qtCount) << c.argv.size();
        EXPECT_EQ(split.file, c.file) << c.argv.size();
    }
}

} // namespace
} // namespace brelto
