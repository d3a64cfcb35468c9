/*
 * Finds the help pages on disk and by topic number, and holds the model behind the About box. A
 * topic number leads through one constant table to a page name, which is the same in each
 * language; the language picks the folder the page is taken from. The two menu commands use the
 * interaction of the command context: one asks it to open the contents, the other fills the About
 * model and runs its dialog.
 */
#include "tools/help.h"

#include "kernel/appstate.h"
#include "kernel/commands.h"
#include "kernel/interaction.h"
#include "kernel/language.h"
#include "tools/updater.h"

#include <QDir>
#include <QFileInfo>

#if !defined(BRELTO_HELP_RELATIVE) || !defined(BRELTO_BUILD_HELP_DIR)
#error "BRELTO_HELP_RELATIVE and BRELTO_BUILD_HELP_DIR come from the build (src/CMakeLists.txt)"
#endif

namespace brelto {
namespace {

// One row of the topic table: the number a window asks help for and the page's file name within a
// language folder.
struct TopicPage {
    int topic;
    const char* page;
};
// The windows' topic numbers and their pages, the same in every language.
constexpr TopicPage kTopicPages[] = {
    {60, "mainwindow.html"},      {70, "texteditor.html"},  {90, "settings.html"},
    {140, "elementdialogs.html"}, {150, "tableforms.html"}, {200, "image.html"},
    {210, "frames.html"},
};

} // namespace

QString helpPageOfTopic(int topic) {
    // The contents topic 0 has no row, so it takes the same way out as an unknown number and gives
    // index.html.
    for (const TopicPage& entry : kTopicPages)
        if (entry.topic == topic) return QString::fromLatin1(entry.page);
    return QStringLiteral("index.html");
}

QList<int> helpTopics() {
    QList<int> topics;
    for (const TopicPage& entry : kTopicPages)
        topics.append(entry.topic);
    return topics;
}

QString helpLanguageFolder(int language) {
    // A language other than German uses the English folder.
    return language == kGerman ? QStringLiteral("de") : QStringLiteral("en");
}

QStringList helpFolderCandidates(const QString& programDir) {
    // Installed, the help lies at a fixed place relative to the program; the build
    // puts it at the same place relative to its own programs, and names its folder
    // for programs that sit elsewhere in it (the tests).
    return {QDir::cleanPath(QDir(programDir).filePath(QStringLiteral(BRELTO_HELP_RELATIVE))),
            QStringLiteral(BRELTO_BUILD_HELP_DIR)};
}

QString helpContentsFile(const QString& programDir, int language) {
    // For German this is "de/index.html", looked for below each candidate folder in turn.
    const QString page = helpLanguageFolder(language) + QStringLiteral("/index.html");
    const QStringList candidates = helpFolderCandidates(programDir);
    for (const QString& folder : candidates) {
        const QString file = folder + u'/' + page;
        // The page itself has to exist as a file; a help folder that lacks this language is passed
        // over.
        if (QFileInfo(file).isFile()) return file;
    }
    // The list holds two entries, so there is a first one even when no page was found. The
    // returned file need not exist, and callers must be ready for that.
    return candidates.first() + u'/' + page;
}

void Help1Click(CommandContext& ctx) {
    ctx.ui.openHelp(kHelpContents);
}

QStringList TAboutBox::fieldNames() const {
    return {QStringLiteral("ALanguage"), QStringLiteral("LabelVersion")};
}

QString TAboutBox::field(const QString& name) const {
    // The names here, in fieldNames() and in setField() must stay the same. An unknown name reads
    // as a null string.
    if (name == QLatin1String("ALanguage")) return QString::number(ALanguage);
    if (name == QLatin1String("LabelVersion")) return LabelVersion;
    return {};
}

bool TAboutBox::setField(const QString& name, const QString& value) {
    // The result tells whether the number could be read; an unknown name gives false too.
    if (name == QLatin1String("ALanguage")) return parseInt(value, &ALanguage);
    if (name == QLatin1String("LabelVersion")) {
        LabelVersion = value;
        return true;
    }
    return false;
}

void HelpAbout(CommandContext& ctx) {
    // The model lives in the application state and is used again at each opening, so version and
    // language are set anew before the dialog reads them.
    TAboutBox& box = ctx.app.state<TAboutBox>();
    box.LabelVersion = GetFileVersionText();
    box.ALanguage = ctx.app.language;
    ctx.ui.runDialog(box);
}

} // namespace brelto
