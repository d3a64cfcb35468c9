#pragma once

#include <QString>

namespace brelto {

class EditorOps;

// Writes `after` into an editor that holds `before` as one undo step, replacing only the
// span between their common beginning and common end, so that the window keeps its view
// and the bookmarks where the text stayed. Nothing happens when the texts are equal.
// Returns whether the text changed. The selection afterwards is the editor's (behind
// the replaced span); callers that mean "set the whole text" place the caret themselves.
// `before` is taken over and let go before the editor changes, so that a caller who
// moves the editor's own text in leaves no second reference to it: the editor then
// changes its text in place instead of copying it.
bool rewriteChangedSpan(EditorOps& editor, QString before, const QString& after);

} // namespace brelto
