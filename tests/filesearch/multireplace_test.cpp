#include "filesearch/filecollect.h"
#include "filesearch/filessession.h"
#include "filesearch/multireplace.h"
#include "kernel/nativepath.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <csignal>
#include <fcntl.h>
#include <fnmatch.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brelto::filesearch {
namespace {

// A temporary folder with files whose bytes and time stamps the tests compare.
class Folder {
public:
    QString path(const QString& name) const { return dir_.filePath(name); }
    QString write(const QString& name, const QByteArray& bytes) {
        const QString p = path(name);
        QDir().mkpath(QFileInfo(p).path());
        QFile f(p);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        // An old time stamp, so that any write would show.
        const struct timespec times[2] = {{1000000000, 0}, {1000000000, 0}};
        ::utimensat(AT_FDCWD, QFile::encodeName(p).constData(), times, 0);
        return p;
    }
    static QByteArray read(const QString& p) {
        QFile f(p);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    static qint64 mtime(const QString& p) {
        struct stat st {};
        return ::stat(QFile::encodeName(p).constData(), &st) == 0 ? st.st_mtim.tv_sec : -1;
    }

private:
    QTemporaryDir dir_;
};

SearchOptions replaceAll(const QString& search, const QString& replacement) {
    SearchOptions o;
    o.search = search;
    o.replacement = replacement;
    o.searchOnly = false;
    o.all = true;
    return o;
}

RunResult run(const QStringList& files, const SearchOptions& o,
              QList<FileReport>* reports = nullptr, bool decoded = false) {
    RunRequest r;
    r.files = files;
    r.options = o;
    r.searchDecoded = decoded;
    r.onFile = [&](const FileReport& f, qsizetype, qsizetype) {
        if (reports) reports->append(f);
    };
    return runFiles(r);
}

struct EncodingCase {
    const char* name;
    QByteArray before;
    QByteArray after; // "foo" replaced by "bär"
};

// Each file keeps its encoding, mark and line ends, mixed ones included; the byte search
// and the decoded search agree.
TEST(MultiReplaceFiles, KeepEveryEncodingMarkAndLineEnd) {
    const EncodingCase cases[] = {
        {"UTF-8 LF", "a foo\nfoo\n", "a b\xC3\xA4r\nb\xC3\xA4r\n"},
        {"UTF-8 CR LF, mark",
         "\xEF\xBB\xBF"
         "foo\r\nx",
         "\xEF\xBB\xBF"
         "b\xC3\xA4r\r\nx"},
        {"UTF-8 mixed line ends", "foo\r\nfoo\nfoo\rfoo",
         "b\xC3\xA4r\r\nb\xC3\xA4r\nb\xC3\xA4r\rb\xC3\xA4r"},
        {"Windows-1252", "\xE4 foo\r\n", "\xE4 b\xE4r\r\n"},
        {"Windows-1252 mixed", "foo\n\xE4\r\nfoo\r", "b\xE4r\n\xE4\r\nb\xE4r\r"},
        {"UTF-16 LE",
         QByteArray("\xFF\xFE"
                    "f\0o\0o\0\n\0",
                    10),
         QByteArray("\xFF\xFE"
                    "b\0\xE4\0r\0\n\0",
                    10)},
        {"UTF-16 BE mixed", QByteArray("\xFE\xFF\0f\0o\0o\0\r\0\n\0\n", 14),
         QByteArray("\xFE\xFF\0b\0\xE4\0r\0\r\0\n\0\n", 14)},
        {"no final line end stays without", "foo", "b\xC3\xA4r"},
    };
    for (const bool throughText : {false, true}) {
        for (const EncodingCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (throughText ? " (decoded)" : " (bytes)"));
            Folder dir;
            const QString p = dir.write(QStringLiteral("f.txt"), c.before);
            const RunResult r = run({p}, replaceAll(QStringLiteral("FOO"), QStringLiteral("bär")),
                                    nullptr, throughText);
            EXPECT_EQ(Folder::read(p), c.after);
            EXPECT_EQ(r.filesWritten, 1);
        }
    }
}

TEST(MultiReplaceFiles, LeavesUntouchedWhatHasNothingToChange) {
    Folder dir;
    const QString hit = dir.write(QStringLiteral("hit.html"), "x term x term");
    const QString miss = dir.write(QStringLiteral("miss.html"), "nothing here");
    const QString latin = dir.write(QStringLiteral("latin.html"), "term \xE4");

    // Search only: every match counts, nothing is written.
    SearchOptions o = replaceAll(QStringLiteral("term"), QStringLiteral("→"));
    o.searchOnly = true;
    RunResult r = run({hit, miss, latin}, o);
    EXPECT_EQ(r.matchCount, 3);
    EXPECT_EQ(r.filesWritten, 0);

    // Replacing: the file without a match, and the Windows-1252 file that cannot hold
    // the arrow, stay as they were (bytes and time stamp); the other is written once.
    QList<FileReport> reports;
    r = run({hit, miss, latin}, replaceAll(QStringLiteral("term"), QStringLiteral("→")), &reports);
    EXPECT_EQ(Folder::read(hit), QByteArray("x \xE2\x86\x92 x \xE2\x86\x92"));
    EXPECT_EQ(Folder::read(miss), QByteArray("nothing here"));
    EXPECT_EQ(Folder::read(latin), QByteArray("term \xE4"));
    for (const QString& p : {miss, latin, miss})
        EXPECT_EQ(Folder::mtime(p), 1000000000);
    ASSERT_EQ(reports.size(), 3);
    EXPECT_EQ(reports[2].problem, Problem::CannotEncode);
    EXPECT_TRUE(problemMessage(reports[2], kGerman).endsWith(latin));
    EXPECT_FALSE(reports[2].stopsRun);
}

TEST(MultiReplaceFiles, BadFilesGiveNamedMessages) {
    Folder dir;
    const QString first = dir.write(QStringLiteral("1.html"), "term");
    const QString binary = dir.write(QStringLiteral("2.bin"), QByteArray("term\0x", 6));
    const QString fifo = dir.path(QStringLiteral("3.fifo"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString later = dir.write(QStringLiteral("4.html"), "term");
    const QString missing = dir.path(QStringLiteral("gone.html"));

    // A binary file is passed over with a message; a FIFO is never opened and ends the
    // run there: the file before it is done, the one behind it untouched.
    QList<FileReport> reports;
    RunResult r = run({first, binary, fifo, later},
                      replaceAll(QStringLiteral("term"), QStringLiteral("T")), &reports);
    EXPECT_TRUE(r.stopped);
    EXPECT_EQ(Folder::read(first), QByteArray("T"));
    EXPECT_EQ(Folder::read(binary), QByteArray("term\0x", 6));
    EXPECT_EQ(Folder::read(later), QByteArray("term"));
    ASSERT_EQ(reports.size(), 3);
    EXPECT_EQ(reports[1].problem, Problem::Binary);
    EXPECT_EQ(reports[2].problem, Problem::NotRegular);
    EXPECT_TRUE(reports[2].stopsRun);

    reports.clear();
    r = run({missing, later}, replaceAll(QStringLiteral("term"), QStringLiteral("T")), &reports);
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports[0].problem, Problem::Missing);
    EXPECT_EQ(problemMessage(reports[0], kEnglish),
              QStringLiteral("Cannot open file: ") + missing +
                  QStringLiteral(" The file does not exist (any more)."));

    // Permissions mean nothing to the superuser.
    if (::geteuid() == 0) return;
    ::chmod(QFile::encodeName(later).constData(), 0444);
    reports.clear();
    r = run({later}, replaceAll(QStringLiteral("term"), QStringLiteral("T")), &reports);
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports[0].problem, Problem::ReadOnly);
    EXPECT_EQ(Folder::read(later), QByteArray("term"));
    ::chmod(QFile::encodeName(later).constData(), 0000);
    reports.clear();
    r = run({later}, replaceAll(QStringLiteral("term"), QStringLiteral("T")), &reports);
    EXPECT_EQ(reports.value(0).problem, Problem::NoPermission);
}

// A write that fails (here: over the file size limit, as on a full disk) leaves the
// file as it was, ends the run there and does not count the file as done.
TEST(MultiReplaceFiles, AFailedWriteLeavesTheFileAndEndsTheRun) {
    Folder dir;
    const QByteArray big(3000, 'a');
    const QString small = dir.write(QStringLiteral("1.html"), "a");
    const QString large = dir.write(QStringLiteral("2.html"), big);
    const QString later = dir.write(QStringLiteral("3.html"), "a");
    struct rlimit old {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit = old;
    limit.rlim_cur = 4000;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
    QList<FileReport> reports;
    FilesSession s;
    s.load({small, large, later});
    s.editSearch = QStringLiteral("a");
    s.editReplace = QStringLiteral("bb");
    s.checkSearch = false;
    s.checkAll = true;
    StartHooks hooks;
    hooks.onFile = [&](const FileReport& r) { reports.append(r); };
    const QStringList messages = s.start(hooks);
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(Folder::read(small), QByteArray("bb"));
    EXPECT_EQ(Folder::read(large), big);
    ASSERT_GE(reports.size(), 2);
    EXPECT_EQ(reports[1].problem, Problem::WriteFailed);
    EXPECT_TRUE(reports[1].stopsRun);
    // 3.html may have been under way when the write of 2.html failed: then it is done.
    const bool thirdDone = reports.size() == 3 && reports[2].written;
    EXPECT_EQ(Folder::read(later), QByteArray(thirdDone ? "bb" : "a"));
    QList<ListItem> done{{QStringLiteral("1.html"), small}};
    if (thirdDone) done.append({QStringLiteral("3.html"), later});
    EXPECT_EQ(s.resultList, done);
    EXPECT_EQ(s.matchCount, thirdDone ? 2 : 1);
    EXPECT_TRUE(messages.join(u'|').contains(QStringLiteral("Cannot save file: ") + large));
    EXPECT_TRUE(messages.contains(
        QStringLiteral("The run stopped at this file; the files before it are done.")));
    EXPECT_EQ(QDir(dir.path(QString())).entryList(QDir::Files | QDir::Hidden).size(),
              3); // no temporary left
}

TEST(MultiReplaceFiles, UndoTakesBackWhatWasNotChangedSince) {
    Folder dir;
    const QString a = dir.write(QStringLiteral("a.html"), "one term");
    const QString b = dir.write(QStringLiteral("b.html"), "two term");
    RunRequest req;
    req.files = {a, b};
    req.options = replaceAll(QStringLiteral("term"), QStringLiteral("word"));
    req.keepUndo = true;
    const RunResult r = runFiles(req);
    ASSERT_EQ(r.undo.size(), 2);
    dir.write(QStringLiteral("b.html"), "edited since");
    const UndoResult u = undoRun(r.undo);
    EXPECT_EQ(Folder::read(a), QByteArray("one term"));
    EXPECT_EQ(Folder::read(b), QByteArray("edited since"));
    EXPECT_EQ(u.restored, QStringList{a});
    EXPECT_EQ(u.changedSince, QStringList{b});
}

// Cancel is looked at before each file: what was done stays done and whole, the rest
// is untouched, and the report says which is which.
TEST(MultiReplaceFiles, CancelStopsBeforeTheNextFile) {
    Folder dir;
    QStringList files;
    // More files than two batches of writes, so that it reports some before the end.
    constexpr int kCount = 600;
    for (int i = 0; i < kCount; ++i)
        files << dir.write(QStringLiteral("f%1.html").arg(i), "term");
    std::atomic_bool cancel = false;
    RunRequest req;
    req.files = files;
    req.options = replaceAll(QStringLiteral("term"), QStringLiteral("x"));
    req.cancel = &cancel;
    QStringList written;
    req.onFile = [&](const FileReport& f, qsizetype, qsizetype) {
        cancel = true;
        if (f.written) written << f.path;
    };
    const RunResult r = runFiles(req);
    EXPECT_TRUE(r.cancelled);
    EXPECT_LT(r.filesWritten, kCount);
    EXPECT_EQ(r.filesWritten, written.size());
    for (const QString& f : files)
        EXPECT_EQ(Folder::read(f), QByteArray(written.contains(f) ? "x" : "term"));
    EXPECT_EQ(QDir(dir.path(QString())).entryList(QDir::Files | QDir::Hidden).size(), kCount);
}

TEST(MultiReplaceFiles, PreviewThenApplyTheTickedPart) {
    Folder dir;
    const QString a = dir.write(QStringLiteral("a.html"), "x\nterm and term\nterm");
    const QString b = dir.write(QStringLiteral("b.html"), "term");
    const QString c = dir.write(QStringLiteral("c.html"), "term");

    // The preview writes nothing and shows each match with its line before and after.
    RunRequest preview;
    preview.files = {a, b, c};
    preview.options = replaceAll(QStringLiteral("term"), QStringLiteral("WORD"));
    preview.dryRun = true;
    preview.collectChanges = true;
    QList<FileReport> planned;
    preview.onFile = [&](const FileReport& f, qsizetype, qsizetype) { planned.append(f); };
    runFiles(preview);
    EXPECT_EQ(Folder::read(a), QByteArray("x\nterm and term\nterm"));
    ASSERT_EQ(planned.size(), 3);
    ASSERT_EQ(planned[0].changes.size(), 3);
    const MatchChange& second = planned[0].changes[1];
    EXPECT_EQ(second.line, 2);
    EXPECT_EQ(second.column, 9);
    EXPECT_EQ(second.before, QStringLiteral("term and term"));
    EXPECT_EQ(second.after, QStringLiteral("term and WORD"));
    EXPECT_EQ(planned[0].changes[2].line, 3);

    // Apply: the second match of a unticked, b left out, c changed on disk since.
    PlanSelection chosen;
    chosen[a] = {planned[0].digest, {second.offset}};
    chosen[c] = {planned[2].digest, {}};
    dir.write(QStringLiteral("c.html"), "term, edited");
    RunRequest apply;
    apply.files = {a, b, c};
    apply.options = preview.options;
    apply.selection = &chosen;
    QList<FileReport> applied;
    apply.onFile = [&](const FileReport& f, qsizetype, qsizetype) { applied.append(f); };
    runFiles(apply);
    EXPECT_EQ(Folder::read(a), QByteArray("x\nWORD and term\nWORD"));
    EXPECT_EQ(Folder::read(b), QByteArray("term"));
    EXPECT_EQ(Folder::read(c), QByteArray("term, edited"));
    ASSERT_EQ(applied.size(), 2);
    EXPECT_EQ(applied[1].problem, Problem::ChangedSincePlan);

    // A long line is cut around the match: a minified page does not fill memory.
    const QString pad(3 * kPreviewContext, u'x');
    const QString longLine =
        dir.write(QStringLiteral("long.html"), (pad + QStringLiteral(" term ") + pad).toUtf8());
    preview.files = {longLine};
    QList<FileReport> cutPlan;
    preview.onFile = [&](const FileReport& f, qsizetype, qsizetype) { cutPlan.append(f); };
    runFiles(preview);
    ASSERT_EQ(cutPlan.size(), 1);
    const MatchChange& cut = cutPlan[0].changes.at(0);
    const QString context(kPreviewContext - 1, u'x');
    EXPECT_EQ(cut.before,
              QChar(0x2026) + context + QStringLiteral(" term ") + context + QChar(0x2026));
    EXPECT_EQ(cut.before.mid(cut.column, cut.length), QStringLiteral("term"));
    EXPECT_EQ(cut.after.mid(cut.column, cut.afterLength), QStringLiteral("WORD"));
}

TEST(MultiReplaceFiles, UnifiedDiffOfTheChanges) {
    Folder dir;
    const QString p = dir.write(QStringLiteral("d.html"), "keep\nold old\nkeep\nold");
    RunRequest req;
    req.files = {p};
    req.options = replaceAll(QStringLiteral("old"), QStringLiteral("new\nline"));
    req.dryRun = true;
    req.unifiedDiff = true;
    QByteArray diff;
    req.onFile = [&](const FileReport& f, qsizetype, qsizetype) { diff += f.unifiedDiff; };
    runFiles(req);
    const QByteArray name = p.toUtf8();
    EXPECT_EQ(diff, "--- " + name + "\n+++ " + name +
                        "\n@@ -2,1 +2,3 @@\n-old old\n+new\n+line new\n+line\n"
                        "@@ -4,1 +6,2 @@\n-old\n\\ No newline at end of file\n+new\n+line\n"
                        "\\ No newline at end of file\n");
    EXPECT_EQ(Folder::read(p), QByteArray("keep\nold old\nkeep\nold"));

    // Handed on a hunk at a time: the same bytes, and none kept in the report.
    QList<QByteArray> hunks;
    req.onDiff = [&](QByteArrayView hunk) { hunks.append(hunk.toByteArray()); };
    req.onFile = [&](const FileReport& f, qsizetype, qsizetype) {
        EXPECT_TRUE(f.unifiedDiff.isEmpty());
    };
    runFiles(req);
    EXPECT_EQ(hunks.size(), 2);
    EXPECT_EQ(hunks.join(), diff);
}

// A diff is built from the file's bytes where the search allows it and from its text
// otherwise; both give the same diff, of the file's own bytes, for every encoding and line
// end. A case-blind
// search finds a match across the pieces a large text is lowered in.
TEST(MultiReplaceFiles, DiffFromBytesEqualsDiffFromText) {
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    const QByteArray bigLine = QByteArray((1 << 20) - 2, 'x') + " Term\n";
    const Case cases[] = {
        {"utf-8 lf", "a term b\nnone\nterm term\nlast term"},
        {"crlf", "term\r\nnone\r\nx term\r\n"},
        {"windows-1252", "caf\xE9 term\nna\xEFve\nterm \x80"},
        {"utf-8 mark", "\xEF\xBB\xBF\xC3\xA9 term\nx\n"},
        {"utf-16", QByteArray("\xFF\xFE", 2) + QByteArray("t\0e\0r\0m\0\n\0", 10)},
        {"match across the lowered pieces", "\xEF\xBB\xBF" + bigLine},
        {"long line", bigLine + "term\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Folder dir;
        const QString p = dir.write(QStringLiteral("f.html"), c.bytes);
        QByteArray diffs[2];
        for (const bool viaText : {false, true}) {
            RunRequest req;
            req.files = {p};
            req.options = replaceAll(QStringLiteral("TERM"), QStringLiteral("w\u00F6rd\nnext"));
            req.dryRun = true;
            req.unifiedDiff = true;
            req.searchDecoded = viaText;
            req.onFile = [&](const FileReport& f, qsizetype, qsizetype) {
                diffs[viaText] += f.unifiedDiff;
            };
            runFiles(req);
        }
        EXPECT_FALSE(diffs[0].isEmpty());
        EXPECT_EQ(diffs[0], diffs[1]);
        EXPECT_EQ(Folder::read(p), c.bytes);
    }
    Folder dir;
    const QString p = dir.write(QStringLiteral("w.html"), "caf\xE9 term\n");
    RunRequest req;
    req.files = {p};
    req.options = replaceAll(QStringLiteral("term"), QStringLiteral("x"));
    req.dryRun = true;
    req.unifiedDiff = true;
    QByteArray diff;
    req.onFile = [&](const FileReport& f, qsizetype, qsizetype) { diff += f.unifiedDiff; };
    runFiles(req);
    // The file's own bytes, so that patch finds its lines.
    const QByteArray name = p.toUtf8();
    EXPECT_EQ(diff,
              "--- " + name + "\n+++ " + name + "\n@@ -1,1 +1,1 @@\n-caf\xE9 term\n+caf\xE9 x\n");
}

QByteArray utf16(const QString& text, bool bigEndian) {
    QByteArray out = bigEndian ? QByteArray("\xFE\xFF") : QByteArray("\xFF\xFE");
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        out.append(char(bigEndian ? u >> 8 : u & 0xFF));
        out.append(char(bigEndian ? u & 0xFF : u >> 8));
    }
    return out;
}

// Most files are searched in their bytes, the rest in their decoded text. Both ways give
// the same counts, preview lines, diff and written bytes, also with a preview's unticked
// match, for every encoding and line end, any search text and every option.
TEST(MultiReplaceFiles, BytesAndDecodedTextAgree) {
    const QString pad = QString(100, u'\u00E4') + QString(60, u'x');
    const QString mixed = QStringLiteral("Term t\u00EBrm, \u20AC term\r\nTERM_x \U0001F600TERM "
                                         "\u00C4rger TeRm\r\n") +
                          pad + QStringLiteral(" term\u20ac ") + pad +
                          QStringLiteral("\r\nend term");
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    const QString lf = QString(mixed).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const QString latin =
        QStringLiteral("Term t\u00EBrm, \u20AC term_x\r\ncaf\u00E9 TERM \u00C4\r\n"
                       "end term");
    const Case cases[] = {
        {"utf-8 lf", lf.toUtf8()},
        {"utf-8 mark, cr lf", "\xEF\xBB\xBF" + mixed.toUtf8()},
        {"utf-8 mark, lf", "\xEF\xBB\xBF" + lf.toUtf8()},
        {"windows-1252", latin.toLatin1().replace('?', '\x80')},
        {"utf-16 le", utf16(mixed, false)},
        {"utf-16 be", utf16(lf, true)},
        {"no line end", "\xEF\xBB\xBF" + QStringLiteral("term \u00E4 term").toUtf8()},
        {"mixed line ends", "\xEF\xBB\xBF term\r\nterm\nterm"},
    };
    const QString terms[] = {QStringLiteral("term"), QStringLiteral("t\u00EBrm"),
                             QStringLiteral("\u20AC"), QStringLiteral("term\nTERM")};
    for (const Case& c : cases) {
        for (const QString& term : terms) {
            for (int flags = 0; flags < 8; ++flags) {
                SearchOptions o = replaceAll(term, flags % 3 ? QStringLiteral("w\u00F6rd\nx")
                                                             : QStringLiteral("x"));
                o.matchCase = flags & 1;
                o.wholeWord = flags & 2;
                o.all = flags & 4;
                SCOPED_TRACE(std::string(c.name) + " / " + term.toStdString() + " / " +
                             std::to_string(flags));
                Folder dir;
                const QString p = dir.write(QStringLiteral("f.html"), c.bytes);
                FileReport seen[2];
                QByteArray written[2];
                for (const bool decoded : {false, true}) {
                    RunRequest req;
                    req.files = {p};
                    req.options = o;
                    req.dryRun = true;
                    req.collectChanges = true;
                    req.unifiedDiff = true;
                    req.searchDecoded = decoded;
                    req.onFile = [&](const FileReport& f, qsizetype, qsizetype) {
                        seen[decoded] = f;
                    };
                    runFiles(req);
                    // Applied with the first match unticked.
                    PlanSelection chosen;
                    chosen[p] = {seen[decoded].digest, {}};
                    if (!seen[decoded].changes.isEmpty())
                        chosen[p].excluded.insert(seen[decoded].changes[0].offset);
                    RunRequest apply;
                    apply.files = {p};
                    apply.options = o;
                    apply.selection = &chosen;
                    apply.searchDecoded = decoded;
                    apply.keepUndo = true;
                    const RunResult r = runFiles(apply);
                    written[decoded] = Folder::read(p);
                    undoRun(r.undo);
                    ASSERT_EQ(Folder::read(p), c.bytes);
                }
                const FileReport& bytes = seen[0];
                const FileReport& text = seen[1];
                EXPECT_EQ(bytes.problem, text.problem);
                EXPECT_EQ(bytes.matches, text.matches);
                EXPECT_EQ(bytes.unifiedDiff, text.unifiedDiff);
                EXPECT_EQ(written[0], written[1]);
                ASSERT_EQ(bytes.changes.size(), text.changes.size());
                for (qsizetype i = 0; i < bytes.changes.size(); ++i) {
                    const MatchChange& a = bytes.changes[i];
                    const MatchChange& b = text.changes[i];
                    EXPECT_EQ(std::tuple(a.offset, a.line, a.column, a.length, a.afterLength),
                              std::tuple(b.offset, b.line, b.column, b.length, b.afterLength));
                    EXPECT_EQ(a.before, b.before);
                    EXPECT_EQ(a.after, b.after);
                }
            }
        }
    }
}

// A file is one file whatever its names: reached again by a symbolic link, a hard link
// or the same path, it is searched, changed, counted and listed once, under the first
// name. A hard link stays one: the rename that writes the file is carried to its other
// names, by the run and by its undo.
TEST(MultiReplaceFiles, AFileIsChangedOnceWhateverItsNames) {
    Folder dir;
    const QString home = dir.write(QStringLiteral("home.html"), "see http://x\n");
    const QString index = dir.path(QStringLiteral("index.html"));
    const QString hard = dir.path(QStringLiteral("hard.html"));
    ASSERT_EQ(::symlink("home.html", QFile::encodeName(index).constData()), 0);
    ASSERT_EQ(::link(QFile::encodeName(home).constData(), QFile::encodeName(hard).constData()), 0);
    const auto inode = [](const QString& p) {
        struct stat st {};
        return ::stat(QFile::encodeName(p).constData(), &st) == 0 ? st.st_ino : ino_t(0);
    };
    const SearchOptions https = replaceAll(QStringLiteral("http"), QStringLiteral("https"));
    const QStringList orders[] = {{home, index, hard, home}, {index, hard}, {hard, index, home}};
    for (const QStringList& files : orders) {
        SCOPED_TRACE(files.join(u' ').toStdString());
        FilesSession s;
        s.load(files);
        s.editSearch = https.search;
        s.editReplace = https.replacement;
        s.checkSearch = false;
        s.checkAll = true;
        QList<FileReport> reports;
        StartHooks hooks;
        hooks.keepUndo = true;
        hooks.onFile = [&](const FileReport& r) { reports.append(r); };
        const QStringList messages = s.start(hooks);
        EXPECT_TRUE(messages.isEmpty()) << messages.join(u'|').toStdString();
        for (const QString& name : {home, index, hard})
            EXPECT_EQ(Folder::read(name), QByteArray("see https://x\n"));
        EXPECT_EQ(inode(hard), inode(home));
        EXPECT_EQ(s.matchCount, 1);
        EXPECT_EQ(s.resultList, (QList<ListItem>{{FilesSession::namePart(files[0]), files[0]}}));
        EXPECT_TRUE(s.searchList.isEmpty());
        ASSERT_EQ(reports.size(), files.size());
        for (qsizetype i = 1; i < reports.size(); ++i)
            EXPECT_EQ(reports[i].sameAs, files[0]);

        s.undoLastRun();
        for (const QString& name : {home, index, hard})
            EXPECT_EQ(Folder::read(name), QByteArray("see http://x\n"));
        EXPECT_EQ(inode(hard), inode(home));
    }

    // A diff and a search show it once too.
    RunRequest req;
    req.files = {home, index, hard};
    req.options = https;
    req.dryRun = true;
    req.unifiedDiff = true;
    QByteArray diff;
    req.onFile = [&](const FileReport& f, qsizetype, qsizetype) { diff += f.unifiedDiff; };
    EXPECT_EQ(runFiles(req).matchCount, 1);
    EXPECT_EQ(diff.count("+++ "), 1);
    req.options.searchOnly = true;
    req.unifiedDiff = false;
    req.dryRun = false;
    EXPECT_EQ(runFiles(req).matchCount, 1);
    req.fromFolder = {home, index, hard}; // searched on the reading threads
    EXPECT_EQ(runFiles(req).matchCount, 1);
}

// A pattern that makes the engine give up (its backtracking limit) is no "no match": the
// file is named, neither counted nor changed, and the run is not complete; the other
// files are searched as usual, on the reading threads too.
TEST(MultiReplaceFiles, ThePatternsBacktrackingLimitIsToldNotTakenForNoMatch) {
    Folder dir;
    const QString hard =
        dir.write(QStringLiteral("hard.html"), QByteArray(24, 'a') + "b MATCHME\n");
    const QString easy = dir.write(QStringLiteral("easy.html"), "x MATCHME\n");
    for (const bool searchOnly : {true, false}) {
        SCOPED_TRACE(searchOnly ? "search only" : "replace");
        FilesSession s;
        s.load({hard, easy}, searchOnly ? QSet<QString>{hard, easy} : QSet<QString>{});
        s.editSearch = QStringLiteral("(a+)+$|MATCHME");
        s.editReplace = QStringLiteral("done");
        s.checkRegex = true;
        s.checkSearch = searchOnly;
        const QStringList messages = s.start();
        EXPECT_EQ(messages,
                  QStringList{QStringLiteral("The regular expression hit the engine's "
                                             "backtracking limit in this file, so its matches "
                                             "are unknown; the file was neither counted nor "
                                             "changed: ") +
                              hard});
        EXPECT_TRUE(s.incomplete);
        EXPECT_EQ(s.matchCount, 1);
        EXPECT_EQ(s.resultList, (QList<ListItem>{{QStringLiteral("easy.html"), easy}}));
        EXPECT_EQ(Folder::read(hard), QByteArray(24, 'a') + "b MATCHME\n");
        EXPECT_EQ(Folder::read(easy), QByteArray(searchOnly ? "x MATCHME\n" : "x done\n"));
    }
}

// A name that is not UTF-8 (a Latin-1 name from an old archive) is a file like any other:
// loaded from its folder, searched, written under its own name, named in a diff by its
// own bytes.
TEST(MultiReplaceFolders, ANameThatIsNotUtf8IsAFileLikeAnyOther) {
    Folder dir;
    const QByteArray folder = QFile::encodeName(dir.path(QString()));
    const QByteArray name = folder + "/n\xE4me.html";
    {
        QFile f(QString::fromUtf8(folder + "/plain.html"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, "a term\n", 7), 7);
    ::close(fd);
    const Collected c = collectFiles({dir.path(QString())}, {}, kEnglish);
    ASSERT_EQ(c.files.size(), 2);
    const QString path = c.files[0];
    EXPECT_EQ(nativePath(path), name);

    RunRequest req;
    req.files = c.files;
    req.options = replaceAll(QStringLiteral("term"), QStringLiteral("word"));
    req.dryRun = true;
    req.unifiedDiff = true;
    QByteArray diff;
    req.onFile = [&](const FileReport& f, qsizetype, qsizetype) { diff += f.unifiedDiff; };
    runFiles(req);
    EXPECT_EQ(diff, "--- " + name + "\n+++ " + name + "\n@@ -1,1 +1,1 @@\n-a term\n+a word\n");
    req.dryRun = false;
    req.unifiedDiff = false;
    const RunResult r = runFiles(req);
    EXPECT_FALSE(r.stopped);
    EXPECT_EQ(r.filesWritten, 1);
    const int in = ::open(name.constData(), O_RDONLY);
    ASSERT_GE(in, 0);
    char got[16] = {};
    EXPECT_EQ(::read(in, got, sizeof got), 7);
    ::close(in);
    EXPECT_EQ(QByteArray(got), QByteArray("a word\n"));
}

TEST(MultiReplaceFolders, LoadsMatchingFilesRecursively) {
    Folder dir;
    dir.write(QStringLiteral("b.html"), "x");
    dir.write(QStringLiteral("a.HTM"), "x");
    dir.write(QStringLiteral("skip.png"), "x");
    dir.write(QStringLiteral("sub/c.css"), "x");
    dir.write(QStringLiteral(".git/d.html"), "x");
    dir.write(QStringLiteral("big.txt"), QByteArray(2000, 'x'));
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.path(QStringLiteral("pipe.html"))).constData(), 0600),
              0);
    ASSERT_EQ(::symlink("..", QFile::encodeName(dir.path(QStringLiteral("sub/loop"))).constData()),
              0);
    CollectOptions o;
    const QString root = dir.path(QString());
    const Collected c = collectFiles({root}, o, kEnglish);
    const QString base = QDir::cleanPath(root);
    EXPECT_EQ(
        c.files,
        (QStringList{base + QStringLiteral("/a.HTM"), base + QStringLiteral("/b.html"),
                     base + QStringLiteral("/big.txt"), base + QStringLiteral("/sub/c.css")}));
    EXPECT_EQ(c.special, 1);
    EXPECT_TRUE(c.messages.join(u'|').contains(QStringLiteral("already loaded")));

