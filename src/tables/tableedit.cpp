/*
 * Edits table markup through the editor's selection: an element is located, then the selection is
 * replaced by new markup or by nothing. Insertion asks for a side first, collapses the selection
 * to that edge of the element and writes there. Deletion runs a locator, reads the flag it leaves
 * in TableEditState and asks before the selected text goes.
 */
#include "tables/tableedit.h"

#include "editor/editorops.h"
#include "editor/textutil.h"
#include "kernel/appstate.h"
#include "kernel/interaction.h"
#include "lang/messages.h"
#include "markup/selection.h"
#include "tables/locator.h"
#include "tables/tablestate.h"

namespace brelto {
namespace {

// lowerPrefix must already be lower case, since only text is folded. The size test comes first
// because first() must not be asked for more characters than there are.
bool startsWithNoCase(const QString& text, const QString& lowerPrefix) {
    return text.size() >= lowerPrefix.size() &&
           asciiLower(QStringView(text).first(lowerPrefix.size())) == lowerPrefix;
}

bool endsWithNoCase(const QString& text, const QString& lowerSuffix) {
    return text.size() >= lowerSuffix.size() &&
           asciiLower(QStringView(text).last(lowerSuffix.size())) == lowerSuffix;
}

void deleteElement(CommandContext& ctx, void (*select)(CommandContext&),
                   bool TableEditState::*flag) {
    select(ctx);
    // Read only after select has run, because the locator sets the flag; when it is false the
    // selection may be anything and stays untouched.
    if (!(ctx.app.state<TableEditState>().*flag)) return;
    if (ctx.ui.question(message(29, ctx.app.language), Buttons::YesNo) == Answer::Yes)
        ctx.editor.replaceSelection(QString());
}

} // namespace

QString newCellText() {
    return QStringLiteral("<td align=\"left\" valign=\"top\">&nbsp;</td>");
}

QString newRowText() {
    return QStringLiteral("<tr>") + newCellText() + QStringLiteral("</tr>");
}

void MoveToElementEdge(CommandContext& ctx, bool behind, TableElement kind) {
    const bool row = kind == TableElement::Row;
    // Left without its ">" so that a tag with attributes matches too.
    const QString open = row ? QStringLiteral("<tr") : QStringLiteral("<td");
    const QString close = row ? QStringLiteral("</tr>") : QStringLiteral("</td>");
    const QString selected = ctx.editor.selectedText();
    if (!(startsWithNoCase(selected, open) && endsWithNoCase(selected, close)))
        SelectElement(ctx, open, close);
    const int start = ctx.editor.selStart();
    // For an element at 10 with length 20, behind gives 30, otherwise 10.
    ctx.editor.setSelStart(behind ? start + ctx.editor.selLength() : start);
}

void InsertTableElement(CommandContext& ctx, TableElement kind) {
    NormaliseSelection(ctx.editor);
    TFormInsTR& dialog = ctx.app.state<TableEditState>().insTRDialog;
    dialog.Sprache = ctx.app.language;
    dialog.resetForShow();
    dialog.BitBtn4Enabled = false;
    ctx.ui.runDialog(dialog);
    // The model lives on in TableEditState, so the button must not stay disabled for a later run.
    dialog.BitBtn4Enabled = true;
    if (dialog.Vor < 0) return;

    MoveToElementEdge(ctx, dialog.Vor == 1, kind);
    const int p = ctx.editor.selStart();
    ctx.editor.replaceSelection(kind == TableElement::Row ? newRowText() : newCellText());
    ctx.editor.select(p, 1);
}

void InsertRow1Click(CommandContext& ctx) {
    InsertTableElement(ctx, TableElement::Row);
}

void InsertColumn1Click(CommandContext& ctx) {
    InsertTableElement(ctx, TableElement::Cell);
}

void ToolButtonDelRowClick(CommandContext& ctx) {
    deleteElement(ctx, ToolButton11Click, &TableEditState::RowOrTableSelected);
}

void ToolButtonDelTDClick(CommandContext& ctx) {
    deleteElement(ctx, ToolButton8Click, &TableEditState::CellSelected);
}

void ToolButtonDelTableClick(CommandContext& ctx) {
    deleteElement(ctx, ToolButton12Click, &TableEditState::RowOrTableSelected);
}

} // namespace brelto
