/*
 * Drops selections that hold no visible text, so that markup lands in front of them.
 */
#include "markup/selection.h"

#include "editor/editorops.h"

#include <algorithm>

namespace brelto {

void NormaliseSelection(EditorOps& editor) {
    if (editor.selLength() == 0) return;
    const QString selected = editor.selectedText();
    // A no-break space, code 160, counts as text and keeps the selection.
    const bool onlyControlsAndBlanks =
        std::all_of(selected.cbegin(), selected.cend(), [](QChar c) { return c.unicode() <= 32; });
    if (onlyControlsAndBlanks) collapseSelection(editor);
}

void collapseSelection(EditorOps& editor) {
    editor.setSelStart(editor.selStart());
}

} // namespace brelto