    // A run passes over a file from a folder over the size limit, with a message, and
    // goes on.
    RunRequest req;
    req.files = c.files;
    req.fromFolder = c.fromFolder;
    req.folderMaxSize = 1000;
    req.options.search = QStringLiteral("x");
    QList<FileReport> reports;
    req.onFile = [&](const FileReport& f, qsizetype, qsizetype) { reports.append(f); };
    EXPECT_EQ(runFiles(req).matchCount, 3);
    ASSERT_EQ(reports.size(), 4);
    EXPECT_EQ(reports[2].problem, Problem::TooLargeInFolder);
    EXPECT_EQ(problemMessage(reports[2], kEnglish),
              QStringLiteral("File from the folder larger than 0 MiB skipped: ") + base +
                  QStringLiteral("/big.txt"));

    o.patterns = splitPatterns(QStringLiteral("*.png, *.css"));
    EXPECT_EQ(collectFiles({root}, o, kEnglish).files.size(), 2);
}

// Name patterns pick the files fnmatch() picks, ignoring case as it does in the
// current locale, whatever shortcut the common "*.ending" takes.
TEST(MultiReplaceFolders, PatternsMatchAsFnmatchDoes) {
    Folder dir;
    const QStringList names = {u"a.html"_qs,      u"B.HTML"_qs,       u"c.Html"_qs, u"d.htmlx"_qs,
                               u"\u00e4.html"_qs, u"\u00c4.HTML"_qs,  u"plain"_qs,  u"x.h_ml"_qs,
                               u"page1.txt"_qs,   u"\u00e4.\u00c4"_qs};
    for (const QString& n : names)
        dir.write(n, "x");
    const QString base = QDir::cleanPath(dir.path(QString()));
    for (const char* patterns : {"*.html", "*.HTML *.h?ml", "*", "[a-c]*", "*\u00e4.html",
                                 "page*.txt", "*.\u00e4", "*.", "*L"}) {
        SCOPED_TRACE(patterns);
        CollectOptions o;
        o.patterns = splitPatterns(QString::fromUtf8(patterns));
        QStringList expected;
        for (const QString& n : names) {
            for (const QString& p : std::as_const(o.patterns)) {
                if (::fnmatch(QFile::encodeName(p).constData(), QFile::encodeName(n).constData(),
                              FNM_CASEFOLD) == 0) {
                    expected << base + u'/' + n;
                    break;
                }
            }
        }
        QStringList got = collectFiles({base}, o, kEnglish).files;
        expected.sort();
        got.sort();
        EXPECT_EQ(got, expected);
    }
}

