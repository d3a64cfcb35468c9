/*
 * Checks what ToolButtonBrowserClick() does with a document: it writes the editor's text to the
 * file, then starts a browser or the desktop's opener with the file's URL. The fixture opens a
 * real file in a temporary folder and swaps in a launcher that records starts instead of making
 * them. Messages to the user are read from the scripted interaction.
 */
#include "app/documents.h"
#include "editor/textbuffer.h"
#include "kernel/appstate.h"
#include "kernel/scriptedinteraction.h"
#include "kernel/textfile.h"
#include "lang/messages.h"
#include "tools/external.h"

#include "../tools/recordinglauncher.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <gtest/gtest.h>

namespace brelto {
namespace {

class BrowserPreview : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        app.state<LauncherState>().launcher = &launcher;
        // The space, the # and the % would each break or change a URL if left bare, and the Ü
        // needs UTF-8 escapes.
        page = dir.filePath(u"My Pages #2/Übersicht 100%.html"_qs);
        ASSERT_TRUE(QDir().mkpath(dir.filePath(u"My Pages #2"_qs)));
        QFile f(page);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<p>old</p>\n");
        f.close();
        // Opening the file first ties the document to it and its LF line ends; the editor then
        // gets different text with CR LF, so a write shows both in the content and in the line
        // ends.
        ASSERT_TRUE(performFileOpen(ctx, page));
        editor.setText(u"<p>new</p>\r\n"_qs);
    }
    QByteArray onDisk() const {
        QFile f(page);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    QTemporaryDir dir;
    QString page;
    test::RecordingLauncher launcher;
    TextBuffer editor;
    ScriptedInteraction ui;
    AppState app;
    CommandContext ctx{editor, ui, app};
};

TEST_F(BrowserPreview, WritesTheTextAndHandsTheBrowserTheFilesUrl) {
    // The blanks around the path must be gone in the recorded program name.
    app.settings.browserPath = u" /usr/bin/firefox "_qs;
    ToolButtonBrowserClick(ctx);
    // The editor's text in the file's own line ends, with no generator line; still unsaved.
    EXPECT_EQ(onDisk(), QByteArray("<p>new</p>\n"));
    EXPECT_TRUE(editor.modified());
    // An assertion, since the lines below index the first start.
    ASSERT_EQ(launcher.starts.size(), 1);
    EXPECT_EQ(launcher.starts[0].program, u"/usr/bin/firefox"_qs);
    EXPECT_EQ(launcher.starts[0].arguments,
              QStringList{documentUrl(page).toString(QUrl::FullyEncoded)});
    EXPECT_TRUE(launcher.starts[0].arguments[0].endsWith(
        u"/My%20Pages%20%232/%C3%9Cbersicht%20100%25.html"_qs));
    EXPECT_TRUE(ui.shown().isEmpty());
}

TEST_F(BrowserPreview, WithoutABrowserTheDesktopOpensTheFile) {
    ToolButtonBrowserClick(ctx);
    ASSERT_EQ(launcher.starts.size(), 1);
    EXPECT_EQ(launcher.starts[0].program, u"xdg-open"_qs);
    EXPECT_EQ(launcher.starts[0].arguments,
              QStringList{documentUrl(page).toString(QUrl::FullyEncoded)});
}

TEST_F(BrowserPreview, AProgramThatDoesNotStartIsReported) {
    app.language = kGerman;
    launcher.succeed = false;
    app.settings.browserPath = u"no-such-browser"_qs;
    ToolButtonBrowserClick(ctx);
    EXPECT_EQ(ui.messages(), QStringList{message(22, kGerman) + u" no-such-browser"_qs});

    // A fresh interaction, so that its list holds only the second failure. With no browser set,
    // the message names the page instead of the program.
    ScriptedInteraction told;
    CommandContext c{editor, told, app};
    app.settings.browserPath.clear();
    ToolButtonBrowserClick(c);
    EXPECT_EQ(told.messages(), QStringList{message(22, kGerman) + u' ' + page});
}

TEST_F(BrowserPreview, ADocumentWithoutAFileIsRefusedAndNothingIsWritten) {
    // An empty name, the program's own text for an untitled document, and that word in capitals
    // must be refused alike.
    for (const QString& name : {QString(), message(0, kEnglish), u"UNTITLED"_qs}) {
        app.fileName = name;
        ScriptedInteraction told;
        CommandContext c{editor, told, app};
        ToolButtonBrowserClick(c);
        EXPECT_EQ(told.messages(), QStringList{message(20, app.language)});
    }
    EXPECT_EQ(onDisk(), QByteArray("<p>old</p>\n"));
    EXPECT_TRUE(launcher.starts.isEmpty());
}

TEST_F(BrowserPreview, AFailedWriteIsReportedAndNothingStarts) {
    FileWriteCalls calls;
    // Each write fails as on a full disk. The old content must survive whole, so the file may not
    // be truncated before the new text is written.
    calls.write = [](int, const char*, size_t) -> ssize_t {
        errno = ENOSPC;
        return -1;
    };
    ScopedFileWriteCalls full(calls);
    ToolButtonBrowserClick(ctx);
    EXPECT_EQ(onDisk(), QByteArray("<p>old</p>\n"));
    ASSERT_EQ(ui.messages().size(), 1);
    EXPECT_TRUE(ui.messages()[0].startsWith(message(24, app.language)));
    EXPECT_TRUE(launcher.starts.isEmpty());
}

} // namespace
} // namespace brelto
