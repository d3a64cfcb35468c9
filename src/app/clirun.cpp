/*
 * Turns command-line arguments into an Outcome: an exit code and the bytes for standard output and
 * standard error, which the caller prints. Diff hunks are the exception, as they go to writeOut
 * while they are made. run sends multi-replace to its own parser and session; other arguments go
 * through parseArguments and on to the command list, the text search or runDocumentCommand. There
 * the steps of a --then chain share one TextBuffer and one AppState, while a CliInteraction made
 * for each step plays the user. Names are checked after each step and the file is written after
 * the last, so an early return leaves it untouched.
 */
#include "app/clirun.h"

#include "app/commands.h"

#include "app/documents.h"
#include "check/htmlcheck.h"
#include "editor/editcommands.h"
#include "editor/textbuffer.h"
#include "filesearch/filecollect.h"
#include "filesearch/filessession.h"
#include "kernel/appstate.h"
#include "kernel/dialogmodel.h"
#include "kernel/mappedfile.h"
#include "kernel/nativepath.h"
#include "kernel/scriptedinteraction.h"
#include "kernel/sizelimit.h"
#include "kernel/textfile.h"
#include "markup/windowcontrols.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

#include <cstdio>
#include <set>
#include <sys/stat.h>

namespace brelto::cli {
namespace {

// Begins the error lines made here and fills the hint in usageError, so that messages and hint
// name the program alike.
const QString kProgram = QStringLiteral("brelto-cli");

// Answers from the command line, and a record of every field name that a dialog the
// command showed knows, so that a --field nobody asked for is caught afterwards.
class CliInteraction : public ScriptedInteraction {
public:
    // The names are recorded before the scripted run, so they count as known whether the dialog is
    // then accepted or cancelled. runDocumentCommand compares them with the step's --field and
    // --click options once the command has returned.
    bool runDialog(DialogModel& model) override {
        // A dialog of class TFormTable with a field EditZeile records "EditZeile" and
        // "TFormTable.EditZeile" when the command opens it itself. Opened from another dialog, it
        // records the second form alone.
        const QString prefix = model.dialogName() + u'.';
        // A dialog that another one opens knows only the names given with its class.
        const bool nested = m_depth > 0;
        for (const QString& name : model.fieldNames()) {
            if (!nested) knownFields.insert(name);
            knownFields.insert(prefix + name);
        }
        for (const QString& name : model.buttonNames()) {
            if (!nested) knownButtons.insert(name);
            knownButtons.insert(prefix + name);
        }
        // The depth is raised while the base class runs the dialog, so a dialog opened from inside
        // it comes back here with a depth above 0 and is taken as nested. It is lowered again
        // afterwards: a second dialog that the command opens after the first is not nested.
        ++m_depth;
        const bool accepted = ScriptedInteraction::runDialog(model);
        --m_depth;
        return accepted;
    }
    // Public because runDocumentCommand reads both sets and also adds the main-window controls,
    // which belong to no dialog. A set drops the duplicates that come from a dialog shown twice.
    std::set<QString> knownFields;
    std::set<QString> knownButtons;

private:
    // 0 while no dialog is open, otherwise the number of dialogs now open inside one another.
    int m_depth = 0;
};

// Ends the line with a bare LF, whatever line ends the document uses.
QByteArray line(const QString& text) {
    return text.toUtf8() + '\n';
}

// For a command line that is wrong in itself: the problem, then a second line that points to the
// help. The exit code is the same as in inputError, so a script cannot tell the two apart by it.
Outcome usageError(const QString& problem) {
    return {kExitUsage,
            {},
            line(kProgram + QStringLiteral(": ") + problem) +
                line(QStringLiteral("Try '%1 --help'.").arg(kProgram))};
}

// For a well-formed command line that meets bad input, such as an unreadable file or a selection
// past the end. The hint to the help is left out because it would not lead to the cause.
Outcome inputError(const QString& problem) {
    return {kExitUsage, {}, line(kProgram + QStringLiteral(": ") + problem)};
}

// Gives nothing for text that is no whole number or does not fit an int, so "3000000000" is
// refused instead of wrapped. Callers can thus tell a bad value from a real 0.
std::optional<int> toInt(const QString& s) {
    bool ok = false;
    const int v = s.toInt(&ok);
    return ok ? std::optional<int>(v) : std::nullopt;
}

// The words are matched in lower case as they stand: "Yes" gives nothing, which parseArguments
// reports as a wrong --answer.
std::optional<Answer> toAnswer(const QString& s) {
    if (s == u"yes") return Answer::Yes;
    if (s == u"no") return Answer::No;
    if (s == u"ok") return Answer::Ok;
    if (s == u"cancel") return Answer::Cancel;
    return std::nullopt;
}

// The format travels with the text because --in-place needs it to encode the result as the file
// was encoded.
struct Document {
    QString text;
    TextFormat format;
};

// Reads FILE, or standard input, as Open reads a file.
std::optional<Document> readDocument(const Options& options, const StdinReader& readStdin,
                                     QString* error) {
    // Both sources give a ReadResult, so a failure is handled once below. readStdin is called here
    // at most once and not at all when a file is named.
    const ReadResult r =
        options.readsStandardInput() ? decodeText(readStdin()) : readTextFile(options.file);
    if (!r.ok) {
        // The message names what the user gave: the path, or "standard input" where there is none.
        // The reader's own reason is added, with "unreadable" standing in when it left none.
        const QString source =
            options.readsStandardInput() ? QStringLiteral("standard input") : options.file;
        *error = QStringLiteral("cannot read %1: %2")
                     .arg(source, r.error.isEmpty() ? QStringLiteral("unreadable") : r.error);
        return std::nullopt;
    }
    return Document{r.text, r.format};
}

// `native`: file names in the messages go out as their own bytes, also where they are
// not UTF-8 (see kernel/nativepath.h).
QByteArray messagesToStderr(const QStringList& messages, bool native = false) {
    // Stays empty when there are no messages, so a quiet run writes nothing to standard error.
    QByteArray out;
    for (QString m : messages) {
        // One message a line: a message's own line breaks become blanks.
        m.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
        // CR LF was replaced as a pair first, so it leaves one blank. With the single characters
        // first, "a\r\nb" would come out with two blanks between the letters.
        m.replace(u'\n', u' ');
        m.replace(u'\r', u' ');
        out += native ? nativePath(m) + '\n' : line(m);
    }
    return out;
}

// A name that is not UTF-8 in JSON, which holds text only: each byte that is not part of
// a character shows as U+FFFD.
QString forJson(QString text) {
    for (QChar& c : text)
        if (c.isLowSurrogate() && c.unicode() >= 0xDC80 && c.unicode() <= 0xDCFF) c = QChar(0xFFFD);
    return text;
}

// A JSON string: quotes, backslashes and control characters escaped, the rest as UTF-8.
void appendJsonString(QByteArray& out, const QString& text) {
    // Works on the UTF-8 bytes, not on characters. This is sound because the bytes of a multi-byte
    // character are 0x80 or more and cannot be mistaken for a quote, a backslash or a control
    // character.
    out += '"';
    for (const char c : text.toUtf8()) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        default:
            // The cast matters where char is signed: the byte 0xC3 would be negative there, pass
            // as less than 0x20 and be escaped as a control character.
            if (static_cast<unsigned char>(c) < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned char>(c));
                out += escaped;
            } else {
                out += c;
            }
        }
    }
    out += '"';
}

