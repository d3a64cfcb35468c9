// The new table's text for 10 to 100,000 rows of ten cells: its cost should grow with
// the rows, not with their square as putting each row in front of the others did.

#include "tables/newtable.h"

#include <benchmark/benchmark.h>

namespace brelto {
namespace {

void BM_BuildTabelle(benchmark::State& state) {
    TFormTable fields;
    fields.EditZeile = QString::number(state.range(0));
    fields.EditSpalte = QStringLiteral("10");
    qsizetype size = 0;
    for (auto _ : state) {
        const std::optional<QString> table = BuildTabelle(fields);
        size = table->size();
        benchmark::DoNotOptimize(size);
    }
    state.SetBytesProcessed(state.iterations() * size * 2);
}
BENCHMARK(BM_BuildTabelle)->RangeMultiplier(10)->Range(10, 100'000)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace brelto
