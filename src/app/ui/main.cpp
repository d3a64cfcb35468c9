#include "app/commandline.h"
#include "app/ui/mainwindow.h"
#include "kernel/ui/icons.h"

#include <QApplication>

int main(int argc, char** argv) {
    // Qt would take a file named "-reverse" for its option; after "--" it sees nothing.
    const brelto::WindowArguments split = brelto::splitWindowArguments(argc, argv);
    int qtArgc = split.qtCount;
    QApplication app(qtArgc, argv);
    QApplication::setApplicationName(QStringLiteral("Brelto"));
    QApplication::setApplicationDisplayName(QStringLiteral("Brelto"));
    QApplication::setApplicationVersion(QStringLiteral(BRELTO_VERSION_TEXT));
    brelto::setupIconTheme();

    brelto::MainWindow window; // its dialogs are made when the first one is needed
    // The first argument Qt did not take is the file; without one, the first after "--".
    const QStringList args = QApplication::arguments();
    if (args.size() > 1)
        window.setStartupFile(args.at(1));
    else if (split.file)
        window.setStartupFile(*split.file);
    window.show();
    return QApplication::exec();
}