// The check's findings as the JSON member `"findings":[...]`, keys in the order
// QJsonDocument writes them. Written by hand: a page with a repair on every line has
// hundreds of thousands, and a QJsonObject for each took seconds.
QByteArray findingsJson(const std::vector<CheckFinding>& findings) {
    // The result is a bare member without braces or comma, since runDocumentCommand inserts it
    // into a finished object. With no findings it is an empty array, which tells "checked, nothing
    // found" from a run without a check.
    QByteArray out = "\"findings\":[";
    // An estimate of 128 bytes a finding, so that a long list does not make the array grow and be
    // copied again and again. Longer findings still fit, as append grows the array when needed.
    out.reserve(out.size() + qsizetype(findings.size()) * 128);
    // Findings of one kind and tag share their strings: each is escaped once.
    const CheckFinding* last = nullptr;
    // Hold the escaped form of the previous finding's strings, quotes included. They are rebuilt
    // when the string differs from the one just before, so a kind that comes back after another
    // one is escaped again.
    QByteArray kind, text;
    for (const CheckFinding& f : findings) {
        if (!last || f.kind != last->kind) {
            kind.clear();
            appendJsonString(kind, f.kind);
        }
        if (!last || f.text != last->text) {
            text.clear();
            appendJsonString(text, f.text);
        }
        last = &f;
        char number[32];
        // The first element is known by its address, which saves a counter. It takes no comma; the
        // later ones bring theirs in front.
        out += last == findings.data() ? "{\"column\":" : ",{\"column\":";
        // snprintf returns the number of characters written, which append takes as the length. An
        // int has at most 11 characters, so 32 bytes do not run out.
        out.append(number, std::snprintf(number, sizeof number, "%d", f.column));
        out += ",\"kind\":";
        out += kind;
        out += ",\"line\":";
        out.append(number, std::snprintf(number, sizeof number, "%d", f.line));
        out += ",\"text\":";
        out += text;
        out += '}';
    }
    out += ']';
    return out;
}

QString encodingName(Encoding e) {
    switch (e) {
    case Encoding::Utf8:
        return QStringLiteral("UTF-8");
    case Encoding::Utf16LE:
        return QStringLiteral("UTF-16LE");
    case Encoding::Utf16BE:
        return QStringLiteral("UTF-16BE");
    case Encoding::Windows1252:
        return QStringLiteral("Windows-1252");
    case Encoding::Named:
        break;
    }
    return {};
}

// No match is not a failure: results of 0 and -1 also end with kExitOk. A script has to read the
// printed number, not the exit status.
Outcome searchTextOutcome(const Options& options, int result) {
    if (options.json)
        return {kExitOk,
                QJsonDocument(QJsonObject{{QStringLiteral("result"), result}})
                        .toJson(QJsonDocument::Compact) +
                    '\n',
                {}};
    return {kExitOk, line(QString::number(result)), {}};
}

