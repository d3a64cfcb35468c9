#pragma once

#include "kernel/dialogmodel.h"

#include <QString>
#include <QStringList>

namespace brelto {

struct CommandContext;

// The help's table of contents, opened by "Inhalt"/"Contents".
inline constexpr int kHelpContents = 0;

// The page of a help topic inside a language's help folder: one page per window's
// topic number; the contents for kHelpContents and for a number without a page.
QString helpPageOfTopic(int topic);
// Every topic that has a page of its own.
QList<int> helpTopics();
// The help of a language lives in a folder of its own below the help folder.
QString helpLanguageFolder(int language);
// Where the help folder may be for a program in `programDir`, in the order looked
// at: where the installation puts it (../share/brelto/help from the program) and
// the build folder's copy.
QStringList helpFolderCandidates(const QString& programDir);
// The contents page of `language`'s help: in the first candidate folder that holds
// it, else where the installed program expects it (so a message can name it).
QString helpContentsFile(const QString& programDir, int language);

// "Inhalt": the help's table of contents in the current language.
void Help1Click(CommandContext& ctx);

// The About box: the program's version and its language.
class TAboutBox : public DialogModel {
public:
    int ALanguage = 1;
    QString LabelVersion;

    QString dialogName() const override { return QStringLiteral("TAboutBox"); }
    QStringList fieldNames() const override;
    QString field(const QString& name) const override;
    bool setField(const QString& name, const QString& value) override;
};

// "Info...": the About box with the version of the running program.
void HelpAbout(CommandContext& ctx);

} // namespace brelto