// A search-only run reads a folder's files without looking at them first: one over the
// size limit is still passed over with the message, small or large, and the run goes on.
TEST(MultiReplaceFolders, SearchOnlyRunPassesOverLargeFiles) {
    Folder dir;
    dir.write(QStringLiteral("a.html"), "term");
    dir.write(QStringLiteral("b.html"), QByteArray(1500, 'x') + "term");
    dir.write(QStringLiteral("c.html"), QByteArray(200000, 'x') + "term");
    dir.write(QStringLiteral("d.html"), "term term");
    const Collected c = collectFiles({dir.path(QString())}, CollectOptions(), kEnglish);
    for (const qint64 limit : {qint64(1000), qint64(100000), qint64(1) << 20}) {
        SCOPED_TRACE(limit);
        RunRequest req;
        req.files = c.files;
        req.fromFolder = c.fromFolder;
        req.folderMaxSize = limit;
        req.options.search = QStringLiteral("term");
        req.options.all = true;
        QList<Problem> problems;
        req.onFile = [&](const FileReport& f, qsizetype, qsizetype) { problems << f.problem; };
        const RunResult r = runFiles(req);
        const auto over = [&](qint64 size) {
            return size > limit ? Problem::TooLargeInFolder : Problem::None;
        };
        EXPECT_EQ(problems,
                  (QList<Problem>{Problem::None, over(1504), over(200004), Problem::None}));
        EXPECT_EQ(r.matchCount, 3 + (limit >= 1504) + (limit >= 200004));
    }
}

