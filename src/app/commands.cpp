#include "kernel/commands.h"

#include "app/documents.h"
#include "app/recentfiles.h"
#include "check/htmlcheck.h"
#include "convert/characters.h"
#include "convert/formatremoval.h"
#include "convert/linebreaks.h"
#include "convert/snippets.h"
#include "editor/editcommands.h"
#include "lang/languagechoice.h"
#include "lang/messages.h"
#include "markup/markupcommands.h"
#include "settings/setupmodel.h"
#include "tables/locator.h"
#include "tables/mergesplit.h"
#include "tables/newtable.h"
#include "tables/tableedit.h"
#include "tools/updater.h"

namespace brelto {
namespace {

using T = Toolbar;
constexpr T None = T::None, Top = T::StandardTop, Bottom = T::StandardBottom, Tab = T::Table;

// clang-format off
const std::vector<CommandDef> kCommands = {
//  id                          cli  cap  text                                    hint hintText  shortcut        menu              sep    toolbar ord ctx  icon                       run
    {"FileNew",                 "",  132, u"Neu",                                  56, u"",      "Ctrl+N",       "File",           false, Top,     1, -1, "document-new",            fileNew},
    {"FileOpen",                "",  133, u"Öffnen...",                            57, u"",      "Ctrl+O",       "File",           false, Top,     2, -1, "document-open",           fileOpen},
    {"FileSave",                "",  134, u"Speichern",                            58, u"",      "Ctrl+S",       "File",           false, Top,     3, -1, "document-save",           [](CommandContext& c) { fileSave(c); }},
    {"FileSaveAs",              "",  135, u"Speichern unter...",                   -1, u"",      "",             "File",           false, None,    0, -1, "document-save-as",        [](CommandContext& c) { fileSaveAs(c); }},
    {"ASCIITextspeichern1Click","",  136, u"ASCII Text speichern",                 -1, u"",      "",             "File",           true,  None,    0, -1, "text-x-generic",          exportAscii},
    {"Utf8speichern1Click",     "",  137, u"Utf-8 speichern",                      -1, u"",      "",             "File",           false, None,    0, -1, "text-x-generic",          exportUtf8},
    {"Deletebackupfiles1Click", "",  138, u"Bak Dateien löschen",                  -1, u"",      "",             "File",           true,  None,    0, -1, "edit-delete",             Deletebackupfiles1Click},
    {"ToolButtonBrowserClick",  "",   -1, u"Browser..",                            86, u"Show in browser", "F2",   "File",           true,  Tab,    90, -1, "internet-web-browser",    nullptr},
    {"FilePrint",               "",  140, u"Drucken",                              59, u"",      "Ctrl+P",       "File",           false, Top,     4, -1, "document-print",          filePrint},
    {"FileExit",                "",  141, u"Exit",                                 -1, u"",      "Alt+X",        "File",           true,  None,    0, -1, "application-exit",        fileExit},
    {"DelLastClick",            "",  214, u"Letzte Dateien löschen...",            -1, u"",      "",             "File",           true,  None,    0, -1, "edit-clear",              DelLastClick},

    {"EditUndo",                "",  142, u"Rückgängig",                           63, u"",      "",             "Edit",           false, Top,    14,199, "edit-undo",               editUndo},
    {"Selectall1Click",         "",  143, u"Alles auswählen",                      -1, u"",      "",             "Edit",           false, None,    0, -1, "edit-select-all",         selectAllCommand},
    {"EditCut",                 "",  144, u"Ausschneiden",                         60, u"",      "",             "Edit",           true,  Top,    11,201, "edit-cut",                editCut},
    {"EditCopy",                "",  145, u"Kopieren",                             61, u"",      "",             "Edit",           false, Top,    12,200, "edit-copy",               editCopy},
    {"EditPaste",               "",  146, u"Einfügen",                             62, u"",      "",             "Edit",           false, Top,    13,202, "edit-paste",              editPaste},
    {"Find1Click",              "",  147, u"Suchen...",                            85, u"Find",  "Ctrl+F",       "Edit",           true,  Tab,    91,203, "edit-find",               find1Click},
    {"Findnext1Click",          "",  148, u"Weitersuchen",                         -1, u"",      "F3",           "Edit",           false, None,    0,204, "go-next",                 findNext},
    {"Replace1Click",           "",  149, u"Ersetzen...",                          -1, u"",      "Ctrl+R",       "Edit",           false, None,    0,205, "edit-find-replace",       replace1Click},
    {"MultiReplace1Click",      "",  150, u"Multi Suchen/Ersetzen...",             -1, u"",      "Ctrl+M",       "Edit",           false, None,    0, -1, "system-search",           nullptr},
    {"GoToLine1Click",          "",  151, u"Gehe zu Zeile...",                     -1, u"",      "Ctrl+G",       "Edit",           false, None,    0, -1, "go-jump",                 goToLine},
    {"NoLineFeed1Click",        "remove-line-breaks", 152, u"Zeilenumbrüche entfernen", -1, u"", "",             "Edit",           true,  None,    0, -1, "format-join-lines",       NoLineFeed1Click},
    {"InsertLineFeeds1Click",   "insert-line-breaks", 153, u"Zeilenumbrüche einfügen",  -1, u"", "",             "Edit",           false, None,    0, -1, "format-break-lines",      InsertLineFeeds1Click},
    {"RemoveHyphenation1Click", "remove-hyphenation", 154, u"Silbentrennung entfernen", -1, u"", "",             "Edit",           false, None,    0, -1, "format-remove-hyphens",   RemoveHyphenation1Click},
    {"UppertoLower1Click",      "to-lower",           155, u"Groß- zu Kleinschreibung", -1, u"", "",             "Edit",           true,  None,    0, -1, "format-text-lowercase",   UppertoLower1Click},
    {"LowertoUpper1Click",      "to-upper",           156, u"Klein- zu Großschreibung", -1, u"", "",             "Edit",           false, None,    0, -1, "format-text-uppercase",   LowertoUpper1Click},
    {"ToolButton3Click",        "",   -1, u"Zeilenbegrenzung ein/aus",             64, u"",      "",             "",               false, Top,    15, -1, "format-word-wrap",        toggleWordWrap},

    {"Div1Click",               "",   -1, u"Div",                                  -1, u"",      "Ctrl+Alt+V",   "HTML",           false, None,    0, -1, "insert-div",              nullptr},
    {"Span1Click",              "",   -1, u"Span",                                 -1, u"",      "Ctrl+Alt+A",   "HTML",           false, None,    0, -1, "insert-span",             nullptr},
    {"Script1Click",            "script",  -1, u"Script",                          -1, u"",      "Ctrl+Alt+C",   "HTML",           false, None,    0, -1, "insert-script",           Script1Click},
    {"Link1Click",              "link",    -1, u"Link...",                         96, u"",      "Ctrl+Alt+L",   "HTML",           true,  Bottom,  8, -1, "insert-link",             Link1Click},
    {"Image1Click",             "",   -1, u"Image...",                             97, u"",      "Ctrl+Alt+M",   "HTML",           false, Bottom,  9, -1, "insert-image",            nullptr},
    {"Color1Click",             "color",   -1, u"Color...",                        94, u"",      "Ctrl+Alt+R",   "HTML",           false, Bottom,  6, -1, "color-picker",            Color1Click},
    {"Linebreak1Click",         "line-break", -1, u"Linebreak",                    89, u"",      "Ctrl+Alt+K",   "HTML",           false, Bottom,  1, -1, "insert-line-break",       Linebreak1Click},
    {"Font2Click",              "",   -1, u"Style...",                             90, u"",      "Ctrl+Alt+Y",   "HTML",           false, Bottom,  2, -1, "insert-style",            nullptr},
    {"Horizontalline1Click",    "horizontal-line", -1, u"Horizontal line",         93, u"",      "Ctrl+Alt+H",   "HTML",           false, Bottom,  5, -1, "insert-horizontal-rule",  Horizontalline1Click},
    {"Doctype1Click",           "doctype", -1, u"Doctype",                         -1, u"",      "Ctrl+Alt+D",   "HTML",           false, None,    0, -1, "insert-doctype",          Doctype1Click},
    {"Object1Click",            "",   -1, u"Object...",                            -1, u"",      "",             "HTML",           false, None,    0, -1, "insert-object",           nullptr},
    {"Form1Click",              "",   -1, u"Form",                                 -1, u"",      "",             "HTML/Forms...",  false, None,    0, -1, "form-form",               nullptr},
    {"Button1Click",            "",   -1, u"Button",                               -1, u"",      "",             "HTML/Forms...",  false, None,    0, -1, "form-button",             nullptr},
    {"Inputbox1Click",          "",   -1, u"Inputbox",                             -1, u"",      "",             "HTML/Forms...",  false, None,    0, -1, "form-input",              nullptr},
    {"Textarea1Click",          "",   -1, u"Textarea",                             -1, u"",      "",             "HTML/Forms...",  false, None,    0, -1, "form-textarea",           nullptr},
    {"Radiobutton1Click",       "",   -1, u"Radiobutton",                          -1, u"",      "",             "HTML/Forms...",  false, None,    0, -1, "form-radio",              nullptr},
    {"CheckBox1Click",          "",   -1, u"CheckBox",                             -1, u"",      "",             "HTML/Forms...",  false, None,    0, -1, "form-checkbox",           nullptr},
    {"Selectbox1Click",         "",   -1, u"Selectbox",                            -1, u"",      "",             "HTML/Forms...",  false, None,    0, -1, "form-list",               nullptr},
    {"Dropdownlist1Click",      "",   -1, u"Drop down list",                       -1, u"",      "",             "HTML/Forms...",  false, None,    0, -1, "form-dropdown",           nullptr},
    {"iFrame1Click",            "",   -1, u"iFrame",                               -1, u"",      "",             "HTML/Frames...", false, None,    0, -1, "insert-iframe",           nullptr},
    {"Frameset1Click",          "",   -1, u"Frameset",                             -1, u"",      "",             "HTML/Frames...", false, None,    0, -1, "insert-frameset",         nullptr},
    {"Table1Click",             "new-table",  157, u"Neue Tabelle erstellen",     103, u"",      "",             "HTML/Table...",  false, Tab,    10, -1, "table-new",               Table1Click},
    {"InsertRow1Click",         "",  158, u"Tabellenzeile (TR) einfügen",          -1, u"",      "",             "HTML/Table...",  false, None,    0, -1, "table-row-insert",        InsertRow1Click},
    {"InsertColumn1Click",      "",  159, u"Tabellenzelle (TD) einfügen",          -1, u"",      "",             "HTML/Table...",  false, None,    0, -1, "table-cell-insert",       InsertColumn1Click},
    {"ToolButtonMergeClick",    "merge-cells", 160, u"Zellen zusammenfügen",      109, u"",      "",             "HTML/Table...",  false, Tab,    17, -1, "table-cells-merge",       ToolButtonMergeClick},
    {"ToolButtonSplitClick",    "split-cell",  161, u"Zelle splitten",            110, u"",      "",             "HTML/Table...",  false, Tab,    18, -1, "table-cell-split",        ToolButtonSplitClick},
    {"Font3Click",              "font",    -1, u"Font...",                         98, u"",      "Ctrl+Alt+F",   "HTML/Format",    false, Bottom, 10, -1, "format-font",             Font3Click},
    {"BoldButtonClick",         "bold",    -1, u"Bold",                            65, u"",      "Ctrl+Alt+B",   "HTML/Format",    false, Top,    21, -1, "format-text-bold",        BoldButtonClick},
    {"ItalicButtonClick",       "italic",  -1, u"Italic",                          66, u"",      "Ctrl+Alt+I",   "HTML/Format",    false, Top,    22, -1, "format-text-italic",      ItalicButtonClick},
    {"UnderlineButtonClick",    "underline", -1, u"Underline",                     67, u"",      "Ctrl+Alt+U",   "HTML/Format",    false, Top,    23, -1, "format-text-underline",   [](CommandContext& c) { UnderlineButtonClick(c, UnderlineSender::UnderlineButton); }},
    {"UnderlineButtonClick.Strike", "strike", -1, u"Durchgestrichen",              68, u"",      "",             "",               false, Top,    24, -1, "format-text-strikethrough", [](CommandContext& c) { UnderlineButtonClick(c, UnderlineSender::ToolButton7); }},
    {"Sup1Click",               "sup",     -1, u"Sup",                             91, u"",      "Ctrl+Alt+P",   "HTML/Format",    false, Bottom,  3, -1, "format-text-superscript", Sup1Click},
    {"Sub1Click",               "sub",     -1, u"Sub",                             92, u"",      "Ctrl+Alt+S",   "HTML/Format",    false, Bottom,  4, -1, "format-text-subscript",   Sub1Click},
    {"BulletsButtonClick.Unordered", "unordered-list", -1, u"Unordered List",      69, u"",      "Ctrl+Alt+N",   "HTML/Format",    false, Top,    25, -1, "format-list-unordered",   [](CommandContext& c) { BulletsButtonClick(c, false); }},
    {"BulletsButtonClick.Ordered",   "ordered-list",   -1, u"Ordered List",        70, u"",      "Ctrl+Alt+O",   "HTML/Format",    false, Top,    26, -1, "format-list-ordered",     [](CommandContext& c) { BulletsButtonClick(c, true); }},
    {"h11Click",                "h1",      -1, u"h1",                              -1, u"",      "",             "HTML/Format/Headline", false, None, 0, -1, "format-heading",         h11Click},
    {"h21Click",                "h2",      -1, u"h2",                              -1, u"",      "",             "HTML/Format/Headline", false, None, 0, -1, "format-heading",         h21Click},
    {"h31Click",                "h3",      -1, u"h3",                              -1, u"",      "",             "HTML/Format/Headline", false, None, 0, -1, "format-heading",         h31Click},
    {"h41Click",                "h4",      -1, u"h4",                              -1, u"",      "",             "HTML/Format/Headline", false, None, 0, -1, "format-heading",         h41Click},
    {"h51Click",                "h5",      -1, u"h5",                              -1, u"",      "",             "HTML/Format/Headline", false, None, 0, -1, "format-heading",         h51Click},
    {"h61Click",                "h6",      -1, u"h6",                              -1, u"",      "",             "HTML/Format/Headline", false, None, 0, -1, "format-heading",         h61Click},
    {"AlignButtonClick.Left",   "align-left",    -1, u"Linksbündig",               71, u"",      "",             "",               false, Top,    31, -1, "format-justify-left",     [](CommandContext& c) { AlignButtonClick(c, 0); }},
    {"AlignButtonClick.Center", "align-center",  -1, u"Zentriert",                 72, u"",      "",             "",               false, Top,    32, -1, "format-justify-center",   [](CommandContext& c) { AlignButtonClick(c, 3); }},
    {"AlignButtonClick.Justify","align-justify", -1, u"Blocksatz",                 73, u"",      "",             "",               false, Top,    33, -1, "format-justify-fill",     [](CommandContext& c) { AlignButtonClick(c, 2); }},
    {"AlignButtonClick.Right",  "align-right",   -1, u"Rechtsbündig",              74, u"",      "",             "",               false, Top,    34, -1, "format-justify-right",    [](CommandContext& c) { AlignButtonClick(c, 1); }},
    {"ToolButtonIndentClick",   "indent",        -1, u"Einrücken",                 75, u"",      "",             "",               false, Top,    35, -1, "format-indent-more",      ToolButtonIndentClick},
    {"RemoveFormat1Click",      "remove-format", 164, u"Schriftformatierung entfernen", 95, u"", "",             "HTML",           true,  Bottom,  7, -1, "format-text-clear",       RemoveFormat1Click},
    {"Replace3Click",           "replace-umlauts", 165, u"Ersetze Umlaute...",     -1, u"",      "",             "HTML",           false, None,    0, -1, "format-entities",         Replace3Click},
    {"MakeEntitie1Click",       "char-code",     166, u"Zeichencode erstellen",    -1, u"",      "",             "HTML",           false, None,    0, -1, "format-char-code",        MakeEntitie1Click},
    {"Paragraph1Click",         "check",         167, u"Prüfe HTML",               -1, u"",      "",             "HTML",           true,  None,    0, -1, "tools-check-html",        Paragraph1Click},
    {"MakeStringVariable1Click","js-string",     168, u"Erstelle Javascript String Variable", -1, u"", "",       "HTML",           false, None,    0, -1, "format-js-string",        MakeStringVariable1Click},
    {"Kommentar1Click",         "comment",       207, u"Kommentar",                -1, u"",      "",             "HTML",           false, None,    0, -1, "format-comment",          Kommentar1Click},
    {"Sonderzeichen1Click",     "",              208, u"Sonderzeichen",            -1, u"",      "",             "HTML",           false, None,    0, -1, "insert-special-char",     nullptr},

    {"ToolButton8Click",        "select-cell",   -1, u"Zelle (TD) auswählen",      99, u"",      "",             "",               false, Tab,     1, -1, "table-cell-select",       ToolButton8Click},
    {"ToolButton11Click",       "select-row",    -1, u"Zeile (TR) auswählen",     100, u"",      "",             "",               false, Tab,     2, -1, "table-row-select",        ToolButton11Click},
    {"ToolButton12Click",       "select-table",  -1, u"Tabelle auswählen (und kopieren)", 101, u"", "",          "",               false, Tab,     3, -1, "table-select",            ToolButton12Click},
    {"ToolButtonShowDivClick",  "select-div",    -1, u"Select DIV/SPAN",           -1, u"Select DIV/SPAN", "",   "",               false, Tab,     4, -1, "div-select",              ToolButtonShowDivClick},
    {"ToolButtonShowDivClick.Span", "select-span", -1, u"Select DIV/SPAN",     -1, u"Select DIV/SPAN", "",   "",               false, None,    0, -1, "div-select",              selectSpanCommand},
    {"ToolButton19Click",       "select-form",   -1, u"Formular auswählen",       102, u"",      "",             "",               false, Tab,     5, -1, "form-select",             ToolButton19Click},
    {"ToolButtonDelTableClick", "delete-table",  -1, u"Tabelle löschen/ausschneiden", 104, u"",  "",             "",               false, Tab,    11, -1, "table-delete",            ToolButtonDelTableClick},
    {"ToolButtonInsRowClick",   "insert-row",    -1, u"Zeile (TR) einfügen",      105, u"",      "",             "",               false, Tab,    12, -1, "table-row-insert",        InsertRow1Click},
    {"ToolButtonDelRowClick",   "delete-row",    -1, u"Zeile (TR) löschen/ausschneiden", 106, u"", "",           "",               false, Tab,    13, -1, "table-row-delete",        ToolButtonDelRowClick},
    {"ToolButtonInsTDClick",    "insert-cell",   -1, u"Zelle (TD) einfügen",      107, u"",      "",             "",               false, Tab,    14, -1, "table-cell-insert",       InsertColumn1Click},
    {"ToolButtonDelTDClick",    "delete-cell",   -1, u"Zelle (TD) entfernen/ausschneiden", 108, u"", "",         "",               false, Tab,    15, -1, "table-cell-delete",       ToolButtonDelTDClick},
    {"ToolButtonFormClick",     "",              -1, u"Formular einfügen",        113, u"",      "",             "",               false, Tab,    30, -1, "form-form",               nullptr},
    {"ToolButtonInputClick",    "",              -1, u"Eingabezeile einfügen",    114, u"",      "",             "",               false, Tab,    31, -1, "form-input",              nullptr},
    {"ToolButtonPasswordClick", "",              -1, u"Passwortfeld einfügen",    115, u"",      "",             "",               false, Tab,    32, -1, "form-password",           nullptr},
    {"ToolButtonUploadClick",   "",              -1, u"Dateiupload einfügen",     116, u"",      "",             "",               false, Tab,    33, -1, "form-upload",             nullptr},
    {"ToolButtonHiddenClick",   "",              -1, u"Verdecktes Feld einfügen", 117, u"",      "",             "",               false, Tab,    34, -1, "form-hidden",             nullptr},
    {"ToolButtonAreaClick",     "",              -1, u"Mehrzeiliges Textfeld einfügen", 118, u"", "",            "",               false, Tab,    35, -1, "form-textarea",           nullptr},
    {"ToolButtonListClick",     "",              -1, u"Auswahlliste einfügen",    119, u"",      "",             "",               false, Tab,    36, -1, "form-list",               nullptr},
    {"ToolButtonDropdownClick", "",              -1, u"Aufklappliste einfügen",   120, u"",      "",             "",               false, Tab,    37, -1, "form-dropdown",           nullptr},
    {"ToolButtonButtonClick",   "",              -1, u"Schaltfläche einfügen",    121, u"",      "",             "",               false, Tab,    38, -1, "form-button",             nullptr},
    {"ToolButtonRadioClick",    "",              -1, u"Radiobutton einfügen",     122, u"",      "",             "",               false, Tab,    39, -1, "form-radio",              nullptr},
    {"ToolButtonCheckClick",    "",              -1, u"Auswahlbox einfügen",      123, u"",      "",             "",               false, Tab,    40, -1, "form-checkbox",           nullptr},

    {"Englisch1Click",          "",  180, u"Englisch",                             -1, u"",      "",             "Extras/Sprache", false, None,    0, -1, "",                        Englisch1Click},
    {"Deutsch1Click",           "",  181, u"Deutsch",                              -1, u"",      "",             "Extras/Sprache", false, None,    0, -1, "",                        Deutsch1Click},
    {"Settings2Click",          "",  182, u"Einstellungen",                        -1, u"",      "",             "Extras",         false, None,    0, -1, "preferences-system",      Settings2Click},
    {"NachUpdatesuchen1Click",  "",  183, u"Nach Update suchen",                   -1, u"",      "",             "Extras",         false, None,    0, -1, "system-software-update",  NachUpdatesuchen1Click},
    {"FTP1Click",               "",  184, u"FTP",                                 184, u"Open FTP directory", "", "Extras",         false, Tab,    92, -1, "folder-remote",           nullptr},
    {"Startsimpletexteditor1Click", "", 185, u"Einfachen Texteditor starten",      -1, u"",      "",             "Extras",         false, None,    0, -1, "accessories-text-editor", nullptr},
    {"Help1Click",              "",  187, u"Inhalt",                               -1, u"",      "",             "Help",           false, None,    0, -1, "help-contents",           nullptr},
    {"HelpAbout",               "",  188, u"&Info...",                             -1, u"",      "",             "Help",           false, None,    0, -1, "help-about",              nullptr},
};
// clang-format on

} // namespace

const std::vector<CommandDef>& commandTable() {
    return kCommands;
}

const CommandDef* findCommand(const QString& id) {
    for (const CommandDef& c : kCommands)
        if (QLatin1StringView(c.id) == id) return &c;
    return nullptr;
}

const CommandDef* findCliCommand(const QString& cliName) {
    if (cliName.isEmpty()) return nullptr;
    for (const CommandDef& c : kCommands)
        if (QLatin1StringView(c.cli) == cliName) return &c;
    return nullptr;
}

QString captionOf(const CommandDef& command, int language) {
    return command.caption >= 0 ? message(command.caption, language)
                                : QString::fromUtf16(command.text);
}

QString hintOf(const CommandDef& command, int language) {
    return command.hint >= 0 ? message(command.hint, language)
                             : QString::fromUtf16(command.hintText);
}

} // namespace brelto
