#pragma once

#include "kernel/commands.h"

#include <QString>
#include <QStringView>

namespace brelto {

// Where the element around a caret lies, found by text matching alone: there is no
// parsed document. Offsets count from 0.
struct ElementLocation {
    enum class Result {
        None,    // no opening tag encloses the caret
        AtStart, // the opening tag found is the one at the very start of the text
        Found,
    };
    Result result = Result::None;
    int start = 0; // the "<" of the opening tag
    int end = 0;   // just after the closing tag, or the text's length when it has none
};

// The element of the kind `openTag` ("<td": an opening tag without its ">") and
// `closeTag` ("</td>") around offset `caret` of `text`, ignoring letter case.
//
// The walk back from the caret counts the closing tags it passes, so complete
// elements of the same kind between the caret and the enclosing one are skipped. Its
// first window starts at the caret itself; the next one starts length(openTag) + 1
// in front of it, so an opening tag that begins in the few positions just before the
// caret is not seen. Windows that would start before the text are read at its start.
// The end is the first closing tag after the opening one; tables inside the element
// (DIVs inside a DIV, SPANs inside a SPAN) push it on, one level deep.
ElementLocation locateElement(const QString& text, int caret, QStringView openTag,
                              QStringView closeTag);

// Selects the element around the caret, setting CellSelected for "<td" and
// RowOrTableSelected for "<tr" and "<table"; message 19 when the opening tag found
// starts the text, nothing at all when none encloses the caret.
void SelectElement(CommandContext& ctx, const QString& openTag, const QString& closeTag);

// The select buttons of the table toolbar.
void ToolButton8Click(CommandContext& ctx);  // the cell
void ToolButton11Click(CommandContext& ctx); // the row
void ToolButton12Click(CommandContext& ctx); // the table
void ToolButton19Click(CommandContext& ctx); // the form
// The DIV or SPAN, as chosen in TFormBlock.
void ToolButtonShowDivClick(CommandContext& ctx);
// The same with the SPAN choice offered first: brelto-cli's select-span.
void selectSpanCommand(CommandContext& ctx);

} // namespace brelto
