#include "convert/snippets.h"

#include "dialogs/doctype.h"
#include "editor/editorops.h"
#include "editor/textrewrite.h"
#include "editor/textutil.h"
#include "kernel/appstate.h"
#include "kernel/interaction.h"
#include "lang/messages.h"

namespace brelto {
namespace {

const QString kCrLf = QStringLiteral("\r\n");

bool isXhtmlCode(int code) {
    return code > 9 && code < 20;
}

// Blanks, tabs, line breaks and other control characters at both ends go.
QStringView trimControls(QStringView text) {
    qsizetype begin = 0, end = text.size();
    while (begin < end && text[begin].unicode() <= 32)
        ++begin;
    while (end > begin && text[end - 1].unicode() <= 32)
        --end;
    return text.sliced(begin, end - begin);
}

} // namespace

QString stringVariable(const QString& selected) {
    const QStringView text = trimControls(selected);
    if (text.isEmpty()) return {};
    QString out;
    out.reserve(text.size() + 64);
    out += u'\'';
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A line ends at CR LF, and also at a CR or LF standing alone, which would
        // otherwise end up inside a quoted piece and break the script.
        if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
            out += QStringLiteral("'+");
            out += kCrLf;
            out += u'\'';
        } else {
            out += c;
        }
    }
    out += QStringLiteral("';");
    return out;
}

void MakeStringVariable1Click(CommandContext& ctx) {
    const QString expression = stringVariable(ctx.editor.selectedText());
    if (!expression.isEmpty()) ctx.editor.replaceSelection(expression);
}

QString withDocType(const QString& text, int code, bool* isXhtml) {
    QString out = DocTypeText(code) + kCrLf + text;
    const bool xhtml = isXhtmlCode(code);
    if (isXhtml) *isXhtml = xhtml;
    if (xhtml) {
        const QString plain = QStringLiteral("<html>");
        const qsizetype at = indexOfTerm(out, plain, 0, false);
        if (at >= 0)
            out.replace(at, plain.size(),
                        QStringLiteral("<html xmlns=\"%1\">").arg(xhtmlNamespace()));
    }
    return out;
}

void Doctype1Click(CommandContext& ctx) {
    DocTypeModel& dialog = ctx.app.state<DocTypeModel>();
    dialog.Language = ctx.app.language;
    dialog.resetForShow();
    if (!ctx.ui.runDialog(dialog) || dialog.DType == 0) return;

    QString before = ctx.editor.text();
    bool xhtml = false;
    const QString after = withDocType(before, dialog.DType, &xhtml);
    // One step for Undo, and the caret at the top, where the new declaration is.
    rewriteChangedSpan(ctx.editor, std::move(before), after);
    ctx.editor.setSelStart(0);
    if (xhtml)
        ctx.ui.message(tr2(ctx.app.language,
                           QStringLiteral("Bitte führen Sie eine Codeprüfung (HTML-Menü) durch."),
                           QStringLiteral("Run code check (HTML menu) please.")),
                       MessageKind::Information);
}

void Kommentar1Click(CommandContext& ctx) {
    ctx.editor.replaceSelection(QStringLiteral("<!-- ") + ctx.editor.selectedText() +
                                QStringLiteral(" -->"));
}

} // namespace brelto