Outcome runSearchText(const Options& options, const StdinReader& readStdin) {
    // Decoding a large file costs far more than searching it: the bytes are searched as
    // they are wherever that finds what the text would.
    QByteArray bytes;
    // Standard input can be read once, so its bytes are kept for the slow path below. A named file
    // is mapped now and simply read again if the search on its bytes does not settle the matter.
    const bool stdinBytes = options.readsStandardInput();
    // An empty optional means that the bytes alone cannot give the answer, not that nothing was
    // found: 0 and -1 are real results and end the search. The limit is passed on as an optional,
    // because the length of the decoded text is not known yet.
    const auto searchBytes = [&options](QByteArrayView in) {
        return SearchTextInBytes(in, *options.term, options.start, options.limit, options.wholeWord,
                                 options.matchCase);
    };
    if (stdinBytes) {
        bytes = readStdin();
        if (const std::optional<int> result = searchBytes(bytes))
            return searchTextOutcome(options, *result);
    } else if (const auto mapped = MappedFile::map(options.file, textFileSizeLimit())) {
        // A file shortened during the search is read again below.
        if (const std::optional<int> result = searchBytes(mapped->bytes());
            result && !mapped->changed())
            return searchTextOutcome(options, *result);
    }
    // Reached when the bytes gave no answer, the file could not be mapped or it changed during the
    // search. A file that cannot be read is therefore reported here, with the reader's reason, and
    // not where the mapping failed.
    QString error;
    const std::optional<Document> doc = readDocument(
        options, [&bytes] { return std::exchange(bytes, QByteArray()); }, &error);
    // The lambda handed to readDocument moves the saved bytes out, so they are not kept beside the
    // decoded text. For a named file it is not called.
    if (!doc) return inputError(error);
    // Without --limit the whole text is searched. The length is that of the decoded text, in
    // UTF-16 code units, not that of the file in bytes.
    const int result = SearchText(doc->text, *options.term, options.start,
                                  options.limit.value_or(int(doc->text.size())), options.wholeWord,
                                  options.matchCase);
    return searchTextOutcome(options, result);
}
// multi-replace: the window's fields and "Start" over the files and folders named.
Outcome runMultiReplace(const QStringList& args, const OutputWriter& writeOut,
                        const std::atomic_bool* interrupt) {
    // Holds what the search window would: its fields, the list of files and the results. The
    // options fill it first, load brings in the files and start does the work, so the order of
    // these steps must stay.
    filesearch::FilesSession session;
    filesearch::CollectOptions collect;
    QStringList paths;
    bool diff = false;
    bool filesOnly = false;
    // A parser of its own, apart from parseArguments, since here several paths are allowed and
    // --field sets members of the session directly. Options and paths may be mixed, and an option
    // given twice keeps its last value, save for --diff, which stays on.
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        // After "--" whatever follows is a path, even if it begins with a dash. Before it a single
        // dash in front is refused, so "-" does not mean standard input here.
        if (filesOnly || !arg.startsWith(u"--")) {
            if (arg.startsWith(u'-') && !filesOnly)
                return usageError(QStringLiteral("unknown option %1").arg(arg));
            paths << arg;
            continue;
        }
        if (arg == u"--") {
            filesOnly = true;
            continue;
        }
        const qsizetype eq = arg.indexOf(u'=');
        // With "--lang=de" the equals sign is at 6, and mid(2, 4) gives "lang". Without one the
        // length of -1 takes the rest of the argument.
        const QString name = arg.mid(2, eq < 0 ? -1 : eq - 2);
        if (name == u"help") return {kExitOk, helpText().toUtf8(), {}};
        // --json is accepted and changes nothing: JSON is the output unless --diff is given, and
        // --diff wins whichever comes first.
        if (name == u"json" || name == u"diff") {
            if (eq >= 0) return usageError(QStringLiteral("--%1 takes no value").arg(name));
            diff = diff || name == u"diff";
            continue;
        }
        if (name != u"field" && name != u"lang" && name != u"include")
            return usageError(QStringLiteral("multi-replace takes no --%1").arg(name));
        if (eq < 0 && i + 1 >= args.size())
            return usageError(QStringLiteral("--%1 needs a value").arg(name));
        // Without an equals sign the next argument is the value, and the index moves past it so
        // that it is not read again as a path. An inline value may be empty and may hold further
        // equals signs.
        const QString value = eq >= 0 ? arg.mid(eq + 1) : args[++i];
        if (name == u"lang") {
            if (value != u"de" && value != u"en")
                return usageError(QStringLiteral("--lang is de or en, not \"%1\"").arg(value));
            session.language = value == u"de" ? kGerman : kEnglish;
        } else if (name == u"include") {
            collect.patterns = filesearch::splitPatterns(value);
        } else {
            // The first equals sign parts name and value: "EditSearch=a=b" looks for "a=b".
            // Without one, at is -1 and the whole value counts as the field's name, which the test
            // below refuses.
            const qsizetype at = value.indexOf(u'=');
            const QString field = value.left(at);
            const QString v = value.mid(at + 1);
            // At most one of the two pointers is set, a text field or a check box. Both stay null
            // for an unknown name, and that is how it is recognised.
            QString* text = field == u"EditSearch"    ? &session.editSearch
                            : field == u"EditReplace" ? &session.editReplace
                                                      : nullptr;
            bool* box = field == u"CheckBoxCase"     ? &session.checkCase
                        : field == u"CheckBoxWord"   ? &session.checkWord
                        : field == u"CheckBoxSearch" ? &session.checkSearch
                        : field == u"CheckBoxAll"    ? &session.checkAll
                        : field == u"CheckBoxRegex"  ? &session.checkRegex
                                                     : nullptr;
            // A position of 0 is an empty name and -1 a missing equals sign. In both cases the
            // message shows the whole value, as there is no name to quote.
            if (at <= 0 || (!text && !box))
                return inputError(QStringLiteral("TFormFiles has no field \"%1\"; nothing written")
                                      .arg(at <= 0 ? value : field));
            if (text) {
                *text = v;
            } else if (v == u"true" || v == u"false") {
                *box = v == u"true";
            } else {
                return inputError(QStringLiteral("%1 is true or false, not \"%2\"; nothing written")
                                      .arg(field, v));
            }
        }
    }
    // The file chooser accepts only what exists; a folder stands for its files.
    for (const QString& p : paths) {
        // stat follows symbolic links, so a link to a file or folder passes while a dangling one,
        // a pipe or a device is refused. The whole list is checked before the first file is
        // collected: one wrong path stops the run with nothing changed.
        struct stat st {};
        if (::stat(nativePath(p).constData(), &st) != 0 ||
            !(S_ISREG(st.st_mode) || S_ISDIR(st.st_mode)))
            return inputError(
                QStringLiteral("%1 does not exist or is not a regular file or folder; nothing "
                               "read or written")
                    .arg(p));
    }
    // What the collecting has to say comes first in the messages; those of the run itself are
    // added behind it.
    const filesearch::Collected files = filesearch::collectFiles(paths, collect, session.language);
    session.load(files.files, files.fromFolder);
    QStringList messages = files.messages;

    // Lets the caller steer a running session. The cancel flag may be null, as when run is called
    // without one.
    filesearch::StartHooks hooks;
    hooks.cancel = interrupt;
    QByteArray diffText;
    if (diff) {
        // The field is true unless set otherwise, which means search only, and a search has no
        // changes to show. It is switched off here even if the user gave CheckBoxSearch=true;
        // dryRun is what keeps the files unwritten.
        session.checkSearch = false;
        hooks.dryRun = true;
        hooks.unifiedDiff = true;
        // Printed as each hunk is made: a diff of a large tree is never held whole.
        hooks.onDiff = [&](QByteArrayView hunk) {
            if (writeOut)
                writeOut(hunk);
            else
                diffText += hunk;
        };
    }
    messages += session.start(hooks);
    // A run that left work undone must not pass for a finished one in a script.
    const int exitCode = session.incomplete ? kExitIncomplete : kExitOk;
    // With --diff the hunks are the result, so the JSON object is left out and messages go to
    // standard error in the paths' own bytes. If writeOut took the hunks, diffText is empty and
    // nothing is printed twice.
    if (diff) return {exitCode, diffText, messagesToStderr(messages, true)};

    // Reduces a list of the session to its names, in the list's order.
    const auto names = [](const QList<filesearch::ListItem>& items) {
        QJsonArray a;
        for (const filesearch::ListItem& item : items)
            a.append(forJson(item.name));
        return a;
    };
    QJsonArray texts;
    for (const QString& m : std::as_const(messages))
        texts.append(forJson(m));
    const QJsonObject o{
        {QStringLiteral("matchCount"), session.matchCount},
        {QStringLiteral("resultList"), names(session.resultList)},
        {QStringLiteral("searchList"), names(session.searchList)},
        {QStringLiteral("messages"), texts},
    };
    // The messages are inside the object, so standard error stays empty. The exit code still tells
    // an unfinished run.
    return {exitCode, QJsonDocument(o).toJson(QJsonDocument::Compact) + '\n', {}};
}

} // namespace

