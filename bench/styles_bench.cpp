// The style look-up of the DIV/SPAN dialog on documents of 100 KB, 1 MB and 10 MB, one
// style block every kilobyte: listing every block (cut at its limit) and finding a rule
// that stands at the very end.
#include "styles/divdialog.h"

#include <benchmark/benchmark.h>

namespace brelto {
namespace {

using namespace Qt::StringLiterals;

QString styledText(qsizetype chars) {
    const QString unit =
        u"<style type=\"text/css\">.box{color:red}</style>\r\n"_s + QString(950, u'x') + u"\r\n"_s;
    QString text;
    text.reserve(chars + unit.size() + 16);
    while (text.size() < chars)
        text += unit;
    return text + u".last{a:b}"_s;
}

void BM_ListStyleBlocks(benchmark::State& state) {
    const QString text = styledText(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(lookUpStyle(text, u'.', {}).text.size());
    state.SetBytesProcessed(state.iterations() * text.size() * 2);
}

void BM_LookUpLastRule(benchmark::State& state) {
    const QString text = styledText(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(lookUpStyle(text, u'.', u"last"_s).found);
    state.SetBytesProcessed(state.iterations() * text.size() * 2);
}

#define SIZES ->Arg(100'000)->Arg(1'000'000)->Arg(10'000'000)->Unit(benchmark::kMillisecond)
BENCHMARK(BM_ListStyleBlocks) SIZES;
BENCHMARK(BM_LookUpLastRule) SIZES;

} // namespace
} // namespace brelto
