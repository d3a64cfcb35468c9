/*
 * Builds HTML from the editor's selection or from settings and hands it over in one
 * replaceSelection call. The inline styles, alignment, indent, list and link first call
 * NormaliseSelection, so a selection of mere blanks stays in the text behind the new markup.
 * Insertions such as the line break collapse the selection instead, which keeps the selected text.
 * Font, colour and link take values from state kept in ctx.app, and the latter two can end without
 * an edit.
 */
#include "markup/markupcommands.h"

#include "editor/editorops.h"
#include "editor/textutil.h"
#include "kernel/appstate.h"
#include "kernel/interaction.h"
#include "markup/colordialogmodel.h"
#include "markup/htmlcolor.h"
#include "markup/linksettings.h"
#include "markup/selection.h"
#include "markup/windowcontrols.h"

namespace brelto {
namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Open + selection + close over the selection, in one edit; the caret ends after it.
void wrapSelection(EditorOps& editor, const QString& open, const QString& close) {
    editor.replaceSelection(open + editor.selectedText() + close);
}

// Normalising comes first because it decides what selectedText returns: with three blanks
// selected, the wrap sees an empty text and its tags go in front of the three.
void normaliseAndWrap(CommandContext& ctx, const QString& open, const QString& close) {
    NormaliseSelection(ctx.editor);
    wrapSelection(ctx.editor, open, close);
}

void heading(CommandContext& ctx, int level) {
    // Headings take the selection as it is, blanks and all.
    const QString n = QString::number(level);
    wrapSelection(ctx.editor, QStringLiteral("<h") + n + u'>', QStringLiteral("</h") + n + u'>');
}

// Without the collapse, replaceSelection would overwrite the selected text; after it there is
// nothing left to replace.
void insertAtSelectionStart(EditorOps& editor, const QString& text) {
    collapseSelection(editor);
    editor.replaceSelection(text);
}

bool isBlank(const QString& s) {
    return s.trimmed().isEmpty();
}

// Every run of blanks made one blank: the same as replacing every pair of blanks by
// one as long as any pair is left, in one pass.
QString collapseBlankRuns(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Looks back in the input, not in the output: of three blanks at positions 1 to 3, the one
        // at 1 stays and those at 2 and 3 go. Tabs and line breaks are kept.
        if (text[i] == u' ' && i > 0 && text[i - 1] == u' ') continue;
        out.append(text[i]);
    }
    return out;
}

// The link dialog's messages go to this command's interaction while it shows, and
// nowhere once the command is over.
class PromptsFor {
public:
    PromptsFor(TFormSettings& dialog, Interaction& ui) : m_dialog(dialog) {
        m_dialog.prompts = promptsThrough(ui);
    }
    // The dialog object outlives the command, so the prompts are cleared on every way out of the
    // scope; otherwise they could still call an interaction that is gone.
    ~PromptsFor() { m_dialog.prompts = {}; }
    // A copy's destructor would clear the prompts while the first object still needs them.
    PromptsFor(const PromptsFor&) = delete;
    PromptsFor& operator=(const PromptsFor&) = delete;

private:
    TFormSettings& m_dialog;
};

} // namespace

void BoldButtonClick(CommandContext& ctx) {
    normaliseAndWrap(ctx, QStringLiteral("<b>"), QStringLiteral(" </b>"));
}

void ItalicButtonClick(CommandContext& ctx) {
    normaliseAndWrap(ctx, QStringLiteral("<i>"), QStringLiteral(" </i>"));
}

void UnderlineButtonClick(CommandContext& ctx, UnderlineSender sender) {
    if (sender == UnderlineSender::ToolButton7)
        normaliseAndWrap(ctx, QStringLiteral("<strike>"), QStringLiteral(" </strike>"));
    else
        normaliseAndWrap(ctx, QStringLiteral("<u>"), QStringLiteral(" </u>"));
}

void Sup1Click(CommandContext& ctx) {
    normaliseAndWrap(ctx, QStringLiteral("<sup>"), QStringLiteral(" </sup>"));
}

void Sub1Click(CommandContext& ctx) {
    normaliseAndWrap(ctx, QStringLiteral("<sub>"), QStringLiteral(" </sub>"));
}

void h11Click(CommandContext& ctx) {
    heading(ctx, 1);
}
void h21Click(CommandContext& ctx) {
    heading(ctx, 2);
}
void h31Click(CommandContext& ctx) {
    heading(ctx, 3);
}
void h41Click(CommandContext& ctx) {
    heading(ctx, 4);
}
void h51Click(CommandContext& ctx) {
    heading(ctx, 5);
}
void h61Click(CommandContext& ctx) {
    heading(ctx, 6);
}

QString alignOpenTag(int tag) {
    switch (tag) {
    case 0:
        return QStringLiteral("<p align=\"left\">");
    case 1:
        return QStringLiteral("<p align=\"right\">");
    case 2:
        return QStringLiteral("<p align=\"justify\">");
    // The centre button's tag 3 lands here, as does any tag not listed above.
    default:
        return QStringLiteral("<p align=\"center\">");
    }
}

void AlignButtonClick(CommandContext& ctx, int tag) {
    normaliseAndWrap(ctx, alignOpenTag(tag), QStringLiteral(" </p>"));
}

