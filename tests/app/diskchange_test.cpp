#include "app/diskchange.h"

#include "app/documents.h"
#include "editor/textbuffer.h"
#include "kernel/appstate.h"
#include "kernel/scriptedinteraction.h"
#include "kernel/textfile.h"

#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace brelto {
namespace {

// One document open from a file, with the checks of the window driven by hand.
class DiskChanges : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(put("<p>one</p>\n"));
        ASSERT_TRUE(performFileOpen(ctx, file));
    }
    // Another program writes the file in place.
    bool put(const QByteArray& bytes) {
        QFile f(file);
        return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
    }
    // Another program rewrites the file in place and sets its times back to what they
    // were: only its change time, which no program can set, and its bytes tell.
    bool putKeepingTimes(const QByteArray& bytes) {
        struct stat st {};
        if (::stat(QFile::encodeName(file).constData(), &st) != 0 || !put(bytes)) return false;
        const timespec times[2] = {st.st_atim, st.st_mtim};
        return ::utimensat(AT_FDCWD, QFile::encodeName(file).constData(), times, 0) == 0;
    }
    QByteArray onDisk() const {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    QStringList shown() const {
        QStringList out;
        for (const auto& s : ui.shown())
            out.append(s.kind + u": "_s + s.text);
        return out;
    }

    QTemporaryDir dir;
    const QString file = dir.filePath(u"page.html"_s);
    TextBuffer editor;
    ScriptedInteraction ui;
    AppState app;
    CommandContext ctx{editor, ui, app};
};

