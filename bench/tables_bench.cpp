// The table commands on generated pages of 100 KB, 1 MB and 10 MB: the locator from
// the end of the page (its walk back reads every position once or a few times), a
// cell full of table ends (the nesting loop), and a merge of every cell of a page.

#include "tables/locator.h"
#include "tables/mergesplit.h"

#include <benchmark/benchmark.h>

#include <map>

namespace brelto {
namespace {

// Rows of three cells in one table.
const QString& tablePage(qsizetype size) {
    static std::map<qsizetype, QString> pages;
    auto it = pages.find(size);
    if (it != pages.end()) return it->second;
    QString page = QStringLiteral("<html><body>\r\n<table>\r\n");
    const QString row = QStringLiteral(
        "<tr><td>cell one</td><td class=\"x\">cell two</td><td>cell three</td></tr>\r\n");
    page.reserve(size + row.size());
    while (page.size() < size)
        page += row;
    page += QStringLiteral("</table>\r\n</body></html>\r\n");
    return pages.emplace(size, page).first->second;
}

void pageArgs(benchmark::internal::Benchmark* b) {
    b->Arg(100'000)->Arg(1'000'000)->Arg(10'000'000)->Unit(benchmark::kMillisecond);
}

void BM_LocateTableFromTheEnd(benchmark::State& state) {
    const QString& page = tablePage(state.range(0));
    const int caret = int(page.indexOf(QStringLiteral("</table>")));
    for (auto _ : state)
        benchmark::DoNotOptimize(locateElement(page, caret, u"<table", u"</table>"));
    state.SetBytesProcessed(state.iterations() * caret * 2);
}
BENCHMARK(BM_LocateTableFromTheEnd)->Apply(pageArgs);

void BM_LocateCellFullOfTableEnds(benchmark::State& state) {
    QString page = QStringLiteral("x<td>a");
    while (page.size() < state.range(0))
        page += QStringLiteral("</table");
    page += QStringLiteral("<table></td>zz");
    for (auto _ : state)
        benchmark::DoNotOptimize(locateElement(page, 5, u"<td", u"</td>"));
    state.SetBytesProcessed(state.iterations() * page.size() * 2);
}
BENCHMARK(BM_LocateCellFullOfTableEnds)->Apply(pageArgs);

void BM_MergeEveryCell(benchmark::State& state) {
    const QString& page = tablePage(state.range(0));
    for (auto _ : state) {
        int mergeCount = 0;
        const MergeResult merged = MergeCells(CollapseWhitespace(page), mergeCount);
        benchmark::DoNotOptimize(
            SetSpanAttribute(merged.text, 1, mergeCount, int(page.size())).size());
    }
    state.SetBytesProcessed(state.iterations() * page.size() * 2);
}
BENCHMARK(BM_MergeEveryCell)->Apply(pageArgs);

} // namespace
} // namespace brelto
