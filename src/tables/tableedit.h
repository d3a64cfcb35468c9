#pragma once

#include "kernel/commands.h"

#include <QString>

namespace brelto {

enum class TableElement { Row, Cell };

// The texts of a new, empty cell and row (one cell, no line breaks).
QString newCellText();
QString newRowText();

// Makes sure the current row or cell is selected (a selection that already starts
// with its opening tag and ends with its closing tag is kept; otherwise the locator
// runs) and collapses the selection to the element's start, or with `behind` to its
// end. Where the locator finds nothing, the selection that was there is used.
void MoveToElementEdge(CommandContext& ctx, bool behind, TableElement kind);

// Asks in TFormInsTR for the side and puts a new row or cell in front of or behind
// the current one, its "<" selected. One edit of the text.
void InsertTableElement(CommandContext& ctx, TableElement kind);

void InsertRow1Click(CommandContext& ctx);
void InsertColumn1Click(CommandContext& ctx);

// Select the row, cell or table around the caret and, after message 29 is answered
// Yes, delete it. Nothing goes to the clipboard.
void ToolButtonDelRowClick(CommandContext& ctx);
void ToolButtonDelTDClick(CommandContext& ctx);
void ToolButtonDelTableClick(CommandContext& ctx);

} // namespace brelto
