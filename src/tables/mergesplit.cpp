#include "tables/mergesplit.h"

#include "check/htmlcheck.h"
#include "editor/editorops.h"
#include "editor/textbuffer.h"
#include "editor/textrewrite.h"
#include "editor/textutil.h"
#include "kernel/appstate.h"
#include "kernel/interaction.h"
#include "lang/messages.h"
#include "markup/selection.h"
#include "tables/tableedit.h"
#include "tables/tablestate.h"

#include <limits>

namespace brelto {
namespace {

qsizetype lastIndexNoCase(QStringView text, QStringView lowerNeedle, qsizetype after) {
    for (qsizetype i = text.size() - lowerNeedle.size(); i > after; --i)
        if (matchesLowerAt(text, i, lowerNeedle)) return i;
    return -1;
}

// Every cell tag of `inner` taken out, from "<td" through the next ">", counting
// each in `mergeCount`. Searching again from the start after every removal would
// find the same tags, a removal joining text only where it took some out: so one
// pass that checks the end of what it has kept finds them in the same order. A
// "<td" without a ">" behind it stays, and ends the removals.
QString removeCellTags(QStringView inner, int& mergeCount) {
    static const QString cellTag = QStringLiteral("<td");
    QString out;
    out.reserve(inner.size());
    qsizetype i = 0;
    while (i < inner.size()) {
        out.append(inner[i++]);
        if (!matchesLowerAt(out, out.size() - cellTag.size(), cellTag)) continue;
        ++mergeCount;
        const qsizetype gt = inner.indexOf(u'>', i);
        if (gt < 0) break;
        out.chop(cellTag.size());
        i = gt + 1;
    }
    out.append(inner.sliced(i));
    return out;
}

// The split as the user sees it: the rewritten cell, then the insert-cell command.
void splitSelection(CommandContext& ctx) {
    int& mergeCount = ctx.app.state<TableEditState>().MergeCount;
    // A split absorbs no cell: the span shrinks by one column, and the cell inserted
    // next to it takes that column, so the row keeps its width.
    mergeCount = 0;
    const QString r =
        SetSpanAttribute(ctx.editor.selectedText(), 1, mergeCount, ctx.editor.textLength());
    ctx.editor.replaceSelection(trimWhite(r).toString());
    if (r.size() >= 5 && asciiLower(QStringView(r).last(5)) == u"</tr>")
        ctx.editor.setSelStart(ctx.editor.selStart() - 5);
    mergeCount = 0;
    InsertColumn1Click(ctx);
}

} // namespace

QString CollapseWhitespace(const QString& s) {
    QString out;
    out.reserve(s.size());
    for (const QChar c : s)
        if (c != u'\r' && c != u'\n' && c != u'\t') out.append(c);
    static const QString twoBlanks = QStringLiteral("  ");
    static const QString blank = QStringLiteral(" ");
    for (int round = 0; round < 6; ++round)
        out = replaceAll(out, twoBlanks, blank, true);
    return out;
}

MergeResult MergeCells(const QString& s, int& mergeCount) {
    mergeCount = 1;
    const qsizetype cell = indexOfTerm(s, u"<td", 0, false);
    const qsizetype a = cell < 0 ? -1 : s.indexOf(u'>', cell);
    if (a < 0) return {QString(), 40};
    const qsizetype z = lastIndexNoCase(s, u"</td>", a);
    if (z < 0) return {};

    const QStringView head = QStringView(s).first(a + 1);
    const QStringView tail = QStringView(s).sliced(z);
    QString inner = s.sliced(a + 1, z - a - 1);
    inner = replaceAll(inner, QStringLiteral("</td>"), QStringLiteral(" "), false);
    inner = removeCellTags(inner, mergeCount);
    inner = replaceAll(inner, QStringLiteral("<tr>"), QString(), false);
    inner = replaceAll(inner, QStringLiteral("</tr>"), QString(), false);
    if (isBlank(inner)) return {QString(), 42};
    QString out;
    out.reserve(head.size() + inner.size() + tail.size());
    out.append(head).append(inner).append(tail);
    return {out, -1};
}

QString SetSpanAttribute(const QString& s, int hint, int mergeCount, int editorLength) {
    static const QString cellTag = QStringLiteral("<td");
    // The cell tag's start, from 0.
    qsizetype p = -1;
    const QStringView trimmed = trimWhite(s);
    if (matchesLowerAt(trimmed, 0, cellTag))
        p = 0;
    else if (matchesLowerAt(trimmed, 0, u"<tr"))
        p = FindTextNoCase(cellTag, s, 1, editorLength) - 1;
    for (qsizetype k = hint; p < 0 && k >= 1; --k)
        if (matchesLowerAt(s, k - 1, cellTag)) p = k - 1;
    if (p < 0) return s;
    const qsizetype g = s.indexOf(u'>', p);
    if (g < 0) return s;

    const qsizetype inTag = QStringView(s).sliced(p, g - p + 1).indexOf(u"colspan=");
    if (inTag < 0) {
        if (mergeCount <= 1) return s;
        QString out = s;
        out.insert(g, QStringLiteral(" colspan=\"%1\" ").arg(mergeCount));
        return out;
    }

    // The value's digits, and any others up to the next blank: from the third
    // character of "colspan=" on.
    const qsizetype attribute = p + inTag;
    QString digits;
    bool fits = true;
    qint64 n = 0;
    for (qsizetype j = attribute + 2; j < s.size(); ++j) {
        const QChar c = s[j];
        if (c >= u'0' && c <= u'9') {
            digits.append(c);
            n = n * 10 + (c.unicode() - u'0');
            if (n > std::numeric_limits<qint32>::max()) {
                fits = false;
                n = 0;
            }
        }
        if (c == u' ') break;
    }
    if (digits.isEmpty()) return s;
    qint64 value = fits ? n + mergeCount - 1 : mergeCount;
    if (value < 1) value = 1;
    const qsizetype at = s.indexOf(digits, attribute);
    if (at < 0) return s;
    QString out = s;
    out.replace(at, digits.size(), QString::number(value));
    return out;
}

void ToolButtonMergeClick(CommandContext& ctx) {
    NormaliseSelection(ctx.editor);
    const int c = ctx.editor.selStart();
    const QString s = CollapseWhitespace(ctx.editor.selectedText());
    if (isBlank(s)) {
        ctx.ui.message(message(40, ctx.app.language), MessageKind::Error);
        return;
    }
    int& mergeCount = ctx.app.state<TableEditState>().MergeCount;
    const MergeResult merged = MergeCells(s, mergeCount);
    if (merged.message >= 0) {
        ctx.ui.message(message(merged.message, ctx.app.language), MessageKind::Error);
        return;
    }
    QString m = merged.text;
    if (mergeCount > 1) m = SetSpanAttribute(m, 1, mergeCount, ctx.editor.textLength());
    // A selection from the very start of the text is never replaced.
    if (!m.isEmpty() && c > 0) ctx.editor.replaceSelection(m);
}

void ToolButtonSplitClick(CommandContext& ctx) {
    if (isBlank(ctx.editor.selectedText())) {
        ctx.ui.message(message(50, ctx.app.language), MessageKind::Error);
        return;
    }
    // The rewritten cell and the inserted one are worked out on a copy and reach the
    // editor as one change, so one Undo takes the whole split back.
    QString before = ctx.editor.text();
    TextBuffer copy(before);
    copy.select(ctx.editor.selStart(), ctx.editor.selLength());
    CommandContext onCopy{copy, ctx.ui, ctx.app};
    splitSelection(onCopy);

    rewriteChangedSpan(ctx.editor, std::move(before), copy.text());
    ctx.editor.select(copy.selStart(), copy.selLength());
}

} // namespace brelto
