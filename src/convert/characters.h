#pragma once

#include "kernel/commands.h"

#include <QString>
#include <QStringView>

namespace brelto {

// The character commands: umlauts to entities (HTML menu), the character reference of
// the selection's first character (HTML menu), and letter case (Edit menu).

// Umlauts, the sharp s, euro, copyright and registered sign of the whole document
// (but its scripts and styles) become entities, in one step; the caret goes to the start as after
// loading a text.
void Replace3Click(CommandContext& ctx);
// The selection becomes "&#N;" of its first character; an empty selection is told off.
void MakeEntitie1Click(CommandContext& ctx);
void UppertoLower1Click(CommandContext& ctx);
void LowertoUpper1Click(CommandContext& ctx);

// The text with every character of the entity table replaced by its entity, except
// inside script and style elements.
QString replaceUmlauts(const QString& text);
// "&#N;" for the first character of `text`: N is the whole code point of a surrogate
// pair, so that a character outside the Basic Multilingual Plane keeps its meaning.
// Empty for an empty text.
QString characterReference(QStringView text);
// Only a-z become A-Z; every other character stays (the counterpart of asciiLower).
QString asciiUpper(QStringView text);

} // namespace brelto
