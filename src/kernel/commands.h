#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace brelto {

class EditorOps;
class Interaction;
struct AppState;

struct CommandContext {
    EditorOps& editor;
    Interaction& ui;
    AppState& app;
};

using Handler = void (*)(CommandContext&);
// The field and button names of the dialogs a command may show: each plain and as its
// dialog's class name dot the name, a dialog that another one opens only the latter.
using DialogNames = QStringList (*)();

enum class Toolbar { None, StandardTop, StandardBottom, Table };

// One row per command the user can reach. The main window builds its menus,
// toolbars and context menu from this table; brelto-cli looks commands up by `cli`.
// A row names the fields it sets; every other field keeps the default below.
struct CommandDef {
    const char*
        id; // unique; the handler's name, with a suffix where one handler serves several items
    const char* cli = "";           // command-line name, "" when brelto-cli does not offer it
    int caption = -1;               // message index of the caption, -1: `text` in both languages
    const char16_t* text = u"";     // the caption as designed (German where it is a message)
    int hint = -1;                  // message index of the hint, -1: `hintText`
    const char16_t* hintText = u""; // hint that stays as designed, may be empty
    const char* shortcut = "";      // QKeySequence portable text, "" for none
    const char* menu = ""; // "File", "Edit", "HTML", "HTML/Forms...", "Extras", "Help"; "" for none
    bool separatorBefore = false; // in its menu
    Toolbar toolbar = Toolbar::None;
    int toolbarOrder = 0;    // position on its toolbar, ascending
    int contextCaption = -1; // message index of its context-menu caption, -1: not in it
    const char* icon = "";   // freedesktop icon name or our own resource name
    Handler run = nullptr;   // nullptr: built by a later feature, shown disabled
    // brelto-cli ignores a --field or --click for one of these dialogs that a run did not
    // show (the command ended earlier, with a message) and refuses any other it left unused.
    DialogNames dialogs = nullptr;
};

QString captionOf(const CommandDef& command, int language);
QString hintOf(const CommandDef& command, int language);

} // namespace brelto