// The window's lists: each entry acts on its own file, also when names repeat or
// contain one another.
TEST(FilesSession, ListsKeepTheirOwnPaths) {
    Folder dir;
    const QString a = dir.write(QStringLiteral("a.html"), "term");
    const QString data = dir.write(QStringLiteral("data.html"), "nothing");
    const QString a2 = dir.write(QStringLiteral("sub/a.html"), "nothing");
    FilesSession s;
    s.load({data, a2, a});
    s.editSearch = QStringLiteral("term");
    EXPECT_TRUE(s.start().isEmpty());
    EXPECT_EQ(s.matchField, QStringLiteral("1"));
    ASSERT_EQ(s.resultList.size(), 1);
    EXPECT_EQ(s.resultList[0].path, a);
    EXPECT_EQ(s.searchList, (QList<ListItem>{{QStringLiteral("data.html"), data},
                                             {QStringLiteral("a.html"), a2}}));
    // A second start still runs over every loaded file.
    s.start();
    EXPECT_EQ(s.matchCount, 1);
    s.backToSearch();
    EXPECT_EQ(s.searchList.size(), 3);
    s.removeFromSearchList({2});
    EXPECT_EQ(s.loaded, (QStringList{data, a2}));

    // The window's messages: blank search text, no files.
    s.editSearch = QStringLiteral("  ");
    EXPECT_EQ(s.start(), QStringList{QStringLiteral("Please enter a search string.")});
    s.reset();
    s.editSearch = QStringLiteral("term");
    s.language = kGerman;
    EXPECT_EQ(s.start(),
              QStringList{QStringLiteral("Bitte Dateien laden, um die Suche zu starten.")});
}

} // namespace
} // namespace brelto::filesearch
