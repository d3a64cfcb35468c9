/*
 * Builds small folder trees, sets their modes and checks what untrustedFolderReason and
 * isPrivateFile turn away. The first gives an empty string for a folder it trusts, otherwise a
 * sentence naming the folder at fault, which may also lie above the one asked about. Reading by
 * others is allowed in both; writing is not, except that a sticky folder above the state folder
 * passes. The user to check for is a parameter, so no test has to change a file's owner.
 */
#include "kernel/language.h"
#include "kernel/privatefolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace brelto {
namespace {

// Sets the exact bits, the sticky one included, whatever the umask.
bool setMode(const QString& path, mode_t mode) {
    return ::chmod(QFile::encodeName(path).constData(), mode) == 0;
}

// `base/state/brelto/recovery`, all the user's and 0700, where the state folder is the
// first of the program's own; each case opens one thing up.
TEST(PrivateFolder, RefusesFoldersOthersOwnOrMayWriteTo) {
    const uid_t me = currentUser();
    const struct {
        const char* name;
        std::function<bool(const QString& base)> act;
        const char* reason; // "" when trusted; else the folder named, after `base`
        // Empty when trusted. This field decides, not `reason`: an empty `reason` also stands for
        // `base` itself, as where `base` is 0777.
        const char* says;
    } cases[] = {
        {"all private", [](const QString&) { return true; }, "", ""},
        {"only readable by others",
         [](const QString& b) { return setMode(b + u"/state/brelto/recovery"_s, 0755); }, "", ""},
        {"the folder group-writable",
         [](const QString& b) { return setMode(b + u"/state/brelto/recovery"_s, 0770); },
         "/state/brelto/recovery", "Other users may write to %1 (mode 0770)."},
        {"the state folder writable by all",
         [](const QString& b) { return setMode(b + u"/state"_s, 0777); }, "/state",
         "Other users may write to %1 (mode 0777)."},
        // As /tmp is: others may add their own files, but never rename the user's.
        {"the state folder sticky and writable by all",
         [](const QString& b) { return setMode(b + u"/state"_s, 01777); }, "/state",
         "Other users may write to %1 (mode 1777)."},
        {"a folder above it writable by all", [](const QString& b) { return setMode(b, 0777); }, "",
         "Other users may write to %1 (mode 0777)."},
        {"a folder above it sticky", [](const QString& b) { return setMode(b, 01777); }, "", ""},
        {"a link to a state folder in a folder writable by all",
         [](const QString& b) {
             // The path asked about stays the same but now leads through `open`, so the check has
             // to look at the folders above the link's target, not only those in the path as
             // written.
             return QDir(b).rename(u"state"_s, u"open/state"_s) &&
                    QFile::link(b + u"/open/state"_s, b + u"/state"_s) &&
                    setMode(b + u"/open"_s, 0777);
         },
         "/open", "Other users may write to %1 (mode 0777)."},
        {"a file in the folder's place",
         [](const QString& b) {
             return QDir(b + u"/state/brelto/recovery"_s).removeRecursively() &&
                    QFile(b + u"/state/brelto/recovery"_s).open(QIODevice::WriteOnly);
         },
         "/state/brelto/recovery", "%1 is not a folder."},
        {"not made yet",
         [](const QString& b) { return QDir(b + u"/state/brelto"_s).removeRecursively(); }, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString base = dir.path();
        ASSERT_TRUE(QDir().mkpath(base + u"/state/brelto/recovery"_s));
        ASSERT_TRUE(QDir().mkpath(base + u"/open"_s));
        // mkpath leaves the modes to the umask: under 002 the folders would be 0775,
        // group-writable, and even the "all private" case would be refused.
        for (const char* sub : {"/state", "/state/brelto", "/state/brelto/recovery", "/open"})
            ASSERT_TRUE(setMode(base + QLatin1String(sub), 0700));
        ASSERT_TRUE(c.act(base));
        const QString why = untrustedFolderReason(base + u"/state/brelto/recovery"_s,
                                                  base + u"/state"_s, me, kEnglish);
        const QString says = QString::fromLatin1(c.says);
        // The whole sentence is compared, so the folder blamed and the octal mode must both be
        // right.
        EXPECT_EQ(why, says.isEmpty() ? says : says.arg(base + QLatin1String(c.reason)));
        // Some cases open up `base` itself; it is closed again before QTemporaryDir removes it.
        setMode(base, 0700);
    }
}

// Another user's folder, told by the user it is checked for (the tests may run as root,
// and root may own the folders above).
TEST(PrivateFolder, AnotherUsersFolderIsRefusedInEitherLanguage) {
    QTemporaryDir dir;
    const QString state = dir.filePath(QStringLiteral("state"));
    ASSERT_TRUE(QDir().mkpath(state));
    ASSERT_TRUE(setMode(state, 0700));
    const uid_t other = currentUser() + 1;
    // The same folder passes for its owner, so the refusals below come from the user id alone.
    EXPECT_EQ(untrustedFolderReason(state, state, currentUser(), kEnglish), QString());
    const QString english = untrustedFolderReason(state, state, other, kEnglish);
    EXPECT_TRUE(english.contains(QStringLiteral("belongs to another user")))
        << english.toStdString();
    const QString german = untrustedFolderReason(state, state, other, kGerman);
    EXPECT_TRUE(german.contains(QStringLiteral("gehört einem anderen Benutzer")))
        << german.toStdString();
}

TEST(PrivateFolder, OnlyTheUsersOwnPlainFilesArePrivate) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("copy"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const uid_t me = currentUser();
    // 0644 passes because others may only read; 0620 and 0602 each add one write bit, for the
    // group and for the rest. The last row has a private mode but the wrong owner.
    const struct {
        mode_t mode;
        uid_t uid;
        bool isPrivate;
    } cases[] = {{0600, me, true},  {0644, me, true},  {0620, me, false},
                 {0602, me, false}, {0666, me, false}, {0600, me + 1, false}};
    for (const auto& c : cases) {
        // Shows the mode in octal, as the table has it: 0620 would otherwise read 400.
        SCOPED_TRACE(testing::Message() << std::oct << c.mode << " uid " << std::dec << c.uid);
        ASSERT_TRUE(setMode(file, c.mode));
        EXPECT_EQ(isPrivateFile(file, c.uid), c.isPrivate);
    }
    // Makes the target private whatever the last row left, so that the link is refused for being a
    // link.
    ASSERT_TRUE(setMode(file, 0600));
    const QString link = dir.filePath(QStringLiteral("link"));
    ASSERT_TRUE(QFile::link(file, link));
    EXPECT_FALSE(isPrivateFile(link, me));
    // A folder of the user's own with no write bit for others: it fails only for not being a plain
    // file.
    EXPECT_FALSE(isPrivateFile(dir.path(), me));
    EXPECT_FALSE(isPrivateFile(dir.filePath(QStringLiteral("missing")), me));
}

} // namespace
} // namespace brelto
