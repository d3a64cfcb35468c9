// The simple text editor's logic: what each opening starts with, and that no step
// drops a changed text or loses characters without asking.

#include "editor/textbuffer.h"
#include "kernel/appstate.h"
#include "kernel/commands.h"
#include "kernel/scriptedinteraction.h"
#include "kernel/textfile.h"
#include "tools/simpletext.h"

#include "../editor/editor_test_util.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace brelto {
namespace {

using namespace Qt::StringLiterals;

QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

bool writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

TEST(SimpleText, EachOpeningStartsWithTheClipboardAndFlipsWrap) {
    TextBuffer editor(u"doc"_s);
    ScriptedInteraction ui;
    AppState app;
    app.language = 0;
    CommandContext ctx{editor, ui, app};
    editor.setClipboardText(u"snippet"_s);
    Startsimpletexteditor1Click(ctx);
    TFormText& w = app.state<TFormText>();
    EXPECT_EQ(utf8(w.Text), "snippet");
    EXPECT_FALSE(w.Modified);
    EXPECT_FALSE(w.WordWrap); // designed on, flipped at the first opening
    EXPECT_EQ(w.AppLanguage, 0);
    EXPECT_EQ(simpleTextHints(0)[1], u"Datei öffen"_s);
    EXPECT_EQ(simpleTextHints(1)[10], u"WordWrap on/off"_s);

    // While open, the menu only brings it forward: nothing starts afresh.
    w.Visible = true;
    w.Text = u"typed"_s;
    w.CurrentFile = u"/tmp/x"_s;
    Startsimpletexteditor1Click(ctx);
    EXPECT_EQ(utf8(w.Text), "typed");
    EXPECT_EQ(utf8(w.CurrentFile), "/tmp/x");
    EXPECT_FALSE(w.WordWrap);

    w.Visible = false;
    editor.setClipboardText({});
    Startsimpletexteditor1Click(ctx);
    EXPECT_TRUE(w.Text.isEmpty());
    EXPECT_TRUE(w.CurrentFile.isEmpty());
    EXPECT_TRUE(w.WordWrap);
}

class SimpleTextFiles : public ::testing::Test {
protected:
    QString path(const char* name) const { return dir.filePath(QLatin1String(name)); }
    QTemporaryDir dir;
    TFormText w;
    ScriptedInteraction ui;
};

TEST_F(SimpleTextFiles, OpenEditSaveProposesTheOpenedFile) {
    ASSERT_TRUE(writeBytes(path("a.txt"), "line 1\nline 2\n"));
    ui.addFile(path("a.txt"));
    ASSERT_TRUE(w.OpenClick(ui));
    EXPECT_EQ(utf8(w.Text), "line 1\\r\\nline 2\\r\\n");
    EXPECT_EQ(w.CurrentFile, path("a.txt"));
    w.Text += u"line 3"_s;
    w.Modified = true;
    ui.addFile(path("a.txt"));
    ASSERT_TRUE(w.SaveClick(ui));
    EXPECT_EQ(ui.shown().last().text, dir.path() + u"|a.txt"_s);
    // Written the way it was read: LF line ends, UTF-8.
    EXPECT_EQ(bytesOf(path("a.txt")), "line 1\nline 2\nline 3");
    EXPECT_FALSE(w.Modified);

    // New keeps the file name for the next Save.
    w.NewClick(ui);
    EXPECT_TRUE(w.Text.isEmpty());
    ui.addFile({}); // the user cancels the chooser
    EXPECT_FALSE(w.SaveClick(ui));
    EXPECT_EQ(ui.shown().last().text, dir.path() + u"|a.txt"_s);
}

TEST_F(SimpleTextFiles, ChangedTextIsNeverDroppedWithoutAsking) {
    struct Case {
        const char* step;
        Answer answer;
        bool dropped;
    } cases[] = {
        {"new", Answer::Cancel, false},  {"new", Answer::No, true},
        {"open", Answer::Cancel, false}, {"close", Answer::Cancel, false},
        {"close", Answer::No, true},     {"receive", Answer::Cancel, false},
        {"receive", Answer::No, true},
    };
    ASSERT_TRUE(writeBytes(path("other.txt"), "other"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        TFormText t;
        ScriptedInteraction asks;
        t.Text = u"notes"_s;
        t.Modified = true;
        asks.addAnswer(c.answer);
        asks.addFile(path("other.txt"));
        const std::string step = c.step;
        bool mayGo = false;
        if (step == "new") {
            t.NewClick(asks);
            mayGo = t.Text.isEmpty();
        } else if (step == "open") {
            mayGo = t.OpenClick(asks);
        } else if (step == "close") {
            mayGo = t.CloseClick(asks);
        } else {
            mayGo = t.receive(u"found"_s, asks);
        }
        EXPECT_EQ(mayGo, c.dropped);
        ASSERT_EQ(asks.shown().size(), c.dropped && step == "open" ? 2 : 1);
        EXPECT_EQ(asks.shown().front().kind, u"question"_s);
        if (!c.dropped) {
            EXPECT_EQ(utf8(t.Text), "notes");
        }
    }
    // An unchanged text goes without a question.
    TFormText t;
    t.Text = u"clean"_s;
    EXPECT_TRUE(t.CloseClick(ui));
    EXPECT_TRUE(ui.shown().isEmpty());
}

TEST_F(SimpleTextFiles, YesSavesFirstAndAFailedSaveKeepsTheText) {
    w.Text = u"notes"_s;
    w.Modified = true;
    ui.addAnswer(Answer::Yes);
    ui.addFile(path("notes.txt"));
    EXPECT_TRUE(w.CloseClick(ui));
    EXPECT_EQ(bytesOf(path("notes.txt")), "notes");

    // Saving into a folder that does not exist fails: nothing may be dropped.
    TFormText t;
    ScriptedInteraction asks;
    t.Text = u"keep me"_s;
    t.Modified = true;
    asks.addAnswer(Answer::Yes);
    asks.addFile(path("missing/notes.txt"));
    EXPECT_FALSE(t.CloseClick(asks));
    EXPECT_EQ(utf8(t.Text), "keep me");
    EXPECT_TRUE(t.Modified);
    EXPECT_TRUE(t.CurrentFile.isEmpty());
    EXPECT_EQ(asks.shown().last().kind, u"message"_s);
}

TEST_F(SimpleTextFiles, FailedOpenKeepsTextAndFileName) {
    ASSERT_TRUE(writeBytes(path("binary.dat"), QByteArray("a\0b", 3)));
    w.CurrentFile = path("old.txt");
    w.Text = u"mine"_s;
    for (const char* name : {"binary.dat", "nothing-here.txt", ""}) {
        SCOPED_TRACE(name);
        ui.addFile(*name ? path(name) : dir.path()); // the last one a folder
        EXPECT_FALSE(w.OpenClick(ui));
        EXPECT_EQ(utf8(w.Text), "mine");
        EXPECT_EQ(w.CurrentFile, path("old.txt"));
        EXPECT_EQ(ui.shown().last().kind, u"message"_s);
    }
}

TEST_F(SimpleTextFiles, CharactersWindows1252CannotHoldAreNeverWrittenAsQuestionMarks) {
    ASSERT_TRUE(writeBytes(path("w.txt"), "caf\xE9\r\n"));
    ASSERT_TRUE(w.openFile(path("w.txt"), ui));
    EXPECT_EQ(w.Format.encoding, Encoding::Windows1252);
    w.Text = u"café → 😀\r\n"_s;
    w.Modified = true;
    // No: nothing is written, the text stays changed.
    ui.addAnswer(Answer::No);
    EXPECT_FALSE(w.saveFile(path("w.txt"), ui));
    EXPECT_EQ(bytesOf(path("w.txt")), "caf\xE9\r\n");
    EXPECT_TRUE(w.Modified);
    // Yes: UTF-8 with its mark, which the next save keeps.
    ui.addAnswer(Answer::Yes);
    EXPECT_TRUE(w.saveFile(path("w.txt"), ui));
    EXPECT_EQ(bytesOf(path("w.txt")), QByteArray("\xEF\xBB\xBF") + u"café → 😀\r\n"_s.toUtf8());
    EXPECT_EQ(w.Format.encoding, Encoding::Utf8);
    const qsizetype questions = ui.shown().size();
    EXPECT_TRUE(w.saveFile(path("w.txt"), ui));
    EXPECT_EQ(ui.shown().size(), questions);
    // A text it can hold is written in Windows-1252 without a question.
    TFormText t;
    ScriptedInteraction quiet;
    ASSERT_TRUE(writeBytes(path("v.txt"), "caf\xE9"));
    ASSERT_TRUE(t.openFile(path("v.txt"), quiet));
    t.Text = u"thé"_s;
    EXPECT_TRUE(t.saveFile(path("v.txt"), quiet));
    EXPECT_EQ(bytesOf(path("v.txt")), "th\xE9");
    EXPECT_TRUE(quiet.shown().isEmpty());
}

TEST_F(SimpleTextFiles, OverwritingAnotherFileIsAsked) {
    ASSERT_TRUE(writeBytes(path("x.txt"), "old"));
    w.Text = u"new"_s;
    ui.addFile(path("x.txt"));
    ui.addAnswer(Answer::Cancel);
    EXPECT_FALSE(w.SaveClick(ui));
    EXPECT_EQ(bytesOf(path("x.txt")), "old");
    ui.addFile(path("x.txt"));
    ui.addAnswer(Answer::Ok);
    EXPECT_TRUE(w.SaveClick(ui));
    EXPECT_EQ(bytesOf(path("x.txt")), "new");
}

} // namespace
} // namespace brelto
