// The toolbar icons: every button shows a picture, sharp at single and double scale,
// and a disabled button is drawn visibly greyed, never like an enabled one.
#include "app/ui/mainwindow.h"
#include "kernel/ui/icons.h"

#include <QAction>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest>

using namespace brelto;
using namespace Qt::StringLiterals;

namespace {

// How coloured a picture is: the mean saturation of its visible pixels, 0 to 255.
int saturation(const QImage& image) {
    qint64 sum = 0;
    qint64 count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.alpha() < 128) continue;
            sum += c.hsvSaturation();
            ++count;
        }
    return count ? int(sum / count) : 0;
}

} // namespace

class TestToolbarIcons : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void disabledDiffersFromEnabled();

private:
    QTemporaryDir m_config;
};

void TestToolbarIcons::initTestCase() {
    QVERIFY(m_config.isValid());
    qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
    setupIconTheme();
}

void TestToolbarIcons::disabledDiffersFromEnabled() {
    MainWindow window;
    int checked = 0;
    for (Toolbar which : {Toolbar::StandardTop, Toolbar::StandardBottom, Toolbar::Table}) {
        QToolBar* bar = window.toolBar(which);
        QVERIFY(bar);
        const QSize size = bar->iconSize();
        for (QAction* action : bar->actions()) {
            if (action->isSeparator() || action->icon().isNull()) continue;
            const QString name = action->objectName();
            for (qreal scale : {1.0, 2.0}) {
                const QPixmap normal = action->icon().pixmap(size, scale, QIcon::Normal);
                const QPixmap disabled = action->icon().pixmap(size, scale, QIcon::Disabled);
                // Drawn for the screen's pixels, not blown up from a smaller picture.
                QCOMPARE(normal.deviceIndependentSize().toSize(), size);
                QCOMPARE(normal.size(), size * scale);
                const QImage on = normal.toImage().convertToFormat(QImage::Format_ARGB32);
                const QImage off = disabled.toImage().convertToFormat(QImage::Format_ARGB32);
                QVERIFY2(on != off, qPrintable(name));
                // Greyed: the disabled picture has less colour than the enabled one.
                if (saturation(on) > 0)
                    QVERIFY2(saturation(off) < saturation(on), qPrintable(name));
            }
            ++checked;
        }
    }
    QVERIFY(checked > 40);
}

QTEST_MAIN(TestToolbarIcons)
#include "tst_toolbaricons.moc"
