#pragma once

#include "kernel/commands.h"
#include "kernel/interaction.h"
#include "lang/messages.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <optional>
#include <vector>

namespace brelto::cli {

// brelto-cli's command line, parsed.
struct Options {
    QString command;
    QString file;                // empty or "-": standard input
    std::optional<int> selStart; // --select START[,LEN]
    int selLength = 0;
    std::optional<QString> fileName;
    int language = kEnglish;
    std::vector<Answer> answers;
    QList<QPair<QString, QString>> fields;
    // --click NAME[=VALUE]: pressed after the fields given before it.
    struct Click {
        QString name;
        QString value;
        qsizetype afterFields = 0;
    };
    QList<Click> clicks;
    bool cancelDialog = false;
    bool json = false;
    bool inPlace = false;
    // search-text
    std::optional<QString> term;
    int start = 1;
    std::optional<int> limit;
    bool wholeWord = false;
    bool matchCase = false;

    // --then COMMAND: the further commands of the run, each with its own selection,
    // answers, fields, clicks and cancel; everything else above is the run's.
    std::vector<Options> then;

    bool readsStandardInput() const { return file.isEmpty() || file == u'-'; }
};

struct Parsed {
    Options options;
    bool help = false;
    QString error; // a usage error, in plain words
};

// `args` without the program name.
Parsed parseArguments(const QStringList& args);

// What brelto-cli prints and returns.
struct Outcome {
    int exitCode = 0;
    QByteArray out; // standard output
    QByteArray err; // standard error
};

inline constexpr int kExitOk = 0;
inline constexpr int kExitUsage = 2;
inline constexpr int kExitUnanswered = 3;
// multi-replace did not finish: a file could not be read, written or searched, or the
// run was interrupted; the messages name what was done and what was not.
inline constexpr int kExitIncomplete = 4;

using StdinReader = std::function<QByteArray()>;
// Called on the run's application state before the first command: where the program
// hands the commands services the core cannot offer (decoding pictures).
using StateSetup = std::function<void(AppState&)>;

// Where a command that prints as it goes (multi-replace --diff) puts its standard output;
// without one it is gathered in Outcome::out.
using OutputWriter = std::function<void(QByteArrayView)>;

// The whole program: parse, dispatch, read, run, write. `interrupt`, once true, stops a
// multi-replace before its next file, as the window's Cancel does (a signal sets it).
Outcome run(const QStringList& args, const StdinReader& readStdin, const StateSetup& setup = {},
            const OutputWriter& writeOut = {}, const std::atomic_bool* interrupt = nullptr);
// A document command with its handler, after its name was looked up; separate so that
// tests can run handlers of their own through the same path.
Outcome runDocumentCommand(Handler handler, const Options& options, const StdinReader& readStdin,
                           const StateSetup& setup = {});

QString helpText();

} // namespace brelto::cli
