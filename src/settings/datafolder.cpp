#include "settings/datafolder.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace brelto {

namespace {
QString configFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}
} // namespace

QString dataFolderPath() {
    return configFolder() + QLatin1String("/dederoze/");
}

bool ensureDataFolder(QString* error) {
    const QString path = dataFolderPath();
    // Without the trailing slash, so that a file of that name is seen as one.
    const QFileInfo info(configFolder() + QLatin1String("/dederoze"));
    auto fail = [&](const QString& why) {
        if (error) *error = QStringLiteral("Cannot create the data folder %1: %2").arg(path, why);
        return false;
    };
    if (info.isDir()) return true;
    if (info.exists() || info.isSymLink())
        return fail(QStringLiteral("a file of that name is in the way."));
    const QDir parent(configFolder());
    if (!QDir().mkpath(parent.absolutePath()))
        return fail(QStringLiteral("its parent folder cannot be created."));
    // Created with its final mode at once: the settings hold FTP credentials.
    if (!parent.mkdir(QStringLiteral("dederoze"),
                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)) {
        if (QFileInfo(path).isDir()) // made by someone else in the meantime
            return true;
        return fail(QStringLiteral("permission denied or no space left."));
    }
    return true;
}

} // namespace brelto
