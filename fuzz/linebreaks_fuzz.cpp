// libFuzzer target for one of the three layout commands, chosen by the compile
// definition BRELTO_LINEBREAKS_COMMAND (1 remove-line-breaks, 2 insert-line-breaks,
// 3 remove-hyphenation): any input, taken as UTF-8, goes through the command on an
// in-memory editor. The command must make at most one edit, which one Undo takes
// back, and, for inputs small enough for the literal version of the rules, agree
// with it character for character (and in its report and caret).

#include "convert/linebreaks.h"
#include "convert/linebreaks_oracle.h"
#include "editor/textbuffer.h"
#include "kernel/appstate.h"
#include "kernel/scriptedinteraction.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>

#ifndef BRELTO_LINEBREAKS_COMMAND
#error "BRELTO_LINEBREAKS_COMMAND names the command: 1, 2 or 3"
#endif

namespace {

void failIf(bool failed, const char* what) {
    if (!failed) return;
    std::fprintf(stderr, "linebreaks_fuzz: %s\n", what);
    __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace brelto;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));

    TextBuffer editor(text);
    ScriptedInteraction ui;
    AppState app;
    CommandContext ctx{editor, ui, app};
    TextBuffer slow(text);
    const bool compare = size <= 2048;
    QString report;
#if BRELTO_LINEBREAKS_COMMAND == 1
    NoLineFeed1Click(ctx);
    if (compare) oracle::NoLineFeed1Click(slow);
    failIf(!ui.messages().isEmpty(), "a message was shown");
#elif BRELTO_LINEBREAKS_COMMAND == 2
    InsertLineFeeds1Click(ctx);
    if (compare) oracle::InsertLineFeeds1Click(slow);
    failIf(!ui.messages().isEmpty(), "a message was shown");
#else
    RemoveHyphenation1Click(ctx);
    if (compare) report = oracle::RemoveHyphenation1Click(slow, app.language);
    failIf(ui.messages().size() != 1, "not exactly one report");
    failIf(compare && ui.messages().value(0) != report, "report differs from the literal rules");
    failIf(compare &&
               (slow.selStart() != editor.selStart() || slow.selLength() != editor.selLength()),
           "caret differs from the literal rules");
#endif
    failIf(compare && slow.text() != editor.text(), "text differs from the literal rules");
    failIf(editor.undoDepth() > 1, "more than one edit");
    failIf(editor.modified() != (editor.text() != text), "modified flag does not tell a change");
    failIf(editor.selStart() < 0 || editor.selStart() + editor.selLength() > editor.textLength(),
           "selection outside the text");
    if (editor.modified()) {
        editor.undo();
        failIf(editor.text() != text, "undo does not bring the document back");
    }
    return 0;
}
