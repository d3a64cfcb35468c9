// Reading a document: decoding its bytes and turning its line ends into CR LF,
// for a 10 MB page with LF line ends in UTF-8 (range 0 == 0), the same page in
// Windows-1252 (1), and one already in CR LF (2).
#include "kernel/textfile.h"

#include <benchmark/benchmark.h>

using namespace brelto;

namespace {

QByteArray page(int kind) {
    const QByteArray eol = kind == 2 ? "\r\n" : "\n";
    const QByteArray umlaut = kind == 1 ? "\xE4" : "\xC3\xA4";
    QByteArray out;
    out.reserve(10'100'000);
    for (int row = 0; out.size() < 10'000'000; ++row)
        out += "<tr><td class=\"c\">Zeile " + QByteArray::number(row) + " " + umlaut +
               "</td><td><a href=\"p.html\">Link</a></td></tr>" + eol;
    return out;
}

void BM_DecodeText(benchmark::State& state) {
    const QByteArray bytes = page(int(state.range(0)));
    for (auto _ : state) {
        const ReadResult r = decodeText(bytes);
        benchmark::DoNotOptimize(r.text.size());
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_DecodeText)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

} // namespace
