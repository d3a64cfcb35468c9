#pragma once

#include "kernel/highlighter.h"
#include "kernel/language.h"
#include "kernel/runtimesettings.h"
#include "kernel/statestore.h"
#include "kernel/textfile.h"

#include <QString>

namespace brelto {

// The main window's state that commands share. Nothing else holds document state:
// the text itself lives in the editor. What only one feature remembers is that
// feature's own type, reached through state<T>().
struct AppState {
    QString fileName;           // full path, message 0 for a new document, empty at start
    TextFormat format;          // how the current document is stored on disk
    bool saveCancelled = false; // the last save prompt's answer was Cancel
    int language = kEnglish;
    QString dataFolder;     // with a trailing slash
    QString statusWordWrap; // status panel 2: empty, "WW=on" or "WW=off"
    RuntimeSettings settings;
    Highlighter highlighter = Highlighter::Html; // chosen by the extension at open
    QString helpFile;                            // the help file of the current language

    // A feature's own state (the search, a dialog's kept fields, ...), created on
    // first use; a fresh AppState starts every feature from its defaults.
    template <class T> T& state() { return m_states.get<T>(); }
    template <class T> const T& state() const { return m_states.get<T>(); }

private:
    StateStore m_states;
};

} // namespace brelto
