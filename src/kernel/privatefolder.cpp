#include "kernel/privatefolder.h"

#include "kernel/language.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace brelto {
namespace {

enum class Rule {
    Own,   // the program's own folders: the user's, writable by nobody else
    Above, // the folders above them: nobody else may rename what they hold
};

QString cleanAbsolute(const QString& path) {
    return QDir::cleanPath(QDir(path).absolutePath());
}

QString parentOf(const QString& clean) {
    const qsizetype slash = clean.lastIndexOf(u'/');
    return slash <= 0 ? QStringLiteral("/") : clean.left(slash);
}

QString checkOne(const QString& path, Rule rule, uid_t uid, int language) {
    const QString shown = QDir::toNativeSeparators(path);
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) {
        // Not there yet (or a file above it is in the way, which its own check names).
        if (errno == ENOENT || errno == ENOTDIR) return {};
        return tr2(language, QStringLiteral("%1 kann nicht geprüft werden."),
                   QStringLiteral("%1 cannot be looked at."))
            .arg(shown);
    }
    if (!S_ISDIR(st.st_mode))
        return tr2(language, QStringLiteral("%1 ist kein Ordner."),
                   QStringLiteral("%1 is not a folder."))
            .arg(shown);
    const bool ownerOk = st.st_uid == uid || (rule == Rule::Above && st.st_uid == 0);
    if (!ownerOk)
        return tr2(language, QStringLiteral("%1 gehört einem anderen Benutzer (Nummer %2)."),
                   QStringLiteral("%1 belongs to another user (user id %2)."))
            .arg(shown)
            .arg(st.st_uid);
    const bool othersWrite = (st.st_mode & 022) != 0;
    if (othersWrite && !(rule == Rule::Above && (st.st_mode & S_ISVTX)))
        return tr2(language, QStringLiteral("Andere Benutzer dürfen in %1 schreiben (Rechte %2)."),
                   QStringLiteral("Other users may write to %1 (mode %2)."))
            .arg(shown, QString::number(st.st_mode & 07777, 8).rightJustified(4, u'0'));
    return {};
}

// The folders above `clean` up to the root, outermost first.
QStringList foldersAbove(const QString& clean) {
    QStringList out;
    for (QString at = clean; at != QLatin1String("/");) {
        at = parentOf(at);
        out.prepend(at);
    }
    return out;
}

} // namespace

QString untrustedFolderReason(const QString& folder, const QString& top, uid_t uid, int language) {
    const QString cleanFolder = cleanAbsolute(folder);
    QString cleanTop = cleanAbsolute(top);
    if (cleanFolder != cleanTop && !cleanFolder.startsWith(cleanTop + u'/')) cleanTop = cleanFolder;
    // Outermost first: the folder that lets others in is the one to name.
    QStringList above = foldersAbove(cleanTop);
    // Where a link leads, the folders above its target decide as well.
    const QString real = QFileInfo(cleanTop).canonicalFilePath();
    if (!real.isEmpty() && real != cleanTop) above += foldersAbove(real);
    for (const QString& path : above)
        if (QString why = checkOne(path, Rule::Above, uid, language); !why.isEmpty()) return why;
    QStringList own{cleanFolder};
    while (own.front() != cleanTop)
        own.prepend(parentOf(own.front()));
    for (const QString& path : own)
        if (QString why = checkOne(path, Rule::Own, uid, language); !why.isEmpty()) return why;
    return {};
}

bool isPrivateFile(const QString& path, uid_t uid) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode) &&
           st.st_uid == uid && (st.st_mode & 022) == 0;
}

uid_t currentUser() {
    return ::geteuid();
}

} // namespace brelto