// Printed as it stands for --help, by multi-replace too. The options are described by hand, so a
// change in either parser has to be carried over here.
QString helpText() {
    // A raw string: its line breaks and blanks go out unchanged. A closing parenthesis directly
    // before a double quote would end it early.
    return QStringLiteral(
        R"(Runs one document command of the Brelto HTML editor on a file, without a display.

brelto-cli COMMAND [options] [FILE]
brelto-cli list-commands
brelto-cli search-text --term T [--start N] [--limit N] [--whole-word] [--match-case] [--json] [FILE]
brelto-cli multi-replace [--field NAME=VALUE]... [--include PATTERNS] [--diff] [--lang de|en] [--json] FILE|FOLDER...
brelto-cli --help

FILE                    the document, read as Open reads a file; "-" or none: standard input
                        (refused past the size limit, as a file is: 256 MiB, or what
                        BRELTO_MAX_FILE_SIZE sets, such as 512M, at most 1023 MiB)
--select START[,LEN]    selection start, an offset from 0 in the CR LF text (UTF-16 code units, a line end counts two); LEN default 0; without it the caret is at 0
--file-name PATH        the document's file name as the command sees it (default FILE, or "Untitled" for standard input)
--lang de|en            language of messages (default en)
--answer yes|no|ok|cancel   answers to the command's questions, used in order (repeatable); a question left without an answer: exit 3, nothing written
--field NAME=VALUE      a member of the command's dialog (or a main-window control the command reads), named as in the code (DType, Vor, ComboFont1, ...) (repeatable), applied in the order given, as the user fills the dialog; where a dialog computes its result member on OK, setting that member stands for the user's choice; --cancel-dialog presses Cancel after the --field and --click of that dialog, as the user would
                        a field of a dialog the command can show but did not (it ended earlier, with a message) is ignored; a name no such dialog has: exit 2
                        DIALOGCLASS.NAME=VALUE: a field of that dialog only (TFormTable.EditZeile), such as a dialog that the command's dialog opens (TFormCss.EditFont for the style dialog behind div's Style= button), which takes only names given this way; applied when it is shown
                        main-window controls: ComboFont1 (font name, default Arial), ComboColor (#RRGGBB, default #000000; empty: no colour), EditSize (default empty)
--then COMMAND          run a further command in the same run, on the same document and with the same dialogs (repeatable); --select, --field, --click, --answer and --cancel-dialog belong to the command they follow, a command without --select starts from the selection the one before left; the other options and FILE hold for the whole run, messages collect over all commands and the output is written once, at the end
--click NAME[=VALUE]    press a button of the command's dialog, named as in the code (BitBtn2, ...), after the --field options given before it (repeatable)
--json                  print one JSON object {"text", "selStart", "selLength", "modified", "messages": [every message and question shown, in order], "clipboard": the clipboard's text after the run ("" when nothing was put on it)}; a run of check adds "findings" (see below)
--in-place              write the result back to FILE, in its encoding, atomically; a result
                        equal to the document leaves FILE untouched
default output          the resulting text as UTF-8 on standard output, messages on standard error
exit status             0 done; 2 usage or input error (a clear message, nothing written); 3 unanswered question;
                        4 multi-replace did not finish: a file could not be read or written (the
                        run stops there), a regular expression hit its backtracking limit in a
                        file (that file is passed over), or a signal stopped the run; its
                        messages name the files done and the ones left as they were
options                 also written --name=value (so --limit=-5 works)

search-text prints the result of SearchText: the position (from 1) of the first
acceptable match at or after --start (default 1), 0 for none, -1 when --limit
(default the text length) is 0 or less or the match begins after it; with --json
{"result": N}. The text searched is the document with CR LF line ends.

multi-replace runs "Start" of the multi-file search window over the files named and
the files of the folders named (recursively, hidden folders passed over; --include
"*.html *.htm ..." sets the name patterns, default *.html *.htm *.xhtml *.php *.css
*.js *.xml *.txt). Fields: EditSearch, EditReplace, CheckBoxCase, CheckBoxWord,
CheckBoxSearch (default true: search only), CheckBoxAll, CheckBoxRegex (true|false).
A file with a replacement is written once, atomically, in its own encoding and line
ends; other files are not written. A file reached by several names (a symbolic or hard
link, a path given twice) is searched and written once and listed under the first name.
It prints {"matchCount", "resultList", "searchList", "messages"}; with --diff it prints,
without writing anything, what a replace would change as a unified diff of each file's
own bytes, which patch -p0 applies (messages on standard error). SIGTERM, SIGHUP and
SIGINT stop the run before its next file: every file holds its old or its new bytes, no
temporary file is left, and brelto-cli then ends by that signal. A run killed beyond
catching (kill -9) leaves hidden temporary files ".NAME.brelto-PID.XXXXXXXX.tmp"; the
next run over that folder removes those whose process is gone, and says so.

list-commands prints the document commands, one a line: name, a tab, the caption.

In --json output "text" holds the document as the editor has it (CR LF line ends),
the text that selStart and selLength count in.

check --json adds "findings": [{"line", "column", "kind", "text"}], every repair and
finding of the check in text order. Line and column count from 1 in the checked text,
the text after the check (in "text" unless a later --then step changed it; any line
end, CR LF, CR or LF, ends a line), the column in characters of the line (a character
beyond U+FFFF counts one). "kind" is a fixed English name: repaired-tag, stray-bracket,
merged-tags, removed-tag, removed-empty-element, removed-closing-tag, unclosed-element,
marked-element (left with the marker "<!CheckThis>", in XHTML "<!--CheckThis-->"),
disabled-tag, skeleton-added, doctype-added, generator-meta; "text" is a sentence in the
language of --lang. A check that did not run (a blank document, a name other than .htm
or .html) has none.
)");
}

// Checks what can be judged from the arguments alone; whether a command exists is left to run. The
// first problem ends the parsing and leaves the options half filled, so the caller must look at
// help and error before using them.
Parsed parseArguments(const QStringList& args) {
    Parsed p;
    Options& o = p.options;
    // Stores the error and returns a copy of the result, so that a refusal is a single return
    // statement.
    const auto fail = [&p](const QString& error) {
        p.error = error;
        return p;
    };
    if (!args.isEmpty() && (args.front() == u"--help" || args.front() == u"-h")) {
        p.help = true;
        return p;
    }
    if (args.isEmpty()) return fail(QStringLiteral("missing command"));
    o.command = args.front();
    if (o.command.startsWith(u'-'))
        return fail(QStringLiteral("the command comes first, before %1").arg(o.command));

    // Known before the loop because the command comes first. It decides below which options are
    // allowed, so a misplaced one is refused instead of silently ignored.
    const bool searchText = o.command == u"search-text";
    // Where --select, --field, --click, --answer and --cancel-dialog go: the command
    // they follow, the first or one of a --then chain.
    Options* step = &o;
    bool filesOnly = false;
    QStringList files;
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString& arg = args[i];
        // A lone "-" is kept as a file name like the others; it is not an option, and the check
        // for too many files counts it.
        if (filesOnly || arg == u'-' || !arg.startsWith(u'-')) {
            files << arg;
            continue;
        }
        if (arg == u"--") {
            filesOnly = true;
            continue;
        }
        // Help wins over what comes after it, but a mistake before it has already been reported.
        // As the value of an option, or behind "--", the word is not seen here.
        if (arg == u"--help" || arg == u"-h") {
            p.help = true;
            return p;
        }
        if (!arg.startsWith(u"--")) return fail(QStringLiteral("unknown option %1").arg(arg));

        const qsizetype eq = arg.indexOf(u'=');
        const QString name = arg.mid(2, eq < 0 ? -1 : eq - 2);
        // Tells an empty value from none: "--file-name=" gives an empty name, while "--file-name"
        // takes the next argument.
        std::optional<QString> inlineValue;
        if (eq >= 0) inlineValue = arg.mid(eq + 1);

        // A new option has to be entered here or in withValue, or it is refused as unknown. One
        // that fits just one kind of run also goes into searchOnly or notForSearch. The last
        // branch of each chain below takes the name left over, so a new option needs a branch
        // before it.
        static const QStringList flags = {
            QStringLiteral("json"), QStringLiteral("in-place"), QStringLiteral("cancel-dialog"),
            QStringLiteral("whole-word"), QStringLiteral("match-case")};
        static const QStringList withValue = {QStringLiteral("select"), QStringLiteral("file-name"),
                                              QStringLiteral("lang"),   QStringLiteral("answer"),
                                              QStringLiteral("field"),  QStringLiteral("click"),
                                              QStringLiteral("then"),   QStringLiteral("term"),
                                              QStringLiteral("start"),  QStringLiteral("limit")};
        static const QStringList searchOnly = {
            QStringLiteral("term"), QStringLiteral("start"), QStringLiteral("limit"),
            QStringLiteral("whole-word"), QStringLiteral("match-case")};
        static const QStringList notForSearch = {
            QStringLiteral("select"),  QStringLiteral("answer"), QStringLiteral("field"),
            QStringLiteral("click"),   QStringLiteral("then"),   QStringLiteral("cancel-dialog"),
            QStringLiteral("in-place")};

        // Unknown names are refused first, so the two tests that follow speak about options that
        // exist.
        if (!flags.contains(name) && !withValue.contains(name))
            return fail(QStringLiteral("unknown option --%1").arg(name));
        if (searchOnly.contains(name) && !searchText)
            return fail(QStringLiteral("--%1 belongs to search-text").arg(name));
        if (notForSearch.contains(name) && searchText)
            return fail(QStringLiteral("search-text takes no --%1").arg(name));

        // --cancel-dialog goes to the step now being filled. The other flags go to the first
        // options, even behind a --then, because they hold for the whole run.
        if (flags.contains(name)) {
            if (inlineValue) return fail(QStringLiteral("--%1 takes no value").arg(name));
            if (name == u"json")
                o.json = true;
            else if (name == u"in-place")
                o.inPlace = true;
            else if (name == u"cancel-dialog")
                step->cancelDialog = true;
            else if (name == u"whole-word")
                o.wholeWord = true;
            else
                o.matchCase = true;
            continue;
        }

        QString value;
        if (inlineValue) {
            value = *inlineValue;
        } else {
            // The next argument is the value whatever it looks like, so --limit -5 works.
            if (i + 1 >= args.size()) return fail(QStringLiteral("--%1 needs a value").arg(name));
            value = args[++i];
        }

        if (name == u"select") {
            // "12,5" selects five units from 12 and "12" sets the caret there. "12," fails: its
            // second part is there but empty, and that is no number.
            const QStringList parts = value.split(u',');
            const std::optional<int> start = toInt(parts.value(0));
            const std::optional<int> length =
                parts.size() > 1 ? toInt(parts.value(1)) : std::optional<int>(0);
            if (parts.size() > 2 || !start || !length || *start < 0 || *length < 0)
                return fail(QStringLiteral("--select wants START[,LEN], two numbers of 0 or "
                                           "more, not \"%1\"")
                                .arg(value));
            // Being set at all is what counts later: a step without a start keeps the selection
            // the one before left.
            step->selStart = *start;
            step->selLength = *length;
        } else if (name == u"file-name") {
            o.fileName = value;
        } else if (name == u"lang") {
            if (value == u"de")
                o.language = kGerman;
            else if (value == u"en")
                o.language = kEnglish;
            else
                return fail(QStringLiteral("--lang is de or en, not \"%1\"").arg(value));
        } else if (name == u"answer") {
            const std::optional<Answer> a = toAnswer(value);
            if (!a)
                return fail(
                    QStringLiteral("--answer is yes, no, ok or cancel, not \"%1\"").arg(value));
            step->answers.push_back(*a);
        } else if (name == u"field") {
            // The first equals sign ends the name, so a value may hold others. An empty name and a
            // missing equals sign are refused alike, but an empty value is allowed and clears the
            // field.
            const qsizetype at = value.indexOf(u'=');
            if (at <= 0)
                return fail(QStringLiteral("--field wants NAME=VALUE, not \"%1\"").arg(value));
            // A list and not a map: the order is kept and a name may come twice, as when a user
            // changes a field again.
            step->fields.append({value.left(at), value.mid(at + 1)});
        } else if (name == u"then") {
            // A leading dash means that the command's name was forgotten: "--then --json" is
            // reported here instead of looking for a command called "--json".
            if (value.isEmpty() || value.startsWith(u'-'))
                return fail(QStringLiteral("--then wants a command, not \"%1\"").arg(value));
            o.then.emplace_back();
            // The address is taken anew after the list has grown, since growing may move the
            // elements. From here on the options that belong to a step go to the new command.
            step = &o.then.back();
            step->command = value;
        } else if (name == u"click") {
            const qsizetype at = value.indexOf(u'=');
            if (at == 0 || value.isEmpty())
                return fail(QStringLiteral("--click wants NAME[=VALUE], not \"%1\"").arg(value));
            // The number of fields seen so far records where the click stood among them. In
            // "--field A=1 --click B --field C=2" it is 1: B is pressed after A is set and before
            // C.
            step->clicks.append({at < 0 ? value : value.left(at),
                                 at < 0 ? QString() : value.mid(at + 1), step->fields.size()});
        } else if (name == u"term") {
            o.term = value;
        } else {
            // Just start and limit get this far. Negative numbers are let through on purpose, as a
            // limit of 0 or less has a result of its own.
            const std::optional<int> n = toInt(value);
            if (!n)
                return fail(
                    QStringLiteral("--%1 wants a whole number, not \"%2\"").arg(name, value));
            if (name == u"start")
                o.start = *n;
            else
                o.limit = *n;
        }
    }

    // Counted after the loop, so that the message can name all the files given.
    if (files.size() > 1)
        return fail(
            QStringLiteral("one FILE at most, not %1").arg(files.join(QStringLiteral(", "))));
    if (!files.isEmpty()) o.file = files.front();
    if (searchText && !o.term) return fail(QStringLiteral("search-text needs --term"));
    // Also refuses "-", where there is no file to write the result to.
    if (o.inPlace && o.readsStandardInput())
        return fail(QStringLiteral("--in-place needs a FILE to write back to"));
    // Refuses whatever follows the command, a file name as well as an option.
    if (o.command == u"list-commands" && (args.size() > 1))
        return fail(QStringLiteral("list-commands takes no options"));
    return p;
}

