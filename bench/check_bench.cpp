// The whole check (and its heaviest steps) on generated legacy pages of 100 KB, 1 MB
// and 10 MB. bench/check-vs-tidy.sh times the command end to end beside HTML Tidy.

#include "check/htmlcheck.h"
#include "editor/textbuffer.h"
#include "kernel/appstate.h"
#include "kernel/scriptedinteraction.h"
#include "legacypage.h"

#include <benchmark/benchmark.h>

namespace brelto {
namespace {

// Builds the page for a size on first request and hands the same one out afterwards. Benchmarks
// ask for it before their timing loop, so generation is not timed. The reference stays good when
// other sizes are added, since std::map never moves its elements.
const QString& page(qsizetype bytes) {
    static std::map<qsizetype, QString> pages;
    auto it = pages.find(bytes);
    if (it == pages.end()) it = pages.emplace(bytes, bench::legacyPage(bytes)).first;
    return it->second;
}

void pageArgs(benchmark::internal::Benchmark* b) {
    b->Arg(100'000)->Arg(1'000'000)->Arg(10'000'000)->Unit(benchmark::kMillisecond);
}

// Buffer, scripted answers and state are made anew in each pass, inside the timed loop, so their
// set-up counts and no pass starts from text an earlier one left.
void BM_CheckCommand(benchmark::State& state) {
    const QString& text = page(state.range(0));
    for (auto _ : state) {
        TextBuffer editor(text);
        ScriptedInteraction ui;
        AppState app;
        app.fileName = QStringLiteral("/tmp/page.html");
        CommandContext ctx{editor, ui, app};
        Paragraph1Click(ctx);
        benchmark::DoNotOptimize(editor.textLength());
    }
    // size() counts UTF-16 code units of two bytes, so a page of 100,000 units reports at least
    // 200,000 bytes per pass.
    state.SetBytesProcessed(state.iterations() * text.size() * 2);
}
BENCHMARK(BM_CheckCommand)->Apply(pageArgs);

void BM_CheckRewriteTags(benchmark::State& state) {
    const QString& text = page(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(rewriteTags(text));
}
BENCHMARK(BM_CheckRewriteTags)->Apply(pageArgs);

void BM_CheckReplacementTable(benchmark::State& state) {
    const QString& text = page(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(applyReplacementTable(text));
}
BENCHMARK(BM_CheckReplacementTable)->Apply(pageArgs);

void BM_CheckBalanceDiv(benchmark::State& state) {
    const QString& text = page(state.range(0));
    for (auto _ : state) {
        // A new run per pass keeps records from piling up across passes.
        CheckRun run;
        benchmark::DoNotOptimize(
            BalanceTags(text, QStringLiteral("<td"), QStringLiteral("</td>"), run));
    }
}
BENCHMARK(BM_CheckBalanceDiv)->Apply(pageArgs);

} // namespace
} // namespace brelto
