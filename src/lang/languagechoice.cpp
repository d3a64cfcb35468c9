#include "lang/languagechoice.h"

#include "kernel/appstate.h"
#include "kernel/commands.h"
#include "lang/messages.h"

#include <QLocale>
#include <QStringList>

namespace brelto {

namespace {
QLocale localeOf(const QString& name) {
    // QLocale reads "de_DE" and "de-DE"; the codeset and modifier of an
    // environment value ("de_DE.UTF-8@euro") say nothing about the language.
    QString tag = name.trimmed();
    for (const char16_t stop : {u'.', u'@'})
        if (const qsizetype cut = tag.indexOf(stop); cut >= 0) tag.truncate(cut);
    // An empty name would give the default locale, which is not what was asked.
    return tag.isEmpty() ? QLocale::c() : QLocale(tag);
}
} // namespace

int languageWithoutSettings(const QString& localeName) {
    const QLocale locale = localeOf(localeName);
    return locale.language() == QLocale::German && locale.territory() == QLocale::Germany
               ? kGerman
               : kEnglish;
}

int languageForEmptySetting(const QString& localeName) {
    return localeOf(localeName).language() == QLocale::German ? kGerman : kEnglish;
}

QString systemLocaleName() {
    const QLocale system = QLocale::system();
    const QStringList ui = system.uiLanguages();
    return ui.isEmpty() ? system.name() : ui.first();
}

void Englisch1Click(CommandContext& ctx) {
    ctx.app.language = kEnglish;
}

void Deutsch1Click(CommandContext& ctx) {
    ctx.app.language = kGerman;
}

} // namespace brelto
