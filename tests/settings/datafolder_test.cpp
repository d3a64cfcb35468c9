#include "settings/datafolder.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace brelto {
namespace {

class DataFolder : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        m_saved = qgetenv("XDG_CONFIG_HOME");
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

TEST_F(DataFolder, AFileInTheWayIsReported) {
    ASSERT_TRUE(QDir().mkpath(m_dir.filePath(QStringLiteral("config"))));
    QFile blocker(m_dir.filePath(QStringLiteral("config/dederoze")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QString error;
    EXPECT_FALSE(ensureDataFolder(&error));
    EXPECT_TRUE(error.contains(QLatin1String("in the way")));
}

} // namespace
} // namespace brelto
