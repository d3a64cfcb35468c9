#include "app/ui/mainwindow.h"
#include "kernel/ui/icons.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Brelto"));
    QApplication::setApplicationDisplayName(QStringLiteral("Brelto"));
    QApplication::setApplicationVersion(QStringLiteral(BRELTO_VERSION_TEXT));
    brelto::setupIconTheme();

    brelto::MainWindow window;
    window.createDialogs();
    const QStringList args = QApplication::arguments();
    if (args.size() > 1) window.setStartupFile(args.at(1));
    window.show();
    return QApplication::exec();
}
