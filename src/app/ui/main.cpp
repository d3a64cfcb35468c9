#include "app/commandline.h"
#include "app/recovery.h"
#include "app/ui/mainwindow.h"
#include "app/ui/quitsignals.h"
#include "app/ui/widgetinteraction.h"
#include "kernel/ui/dialogpolish.h"
#include "kernel/ui/icons.h"
#include "tools/ui/helpwindow.h"

#include <QApplication>
#include <cstdio>

int main(int argc, char** argv) {
    // Qt would take a file named "-reverse" for its option; after "--" it sees nothing.
    const brelto::WindowArguments split = brelto::splitWindowArguments(argc, argv);
    int qtArgc = split.qtCount;
    QApplication app(qtArgc, argv);
    QApplication::setApplicationName(QStringLiteral("Brelto"));
    QApplication::setApplicationDisplayName(QStringLiteral("Brelto"));
    QApplication::setApplicationVersion(QStringLiteral(BRELTO_VERSION_TEXT));
    brelto::setupIconTheme();
    brelto::installDialogPolish(&app);

    const brelto::QuitOnSignals quitOnSignals;
    brelto::MainWindow window; // its dialogs are made when the first one is needed
    window.enableRecovery(brelto::recoveryFolderPath());
    QStringList args = QApplication::arguments();
    // "--help-topic N" first (the menu entry's Help action): the help opens at topic N
    // once the window has started, and its page is named on standard output.
    std::optional<int> helpTopic;
    if (args.size() > 2 && args.at(1) == QLatin1String("--help-topic")) {
        bool ok = false;
        const int topic = args.at(2).toInt(&ok);
        if (ok) helpTopic = topic;
        args.remove(1, 2);
    }
    // The first argument Qt did not take is the file; without one, the first after "--".
    if (args.size() > 1)
        window.setStartupFile(args.at(1));
    else if (split.file)
        window.setStartupFile(*split.file);
    if (helpTopic) {
        QObject::connect(
            &window, &brelto::MainWindow::startupFinished, &window, [&window, helpTopic] {
                auto& ui = static_cast<brelto::WidgetInteraction&>(window.interaction());
                ui.openHelp(*helpTopic);
                if (const brelto::HelpWindow* help = ui.helpWindow(); help && help->isVisible()) {
                    std::printf("%s\n", qPrintable(help->currentFile()));
                    std::fflush(stdout);
                }
            });
    }
    window.show();
    return QApplication::exec();
}
