#pragma once

#include "kernel/commands.h"

#include <QString>

namespace brelto {

// Commands of the HTML menu that rewrite one piece of the document: the selected lines
// as a JavaScript string expression, a document type declaration in front of the
// document, and an HTML comment around the selection.

void MakeStringVariable1Click(CommandContext& ctx);
void Doctype1Click(CommandContext& ctx);
void Kommentar1Click(CommandContext& ctx);

// The string expression for a selected text: one single-quoted piece per line, joined
// by "+" and line breaks, ending in ";". Empty when the text is nothing but blanks and
// line breaks. Quotes and backslashes inside a line are written as they stand.
QString stringVariable(const QString& selected);

// The document with the declaration of `code` and a line break in front of it; for an
// XHTML code the first plain "<html>" also gets the XHTML namespace. `isXhtml`
// (optional) tells whether the code is an XHTML one.
QString withDocType(const QString& text, int code, bool* isXhtml = nullptr);

} // namespace brelto
