/*
 * Checks the list of four recently used files: its order, its file on disk and the commands that
 * change it. The first test works on a bare RecentFiles; the others use a fixture with a temporary
 * data folder, an editor and a scripted user whose answers are queued before the command that asks
 * for them. Commands reach the list through app.state<RecentFiles>(), so the tests look there for
 * the effect and in listPath for what is stored. Entry 3 is the bottom menu item and is filled
 * first.
 */
#include "app/commands.h"
#include "app/recentfiles.h"

#include "../settings/tempconfig.h"
#include "app/documents.h"
#include "editor/textbuffer.h"
#include "kernel/appstate.h"
#include "kernel/language.h"
#include "kernel/scriptedinteraction.h"
#include "lang/messages.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace brelto {
namespace {

using test::readBytes;
using test::writeBytes;

// Keeps empty entries as empty captions, so a comparison checks the position of each name as well
// as the order.
QStringList namesOf(const RecentFiles& list) {
    QStringList names;
    for (const RecentFile& e : list.entries)
        names.append(e.name);
    return names;
}

struct OrderCase {
    const char* name;
    // Base names in the order of opening; the test adds the folder and ".html".
    QStringList opened;
    QStringList expected; // the four captions, first menu item first
};

TEST(RecentFileList, FillsFromTheBottomAndDropsTheOldest) {
    const std::vector<OrderCase> cases = {
        {"one file is the fourth item", {u"a"_qs}, {u""_qs, u""_qs, u""_qs, u"a.html"_qs}},
        {"the next the third", {u"a"_qs, u"b"_qs}, {u""_qs, u""_qs, u"b.html"_qs, u"a.html"_qs}},
        {"a listed file does not move",
         {u"a"_qs, u"b"_qs, u"c"_qs, u"d"_qs, u"b"_qs},
         {u"d.html"_qs, u"c.html"_qs, u"b.html"_qs, u"a.html"_qs}},
        {"a fifth comes first, the oldest goes",
         {u"a"_qs, u"b"_qs, u"c"_qs, u"d"_qs, u"e"_qs},
         {u"e.html"_qs, u"d.html"_qs, u"c.html"_qs, u"b.html"_qs}},
        {"and a sixth",
         {u"a"_qs, u"b"_qs, u"c"_qs, u"d"_qs, u"e"_qs, u"f"_qs},
         {u"f.html"_qs, u"e.html"_qs, u"d.html"_qs, u"c.html"_qs}},
        // Linux keeps a.html and A.html apart, so both are listed.
        {"another letter case is another file",
         {u"a"_qs, u"A"_qs},
         {u""_qs, u""_qs, u"A.html"_qs, u"a.html"_qs}},
    };
    for (const auto& c : cases) {
        // A new list for each case. For the fifth file the full list d, c, b, a moves down by one:
        // a drops out at the bottom and e takes the first place.
        RecentFiles list;
        for (const QString& base : c.opened)
            AddRecentFile(list, u"/home/user/site/"_qs + base + u".html"_qs);
        EXPECT_EQ(namesOf(list), c.expected) << c.name;
    }
    RecentFiles list;
    AddRecentFile(list, u"/p/x.html"_qs);
    // The caption is the last part of the path, while the entry keeps the full path for opening.
    EXPECT_EQ(list.entries[3], (RecentFile{u"x.html"_qs, u"/p/x.html"_qs}));
    // A path of nothing but spaces is ignored and takes up no entry.
    AddRecentFile(list, u"  "_qs);
    EXPECT_EQ(namesOf(list), (QStringList{u""_qs, u""_qs, u""_qs, u"x.html"_qs}));
    ClearRecentFiles(list);
    EXPECT_FALSE(list.hasAny());
}

// Records what the backup chooser was asked and picks the files a test names.
class PickingUi : public ScriptedInteraction {
public:
    // Returns the picks whatever the filter says, so a test can hand the command files that a real
    // chooser would not offer.
    QStringList chooseFilesToDelete(const QString& folder, const QString& filter,
                                    const QString& title, const QString& acceptLabel) override {
        chooserFolder = folder;
        chooserFilter = filter;
        chooserTitle = title;
        chooserAccept = acceptLabel;
        ++chooserCalls;
        return picks;
    }
    QStringList picks;
    QString chooserFolder;
    QString chooserFilter;
    QString chooserTitle;
    QString chooserAccept;
    int chooserCalls = 0;
};

class RecentFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before any command runs, since the list file is found through this folder.
        app.dataFolder = config.dataFolder();
        listPath = recentFilesPath(app.dataFolder);
        docs = config.filePath(u"docs"_qs);
        ASSERT_TRUE(QDir().mkpath(docs));
    }
    QString doc(const QString& name, const QByteArray& bytes = "<p>x</p>") {
        const QString path = docs + u'/' + name;
        // EXPECT and not ASSERT, because ASSERT returns without a value and so works only in void
        // functions.
        EXPECT_TRUE(writeBytes(path, bytes));
        return path;
    }

    test::TempConfig config;
    TextBuffer editor;
    PickingUi ui;
    AppState app;
    // Built from the three members above, so it must stay declared after them.
    CommandContext ctx{editor, ui, app};
    QString listPath;
    QString docs;
};

