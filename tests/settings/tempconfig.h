#pragma once

#include "settings/datafolder.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace brelto::test {

// Points XDG_CONFIG_HOME at a fresh temporary folder for one test, so the data
// folder of the user running the tests is never touched.
class TempConfig {
public:
    TempConfig() {
        m_hadValue = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
        m_saved = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir.filePath(QStringLiteral("config"))));
    }
    ~TempConfig() {
        if (m_hadValue)
            qputenv("XDG_CONFIG_HOME", m_saved);
        else
            qunsetenv("XDG_CONFIG_HOME");
    }
    TempConfig(const TempConfig&) = delete;
    TempConfig& operator=(const TempConfig&) = delete;

    // The data folder, created; with a trailing slash.
    QString dataFolder() const {
        QString error;
        EXPECT_TRUE(ensureDataFolder(&error)) << error.toStdString();
        return dataFolderPath();
    }
    QString filePath(const QString& name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
    QByteArray m_saved;
    bool m_hadValue = false;
};

inline bool writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

inline QByteArray readBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// The permission bits of a file, 0 when it cannot be read.
inline unsigned modeOf(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return 0;
    return st.st_mode & 0777;
}

} // namespace brelto::test