// Reads the document, runs the first command and then those of the --then chain on one buffer, and
// delivers the result once. The handler is that of the first command; run has made sure that it
// exists. Whatever goes wrong in a step returns before the write further down.
Outcome runDocumentCommand(Handler handler, const Options& options, const StdinReader& readStdin,
                           const StateSetup& setup) {
    QString error;
    std::optional<Document> doc = readDocument(options, readStdin, &error);
    if (!doc) return inputError(error);
    // Copied out because doc is given up below, while the encoding and line end are needed for the
    // state and for writing back.
    const TextFormat format = doc->format;
    // --in-place tells a changed text by its length and hash, not by a copy of what was
    // read: a command that changes a large document then holds it once, not twice. The
    // hash is keyed with the process's random seed, so no file can be made to collide.
    const qsizetype readLength = doc->text.size();
    // The same seed must serve for both hashes, here and at the comparison after the last step, or
    // an unchanged text would look changed.
    const size_t hashSeed = QHashSeed::globalSeed();
    const size_t readHash = options.inPlace ? qHash(doc->text, hashSeed) : 0;
    TextBuffer editor(doc->text);
    // Gives up this reference to the text, so that the buffer's first change need not leave the
    // old text in memory beside the new one.
    doc.reset();
    // One application state for the whole run: the dialogs keep or reset their fields
    // between the commands of a --then chain as they do in the window.
    AppState app;
    app.language = options.language;
    app.format = format;
    if (options.fileName)
        app.fileName = *options.fileName;
    else if (options.readsStandardInput())
        app.fileName = message(0, options.language);
    else
        app.fileName = QFileInfo(options.file).absoluteFilePath();
    // Depends on the name chosen just above: --file-name decides the kind of document even if the
    // file read is called otherwise.
    app.highlighter = highlighterForPath(app.fileName);
    app.dataFolder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                     QStringLiteral("/dederoze/");
    // Runs after the defaults are in place and before the first command, so the caller can supply
    // services, such as the measuring of pictures, or change what was set here.
    if (setup) setup(app);

    // Collected over the whole chain, so that messages of earlier steps are also shown when a
    // later one is left without an answer.
    QStringList messages;
    bool checked = false; // a step was Check HTML: --json names its findings
    // Step 0 is the options themselves, step n the entry n - 1 of the chain. With two --then the
    // loop runs three times, hence the <=.
    for (size_t n = 0; n <= options.then.size(); ++n) {
        const Options& step = n == 0 ? options : options.then[n - 1];
        Handler run = handler;
        if (n > 0) {
            const CommandDef* def = findCliCommand(step.command);
            if (!def || !def->run)
                return inputError(
                    QStringLiteral("--then %1 is no command that can run").arg(step.command));
            run = def->run;
        }
        // Without --select a command starts from the selection the one before left.
        if (step.selStart) {
            const int length = editor.textLength();
            // The length is compared with what is left behind the start, not added to it: a start
            // of 10 with a length of 2147483647 would overflow an int. A start at the very end is
            // allowed with length 0.
            if (*step.selStart > length || step.selLength > length - *step.selStart)
                return inputError(QStringLiteral("--select %1,%2 reaches past the end of the text "
                                                 "(%3 code units)")
                                      .arg(*step.selStart)
                                      .arg(step.selLength)
                                      .arg(length));
            editor.select(*step.selStart, step.selLength);
        }

        // New for each step, so unused answers, fields and clicks do not leak into the next
        // command.
        CliInteraction ui;
        for (Answer a : step.answers)
            ui.addAnswer(a);
        qsizetype nextClick = 0;
        // Puts fields and clicks back into the order of the command line. Before field i come the
        // clicks given after i fields; the extra round at i equal to the number of fields delivers
        // those behind the last one.
        for (qsizetype i = 0; i <= step.fields.size(); ++i) {
            for (; nextClick < step.clicks.size() && step.clicks[nextClick].afterFields == i;
                 ++nextClick)
                ui.addClick(step.clicks[nextClick].name, step.clicks[nextClick].value);
            if (i < step.fields.size()) ui.setField(step.fields[i].first, step.fields[i].second);
        }
        ui.setCancelDialogs(step.cancelDialog);

        // A --field naming a toolbar list of the main window sets that list, as the user
        // does before starting a command; every other --field is for the command's dialogs.
        for (const auto& [name, value] : step.fields) {
            if (!isWindowControl(name)) continue;
            if (!setWindowControl(app.state<WindowControls>(), name, value))
                return inputError(QStringLiteral("invalid value for field %1: %2; nothing written")
                                      .arg(name, value));
            ui.knownFields.insert(name);
        }

        CommandContext ctx{editor, ui, app};
        run(ctx);
        // Recognised by its handler and not by its name. A check anywhere in the chain is enough,
        // also if other commands follow it.
        if (run == &Paragraph1Click) checked = true;

        messages += ui.messages();
        // A value that a dialog refused makes the result useless, so the run ends before the next
        // step.
        if (!ui.fieldError().isEmpty())
            return inputError(ui.fieldError() + QStringLiteral("; nothing written"));
        // A --field or --click for a dialog the command may show but did not (it ended
        // earlier, with a message) is ignored; any other name the run did not use is refused.
        const CommandDef* stepDef = findCliCommand(step.command);
        // One list serves fields and buttons alike. It is empty when the command names no dialogs;
        // then a name must have been recorded during the run.
        const QStringList mayShow =
            stepDef && stepDef->dialogs ? stepDef->dialogs() : QStringList();
        for (const auto& [name, value] : step.fields) {
            if (!ui.knownFields.contains(name) && !mayShow.contains(name))
                return inputError(
                    QStringLiteral("no dialog that %1 showed has a field %2; nothing written")
                        .arg(step.command, name));
        }
        for (const Options::Click& click : step.clicks) {
            if (!ui.knownButtons.contains(click.name) && !mayShow.contains(click.name))
                return inputError(
                    QStringLiteral("no dialog that %1 showed has a button %2; nothing written")
                        .arg(step.command, click.name));
        }
        // Tested after the names, so a misspelt field gives exit 2 even if a question was left
        // open as well. The messages are printed here because they hold the question that needs an
        // answer.
        if (ui.unanswered()) {
            Outcome o;
            o.exitCode = kExitUnanswered;
            o.err = messagesToStderr(messages) +
                    line(kProgram +
                         QStringLiteral(": a question was left without an answer (give one with "
                                        "--answer); nothing written"));
            return o;
        }
    }

    Outcome out;
    const QString text = editor.text();
    // A command that changed nothing leaves the file alone: its bytes, line ends
    // and time stamp stay as they were.
    if (options.inPlace && (text.size() != readLength || qHash(text, hashSeed) != readHash)) {
        bool lossy = false;
        // Encoded in full before the file is touched: a character that its encoding cannot hold
        // ends the run with the old file intact.
        const QByteArray bytes = encodeText(text, format, &lossy);
        if (lossy)
            return inputError(QStringLiteral("the result holds characters that %1 cannot store; "
                                             "%2 was left as it was")
                                  .arg(encodingName(format.encoding), options.file));
        // Empty on success. Otherwise it is the reason, put into the middle of a longer sentence,
        // which is why its full stop is cut off.
        QString writeError = writeFileAtomic(options.file, bytes);
        if (writeError.endsWith(u'.')) writeError.chop(1); // the sentence goes on
        if (!writeError.isEmpty())
            return inputError(QStringLiteral("cannot write %1: %2; the file was left as it was")
                                  .arg(options.file, writeError));
    }
    // Independent of --in-place: with both, the file is written and the object still printed.
    if (options.json) {
        const QJsonObject o{
            {QStringLiteral("text"), text},
            {QStringLiteral("selStart"), editor.selStart()},
            {QStringLiteral("selLength"), editor.selLength()},
            {QStringLiteral("modified"), editor.modified()},
            {QStringLiteral("messages"), QJsonArray::fromStringList(messages)},
            {QStringLiteral("clipboard"), editor.clipboard()},
        };
        out.out = QJsonDocument(o).toJson(QJsonDocument::Compact) + '\n';
        if (checked) {
            // Between "clipboard" and "messages", where QJsonDocument's order of keys puts
            // it. No string holds this text: a quote in one is written \".
            const qsizetype messagesAt = out.out.indexOf(",\"messages\":");
            // The position found is that of the comma before "messages". One further on, the
            // findings go in with a comma of their own behind them, which keeps the object well
            // formed.
            out.out.insert(messagesAt + 1, findingsJson(app.state<CheckFindings>().list) + ',');
        }
    } else {
        out.err = messagesToStderr(messages);
        if (!options.inPlace) {
            TextFormat utf8;
            // Just the line end is taken over from the document, not its encoding. With --in-place
            // this output is left out, as the result is in the file.
            utf8.lineEnd = format.lineEnd;
            out.out = encodeText(text, utf8);
        }
    }
    return out;
}

