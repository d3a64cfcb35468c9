/*
 * Tests how the start language follows from a locale name, through a table, and how the two
 * language menu commands change it in AppState when run on a scripted interaction.
 */
#include "lang/languagechoice.h"

#include "app/commands.h"
#include "editor/textbuffer.h"
#include "kernel/appstate.h"
#include "kernel/scriptedinteraction.h"

#include <gtest/gtest.h>

namespace brelto {
namespace {

struct LocaleCase {
    QString locale;
    int withoutSettings; // no settings file at all
    int forEmptySetting; // a settings file without a language
};

TEST(Language, FromTheSystemLocale) {
    // The two columns part for German outside Germany: de_AT gives English without a settings file
    // but German when the file's language is empty.
    const std::vector<LocaleCase> cases = {
        {u"de_DE"_qs, kGerman, kGerman},       {u"de-DE"_qs, kGerman, kGerman},
        {u"de_DE.UTF-8"_qs, kGerman, kGerman}, {u"de_DE@euro"_qs, kGerman, kGerman},
        {u"de_AT"_qs, kEnglish, kGerman},      {u"de_CH.UTF-8"_qs, kEnglish, kGerman},
        {u"en_US"_qs, kEnglish, kEnglish},     {u"fr_FR"_qs, kEnglish, kEnglish},
        {u"C"_qs, kEnglish, kEnglish},         {u""_qs, kEnglish, kEnglish},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(languageWithoutSettings(c.locale), c.withoutSettings) << c.locale.toStdString();
        EXPECT_EQ(languageForEmptySetting(c.locale), c.forEmptySetting) << c.locale.toStdString();
    }
    EXPECT_FALSE(systemLocaleName().isEmpty());
}

TEST(Language, MenuItemsSetTheLanguage) {
    TextBuffer editor;
    ScriptedInteraction ui;
    AppState app;
    CommandContext ctx{editor, ui, app};
    const CommandDef* english = findCommand(u"Englisch1Click"_qs);
    const CommandDef* german = findCommand(u"Deutsch1Click"_qs);
    ASSERT_TRUE(english && english->run && german && german->run);
    // Starts from 2, which is neither language, so the first run has to change it; the second
    // shows that the command sets the language rather than toggling it.
    app.language = 2;
    german->run(ctx);
    EXPECT_EQ(app.language, kGerman);
    german->run(ctx);
    EXPECT_EQ(app.language, kGerman);
    english->run(ctx);
    EXPECT_EQ(app.language, kEnglish);
    EXPECT_TRUE(ui.shown().isEmpty());
}

} // namespace
} // namespace brelto
