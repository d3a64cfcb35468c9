#include "kernel/ui/icons.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

// The resources live in a static library: referencing their initialiser keeps
// them in every program that shows icons.
static void initResources() {
    Q_INIT_RESOURCE(brelto);
}

namespace brelto {

void setupIconTheme() {
    initResources();
    QStringList paths = QIcon::themeSearchPaths();
    const QStringList dataDirs =
        QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("icons"),
                                  QStandardPaths::LocateDirectory);
    for (const QString& dir : dataDirs)
        if (!paths.contains(dir)) paths.append(dir);
    QIcon::setThemeSearchPaths(paths);

    const QString current = QIcon::themeName();
    if (!current.isEmpty() && current != QLatin1String("hicolor")) return; // the desktop chose one
    // Themes with full-colour action icons under the names the command table uses.
    for (const QString& theme : {QStringLiteral("Adwaita"), QStringLiteral("breeze")}) {
        for (const QString& dir : paths) {
            if (QFile::exists(dir + QLatin1Char('/') + theme + QStringLiteral("/index.theme"))) {
                QIcon::setThemeName(theme);
                return;
            }
        }
    }
}

QIcon themedIcon(const QString& name) {
    if (name.isEmpty()) return {};
    // Our own icon first: a resource lookup is cheap and the icon loads only when
    // painted, while every theme lookup parses the theme's files at once.
    const QString own = QStringLiteral(":/brelto/icons/") + name + QStringLiteral(".svg");
    if (QFile::exists(own)) return QIcon(own);
    return QIcon::fromTheme(name);
}

} // namespace brelto
