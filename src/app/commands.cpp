/*
 * Defines the program's commands as one constant table, in which a row ties an id to its caption,
 * its place in menus and toolbars, its icon, its handler and the names a script may use in its
 * dialogs. Callers can walk the whole table or fetch a single row by id or by command-line name;
 * the lookups hand out pointers into the table, not copies. Captions and hints are kept as message
 * numbers or as fixed text and become strings only when asked for with a language. The dialog
 * names are kept as functions, so a row costs no dialog model until its function is called.
 */
#include "app/commands.h"

#include "app/documents.h"
#include "app/recentfiles.h"
#include "check/htmlcheck.h"
#include "convert/characters.h"
#include "convert/formatremoval.h"
#include "convert/linebreaks.h"
#include "convert/snippets.h"
#include "dialogs/doctype.h"
#include "dialogs/frames.h"
#include "dialogs/image.h"
#include "editor/editcommands.h"
#include "filesearch/filescommand.h"
#include "forms/formdialogs.h"
#include "forms/objectdialog.h"
#include "lang/languagechoice.h"
#include "lang/messages.h"
#include "markup/colordialogmodel.h"
#include "markup/linksettings.h"
#include "markup/markupcommands.h"
#include "settings/setupmodel.h"
#include "styles/cssdialog.h"
#include "styles/divdialog.h"
#include "styles/specialchar.h"
#include "tables/editdialogs.h"
#include "tables/locator.h"
#include "tables/mergesplit.h"
#include "tables/newtable.h"
#include "tables/tableedit.h"
#include "tools/external.h"
#include "tools/help.h"
#include "tools/simpletext.h"
#include "tools/updater.h"

