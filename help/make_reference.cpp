// Writes the help's command reference for both languages from the command table,
// so the reference always describes the program it is built with.

#include "app/commands.h"
#include "kernel/language.h"
#include "tools/commandreference.h"
#include "tools/help.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s HELP-FOLDER\n", argv[0]);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    for (const int language : {brelto::kGerman, brelto::kEnglish}) {
        const QString dir = folder + u'/' + brelto::helpLanguageFolder(language);
        const QString path = dir + QStringLiteral("/commands.html");
        QFile file(path);
        if (!QDir().mkpath(dir) || !file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(brelto::commandReferenceHtml(brelto::commandTable(), language).toUtf8()) <
                0 ||
            !file.flush()) {
            std::fprintf(stderr, "cannot write %s: %s\n", qPrintable(path),
                         qPrintable(file.errorString()));
            return 1;
        }
    }
    return 0;
}