TEST_F(RecentFilesTest, OpeningAndSavingUnderANewNameRecordTheFile) {
    const QString a = doc(u"a.html"_qs);
    ASSERT_TRUE(performFileOpen(ctx, a));
    EXPECT_EQ(app.state<RecentFiles>().entries[3], (RecentFile{u"a.html"_qs, a}));
    const QString b = docs + u"/b.html"_qs;
    // Queues the name that the save dialog of fileSaveAs() will return.
    ui.addFile(b);
    ASSERT_TRUE(fileSaveAs(ctx));
    EXPECT_EQ(namesOf(app.state<RecentFiles>()),
              (QStringList{u""_qs, u""_qs, u"b.html"_qs, u"a.html"_qs}));
    // A new document is no file to remember.
    ui.addAnswer(Answer::No);
    fileNew(ctx);
    // A new document carries message 0 as its name, which is no path and must not get into the
    // list.
    EXPECT_EQ(app.fileName, message(0, app.language));
    EXPECT_EQ(namesOf(app.state<RecentFiles>()),
              (QStringList{u""_qs, u""_qs, u"b.html"_qs, u"a.html"_qs}));
}

TEST_F(RecentFilesTest, ListFileHoldsEightLinesAndSurvivesARestart) {
    AddRecentFile(app.state<RecentFiles>(), u"/p/a.html"_qs);
    AddRecentFile(app.state<RecentFiles>(), u"/p/\u7528\u6237 b.html"_qs); // not in Windows-1252
    ASSERT_EQ(SaveRecentFiles(app.state<RecentFiles>(), listPath), QString());
    // Four captions come first, then the four paths in the same order, each line ended by CR LF.
    // Empty entries keep their empty lines, or the later lines would move to other entries.
    EXPECT_EQ(readBytes(listPath),
              QByteArray("\r\n\r\n\xE7\x94\xA8\xE6\x88\xB7 b.html\r\na.html\r\n"
                         "\r\n\r\n/p/\xE7\x94\xA8\xE6\x88\xB7 b.html\r\n/p/a.html\r\n"));
    RecentFiles restarted;
    AddRecentFile(restarted, u"/from/the/command/line.html"_qs); // replaced, as before
    ASSERT_EQ(LoadRecentFiles(restarted, listPath), QString());
    EXPECT_EQ(restarted, app.state<RecentFiles>());

    // A list written in Windows-1252 still reads.
    ASSERT_TRUE(writeBytes(listPath, "\r\n\r\n\r\n\xE4.html\r\n\r\n\r\n\r\n/p/\xE4.html\r\n"));
    ASSERT_EQ(LoadRecentFiles(restarted, listPath), QString());
    EXPECT_EQ(restarted.entries[3], (RecentFile{u"\u00e4.html"_qs, u"/p/\u00e4.html"_qs}));
}

