#include "kernel/ui/icons.h"

#include <QDir>
#include <QFile>
#include <QIconEngine>
#include <QStandardPaths>

#include <optional>

// The resources live in a static library: referencing their initialiser keeps
// them in every program that shows icons.
static void initResources() {
    Q_INIT_RESOURCE(brelto);
}

namespace brelto {
namespace {

QString ownIconPath(const QString& name) {
    const QString own = QStringLiteral(":/brelto/icons/") + name + QStringLiteral(".svg");
    return QFile::exists(own) ? own : QString();
}

// The desktop's theme where it has the icon, so the toolbars look like the rest of
// the desktop; our own drawing where it has none.
QIcon lookUpIcon(const QString& name) {
    const QString own = ownIconPath(name);
    if (own.isEmpty()) return QIcon::fromTheme(name);
    return QIcon::fromTheme(name, QIcon(own));
}

// Looks the icon up when it is first drawn or measured. The first look-up reads the
// theme's index and those of the themes it inherits (hicolor's has thousands of lines),
// and each one searches the theme's folders: together more than all the rest of the
// start until the window shows, while most icons belong to menus that may never open.
class DeferredIconEngine final : public QIconEngine {
public:
    // The first of `names` that has a picture; `drawn`: one of them has a drawing of ours.
    DeferredIconEngine(QStringList names, bool drawn) : m_names(std::move(names)), m_drawn(drawn) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().pixmap(size, 1.0, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override {
        // `size` counts device pixels; the icon is asked in device-independent ones.
        return icon().pixmap(size / scale, scale, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return icon().availableSizes(mode, state);
    }
    QString iconName() override { return icon().name(); }
    // With a drawing of our own there is a picture, whatever the theme has.
    bool isNull() override { return !m_drawn && icon().isNull(); }
    QString key() const override { return QStringLiteral("brelto-deferred"); }
    QIconEngine* clone() const override { return new DeferredIconEngine(*this); }

private:
    const QIcon& icon() {
        if (!m_icon) {
            for (const QString& name : std::as_const(m_names)) {
                m_icon = lookUpIcon(name);
                if (!m_icon->isNull()) break;
            }
        }
        return *m_icon;
    }

    QStringList m_names;
    bool m_drawn;
    std::optional<QIcon> m_icon;
};

} // namespace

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
    return QIcon(new DeferredIconEngine({name}, !ownIconPath(name).isEmpty()));
}

QIcon themedIcon(const QString& name, const QString& alternative) {
    return QIcon(new DeferredIconEngine(
        {name, alternative}, !ownIconPath(name).isEmpty() || !ownIconPath(alternative).isEmpty()));
}

} // namespace brelto
