#include "tools/help.h"

#include "app/commands.h"
#include "editor/textbuffer.h"
#include "kernel/appstate.h"
#include "kernel/scriptedinteraction.h"
#include "tools/commandreference.h"
#include "tools/updater.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace brelto {
namespace {

// Records the help topics and dialogs asked for.
class HelpUi : public ScriptedInteraction {
public:
    void openHelp(int topic) override { topics.append(topic); }
    QList<int> topics;
};

QString readUtf8(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

TEST(Help, EveryWindowsTopicHasItsOwnPage) {
    const QList<int> windows = {60, 70, 90, 140, 150, 200, 210};
    EXPECT_EQ(helpTopics(), windows);
    QStringList pages;
    for (int topic : windows) {
        const QString page = helpPageOfTopic(topic);
        EXPECT_NE(page, u"index.html"_qs) << topic;
        EXPECT_FALSE(pages.contains(page)) << topic;
        pages.append(page);
    }
    for (int other : {kHelpContents, 1, 61, -5})
        EXPECT_EQ(helpPageOfTopic(other), u"index.html"_qs) << other;
}

TEST(Help, TheBuildsHelpHoldsEveryPageInBothLanguages) {
    // A program outside the build and the installation finds the build's copy.
    QTemporaryDir elsewhere;
    for (int language : {kGerman, kEnglish}) {
        const QString contents = helpContentsFile(elsewhere.path(), language);
        ASSERT_TRUE(QFileInfo(contents).isFile()) << contents.toStdString();
        EXPECT_TRUE(contents.endsWith(u'/' + helpLanguageFolder(language) + u"/index.html"_qs));
        const QDir folder = QFileInfo(contents).dir();
        const QString index = readUtf8(contents);
        for (int topic : helpTopics()) {
            const QString page = helpPageOfTopic(topic);
            EXPECT_TRUE(QFileInfo(folder.filePath(page)).isFile()) << page.toStdString();
            EXPECT_TRUE(index.contains(u"href=\""_qs + page + u'"')) << page.toStdString();
        }
        EXPECT_TRUE(index.contains(u"href=\"commands.html\""_qs));
        // The reference was written from this build's command table.
        EXPECT_EQ(readUtf8(folder.filePath(u"commands.html"_qs)),
                  commandReferenceHtml(commandTable(), language));
    }
}

TEST(Help, InstalledHelpComesBeforeTheBuildsCopy) {
    QTemporaryDir prefix;
    const QString bin = prefix.filePath(u"bin"_qs);
    const QString installed = prefix.filePath(u"share/brelto/help/de"_qs);
    ASSERT_TRUE(QDir().mkpath(bin) && QDir().mkpath(installed));
    EXPECT_NE(helpContentsFile(bin, kGerman), installed + u"/index.html"_qs);
    QFile page(installed + u"/index.html"_qs);
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.close();
    EXPECT_EQ(helpContentsFile(bin, kGerman), installed + u"/index.html"_qs);
    EXPECT_EQ(helpFolderCandidates(bin).first(), prefix.filePath(u"share/brelto/help"_qs));
}

TEST(Help, CommandReferenceListsEveryCommandInItsLanguage) {
    const QString german = commandReferenceHtml(commandTable(), kGerman);
    const QString english = commandReferenceHtml(commandTable(), kEnglish);
    for (const CommandDef& command : commandTable()) {
        const QString row = u"<tr id=\""_qs + QString::fromLatin1(command.id) + u'"';
        EXPECT_TRUE(german.contains(row) && english.contains(row)) << command.id;
        if (*command.icon) {
            EXPECT_TRUE(english.contains(u"icon:"_qs + QString::fromLatin1(command.icon)));
        }
    }
    EXPECT_TRUE(german.contains(u"<td>Öffnen</td><td>Datei</td><td>Strg+O</td>"_qs));
    EXPECT_TRUE(english.contains(u"<td>Open</td><td>File</td><td>Ctrl+O</td>"_qs));
    // Captions padded with blanks up to a shortcut read as one line.
    EXPECT_TRUE(english.contains(u"<td>Undo CTRL+Z</td>"_qs));
    // A caption's "&" marks the key letter, and never reaches the page as markup.
    EXPECT_FALSE(english.contains(u"&Info"_qs));
}

TEST(Help, ContentsAndAboutGoThroughTheWindow) {
    TextBuffer editor;
    HelpUi ui;
    AppState app;
    app.language = kGerman;
    CommandContext ctx{editor, ui, app};
    findCommand(u"Help1Click"_qs)->run(ctx);
    EXPECT_EQ(ui.topics, QList<int>{kHelpContents});

    findCommand(u"HelpAbout"_qs)->run(ctx);
    ASSERT_EQ(ui.shown().size(), 1);
    EXPECT_EQ(ui.shown()[0].text, u"TAboutBox"_qs);
    const TAboutBox& box = app.state<TAboutBox>();
    EXPECT_EQ(box.ALanguage, kGerman);
    EXPECT_EQ(box.LabelVersion, GetFileVersionText());
}

} // namespace
} // namespace brelto
