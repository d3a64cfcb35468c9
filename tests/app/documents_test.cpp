/*
 * Runs the commands that open, save, export, print, replace and close a document, on real files in
 * a temporary directory and with a scripted user. A test queues the answers and file names the
 * user would give, runs a command on the shared context, then compares the editor, the application
 * state, the bytes on disk and the record of what was shown. Answers are taken in the order they
 * were queued, so they must be queued before the command and in the order its questions come. A
 * file dialog without a queued name counts as cancelled, and so does a question without a queued
 * answer. Write failures come from replaced system calls that hold for one scope.
 */
#include "app/documents.h"

#include "dialogs/doctype.h"
#include "dialogs/frames.h"
#include "editor/editcommands.h"
#include "editor/generatormeta.h"
#include "editor/textbuffer.h"
#include "kernel/appstate.h"
#include "kernel/scriptedinteraction.h"
#include "kernel/textfile.h"
#include "lang/messages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>
#include <functional>
#include <gtest/gtest.h>

namespace brelto {
namespace {

// A disk without a free byte, for every save.
FileWriteCalls fullDisk() {
    // Replaces the write call alone; the other calls keep what FileWriteCalls starts with. The
    // fake follows the contract of write(2), -1 with the reason in errno, so the code under test
    // takes its ordinary error path and can turn ENOSPC into a text.
    FileWriteCalls calls;
    calls.write = [](int, const char*, size_t) -> ssize_t {
        errno = ENOSPC;
        return -1;
    };
    return calls;
}

// Records what the window facilities were asked to do.
class TestUi : public ScriptedInteraction {
public:
    // Counts the request and closes nothing, so a test can go on after fileExit and tell a granted
    // exit from a refused one by the count.
    void closeWindow() override { ++closeRequests; }
    bool print(const QString& jobTitle, const QString& text) override {
        printedTitle = jobTitle;
        printedText = text;
        return true;
    }
    int closeRequests = 0;
    QString printedTitle;
    QString printedText;
};

// Fixture of one window: editor, scripted user and application state, joined in ctx. gtest builds
// a new one for each test, so files, bookmarks and queued answers do not pass from one test to the
// next. Within a test they do, which is why some tests make a second TestUi with a context of its
// own over the same editor and state.
class Documents : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    QString path(const QString& name) const { return dir.filePath(name); }
    // The ASSERTs here and in openWith leave only the helper when they fail: the test is marked as
    // failed but runs on.
    void write(const QString& name, const QByteArray& bytes) {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }
    // Gives "<missing>" for a file that cannot be opened, so that a file that was not written
    // differs from one written empty.
    QByteArray read(const QString& name) const {
        QFile f(path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    bool exists(const QString& name) const { return QFileInfo::exists(path(name)); }
    // Opens a file written with `bytes`, then types `text` over it.
    void openWith(const QString& name, const QByteArray& bytes, const QString& text = {}) {
        // Setting the text after the open marks the document as modified; without `text` it stays
        // as loaded. performFileOpen itself asks nothing about unsaved changes, so this can be
        // called over a modified document without queueing an answer.
        write(name, bytes);
        ASSERT_TRUE(performFileOpen(ctx, path(name)));
        if (!text.isEmpty()) editor.setText(text);
    }
    // The kinds in the order the user saw them, such as "question" and then "message" for a save
    // prompt whose save failed.
    QStringList shownKinds() const {
        QStringList kinds;
        for (const auto& s : ui.shown())
            kinds.append(s.kind);
        return kinds;
    }
    // Looks the text up in the language set at the time of the call, so an expectation follows a
    // test that switches app.language halfway.
    QString msg(int index) const { return message(index, app.language); }

    QTemporaryDir dir;
    TextBuffer editor;
    TestUi ui;
    AppState app;
    // Stays below the three members it is built from, since members are initialised in the order
    // of their declaration.
    CommandContext ctx{editor, ui, app};
};

TEST_F(Documents, UndoAfterOpenOrNewNeverBringsBackThePreviousDocument) {
    editor.setText(u"old"_qs);
    openWith(u"page.html"_qs, "new");
    editor.undo();
    EXPECT_EQ(editor.text(), u"new"_qs);
    ui.addAnswer(Answer::No); // "New HTML doc?"
    fileNew(ctx);
    // A fresh blank document holds one space, not an empty text. Undo must stop there and not go
    // back to "new".
    editor.undo();
    EXPECT_EQ(editor.text(), u" "_qs);
}

TEST_F(Documents, OpenLoadsTheFileAndBacksItUpOnce) {
    // Set before the open, so the check below shows that opening a file drops the bookmarks of the
    // document before it.
    editor.setBookmark(3, {1, 1});
    openWith(u"page.html"_qs, "<p>a</p>\n\xC3\xA4");
    // The editor holds CR LF whatever the file has: the lone LF comes out as "\r\n", while
    // app.format remembers LF for the next save. The backup keeps the raw bytes of the file.
    EXPECT_EQ(editor.text(), u"<p>a</p>\r\n\u00e4"_qs);
    EXPECT_EQ(editor.selStart(), 0);
    EXPECT_FALSE(editor.modified());
    EXPECT_FALSE(editor.bookmark(3).set);
    EXPECT_EQ(app.fileName, path(u"page.html"_qs));
    EXPECT_EQ(app.format, (TextFormat{Encoding::Utf8, false, LineEnd::Lf}));
    EXPECT_EQ(read(u"page.BAK"_qs), QByteArray("<p>a</p>\n\xC3\xA4"));

    // Changed elsewhere and opened again, or its namesake page.htm opened: the
    // first copy stays.
    openWith(u"page.html"_qs, "second");
    // page.htm and page.html share the backup name page.BAK. Since that file exists by now,
    // neither "second" nor "third" may replace the first copy.
    openWith(u"page.htm"_qs, "third");
    EXPECT_EQ(read(u"page.BAK"_qs), QByteArray("<p>a</p>\n\xC3\xA4"));

    openWith(u"notes"_qs, "n");
    EXPECT_EQ(read(u"notes.BAK"_qs), QByteArray("n"));
    EXPECT_TRUE(ui.shown().isEmpty());
}

// A large document opens unwrapped with a notice; the next ordinary one is wrapped
// again, unless the user chose wrap off or on in between.
TEST_F(Documents, LargeDocumentsOpenUnwrappedAndOrdinaryOnesWrapAgain) {
    // One character past the limit against exactly the limit: kWrapLimit characters still wrap,
    // kWrapLimit + 1 do not. Each 'x' is one byte and one character, so the two counts agree.
    const QByteArray large(kWrapLimit + 1, 'x');
    const QByteArray limit(kWrapLimit, 'x');
    openWith(u"big.html"_qs, large);
    EXPECT_FALSE(editor.wordWrap());
    EXPECT_EQ(app.statusWordWrap, u"WW=off"_qs);
    EXPECT_EQ(ui.messages(), QStringList{largeDocumentNotice(app.language)});
    openWith(u"big2.html"_qs, large); // already unwrapped: nothing to tell
    EXPECT_EQ(ui.messages().size(), 1);
    openWith(u"limit.html"_qs, limit);
    EXPECT_TRUE(editor.wordWrap());
    EXPECT_EQ(app.statusWordWrap, u"WW=on"_qs);

    // The user's choice stays: wrap on for a large page, off for an ordinary one.
    openWith(u"big.html"_qs, large);
    // The open switched wrap off, so this toggle switches it on and makes it the user's choice,
    // which the next open of an ordinary page must leave alone.
    toggleWordWrap(ctx);
    EXPECT_TRUE(editor.wordWrap());
    openWith(u"limit.html"_qs, limit);
    EXPECT_TRUE(editor.wordWrap());
    openWith(u"big.html"_qs, large);
    // The large page opened unwrapped again, so the first toggle gives on and the second off. Wrap
    // is off as before, but now by the user's choice, and so the ordinary page that follows is not
    // wrapped again.
    toggleWordWrap(ctx);
    toggleWordWrap(ctx);
    openWith(u"limit.html"_qs, limit);
    EXPECT_FALSE(editor.wordWrap());
    EXPECT_EQ(app.statusWordWrap, u"WW=off"_qs);
}

// A minified page: its line makes typing slow, which the notice says each time the page
// is opened, with the command that breaks the line up.
TEST_F(Documents, ALineOfAMillionCharactersIsToldWithTheWayOut) {
    // The piece has 8 characters, so kSlowLineLength / 8 copies without a line break make a single
    // line of that length, rounded down to a multiple of 8.
    const QByteArray minified = QByteArray("<p>x</p>").repeated(kSlowLineLength / 8);
    openWith(u"min.html"_qs, minified);
    // The two flags choose the parts of the notice: the first that wrap was switched off, the
    // second that a line is slow to type in. Both hold here; at the second open wrap is off
    // already and the first is false.
    ASSERT_EQ(ui.messages(), QStringList{largeDocumentNotice(app.language, true, true)});
    EXPECT_TRUE(ui.messages().first().contains(message(153, app.language)));
    openWith(u"min.html"_qs, minified); // wrap is off already: only the line is told
    EXPECT_EQ(ui.messages().last(), largeDocumentNotice(app.language, false, true));
    // The same tags with a line break after each: the text is longer than before but has no long
    // line, and wrap is still off, so there is nothing to tell and the count stays at 2.
    openWith(u"split.html"_qs, QByteArray("<p>x</p>\r\n").repeated(kSlowLineLength / 8));
    EXPECT_EQ(ui.messages().size(), 2);
}

TEST_F(Documents, BackupNamesAndHighlighters) {
    // The last suffix of the file name is exchanged, so x.tar.gz gives x.tar.BAK. A dot in a
    // directory name or at the start of the file name begins no suffix: there .BAK is appended. A
    // name that ends in a dot does not get a second one.
    const std::vector<std::pair<QString, QString>> backups = {
        {u"/d/page.html"_qs, u"/d/page.BAK"_qs},      {u"/d/notes"_qs, u"/d/notes.BAK"_qs},
        {u"/d/a.b/notes"_qs, u"/d/a.b/notes.BAK"_qs}, {u"/d/x.tar.gz"_qs, u"/d/x.tar.BAK"_qs},
        {u"/d/.htaccess"_qs, u"/d/.htaccess.BAK"_qs}, {u"/d/page."_qs, u"/d/page.BAK"_qs},
    };
    for (const auto& [file, backup] : backups)
        EXPECT_EQ(backupFileName(file), backup) << file.toStdString();

    using H = Highlighter;
    // The last suffix decides, in any case of letters: x.js.bak is not JavaScript, and the .css of
    // a directory does not count. A missing or unknown suffix falls back to HTML.
    const std::vector<std::pair<QString, H>> highlighters = {
        {u"/d/style.CSS"_qs, H::Css}, {u"/d/script.JS"_qs, H::JavaScript},
        {u"/d/page.HTM"_qs, H::Html}, {u"/d/feed.xml"_qs, H::Xml},
        {u"/d/index.PhP"_qs, H::Php}, {u"/d/readme.txt"_qs, H::Html},
        {u"/d/notes"_qs, H::Html},    {u"/d/x.css/notes"_qs, H::Html},
        {u"/d/x.js.bak"_qs, H::Html},
    };
    for (const auto& [file, h] : highlighters)
        EXPECT_EQ(highlighterForPath(file), h) << file.toStdString();

    openWith(u"style.CSS"_qs, "p {}");
    EXPECT_EQ(app.highlighter, H::Css);
}

TEST_F(Documents, FailedBackupIsReportedAndTheDocumentStaysOpen) {
    // 255 characters: the longest name, so its backup name cannot exist.
    const QString name = QString(253, u'n') + u".h"_qs;
    openWith(name, "text");
    EXPECT_EQ(editor.text(), u"text"_qs);
    EXPECT_EQ(app.fileName, path(name));
    EXPECT_EQ(ui.messages(), QStringList{msg(23)});
}

TEST_F(Documents, FailedOpenKeepsTheCurrentDocument) {
    // A lone \xE9 is not valid UTF-8, so this file is read as Windows-1252. Its format thus
    // differs from that of a new document, and a failed open that reset the format would be
    // noticed below.
    openWith(u"old.html"_qs, "caf\xE9");
    editor.setText(u"edited"_qs);
    editor.setBookmark(2, {1, 3});
    const TextFormat format = app.format;
    // The length is given because the constructor would otherwise stop at the zero byte and write
    // just "a". That byte is what makes the open refuse the file.
    write(u"binary.css"_qs, QByteArray("a\0b", 3));

    // Three ways to fail: content that is not text, a directory, and a file that does not exist.
    // The suffixes .css and .js would also give away a highlighter chosen before the open had
    // succeeded.
    for (const QString& bad : {path(u"binary.css"_qs), dir.path(), path(u"missing.js"_qs)}) {
        SCOPED_TRACE(bad.toStdString());
        EXPECT_FALSE(performFileOpen(ctx, bad));
        ASSERT_FALSE(ui.messages().isEmpty());
        EXPECT_TRUE(ui.messages().last().startsWith(msg(22) + bad + u'\n'));
        // The system's reason follows on a line of its own. Its wording is not fixed here, only
        // that there is some.
        EXPECT_GT(ui.messages().last().size(), (msg(22) + bad + u'\n').size());
        EXPECT_EQ(editor.text(), u"edited"_qs);
        EXPECT_TRUE(editor.modified());
        EXPECT_TRUE(editor.bookmark(2).set);
        EXPECT_EQ(app.fileName, path(u"old.html"_qs));
        EXPECT_EQ(app.format, format);
        EXPECT_EQ(app.highlighter, Highlighter::Html);
    }
}

TEST_F(Documents, GeneratorStamp) {
    const QString tag = u"<meta name=GENERATOR content=Brelto>"_qs;
    struct Case {
        const char* name;
        QString before;
        QString after;
    };
    // The stamp replaces the first generator tag whole, from "<meta" to its ">", whatever its
    // quotes, case or content. Without such a tag it goes in front of the first closing head,
    // which is written back in lower case: "</HEAD>" becomes the tag, a line break and "</head>".
    // A tag without its ">" has no known end, so the text is left as it is.
    const std::vector<Case> cases = {
        {"bare form, any case and content",
         u"<HEAD><Meta Name=Generator Content=\"X 1\"></HEAD>"_qs,
         u"<HEAD>"_qs + tag + u"</HEAD>"_qs},
        {"quoted form of the template", u"<meta name=\"generator\" content=\"Corvane\">\r\n"_qs,
         tag + u"\r\n"_qs},
        {"only the first of two", u"<meta name=\"generator\" a><meta name=generator b>"_qs,
         tag + u"<meta name=generator b>"_qs},
        {"umlauts before it keep their place", u"\u00c4\u00d6<META NAME=GENERATOR>"_qs,
         u"\u00c4\u00d6"_qs + tag},
        {"none: before the first closing head", u"<head>\r\n</HEAD></head>"_qs,
         u"<head>\r\n"_qs + tag + u"\r\n</head></head>"_qs},
        {"no closing bracket: unchanged", u"<meta name=generator content=x"_qs,
         u"<meta name=generator content=x"_qs},
        {"neither tag nor head: unchanged", u"<p>x</p>"_qs, u"<p>x</p>"_qs},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        editor.setText(c.before);
        SetGeneratorMeta(editor);
        EXPECT_EQ(editor.text(), c.after);
    }
}

TEST_F(Documents, SaveStampsAndWritesTheFileAsItWasRead) {
    // Windows-1252 with CR LF and an old generator line.
    openWith(u"page.html"_qs, "<html><head>\r\n<meta name=generator content=old>\r\n</head>\xE9");
    editor.setText(editor.text() + u"!"_qs);
    ASSERT_TRUE(fileSave(ctx));
    EXPECT_EQ(read(u"page.html"_qs),
              QByteArray("<html><head>\r\n<meta name=GENERATOR content=Brelto>\r\n</head>\xE9!"));
    EXPECT_FALSE(editor.modified());
    // The stamp is an edit of its own that undo takes back.
    editor.undo();
    // One undo takes back the stamp and nothing more: the old generator line returns, and the "!"
    // typed before the save is still there.
    EXPECT_EQ(editor.text(),
              u"<html><head>\r\n<meta name=generator content=old>\r\n</head>\u00e9!"_qs);

    // UTF-16 with a stamp already in place: saving writes the very same bytes.
    QByteArray utf16("\xFF\xFE");
    // \xFF\xFE is the little-endian mark, so each ASCII character is written low byte first: "<"
    // becomes 3C 00. The loop runs over the 38 characters without the literal's closing zero.
    for (const char c : QByteArray("<meta name=GENERATOR content=Brelto>\r\n"))
        utf16.append(c).append('\0');
    openWith(u"wide.html"_qs, utf16);
    editor.setModified(true);
    ASSERT_TRUE(fileSave(ctx));
    EXPECT_EQ(read(u"wide.html"_qs), utf16);
    EXPECT_TRUE(ui.shown().isEmpty());
}

TEST_F(Documents, SaveOfAnEmptyEditorDoesNothing) {
    EXPECT_FALSE(fileSave(ctx));
    // msg(0) is the name of a document that has no file yet. Even then an empty editor brings up
    // no Save As dialog; the save just returns false.
    app.fileName = msg(0);
    EXPECT_FALSE(fileSave(ctx));
    EXPECT_TRUE(ui.shown().isEmpty());
}

TEST_F(Documents, FailedSaveKeepsTheChangesAndTheFileAndSaysWhyInTheWindowsLanguage) {
    openWith(u"page.html"_qs, "original", u"changed"_qs);
    // Holds to the end of the test, so the save started by the exit below fails as well.
    const ScopedFileWriteCalls full(fullDisk());
    for (const int language : {kEnglish, kGerman}) {
        app.language = language;
        EXPECT_FALSE(fileSave(ctx));
        EXPECT_TRUE(editor.modified());
        EXPECT_EQ(editor.text(), u"changed"_qs);
        EXPECT_EQ(read(u"page.html"_qs), QByteArray("original"));
        EXPECT_EQ(ui.messages().last(),
                  msg(24) + path(u"page.html"_qs) + u'\n' + writeErrorText(ENOSPC, language));
    }
    // The loop ended with German, so the last message must give the reason for ENOSPC in that
    // language.
    EXPECT_TRUE(ui.messages().last().endsWith(u"(Kein Speicherplatz mehr auf dem Gerät)."_qs));
    // Exit still asks, and a Yes whose save fails keeps the window open.
    ui.addAnswer(Answer::Yes);
    // The Yes is used up, the save fails, and the exit has to stop there: going on would lose
    // "changed", which is in no file.
    fileExit(ctx);
    EXPECT_EQ(ui.closeRequests, 0);
    EXPECT_FALSE(ui.unanswered());
}

TEST_F(Documents, NewDocumentFromTheTemplateThenSaveAsThenSave) {
    ui.addAnswer(Answer::Yes); // "New HTML doc?"
    fileNew(ctx);
    EXPECT_EQ(app.fileName, msg(0));
    EXPECT_TRUE(editor.modified());
    // No field is scripted, so the dialog returns its defaults and the page begins with
    // DocTypeText(1). The generator line is still the template's own; Save As leaves it, and the
    // first plain save replaces it with the stamp.
    const QString expected =
        DocTypeText(1) +
        u"\r\n<html>\r\n<head>\r\n"
        "<meta http-equiv=\"content-type\" content=\"text/html; charset=UTF-8\">\r\n"
        "<meta name=\"generator\" content=\"Corvane\">\r\n<title>Untitled</title>\r\n</head>\r\n"
        "<body background=\"background.jpg\" bgcolor=\"#FFFFFF\" text=\"#000000\" "
        "link=\"#FF9966\" vlink=\"#FF9900\" alink=\"#800080\">\r\n\r\n</body>\r\n</html>"_qs;
    EXPECT_EQ(editor.text(), expected);
    // Entry 0 is the question, entry 1 the dialog that a Yes brings up.
    EXPECT_EQ(ui.shown().at(1).text, u"TFormDocType"_qs);
    EXPECT_EQ(app.state<DocTypeModel>().Language, app.language);

    // Save As: no stamp; a new document is UTF-8 without a mark, with LF.
    ui.addFile(path(u"a.html"_qs));
    ASSERT_TRUE(fileSaveAs(ctx));
    // A file dialog is recorded as the folder it starts in, a "|" and the name it suggests. A
    // document without a file starts in the home directory.
    EXPECT_EQ(ui.shown().last().text, QDir::homePath() + u"|Untitled"_qs);
    EXPECT_EQ(QString::fromUtf8(read(u"a.html"_qs)),
              QString(expected).replace(u"\r\n"_qs, u"\n"_qs));
    EXPECT_EQ(app.fileName, path(u"a.html"_qs));
    EXPECT_FALSE(editor.modified());

    ASSERT_TRUE(fileSave(ctx));
    const QString saved = QString::fromUtf8(read(u"a.html"_qs));
    // One in all, in any case of letters: the stamp has taken the place of the template's line and
    // was not added beside it.
    EXPECT_EQ(saved.count(u"generator"_qs, Qt::CaseInsensitive), 1);
    EXPECT_TRUE(saved.contains(u"\n<meta name=GENERATOR content=Brelto>\n<title>"_qs));
    EXPECT_FALSE(ui.unanswered());
}

// A new page is stored in the charset its meta line declares, so a browser that
// reads it by that charset gets back what was typed.
TEST_F(Documents, NewPageIsStoredInTheCharsetItDeclares) {
    const struct {
        const char* charset;
        QString typed;
        // The literals are split because a hex escape takes in every hex digit that follows it:
        // "\x9Fe" would be read as one value too large for a char, not as the byte 9F and an "e".
        QByteArray stored; // the typed text's bytes in the file
        bool asked;        // the charset cannot hold it: save as UTF-8 instead?
    } cases[] = {
        {"UTF-8", u"Grüße →"_qs,
         "Gr\xC3\xBC\xC3\x9F"
         "e \xE2\x86\x92",
         false},
        {"ISO-8859-1", u"Grüße €"_qs,
         "Gr\xFC\xDF"
         "e \x80",
         false},
        {"Windows-1252", u"Grüße"_qs,
         "Gr\xFC\xDF"
         "e",
         false},
        {"ISO-8859-2", u"Łódź"_qs,
         "\xA3\xF3"
         "d\xBC",
         false},
        {"Windows-1251", u"Жук"_qs, "\xC6\xF3\xEA", false},
        {"ISO-8859-7", u"Grüße"_qs,
         "\xEF\xBB\xBF"
         "Gr\xC3\xBC\xC3\x9F"
         "e",
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.charset);
        app.settings.charset = QString::fromLatin1(c.charset);
        // Keeps fileNew from asking about the last round's page first, which would use up the Yes
        // meant for the new one.
        editor.setModified(false);
        ui.addAnswer(Answer::Yes); // "New HTML doc?"
        fileNew(ctx);
        // An empty selection just before "</body>" is an insertion point, so replaceSelection adds
        // the typed text there and removes nothing.
        editor.select(editor.text().indexOf(u"</body>"_qs), 0);
        editor.replaceSelection(c.typed);
        if (c.asked) ui.addAnswer(Answer::Yes); // save as UTF-8
        const QString name = QString::fromLatin1(c.charset) + u".html"_qs;
        ui.addFile(path(name));
        ASSERT_TRUE(fileSaveAs(ctx));
        const QByteArray bytes = read(name);
        // Holds for the page saved as UTF-8 too: its meta line still names ISO-8859-7, and the
        // mark at the start of the file is what tells a browser the real encoding.
        EXPECT_TRUE(bytes.contains("charset=" + QByteArray(c.charset) + "\"")) << bytes.constData();
        // The expected mark is cut off, as it stands at the start of the file and not in front of
        // the typed text; the check after this one looks for it there.
        EXPECT_TRUE(
            bytes.contains(c.stored.startsWith("\xEF\xBB\xBF") ? c.stored.sliced(3) : c.stored));
        EXPECT_EQ(bytes.startsWith("\xEF\xBB\xBF"), c.asked);
        EXPECT_FALSE(ui.unanswered());
    }
}

TEST_F(Documents, NewDocumentTypeChoices) {
    const QString xhtmlStart = u"\r\n<html xmlns=\"http://www.w3.org/1999/xhtml\">\r\n<head>"_qs;
    ui.addAnswer(Answer::Yes);
    ui.setField(u"RadioGroup1"_qs, u"1"_qs);
    ui.setField(u"RadioGroup2"_qs, u"1"_qs);
    fileNew(ctx);
    EXPECT_TRUE(editor.text().startsWith(DocTypeText(12) + xhtmlStart));

    // Cancelling every dialog is a setting of the whole script, so this part gets a TestUi of its
    // own over the same editor and state.
    TestUi cancelling;
    CommandContext c2{editor, cancelling, app};
    cancelling.addAnswer(Answer::Yes);
    cancelling.setCancelDialogs(true);
    editor.setModified(false); // no save prompt
    fileNew(c2);
    // Cancelling the type dialog does not call off the new page. It is made without a document
    // type, and DType ends at 0 instead of keeping the choice made above.
    EXPECT_TRUE(editor.text().startsWith(u"<html>\r\n<head>\r\n"_qs));
    EXPECT_EQ(app.state<DocTypeModel>().DType, 0);
}

TEST_F(Documents, NewAnsweredNoLeavesOneUnmodifiedBlank) {
    openWith(u"style.css"_qs, "p {}");
    // Format, highlighter and bookmark are all moved away from their defaults, so each check below
    // fails if fileNew forgets to reset that one.
    app.format = {Encoding::Utf16BE, true, LineEnd::CrLf};
    editor.setBookmark(1, {1, 1});
    ui.addAnswer(Answer::No);
    fileNew(ctx);
    EXPECT_EQ(editor.text(), u" "_qs);
    EXPECT_FALSE(editor.modified());
    EXPECT_EQ(app.fileName, msg(0));
    EXPECT_EQ(app.format, TextFormat{});
    EXPECT_EQ(app.highlighter, Highlighter::Html);
    EXPECT_FALSE(editor.bookmark(1).set);
    // The document was not modified, so the question about the new page is the only one; a save
    // prompt would stand before it.
    EXPECT_EQ(ui.messages(), QStringList{msg(198)});
}

TEST_F(Documents, NewAsksBeforeItReplacesChanges) {
    editor.setText(u"my work"_qs);
    ui.addAnswer(Answer::Cancel);
    fileNew(ctx);
    EXPECT_EQ(editor.text(), u"my work"_qs);
    // A document without a file is still named in the prompt. The Cancel ends the command, so the
    // question about the new page does not follow, and saveCancelled tells callers why.
    EXPECT_EQ(ui.messages(), QStringList{msg(21) + u" untitled.html"_qs});
    EXPECT_TRUE(app.saveCancelled);
}

TEST_F(Documents, FramesetPageReplacesTheDocumentAfterTheSavePrompt) {
    openWith(u"style.css"_qs, "p {}", u"my work"_qs);
    app.format = {Encoding::Utf16BE, true, LineEnd::CrLf};
    editor.setBookmark(2, {1, 1});
    // The expected page comes from the untouched frames model. No field is scripted for the
    // dialog, so accepting it must lead to the same page.
    const QString page = BuildFrameSeite(app.state<TFormFrames>());

    // Cancel at the prompt, and a Yes whose save writes nothing, keep the document.
    for (const bool fullDiskOnYes : {false, true}) {
        TestUi asked;
        CommandContext c{editor, asked, app};
        asked.addAnswer(fullDiskOnYes ? Answer::Yes : Answer::Cancel);
        {
            // The full disk matters for the Yes round alone: the save fails, and the command must
            // treat that like a Cancel. The scope ends before the checks.
            const ScopedFileWriteCalls full(fullDisk());
            Frameset1Click(c);
        }
        EXPECT_EQ(asked.messages().first(), msg(21) + u" style.css"_qs);
        EXPECT_EQ(editor.text(), u"my work"_qs);
        EXPECT_EQ(app.fileName, path(u"style.css"_qs));
        EXPECT_TRUE(editor.bookmark(2).set);
        EXPECT_EQ(read(u"style.css"_qs), QByteArray("p {}"));
    }

    // Cancel in the dialog asks nothing.
    TestUi cancelling;
    cancelling.setCancelDialogs(true);
    CommandContext c2{editor, cancelling, app};
    Frameset1Click(c2);
    // The dialog comes before the save prompt, so leaving it costs no question even though the
    // document is modified.
    EXPECT_EQ(cancelling.shown().size(), 1); // the dialog only
    EXPECT_EQ(editor.text(), u"my work"_qs);

    // No: the page is a new untitled, modified HTML document with nothing to undo.
    ui.addAnswer(Answer::No);
    Frameset1Click(ctx);
    EXPECT_EQ(editor.text(), page);
    EXPECT_TRUE(editor.modified());
    EXPECT_EQ(app.fileName, msg(0));
    EXPECT_EQ(app.format, TextFormat{});
    EXPECT_EQ(app.highlighter, Highlighter::Html);
    EXPECT_FALSE(editor.bookmark(2).set);
    // The frameset page starts an undo history of its own, as an opened file does, so "my work"
    // cannot come back under the new name.
    editor.undo();
    EXPECT_EQ(editor.text(), page);
    EXPECT_FALSE(ui.unanswered());
}

TEST_F(Documents, SaveAsAskBeforeOverwritingAndTxtIsAnExport) {
    openWith(u"page.html"_qs, "x", u"\u00e4\u20ac\u4e2d\r\nb"_qs);
    write(u"other.html"_qs, "keep");

    ui.addFile(path(u"other.html"_qs));
    // Answers the question whether other.html may be overwritten; Cancel must leave its bytes
    // alone.
    ui.addAnswer(Answer::Cancel);
    EXPECT_FALSE(fileSaveAs(ctx));
    EXPECT_EQ(read(u"other.html"_qs), QByteArray("keep"));
    EXPECT_EQ(ui.messages().last(), msg(25) + u" other.html"_qs);
    EXPECT_EQ(ui.shown().first().text, dir.path() + u"|page.html"_qs);

    // A .txt name: plain Windows-1252 text with every line ended; the document
    // keeps its name and stays modified.
    ui.addFile(path(u"readme.TXT"_qs));
    ui.addAnswer(Answer::No); // "?" for what Windows-1252 lacks
    EXPECT_TRUE(fileSaveAs(ctx));
    // In Windows-1252 ä is E4, the euro sign 80, and the Chinese character becomes "?". The last
    // line "b" gains a line end, which the HTML save further down does not add.
    EXPECT_EQ(read(u"readme.TXT"_qs), QByteArray("\xE4\x80?\nb\n"));
    EXPECT_EQ(app.fileName, path(u"page.html"_qs));
    EXPECT_TRUE(editor.modified());

    ui.addFile(path(u"other.html"_qs));
    // Accepts the overwriting. No second question follows, because this save is in UTF-8, the
    // document's own encoding, which holds all of its characters.
    ui.addAnswer(Answer::Ok);
    EXPECT_TRUE(fileSaveAs(ctx));
    EXPECT_EQ(read(u"other.html"_qs), QByteArray("\xC3\xA4\xE2\x82\xAC\xE4\xB8\xAD\nb"));
    EXPECT_EQ(app.fileName, path(u"other.html"_qs));
    EXPECT_FALSE(editor.modified());
    EXPECT_FALSE(ui.unanswered());
}

TEST_F(Documents, ExportsWriteTheirEncodingAndLeaveTheDocumentAlone) {
    openWith(u"page.html"_qs, "x", u"\u00e4"_qs);
    ui.addFile(path(u"u.html"_qs));
    exportUtf8(ctx);
    // The export puts a mark in front although the document itself has none: it has its own format
    // and does not look at app.format.
    EXPECT_EQ(read(u"u.html"_qs), QByteArray("\xEF\xBB\xBF\xC3\xA4"));
    EXPECT_EQ(ui.shown().first().text, dir.path() + u"|page.html"_qs);
    ui.addFile(path(u"a.txt"_qs));
    exportAscii(ctx);
    EXPECT_EQ(read(u"a.txt"_qs), QByteArray("\xE4"));
    // The changes are still not in page.html, so the save prompt must still come.
    EXPECT_EQ(app.fileName, path(u"page.html"_qs));
    EXPECT_TRUE(editor.modified());

    editor.setText(u"\u4e2d"_qs);
    ui.addFile(path(u"a.txt"_qs));
    ui.addAnswer(Answer::Cancel); // overwrite a.txt?
    exportAscii(ctx);
    EXPECT_EQ(read(u"a.txt"_qs), QByteArray("\xE4"));
    ui.addFile(path(u"a.txt"_qs));
    // Two questions in this order: first whether to overwrite a.txt, then what to do with the
    // character that does not fit.
    ui.addAnswer(Answer::Ok);
    ui.addAnswer(Answer::No); // "?" for what Windows-1252 lacks
    exportAscii(ctx);
    EXPECT_EQ(read(u"a.txt"_qs), QByteArray("?"));

    editor.setText(u"  \r\n"_qs);
    exportUtf8(ctx); // blank: no dialog
    // The last entry is still the question of the export before; a dialog for the blank text would
    // have added a "save-file" entry.
    EXPECT_EQ(ui.shown().last().kind, u"question"_qs);
}

TEST_F(Documents, SaveEncodingSettingWritesWithoutTheStamp) {
    openWith(u"page.html"_qs, "<head></head>\n", u"<head></head>\r\n\u00e4"_qs);
    app.settings.saveEncoding = u"UTF-8"_qs;
    ASSERT_TRUE(fileSave(ctx));
    // With the encoding set, the file gets a mark and no stamp, though the text has a head that
    // could take one.
    EXPECT_EQ(read(u"page.html"_qs), QByteArray("\xEF\xBB\xBF<head></head>\n\xC3\xA4"));
    EXPECT_FALSE(editor.modified());

    editor.setText(u"<head></head>"_qs);
    // Blanks around the word are ignored, and it means the same as no setting: the stamp is back
    // and the mark is gone. The save before did not change the document's own format, which is
    // still UTF-8 without a mark, with LF.
    app.settings.saveEncoding = u" Default "_qs;
    ASSERT_TRUE(fileSave(ctx));
    EXPECT_EQ(read(u"page.html"_qs),
              QByteArray("<head><meta name=GENERATOR content=Brelto>\n</head>"));
}

TEST_F(Documents, CharactersWindows1252CannotHoldAreTheUsersChoice) {
    openWith(u"page.html"_qs, "caf\xE9", u"caf\u00e9 \u4e2d"_qs);
    const QString question = u"The document holds characters that Windows-1252 cannot store. "
                             "Save it as UTF-8 instead?"_qs;

    // The three answers are tried on one document, from the one that writes nothing to the one
    // that changes its format. After No the file has "?" but the editor keeps the real character,
    // so the Yes that follows can still store it.
    ui.addAnswer(Answer::Cancel);
    EXPECT_FALSE(fileSave(ctx));
    EXPECT_EQ(ui.messages().last(), question);
    EXPECT_EQ(read(u"page.html"_qs), QByteArray("caf\xE9"));
    EXPECT_TRUE(editor.modified());

    ui.addAnswer(Answer::No);
    EXPECT_TRUE(fileSave(ctx));
    EXPECT_EQ(read(u"page.html"_qs), QByteArray("caf\xE9 ?"));
    EXPECT_EQ(app.format.encoding, Encoding::Windows1252);

    ui.addAnswer(Answer::Yes);
    EXPECT_TRUE(fileSave(ctx));
    EXPECT_EQ(read(u"page.html"_qs), QByteArray("\xEF\xBB\xBF"
                                                "caf\xC3\xA9 \xE4\xB8\xAD"));
    // Yes changes the document's format for good, which is why the save after it has nothing left
    // to ask.
    EXPECT_EQ(app.format, (TextFormat{Encoding::Utf8, true, LineEnd::Lf}));
    EXPECT_EQ(ui.messages().size(), 3);
    EXPECT_TRUE(fileSave(ctx)); // no further question
    EXPECT_EQ(ui.messages().size(), 3);
}

// Every way to Windows-1252 asks before "?" replaces what it cannot hold.
TEST_F(Documents, AsciiWritesAskBeforeTheyLoseCharacters) {
    const QString lossyQuestion = u"The document holds characters that Windows-1252 cannot "
                                  "store. Save it as UTF-8 instead?"_qs;
    struct Way {
        const char* name;
        std::function<bool()> run;
        QString file;
        bool isTheDocument; // its modified flag follows an accepted write
        QByteArray ending;  // plain text ends its last line
    };
    // Each way is run with each answer below. The first writes the document itself, the other two
    // write copies, so the copies must leave the modified flag set even when they succeed.
    const std::vector<Way> ways = {
        {"save with the ASCII setting",
         [this] {
             app.settings.saveEncoding = u"ASCII"_qs;
             const bool saved = fileSave(ctx);
             // Cleared again because the settings outlast the round; the ways after this one must
             // reach Windows-1252 without it.
             app.settings.saveEncoding.clear();
             return saved;
         },
         u"page.html"_qs,
         true,
         {}},
        {"Save as ASCII file",
         [this] {
             ui.addFile(path(u"a.htm"_qs));
             exportAscii(ctx);
             return true;
         },
         u"a.htm"_qs,
         false,
         {}},
        {"Save As *.txt",
         [this] {
             ui.addFile(path(u"a.txt"_qs));
             return fileSaveAs(ctx);
         },
         u"a.txt"_qs, false, "\n"},
    };
    struct Answered {
        Answer answer;
        QByteArray written; // empty: nothing
    };
    const std::vector<Answered> answers = {
        {Answer::Cancel, {}},
        {Answer::No, "caf\xE9 ?"},
        {Answer::Yes, "\xEF\xBB\xBF"
                      "caf\xC3\xA9 \xE4\xB8\xAD"},
    };
    for (const Way& way : ways) {
        for (const Answered& a : answers) {
            SCOPED_TRACE(std::string(way.name) + ", answer " + std::to_string(int(a.answer)));
            // Files of an earlier round would bring up the overwrite question, which would use up
            // the answer meant for the lossy one. They would also hide that a Cancel wrote
            // nothing.
            QFile::remove(path(u"a.htm"_qs));
            QFile::remove(path(u"a.txt"_qs));
            openWith(u"page.html"_qs, "old", u"caf\u00e9 \u4e2d"_qs);
            ui.addAnswer(a.answer);
            way.run();
            EXPECT_EQ(ui.messages().last(), lossyQuestion);
            EXPECT_FALSE(ui.unanswered());
            const QByteArray before = way.isTheDocument ? QByteArray("old") : "<missing>";
            // After Cancel the document's file still has "old" and a copy does not exist.
            // Otherwise the bytes are those of the answer, plus a line end for *.txt: No gives
            // "caf\xE9 ?\n" there.
            EXPECT_EQ(read(way.file), a.written.isEmpty() ? before : a.written + way.ending);
            EXPECT_EQ(editor.modified(), !(way.isTheDocument && !a.written.isEmpty()));
        }
    }
}

TEST_F(Documents, SavePromptAnswers) {
    // No: the pending open goes on without saving.
    openWith(u"page.html"_qs, "v1", u"v2"_qs);
    write(u"next.html"_qs, "next");
    ui.addAnswer(Answer::No);
    ui.addFile(path(u"next.html"_qs));
    fileOpen(ctx);
    EXPECT_EQ(ui.messages(), QStringList{msg(21) + u" page.html"_qs});
    // An entry of the open dialog is the folder alone, without a "|" and a name.
    EXPECT_EQ(ui.shown().last().text, dir.path()); // the open dialog starts in its folder
    EXPECT_EQ(editor.text(), u"next"_qs);
    EXPECT_EQ(read(u"page.html"_qs), QByteArray("v1"));

    // Yes: saved first, then opened.
    editor.setText(u"n2"_qs);
    ui.addAnswer(Answer::Yes);
    ui.addFile(path(u"page.html"_qs));
    fileOpen(ctx);
    // The text has no head and no generator tag, so the save adds no stamp and the file holds
    // exactly what was typed.
    EXPECT_EQ(read(u"next.html"_qs), QByteArray("n2"));
    EXPECT_EQ(app.fileName, path(u"page.html"_qs));
    EXPECT_FALSE(app.saveCancelled);
    EXPECT_FALSE(ui.unanswered());
}

TEST_F(Documents, AYesThatSavesNothingStopsThePendingCommand) {
    // Save fails: the open does not happen and the changes stay.
    openWith(u"page.html"_qs, "original", u"changed"_qs);
    ui.addAnswer(Answer::Yes);
    ui.addFile(path(u"other.html"_qs));
    {
        const ScopedFileWriteCalls full(fullDisk());
        fileOpen(ctx);
    }
    // The prompt, then the report of the failed save. There is no open dialog after them, and the
    // queued file name stays unused.
    EXPECT_EQ(shownKinds(), (QStringList{u"question"_qs, u"message"_qs}));
    EXPECT_EQ(editor.text(), u"changed"_qs);
    EXPECT_TRUE(editor.modified());

    // A new document whose Save As is cancelled: no exit.
    TestUi ui2;
    CommandContext c2{editor, ui2, app};
    // Turns the modified document into one without a file, so the Yes leads to Save As. ui2 has no
    // file name queued, which cancels that dialog, and the exit with it.
    app.fileName = msg(0);
    ui2.addAnswer(Answer::Yes);
    fileExit(c2);
    ASSERT_EQ(ui2.shown().size(), 2);
    EXPECT_EQ(ui2.shown().last().kind, u"save-file"_qs);
    EXPECT_EQ(ui2.closeRequests, 0);
    EXPECT_TRUE(app.saveCancelled);
    EXPECT_FALSE(mayDiscardDocument(c2)); // script empty: Cancel
}

TEST_F(Documents, ShowFileReplacesTheDocumentOnlyOnceItsChangesAreSaved) {
    write(u"other.html"_qs, "other");
    // An untitled document whose Save As is cancelled, and a file on a full disk: the
    // typed text stays, and so does its modified mark.
    app.fileName = msg(0);
    editor.setText(u"typed"_qs);
    editor.setModified(true);
    // No answer is queued because this command saves the changes without asking. An untitled
    // document still needs a name, and the Save As dialog is cancelled for lack of one.
    showFileFromMultiReplace(ctx, path(u"other.html"_qs));
    EXPECT_EQ(ui.shown().last().kind, u"save-file"_qs);
    EXPECT_EQ(editor.text(), u"typed"_qs);
    EXPECT_TRUE(editor.modified());
    EXPECT_EQ(app.fileName, msg(0));

    openWith(u"page.html"_qs, "original", u"changed"_qs);
    editor.setModified(true);
    {
        // Ends before the last part of the test, where the same call must be able to save.
        const ScopedFileWriteCalls full(fullDisk());
        showFileFromMultiReplace(ctx, path(u"other.html"_qs));
    }
    EXPECT_EQ(editor.text(), u"changed"_qs);
    EXPECT_TRUE(editor.modified());
    EXPECT_EQ(app.fileName, path(u"page.html"_qs));

    // Once the save went through, the chosen file opens.
    showFileFromMultiReplace(ctx, path(u"other.html"_qs));
    EXPECT_TRUE(read(u"page.html"_qs).contains("changed"));
    EXPECT_EQ(editor.text(), u"other"_qs);
    EXPECT_EQ(app.fileName, path(u"other.html"_qs));
}

TEST_F(Documents, ExitAndCloseAskEachTime) {
    editor.setText(u"text"_qs);
    ui.addAnswer(Answer::No);
    fileExit(ctx);
    EXPECT_EQ(ui.closeRequests, 1);
    // A close that Exit did not start asks again, since No left the document modified.
    ui.addAnswer(Answer::No);
    // No lets the window close but does not clear the modified flag, so the next close request
    // asks once more.
    EXPECT_TRUE(formCloseQuery(ctx));
    ui.addAnswer(Answer::Cancel);
    EXPECT_FALSE(formCloseQuery(ctx));
    EXPECT_EQ(editor.text(), u"text"_qs);
    EXPECT_EQ(ui.messages().size(), 3);

    ui.addAnswer(Answer::Cancel);
    fileExit(ctx);
    EXPECT_EQ(ui.closeRequests, 1);

    // Blank text or no changes: no question.
    editor.setText(u" \r\n\t"_qs);
    // Setting the text marked it as modified, but blanks and line breaks alone are not worth a
    // question. The second case is the reverse: real text without changes.
    EXPECT_TRUE(formCloseQuery(ctx));
    editor.setText(u"text"_qs);
    editor.setModified(false);
    fileExit(ctx);
    EXPECT_EQ(ui.closeRequests, 2);
    // Four questions for the four queued answers, so neither of the last two closes asked.
    EXPECT_EQ(ui.messages().size(), 4);
}

TEST_F(Documents, PrintTitleIsTheFileName) {
    editor.setText(u"<p>x</p>"_qs);
    filePrint(ctx);
    // The document has no file name at all here, and the print job still gets the name of an
    // untitled one.
    EXPECT_EQ(ui.printedTitle, msg(0));
    EXPECT_EQ(ui.printedText, u"<p>x</p>"_qs);
    openWith(u"page.html"_qs, "y");
    filePrint(ctx);
    // The bare file name, without its folder.
    EXPECT_EQ(ui.printedTitle, u"page.html"_qs);
}

TEST_F(Documents, OpenDialogStartsAtHomeForADocumentWithoutFile) {
    // The editor is empty, so no save prompt comes before the dialog.
    fileOpen(ctx); // cancelled: nothing changes
    EXPECT_EQ(ui.shown().last().text, QDir::homePath());
    app.language = kGerman;
    openWith(u"page.html"_qs, "x", u"y"_qs);
    ui.addAnswer(Answer::Cancel);
    fileOpen(ctx);
    // Two blanks after the colon: one ends the German message, the other is put between message
    // and file name. The entry is also the last one, so Cancel kept the open dialog from
    // appearing.
    EXPECT_EQ(ui.messages().last(), u"Änderungen speichern in:  page.html"_qs);
    EXPECT_EQ(shownKinds().last(), u"question"_qs);
    EXPECT_EQ(editor.text(), u"y"_qs);
}

} // namespace
} // namespace brelto
