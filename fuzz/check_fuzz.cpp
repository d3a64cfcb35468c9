// libFuzzer target for the whole check: any input, taken as UTF-8, goes through the
// command on an in-memory editor. It must finish with one report, leave a document
// that one Undo turns back into the input, and, for inputs small enough for the
// literal version of the rules, agree with it character for character.

#include "check/htmlcheck.h"
#include "check_oracle.h"
#include "editor/textbuffer.h"
#include "kernel/appstate.h"
#include "kernel/scriptedinteraction.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace {

void failIf(bool failed, const char* what) {
    if (!failed) return;
    std::fprintf(stderr, "check_fuzz: %s\n", what);
    __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace brelto;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString fileName = QStringLiteral("/tmp/fuzz.html");

    TextBuffer editor(text);
    ScriptedInteraction ui;
    AppState app;
    app.fileName = fileName;
    CommandContext ctx{editor, ui, app};
    Paragraph1Click(ctx);

    const bool blank = oracle::trimD(text).isEmpty();
    failIf(ui.messages().size() != (blank ? 0 : 1), "not exactly one report");
    failIf(!blank && !editor.modified(), "document not marked modified");
    failIf(editor.selStart() < 0 || editor.selStart() + editor.selLength() > editor.textLength(),
           "selection outside the text");

    if (size <= 4096) {
        TextBuffer slow(text);
        const QString report = oracle::Paragraph1Click(slow, fileName, app.language);
        failIf(slow.text() != editor.text(), "text differs from the literal rules");
        failIf(!blank && ui.messages().value(0) != report, "report differs from the literal rules");
        failIf(slow.selStart() != editor.selStart() || slow.selLength() != editor.selLength(),
               "selection differs from the literal rules");
    }

    if (!blank) {
        editor.undo();
        failIf(editor.text() != text, "undo does not bring the document back");
    }
    return 0;
}
