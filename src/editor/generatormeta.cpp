/*
 * Works out from the text alone which generator tag a document needs and where, then writes it as
 * one replacement. isXhtmlDocument picks the tag's syntax, generatorStamp computes the change
 * without touching the editor, and SetGeneratorMeta applies it. The offsets hold only for the text
 * just read, so nothing may edit the document in between.
 */
#include "editor/generatormeta.h"

#include "editor/editorops.h"
#include "editor/textutil.h"

namespace brelto {
namespace {

// Both tags begin with a prefix that generatorStamp looks for ignoring case, so an earlier stamp
// is found again, not doubled.
const QString kGeneratorTag = QStringLiteral("<meta name=GENERATOR content=Brelto>");
const QString kXmlGeneratorTag = QStringLiteral("<meta name=\"generator\" content=\"Brelto\" />");

// The tag that begins at `at` up to its first ">" (or the end of the text).
QStringView tagFrom(QStringView text, qsizetype at) {
    const qsizetype gt = text.indexOf(u'>', at);
    return text.sliced(at, (gt < 0 ? text.size() : gt + 1) - at);
}

} // namespace

bool isXhtmlDocument(QStringView text) {
    qsizetype start = 0;
    while (start < text.size() && (isWhite(text[start]) || text[start] == QChar(0xFEFF)))
        ++start;
    if (matchesLowerAt(text, start, u"<?xml")) return true;
    const qsizetype doctype = indexOfTerm(text, u"<!doctype", 0, false);
    if (doctype >= 0 && indexOfTerm(tagFrom(text, doctype), u"xhtml", 0, false) >= 0) return true;
    for (qsizetype at = indexOfTerm(text, u"<html", 0, false); at >= 0;
         at = indexOfTerm(text, u"<html", at + 5, false)) {
        // "<htmlfoo>" is another element.
        if (at + 5 < text.size() && (asciiLower(text[at + 5]).isLetterOrNumber() ||
                                     text[at + 5] == u'-' || text[at + 5] == u':'))
            continue;
        // The first real html tag decides; later ones are not looked at.
        return indexOfTerm(tagFrom(text, at), u"xmlns", 0, false) >= 0;
    }
    return false;
}

GeneratorStamp generatorStamp(QStringView text) {
    const QString& tag = isXhtmlDocument(text) ? kXmlGeneratorTag : kGeneratorTag;
    const qsizetype bare = indexOfTerm(text, u"<meta name=generator", 0, false);
    const qsizetype quoted = indexOfTerm(text, u"<meta name=\"generator\"", 0, false);
    // The earlier tag wins, with -1 meaning absent: 120 and 80 give 80, -1 and 80 also give 80.
    const qsizetype found = bare < 0 ? quoted : (quoted < 0 ? bare : qMin(bare, quoted));
    if (found >= 0) {
        const qsizetype end = text.indexOf(u'>', found);
        // Saving an already stamped document adds no undo step.
        if (end < 0 || text.sliced(found, end - found + 1) == tag) return {};
        return {found, end - found + 1, tag};
    }
    const qsizetype head = indexOfTerm(text, u"</head>", 0, false);
    if (head < 0) return {};
    // The 7 characters of "</head>" are taken out and written back in lower case behind the tag.
    return {head, 7, tag + QStringLiteral("\r\n</head>")};
}

void SetGeneratorMeta(EditorOps& editor) {
    const GeneratorStamp stamp = generatorStamp(editor.text());
    // Going on with -1 would be clamped to offset 0 and lose the user's selection.
    if (stamp.at < 0) return;
    editor.select(int(stamp.at), int(stamp.removed));
    editor.replaceSelection(stamp.text);
}

} // namespace brelto
