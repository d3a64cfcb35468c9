/*
 * Drives the command line from parsed arguments to exit code, output and error text. Most tests go
 * through runWith(), which parses real arguments but hands runDocumentCommand() a small handler
 * defined here, so each shows one rule without a real command. Handlers record what they saw in
 * g_seen or change the editor in a way the output reveals. The file tests work in a temporary
 * folder, and the CliParse tests look mainly at parseArguments() itself.
 */
#include "app/clirun.h"

#include "editor/editorops.h"
#include "kernel/appstate.h"
#include "kernel/dialogmodel.h"
#include "kernel/textfile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <cerrno>
#include <gtest/gtest.h>
#include <unistd.h>

namespace brelto::cli {
namespace {

using namespace Qt::StringLiterals;

// Turns bytes into a std::string, which compares by content with a literal and prints readably
// when a check fails.
std::string str(const QByteArray& b) {
    return b.toStdString();
}

// The reader holds its own copy of the bytes, so it may be called after the argument is gone.
StdinReader input(const QByteArray& bytes) {
    return [bytes] { return bytes; };
}

// The parser wants a command name first, so a placeholder is put before the arguments; the handler
// is passed directly and the name is not looked up here. A parse error fails the test, but the run
// still goes on.
Outcome runWith(Handler handler, const QStringList& args, const QByteArray& in = {}) {
    const Parsed p = parseArguments(QStringList{u"test-command"_s} + args);
    EXPECT_TRUE(p.error.isEmpty()) << p.error.toStdString();
    return runDocumentCommand(handler, p.options, input(in));
}

// What the last handler saw of the application state.
struct Seen {
    QString fileName;
    int language = -1;
    TextFormat format;
};
// Written only by replaceWithX(), so after a run with another handler it still holds the values
// from before.
Seen g_seen;

void replaceWithX(CommandContext& c) {
    g_seen = {c.app.fileName, c.app.language, c.app.format};
    c.editor.replaceSelection(u"X"_s);
    // The line break inside the message shows how it is reported: a blank on the error stream,
    // unchanged in JSON.
    c.ui.message(u"done\r\nwell"_s, MessageKind::Information);
}

void askThenChange(CommandContext& c) {
    if (c.ui.question(u"Change it?"_s, Buttons::YesNoCancel) == Answer::Yes)
        c.editor.setText(u"changed"_s);
    c.ui.message(u"after"_s, MessageKind::Plain);
}

void doNothing(CommandContext&) {}

void copySelection(CommandContext& c) {
    c.editor.copy();
}

// A dialog with one number and one button that doubles it. As doubling and setting do not commute,
// the final Count tells in which order fields and clicks were applied. Both setters answer false
// for what they do not know, which the run must turn into a usage error.
class TestDialog : public DialogModel {
public:
    int Count = 1;
    QString dialogName() const override { return u"TFormTest"_s; }
    QStringList fieldNames() const override { return {u"Count"_s}; }
    QString field(const QString&) const override { return QString::number(Count); }
    bool setField(const QString& name, const QString& value) override {
        bool ok = false;
        const int v = value.toInt(&ok);
        // toInt() clears ok for text such as "many", and Count then keeps its value.
        if (name != u"Count" || !ok) return false;
        Count = v;
        return true;
    }
    QStringList buttonNames() const override { return {u"Twice"_s}; }
    bool click(const QString& name, const QString& value) override {
        if (name != u"Twice" || !value.isEmpty()) return false;
        Count *= 2;
        return true;
    }
};

void dialogCommand(CommandContext& c) {
    TestDialog d;
    // Writes as many stars as Count says, so the output is the dialog's result; a cancelled dialog
    // inserts nothing.
    if (c.ui.runDialog(d)) c.editor.replaceSelection(QString(d.Count, u'*'));
}

TEST(CliRun, RunsOnStandardInputKeepingItsLineEnds) {
    // In memory the text is "ab\r\ncd\r\n", so offset 2 with length 2 covers exactly the first CR
    // LF. X takes its place, and the remaining line end goes out as LF again.
    const Outcome o = runWith(replaceWithX, {u"--select=2,2"_s}, "ab\ncd\n");
    EXPECT_EQ(o.exitCode, 0);
    EXPECT_EQ(str(o.out), "abXcd\n"); // the line end (CR LF in memory) replaced
    EXPECT_EQ(str(o.err), "done well\n");
    EXPECT_EQ(g_seen.fileName, u"Untitled"_s);
    EXPECT_EQ(g_seen.language, kEnglish);

    // Without a length the selection is empty, so X is inserted at 0 and nothing is replaced.
    const Outcome crlf =
        runWith(replaceWithX, {u"--select"_s, u"0"_s, u"--lang"_s, u"de"_s}, "a\r\nb");
    EXPECT_EQ(str(crlf.out), "Xa\r\nb");
    EXPECT_EQ(g_seen.language, kGerman);
}

TEST(CliRun, JsonReportsTheEditorsTextAndSelection) {
    // Offsets count the CR LF form: in "a\r\nbc\r\n" position 3 is the b. X replaces it, and the
    // cursor stands behind it at 4.
    const Outcome o = runWith(
        replaceWithX, {u"--json"_s, u"--select"_s, u"3,1"_s, u"--file-name=/x/y.htm"_s}, "a\nbc\n");
    ASSERT_EQ(o.exitCode, 0);
    EXPECT_TRUE(o.err.isEmpty());
    const QJsonObject j = QJsonDocument::fromJson(o.out).object();
    EXPECT_EQ(j.value(u"text"_s).toString(), u"a\r\nXc\r\n"_s);
    EXPECT_EQ(j.value(u"selStart"_s).toInt(), 4);
    EXPECT_EQ(j.value(u"selLength"_s).toInt(), 0);
    EXPECT_TRUE(j.value(u"modified"_s).toBool());
    EXPECT_EQ(j.value(u"messages"_s).toArray(), QJsonArray{u"done\r\nwell"_s});
    EXPECT_EQ(g_seen.fileName, u"/x/y.htm"_s);
    EXPECT_EQ(j.value(u"clipboard"_s), QJsonValue(u""_s)) << "nothing was put on it";

    // Characters 1 to 3 of "ab\r\nc" are b, CR and LF, so the clipboard text keeps the CR LF.
    const Outcome copied = runWith(copySelection, {u"--json"_s, u"--select=1,3"_s}, "ab\nc");
    EXPECT_EQ(QJsonDocument::fromJson(copied.out).object().value(u"clipboard"_s).toString(),
              u"b\r\n"_s);

    const Outcome none = runWith(doNothing, {u"--json"_s}, "abc");
    const QJsonObject k = QJsonDocument::fromJson(none.out).object();
    EXPECT_FALSE(k.value(u"modified"_s).toBool());
    EXPECT_EQ(k.value(u"selStart"_s).toInt(), 0);
}

TEST(CliRun, QuestionsTakeTheAnswersInOrder) {
    const Outcome yes = runWith(askThenChange, {u"--answer"_s, u"yes"_s}, "text");
    EXPECT_EQ(yes.exitCode, 0);
    EXPECT_EQ(str(yes.out), "changed");
    // The question is logged as well as the message, in the order they came up.
    EXPECT_EQ(str(yes.err), "Change it?\nafter\n");

    const Outcome no = runWith(askThenChange, {u"--answer=no"_s}, "text");
    EXPECT_EQ(str(no.out), "text");

    // With no answer left the run must not pick one: it ends with its own exit code and prints no
    // document, yet still shows the question that stopped it.
    const Outcome unanswered = runWith(askThenChange, {}, "text");
    EXPECT_EQ(unanswered.exitCode, kExitUnanswered);
    EXPECT_TRUE(unanswered.out.isEmpty());
    EXPECT_TRUE(unanswered.err.startsWith("Change it?\n"));
}

TEST(CliRun, DialogFields) {
    EXPECT_EQ(str(runWith(dialogCommand, {u"--field"_s, u"Count=3"_s}, "").out), "***");
    EXPECT_EQ(str(runWith(dialogCommand, {}, "").out), "*");
    // The field is valid, but cancelling makes runDialog() return false, so not even the default
    // single star appears.
    EXPECT_EQ(str(runWith(dialogCommand, {u"--cancel-dialog"_s, u"--field=Count=3"_s}, "").out),
              "");

    for (const QStringList& args :
         {QStringList{u"--field"_s, u"Other=3"_s}, QStringList{u"--field"_s, u"Count=many"_s}}) {
        // The input has text, so an empty output proves that the document is held back on an error
        // and not merely empty.
        const Outcome bad = runWith(dialogCommand, args, "keep");
        EXPECT_EQ(bad.exitCode, kExitUsage) << args.join(u' ').toStdString();
        EXPECT_TRUE(bad.out.isEmpty());
        EXPECT_FALSE(bad.err.isEmpty());
    }
    // A command that shows no dialog knows no field.
    EXPECT_EQ(runWith(doNothing, {u"--field=Count=1"_s}, "").exitCode, kExitUsage);
}

TEST(CliRun, ClicksAndFieldsInCommandLineOrder) {
    const auto stars = [](const QStringList& args) {
        return str(runWith(dialogCommand, args, "").out);
    };
    // Set to 3, then doubled: 6 stars. In the reverse order 1 is doubled to 2 and then overwritten
    // with 3.
    EXPECT_EQ(stars({u"--field=Count=3"_s, u"--click"_s, u"Twice"_s}), "******");
    EXPECT_EQ(stars({u"--click"_s, u"Twice"_s, u"--field=Count=3"_s}), "***");
    EXPECT_EQ(stars({u"--click=Twice"_s, u"--click=Twice"_s}), "****");
    // Count goes 1, 2, 5, 10, so both fields and both clicks must run in turn and not grouped by
    // kind.
    EXPECT_EQ(
        stars({u"--field=Count=1"_s, u"--click=Twice"_s, u"--field=Count=5"_s, u"--click=Twice"_s}),
        "**********");
    // The first names no button. The second gives Twice a value, which TestDialog::click()
    // refuses.
    for (const QStringList& args :
         {QStringList{u"--click=Thrice"_s}, QStringList{u"--click=Twice=2"_s}}) {
        const Outcome bad = runWith(dialogCommand, args, "keep");
        EXPECT_EQ(bad.exitCode, kExitUsage) << args.join(u' ').toStdString();
        EXPECT_TRUE(bad.out.isEmpty());
    }
    EXPECT_EQ(runWith(doNothing, {u"--click=Twice"_s}, "").exitCode, kExitUsage);

    // DIALOGCLASS.NAME: a field or button of that dialog only.
    EXPECT_EQ(stars({u"--field=TFormTest.Count=2"_s, u"--click=TFormTest.Twice"_s}), "****");
    for (const QStringList& args :
         {QStringList{u"--field=TFormOther.Count=2"_s}, QStringList{u"--click=TFormOther.Twice"_s},
          QStringList{u"--field=TFormTest.Count=x"_s}})
        EXPECT_EQ(runWith(dialogCommand, args, "").exitCode, kExitUsage)
            << args.join(u' ').toStdString();
    // An empty button name is already refused by the parser, with or without a value after it.
    for (const char16_t* bad : {u"--click==1", u"--click="})
        EXPECT_FALSE(parseArguments({u"x"_s, QString::fromUtf16(bad)}).error.isEmpty());
}

TEST(CliRun, SelectionMustLieInTheText) {
    EXPECT_EQ(runWith(doNothing, {u"--select=5"_s}, "a\nb").exitCode, kExitUsage); // "a\r\nb" has 4
    // 3 plus 2 is 5, one past the end of the 4 characters; the next case ends exactly at 4 and is
    // allowed.
    EXPECT_EQ(runWith(doNothing, {u"--select=3,2"_s}, "a\nb").exitCode, kExitUsage);
    EXPECT_EQ(runWith(doNothing, {u"--select=3,1"_s}, "a\nb").exitCode, 0);
}

TEST(CliRun, BinaryInputIsRefused) {
    // The length is given because the NUL would otherwise end the literal after the first byte.
    const Outcome o = runWith(replaceWithX, {}, QByteArray("a\0b", 3));
    EXPECT_EQ(o.exitCode, kExitUsage);
    EXPECT_TRUE(o.out.isEmpty());
}

class CliFiles : public ::testing::Test {
protected:
    // Each call replaces the same doc.htm, so a test that needs several files must make them
    // itself.
    QString write(const QByteArray& bytes) {
        const QString path = dir.filePath(u"doc.htm"_s);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        return path;
    }
    QByteArray read(const QString& path) {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }
    QTemporaryDir dir;
};

TEST_F(CliFiles, InPlaceWritesBackInTheFilesEncoding) {
    const QByteArray cp1252 = "\xE4 \x80\r\nline\r\n"; // "ä €" in Windows-1252, CR LF
    const QString path = write(cp1252);
    Outcome o = runWith(doNothing, {u"--in-place"_s, path});
    EXPECT_EQ(o.exitCode, 0);
    EXPECT_TRUE(o.out.isEmpty());
    EXPECT_EQ(read(path), cp1252);

    // Only the first character is replaced. The byte \x80 must come back unchanged, which shows
    // that the file was written in its own encoding and not as UTF-8.
    o = runWith(replaceWithX, {u"--in-place"_s, u"--select=0,1"_s, path});
    EXPECT_EQ(o.exitCode, 0);
    EXPECT_EQ(read(path), QByteArray("X \x80\r\nline\r\n"));
    EXPECT_EQ(g_seen.fileName, QDir(dir.path()).absoluteFilePath(u"doc.htm"_s));
    EXPECT_EQ(g_seen.format.encoding, Encoding::Windows1252);

    // Standard output is UTF-8 whatever the file's encoding.
    o = runWith(doNothing, {path});
    // The same euro sign that is one byte in the file is three bytes in UTF-8.
    EXPECT_EQ(o.out, QByteArray("X \xE2\x82\xAC\r\nline\r\n"));
}

// Sets the text although it stays the same, so leaving the file alone has to rest on comparing the
// result and not on the editor being untouched.
void setSameText(CommandContext& c) {
    c.editor.setText(c.editor.text());
}

// A result equal to the document leaves the file as it was: bytes (lone CR, mixed
// line ends), time stamp and all.
TEST_F(CliFiles, InPlaceLeavesAnUnchangedFileUntouched) {
    const QByteArray mixed = "a\rb\nc\r\nd";
    const QString path = write(mixed);
    // A day in the past, so that any rewrite would show as a newer time stamp.
    const QDateTime old = QDateTime::currentDateTimeUtc().addDays(-1);
    for (const Handler handler : {Handler(doNothing), Handler(setSameText)}) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // Set again for each handler, so that the second check does not depend on the first.
        ASSERT_TRUE(f.setFileTime(old, QFileDevice::FileModificationTime));
        f.close();
        EXPECT_EQ(runWith(handler, {u"--in-place"_s, path}).exitCode, 0);
        EXPECT_EQ(read(path), mixed);
        EXPECT_EQ(QFileInfo(path).lastModified().toUTC(), old);
    }
    // A change writes the file in its first line-end style.
    EXPECT_EQ(runWith(replaceWithX, {u"--in-place"_s, path}).exitCode, 0);
    // The three different breaks come out as LF, the lone CR among them.
    EXPECT_EQ(read(path), QByteArray("Xa\nb\nc\nd"));
}

void insertEmoji(CommandContext& c) {
    c.editor.replaceSelection(u"😀"_s);
}

TEST_F(CliFiles, InPlaceRefusesToLoseCharacters) {
    // The byte \xE9 is é in Windows-1252 and not valid UTF-8 at the end of a text. That encoding
    // has no byte for the emoji, so the run must fail and leave the file as it was.
    const QByteArray cp1252 = "caf\xE9";
    const QString path = write(cp1252);
    const Outcome o = runWith(insertEmoji, {u"--in-place"_s, path});
    EXPECT_EQ(o.exitCode, kExitUsage);
    EXPECT_EQ(read(path), cp1252);
}

TEST_F(CliFiles, UnreadableFileIsAnInputError) {
    const Outcome o = runWith(doNothing, {dir.filePath(u"missing.htm"_s)});
    EXPECT_EQ(o.exitCode, kExitUsage);
    EXPECT_TRUE(o.err.contains("missing.htm"));
    EXPECT_EQ(runWith(doNothing, {dir.path()}).exitCode, kExitUsage); // a folder
}

// A multi-replace that did not finish exits 4, not 0, and its messages say which files
// were done and which were left: here the disk is full for one file of three, and a
// diff meets a file too large to read.
TEST_F(CliFiles, MultiReplaceThatDidNotFinishExitsFour) {
    // Returns the full path. The QFile closes as the lambda ends, so the bytes are on disk before
    // a run reads them.
    const auto make = [this](const QString& name, const QByteArray& bytes) {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    };
    const QString a = make(u"a.html"_s, "term\n");
    const QString b = make(u"b.html"_s, "term\n");
    const QString c = make(u"c.html"_s, "term\n");
    FileWriteCalls full;
    full.write = [](int fd, const char* data, size_t size) -> ssize_t {
        // The hook gets only a descriptor, so the file's name is looked up through /proc. Writes
        // to a file whose name begins with ".b.html.", the temporary one for b.html, fail as on a
        // full disk; others go to the real write().
        const QString file = QFileInfo(u"/proc/self/fd/%1"_s.arg(fd)).symLinkTarget();
        if (QFileInfo(file).fileName().startsWith(u".b.html."_s)) {
            errno = ENOSPC;
            return -1;
        }
        return ::write(fd, data, size);
    };
    const QStringList replace = {
        u"multi-replace"_s,    u"--field"_s, u"EditSearch=term"_s,     u"--field"_s,
        u"EditReplace=word"_s, u"--field"_s, u"CheckBoxSearch=false"_s};
    Outcome o;
    {
        // The failing writes last only for this block; the later steps write normally again.
        const ScopedFileWriteCalls failing(full);
        // Uses run() and not runWith(), since here the command itself is under test and must be
        // found by its name.
        o = run(replace + QStringList{a, b, c}, input({}));
    }
    EXPECT_EQ(o.exitCode, kExitIncomplete);
    EXPECT_EQ(read(a), QByteArray("word\n"));
    EXPECT_EQ(read(b), QByteArray("term\n"));
    const QJsonArray messages = QJsonDocument::fromJson(o.out)[u"messages"_s].toArray();
    // An assertion, because the first and last entries are used below.
    ASSERT_GE(messages.size(), 3) << str(o.out);
    EXPECT_TRUE(messages[0].toString().startsWith(u"Cannot save file: "_s + b));
    // c.html may have been staged before b.html failed: then it is done, else not reached.
    const bool third = read(c) == "word\n";
    // Each form accounts for the three files: 2 written, 1 failed and 0 not reached, or 1 of each.
    EXPECT_EQ(messages.last().toString(),
              third ? u"The run did not finish: 2 files were written; left as they were: 1 "
                      u"files named above and 0 files the run did not reach."_s
                    : u"The run did not finish: 1 files were written; left as they were: 1 "
                      u"files named above and 1 files the run did not reach, from "_s +
                          c + u" on."_s);
    // Hidden entries are counted too, so a temporary file left behind by the failed write would
    // make this more than 3.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 3);

    // A file larger than the run reads ends a diff there; it need not take the disk space.
    const QString big = dir.filePath(u"big.html"_s);
    {
        QFile f(big);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Growing an empty file by resize() gives it its size without writing 257 MiB of data.
        ASSERT_TRUE(f.resize(qint64(257) * 1024 * 1024));
    }
    // The first run changed this file to "word"; the term is put back so that the diff has
    // something to show before it meets the large file.
    make(u"a.html"_s, "term\n");
    o = run(replace + QStringList{u"--diff"_s, a, big, c}, input({}));
    EXPECT_EQ(o.exitCode, kExitIncomplete);
    EXPECT_TRUE(o.out.startsWith("--- " + a.toUtf8())) << str(o.out);
    // The diff of the file before the large one is kept, while c.html, which comes after it, must
    // be missing here and counted as not reached.
    EXPECT_FALSE(o.out.contains("c.html"));
    EXPECT_TRUE(o.err.contains("Cannot open file: " + big.toUtf8())) << str(o.err);
    EXPECT_TRUE(o.err.contains("did not reach 1 files, from " + c.toUtf8() + " on.\n"));

    // Finished: 0.
    o = run(replace + QStringList{u"--diff"_s, a, c}, input({}));
    EXPECT_EQ(o.exitCode, kExitOk);
}

TEST(CliParse, UsageErrors) {
    const QStringList bad[] = {
        {},
        {u"--json"_s},
        {u"x"_s, u"--bogus"_s},
        {u"x"_s, u"-q"_s},
        {u"x"_s, u"--json=1"_s},
        {u"x"_s, u"--select"_s},
        {u"x"_s, u"--select=a"_s},
        {u"x"_s, u"--select=-1"_s},
        {u"x"_s, u"--select=1,-1"_s},
        {u"x"_s, u"--select=1,2,3"_s},
        {u"x"_s, u"--lang=fr"_s},
        {u"x"_s, u"--answer=maybe"_s},
        {u"x"_s, u"--field=NoValue"_s},
        {u"x"_s, u"--field==v"_s},
        {u"x"_s, u"--in-place"_s},
        {u"x"_s, u"--in-place"_s, u"-"_s},
        {u"x"_s, u"a"_s, u"b"_s},
        {u"x"_s, u"--term=a"_s},
        {u"search-text"_s},
        {u"search-text"_s, u"--term=a"_s, u"--limit=x"_s},
        {u"search-text"_s, u"--term=a"_s, u"--in-place"_s, u"f"_s},
        {u"search-text"_s, u"--term=a"_s, u"--select=1"_s},
        {u"list-commands"_s, u"--json"_s},
    };
    // Each list goes through the parser and through the whole run, which must print nothing on
    // standard output. The parser accepts x as a command name, as ValuesInBothSpellings shows, so
    // the rows with x fail through what follows it.
    for (const QStringList& args : bad) {
        const Parsed p = parseArguments(args);
        EXPECT_FALSE(p.error.isEmpty()) << args.join(u' ').toStdString();
        const Outcome o = run(args, input({}));
        EXPECT_EQ(o.exitCode, kExitUsage) << args.join(u' ').toStdString();
        EXPECT_TRUE(o.out.isEmpty());
    }
}

TEST(CliParse, ThenStartsTheNextCommandsOptions) {
    const Parsed p =
        parseArguments({u"a"_s, u"--select=1"_s, u"--field=X=1"_s, u"--then"_s, u"b"_s, u"--json"_s,
                        u"--field=Y=2"_s, u"--click=Z"_s, u"--cancel-dialog"_s, u"--answer=no"_s,
                        u"--then=c"_s, u"--select"_s, u"2,1"_s, u"file.htm"_s});
    ASSERT_TRUE(p.error.isEmpty()) << p.error.toStdString();
    const Options& o = p.options;
    EXPECT_EQ(o.command, u"a"_s);
    EXPECT_EQ(o.selStart, 1);
    // Only the field before the first --then belongs to a; Y, the click, the answer and the
    // cancelling belong to b. In contrast --json and the file apply to the whole run, though they
    // stand after it.
    EXPECT_EQ(o.fields.size(), 1);
    EXPECT_FALSE(o.cancelDialog);
    EXPECT_TRUE(o.json) << "the run's options hold wherever they stand";
    EXPECT_EQ(o.file, u"file.htm"_s);
    // An assertion, since the lines below index both entries.
    ASSERT_EQ(o.then.size(), 2u);
    EXPECT_EQ(o.then[0].command, u"b"_s);
    EXPECT_FALSE(o.then[0].selStart.has_value());
    EXPECT_EQ(o.then[0].fields.value(0).first, u"Y"_s);
    EXPECT_EQ(o.then[0].clicks.value(0).name, u"Z"_s);
    EXPECT_TRUE(o.then[0].cancelDialog);
    EXPECT_EQ(o.then[0].answers.size(), 1u);
    EXPECT_EQ(o.then[1].command, u"c"_s);
    EXPECT_EQ(o.then[1].selStart, 2);
    EXPECT_EQ(o.then[1].selLength, 1);
    // A --then needs a command name, which an option cannot stand in for, and search-text takes no
    // following command.
    for (const QStringList& bad :
         {QStringList{u"a"_s, u"--then"_s}, QStringList{u"a"_s, u"--then"_s, u"--json"_s},
          QStringList{u"search-text"_s, u"--term=x"_s, u"--then=a"_s}})
        EXPECT_FALSE(parseArguments(bad).error.isEmpty()) << bad.join(u' ').toStdString();
}

TEST(CliParse, ValuesInBothSpellings) {
    const Parsed p =
        parseArguments({u"search-text"_s, u"--term"_s, u"-x"_s, u"--start=-3"_s, u"--limit"_s,
                        u"-5"_s, u"--whole-word"_s, u"--match-case"_s, u"--"_s, u"--file"_s});
    ASSERT_TRUE(p.error.isEmpty()) << p.error.toStdString();
    // A value after a blank may itself begin with a dash: -x is the term and -5 the limit, not
    // options.
    EXPECT_EQ(*p.options.term, u"-x"_s);
    EXPECT_EQ(p.options.start, -3);
    EXPECT_EQ(*p.options.limit, -5);
    EXPECT_TRUE(p.options.wholeWord && p.options.matchCase);
    // After a bare -- the rest are not options, so "--file" is taken as the file's name.
    EXPECT_EQ(p.options.file, u"--file"_s);

    const Parsed q = parseArguments(
        {u"x"_s, u"--field=A=b=c"_s, u"--answer"_s, u"cancel"_s, u"--answer=ok"_s, u"-"_s});
    ASSERT_TRUE(q.error.isEmpty()) << q.error.toStdString();
    // Only the first = separates name and value, so the value may hold more of them.
    EXPECT_EQ(q.options.fields.front(), (QPair<QString, QString>{u"A"_s, u"b=c"_s}));
    EXPECT_EQ(q.options.answers, (std::vector<Answer>{Answer::Cancel, Answer::Ok}));
    // A lone - names standard input and is not an error, unlike together with --in-place above.
    EXPECT_TRUE(q.options.readsStandardInput());

    // Help can be asked for with a command or without one.
    EXPECT_TRUE(parseArguments({u"x"_s, u"--help"_s}).help);
    EXPECT_TRUE(parseArguments({u"--help"_s}).help);
}

} // namespace
} // namespace brelto::cli
