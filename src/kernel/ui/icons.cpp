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
    // Tango first: it draws them at 16 and 32 pixels, the toolbar's size at single and
    // double scale, in the colours our own icons use; Adwaita only scales down its
    // 24-pixel ones, which turns the pale ones (Open, Copy) grey.
    for (const QString& theme :
         {QStringLiteral("Tango"), QStringLiteral("Adwaita"), QStringLiteral("breeze")}) {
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
    // The desktop's theme where it has the icon, so the toolbars look like the rest of
    // the desktop; our own drawing where it has none.
    const QString own = QStringLiteral(":/brelto/icons/") + name + QStringLiteral(".svg");
    if (!QFile::exists(own)) return QIcon::fromTheme(name);
    return QIcon::fromTheme(name, QIcon(own));
}

} // namespace brelto
