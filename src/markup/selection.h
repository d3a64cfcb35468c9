#pragma once

namespace brelto {

class EditorOps;

// A selection that holds nothing but blanks, tabs, line breaks and other characters
// of code 32 or below counts as no selection: it collapses to its start, and those
// characters stay in the text behind the caret. Any other selection is left alone.
// The markup, table, link and form commands call this before they read the selection.
void NormaliseSelection(EditorOps& editor);

// Collapses the selection to its start, whatever it holds: the commands that put
// their text in front of the selection.
void collapseSelection(EditorOps& editor);

} // namespace brelto
