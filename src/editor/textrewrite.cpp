#include "editor/textrewrite.h"

#include "editor/editorops.h"

namespace brelto {
namespace {

// A cut between CR and LF or inside a surrogate pair would leave the editor a half
// character to replace; such a boundary moves outwards.
bool splitsCharacter(const QString& t, qsizetype at) {
    return at > 0 && at < t.size() &&
           ((t[at - 1] == u'\r' && t[at] == u'\n') ||
            (t[at - 1].isHighSurrogate() && t[at].isLowSurrogate()));
}

} // namespace

bool rewriteChangedSpan(EditorOps& editor, QString before, const QString& after) {
    if (before == after) return false;
    const qsizetype shorter = qMin(before.size(), after.size());
    qsizetype head = 0;
    while (head < shorter && before[head] == after[head])
        ++head;
    qsizetype tail = 0;
    while (tail < shorter - head &&
           before[before.size() - 1 - tail] == after[after.size() - 1 - tail])
        ++tail;
    while (head > 0 && (splitsCharacter(before, head) || splitsCharacter(after, head)))
        --head;
    while (tail > 0 && (splitsCharacter(before, before.size() - tail) ||
                        splitsCharacter(after, after.size() - tail)))
        --tail;
    const qsizetype removed = before.size() - head - tail;
    before = QString();
    editor.replaceSpan(int(head), int(removed),
                       QStringView(after).sliced(head, after.size() - head - tail));
    return true;
}

} // namespace brelto
