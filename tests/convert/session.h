#pragma once

#include "editor/textbuffer.h"
#include "kernel/appstate.h"
#include "kernel/commands.h"
#include "kernel/scriptedinteraction.h"

namespace brelto {

// A document with a selection, as a command finds it: no undo history, unmodified.
struct Session {
    TextBuffer editor;
    ScriptedInteraction ui;
    AppState app;
    CommandContext ctx{editor, ui, app};

    Session(const QString& text, int start, int length) : editor(text) {
        editor.select(start, length);
        editor.clearUndo();
        editor.setModified(false);
    }
};

} // namespace brelto