// The entry point for the program and for tests: it takes input through readStdin and leaves the
// printing to the caller. The name multi-replace is looked at first, since parseArguments would
// refuse its several paths and its --include.
Outcome run(const QStringList& args, const StdinReader& readStdin, const StateSetup& setup,
            const OutputWriter& writeOut, const std::atomic_bool* interrupt) {
    if (!args.isEmpty() && args.front() == u"multi-replace")
        return runMultiReplace(args.mid(1), writeOut, interrupt);
    const Parsed parsed = parseArguments(args);
    if (parsed.help) return {kExitOk, helpText().toUtf8(), {}};
    if (!parsed.error.isEmpty()) return usageError(parsed.error);
    const Options& options = parsed.options;

    if (options.command == u"list-commands") {
        Outcome out;
        for (const CommandDef& c : commandTable()) {
            // An entry with an empty name cannot be called from the command line and is passed
            // over.
            if (*c.cli == '\0') continue;
            QString row = QLatin1StringView(c.cli) + u'\t' + captionOf(c, kEnglish);
            if (!c.run) row += QStringLiteral("\t(not available yet)");
            out.out += line(row);
        }
        return out;
    }
    if (options.command == u"search-text") return runSearchText(options, readStdin);

    // An unknown name is a usage error with a hint to the list. A known command without a handler
    // is reported separately, as the list does show it.
    const CommandDef* def = findCliCommand(options.command);
    if (!def)
        return usageError(QStringLiteral("unknown command \"%1\" (list-commands lists them)")
                              .arg(options.command));
    if (!def->run)
        return inputError(QStringLiteral("%1 (%2) is not available yet")
                              .arg(options.command, captionOf(*def, kEnglish)));
    // The whole chain is looked up before the document is read, so a misspelt third command does
    // not cost the work of the first two.
    for (const Options& step : options.then) {
        const CommandDef* next = findCliCommand(step.command);
        if (!next)
            return usageError(QStringLiteral("unknown command \"%1\" after --then (list-commands "
                                             "lists them)")
                                  .arg(step.command));
        if (!next->run)
            return inputError(QStringLiteral("%1 (%2) is not available yet")
                                  .arg(step.command, captionOf(*next, kEnglish)));
    }
    return runDocumentCommand(def->run, options, readStdin, setup);
}

} // namespace brelto::cli