void ToolButtonIndentClick(CommandContext& ctx) {
    // The text is read before normalising: selected blanks end up both inside the
    // paragraph and, untouched, behind it.
    const QString selected = ctx.editor.selectedText();
    NormaliseSelection(ctx.editor);
    ctx.editor.replaceSelection(QStringLiteral("<p style=\"text-align:left; margin-left:50px\">") +
                                selected + QStringLiteral(" </p>"));
}

QString listMarkup(const QString& selected, bool ordered) {
    const QString open =
        ordered ? QStringLiteral("<ol type=\"1\">") : QStringLiteral("<ul type=\"disc\">");
    const QString close = ordered ? QStringLiteral("</ol>") : QStringLiteral("</ul>");
    // An empty selection gives a list with one empty item. It has to leave here, as the passes
    // below would strip that item.
    if (selected.isEmpty()) return open + kCrLf + QStringLiteral("<li></li>") + kCrLf + close;

    // Each CR LF closes one item and opens the next; the outermost pair of item tags is added
    // below. A bare line feed does not split.
    const QString items =
        replaceAll(selected, kCrLf, QStringLiteral("</li>") + kCrLf + QStringLiteral("<li>"), true);
    QString r;
    r.reserve(items.size() + 64);
    r += open;
    r += kCrLf;
    r += QStringLiteral("<li>");
    r += items;
    r += QStringLiteral(" </li>");
    r += kCrLf;
    r += close;
    // Empty lines and a line break at the end of the selection give no items.
    r = replaceAll(r, QStringLiteral("<li> </li>") + kCrLf, QString(), true);
    // The two passes catch different items: the last item carries the blank put before its closing
    // tag, the earlier ones do not. So the empty item from a trailing line break goes in the pass
    // above, and one from an empty line between "a" and "b" goes here.
    r = replaceAll(r, QStringLiteral("<li></li>") + kCrLf, QString(), true);
    return collapseBlankRuns(r);
}

void BulletsButtonClick(CommandContext& ctx, bool ordered) {
    NormaliseSelection(ctx.editor);
    ctx.editor.replaceSelection(listMarkup(ctx.editor.selectedText(), ordered));
}

QString fontSpanOpenTag(const WindowControls& controls) {
    const int color = HTML2Color(controls.ComboColor);
    // The colour is written anew from its parsed value, so a text that HTML2Color gives no colour
    // for drops the whole part.
    const QString colorPart =
        color == kNoColor ? QString() : QStringLiteral(" color:") + Color2HTML(color) + u';';
    const QString familyPart = isBlank(controls.ComboFont1)
                                   ? QString()
                                   : QStringLiteral(" font-family:") + controls.ComboFont1 + u';';
    const QString sizePart =
        isBlank(controls.EditSize)
            ? QString()
            : QStringLiteral(" font-size:") + controls.EditSize + QStringLiteral("px;");
    // With all three parts missing the span still opens, with an empty style, to match the closing
    // tag Font3Click adds. Arial and 12 give " font-family:Arial; font-size:12px;".
    return QStringLiteral("<span style=\"") + familyPart + sizePart + colorPart +
           QStringLiteral("\">");
}

void Font3Click(CommandContext& ctx) {
    normaliseAndWrap(ctx, fontSpanOpenTag(ctx.app.state<WindowControls>()),
                     QStringLiteral(" </span>"));
}

void Linebreak1Click(CommandContext& ctx) {
    insertAtSelectionStart(ctx.editor, QStringLiteral(" <br />"));
}

void Horizontalline1Click(CommandContext& ctx) {
    insertAtSelectionStart(ctx.editor,
                           QStringLiteral(" <br /><hr style=\"width:300px; color:gray; "
                                          "background-color:gray; height:2px; text-align:center; "
                                          "border:1px\" />"));
}

void Script1Click(CommandContext& ctx) {
    // The selection is not collapsed first, so the block takes its place, with one empty line
    // between the tags.
    ctx.editor.replaceSelection(QStringLiteral("<script type=\"text/javascript\">") + kCrLf +
                                kCrLf + QStringLiteral("</script>"));
}

void Color1Click(CommandContext& ctx) {
    ColorDialogModel& dialog = ctx.app.state<ColorDialogModel>();
    // This return and the one for a missing colour come before the editor is touched, so selection
    // and document stay as they are.
    if (!ctx.ui.runDialog(dialog)) return;
    const int color = HTML2Color(dialog.Color);
    if (color == kNoColor) return;
    insertAtSelectionStart(ctx.editor, Color2HTML(color));
}

void Link1Click(CommandContext& ctx) {
    TFormSettings& dialog = ctx.app.state<TFormSettings>();
    NormaliseSelection(ctx.editor);
    // The preset and the language must be in the dialog before FormShow, which sets texts from the
    // language.
    dialog.presetFromSelection(ctx.editor.selectedText());
    dialog.DLanguage = ctx.app.language;
    dialog.FormShow();
    bool accepted = false;
    {
        const PromptsFor prompts(dialog, ctx.ui);
        accepted = ctx.ui.runDialog(dialog);
    }
    // Incomplete input leaves LinkStart empty: nothing half-built gets in.
    if (accepted && !dialog.LinkStart.isEmpty()) ctx.editor.replaceSelection(dialog.LinkStart);
}

} // namespace brelto
