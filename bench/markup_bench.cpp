// The markup commands on the whole of generated documents of 100 KB, 1 MB and 10 MB:
// a wrap, the list (which rewrites every line) and the selection normaliser.
#include "editor/textbuffer.h"
#include "kernel/appstate.h"
#include "kernel/scriptedinteraction.h"
#include "markup/markupcommands.h"
#include "markup/selection.h"

#include <benchmark/benchmark.h>

namespace brelto {
namespace {

using namespace Qt::StringLiterals;

// Paragraph lines with umlauts, double blanks and empty lines: about `chars` code units.
QString generatedText(qsizetype chars) {
    const QString lines = u"<p>Absatz mit Umlauten äöü und  zwei Blanks</p>\r\n\r\n"_s;
    QString text;
    text.reserve(chars + lines.size());
    while (text.size() < chars)
        text += lines;
    return text;
}

void wholeDocument(benchmark::State& state, void (*command)(CommandContext&)) {
    const QString text = generatedText(state.range(0));
    ScriptedInteraction ui;
    AppState app;
    for (auto _ : state) {
        state.PauseTiming();
        TextBuffer buffer(text);
        buffer.selectAll();
        CommandContext ctx{buffer, ui, app};
        state.ResumeTiming();
        command(ctx);
        benchmark::DoNotOptimize(buffer.textLength());
    }
    state.SetBytesProcessed(state.iterations() * text.size() * 2);
}

void BM_BoldWholeDocument(benchmark::State& state) {
    wholeDocument(state, BoldButtonClick);
}
void BM_ListWholeDocument(benchmark::State& state) {
    wholeDocument(state, [](CommandContext& c) { BulletsButtonClick(c, false); });
}
void BM_NormaliseBlanks(benchmark::State& state) {
    TextBuffer buffer(QString(state.range(0), u' '));
    for (auto _ : state) {
        buffer.selectAll();
        NormaliseSelection(buffer);
        benchmark::DoNotOptimize(buffer.selLength());
    }
}

#define SIZES ->Arg(100'000)->Arg(1'000'000)->Arg(10'000'000)->Unit(benchmark::kMillisecond)
BENCHMARK(BM_BoldWholeDocument) SIZES;
BENCHMARK(BM_ListWholeDocument) SIZES;
BENCHMARK(BM_NormaliseBlanks) SIZES;

} // namespace
} // namespace brelto
