/*
 * Checks where the data folder lies, how it is created and which existing folders are accepted,
 * against real directories on disk. The fixture points XDG_CONFIG_HOME into a temporary directory
 * before each test, so dataFolderPath and ensureDataFolder work there instead of in the user's own
 * configuration. The tests then compare the resulting mode bits, the returned flag and the error
 * text.
 */
#include "settings/datafolder.h"

#include "tempconfig.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brelto {
namespace {

class DataFolder : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        m_saved = qgetenv("XDG_CONFIG_HOME");
        // An unset variable and an empty one both read as an empty array, so this flag tells
        // TearDown whether to restore the value or remove the variable.
        m_hadValue = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir.filePath(QStringLiteral("config"))));
    }
    void TearDown() override {
        if (m_hadValue)
            qputenv("XDG_CONFIG_HOME", m_saved);
        else
            qunsetenv("XDG_CONFIG_HOME");
    }
    QTemporaryDir m_dir;
    QByteArray m_saved;
    bool m_hadValue = false;
};

TEST_F(DataFolder, CreatedPrivateOnceAndThenAccepted) {
    const QString expected = m_dir.filePath(QStringLiteral("config/dederoze/"));
    EXPECT_EQ(dataFolderPath(), expected);
    QString error;
    ASSERT_TRUE(ensureDataFolder(&error)) << error.toStdString();
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(expected).constData(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_TRUE(ensureDataFolder(&error)); // already there
}

// Under umask 000 nothing is created open to others, and a data folder others may
// write to is closed.
TEST_F(DataFolder, PrivateWhateverTheUmask) {
    const QString config = m_dir.filePath(QStringLiteral("config"));
    const QString data = m_dir.filePath(QStringLiteral("config/dederoze"));
    const mode_t saved = ::umask(0);
    QString error;
    // The umask belongs to the whole process and a failed ASSERT leaves the test at once, so the
    // result is kept and checked after the old mask is back.
    const bool made = ensureDataFolder(&error);
    ::umask(saved);
    ASSERT_TRUE(made) << error.toStdString();
    EXPECT_EQ(test::modeOf(config), 0700u);
    EXPECT_EQ(test::modeOf(data), 0700u);

    // Qt gives owner, user, group and other one hex digit each; 0x7777 becomes mode 0777 and
    // 0x7555 becomes 0755.
    ASSERT_TRUE(QFile::setPermissions(data, QFile::Permissions(0x7777)));
    ASSERT_EQ(test::modeOf(data), 0777u);
    EXPECT_TRUE(ensureDataFolder(&error));
    EXPECT_EQ(test::modeOf(data), 0700u);
    // A folder that others may only read is the user's choice.
    ASSERT_TRUE(QFile::setPermissions(data, QFile::Permissions(0x7555)));
    EXPECT_TRUE(ensureDataFolder(&error));
    EXPECT_EQ(test::modeOf(data), 0755u);
}

TEST_F(DataFolder, AFileInTheWayIsReported) {
    ASSERT_TRUE(QDir().mkpath(m_dir.filePath(QStringLiteral("config"))));
    QFile blocker(m_dir.filePath(QStringLiteral("config/dederoze")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QString error;
    EXPECT_FALSE(ensureDataFolder(&error));
    EXPECT_TRUE(error.contains(QLatin1String("in the way")));
}

// Another user's data folder could name programs the editor starts: it is refused, as
// it is, and the reason names it.
TEST_F(DataFolder, AnotherUsersFolderIsRefused) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root can give a folder away";
    const QString data = m_dir.filePath(QStringLiteral("config/dederoze"));
    ASSERT_TRUE(QDir().mkpath(data));
    ASSERT_EQ(::chown(QFile::encodeName(data).constData(), 4242, 4242), 0);
    // For the user's own folder this mode would be narrowed to 0700; that it is still 0777 at the
    // end shows the owner is checked before the mode is changed.
    ASSERT_TRUE(QFile::setPermissions(data, QFile::Permissions(0x7777)));
    QString error;
    EXPECT_FALSE(ensureDataFolder(&error));
    EXPECT_TRUE(error.contains(QStringLiteral("belongs to another user (user id 4242)")))
        << error.toStdString();
    EXPECT_TRUE(error.contains(dataFolderPath())) << error.toStdString();
    EXPECT_EQ(test::modeOf(data), 0777u);
}

} // namespace
} // namespace brelto
