// brelto-cli: one document command on a file, without a display. Everything but the
// process's own input and output lives in clirun.cpp, where the tests reach it.
#include "app/clirun.h"
#include "app/picturemodule/picturemodule.h"
#include "kernel/appstate.h"
#include "kernel/nativepath.h"
#include "kernel/textfile.h"

#include <QCoreApplication>
#include <QLibrary>
#include <QLoggingCategory>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

// Measures pictures with the decoders of the picture module, loaded on the first picture.
// A module that cannot be loaded is said once on standard error; each picture then fails
// to load as one the decoders cannot read.
class ModulePictureMeasure : public brelto::PictureMeasure {
public:
    brelto::PictureInfo measure(const QString& path) const override {
        brelto::PictureInfo info;
        if (const brelto::MeasurePictureFunction f = function()) f(&path, &info);
        return info;
    }

private:
    brelto::MeasurePictureFunction function() const {
        if (!m_tried) {
            m_tried = true;
            QLibrary module(QCoreApplication::applicationDirPath() +
                            QStringLiteral("/" BRELTO_PICTURE_MODULE_RELATIVE));
            m_function = reinterpret_cast<brelto::MeasurePictureFunction>(
                module.resolve(brelto::kMeasurePictureSymbol));
            if (!m_function)
                std::fprintf(stderr, "brelto-cli: cannot load the picture decoders: %s\n",
                             module.errorString().toLocal8Bit().constData());
        }
        return m_function;
    }
    mutable bool m_tried = false;
    mutable brelto::MeasurePictureFunction m_function = nullptr;
};

// A multi-replace stops before its next file on SIGTERM, SIGHUP and SIGINT, so that no
// staged temporary file is left and every file is wholly old or new; the program then
// ends by the same signal. The handler only sets two lock-free atomics.
std::atomic_bool g_interrupt = false;
std::atomic_int g_signal = 0;
constexpr int kStopSignals[] = {SIGTERM, SIGHUP, SIGINT};

void onStopSignal(int signal) {
    g_signal.store(signal);
    g_interrupt.store(true);
}

void catchStopSignals() {
    static_assert(std::atomic_bool::is_always_lock_free && std::atomic_int::is_always_lock_free);
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (const int signal : kStopSignals) {
        // A signal ignored when the program started (nohup) stays ignored.
        struct sigaction before {};
        if (::sigaction(signal, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) continue;
        ::sigaction(signal, &action, nullptr);
    }
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    const bool multiReplace = argc > 1 && std::strcmp(argv[1], "multi-replace") == 0;
    if (multiReplace) {
        // File names are bytes: one that is not UTF-8 must still name its file.
        args.clear();
        for (int i = 1; i < argc; ++i)
            args << brelto::pathFromNative(argv[i]);
        catchStopSignals();
    }

    // At most one byte past the size limit, so that an endless stream is refused
    // like a file that is too large, not read until memory runs out.
    QString readError;
    const auto readStdin = [&readError] {
        QByteArray bytes;
        brelto::readStream(STDIN_FILENO, &bytes, &readError);
        return bytes;
    };
    // The image command measures pictures with the real decoders. A picture they cannot
    // read is the command's message; the decoders' own complaints would only add lines
    // to standard error that belong to no message.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.gui.imageio*=false"));
    const ModulePictureMeasure pictures;
    const auto setup = [&pictures](brelto::AppState& state) {
        state.state<brelto::PictureService>().measure = &pictures;
    };
    const auto writeOut = [](QByteArrayView piece) {
        std::fwrite(piece.data(), 1, size_t(piece.size()), stdout);
    };
    const brelto::cli::Outcome outcome =
        brelto::cli::run(args, readStdin, setup, writeOut, multiReplace ? &g_interrupt : nullptr);
    if (!readError.isEmpty()) {
        std::fprintf(stderr, "brelto-cli: cannot read standard input: %s; nothing written\n",
                     readError.toLocal8Bit().constData());
        return brelto::cli::kExitUsage;
    }

    std::fwrite(outcome.out.constData(), 1, size_t(outcome.out.size()), stdout);
    std::fwrite(outcome.err.constData(), 1, size_t(outcome.err.size()), stderr);
    const bool flushed = std::fflush(stdout) == 0;
    std::fflush(stderr);
    if (const int signal = g_signal.load()) {
        // The run is wound up and reported: end as the signal would have ended it.
        ::signal(signal, SIG_DFL);
        ::raise(signal);
    }
    if (!flushed) {
        std::fputs("brelto-cli: cannot write to standard output\n", stderr);
        return brelto::cli::kExitUsage;
    }
    return outcome.exitCode;
}