namespace brelto {
namespace {

using T = Toolbar;
// Short names for the toolbar column of the table. toolbarOrder is counted separately for each
// toolbar: Top, Bottom and Tab all have an item 1, namely FileNew, Linebreak1Click and
// ToolButton8Click. The numbers need not follow the order of the rows, as EditUndo with 14 stands
// above EditCut with 11, and they may leave gaps, as on Top between 4 and 11. No number occurs
// twice on the same toolbar, so a new button needs one that is still free on its own toolbar.
constexpr T Top = T::StandardTop, Bottom = T::StandardBottom, Tab = T::Table;

// The names of dialog M as a script gives them: plain and as M's class name dot the name.
template <class M> QStringList namesOf(bool plain) {
    // The names are read from a default-constructed model, so M needs a default constructor and
    // must offer dialogName(), fieldNames() and buttonNames() as const methods. Names that a model
    // reports only after it has been filled with data do not appear in the result. The model is
    // rebuilt on each call and dies on return, which is fine because the returned list owns its
    // strings.
    const M model;
    // Built once, since it is the same for fields and buttons. If dialogName() returns TFormCss,
    // the prefix is "TFormCss." and a field called Width would be offered as TFormCss.Width.
    const QString prefix = model.dialogName() + u'.';
    // Nothing here removes duplicates: a name that the model reports both as a field and as a
    // button is listed twice. The list therefore suits a test for whether a name is known, while
    // its length is not a count of the dialog's controls.
    QStringList names;
    // Fields come before buttons, each group in the model's own order. The braced list takes a
    // single element type from its two entries, so both methods must return the same list type.
    // Its elements live until the loop ends, which keeps the reference in the loop valid although
    // the methods may return temporaries.
    for (const QStringList& list : {model.fieldNames(), model.buttonNames()})
        for (const QString& name : list) {
            // With plain set, a name goes in twice, bare and then qualified. A dialog Dlg with
            // field a and button b gives a, Dlg.a, b, Dlg.b; without plain it gives just Dlg.a,
            // Dlg.b.
            if (plain) names << name;
            // The qualified form is added in both cases. It is what still tells two dialogs of one
            // command apart when they share a field name, because the bare form would then fit
            // either of them.
            names << prefix + name;
        }
    // A model with neither fields nor buttons gives an empty list, which adds nothing when the
    // callers below join the lists.
    return names;
}

// A command's dialogs (CommandDef::dialogs): those it opens itself, and `Nested` ones
// that one of them opens, which a script names only with their class name.
template <class... Shown> QStringList shows() {
    // Joins the lists from left to right in the order of the template arguments, so
    // shows<TFormTable, ColorDialogModel> puts the names of TFormTable first. The empty
    // QStringList at the start gives the fold a value to begin with, and makes shows<>() an empty
    // list instead of a compile error. A bare name that two of the dialogs share appears once for
    // each of them. The rows store shows<...> without calling it, so filling the table at program
    // start constructs no dialog model.
    return (QStringList() + ... + namesOf<Shown>(true));
}
// Only the first template argument is a dialog the command opens itself; those after it are opened
// from within a dialog, so their order matters just for the order of the names. The split keeps a
// bare name tied to the outer dialog. TFormCss shows the difference: Font2Click opens it directly
// through shows<TFormCss>, where its bare names count, while Div1Click and Span1Click nest it
// below TFormDIV, where its names need the prefix.
template <class Shown, class... Nested> QStringList showsNesting() {
    // The outer dialog's list is the start value of the fold, so its names come first and the
    // nested lists are appended one after another. For Div1Click this gives the names of TFormDIV
    // in both forms, then the prefixed names of TFormCss, then those of TFormText. With no nested
    // dialog the result equals shows<Shown>(). Moving a nested dialog to the front, or passing
    // true for it, would let a bare name mean a field in either dialog.
    return (namesOf<Shown>(true) + ... + namesOf<Nested>(false));
}

// Each row names the fields it sets; the rest keep CommandDef's defaults: no
// command-line name, the caption from `text`, no hint, shortcut, menu, toolbar,
// context-menu item or icon, and no handler (shown disabled).
// clang-format off
const std::vector<CommandDef> kCommands = {
    {.id = "FileNew",                       .caption = 132, .text = u"Neu", .hint = 56, .shortcut = "Ctrl+N", .menu = "File", .toolbar = Top, .toolbarOrder = 1, .icon = "document-new", .run = fileNew},
    {.id = "FileOpen",                      .caption = 133, .text = u"Öffnen...", .hint = 57, .shortcut = "Ctrl+O", .menu = "File", .toolbar = Top, .toolbarOrder = 2, .icon = "document-open", .run = fileOpen},
    {.id = "FileSave",                      .caption = 134, .text = u"Speichern", .hint = 58, .shortcut = "Ctrl+S", .menu = "File", .toolbar = Top, .toolbarOrder = 3, .icon = "document-save", .run = [](CommandContext& c) { fileSave(c); }},
    {.id = "FileSaveAs",                    .caption = 135, .text = u"Speichern unter...", .menu = "File", .icon = "document-save-as", .run = [](CommandContext& c) { fileSaveAs(c); }},
    {.id = "ASCIITextspeichern1Click",      .caption = 136, .text = u"ASCII Text speichern", .menu = "File", .separatorBefore = true, .icon = "text-x-generic", .run = exportAscii},
    {.id = "Utf8speichern1Click",           .caption = 137, .text = u"Utf-8 speichern", .menu = "File", .icon = "text-x-generic", .run = exportUtf8},
    {.id = "Deletebackupfiles1Click",       .caption = 138, .text = u"Bak Dateien löschen", .menu = "File", .separatorBefore = true, .icon = "edit-delete", .run = Deletebackupfiles1Click},
    {.id = "ToolButtonBrowserClick",        .text = u"Browser..", .hint = 86, .hintText = u"Show in browser", .shortcut = "F2", .menu = "File", .separatorBefore = true, .toolbar = Tab, .toolbarOrder = 90, .icon = "internet-web-browser", .run = ToolButtonBrowserClick},
    {.id = "FilePrint",                     .caption = 140, .text = u"Drucken", .hint = 59, .shortcut = "Ctrl+P", .menu = "File", .toolbar = Top, .toolbarOrder = 4, .icon = "document-print", .run = filePrint},
    {.id = "FileExit",                      .caption = 141, .text = u"Exit", .shortcut = "Alt+X", .menu = "File", .separatorBefore = true, .icon = "application-exit", .run = fileExit},
    {.id = "DelLastClick",                  .caption = 214, .text = u"Letzte Dateien löschen...", .menu = "File", .separatorBefore = true, .icon = "edit-clear", .run = DelLastClick},

    {.id = "EditUndo",                      .caption = 142, .text = u"Rückgängig", .hint = 63, .menu = "Edit", .toolbar = Top, .toolbarOrder = 14, .contextCaption = 199, .icon = "edit-undo", .run = editUndo},
    {.id = "Selectall1Click",               .caption = 143, .text = u"Alles auswählen", .menu = "Edit", .icon = "edit-select-all", .run = selectAllCommand},
    {.id = "EditCut",                       .caption = 144, .text = u"Ausschneiden", .hint = 60, .menu = "Edit", .separatorBefore = true, .toolbar = Top, .toolbarOrder = 11, .contextCaption = 201, .icon = "edit-cut", .run = editCut},
    {.id = "EditCopy",                      .caption = 145, .text = u"Kopieren", .hint = 61, .menu = "Edit", .toolbar = Top, .toolbarOrder = 12, .contextCaption = 200, .icon = "edit-copy", .run = editCopy},
    {.id = "EditPaste",                     .caption = 146, .text = u"Einfügen", .hint = 62, .menu = "Edit", .toolbar = Top, .toolbarOrder = 13, .contextCaption = 202, .icon = "edit-paste", .run = editPaste},
    {.id = "Find1Click",                    .caption = 147, .text = u"Suchen...", .hint = 85, .hintText = u"Find", .shortcut = "Ctrl+F", .menu = "Edit", .separatorBefore = true, .toolbar = Tab, .toolbarOrder = 91, .contextCaption = 203, .icon = "edit-find", .run = find1Click},
    {.id = "Findnext1Click",                .caption = 148, .text = u"Weitersuchen", .shortcut = "F3", .menu = "Edit", .contextCaption = 204, .icon = "go-next", .run = findNext},
    {.id = "Replace1Click",                 .caption = 149, .text = u"Ersetzen...", .shortcut = "Ctrl+R", .menu = "Edit", .contextCaption = 205, .icon = "edit-find-replace", .run = replace1Click},
    {.id = "MultiReplace1Click",            .caption = 150, .text = u"Multi Suchen/Ersetzen...", .shortcut = "Ctrl+M", .menu = "Edit", .icon = "system-search", .run = MultiReplace1Click},
    {.id = "GoToLine1Click",                .caption = 151, .text = u"Gehe zu Zeile...", .shortcut = "Ctrl+G", .menu = "Edit", .icon = "go-jump", .run = goToLine},
    {.id = "NoLineFeed1Click",              .cli = "remove-line-breaks", .caption = 152, .text = u"Zeilenumbrüche entfernen", .menu = "Edit", .separatorBefore = true, .icon = "format-join-lines", .run = NoLineFeed1Click},
    {.id = "InsertLineFeeds1Click",         .cli = "insert-line-breaks", .caption = 153, .text = u"Zeilenumbrüche einfügen", .menu = "Edit", .icon = "format-break-lines", .run = InsertLineFeeds1Click},
    {.id = "RemoveHyphenation1Click",       .cli = "remove-hyphenation", .caption = 154, .text = u"Silbentrennung entfernen", .menu = "Edit", .icon = "format-remove-hyphens", .run = RemoveHyphenation1Click},
    {.id = "UppertoLower1Click",            .cli = "to-lower", .caption = 155, .text = u"Groß- zu Kleinschreibung", .menu = "Edit", .separatorBefore = true, .icon = "format-text-lowercase", .run = UppertoLower1Click},
    {.id = "LowertoUpper1Click",            .cli = "to-upper", .caption = 156, .text = u"Klein- zu Großschreibung", .menu = "Edit", .icon = "format-text-uppercase", .run = LowertoUpper1Click},
    {.id = "ToolButton3Click",              .text = u"Zeilenbegrenzung ein/aus", .hint = 64, .toolbar = Top, .toolbarOrder = 15, .icon = "format-word-wrap", .run = toggleWordWrap},

    {.id = "Div1Click",                     .cli = "div", .text = u"Div", .shortcut = "Ctrl+Alt+V", .menu = "HTML", .icon = "insert-div", .run = Div1Click, .dialogs = showsNesting<TFormDIV, TFormCss, TFormText>},
    {.id = "Span1Click",                    .cli = "span", .text = u"Span", .shortcut = "Ctrl+Alt+A", .menu = "HTML", .icon = "insert-span", .run = Span1Click, .dialogs = showsNesting<TFormDIV, TFormCss, TFormText>},
    {.id = "Script1Click",                  .cli = "script", .text = u"Script", .shortcut = "Ctrl+Alt+C", .menu = "HTML", .icon = "insert-script", .run = Script1Click},
    {.id = "Link1Click",                    .cli = "link", .text = u"Link...", .hint = 96, .shortcut = "Ctrl+Alt+L", .menu = "HTML", .separatorBefore = true, .toolbar = Bottom, .toolbarOrder = 8, .icon = "insert-link", .run = Link1Click, .dialogs = shows<TFormSettings>},
    {.id = "Image1Click",                   .cli = "image", .text = u"Image...", .hint = 97, .shortcut = "Ctrl+Alt+M", .menu = "HTML", .toolbar = Bottom, .toolbarOrder = 9, .icon = "insert-image", .run = Image1Click, .dialogs = shows<TFormImage>},
    {.id = "Color1Click",                   .cli = "color", .text = u"Color...", .hint = 94, .shortcut = "Ctrl+Alt+R", .menu = "HTML", .toolbar = Bottom, .toolbarOrder = 6, .icon = "color-picker", .run = Color1Click, .dialogs = shows<ColorDialogModel>},
    {.id = "Linebreak1Click",               .cli = "line-break", .text = u"Linebreak", .hint = 89, .shortcut = "Ctrl+Alt+K", .menu = "HTML", .toolbar = Bottom, .toolbarOrder = 1, .icon = "insert-line-break", .run = Linebreak1Click},
    {.id = "Font2Click",                    .cli = "style", .text = u"Style...", .hint = 90, .shortcut = "Ctrl+Alt+Y", .menu = "HTML", .toolbar = Bottom, .toolbarOrder = 2, .icon = "insert-style", .run = Font2Click, .dialogs = shows<TFormCss>},
    {.id = "Horizontalline1Click",          .cli = "horizontal-line", .text = u"Horizontal line", .hint = 93, .shortcut = "Ctrl+Alt+H", .menu = "HTML", .toolbar = Bottom, .toolbarOrder = 5, .icon = "insert-horizontal-rule", .run = Horizontalline1Click},
    {.id = "Doctype1Click",                 .cli = "doctype", .text = u"Doctype", .shortcut = "Ctrl+Alt+D", .menu = "HTML", .icon = "insert-doctype", .run = Doctype1Click, .dialogs = shows<DocTypeModel>},
    {.id = "Object1Click",                  .cli = "object", .text = u"Object...", .menu = "HTML", .icon = "insert-object", .run = Object1Click, .dialogs = shows<TFormObject>},
    {.id = "Form1Click",                    .cli = "form", .text = u"Form", .menu = "HTML/Forms...", .icon = "form-form", .run = Form1Click, .dialogs = shows<TFormFormular>},
    {.id = "Button1Click",                  .cli = "button", .text = u"Button", .menu = "HTML/Forms...", .icon = "form-button", .run = Button1Click, .dialogs = shows<TFormInput>},
    {.id = "Inputbox1Click",                .cli = "inputbox", .text = u"Inputbox", .menu = "HTML/Forms...", .icon = "form-input", .run = [](CommandContext& c) { Inputbox1Click(c, InputSender::Inputbox1); }, .dialogs = shows<TFormInput>},
    {.id = "Textarea1Click",                .cli = "textarea", .text = u"Textarea", .menu = "HTML/Forms...", .icon = "form-textarea", .run = Textarea1Click, .dialogs = shows<TFormInput>},
    {.id = "Radiobutton1Click",             .cli = "radiobutton", .text = u"Radiobutton", .menu = "HTML/Forms...", .icon = "form-radio", .run = Radiobutton1Click, .dialogs = shows<TFormInput>},
    {.id = "CheckBox1Click",                .cli = "checkbox", .text = u"CheckBox", .menu = "HTML/Forms...", .icon = "form-checkbox", .run = CheckBox1Click, .dialogs = shows<TFormInput>},
    {.id = "Selectbox1Click",               .cli = "selectbox", .text = u"Selectbox", .menu = "HTML/Forms...", .icon = "form-list", .run = Selectbox1Click},
    {.id = "Dropdownlist1Click",            .cli = "dropdown-list", .text = u"Drop down list", .menu = "HTML/Forms...", .icon = "form-dropdown", .run = Dropdownlist1Click},
    {.id = "iFrame1Click",                  .cli = "iframe", .text = u"iFrame", .menu = "HTML/Frames...", .icon = "insert-iframe", .run = iFrame1Click, .dialogs = shows<TFormIFrame>},
    {.id = "Frameset1Click",                .cli = "frameset", .text = u"Frameset", .menu = "HTML/Frames...", .icon = "insert-frameset", .run = Frameset1Click, .dialogs = shows<TFormFrames>},
    {.id = "Table1Click",                   .cli = "new-table", .caption = 157, .text = u"Neue Tabelle erstellen", .hint = 103, .menu = "HTML/Table...", .toolbar = Tab, .toolbarOrder = 10, .icon = "table-new", .run = Table1Click, .dialogs = shows<TFormTable, ColorDialogModel>},
    {.id = "InsertRow1Click",               .caption = 158, .text = u"Tabellenzeile (TR) einfügen", .menu = "HTML/Table...", .icon = "table-row-insert", .run = InsertRow1Click},
    {.id = "InsertColumn1Click",            .caption = 159, .text = u"Tabellenzelle (TD) einfügen", .menu = "HTML/Table...", .icon = "table-cell-insert", .run = InsertColumn1Click},
    {.id = "ToolButtonMergeClick",          .cli = "merge-cells", .caption = 160, .text = u"Zellen zusammenfügen", .hint = 109, .menu = "HTML/Table...", .toolbar = Tab, .toolbarOrder = 17, .icon = "table-cells-merge", .run = ToolButtonMergeClick},
    {.id = "ToolButtonSplitClick",          .cli = "split-cell", .caption = 161, .text = u"Zelle splitten", .hint = 110, .menu = "HTML/Table...", .toolbar = Tab, .toolbarOrder = 18, .icon = "table-cell-split", .run = ToolButtonSplitClick, .dialogs = shows<TFormInsTR>},
    {.id = "Font3Click",                    .cli = "font", .text = u"Font...", .hint = 98, .shortcut = "Ctrl+Alt+F", .menu = "HTML/Format", .toolbar = Bottom, .toolbarOrder = 10, .icon = "format-font", .run = Font3Click},
    {.id = "BoldButtonClick",               .cli = "bold", .text = u"Bold", .hint = 65, .shortcut = "Ctrl+Alt+B", .menu = "HTML/Format", .toolbar = Top, .toolbarOrder = 21, .icon = "format-text-bold", .run = BoldButtonClick},
    {.id = "ItalicButtonClick",             .cli = "italic", .text = u"Italic", .hint = 66, .shortcut = "Ctrl+Alt+I", .menu = "HTML/Format", .toolbar = Top, .toolbarOrder = 22, .icon = "format-text-italic", .run = ItalicButtonClick},
    {.id = "UnderlineButtonClick",          .cli = "underline", .text = u"Underline", .hint = 67, .shortcut = "Ctrl+Alt+U", .menu = "HTML/Format", .toolbar = Top, .toolbarOrder = 23, .icon = "format-text-underline", .run = [](CommandContext& c) { UnderlineButtonClick(c, UnderlineSender::UnderlineButton); }},
    {.id = "UnderlineButtonClick.Strike",   .cli = "strike", .text = u"Durchgestrichen", .hint = 68, .toolbar = Top, .toolbarOrder = 24, .icon = "format-text-strikethrough", .run = [](CommandContext& c) { UnderlineButtonClick(c, UnderlineSender::ToolButton7); }},
    {.id = "Sup1Click",                     .cli = "sup", .text = u"Sup", .hint = 91, .shortcut = "Ctrl+Alt+P", .menu = "HTML/Format", .toolbar = Bottom, .toolbarOrder = 3, .icon = "format-text-superscript", .run = Sup1Click},
    {.id = "Sub1Click",                     .cli = "sub", .text = u"Sub", .hint = 92, .shortcut = "Ctrl+Alt+S", .menu = "HTML/Format", .toolbar = Bottom, .toolbarOrder = 4, .icon = "format-text-subscript", .run = Sub1Click},
    {.id = "BulletsButtonClick.Unordered",  .cli = "unordered-list", .text = u"Unordered List", .hint = 69, .shortcut = "Ctrl+Alt+N", .menu = "HTML/Format", .toolbar = Top, .toolbarOrder = 25, .icon = "format-list-unordered", .run = [](CommandContext& c) { BulletsButtonClick(c, false); }},
    {.id = "BulletsButtonClick.Ordered",    .cli = "ordered-list", .text = u"Ordered List", .hint = 70, .shortcut = "Ctrl+Alt+O", .menu = "HTML/Format", .toolbar = Top, .toolbarOrder = 26, .icon = "format-list-ordered", .run = [](CommandContext& c) { BulletsButtonClick(c, true); }},
    {.id = "h11Click",                      .cli = "h1", .text = u"h1", .menu = "HTML/Format/Headline", .icon = "format-heading", .run = h11Click},
    {.id = "h21Click",                      .cli = "h2", .text = u"h2", .menu = "HTML/Format/Headline", .icon = "format-heading", .run = h21Click},
    {.id = "h31Click",                      .cli = "h3", .text = u"h3", .menu = "HTML/Format/Headline", .icon = "format-heading", .run = h31Click},
    {.id = "h41Click",                      .cli = "h4", .text = u"h4", .menu = "HTML/Format/Headline", .icon = "format-heading", .run = h41Click},
    {.id = "h51Click",                      .cli = "h5", .text = u"h5", .menu = "HTML/Format/Headline", .icon = "format-heading", .run = h51Click},
    {.id = "h61Click",                      .cli = "h6", .text = u"h6", .menu = "HTML/Format/Headline", .icon = "format-heading", .run = h61Click},
    {.id = "AlignButtonClick.Left",         .cli = "align-left", .text = u"Linksbündig", .hint = 71, .toolbar = Top, .toolbarOrder = 31, .icon = "format-justify-left", .run = [](CommandContext& c) { AlignButtonClick(c, 0); }},
    {.id = "AlignButtonClick.Center",       .cli = "align-center", .text = u"Zentriert", .hint = 72, .toolbar = Top, .toolbarOrder = 32, .icon = "format-justify-center", .run = [](CommandContext& c) { AlignButtonClick(c, 3); }},
    {.id = "AlignButtonClick.Justify",      .cli = "align-justify", .text = u"Blocksatz", .hint = 73, .toolbar = Top, .toolbarOrder = 33, .icon = "format-justify-fill", .run = [](CommandContext& c) { AlignButtonClick(c, 2); }},
    {.id = "AlignButtonClick.Right",        .cli = "align-right", .text = u"Rechtsbündig", .hint = 74, .toolbar = Top, .toolbarOrder = 34, .icon = "format-justify-right", .run = [](CommandContext& c) { AlignButtonClick(c, 1); }},
    {.id = "ToolButtonIndentClick",         .cli = "indent", .text = u"Einrücken", .hint = 75, .toolbar = Top, .toolbarOrder = 35, .icon = "format-indent-more", .run = ToolButtonIndentClick},
    {.id = "RemoveFormat1Click",            .cli = "remove-format", .caption = 164, .text = u"Schriftformatierung entfernen", .hint = 95, .menu = "HTML", .separatorBefore = true, .toolbar = Bottom, .toolbarOrder = 7, .icon = "format-text-clear", .run = RemoveFormat1Click},
    {.id = "Replace3Click",                 .cli = "replace-umlauts", .caption = 165, .text = u"Ersetze Umlaute...", .menu = "HTML", .icon = "format-entities", .run = Replace3Click},
    {.id = "MakeEntitie1Click",             .cli = "char-code", .caption = 166, .text = u"Zeichencode erstellen", .menu = "HTML", .icon = "format-char-code", .run = MakeEntitie1Click},
    {.id = "Paragraph1Click",               .cli = "check", .caption = 167, .text = u"Prüfe HTML", .menu = "HTML", .separatorBefore = true, .icon = "tools-check-html", .run = Paragraph1Click},
    {.id = "MakeStringVariable1Click",      .cli = "js-string", .caption = 168, .text = u"Erstelle Javascript String Variable", .menu = "HTML", .icon = "format-js-string", .run = MakeStringVariable1Click},
    {.id = "Kommentar1Click",               .cli = "comment", .caption = 207, .text = u"Kommentar", .menu = "HTML", .icon = "format-comment", .run = Kommentar1Click},
    {.id = "Sonderzeichen1Click",           .cli = "special-char", .caption = 208, .text = u"Sonderzeichen", .menu = "HTML", .icon = "insert-special-char", .run = Sonderzeichen1Click, .dialogs = shows<TFormSpecial>},

    {.id = "ToolButton8Click",              .cli = "select-cell", .text = u"Zelle (TD) auswählen", .hint = 99, .toolbar = Tab, .toolbarOrder = 1, .icon = "table-cell-select", .run = ToolButton8Click},
    {.id = "ToolButton11Click",             .cli = "select-row", .text = u"Zeile (TR) auswählen", .hint = 100, .toolbar = Tab, .toolbarOrder = 2, .icon = "table-row-select", .run = ToolButton11Click},
    {.id = "ToolButton12Click",             .cli = "select-table", .text = u"Tabelle auswählen (und kopieren)", .hint = 101, .toolbar = Tab, .toolbarOrder = 3, .icon = "table-select", .run = ToolButton12Click},
    {.id = "ToolButtonShowDivClick",        .cli = "select-div", .text = u"Select DIV/SPAN", .hintText = u"Select DIV/SPAN", .toolbar = Tab, .toolbarOrder = 4, .icon = "div-select", .run = ToolButtonShowDivClick, .dialogs = shows<TFormBlock>},
    {.id = "ToolButtonShowDivClick.Span",   .cli = "select-span", .text = u"Select DIV/SPAN", .hintText = u"Select DIV/SPAN", .icon = "div-select", .run = selectSpanCommand, .dialogs = shows<TFormBlock>},
    {.id = "ToolButton19Click",             .cli = "select-form", .text = u"Formular auswählen", .hint = 102, .toolbar = Tab, .toolbarOrder = 5, .icon = "form-select", .run = ToolButton19Click},
    {.id = "ToolButtonDelTableClick",       .cli = "delete-table", .text = u"Tabelle löschen/ausschneiden", .hint = 104, .toolbar = Tab, .toolbarOrder = 11, .icon = "table-delete", .run = ToolButtonDelTableClick},
    {.id = "ToolButtonInsRowClick",         .cli = "insert-row", .text = u"Zeile (TR) einfügen", .hint = 105, .toolbar = Tab, .toolbarOrder = 12, .icon = "table-row-insert", .run = InsertRow1Click, .dialogs = shows<TFormInsTR>},
    {.id = "ToolButtonDelRowClick",         .cli = "delete-row", .text = u"Zeile (TR) löschen/ausschneiden", .hint = 106, .toolbar = Tab, .toolbarOrder = 13, .icon = "table-row-delete", .run = ToolButtonDelRowClick},
    {.id = "ToolButtonInsTDClick",          .cli = "insert-cell", .text = u"Zelle (TD) einfügen", .hint = 107, .toolbar = Tab, .toolbarOrder = 14, .icon = "table-cell-insert", .run = InsertColumn1Click, .dialogs = shows<TFormInsTR>},
    {.id = "ToolButtonDelTDClick",          .cli = "delete-cell", .text = u"Zelle (TD) entfernen/ausschneiden", .hint = 108, .toolbar = Tab, .toolbarOrder = 15, .icon = "table-cell-delete", .run = ToolButtonDelTDClick},
    {.id = "ToolButtonFormClick",           .text = u"Formular einfügen", .hint = 113, .toolbar = Tab, .toolbarOrder = 30, .icon = "form-form", .run = Form1Click},
    {.id = "ToolButtonInputClick",          .cli = "input-text", .text = u"Eingabezeile einfügen", .hint = 114, .toolbar = Tab, .toolbarOrder = 31, .icon = "form-input", .run = [](CommandContext& c) { Inputbox1Click(c, InputSender::ToolButtonInput); }, .dialogs = shows<TFormInput>},
    {.id = "ToolButtonPasswordClick",       .cli = "input-password", .text = u"Passwortfeld einfügen", .hint = 115, .toolbar = Tab, .toolbarOrder = 32, .icon = "form-password", .run = [](CommandContext& c) { Inputbox1Click(c, InputSender::ToolButtonPassword); }, .dialogs = shows<TFormInput>},
    {.id = "ToolButtonUploadClick",         .cli = "input-upload", .text = u"Dateiupload einfügen", .hint = 116, .toolbar = Tab, .toolbarOrder = 33, .icon = "form-upload", .run = [](CommandContext& c) { Inputbox1Click(c, InputSender::ToolButtonUpload); }, .dialogs = shows<TFormInput>},
    {.id = "ToolButtonHiddenClick",         .cli = "input-hidden", .text = u"Verdecktes Feld einfügen", .hint = 117, .toolbar = Tab, .toolbarOrder = 34, .icon = "form-hidden", .run = [](CommandContext& c) { Inputbox1Click(c, InputSender::ToolButtonHidden); }, .dialogs = shows<TFormInput>},
    {.id = "ToolButtonAreaClick",           .text = u"Mehrzeiliges Textfeld einfügen", .hint = 118, .toolbar = Tab, .toolbarOrder = 35, .icon = "form-textarea", .run = Textarea1Click},
    {.id = "ToolButtonListClick",           .text = u"Auswahlliste einfügen", .hint = 119, .toolbar = Tab, .toolbarOrder = 36, .icon = "form-list", .run = Selectbox1Click},
    {.id = "ToolButtonDropdownClick",       .text = u"Aufklappliste einfügen", .hint = 120, .toolbar = Tab, .toolbarOrder = 37, .icon = "form-dropdown", .run = Dropdownlist1Click},
    {.id = "ToolButtonButtonClick",         .text = u"Schaltfläche einfügen", .hint = 121, .toolbar = Tab, .toolbarOrder = 38, .icon = "form-button", .run = Button1Click},
    {.id = "ToolButtonRadioClick",          .text = u"Radiobutton einfügen", .hint = 122, .toolbar = Tab, .toolbarOrder = 39, .icon = "form-radio", .run = Radiobutton1Click},
    {.id = "ToolButtonCheckClick",          .text = u"Auswahlbox einfügen", .hint = 123, .toolbar = Tab, .toolbarOrder = 40, .icon = "form-checkbox", .run = CheckBox1Click},

    {.id = "Englisch1Click",                .caption = 180, .text = u"Englisch", .menu = "Extras/Sprache", .run = Englisch1Click},
    {.id = "Deutsch1Click",                 .caption = 181, .text = u"Deutsch", .menu = "Extras/Sprache", .run = Deutsch1Click},
    {.id = "Settings2Click",                .caption = 182, .text = u"Einstellungen", .menu = "Extras", .icon = "preferences-system", .run = Settings2Click},
    {.id = "NachUpdatesuchen1Click",        .caption = 183, .text = u"Nach Update suchen", .menu = "Extras", .icon = "system-software-update", .run = NachUpdatesuchen1Click},
    {.id = "FTP1Click",                     .caption = 184, .text = u"FTP", .hint = 184, .hintText = u"Open FTP directory", .menu = "Extras", .toolbar = Tab, .toolbarOrder = 92, .icon = "folder-remote", .run = FTP1Click},
    {.id = "Startsimpletexteditor1Click",   .caption = 185, .text = u"Einfachen Texteditor starten", .menu = "Extras", .icon = "accessories-text-editor", .run = Startsimpletexteditor1Click},
    {.id = "Help1Click",                    .caption = 187, .text = u"Inhalt", .menu = "Help", .icon = "help-contents", .run = Help1Click},
    {.id = "HelpAbout",                     .caption = 188, .text = u"&Info...", .menu = "Help", .icon = "help-about", .run = HelpAbout},
};
// clang-format on

} // namespace

// Gives access to all rows in the order in which they are written above. The result is a reference
// to the one table, so callers need not copy it, and pointers to its rows stay good until the
// program's static objects are destroyed.
const std::vector<CommandDef>& commandTable() {
    // The vector is filled during static initialization, so this and the lookups below must not be
    // called from the initializer of a static object in another source file: that may run before
    // the rows exist.
    return kCommands;
}

// Looks a row up by its full id and returns a pointer into the table, which the caller must not
// delete, or null for an unknown id. The suffix after a dot is part of the id and separates rows
// that belong to one handler family: "ToolButtonShowDivClick" finds the row for select-div,
// "ToolButtonShowDivClick.Span" the one for select-span.
const CommandDef* findCommand(const QString& id) {
    // The comparison covers the whole string and heeds case: "FileSave" does not stop at
    // FileSaveAs, and "filesave" finds nothing. The first match wins, so a second row with the
    // same id could never be reached through this lookup. Ids have to stay plain ASCII or Latin-1,
    // because the view reads their bytes as Latin-1.
    for (const CommandDef& c : kCommands)
        if (QLatin1StringView(c.id) == id) return &c;
    // An empty id ends up here too, since each row sets a non-empty one. Callers have to test for
    // null before they use the row.
    return nullptr;
}

// Looks a row up by the name used on the command line, such as "to-lower" for UppertoLower1Click.
// Where a menu row and a toolbar row share a handler, just one of them carries the name:
// "insert-row" finds ToolButtonInsRowClick, not InsertRow1Click, though both run the same
// function. The row found also decides which dialog names are known, and in that pair only the
// toolbar row has them, so name and dialogs should stay together on one row.
const CommandDef* findCliCommand(const QString& cliName) {
    // Rows without a command-line name compare equal to an empty string. Without this test an
    // empty name would find the first of them, FileNew, instead of nothing.
    if (cliName.isEmpty()) return nullptr;
    // The match is exact and heeds case, and the first row wins, so a name given to two rows would
    // hide the later one. Options or dashes in front of the name have to be removed by the caller.
    for (const CommandDef& c : kCommands)
        if (QLatin1StringView(c.cli) == cliName) return &c;
    // Reached for an unknown name and also for a command that exists without a command-line name:
    // "FileNew" gives null here, although findCommand would find it. Null therefore does not mean
    // that there is no such command.
    return nullptr;
}

// Returns the command's main caption in the given language. The context menu has its own number in
// contextCaption, which is not looked at here: EditUndo has 142 as its caption and 199 for the
// context menu. The string is built anew on each call, so a caller that keeps it has to ask again
// after the language changes.
QString captionOf(const CommandDef& command, int language) {
    // A negative number means that the row has no message, while 0 would count as a real one.
    // FileNew with 132 gives message 132 in the wanted language, and its text is not used.
    // Div1Click sets no caption and gives "Div" in each language; likewise AlignButtonClick.Left
    // stays "Linksbündig" whatever the language. fromUtf16 gets no length and reads up to the
    // terminating zero, so text has to be a zero-terminated string.
    return command.caption >= 0 ? message(command.caption, language)
                                : QString::fromUtf16(command.text);
}

// Works like captionOf but with the hint's own pair of fields, and the two are chosen
// independently. ToolButton3Click has a fixed caption and a hint that follows the language through
// message 64, while FTP1Click uses message 184 for both.
QString hintOf(const CommandDef& command, int language) {
    // The number takes precedence where a row sets both: ToolButtonBrowserClick gives message 86,
    // not its hintText. ToolButtonShowDivClick sets only hintText and gives "Select DIV/SPAN" in
    // each language. A row with neither, such as FileSaveAs, gives an empty string, so a caller
    // should be ready for a command without a hint; the caption is not put in its place.
    return command.hint >= 0 ? message(command.hint, language)
                             : QString::fromUtf16(command.hintText);
}

} // namespace brelto
