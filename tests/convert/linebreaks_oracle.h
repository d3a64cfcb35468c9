#pragma once

// "Remove LF", "Insert LF" and "Remove hyphenation" written the slow, literal way:
// positions from 1, the editor's text read again for every hyphen and every test,
// every hyphen deleted by its own replacement, blanks halved in six passes, and for
// every place a line break may go or leave, the page searched both ways for the
// nearest thing a browser shows. The fast versions in src/convert must match it
// character for character. It carries the mends the fast ones make, each marked: a
// hyphen at the very end of the text is not followed by a character and stays; lone
// CR and LF are line breaks too; the line-break commands follow the page's structure
// and leave what a browser shows alone; preformatted text, code, scripts and styles
// keep their hyphens. Only for tests and the fuzz targets, on small documents.

#include "../check/check_oracle.h"
#include "convert/htmlscan.h"
#include "editor/editorops.h"
#include "kernel/interaction.h"
#include "lang/messages.h"

#include <QRegularExpression>
#include <QString>

#include <algorithm>
#include <initializer_list>
#include <vector>

namespace brelto::oracle {

// The flow of a page as the line-break rules see it, one item per character of running
// text, per run of blanks and line breaks in it, per tag and per place a line break
// may go. `text` is what the item becomes.
struct FlowItem {
    enum Kind { Transparent, Space, Content, Boundary, LineBreaks, Place } kind;
    qsizetype start = 0;
    qsizetype end = 0;
    QString text;
};

inline constexpr unsigned kKeepLineBreaks = html::kPreformatted | html::kScriptOrStyle;

inline FlowItem::Kind kindOf(html::Flow flow) {
    switch (flow) {
    case html::Flow::Space:
        return FlowItem::Space;
    case html::Flow::Content:
        return FlowItem::Content;
    case html::Flow::Boundary:
        return FlowItem::Boundary;
    default:
        return FlowItem::Transparent;
    }
}

// Mend: the nearest item in front of (step -1) or behind (step 1) item k that is not
// one of `skipped`; the text's ends count as boundaries.
inline FlowItem::Kind nearest(const std::vector<FlowItem>& items, qsizetype k, int step,
                              std::initializer_list<FlowItem::Kind> skipped) {
    for (qsizetype i = k + step; i >= 0 && i < qsizetype(items.size()); i += step) {
        const FlowItem::Kind kind = items[size_t(i)].kind;
        if (std::find(skipped.begin(), skipped.end(), kind) == skipped.end()) return kind;
    }
    return FlowItem::Boundary;
}

// A run of blanks and line breaks without its line breaks, pairs of blanks halved in
// six passes.
inline QString joinedRun(QString run) {
    run.remove(u'\r').remove(u'\n');
    for (int pass = 0; pass < 6; ++pass)
        run.replace(QStringLiteral("  "), QStringLiteral(" "));
    return run;
}

// Every run of blanks and line breaks in markup that holds a line break or two blanks
// joined; a run of line breaks alone becomes one blank.
inline QString joinedMarkup(const QString& markup) {
    static const QRegularExpression runs(QStringLiteral("[ \r\n]+"));
    QString out;
    qsizetype copied = 0;
    for (auto it = runs.globalMatch(markup); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        QString run = m.captured();
        if (run != u" ") run = joinedRun(run);
        if (run.isEmpty()) run = QStringLiteral(" ");
        out += markup.mid(copied, m.capturedStart() - copied) + run;
        copied = m.capturedEnd();
    }
    return out + markup.mid(copied);
}

// Mend: the line-break commands follow the page's structure (html::Scanner) and what
// a browser shows, no longer every ">" and every line break outside scripts and styles.
inline std::vector<FlowItem> flowItems(const QString& text, bool forRemoval) {
    std::vector<FlowItem> items;
    html::Scanner scanner(text);
    html::Token t;
    while (scanner.next(t)) {
        const QString piece = text.mid(t.start, t.end - t.start);
        const bool kept = t.within & kKeepLineBreaks;
        if (t.kind == html::TokenKind::Text && !kept) {
            for (qsizetype i = t.start; i < t.end;) {
                const QChar c = text[i];
                if (forRemoval && (c == u' ' || c == u'\r' || c == u'\n')) {
                    qsizetype j = i;
                    while (j < t.end && (text[j] == u' ' || text[j] == u'\r' || text[j] == u'\n'))
                        ++j;
                    const QString run = text.mid(i, j - i);
                    if (!run.contains(u' '))
                        items.push_back({FlowItem::LineBreaks, i, j, QString()});
                    else
                        items.push_back({FlowItem::Space, i, j, joinedRun(run)});
                    i = j;
                    continue;
                }
                const bool space =
                    c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\f';
                items.push_back(
                    {space ? FlowItem::Space : FlowItem::Content, i, i + 1, QString(c)});
                ++i;
            }
            continue;
        }
        const bool tag = t.kind == html::TokenKind::StartTag || t.kind == html::TokenKind::EndTag;
        QString replacement = piece;
        if (forRemoval && !kept && tag) {
            // Quoted attribute values stay as they are.
            replacement.clear();
            qsizetype copied = t.start;
            html::parseTag(text, t.start, [&](qsizetype from, qsizetype to) {
                replacement +=
                    joinedMarkup(text.mid(copied, from - copied)) + text.mid(from, to - from);
                copied = to;
            });
            replacement += joinedMarkup(text.mid(copied, t.end - copied));
        } else if (forRemoval && !kept && t.kind != html::TokenKind::RawText) {
            replacement = joinedMarkup(piece);
        }
        items.push_back({tag ? kindOf(html::flowOfTag(t.name)) : FlowItem::Transparent, t.start,
                         t.end, replacement});
        if (!forRemoval && t.kind != html::TokenKind::RawText && text[t.end - 1] == u'>' &&
            !(scanner.within() & kKeepLineBreaks))
            items.push_back({FlowItem::Place, t.end, t.end, QString()});
    }
    return items;
}

inline QString removeLineBreaksLiteral(const QString& text) {
    std::vector<FlowItem> items = flowItems(text, true);
    QString out;
    for (qsizetype k = 0; k < qsizetype(items.size()); ++k) {
        FlowItem& item = items[size_t(k)];
        if (item.kind == FlowItem::LineBreaks) {
            // The first run of line breaks behind something visible, with only more
            // runs of line breaks (and nothing else that shows) up to the next visible
            // thing, still parts the two: it becomes a blank.
            const bool blank =
                nearest(items, k, -1, {FlowItem::Transparent}) == FlowItem::Content &&
                nearest(items, k, 1, {FlowItem::Transparent, FlowItem::LineBreaks}) ==
                    FlowItem::Content;
            item.text = blank ? QStringLiteral(" ") : QString();
        }
        out += item.text;
    }
    return out;
}

inline QString insertLineBreaksLiteral(const QString& text) {
    const std::vector<FlowItem> items = flowItems(text, false);
    QString out = text;
    for (qsizetype k = qsizetype(items.size()) - 1; k >= 0; --k) {
        if (items[size_t(k)].kind != FlowItem::Place) continue;
        // No line break that would be the only white space between two visible things.
        const auto skipped = {FlowItem::Transparent, FlowItem::Place};
        if (nearest(items, k, -1, skipped) == FlowItem::Content &&
            nearest(items, k, 1, skipped) == FlowItem::Content)
            continue;
        out.insert(items[size_t(k)].start, QStringLiteral("\r\n"));
    }
    return out;
}

inline void NoLineFeed1Click(EditorOps& editor) {
    editor.setText(removeLineBreaksLiteral(editor.text()));
}

inline void InsertLineFeeds1Click(EditorOps& editor) {
    editor.setText(insertLineBreaksLiteral(editor.text()));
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

inline void DeleteHyphenAt(EditorOps& editor, int i, int& hyphenCount,
                           const std::vector<html::Span>& kept) {
    // Mend: nothing in preformatted text, code, scripts and styles. The hyphens deleted
    // so far all stood in front of i.
    const qsizetype original = i - 1 + hyphenCount;
    for (const html::Span& span : kept)
        if (original >= span.start && original < span.end) return;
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
    const std::vector<html::Span> kept =
        html::spansWithin(editor.text(), kKeepLineBreaks | html::InCode);
    int start = pos(QStringLiteral("<body"), editor.text(), 1);
    if (start == 0) start = 1;
    for (;;) {
        const int i = posCase(QStringLiteral("-"), editor.text(), start);
        if (i == 0) break;
        start = i + 1;
        DeleteHyphenAt(editor, i, hyphenCount, kept);
    }
    return QString::number(hyphenCount) + message(34, language);
}

} // namespace brelto::oracle
