#include "tables/locator.h"

#include "editor/editcommands.h"
#include "editor/editorops.h"
#include "editor/textutil.h"
#include "kernel/appstate.h"
#include "kernel/interaction.h"
#include "lang/messages.h"
#include "tables/tablestate.h"

#include <algorithm>

namespace brelto {
namespace {

// The up to `count` characters from `pos` (clamped to the text) equal `lowerNeedle`,
// ignoring case: a shorter remainder equals only a needle as short.
bool windowEquals(QStringView text, qsizetype pos, qsizetype count, QStringView lowerNeedle) {
    const qsizetype available = pos >= text.size() ? 0 : std::min(count, text.size() - pos);
    return available == lowerNeedle.size() && matchesLowerAt(text, pos, lowerNeedle);
}

// Repeated forward searches for one term from positions that never go back. A
// search from inside the stretch the last one passed over without a match gives the
// same answer again, so each stretch of the text is read once, however many times the
// nesting loop asks.
class ForwardSearch {
public:
    ForwardSearch(const QString& text, QString term) : m_text(text), m_term(std::move(term)) {}

    // Offset of the first match at or after `from`, -1 for none.
    qsizetype from(qsizetype from) {
        if (m_searched && from >= m_from && (m_found < 0 || m_found >= from)) return m_found;
        m_from = from;
        m_searched = true;
        m_found = -1;
        if (from >= 0 && from < m_text.size()) {
            // SearchText counts from 1 and limits by position: the limit is the end.
            const int position =
                SearchText(m_text, m_term, int(from) + 1, int(m_text.size()), false, false);
            if (position > 0) m_found = position - 1;
        }
        return m_found;
    }

private:
    const QString& m_text;
    QString m_term;
    bool m_searched = false;
    qsizetype m_from = 0;
    qsizetype m_found = -1;
};

} // namespace

ElementLocation locateElement(const QString& text, int caret, QStringView openTag,
                              QStringView closeTag) {
    ElementLocation out;
    const qsizetype n = text.size();
    const qsizetype c = std::clamp<qsizetype>(caret, 0, n);
    const QString open = asciiLower(openTag);
    const QString close = asciiLower(closeTag);
    const qsizetype l = open.size();
    if (l == 0 || close.isEmpty()) return out;

    // Nested elements that the end moves past: tables, or the element's own kind
    // for DIV and SPAN.
    QString nestOpen = QStringLiteral("<table");
    QString nestClose = QStringLiteral("</table");
    if (openTag == u"<div" || openTag == u"<span") {
        nestOpen = open;
        nestClose = close;
    }

    // The walk back. Closing tags count only when they lie wholly in front of the
    // caret; opening tags are read from the whole text.
    const QString closeStart = close.left(l + 1);
    const QStringView before = QStringView(text).first(c);
    int depth = 0;
    bool found = false;
    qsizetype start = 0;
    auto visit = [&](qsizetype s) {
        const qsizetype at = std::max<qsizetype>(s, 0);
        if (windowEquals(before, at, l + 1, closeStart)) ++depth;
        if (matchesLowerAt(text, at, open)) {
            if (depth > 0) {
                --depth;
            } else {
                found = true;
                start = s;
            }
        }
    };
    visit(c);
    for (qsizetype s = c - l - 1; !found && s >= -l; --s)
        visit(s);
    if (!found) return out;
    if (start <= 0) {
        out.result = ElementLocation::Result::AtStart;
        return out;
    }

    ForwardSearch closing(text, close);
    qsizetype end = n;
    const qsizetype q = closing.from(start - 1);
    if (q >= 0) {
        end = q + close.size();
        ForwardSearch nestedOpening(text, nestOpen);
        ForwardSearch nestedClosing(text, nestClose);
        // F only grows, by 4 or more each round, so the loop ends.
        qsizetype f = start + l - 1;
        for (;;) {
            const qsizetype o = nestedOpening.from(f);
            if (o < 0 || o > end) break;
            const qsizetype k = nestedClosing.from(f);
            if (k < 0) break;
            f = k + 4;
            const qsizetype r = closing.from(f);
            if (r < 0) break;
            end = r + close.size();
            if (end >= n - 1) break;
        }
    }
    out.result = ElementLocation::Result::Found;
    out.start = int(start);
    out.end = int(end);
    return out;
}

void SelectElement(CommandContext& ctx, const QString& openTag, const QString& closeTag) {
    TableEditState& state = ctx.app.state<TableEditState>();
    state.CellSelected = false;
    state.RowOrTableSelected = false;
    const ElementLocation where =
        locateElement(ctx.editor.text(), ctx.editor.selStart(), openTag, closeTag);
    switch (where.result) {
    case ElementLocation::Result::None:
        return;
    case ElementLocation::Result::AtStart:
        ctx.ui.message(message(19, ctx.app.language), MessageKind::Plain);
        return;
    case ElementLocation::Result::Found:
        break;
    }
    ctx.editor.select(where.start, where.end - where.start);
    if (openTag == u"<tr" || openTag == u"<table") state.RowOrTableSelected = true;
    if (openTag == u"<td") state.CellSelected = true;
}

void ToolButton8Click(CommandContext& ctx) {
    SelectElement(ctx, QStringLiteral("<td"), QStringLiteral("</td>"));
}

void ToolButton11Click(CommandContext& ctx) {
    SelectElement(ctx, QStringLiteral("<tr"), QStringLiteral("</tr>"));
}

void ToolButton12Click(CommandContext& ctx) {
    SelectElement(ctx, QStringLiteral("<table"), QStringLiteral("</table>"));
}

void ToolButton19Click(CommandContext& ctx) {
    SelectElement(ctx, QStringLiteral("<form"), QStringLiteral("</form>"));
}

void ToolButtonShowDivClick(CommandContext& ctx) {
    TFormBlock& dialog = ctx.app.state<TableEditState>().blockDialog;
    dialog.Sprache = ctx.app.language;
    if (!ctx.ui.runDialog(dialog)) return;
    if (dialog.RadioGroup1 <= 0)
        SelectElement(ctx, QStringLiteral("<div"), QStringLiteral("</div>"));
    else
        SelectElement(ctx, QStringLiteral("<span"), QStringLiteral("</span>"));
}

void selectSpanCommand(CommandContext& ctx) {
    ctx.app.state<TableEditState>().blockDialog.RadioGroup1 = 1;
    ToolButtonShowDivClick(ctx);
}

} // namespace brelto
