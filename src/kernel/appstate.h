#pragma once

#include "app/recentfiles.h"
#include "dialogs/doctype.h"
#include "kernel/highlighter.h"
#include "kernel/runtimesettings.h"
#include "kernel/textfile.h"
#include "lang/messages.h"
#include "markup/colordialogmodel.h"
#include "markup/linksettings.h"
#include "markup/windowcontrols.h"
#include "settings/setupmodel.h"
#include "tables/newtable.h"
#include "tables/tablestate.h"
#include "tools/launcher.h"
#include "tools/updater.h"

#include <QString>

namespace brelto {

struct SearchState {
    QString lastSearchText;
    bool lastMatchCase = false;
    bool lastWholeWord = false;
    int nextSearchStart = 0; // offset from 0 just past the last match
};

// The main window's state that commands read and change. Nothing else holds
// document state: the text itself lives in the editor.
struct AppState {
    QString fileName;           // full path, message 0 for a new document, empty at start
    TextFormat format;          // how the current document is stored on disk
    bool saveCancelled = false; // the last save prompt's answer was Cancel
    int language = kEnglish;
    QString dataFolder;     // with a trailing slash
    QString statusWordWrap; // status panel 2: empty, "WW=on" or "WW=off"
    SearchState search;
    RuntimeSettings settings;
    DocTypeModel docType;                        // the document-type dialog keeps its last choice
    Highlighter highlighter = Highlighter::Html; // chosen by the extension at open
    RecentFiles recentFiles;                     // the recent-file items of the File menu
    UpdaterState updater;                        // target and mode of the next updater start
    ProgramLauncher* launcher = nullptr;         // starts external programs; nullptr: the system's
    SetupModel setup;                            // the settings dialog keeps its fields
    QString helpFile;                            // the help file of the current language

    // The toolbar lists the font command reads, as the window last copied them.
    WindowControls controls;
    // The colour dialog shows the last chosen colour again.
    ColorDialogModel colorDialog;
    // The link dialog keeps its protocol, target window and (closed by the frame)
    // its fields between uses.
    TFormSettings linkDialog;
    // The table commands' locator flags, merge count and side dialogs.
    TableEditState tables;
    // The new-table dialog keeps every field between uses.
    TFormTable tableDialog;

    bool isUntitled() const; // no file behind the document
};

} // namespace brelto
