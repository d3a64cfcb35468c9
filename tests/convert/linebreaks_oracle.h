#pragma once

// "Remove LF", "Insert LF" and "Remove hyphenation" written the slow, literal way:
// positions from 1, the editor's text read again for every hyphen and every test,
// every hyphen deleted by its own replacement, blanks halved in six passes. The fast
// versions in src/convert must match it character for character. It carries the
// mends the fast ones make, each marked: a hyphen at the very end of the text is not
// followed by a character and stays; lone CR and LF are line breaks too; the blocks go
// back styles first, so that a script inside a style block is not lost. Only for
// tests and the fuzz targets, on small documents.

#include "../check/check_oracle.h"
#include "editor/editorops.h"
#include "kernel/interaction.h"
#include "lang/messages.h"

#include <QString>

namespace brelto::oracle {

inline QString JoinLines(QString text) {
    text = replaceEvery(text, QStringLiteral("\r\n"), QString(), true);
    // Mend: a lone CR or LF breaks the line in the editor as well.
    text = replaceEvery(text, QStringLiteral("\r"), QString(), true);
    text = replaceEvery(text, QStringLiteral("\n"), QString(), true);
    for (int pass = 0; pass < 6; ++pass)
        text = replaceEvery(text, QStringLiteral("  "), QStringLiteral(" "), true);
    return text;
}

// The editor text protected, changed, restored; written back after every step.
template <typename Change> void outsideBlocks(EditorOps& editor, Change change) {
    Run run;
    editor.setText(ProtectBlocks(editor.text(), 0, run));
    editor.setText(ProtectBlocks(editor.text(), 1, run));
    change(editor);
    // Mend: styles first (the literal order, scripts first, leaves the marker of a
    // script that stood inside a style block in the text instead of the script).
    editor.setText(RestoreBlocks(editor.text(), 1, run));
    editor.setText(RestoreBlocks(editor.text(), 0, run));
}

inline void NoLineFeed1Click(EditorOps& editor) {
    outsideBlocks(editor, [](EditorOps& e) { e.setText(JoinLines(e.text())); });
}

inline void BreakAfterTags(EditorOps& editor) {
    editor.setText(replaceEvery(editor.text(), QStringLiteral(">"), QStringLiteral(">\r\n"), true));
}

inline void InsertLineFeeds1Click(EditorOps& editor) {
    outsideBlocks(editor, BreakAfterTags);
}

inline bool IsInTagOrBraces(const EditorOps& editor, int p) {
    const QString text = editor.text();
    const auto closedFirst = [&](const QString& closing, const QString& opening) {
        const int c = posCase(closing, text, p);
        const int o = posCase(opening, text, p);
        return c > 0 && o > 0 && c < o;
    };
    return closedFirst(QStringLiteral(">"), QStringLiteral("<")) ||
           closedFirst(QStringLiteral("}"), QStringLiteral("{"));
}

inline bool IsHyphenException(const EditorOps& editor, int i) {
    const QString text = editor.text();
    int from = i - 4;
    if (from < 1) from = 1;
    const QString nearby = text.mid(from - 1, 10);
    if (nearby.contains(QStringLiteral("-to-")) || nearby.contains(QStringLiteral("-of-")) ||
        nearby.contains(QStringLiteral("Know-how")) || nearby.contains(QStringLiteral("the-art")))
        return true;
    from = i - 15;
    if (from < 1) from = 1;
    return text.mid(from - 1, 25).contains(QStringLiteral("www."));
}

inline void DeleteHyphenAt(EditorOps& editor, int i, int& hyphenCount) {
    if (IsInTagOrBraces(editor, i + 1)) return;
    const QString text = editor.text();
    // Mend: nothing follows a hyphen at the very end of the text.
    if (i + 1 > text.size()) return;
    const QChar next = text[i + 1 - 1];
    if (next < u'a' || next > u'z') return;
    if (IsInTagOrBraces(editor, i) || IsHyphenException(editor, i)) return;
    editor.select(i - 1, 1);
    editor.replaceSelection(QString());
    ++hyphenCount;
}

// Returns the message the command shows.
inline QString RemoveHyphenation1Click(EditorOps& editor, int language) {
    int hyphenCount = 0;
    int start = pos(QStringLiteral("<body"), editor.text(), 1);
    if (start == 0) start = 1;
    for (;;) {
        const int i = posCase(QStringLiteral("-"), editor.text(), start);
        if (i == 0) break;
        start = i + 1;
        DeleteHyphenAt(editor, i, hyphenCount);
    }
    return QString::number(hyphenCount) + message(34, language);
}

} // namespace brelto::oracle
