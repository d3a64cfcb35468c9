// SearchText and TextBuffer edits on generated HTML documents of 100 KB, 1 MB and 10 MB.
#include "editor/editcommands.h"
#include "editor/textbuffer.h"

#include <benchmark/benchmark.h>

#include <map>

namespace brelto {
namespace {

using namespace Qt::StringLiterals;

// Table rows with umlauts and attributes, CR LF line ends, and one unique word near
// the end: about `chars` UTF-16 code units.
QString generatedHtml(qsizetype chars) {
    const QString row = u"<tr><td align=\"left\" class=\"cell\">Tabelle äöü 123</td>"
                        u"<td>Portable text</td></tr>\r\n"_s;
    QString text;
    text.reserve(chars + 200);
    text += u"<html><head><title>Test</title></head><body><table>\r\n"_s;
    while (text.size() < chars - 200)
        text += row;
    text += u"<p>The Needle is able to be found.</p>\r\n</table></body></html>\r\n"_s;
    return text;
}

const QString& document(qsizetype chars) {
    static std::map<qsizetype, QString> cache;
    auto it = cache.find(chars);
    if (it == cache.end()) it = cache.emplace(chars, generatedHtml(chars)).first;
    return it->second;
}

void searchBench(benchmark::State& state, const QString& term, bool wholeWord, bool matchCase) {
    const QString& text = document(state.range(0));
    int result = 0;
    for (auto _ : state) {
        result = SearchText(text, term, 1, int(text.size()), wholeWord, matchCase);
        benchmark::DoNotOptimize(result);
    }
    state.counters["result"] = result;
    state.SetBytesProcessed(state.iterations() * text.size() * 2);
}

void BM_SearchNearEnd(benchmark::State& state) {
    searchBench(state, u"needle"_s, false, false);
}
void BM_SearchNearEndMatchCase(benchmark::State& state) {
    searchBench(state, u"Needle"_s, false, true);
}
void BM_SearchNoMatch(benchmark::State& state) {
    searchBench(state, u"zebra"_s, false, false);
}
// "able" sits inside "Portable" on every row, each one rejected as not a whole word,
// until the lone "able" near the end.
void BM_SearchWholeWord(benchmark::State& state) {
    searchBench(state, u"able"_s, true, false);
}

void BM_ReplaceSelectionAtEnd(benchmark::State& state) {
    TextBuffer buffer(document(state.range(0)));
    for (auto _ : state) {
        buffer.setSelStart(buffer.textLength());
        buffer.replaceSelection(u"<br />"_s);
    }
    benchmark::DoNotOptimize(buffer.textLength());
}

void BM_ReplaceSelectionThenLineCount(benchmark::State& state) {
    TextBuffer buffer(document(state.range(0)));
    for (auto _ : state) {
        buffer.setSelStart(buffer.textLength());
        buffer.replaceSelection(u"<br />\r\n"_s);
        benchmark::DoNotOptimize(buffer.lineCount());
    }
}

#define SIZES ->Arg(100'000)->Arg(1'000'000)->Arg(10'000'000)->Unit(benchmark::kMicrosecond)
BENCHMARK(BM_SearchNearEnd) SIZES;
BENCHMARK(BM_SearchNearEndMatchCase) SIZES;
BENCHMARK(BM_SearchNoMatch) SIZES;
BENCHMARK(BM_SearchWholeWord) SIZES;
BENCHMARK(BM_ReplaceSelectionAtEnd) SIZES;
BENCHMARK(BM_ReplaceSelectionThenLineCount) SIZES;

} // namespace
} // namespace brelto
