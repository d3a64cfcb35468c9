#include "check/checktext.h"
#include "check/htmlcheck.h"
#include "check/tagindex.h"
#include "editor/editorops.h"
#include "editor/generatormeta.h"
#include "editor/textrewrite.h"
#include "editor/textutil.h"
#include "kernel/appstate.h"
#include "kernel/interaction.h"

#include <utility>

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

} // namespace

CheckedText checkHtmlText(const QString& text, int language) {
    CheckRun run;
    run.language = language;
    run.editorLength = int(text.size());
    IndexedText t{QString()};
    cleanHtmlCodeInto(t, text, run);

    // An empty link is not among them: it is still a link, with its target.
    static const char16_t* const kEmptyKinds[][2] = {
        {u"<font", u"</font>"}, {u"<blockquote", u"</blockquote>"},
        {u"<span", u"</span>"}, {u"<strike", u"</strike>"},
        {u"<h1", u"</h1>"},     {u"<h2", u"</h2>"},
        {u"<h3", u"</h3>"},     {u"<h4", u"</h4>"},
        {u"<h5", u"</h5>"},     {u"<h6", u"</h6>"},
    };
    std::vector<TextEdit> edits;
    for (const auto& kind : kEmptyKinds) {
        RemoveEmptyElements(t, QStringView(kind[0]), QStringView(kind[1]), run.EmptyTagCount,
                            &edits);
        if (edits.empty()) continue;
        findingsAtEdits(run, edits, u"removed-empty-element", QString::fromUtf16(kind[0]) + u'>');
    }
    const QString summary = tr2(language, QStringLiteral("Leere Tags entfernt."),
                                QStringLiteral("Blank tags removed."));

    markAllDisabledTags(t, run);
    restoreEverything(t, run);

    // The generator line is stamped as saving stamps it; the selection is where saving
    // would leave it.
    CheckedText checked{t.take(), {}, 0, 0, {}};
    const GeneratorStamp stamp = generatorStamp(checked.text);
    if (stamp.at >= 0) {
        checked.selStart = int(stamp.at + stamp.text.size());
        checked.text.replace(stamp.at, stamp.removed, stamp.text);
        edits.push_back({stamp.at, stamp.removed, stamp.text.size()});
        // The tag rewriting changed the line of a page the check wrote before, and the
        // stamp puts it back as it was: nothing the user sees changed.
        if (text.contains(stamp.text))
            moveTracked(run, edits);
        else
            findingsAtEdits(run, edits, u"generator-meta", QString());
    }
    finishReport(run, checked.text);
    checked.findings = std::move(run.finished);

    checked.report = message(32, language) + crlf() + run.report;
    if (run.EmptyTagCount > 0) checked.report += crlf() + summary;
    return checked;
}

void Paragraph1Click(CommandContext& ctx) {
    CheckFindings& state = ctx.app.state<CheckFindings>();
    ++state.runs;
    std::vector<CheckFinding>& findings = state.list;
    findings.clear();
    QString before = ctx.editor.text();
    if (isBlank(before)) return;
    const QString extension = extensionOf(ctx.app.fileName);
    if (extension != u".htm" && extension != u".html") {
        ctx.ui.message(message(216, ctx.app.language), MessageKind::Information);
        return;
    }

    CheckedText checked;
    {
        const BusyPointer busy(ctx.ui);
        checked = checkHtmlText(before, ctx.app.language);
        // Only the span between the common beginning and the common end is replaced,
        // so that the window keeps its view, and its bookmarks where the text stayed.
        rewriteChangedSpan(ctx.editor, std::exchange(before, {}), checked.text);
        ctx.editor.select(checked.selStart, checked.selLength);
        findings = std::move(checked.findings);
    }

    ctx.ui.message(checked.report, MessageKind::Information);
    ctx.editor.setModified(true);
}

} // namespace brelto