// Each new version of the file is told once; the program's own saves, a touch and the
// same bytes written back are not.
TEST_F(DiskChanges, EachNewVersionIsToldOnce) {
    const auto changed = [this] { return put("<p>two, longer</p>\n"); };
    const struct {
        const char* name;
        bool edited;
        std::function<bool()> act;
        std::optional<Answer> answer; // the question asked, and its answer
        const char16_t* text;         // in the editor afterwards
        bool modified;
    } cases[] = {
        {"nothing happened", false, [] { return true; }, {}, u"<p>one</p>\r\n", false},
        {"the program's own save",
         true,
         [this] { return fileSave(ctx) && ui.shown().isEmpty(); },
         {},
         nullptr,
         false},
        {"touched",
         false,
         [this] {
             return ::utimensat(AT_FDCWD, QFile::encodeName(file).constData(), nullptr, 0) == 0;
         },
         {},
         u"<p>one</p>\r\n",
         false},
        {"the same bytes written back",
         true,
         [this] { return put("<p>one</p>\n"); },
         {},
         u"edited",
         true},
        {"the same bytes written back, times set back",
         false,
         [this] { return putKeepingTimes("<p>one</p>\n"); },
         {},
         u"<p>one</p>\r\n",
         false},
        {"changed, reloaded", false, changed, Answer::Yes, u"<p>two, longer</p>\r\n", false},
        {"changed in place, same size, times set back, reloaded", false,
         [this] { return putKeepingTimes("<p>two</p>\n"); }, Answer::Yes, u"<p>two</p>\r\n", false},
        {"changed, kept", false, changed, Answer::No, u"<p>one</p>\r\n", false},
        {"changed under edits, reloaded", true, changed, Answer::Yes, u"<p>two, longer</p>\r\n",
         false},
        {"changed under edits, kept", true, changed, Answer::No, u"edited", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        ui = ScriptedInteraction{};
        if (c.edited) {
            editor.setText(u"edited"_s);
            editor.setModified(true);
        }
        ASSERT_TRUE(c.act());
        if (c.answer) ui.addAnswer(*c.answer);
        checkFileOnDisk(ctx);
        if (c.answer) {
            ASSERT_EQ(ui.shown().size(), 1);
            EXPECT_EQ(ui.shown()[0].kind, u"question"_s);
            EXPECT_TRUE(ui.shown()[0].text.contains(file));
            EXPECT_EQ(ui.shown()[0].text.contains(u"unsaved changes"_s), c.edited);
        } else {
            EXPECT_EQ(shown(), QStringList());
        }
        if (c.text) {
            EXPECT_EQ(editor.text(), QString::fromUtf16(c.text));
        }
        EXPECT_EQ(editor.modified(), c.modified);
        checkFileOnDisk(ctx); // the same version again: not a word
        EXPECT_EQ(ui.shown().size(), c.answer ? 1 : 0);
        EXPECT_FALSE(ui.unanswered());
    }
}

// A deleted file is a notice, once; the text stays and counts as unsaved; Save writes
// the file anew without asking.
TEST_F(DiskChanges, DeletedFileIsToldAndWrittenAnewOnSave) {
    ASSERT_TRUE(QFile::remove(file));
    checkFileOnDisk(ctx);
    ASSERT_EQ(ui.shown().size(), 1);
    EXPECT_EQ(ui.shown()[0].kind, u"message"_s);
    EXPECT_TRUE(ui.shown()[0].text.contains(u"deleted"_s));
    EXPECT_EQ(editor.text(), u"<p>one</p>\r\n"_s);
    EXPECT_TRUE(editor.modified());
    checkFileOnDisk(ctx);
    EXPECT_EQ(ui.shown().size(), 1);

    EXPECT_TRUE(fileSave(ctx));
    EXPECT_EQ(ui.shown().size(), 1);
    EXPECT_EQ(onDisk(), QByteArray("<p>one</p>\n"));
    checkFileOnDisk(ctx);
    EXPECT_EQ(ui.shown().size(), 1);
}

// Save over a file another program changed asks first: No writes nothing and leaves the
// text as it was (no generator stamp either), Yes overwrites, and the next save asks
// nothing.
TEST_F(DiskChanges, SaveAsksBeforeOverwritingAChangedFile) {
    for (const Answer answer : {Answer::No, Answer::Yes}) {
        SCOPED_TRACE(answer == Answer::Yes ? "Yes" : "No");
        SetUp();
        ui = ScriptedInteraction{};
        const QString mine = u"<head></head><p>mine</p>\r\n"_s;
        editor.setText(mine);
        editor.setModified(true);
        ASSERT_TRUE(put("<p>theirs</p>\n"));
        ui.addAnswer(answer);
        EXPECT_EQ(fileSave(ctx), answer == Answer::Yes);
        ASSERT_EQ(ui.shown().size(), 1);
        EXPECT_EQ(ui.shown()[0].kind, u"question"_s);
        EXPECT_TRUE(ui.shown()[0].text.contains(u"Overwrite"_s));
        if (answer == Answer::Yes) {
            EXPECT_TRUE(onDisk().toLower().contains("generator"));
            EXPECT_TRUE(onDisk().endsWith("<p>mine</p>\n"));
        } else {
            EXPECT_EQ(onDisk(), QByteArray("<p>theirs</p>\n"));
            EXPECT_EQ(editor.text(), mine);
        }
        EXPECT_EQ(editor.modified(), answer == Answer::No);
        // Asked about this version already: the focus brings no second question.
        checkFileOnDisk(ctx);
        EXPECT_EQ(ui.shown().size(), 1);
        if (answer == Answer::Yes) {
            EXPECT_TRUE(fileSave(ctx));
            EXPECT_EQ(ui.shown().size(), 1);
        }
    }
}

// Save asks exactly when the bytes on disk are another program's: a touch and the same
// text written back are not, a same-size rewrite that set the file's times back is.
TEST_F(DiskChanges, SaveAsksAboutEveryOtherVersionAndOnlyThose) {
    const struct {
        const char* name;
        std::function<bool()> act;
        bool asks;
    } cases[] = {
        {"touched",
         [this] {
             return ::utimensat(AT_FDCWD, QFile::encodeName(file).constData(), nullptr, 0) == 0;
         },
         false},
        {"the same bytes written back", [this] { return put("<p>one</p>\n"); }, false},
        {"the same bytes, times set back", [this] { return putKeepingTimes("<p>one</p>\n"); },
         false},
        {"same size, times set back", [this] { return putKeepingTimes("<p>two</p>\n"); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        ui = ScriptedInteraction{};
        editor.setText(u"<p>mine</p>\r\n"_s);
        editor.setModified(true);
        ASSERT_TRUE(c.act());
        const QByteArray before = onDisk();
        if (c.asks) ui.addAnswer(Answer::No);
        EXPECT_EQ(fileSave(ctx), !c.asks);
        EXPECT_EQ(ui.shown().size(), c.asks ? 1 : 0);
        EXPECT_EQ(onDisk() == before, c.asks); // No writes nothing
        EXPECT_FALSE(ui.unanswered());
    }
}

// Save As makes the new file the one watched; exports to other files leave it alone.
TEST_F(DiskChanges, SaveAsFollowsTheNewFile) {
    const QString other = dir.filePath(u"other.html"_s);
    ui.addFile(other);
    editor.setModified(true);
    ASSERT_TRUE(fileSaveAs(ctx));
    ASSERT_TRUE(saveWithEncoding(ctx, dir.filePath(u"export.html"_s), u"UTF-8"_s));
    checkFileOnDisk(ctx);
    EXPECT_EQ(ui.messages(), QStringList());
    QFile f(other);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<p>changed by someone else</p>\n");
    f.close();
    ui.addAnswer(Answer::No);
    checkFileOnDisk(ctx);
    ASSERT_EQ(ui.messages().size(), 1);
    EXPECT_TRUE(ui.messages()[0].contains(other));
}

// The multi-file replace asks its own question about the change it made; the focus
// asks nothing more about it, while Save still guards the file.
TEST_F(DiskChanges, TheMultiFileReplaceIsAskedAboutOnce) {
    editor.setText(u"edited"_s);
    editor.setModified(true);
    ASSERT_TRUE(put("<p>replaced</p>\n"));
    ui.addAnswer(Answer::No);
    reloadAfterMultiReplace(ctx, {file});
    ASSERT_EQ(ui.shown().size(), 1);
    checkFileOnDisk(ctx);
    EXPECT_EQ(ui.shown().size(), 1);
    EXPECT_EQ(editor.text(), u"edited"_s);
    ui.addAnswer(Answer::No);
    EXPECT_FALSE(fileSave(ctx));
    EXPECT_EQ(ui.shown().size(), 2);
    EXPECT_EQ(onDisk(), QByteArray("<p>replaced</p>\n"));
}

} // namespace
} // namespace brelto
