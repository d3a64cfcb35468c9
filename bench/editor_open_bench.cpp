// Opening a big document in the window's editor: setting the text, styling it to
// the end, and the cost of the position conversions every command makes.
#include "editor/ui/scintillaops.h"
#include "editor/ui/sourceeditor.h"

#include <QApplication>
#include <QKeyEvent>
#include <QString>
#include <benchmark/benchmark.h>
#include <memory>

using namespace brelto;

namespace {

// An HTML document of about `bytes` UTF-8 bytes with CR LF line ends, a table
// with some umlauts and an emoji now and then.
QString generateHtml(qsizetype bytes, bool oneLine = false) {
    const QString eol = oneLine ? QString() : QStringLiteral("\r\n");
    QString text = QStringLiteral("<html><head><title>Test</title></head><body>") + eol +
                   QStringLiteral("<table border=\"1\">") + eol;
    text.reserve(bytes + 200);
    for (int row = 0; text.size() < bytes; ++row) {
        text += QStringLiteral(
                    "<tr><td class=\"c%1\">Grüße &amp; Zeile %1</td><td>Wert ä ö ü</td></tr>")
                    .arg(row);
        if (row % 50 == 0) text += QStringLiteral("<!-- \U0001F600 -->");
        text += eol;
    }
    text += QStringLiteral("</table></body></html>");
    return text;
}

struct Editor {
    Editor() : ops(editor) {
        editor.resize(1000, 700);
        editor.show();
        QApplication::processEvents();
    }
    SourceEditor editor;
    ScintillaOps ops;
};

void BM_SetText(benchmark::State& state) {
    const QString text = generateHtml(state.range(0));
    Editor e;
    for (auto _ : state) {
        e.ops.setText(text);
        benchmark::DoNotOptimize(e.ops.textLength());
    }
    state.SetBytesProcessed(state.iterations() * text.toUtf8().size());
}
BENCHMARK(BM_SetText)->Arg(100'000)->Arg(1'000'000)->Arg(10'000'000)->Unit(benchmark::kMillisecond);

// Setting the text and styling all of it with the HTML lexer, as a user sees
// when scrolling to the end.
void BM_SetTextAndColourise(benchmark::State& state) {
    const QString text = generateHtml(state.range(0));
    Editor e;
    for (auto _ : state) {
        e.ops.setText(text);
        e.editor.SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0UL, -1L);
        benchmark::DoNotOptimize(e.editor.SendScintilla(QsciScintillaBase::SCI_GETENDSTYLED));
    }
}
BENCHMARK(BM_SetTextAndColourise)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Arg(10'000'000)
    ->Unit(benchmark::kMillisecond);

// Ctrl+End right after a page of range(0) bytes was opened, wrapped (range(1) == 1)
// or not, before any background work had time to run: how long the user waits.
void BM_EndRightAfterOpen(benchmark::State& state) {
    const QString text = generateHtml(state.range(0));
    Editor e;
    e.editor.setWordWrap(state.range(1) == 1);
    for (auto _ : state) {
        state.PauseTiming();
        e.ops.setText(text);
        e.editor.viewport()->repaint();
        state.ResumeTiming();
        e.editor.SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
        e.editor.viewport()->repaint();
    }
}
BENCHMARK(BM_EndRightAfterOpen)
    ->ArgsProduct({{250'000, 1'000'000, 10'000'000}, {0, 1}})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// The conversions commands make all the time, near the end of a 10 MB text made
// of ordinary lines (range 0 == 0) or of one single line (range 0 == 1).
struct BigDocument {
    explicit BigDocument(bool oneLine) {
        e.ops.setText(generateHtml(10'000'000, oneLine));
        length = e.ops.textLength();
    }
    Editor e;
    int length = 0;
};

// Made on first use and dropped before the application object goes: an editor
// outliving it crashes at exit.
std::unique_ptr<BigDocument> bigLines;
std::unique_ptr<BigDocument> bigSingle;

BigDocument& bigDocument(bool oneLine) {
    auto& doc = oneLine ? bigSingle : bigLines;
    if (!doc) doc = std::make_unique<BigDocument>(oneLine);
    return *doc;
}

// The selection as the user left it (set in Scintilla directly), so every call
// converts positions; set through the adapter it is read back from memory.
void selectLikeUser(BigDocument& doc) {
    const long position = doc.e.ops.positionOfOffset(doc.length - 1000);
    doc.e.editor.SendScintilla(QsciScintillaBase::SCI_SETSEL, static_cast<unsigned long>(position),
                               position + 10);
}

void BM_SelStart(benchmark::State& state) {
    BigDocument& doc = bigDocument(state.range(0) == 1);
    selectLikeUser(doc);
    for (auto _ : state)
        benchmark::DoNotOptimize(doc.e.ops.selStart() + doc.e.ops.selLength());
}
BENCHMARK(BM_SelStart)->Arg(0)->Arg(1);

void BM_SetSelStart(benchmark::State& state) {
    BigDocument& doc = bigDocument(state.range(0) == 1);
    int offset = doc.length / 3;
    for (auto _ : state) {
        doc.e.ops.setSelStart(offset);
        offset = offset == doc.length / 3 ? doc.length - 1000 : doc.length / 3;
    }
}
BENCHMARK(BM_SetSelStart)->Arg(0)->Arg(1);

void BM_Caret(benchmark::State& state) {
    BigDocument& doc = bigDocument(state.range(0) == 1);
    selectLikeUser(doc);
    for (auto _ : state)
        benchmark::DoNotOptimize(doc.e.ops.caret());
}
BENCHMARK(BM_Caret)->Arg(0)->Arg(1);

void BM_Text(benchmark::State& state) {
    BigDocument& doc = bigDocument(false);
    for (auto _ : state)
        benchmark::DoNotOptimize(doc.e.ops.text());
}
BENCHMARK(BM_Text)->Unit(benchmark::kMillisecond);

// What the status bar reads after every caret move (caret and selection start),
// with the caret moved by the user (in Scintilla) to the middle of a 10 MB page on
// one line (range 0 == 1) or of ordinary lines.
void BM_StatusMidText(benchmark::State& state) {
    BigDocument& doc = bigDocument(state.range(0) == 1);
    const long middle = doc.e.ops.positionOfOffset(doc.length / 2);
    doc.e.editor.SendScintilla(QsciScintillaBase::SCI_SETSEL, static_cast<unsigned long>(middle),
                               middle);
    for (auto _ : state)
        benchmark::DoNotOptimize(doc.e.ops.caret().column + doc.e.ops.selStart());
}
BENCHMARK(BM_StatusMidText)->Arg(0)->Arg(1);

// A caret move (Right, then Left) by key in the middle of a 10 MB page on one line
// (range 0 == 1) or of ordinary lines, unwrapped as large documents open, with the
// repaint that reports it and what the status bar then reads.
void BM_CaretMoveByKey(benchmark::State& state) {
    BigDocument& doc = bigDocument(state.range(0) == 1);
    SourceEditor& editor = doc.e.editor;
    editor.setWordWrap(false);
    int status = 0;
    const auto connection = QObject::connect(&editor, &SourceEditor::caretMoved, [&] {
        status += doc.e.ops.caret().column + doc.e.ops.selStart();
    });
    editor.SendScintilla(QsciScintillaBase::SCI_GOTOPOS,
                         static_cast<unsigned long>(doc.e.ops.positionOfOffset(doc.length / 2)));
    editor.viewport()->repaint(); // lays the caret's line out once
    bool right = true;
    for (auto _ : state) {
        QKeyEvent press(QEvent::KeyPress, right ? Qt::Key_Right : Qt::Key_Left, Qt::NoModifier);
        QApplication::sendEvent(&editor, &press);
        editor.viewport()->repaint();
        right = !right;
    }
    QObject::disconnect(connection);
    benchmark::DoNotOptimize(status);
}
BENCHMARK(BM_CaretMoveByKey)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A keystroke at the end of a 10 MB document, wrapped, with the repaint it
// causes: what a user feels while typing there.
void BM_TypeAtEnd(benchmark::State& state) {
    const QString text = generateHtml(10'000'000);
    Editor e;
    e.ops.setText(text);
    e.editor.SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
    QApplication::processEvents();
    for (auto _ : state) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
        QApplication::sendEvent(&e.editor, &press);
        e.editor.viewport()->repaint();
    }
}
BENCHMARK(BM_TypeAtEnd)->Unit(benchmark::kMicrosecond);

// Typing one character near the start (range 0 == 0) or in the middle (== 1) of a
// 10 MB page on one line, unwrapped as large documents open, with the repaint it
// causes, styling and layout included; and then taking it back with Backspace.
void BM_TypeInLongLine(benchmark::State& state) {
    BigDocument& doc = bigDocument(true);
    SourceEditor& editor = doc.e.editor;
    editor.setWordWrap(false);
    const long position = doc.e.ops.positionOfOffset(state.range(0) == 0 ? 100 : doc.length / 2);
    editor.SendScintilla(QsciScintillaBase::SCI_GOTOPOS, static_cast<unsigned long>(position));
    editor.viewport()->repaint();
    bool type = true;
    for (auto _ : state) {
        QKeyEvent press(QEvent::KeyPress, type ? Qt::Key_X : Qt::Key_Backspace, Qt::NoModifier,
                        type ? QStringLiteral("x") : QString());
        QApplication::sendEvent(&editor, &press);
        editor.viewport()->repaint();
        type = !type;
    }
}
BENCHMARK(BM_TypeInLongLine)->Arg(0)->Arg(1)->Iterations(6)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    bigLines.reset();
    bigSingle.reset();
    return 0;
}
