// brelto-cli: one document command on a file, without a display. Everything but the
// process's own input and output lives in clirun.cpp, where the tests reach it.
#include "app/clirun.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();

    const auto readStdin = [] {
        QFile in;
        if (!in.open(stdin, QIODevice::ReadOnly)) return QByteArray();
        return in.readAll();
    };
    const brelto::cli::Outcome outcome = brelto::cli::run(args, readStdin);

    std::fwrite(outcome.out.constData(), 1, size_t(outcome.out.size()), stdout);
    std::fwrite(outcome.err.constData(), 1, size_t(outcome.err.size()), stderr);
    if (std::fflush(stdout) != 0) {
        std::fputs("brelto-cli: cannot write to standard output\n", stderr);
        return brelto::cli::kExitUsage;
    }
    return outcome.exitCode;
}
