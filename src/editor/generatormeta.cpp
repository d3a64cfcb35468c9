#include "editor/generatormeta.h"

#include "editor/editorops.h"
#include "editor/textutil.h"

namespace brelto {
namespace {

const QString kGeneratorTag = QStringLiteral("<meta name=GENERATOR content=Brelto>");

} // namespace

void SetGeneratorMeta(EditorOps& editor) {
    const QString text = editor.text();
    const QString lower = asciiLower(text);
    const qsizetype bare = lower.indexOf(QLatin1String("<meta name=generator"));
    const qsizetype quoted = lower.indexOf(QLatin1String("<meta name=\"generator\""));
    const qsizetype found = bare < 0 ? quoted : (quoted < 0 ? bare : qMin(bare, quoted));
    if (found >= 0) {
        const qsizetype end = text.indexOf(u'>', found);
        if (end < 0) return;
        // Saving an already stamped document adds no undo step.
        if (QStringView(text).sliced(found, end - found + 1) == kGeneratorTag) return;
        editor.select(int(found), int(end - found + 1));
        editor.replaceSelection(kGeneratorTag);
        return;
    }
    const qsizetype head = lower.indexOf(QLatin1String("</head>"));
    if (head < 0) return;
    editor.select(int(head), 7);
    editor.replaceSelection(kGeneratorTag + QStringLiteral("\r\n</head>"));
}

} // namespace brelto
