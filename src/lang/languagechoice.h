#pragma once

#include <QString>

namespace brelto {

struct CommandContext;

// The language a first start shows, before any settings exist: German for a
// German (Germany) locale, English for every other. `localeName` as Qt or the
// environment spells it ("de_DE", "de-DE", "de_DE.UTF-8").
int languageWithoutSettings(const QString& localeName);
// The language when the settings name none: German for any German locale.
int languageForEmptySetting(const QString& localeName);
// The locale whose language the user reads: the first of the user's interface
// languages, else the system locale.
QString systemLocaleName();

// The two items of the language menu; the window shows the texts of the new
// language after the command.
void Englisch1Click(CommandContext& ctx);
void Deutsch1Click(CommandContext& ctx);

} // namespace brelto
