#include "settings/datafolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace brelto {

namespace {
QString configFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

} // namespace

// Private whatever the umask: the configuration folders hold other programs' secrets too.
bool makePrivatePath(const QString& path) {
    const QString clean = QDir::cleanPath(QDir(path).absolutePath());
    qsizetype from = 1;
    while (from <= clean.size()) {
        qsizetype slash = clean.indexOf(u'/', from);
        if (slash < 0) slash = clean.size();
        const QByteArray part = QFile::encodeName(clean.left(slash));
        struct stat st {};
        if (::stat(part.constData(), &st) == 0 && S_ISDIR(st.st_mode)) {
            from = slash + 1;
            continue;
        }
        if (::mkdir(part.constData(), 0700) == 0) {
            if (::chmod(part.constData(), 0700) != 0) return false;
        } else if (errno != EEXIST) {
            return false;
        }
        from = slash + 1;
    }
    return QFileInfo(clean).isDir();
}

QString dataFolderPath() {
    return configFolder() + QLatin1String("/dederoze/");
}

bool ensureDataFolder(QString* error) {
    const QString path = dataFolderPath();
    // Without the trailing slash, so that a file of that name is seen as one.
    const QString folder = configFolder() + QLatin1String("/dederoze");
    const QByteArray native = QFile::encodeName(folder);
    auto fail = [&](const QString& why) {
        if (error) *error = QStringLiteral("Cannot create the data folder %1: %2").arg(path, why);
        return false;
    };
    const QFileInfo info(folder);
    if (info.isDir()) {
        struct stat st {};
        if (::stat(native.constData(), &st) != 0) return true; // read and written as it can
        // The settings name programs the editor starts (the FTP client): another user's
        // folder could make it start theirs, so it is not used at all.
        if (st.st_uid != ::geteuid()) {
            if (error)
                *error = QStringLiteral("The data folder %1 belongs to another user (user id "
                                        "%2): settings and recent files are neither read from "
                                        "it nor written to it.")
                             .arg(path)
                             .arg(st.st_uid);
            return false;
        }
        // They hold FTP credentials too: a folder others may write to lets them swap the
        // files, so it is closed before anything is read from it.
        if ((st.st_mode & 022) != 0 && ::chmod(native.constData(), 0700) != 0) {
        }
        return true;
    }
    if (info.exists() || info.isSymLink())
        return fail(QStringLiteral("a file of that name is in the way."));
    if (!makePrivatePath(configFolder()))
        return fail(QStringLiteral("its parent folder cannot be created."));
    // Created private at once, and made exactly that whatever the umask.
    if (::mkdir(native.constData(), 0700) != 0) {
        if (errno == EEXIST && QFileInfo(folder).isDir()) // made by someone else meanwhile
            return true;
        return fail(QStringLiteral("permission denied or no space left."));
    }
    if (::chmod(native.constData(), 0700) != 0)
        return fail(QStringLiteral("its permissions cannot be set."));
    return true;
}

} // namespace brelto
