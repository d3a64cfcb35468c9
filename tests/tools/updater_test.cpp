/*
 * Runs the updater commands against a fake launcher and checks which program would be started and
 * with which arguments. The fixture points the program path into a temporary folder and puts the
 * recorder into the launcher state, so no process starts. A test then decides whether an updater
 * file exists there, calls the commands through a shared context, and compares the recorded
 * starts, the boxes shown and the state left behind.
 */
#include "tools/updater.h"

#include "../settings/tempconfig.h"
#include "app/commands.h"
#include "editor/textbuffer.h"
#include "kernel/appstate.h"
#include "kernel/scriptedinteraction.h"
#include "lang/messages.h"
#include "tools/launcher.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace brelto {
namespace {

// Records every start instead of starting anything.
class RecordingLauncher : public ProgramLauncher {
public:
    bool startDetached(const QString& program, const QStringList& arguments) override {
        // Recorded before the result is returned, so a start that reports failure is still in the
        // list.
        starts.append({program, arguments});
        return succeed;
    }
    struct Start {
        QString program;
        QStringList arguments;
    };
    QList<Start> starts;
    bool succeed = true;
};

class UpdaterTest : public ::testing::Test {
protected:
    void SetUp() override {
        programDir = config.filePath(u"bin"_qs);
        ASSERT_TRUE(QDir().mkpath(programDir));
        // Only the folder is created, not this file. The updater's path is worked out from this
        // value, so it must be set before installUpdater() runs.
        app.state<UpdaterState>().programFile = programDir + u"/brelto"_qs;
        app.state<LauncherState>().launcher = &launcher;
    }
    QString installUpdater() {
        const QString path = updaterPath(app.state<UpdaterState>().programFile);
        // EXPECT rather than ASSERT, because ASSERT returns without a value and this function
        // returns a string.
        EXPECT_TRUE(test::writeBytes(path, "#!/bin/sh\n"));
        return path;
    }
    QStringList args(const QString& target, const QString& mode) const {
        // The language is read at the time of this call, so it must still be the one the command
        // ran with.
        return {u"brelto"_qs, GetFileVersionText(),
                u"brelto"_qs, QString::number(app.language),
                target,       mode};
    }

    test::TempConfig config;
    QString programDir;
    // Declared before the state that keeps a pointer to it, so it is destroyed after that state.
    RecordingLauncher launcher;
    TextBuffer editor;
    ScriptedInteraction ui;
    AppState app;
    CommandContext ctx{editor, ui, app};
};

TEST(UpdaterVersion, FourNumbersFromTheBuild) {
    const QString version = GetFileVersionText();
    EXPECT_EQ(version.split(u'.').size(), 4);
    EXPECT_TRUE(version.startsWith(QStringLiteral(BRELTO_VERSION_TEXT))) << version.toStdString();
    EXPECT_EQ(GetFileVersionText(u"/usr/bin/env"_qs), u"Not available"_qs);
}

TEST_F(UpdaterTest, WithoutAnUpdaterNothingHappens) {
    NachUpdatesuchen1Click(ctx);
    AutoUpdateCheck(ctx);
    DeleteLockedFile(ctx, app.state<UpdaterState>().programFile);
    EXPECT_TRUE(launcher.starts.isEmpty());
    EXPECT_TRUE(ui.shown().isEmpty());
    EXPECT_EQ(app.state<UpdaterState>().target, u""_qs);
}

TEST_F(UpdaterTest, StartedWithSixArguments) {
    const QString updater = installUpdater();
    EXPECT_EQ(QFileInfo(updater).fileName(), QStringLiteral(BRELTO_TEST_UPDATER_NAME));
    app.language = kGerman;

    // At start-up: mode "check", target "default"; the mode is cleared afterwards.
    AutoUpdateCheck(ctx);
    // From the menu afterwards: no mode, the target stays "default".
    const CommandDef* command = findCommand(u"NachUpdatesuchen1Click"_qs);
    ASSERT_TRUE(command && command->run);
    command->run(ctx);
    // Deleting a file that exists, and one that does not.
    const QString locked = config.filePath(u"locked file.txt"_qs);
    ASSERT_TRUE(test::writeBytes(locked, "x"));
    DeleteLockedFile(ctx, locked);
    DeleteLockedFile(ctx, config.filePath(u"no such file"_qs));

    // Four calls give three starts, as the missing file adds none. ASSERT stops here on a
    // different count, which keeps the indexes 0 to 2 below in range.
    ASSERT_EQ(launcher.starts.size(), 3);
    for (const auto& start : launcher.starts)
        EXPECT_EQ(start.program, updater);
    EXPECT_EQ(launcher.starts[0].arguments, args(u"default"_qs, u"check"_qs));
    EXPECT_EQ(launcher.starts[1].arguments, args(u"default"_qs, u""_qs));
    EXPECT_EQ(launcher.starts[2].arguments, args(locked, u"del"_qs)); // blank kept, no quotes
    // The delete request leaves no target behind, not even the "default" both earlier starts
    // carried.
    EXPECT_EQ(app.state<UpdaterState>().target, u""_qs);
    EXPECT_EQ(app.state<UpdaterState>().mode, u""_qs);
    EXPECT_TRUE(ui.shown().isEmpty());
}

TEST_F(UpdaterTest, AFailedStartIsReported) {
    installUpdater();
    launcher.succeed = false;
    app.language = kEnglish;
    NachUpdatesuchen1Click(ctx);
    EXPECT_EQ(ui.messages(), QStringList{message(55, kEnglish)});
}

} // namespace
} // namespace brelto
