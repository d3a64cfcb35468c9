#include "app/appstate.h"
#include "app/documents.h"
#include "app/interaction.h"
#include "check/checktext.h"
#include "check/htmlcheck.h"
#include "editor/editorops.h"
#include "editor/textbuffer.h"
#include "editor/textutil.h"

namespace brelto {

using namespace checktext;

namespace {

// The extension of a file name: from its last "." on, lower-cased, when no folder
// separator follows the dot.
QString extensionOf(const QString& fileName) {
    const qsizetype dot = fileName.lastIndexOf(u'.');
    if (dot < 0 || fileName.indexOf(u'/', dot) >= 0) return {};
    return asciiLower(QStringView(fileName).sliced(dot));
}

// Replaces the editor's text by `text` as one undo step: only the span between the
// common beginning and the common end changes, so the window keeps its view and
// bookmarks where the text stayed.
void replaceChangedSpan(EditorOps& editor, const QString& before, const QString& after) {
    const qsizetype shorter = qMin(before.size(), after.size());
    qsizetype head = 0;
    while (head < shorter && before[head] == after[head])
        ++head;
    qsizetype tail = 0;
    while (tail < shorter - head &&
           before[before.size() - 1 - tail] == after[after.size() - 1 - tail])
        ++tail;
    // Never split a line end or a surrogate pair at either edge of the span.
    const auto splits = [](const QString& s, qsizetype at) {
        return at > 0 && at < s.size() &&
               ((s[at - 1] == u'\r' && s[at] == u'\n') ||
                (s[at - 1].isHighSurrogate() && s[at].isLowSurrogate()));
    };
    while (head > 0 && (splits(before, head) || splits(after, head)))
        --head;
    while (tail > 0 && (splits(before, before.size() - tail) || splits(after, after.size() - tail)))
        --tail;
    if (head == before.size() && head == after.size()) return;
    editor.select(int(head), int(before.size() - head - tail));
    editor.replaceSelection(after.sliced(head, after.size() - head - tail));
}

} // namespace

CheckedText checkHtmlText(const QString& text, int language) {
    CheckRun run;
    run.language = language;
    run.editorLength = int(text.size());
    QString t = cleanHtmlCode(text, run);

    static const char16_t* const kEmptyKinds[][2] = {
        {u"<font", u"</font>"}, {u"<blockquote", u"</blockquote>"},
        {u"<span", u"</span>"}, {u"<strike", u"</strike>"},
        {u"<a href", u"</a>"},  {u"<h1", u"</h1>"},
        {u"<h2", u"</h2>"},     {u"<h3", u"</h3>"},
        {u"<h4", u"</h4>"},     {u"<h5", u"</h5>"},
        {u"<h6", u"</h6>"},
    };
    for (const auto& kind : kEmptyKinds)
        t = removeEmptyElements(t, QString::fromUtf16(kind[0]), QString::fromUtf16(kind[1]),
                                run.emptyTagCount);
    const QString summary = tr2(language, QStringLiteral("Leere Tags entfernt."),
                                QStringLiteral("Blank tags removed."));

    for (const char16_t* disabled : {u"<!iv", u"<!pan", u"<!able", u"<!d", u"<!r"})
        t = markDisabledTags(t, QString::fromUtf16(disabled));

    QString report = message(32, language) + crlf() + run.report;
    if (run.emptyTagCount > 0) report += crlf() + summary;
    return {t, report};
}

void paragraph1Click(CommandContext& ctx) {
    const QString before = ctx.editor.text();
    if (isBlank(before)) return;
    const QString extension = extensionOf(ctx.app.fileName);
    if (extension != u".htm" && extension != u".html") {
        ctx.ui.message(message(216, ctx.app.language), MessageKind::Information);
        return;
    }

    ctx.ui.setBusy(true);
    const CheckedText checked = checkHtmlText(before, ctx.app.language);
    // The generator line is stamped as saving stamps it; on a copy, so that the whole
    // check stays one step for Undo.
    TextBuffer stamped(checked.text);
    setGeneratorMeta(stamped);
    const QString after = stamped.text();
    replaceChangedSpan(ctx.editor, before, after);
    ctx.editor.select(stamped.selStart(), stamped.selLength());
    ctx.ui.setBusy(false);

    ctx.ui.message(checked.report, MessageKind::Information);
    ctx.editor.setModified(true);
}

} // namespace brelto