TEST_F(RecentFilesTest, ANameWithALineBreakOpensButIsNotListed) {
    ASSERT_TRUE(performFileOpen(ctx, doc(u"a.html"_qs)));
    // Such names are legal on Linux, but in a file with one name per line they would push the
    // lines after them out of place.
    for (const QString& name : {u"two\nlines.html"_qs, u"carriage\rreturn.html"_qs}) {
        ASSERT_TRUE(performFileOpen(ctx, doc(name)));
        // The document is open under its full name even though the list leaves it out.
        EXPECT_EQ(app.fileName, docs + u'/' + name);
    }
    EXPECT_EQ(namesOf(app.state<RecentFiles>()),
              (QStringList{u""_qs, u""_qs, u""_qs, u"a.html"_qs}));
    ASSERT_EQ(SaveRecentFiles(app.state<RecentFiles>(), listPath), QString());
    EXPECT_EQ(readBytes(listPath).count('\n'), 8);
    RecentFiles restarted;
    ASSERT_EQ(LoadRecentFiles(restarted, listPath), QString());
    EXPECT_EQ(restarted, app.state<RecentFiles>());
}

TEST_F(RecentFilesTest, ListFileIsTheOwnersAloneWhateverTheUmask) {
    // With a umask of 0 no permission bits are masked out, so the mode seen below is the one that
    // the save itself asked for.
    const mode_t saved = ::umask(0);
    AddRecentFile(app.state<RecentFiles>(), u"/p/a.html"_qs);
    const QString error = SaveRecentFiles(app.state<RecentFiles>(), listPath);
    ::umask(saved);
    // Checked only after the umask is back: a failed ASSERT leaves the test at once, and the umask
    // holds for the whole process.
    ASSERT_EQ(error, QString());
    EXPECT_EQ(test::modeOf(listPath), 0600u);
}

struct ListFileCase {
    const char* name;
    QByteArray bytes;
    QStringList names; // expected captions after loading
};

TEST_F(RecentFilesTest, OddListFilesStillStart) {
    const std::vector<ListFileCase> cases = {
        {"empty", "", {u""_qs, u""_qs, u""_qs, u""_qs}},
        {"fewer lines: the missing ones are empty",
         "a\nb\n\nd\n/a\n/b\n",
         {u"a"_qs, u"b"_qs, u""_qs, u"d"_qs}},
        {"more lines: the first eight count",
         "a\nb\nc\nd\n/a\n/b\n/c\n/d\nmore\nand more\n",
         {u"a"_qs, u"b"_qs, u"c"_qs, u"d"_qs}},
        {"a line of junk empties its entry",
         "a\nb\x01\nc\nd\n/a\n/b\n/c\n/d\n",
         {u"a"_qs, u""_qs, u"c"_qs, u"d"_qs}},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(writeBytes(listPath, c.bytes));
        RecentFiles list;
        EXPECT_EQ(LoadRecentFiles(list, listPath), QString()) << c.name;
        EXPECT_EQ(namesOf(list), c.names) << c.name;
    }

    // No list file, or one that cannot be read: the list in memory stays.
    RecentFiles list;
    AddRecentFile(list, u"/p/kept.html"_qs);
    const RecentFiles before = list;
    QFile::remove(listPath);
    // A missing file is the normal state at a first start and gives no error, unlike the file with
    // a zero byte below.
    EXPECT_EQ(LoadRecentFiles(list, listPath), QString());
    EXPECT_EQ(list, before);
    // The length is given because the zero byte would otherwise end the text after "a".
    ASSERT_TRUE(writeBytes(listPath, QByteArray("a\0b\n", 4)));
    EXPECT_FALSE(LoadRecentFiles(list, listPath).isEmpty());
    EXPECT_EQ(list, before);
}

TEST_F(RecentFilesTest, OpeningARecentFile) {
    const QString a = doc(u"a.html"_qs, "<p>a</p>");
    AddRecentFile(app.state<RecentFiles>(), a);
    AddRecentFile(app.state<RecentFiles>(), docs + u"/gone.html"_qs); // entry 2, no such file
    // Leaves unsaved text in the editor, so opening another file has to ask first.
    editor.setText(u"changed"_qs);

    // A file that is gone: nothing happens, not even the prompt, and it stays listed.
    openRecentFile(ctx, 2);
    // Past the four entries, so it must be turned down without reading the list.
    openRecentFile(ctx, 7);
    EXPECT_TRUE(ui.shown().isEmpty());
    EXPECT_EQ(app.state<RecentFiles>().entries[2].name, u"gone.html"_qs);

    // Cancel keeps the text, and the flag for a cancelled save must not stay set for a later
    // command.
    ui.addAnswer(Answer::Cancel);
    openRecentFile(ctx, 3);
    EXPECT_EQ(editor.text(), u"changed"_qs);
    EXPECT_FALSE(app.saveCancelled);

    ui.addAnswer(Answer::No);
    openRecentFile(ctx, 3);
    EXPECT_EQ(editor.text(), u"<p>a</p>"_qs);
    EXPECT_EQ(app.fileName, a);
    // a.html was already listed, so opening it again moves nothing, and the missing file keeps its
    // entry.
    EXPECT_EQ(namesOf(app.state<RecentFiles>()),
              (QStringList{u""_qs, u""_qs, u"gone.html"_qs, u"a.html"_qs}));
    EXPECT_EQ(ui.messages().size(), 2); // the two prompts, no error
}

