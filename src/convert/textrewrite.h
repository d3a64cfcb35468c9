#pragma once

#include <QString>

namespace brelto {

class EditorOps;

// Writes `after` into an editor that holds `before` as one undo step, replacing only the
// span between their common beginning and common end, so that the window keeps its view
// and the bookmarks where the text stayed. Nothing happens when the texts are equal.
// Returns whether the text changed. The selection afterwards is the editor's (behind
// the replaced span); callers that mean "set the whole text" place the caret themselves.
bool rewriteChangedSpan(EditorOps& editor, const QString& before, const QString& after);

} // namespace brelto
