#pragma once

#include "kernel/commands.h"

#include <QString>

namespace brelto {

// Every CR, LF and tab removed (nothing takes their place), then six rounds of
// "two blanks become one": runs of up to 64 blanks end as one.
QString CollapseWhitespace(const QString& s);

struct MergeResult {
    QString text;     // the merged cells; empty when nothing is to be written
    int message = -1; // 40 or 42 when the merge failed with that message, shown as an error
};

// The cells of `s` (already passed through CollapseWhitespace) joined into the first:
// its opening tag, then the contents of all cells separated by blanks, then the last
// closing cell tag and what follows it. `mergeCount` becomes the number of cells.
MergeResult MergeCells(const QString& s, int& mergeCount);

// The colspan of the cell tag at the start of `s` adjusted by `mergeCount` (a value n
// becomes n + mergeCount - 1, at least 1), or added with the value mergeCount when
// it is missing and mergeCount is above 1. `hint` (from 1) is where to look back for
// the cell tag when `s` does not start with a cell or row tag; `editorLength` is the
// length of the editor's whole text, which limits the search for a cell tag behind a
// row tag.
QString SetSpanAttribute(const QString& s, int hint, int mergeCount, int editorLength);

// Joins the selected cells into one. One edit of the text.
void ToolButtonMergeClick(CommandContext& ctx);
// Takes one column from the selected cell's colspan and inserts a new cell next to
// it through the insert-cell command. One edit of the text.
void ToolButtonSplitClick(CommandContext& ctx);

} // namespace brelto