TEST_F(RecentFilesTest, ForgettingTheList) {
    AddRecentFile(app.state<RecentFiles>(), u"/p/a.html"_qs);
    ASSERT_EQ(SaveRecentFiles(app.state<RecentFiles>(), listPath), QString());
    const CommandDef* command = findCommand(u"DelLastClick"_qs);
    // Checks both the lookup and the function, as calling an empty one would end the whole test
    // run.
    ASSERT_TRUE(command && command->run);
    command->run(ctx);
    EXPECT_FALSE(app.state<RecentFiles>().hasAny());
    // Clearing only the memory would not do: the names would come back from the file at the next
    // start.
    EXPECT_FALSE(QFileInfo::exists(listPath));
    // After a restart the list is empty.
    RecentFiles restarted;
    EXPECT_EQ(LoadRecentFiles(restarted, listPath), QString());
    EXPECT_FALSE(restarted.hasAny());
}

TEST_F(RecentFilesTest, BackupCleanUpDeletesOnlyOnYes) {
    // The chooser is expected to start in the folder of the current document, so the document
    // needs a path in docs.
    app.fileName = doc(u"page.html"_qs);
    const QStringList backups = {doc(u"page.BAK"_qs), doc(u"old.bak"_qs), doc(u"x.Bak"_qs)};
    const QString notABackup = doc(u"keep.html"_qs);
    // Two picks that the command has to drop by itself: one has another extension, the other does
    // not exist. Neither may turn up in the question.
    ui.picks = backups + QStringList{notABackup, docs + u"/missing.bak"_qs};
    const CommandDef* command = findCommand(u"Deletebackupfiles1Click"_qs);
    ASSERT_TRUE(command && command->run);

    // Anything but Yes must leave the files alone. The picks stay the same, so each run asks
    // again.
    for (const Answer answer : {Answer::No, Answer::Cancel}) {
        ui.addAnswer(answer);
        command->run(ctx);
        for (const QString& path : backups)
            EXPECT_TRUE(QFileInfo::exists(path));
    }
    EXPECT_EQ(ui.chooserFolder, docs);
    EXPECT_TRUE(ui.chooserFilter.contains(u"*.bak"_qs));
    EXPECT_TRUE(ui.chooserFilter.contains(u"*.BAK"_qs));
    // Titled and buttoned for deleting; the question's caption is message 53 and its
    // text the names (a script sees the caption in front of them).
    EXPECT_EQ(ui.chooserTitle, message(138, app.language));
    EXPECT_EQ(ui.chooserAccept, app.language == kGerman ? u"Löschen"_qs : u"Delete"_qs);
    // The question of the last run, the one answered with Cancel. It names just the three real
    // backups, without their folder, one to a line.
    const QString question = ui.messages().constLast();
    EXPECT_EQ(question, message(53, app.language) + u"\n\npage.BAK\nold.bak\nx.Bak\n"_qs);

    ui.addAnswer(Answer::Yes);
    command->run(ctx);
    for (const QString& path : backups)
        EXPECT_FALSE(QFileInfo::exists(path));
    // The picked page that is no backup survives even a Yes, and so does the open document.
    EXPECT_TRUE(QFileInfo::exists(notABackup));
    EXPECT_TRUE(QFileInfo::exists(app.fileName));

    // Nothing picked: no question.
    const qsizetype shown = ui.shown().size();
    ui.picks.clear();
    command->run(ctx);
    EXPECT_EQ(ui.shown().size(), shown);
}

} // namespace
} // namespace brelto
