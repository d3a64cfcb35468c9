#pragma once

#include "kernel/commands.h"

#include <QString>
#include <QStringView>
#include <optional>

namespace brelto {

class EditorOps;

// Remove font formatting (HTML menu and the bottom toolbar): the element around the
// caret loses its bold, italic, underline, strike, sub, sup, strong, em and heading
// tags, its font tags, its span tags and its paragraph tags with a style or class;
// the caret then goes three lines below where it stood. With the caret in a script or
// a style it changes nothing and says so.
void RemoveFormat1Click(CommandContext& ctx);

// Selects the element around the selection start: from the nearest "<" in front of it
// to the ">" of the element's closing tag; when that "<" is a closing tag's, from the
// opening tag it pairs with to it. False, with the selection left alone, when there is
// no "<" in front of it (or only one at the very start of the text), no closing tag,
// no ">" behind it, or no opening tag for a closing one.
bool SelectFormatElement(EditorOps& editor);

// Where SelectFormatElement's element lies in `text` for a caret at `caret`.
struct ElementSpan {
    qsizetype start = 0;
    qsizetype length = 0;
    bool operator==(const ElementSpan&) const = default;
};
std::optional<ElementSpan> formatElementAt(QStringView text, qsizetype caret);

// Every tag that begins with `prefix` (letter case ignored) and ends at the next ">"
// becomes one blank, searching again from the start after each one; a prefix without a
// ">" behind it ends the work.
QString StripTagsLike(const QString& text, const QString& prefix);

// Whether `caret` lies in the contents of a script or style element of `text`.
bool caretInScriptOrStyle(QStringView text, qsizetype caret);

// What the command does to the selected element's text. The scripts and styles it
// holds stay as they are.
QString removeFormatting(const QString& element);

} // namespace brelto
