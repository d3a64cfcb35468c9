/*
 * Runs the multi-replace command and the reload that follows it against a scripted user interface.
 * Each test joins a TextBuffer, an interface and an AppState in a CommandContext, then checks what
 * the call left behind: the dialog fields, or the buffer's text and the number of messages.
 */
#include "app/documents.h"
#include "filesearch/filescommand.h"

#include "editor/textbuffer.h"
#include "kernel/appstate.h"
#include "kernel/scriptedinteraction.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace brelto {
namespace {

class RecordingUi : public ScriptedInteraction {
public:
    // The test sees the model only during this call, so the fields are kept here for the checks
    // after the command returns.
    bool runDialog(DialogModel& model) override {
        curDir = model.field(QStringLiteral("CurDir"));
        sprache = model.field(QStringLiteral("Sprache"));
        return false;
    }
    QString curDir, sprache;
};

TEST(MultiReplaceCommand, OpensInTheFolderOfADocumentWithAFile) {
    // An empty name or Untitled, even in capitals with blanks around it, gives no folder; a real
    // path gives its folder with the final slash.
    const struct {
        const char16_t* fileName;
        const char16_t* curDir;
    } cases[] = {{u"/site/pages/a.html", u"/site/pages/"},
                 {u"Untitled", u""},
                 {u"  UNTITLED ", u""},
                 {u"", u""}};
    for (const auto& c : cases) {
        TextBuffer editor(QString{});
        RecordingUi ui;
        AppState app;
        app.fileName = QString::fromUtf16(c.fileName);
        app.language = kGerman;
        CommandContext ctx{editor, ui, app};
        MultiReplace1Click(ctx);
        EXPECT_EQ(ui.curDir, QString::fromUtf16(c.curDir));
        EXPECT_EQ(ui.sprache, QStringLiteral("0"));
    }
}

// The open document is loaded again only when the run changed its file, and unsaved
// changes only go when the user says so.
TEST(MultiReplaceCommand, ReloadsTheOpenDocumentOnlyWhenItsFileChanged) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("open.html"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("changed on disk");
    f.close();
    for (const bool modified : {false, true}) {
        for (const Answer answer : {Answer::Yes, Answer::No}) {
            TextBuffer editor(QStringLiteral("in the editor"));
            editor.setModified(modified);
            ScriptedInteraction ui;
            ui.addAnswer(answer);
            AppState app;
            app.fileName = path;
            CommandContext ctx{editor, ui, app};
            // A list without the open document must leave the buffer alone and ask nothing; a
            // question here would show in the message count below.
            reloadAfterMultiReplace(ctx, {dir.filePath(QStringLiteral("other.html"))});
            EXPECT_EQ(editor.text(), QStringLiteral("in the editor"));
            reloadAfterMultiReplace(ctx, {path});
            // An unmodified buffer is reloaded without asking, so of the four combinations only
            // modified with No keeps the editor's text.
            const bool reloaded = !modified || answer == Answer::Yes;
            EXPECT_EQ(editor.text(), reloaded ? QStringLiteral("changed on disk")
                                              : QStringLiteral("in the editor"));
            EXPECT_EQ(ui.messages().size(), modified ? 1 : 0);
        }
    }
}

} // namespace
} // namespace brelto
