// "Remove LF", "Insert LF" and "Remove hyphenation" as brelto-cli runs them (the
// command on an in-memory editor, one edit) on generated legacy pages of 100 KB, 1 MB
// and 10 MB, and "Insert LF" also on the same pages minified to one line. The hyphenation runs on
// the same page with a hyphen put into many of its words, most of which it deletes.

#include "convert/linebreaks.h"
#include "editor/textbuffer.h"
#include "kernel/appstate.h"
#include "kernel/scriptedinteraction.h"
#include "legacypage.h"

#include <benchmark/benchmark.h>
#include <map>

namespace brelto {
namespace {

const QString& page(qsizetype bytes) {
    static std::map<qsizetype, QString> pages;
    auto it = pages.find(bytes);
    if (it == pages.end()) it = pages.emplace(bytes, bench::legacyPage(bytes)).first;
    return it->second;
}

// About one word in three divided, in a way the rules delete ("Will-kommen"), keep
// ("Home-Page", "the-art") or keep for being inside a tag.
const QString& hyphenatedPage(qsizetype bytes) {
    static std::map<qsizetype, QString> pages;
    auto it = pages.find(bytes);
    if (it == pages.end()) {
        QString p = page(bytes);
        p.replace(QStringLiteral("Willkommen"), QStringLiteral("Will-kommen"));
        p.replace(QStringLiteral("Produkte"), QStringLiteral("Pro-dukte"));
        p.replace(QStringLiteral("Impressum"), QStringLiteral("Im-pressum"));
        p.replace(QStringLiteral("Angebot"), QStringLiteral("An-gebot"));
        p.replace(QStringLiteral("Kunden"), QStringLiteral("Kun-den"));
        p.replace(QStringLiteral("Homepage"), QStringLiteral("Home-Page"));
        p.replace(QStringLiteral("the page"), QStringLiteral("state-of-the-art page"));
        p.replace(QStringLiteral("seite"), QStringLiteral("sei-te"));
        it = pages.emplace(bytes, std::move(p)).first;
    }
    return it->second;
}

void pageArgs(benchmark::internal::Benchmark* b) {
    b->Arg(100'000)->Arg(1'000'000)->Arg(10'000'000)->Unit(benchmark::kMillisecond);
}

void runCommand(benchmark::State& state, const QString& text, Handler command) {
    for (auto _ : state) {
        TextBuffer editor(text);
        ScriptedInteraction ui;
        AppState app;
        CommandContext ctx{editor, ui, app};
        command(ctx);
        benchmark::DoNotOptimize(editor.textLength());
    }
    state.SetBytesProcessed(state.iterations() * text.size() * 2);
}

void BM_RemoveLineBreaks(benchmark::State& state) {
    runCommand(state, page(state.range(0)), NoLineFeed1Click);
}
BENCHMARK(BM_RemoveLineBreaks)->Apply(pageArgs);

void BM_InsertLineBreaks(benchmark::State& state) {
    runCommand(state, page(state.range(0)), InsertLineFeeds1Click);
}
BENCHMARK(BM_InsertLineBreaks)->Apply(pageArgs);

void BM_RemoveHyphenation(benchmark::State& state) {
    const QString& text = hyphenatedPage(state.range(0));
    state.counters["hyphens"] = double(text.count(u'-'));
    runCommand(state, text, RemoveHyphenation1Click);
}
BENCHMARK(BM_RemoveHyphenation)->Apply(pageArgs);

// The same page on one line, as minified pages come: "Insert LF" is what makes them
// editable, so the lines it leaves are counted, and the longest one measured.
const QString& minifiedPage(qsizetype bytes) {
    static std::map<qsizetype, QString> pages;
    auto it = pages.find(bytes);
    if (it == pages.end()) {
        QString p = page(bytes);
        p.remove(QStringLiteral("\r\n"));
        it = pages.emplace(bytes, std::move(p)).first;
    }
    return it->second;
}

void BM_InsertLineBreaksMinified(benchmark::State& state) {
    const QString& text = minifiedPage(state.range(0));
    runCommand(state, text, InsertLineFeeds1Click);
    const QString broken = insertLineBreaks(text);
    qsizetype lines = 0, longest = 0;
    for (qsizetype from = 0; from <= broken.size(); ++lines) {
        qsizetype end = broken.indexOf(u'\n', from);
        if (end < 0) end = broken.size();
        longest = qMax(longest, end - from);
        from = end + 1;
    }
    state.counters["lines"] = double(lines);
    state.counters["longest"] = double(longest);
}
BENCHMARK(BM_InsertLineBreaksMinified)->Apply(pageArgs);

// The text functions alone, without the editor's edit and its undo record.
void BM_InsertLineBreaksText(benchmark::State& state) {
    const QString& text = page(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(insertLineBreaks(text));
}
BENCHMARK(BM_InsertLineBreaksText)->Apply(pageArgs);

void BM_RemoveLineBreaksText(benchmark::State& state) {
    const QString& text = page(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(removeLineBreaks(text));
}
BENCHMARK(BM_RemoveLineBreaksText)->Apply(pageArgs);

void BM_RemoveHyphenationText(benchmark::State& state) {
    const QString& text = hyphenatedPage(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(removeHyphenation(text));
}
BENCHMARK(BM_RemoveHyphenationText)->Apply(pageArgs);

} // namespace
} // namespace brelto
