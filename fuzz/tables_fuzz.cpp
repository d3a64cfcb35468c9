// libFuzzer target for table editing: the first bytes choose the caret, the
// selection's length, the side of an insertion and the answer to the delete question;
// the rest, taken as UTF-8, is the document. The locator must agree with its plain
// reference for every kind of element, and merge, split, insertion and deletion must
// leave a selection inside the text and at most one step that Undo takes back.

#include "editor/textbuffer.h"
#include "kernel/appstate.h"
#include "kernel/scriptedinteraction.h"
#include "tables/locator.h"
#include "tables/locator_reference.h"
#include "tables/mergesplit.h"
#include "tables/tableedit.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace {

// The message goes out before the trap, as nothing runs after it. libFuzzer takes the trap as a
// crash and keeps the input that led there.
void failIf(bool failed, const char* what) {
    if (!failed) return;
    std::fprintf(stderr, "tables_fuzz: %s\n", what);
    __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace brelto;
    // Four control bytes come before the document, so a shorter input has too few to choose from.
    // Exactly four bytes run the checks on an empty text.
    if (size < 4) return 0;
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(data + 4), qsizetype(size - 4));
    const int length = int(text.size());
    // Two bytes form a number up to 65535, reduced to 0..length so that the caret can also stand
    // behind the last character. Bytes 5 and 1 give 261, which in a text of 100 units becomes 261
    // % 101 = 59.
    const int caret = length == 0 ? 0 : int(data[0] | (data[1] << 8)) % (length + 1);
    const int selection = length == caret ? 0 : int(data[2]) % (length - caret + 1);
    // -1 cancels the dialogs below, 0 and 1 go into the field Vor. A byte of 5 gives 5 % 3 - 1 = 1
    // and, through its bit of value 4, the answer Yes.
    const int vor = int(data[3] % 3) - 1;
    const Answer answer = (data[3] & 4) ? Answer::Yes : Answer::No;

    static const QString kinds[][2] = {{QStringLiteral("<td"), QStringLiteral("</td>")},
                                       {QStringLiteral("<tr"), QStringLiteral("</tr>")},
                                       {QStringLiteral("<table"), QStringLiteral("</table>")},
                                       {QStringLiteral("<form"), QStringLiteral("</form>")},
                                       {QStringLiteral("<div"), QStringLiteral("</div>")},
                                       {QStringLiteral("<span"), QStringLiteral("</span>")}};
    for (const auto& kind : kinds) {
        const ElementLocation got = locateElement(text, caret, kind[0], kind[1]);
        const ElementLocation want = tabletest::referenceLocate(text, caret, kind[0], kind[1]);
        failIf(got.result != want.result, "locator result differs from the reference");
        if (got.result != ElementLocation::Result::Found) continue;
        failIf(got.start != want.start || got.end != want.end,
               "located element differs from the reference");
        // A found start of 0 fails, while an end equal to the text's length passes.
        failIf(got.start <= 0 || got.end < got.start || got.end > length,
               "located element outside the text");
    }

    int mergeCount = 0;
    // MergeCells gets the collapsed text, not the raw input. The results of the two
    // SetSpanAttribute calls are dropped: they have to get through without a fault, also with an
    // empty text or a count of -1.
    const QString collapsed = CollapseWhitespace(text);
    const MergeResult merged = MergeCells(collapsed, mergeCount);
    failIf(!merged.text.isEmpty() && merged.message >= 0, "merge failed but gave a text");
    SetSpanAttribute(merged.text, 1, mergeCount, length);
    SetSpanAttribute(text, caret + 1, -1, length);

    const Handler commands[] = {ToolButtonMergeClick,   ToolButtonSplitClick,  InsertRow1Click,
                                InsertColumn1Click,     ToolButtonDelRowClick, ToolButtonDelTDClick,
                                ToolButtonDelTableClick};
    for (Handler command : commands) {
        // A new buffer, interaction and state for each command make the undo depth below count
        // this command's steps alone.
        TextBuffer editor(text);
        editor.select(caret, selection);
        ScriptedInteraction ui;
        ui.addAnswer(answer);
        if (vor >= 0)
            ui.setField(QStringLiteral("Vor"), QString::number(vor));
        else
            ui.setCancelDialogs(true);
        AppState app;
        CommandContext ctx{editor, ui, app};
        command(ctx);
        failIf(editor.selStart() < 0 ||
                   editor.selStart() + editor.selLength() > editor.textLength(),
               "selection outside the text");
        failIf(editor.undoDepth() > 1, "more than one step for Undo");
        if (editor.undoDepth() == 1) {
            editor.undo();
            failIf(editor.text() != text, "undo does not bring the document back");
        }
    }
    return 0;
}
