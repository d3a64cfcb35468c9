#pragma once

// The code check written the slow, literal way: positions from 1, a new string for
// every change, every search from the start of its rule. It is the reference the fast
// implementation in src/check must match character for character (and report line
// for report line), including the mends the fast one makes: a value of a tag is put
// back at its own placeholder; a block is restored once, at the first text that reads
// like its marker, and is not searched for markers of its kind again; styles are restored before
// scripts, so that a script inside a style comes back; a block marker's ">" ends neither a tag
// begun before the marker nor a value, so that a block inside an attribute value comes back as it
// was; an unquoted value ends at white space. And the rules that keep real pages whole: comments
// and processing instructions are taken out like blocks and come back as they were; the "<" and
// ">" of running text stand in for themselves until the end; blocks, comments and text come back
// only after the empty-element removal and the restoring of disabled tags; an opening of a kind
// is its name behind "<" followed by ">", white space or "/", not closed in itself, a closing may
// have white space before its ">", an unpaired link is reported but kept; white space after "=" is
// passed over, a value in single quotes is taken whole, every value of a tag alike, a double quote
// inside a value written "&quot;"; an element of white space leaves its white space; a new
// declaration goes behind an XML declaration. And those that keep what a browser shows: the
// "<", ">" and line breaks of a quoted value stand in for themselves too; a tag written with
// blanks is one only for an HTML element's name and never inside a template's "{{ }}" or
// "{% %}"; a server script's "<?php" ends at "?>"; an empty element with an id or a name
// stays; the skeleton is completed to html, head with a title, and body; an element whose
// end tag may be left out is never unclosed, any other unclosed opening is reported with
// its line in the checked text, disabled only where that hides nothing, and marked when
// structural; an XHTML document is given nothing that is not well-formed. Only for tests and
// the fuzz target, on small documents.

#include "check/checktext.h"
#include "editor/generatormeta.h"
#include "editor/textbuffer.h"
#include "editor/textutil.h"
#include "lang/messages.h"

#include <QString>
#include <QStringList>
#include <algorithm>
#include <vector>

namespace brelto::oracle {

using namespace Qt::StringLiterals;

inline bool tagSpace(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\f' || c == u'\r';
}

inline QString trimLeft(const QString& s) {
    qsizetype b = 0;
    while (b < s.size() && s[b].unicode() <= u' ')
        ++b;
    return s.mid(b);
}

inline QString trimD(const QString& s) {
    qsizetype b = 0, e = s.size();
    while (b < e && s[b].unicode() <= u' ')
        ++b;
    while (e > b && s[e - 1].unicode() <= u' ')
        --e;
    return s.mid(b, e - b);
}

// Position (from 1) of `sub` in `text` at or after `from`, ignoring case; 0 for none.
inline int pos(const QString& sub, const QString& text, int from) {
    if (from < 1) from = 1;
    if (sub.isEmpty() || from > text.size()) return 0;
    return int(asciiLower(text).indexOf(asciiLower(sub), from - 1)) + 1;
}

inline int posCase(const QString& sub, const QString& text, int from) {
    if (from < 1) from = 1;
    if (sub.isEmpty() || from > text.size()) return 0;
    return int(text.indexOf(sub, from - 1)) + 1;
}

inline QString replaceEvery(QString text, const QString& find, const QString& by,
                            bool matchCase = false) {
    int p = 1;
    for (;;) {
        const int q = matchCase ? posCase(find, text, p) : pos(find, text, p);
        if (q == 0) break;
        text = text.left(q - 1) + by + text.mid(q - 1 + find.size());
        p = q + int(by.size());
    }
    return text;
}

// An opening left without its closing: its position (from 1) in the text as it is
// changed, where its line goes in the report, its name, whether it gets a marker.
struct Unclosed {
    int at;
    int reportAt;
    QString name;
    bool mark;
};

struct Run {
    int language = kEnglish;
    QString CheckReport;
    int EmptyTagCount = 0;
    std::vector<QString> scriptBlocks, styleBlocks, comments;
    bool textBrackets = false;
    int editorLength = 0;
    bool xhtml = false;
    std::vector<Unclosed> unclosed;
};

// The unclosed openings moved by one change: `removed` characters at `at` replaced by
// `inserted` ones. In front of the change nothing moves; inside what it replaced, to its
// start; behind it (and right at an insertion), by the difference.
inline void move(Run* run, int at, int removed, int inserted) {
    if (!run) return;
    for (Unclosed& u : run->unclosed) {
        if (at + removed <= u.at)
            u.at += inserted - removed;
        else if (at <= u.at)
            u.at = at;
    }
}

// `text` with `removed` characters at position `at` replaced by `by`, moving the openings.
inline QString splice(const QString& text, int at, int removed, const QString& by, Run* run) {
    move(run, at, removed, int(by.size()));
    return text.left(at - 1) + by + text.mid(at - 1 + removed);
}

// The line of every unclosed opening in `text` written into the report behind its line.
inline void FinishReport(Run& run, const QString& text) {
    std::vector<std::pair<int, int>> lines; // report offset, line
    for (const Unclosed& u : run.unclosed) {
        const QString before = text.left(std::max(u.at - 1, 0));
        int line = 1;
        for (int k = 0; k < before.size(); ++k)
            if (before[k] == u'\n' ||
                (before[k] == u'\r' && (k + 1 >= text.size() || text[k + 1] != u'\n')))
                ++line;
        lines.emplace_back(u.reportAt, line);
    }
    std::sort(lines.rbegin(), lines.rend());
    for (const auto& [reportAt, line] : lines)
        run.CheckReport.insert(reportAt, (run.language == kGerman ? u" (Zeile "_s : u" (line "_s) +
                                             QString::number(line) + u')');
    run.unclosed.clear();
}

inline int FindTextNoCase(QString sub, const QString& text, int start, int editorLength) {
    if (trimD(text).isEmpty() || trimD(sub).isEmpty()) return 0;
    if (sub.size() > editorLength) return 0;
    if (start >= editorLength) return 0;
    if (start < 1) start = 1;
    if (sub.size() > 100) sub = sub.left(100);
    return pos(sub, text, start);
}

inline QString GetDocType(const QString& text, int editorLength) {
    const int s = FindTextNoCase(QStringLiteral("<!DOCTYPE"), text, 1, editorLength);
    if (s == 0) return {};
    const int q = FindTextNoCase(QStringLiteral(">"), text, s, editorLength);
    if (q == 0) return {};
    return text.mid(s - 1, q - s + 1);
}

inline QString marker(int kind, int n) {
    return QStringLiteral("<!--") +
           (kind == 0 ? QStringLiteral("script") : QStringLiteral("style")) + QString::number(n) +
           QStringLiteral("-->");
}

inline QString ProtectBlocks(QString text, int kind, Run& run) {
    const QString opening = kind == 0 ? QStringLiteral("<script") : QStringLiteral("<style");
    const QString closing = kind == 0 ? QStringLiteral("</script>") : QStringLiteral("</style>");
    std::vector<QString>& list = kind == 0 ? run.scriptBlocks : run.styleBlocks;
    if (text.isEmpty()) return text;
    list.clear();
    const int L = int(text.size());
    int p = 1;
    for (;;) {
        const int s = pos(opening, text, p);
        if (s == 0) break;
        p = s + int(opening.size());
        list.emplace_back();
        const int n = int(list.size()) - 1;
        const int c = pos(closing, text, p);
        if (c == 0) break;
        const int last = c + int(closing.size()) - 1;
        list[n] = text.mid(s - 1, last - s + 1);
        const int behind = last + 1;
        text = text.left(s - 1) + marker(kind, n) + text.mid(last);
        if (!(behind < L)) break;
    }
    return text;
}

// For every index from 0 upward, the first marker outside the blocks restored so far
// replaced (the mends: a block comes back once, and what a restore put in is never
// searched again). Blocks come back behind a line break, comments as they were.
inline QString restoreMarkers(QString text, const QString& kindWord,
                              const std::vector<QString>& list, bool lineBreak,
                              Run* moved = nullptr) {
    std::vector<bool> restored(text.size(), false);
    for (int n = 0; n < int(list.size()); ++n) {
        const QString m =
            QStringLiteral("<!--") + kindWord + QString::number(n) + QStringLiteral("-->");
        int p = 1;
        for (;;) {
            const int q = pos(m, text, p);
            if (q == 0) break;
            if (restored[q - 1]) {
                p = q + 1;
                continue;
            }
            const QString by = (lineBreak ? QStringLiteral("\r\n") : QString()) + list[n];
            text = splice(text, q, int(m.size()), by, moved);
            restored.erase(restored.begin() + (q - 1), restored.begin() + (q - 1 + m.size()));
            restored.insert(restored.begin() + (q - 1), by.size(), true);
            break;
        }
    }
    return text;
}

inline QString RestoreBlocks(QString text, int kind, const Run& run, Run* moved = nullptr) {
    return restoreMarkers(std::move(text),
                          kind == 0 ? QStringLiteral("script") : QStringLiteral("style"),
                          kind == 0 ? run.scriptBlocks : run.styleBlocks, true, moved);
}

inline QString RestoreComments(QString text, const Run& run, Run* moved = nullptr) {
    return restoreMarkers(std::move(text), QStringLiteral("comment"), run.comments, false, moved);
}

inline bool IsInsideTag(const QString& text, int q) {
    const QString rest = text.mid(std::max(q, 1) - 1);
    const qsizetype gt = rest.indexOf(u'>');
    const qsizetype lt = rest.indexOf(u'<');
    if (gt < 0) return true;
    if (lt < 0) return false;
    return gt < lt;
}

// The length of the marker ("<!--script", "<!--style" or, unless `blocksOnly`,
// "<!--comment" in any letter case, one or more digits, "-->") that begins at position k,
// 0 when none begins there.
inline int markerAt(const QString& s, int k, bool blocksOnly = false) {
    for (const QString& kind : {QStringLiteral("<!--script"), QStringLiteral("<!--style"),
                                QStringLiteral("<!--comment")}) {
        if (blocksOnly && kind == QStringLiteral("<!--comment")) continue;
        if (asciiLower(s.mid(k - 1, kind.size())) != kind) continue;
        int d = k + int(kind.size()); // the first digit's position
        const int digits = d;
        while (d <= s.size() && s[d - 1] >= u'0' && s[d - 1] <= u'9')
            ++d;
        if (d == digits || s.mid(d - 1, 3) != QStringLiteral("-->")) continue;
        return d + 2 - k + 1;
    }
    return 0;
}

// The first ">" at or after position `from`, passing over every marker that begins
// there or later; 0 for none.
inline int tagEnd(const QString& s, int from) {
    for (int k = std::max(from, 1); k <= s.size();) {
        if (const int m = markerAt(s, k)) {
            k += m;
            continue;
        }
        if (s[k - 1] == u'>') return k;
        ++k;
    }
    return 0;
}

// Comments ("<!--" to "-->", passing over block markers) and processing instructions ("<?"
// to the tag's end) become "<!--comment" n "-->", in text order; the first one without its
// end stops the search.
inline QString ProtectComments(QString text, Run& run) {
    run.comments.clear();
    int p = 1;
    for (;;) {
        const int s = posCase(QStringLiteral("<"), text, p);
        if (s == 0 || s == text.size()) break;
        int last = 0; // the comment's last character
        if (text[s] == u'?') {
            // A script's instruction ends at "?>", any other at its first ">".
            const QString rest = text.mid(s + 1);
            const int end = posCase(QStringLiteral("?>"), text, s + 2);
            if (end != 0 && (asciiLower(rest.left(3)) == QStringLiteral("php") ||
                             rest.startsWith(u'=') || (!rest.isEmpty() && tagSpace(rest[0]))))
                last = end + 1;
            else
                last = tagEnd(text, s + 2);
            if (last == 0) break;
        } else if (text.mid(s - 1, 4) == QStringLiteral("<!--")) {
            if (const int m = markerAt(text, s, true)) {
                p = s + m;
                continue;
            }
            for (int k = s + 4; k <= text.size();) {
                if (const int m = markerAt(text, k, true)) {
                    k += m;
                    continue;
                }
                if (text.mid(k - 1, 3) == QStringLiteral("-->")) {
                    last = k + 2;
                    break;
                }
                ++k;
            }
            if (last == 0) break;
        } else {
            p = s + 1;
            continue;
        }
        const QString m = QStringLiteral("<!--comment") + QString::number(run.comments.size()) +
                          QStringLiteral("-->");
        run.comments.push_back(text.mid(s - 1, last - s + 1));
        text = text.left(s - 1) + m + text.mid(last);
        p = s + int(m.size());
    }
    return text;
}

inline bool letter(QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// Whether the "<" at position s can start a tag by what follows it: a letter, "/", "!",
// "?", or (where `blankForm`) blanks, the name of an HTML element, blanks and ">".
inline bool tagStart(const QString& t, int s, bool blankForm) {
    if (s >= t.size()) return false;
    const QChar c = t[s];
    if (letter(c) || c == u'/' || c == u'!' || c == u'?') return true;
    if (!blankForm) return false;
    int k = s + 1; // position of the character behind the "<" and the blanks
    while (k <= t.size() && t[k - 1] == u' ')
        ++k;
    if (k == s + 1) return false;
    if (k <= t.size() && t[k - 1] == u'/') ++k;
    const int name = k;
    while (k <= t.size() && (letter(t[k - 1]) || (t[k - 1] >= u'0' && t[k - 1] <= u'9')))
        ++k;
    if (k == name || !checktext::isKnownElement(asciiLower(t.mid(name - 1, k - name))))
        return false;
    while (k <= t.size() && t[k - 1] == u' ')
        ++k;
    return k <= t.size() && t[k - 1] == u'>';
}

// The ">" that ends the tag whose "<" is at position s, passing over markers and quoted
// values ("=", white space, a quote, up to the same quote); 0 for none. `values` gets the
// first and the behind-last position of the inside of each quoted value.
inline int quotedTagEnd(const QString& t, int s, std::vector<std::pair<int, int>>& values) {
    values.clear();
    for (int k = s + 1; k <= t.size();) {
        if (const int m = markerAt(t, k)) {
            k += m;
            continue;
        }
        if (t[k - 1] == u'>') return k;
        if (t[k - 1] == u'=') {
            int v = k + 1;
            while (v <= t.size() && tagSpace(t[v - 1]))
                ++v;
            if (v <= t.size() && (t[v - 1] == u'"' || t[v - 1] == u'\'')) {
                const int close = posCase(QString(t[v - 1]), t, v + 1);
                if (close != 0) {
                    values.emplace_back(v + 1, close);
                    k = close + 1;
                    continue;
                }
            }
        }
        ++k;
    }
    return 0;
}

// Every "<" and ">" of running text becomes its stand-in (U+FDD0, U+FDD1), and so do
// those of quoted values, whose line breaks become U+FDD2 and U+FDD3; unless the text
// holds one of them already. Inside a template's "{{ ... }}" or "{% ... %}" no tag is
// written with blanks.
inline QString ProtectTextBrackets(QString text, bool* done = nullptr) {
    if (done) *done = false;
    for (const char16_t c : {u'\uFDD0', u'\uFDD1', u'\uFDD2', u'\uFDD3'})
        if (text.contains(QChar(c))) return text;
    int lastTagGt = -5;
    int inTemplate = 0; // the position behind the template the scan is in
    bool changed = false;
    std::vector<std::pair<int, int>> values;
    for (int k = 1; k <= text.size(); ++k) {
        if (text[k - 1] == u'{') {
            if (k >= inTemplate && k < text.size() && (text[k] == u'{' || text[k] == u'%')) {
                const int close = posCase(text[k] == u'{' ? u"}}"_s : u"%}"_s, text, k + 2);
                if (close != 0) inTemplate = close + 2;
            }
            continue;
        }
        if (text[k - 1] == u'>') {
            if (k == lastTagGt + 1) {
                lastTagGt = k;
            } else {
                text[k - 1] = QChar(0xFDD1);
                changed = true;
            }
            continue;
        }
        if (text[k - 1] != u'<') continue;
        int last = k;
        while (last < text.size() && text[last] == u'<')
            ++last;
        if (tagStart(text, last, k >= inTemplate)) {
            const int gt = quotedTagEnd(text, k, values);
            if (gt == 0) break;
            for (const auto& [first, behind] : values) {
                for (int j = first; j < behind; ++j) {
                    const char16_t by = text[j - 1] == u'<'    ? 0xFDD0
                                        : text[j - 1] == u'>'  ? 0xFDD1
                                        : text[j - 1] == u'\r' ? 0xFDD2
                                        : text[j - 1] == u'\n' ? 0xFDD3
                                                               : 0;
                    if (by == 0) continue;
                    text[j - 1] = QChar(by);
                    changed = true;
                }
            }
            lastTagGt = gt;
            k = gt;
        } else {
            for (int j = k; j <= last; ++j)
                text[j - 1] = QChar(0xFDD0);
            changed = true;
            k = last;
        }
    }
    if (done) *done = changed;
    return text;
}

inline QString FirstTag(const QString& s) {
    const qsizetype gt = s.indexOf(u'>');
    const qsizetype lt = s.indexOf(u'<');
    if (gt < 0) return {};
    if (lt < 0) return s.left(gt + 1);
    if (gt < lt) return {};
    const int end = tagEnd(s, int(lt) + 2); // from the character behind the "<"
    if (end == 0) return {};
    return s.mid(lt, end - lt);
}

// The first white space at or after position `from`; 0 for none.
inline int whiteAt(const QString& s, int from) {
    for (int k = std::max(from, 1); k <= s.size(); ++k)
        if (tagSpace(s[k - 1])) return k;
    return 0;
}

inline QString RewriteTag(const QString& s) {
    QString tag = FirstTag(s);
    std::vector<QString> values;
    std::vector<int> placeholderAt; // from 1, in the tag as it is at the time
    int p = 1;
    for (;;) {
        const int e = int(tag.indexOf(u'=', p - 1)) + 1;
        if (e == 0) break;
        const int i = int(values.size());
        int v = e + 1; // the value's first character, white space passed over
        while (v <= tag.size() && tagSpace(tag[v - 1]))
            ++v;
        int start = 0, end = 0; // the value is tag[start .. end - 1]
        int cut = 0;            // the last character the placeholder replaces
        if (v <= tag.size() && (tag[v - 1] == u'"' || tag[v - 1] == u'\'')) {
            start = v + 1;
            end = posCase(QString(tag[v - 1]), tag, start);
            cut = end;
        } else {
            start = v;
            end = whiteAt(tag, start);
            cut = end - 1;
        }
        if (end == 0) {
            const int paren = posCase(QStringLiteral(")"), tag, start);
            if (paren != 0)
                end = paren + 1;
            else
                end = tagEnd(tag, start);
            cut = end - 1;
        }
        if (end == 0) break;
        values.push_back(tag.mid(start - 1, end - start));
        const QString placeholder = QStringLiteral("param") + QString::number(i);
        tag = tag.left(e) + placeholder + tag.mid(cut);
        placeholderAt.push_back(e + 1);
        p = e + 1 + int(placeholder.size());
    }
    tag = asciiLower(tag);
    for (int& at : placeholderAt)
        at -= int(tag.left(at - 1).count(u'"'));
    tag.remove(u'"');
    for (int k = int(placeholderAt.size()) - 1; k >= 0; --k) {
        const QString placeholder = QStringLiteral("param") + QString::number(k);
        QString value = values[k];
        value.replace(u'"', QStringLiteral("&quot;"));
        tag = tag.left(placeholderAt[k] - 1) + u'"' + value + u'"' +
              tag.mid(placeholderAt[k] - 1 + placeholder.size());
    }
    return tag;
}

inline QString rewriteTags(QString text) {
    int p = 1;
    for (;;) {
        const int s = int(text.indexOf(u'<', p - 1)) + 1;
        if (s == 0) break;
        const QString rest = text.mid(s - 1);
        const QString oldTag = FirstTag(rest);
        QString newTag = RewriteTag(rest);
        if (oldTag.isEmpty()) break;
        const QString first4 = newTag.left(4);
        if ((first4.contains(QStringLiteral("<br")) || first4.contains(QStringLiteral("<hr")) ||
             first4 == QStringLiteral("<img") || first4 == QStringLiteral("<inp")) &&
            !newTag.endsWith(QStringLiteral("/>"))) {
            // No ">" when the removal of quotes has made the tag's end a marker's.
            if (const int gt = tagEnd(newTag, 2); gt != 0)
                newTag = newTag.left(gt - 1) + QStringLiteral(" />") + newTag.mid(gt);
        }
        text = text.left(s - 1) + newTag + text.mid(s - 1 + oldTag.size());
        p = std::max(s - 1, 1) + int(oldTag.size());
    }
    return text;
}

inline QString DisableTag(QString text, int position, const QString& tag) {
    QString replacement = tag;
    if (tag.contains(QStringLiteral("</")))
        replacement = QString(tag.size(), u' ');
    else if (replacement.size() >= 2)
        replacement[1] = u'!';
    const int c = pos(tag, text, std::max(position - 1, 1));
    if (c != 0) text = text.left(c - 1) + replacement + text.mid(c - 1 + tag.size());
    return text;
}

// The element name of an opening prefix: the letters and digits behind its "<".
inline QString nameOf(const QString& opening) {
    int k = 2;
    while (k <= opening.size() &&
           (letter(opening[k - 1]) || (opening[k - 1] >= u'0' && opening[k - 1] <= u'9')))
        ++k;
    return opening.mid(1, k - 2);
}

inline bool endTagOptional(const QString& name) {
    return QStringList{u"td"_s, u"tr"_s,     u"li"_s,    u"p"_s,  u"dt"_s,
                       u"dd"_s, u"option"_s, u"tbody"_s, u"th"_s, u"thead"_s}
        .contains(name);
}

inline bool structural(const QString& name) {
    return QStringList{u"div"_s, u"span"_s, u"table"_s, u"ul"_s}.contains(name);
}

// Whether disabling the opening "<name>" at position `at` changes nothing a browser
// shows: it has no attributes, and from its ">" to the first "<td", "<th", "<caption" (or
// their closings, a name that goes on being another one) or the end there is only white
// space and tags that begin with "</" or "<!".
inline bool hidesNothing(const QString& text, int at, const QString& name) {
    const int gt = at + 1 + int(name.size());
    if (gt > text.size() || text[gt - 1] != u'>') return false;
    int k = gt + 1;
    while (k <= text.size()) {
        const QChar c = text[k - 1];
        if (c.unicode() <= u' ') {
            ++k;
            continue;
        }
        if (c != u'<' || k == text.size()) return false;
        const QString after = asciiLower(text.mid(k, 9));
        const QString cellName = after.startsWith(u'/') ? after.mid(1) : after;
        for (const QString& cell : {u"td"_s, u"th"_s, u"caption"_s})
            if (cellName.startsWith(cell) &&
                (cellName.size() == cell.size() ||
                 !(letter(cellName[cell.size()]) ||
                   (cellName[cell.size()] >= u'0' && cellName[cell.size()] <= u'9'))))
                return true;
        if (text[k] != u'/' && text[k] != u'!') return false;
        const int end = posCase(u">"_s, text, k);
        if (end == 0) return false;
        k = end + 1;
    }
    return true;
}

inline QString balanceKind(QString text, const QString& opening, const QString& closing, Run& run) {
    const QString name = nameOf(opening);
    std::vector<int> openings, closings, closingLength;
    for (int p = 1;;) {
        const int s = pos(QStringLiteral("<") + name, text, p);
        if (s == 0) break;
        p = s + 1;
        const int behind = s + 1 + int(name.size()); // the character behind the name
        if (behind > text.size()) continue;
        const QChar c = text[behind - 1];
        if (c != u'>' && c != u'/' && !tagSpace(c)) continue;
        const int gt = posCase(QStringLiteral(">"), text, behind);
        if (gt != 0 && text[gt - 2] == u'/') continue; // "<a id=x/>" opens nothing
        // A kind analysed again passes over the openings reported unclosed already.
        if (std::any_of(run.unclosed.begin(), run.unclosed.end(),
                        [&](const Unclosed& u) { return u.name == name && u.at == s; }))
            continue;
        openings.push_back(s);
    }
    for (int p = 1;;) {
        const int s = pos(QStringLiteral("</") + name, text, p);
        if (s == 0) break;
        p = s + 1;
        int k = s + 2 + int(name.size());
        while (k <= text.size() && tagSpace(text[k - 1]))
            ++k;
        if (k > text.size() || text[k - 1] != u'>') continue;
        closings.push_back(s);
        closingLength.push_back(k - s + 1);
    }
    const int no = int(openings.size()), nc = int(closings.size());
    if (no == nc) return text;
    std::vector<int> pairing(no, -1);
    const auto named = [&pairing](int l) {
        return std::find(pairing.begin(), pairing.end(), l) != pairing.end();
    };
    for (int k = no - 1; k >= 0; --k)
        for (int l = nc - 1; l >= 0; --l)
            if (closings[l] > openings[k] && !named(l)) pairing[k] = l;
    QString report;
    const bool optional = endTagOptional(name);
    for (int k = 0; k < no; ++k) {
        if (pairing[k] != -1 || optional) continue;
        if (!run.xhtml && !structural(name) && hidesNothing(text, openings[k], name))
            text[openings[k]] = u'!';
        report += QStringLiteral("\r\n") + message(13, run.language) + u' ' + opening + u' ' +
                  message(12, run.language);
        run.unclosed.push_back(
            {openings[k], int(run.CheckReport.size() + report.size()), name, structural(name)});
    }
    if (no > nc && !optional)
        report += QStringLiteral("\r\n") + QString::number(no - nc) + closing + u' ' +
                  message(14, run.language);
    if (nc > no) {
        int count = 0;
        for (int l = 0; l < nc; ++l) {
            if (named(l)) continue;
            text = text.left(closings[l] - 1) + QString(closingLength[l], u' ') +
                   text.mid(closings[l] - 1 + closingLength[l]);
            ++count;
        }
        report += QStringLiteral("\r\n") + QString::number(count) + message(16, run.language) +
                  closing + message(17, run.language);
    }
    if (!trimD(report).isEmpty()) run.CheckReport += report;
    return text;
}

inline QString BalanceTags(QString text, const QString& opening, const QString& closing, Run& run) {
    text = balanceKind(std::move(text), opening, closing, run);
    FinishReport(run, text);
    return text;
}

// The analysis up to its end, with blocks, comments and the text's "<" and ">" still
// taken out.
inline QString CleanHtmlCodeProtected(QString text, Run& run) {
    const QString saved = GetDocType(text, run.editorLength);
    run.xhtml = isXhtmlDocument(text);
    text = ProtectBlocks(text, 0, run);
    text = ProtectBlocks(text, 1, run);
    text = ProtectComments(text, run);
    text = ProtectTextBrackets(text, &run.textBrackets);
    for (int pass = 0; pass < 2; ++pass) {
        text = replaceEvery(text, QStringLiteral("< "), QStringLiteral("<"));
        text = replaceEvery(text, QStringLiteral(" >"), QStringLiteral(">"));
    }
    text = replaceEvery(text, QStringLiteral("<a  href"), QStringLiteral("<a href"));
    text = replaceEvery(text, QStringLiteral("<a  name"), QStringLiteral("<a name"));
    text = rewriteTags(text);
    text = replaceEvery(text, QStringLiteral("&NBSP;"), QStringLiteral("&nbsp;"), true);
    static const char16_t* const table[][2] = {
        {u"<br>", u"<br />"},
        {u" >", u">"},
        {u"<o:p>", u""},
        {u"<tr>&nbsp;</tr>", u""},
        {u"<strong></strong>", u""},
        {u"<strong>\r\n</strong>", u"\r\n"},
        {u"<strong>&nbsp;</strong>", u"&nbsp;"},
        {u"<strong><br></strong>", u"<br />"},
        {u"<strong><br /></strong>", u"<br />"},
        {u"<strong><strong>", u"<strong>"},
        {u"<strong> <strong>", u"<strong>"},
        {u"<b></b>", u""},
        {u"<b>&nbsp;</b>", u"&nbsp;"},
        {u"<b><br /></b>", u"<br />"},
        {u"<b><br></b>", u"<br />"},
        {u"<b>\r\n</b>", u"\r\n"},
        {u"<i></i>", u""},
        {u"<i>&nbsp;</i>", u"&nbsp;"},
        {u"<i><br></i>", u"<br />"},
        {u"<i><br /></i>", u"<br />"},
        {u"<i>\r\n</i>", u"\r\n"},
        {u"<u></u>", u""},
        {u"<u>&nbsp;</u>", u"&nbsp;"},
        {u"<u><br /></u>", u"<br />"},
        {u"<u><br></u>", u"<br />"},
        {u"<u>\r\n</u>", u"<br />"},
        {u"<<", u"<"},
        {u">>", u">"},
        {u"< <", u"<"},
        {u"> >", u">"},
    };
    for (const auto& row : table) {
        if (run.xhtml && QStringView(row[0]) == u"<o:p>") continue; // its closing would stay
        text = replaceEvery(text, QString::fromUtf16(row[0]), QString::fromUtf16(row[1]));
    }

    for (int p = 1;;) {
        const int q = posCase(QStringLiteral("\r\n"), text, p);
        if (q == 0) break;
        if (IsInsideTag(text, q)) text = text.left(q - 1) + u' ' + text.mid(q + 1);
        p = q + 2;
    }

    // The skeleton.
    const auto has = [&text](const char* s) { return pos(QString::fromLatin1(s), text, 1) != 0; };
    const auto insertAt = [&text](int p, const char* s) {
        text = text.left(p - 1) + QString::fromLatin1(s) + text.mid(p - 1);
    };
    // The first tag of an element ("<head" but not "<header"), and the position behind it.
    const auto element = [&text](const QString& name) {
        for (int p = 1;;) {
            const int at = pos(u"<"_s + name, text, p);
            if (at == 0) return 0;
            const int behind = at + 1 + int(name.size());
            if (behind > text.size() || text[behind - 1] == u'>' || text[behind - 1] == u'/' ||
                tagSpace(text[behind - 1]))
                return at;
            p = at + 1;
        }
    };
    const auto behindTag = [&](const QString& name) {
        const int at = element(name);
        const int gt = at == 0 ? 0 : posCase(u">"_s, text, at);
        return gt == 0 ? 0 : gt + 1;
    };
    if (!has("<html")) {
        const QString declaration = GetDocType(text, run.editorLength);
        const int at = declaration.isEmpty() ? 0 : posCase(declaration, text, 1);
        if (at != 0) text = text.left(at - 1) + text.mid(at - 1 + declaration.size());
        text = declaration + QStringLiteral("\r\n") + QStringLiteral("<html>") + text;
    }
    if (!has("</html>")) text = text + QStringLiteral("</html>");
    if (element(u"head"_s) == 0)
        if (const int html = behindTag(u"html"_s)) insertAt(html, "\r\n<head>");
    if (!has("</head>")) {
        if (has("<body")) {
            insertAt(pos(QStringLiteral("<body"), text, 1), "\r\n</head>\r\n");
        } else if (const int head = behindTag(u"head"_s)) {
            // Past white space, comments and markers, and the elements of a head; a title
            // without its closing up to the next "<".
            int last = head, k = head;
            for (;;) {
                while (k <= text.size() && text[k - 1].unicode() <= u' ')
                    ++k;
                if (k > text.size() || text[k - 1] != u'<') break;
                int end = 0; // behind the item
                if (text.mid(k - 1, 4) == u"<!--"_s) {
                    const int close = posCase(u"-->"_s, text, k + 4);
                    end = close == 0 ? 0 : close + 3;
                } else if (k < text.size() && text[k] != u'/') {
                    int e = k + 1;
                    while (e <= text.size() &&
                           (letter(text[e - 1]) || (text[e - 1] >= u'0' && text[e - 1] <= u'9')))
                        ++e;
                    const QString name = asciiLower(text.mid(k, e - k - 1));
                    if (name == u"meta"_s || name == u"link"_s || name == u"base"_s) {
                        const int gt = posCase(u">"_s, text, k);
                        end = gt == 0 ? 0 : gt + 1;
                    } else if (QStringList{u"title"_s, u"style"_s, u"script"_s, u"noscript"_s,
                                           u"template"_s}
                                   .contains(name)) {
                        if (const int close = pos(u"</"_s + name, text, k)) {
                            const int gt = posCase(u">"_s, text, close);
                            end = gt == 0 ? 0 : gt + 1;
                        } else if (name == u"title"_s) {
                            const int gt = posCase(u">"_s, text, k);
                            end = gt == 0 ? 0 : posCase(u"<"_s, text, gt + 1);
                        }
                    }
                }
                if (end == 0) break;
                k = last = end;
            }
            insertAt(last, "\r\n</head>");
        }
    }
    const bool frames = element(u"frameset"_s) != 0; // a frameset page has no body
    if (!has("<body") && has("</head>") && !frames)
        insertAt(pos(QStringLiteral("</head>"), text, 1) + 7, "\r\n<body>");
    if (!has("</body>") && has("</html>") && !frames)
        insertAt(pos(QStringLiteral("</html>"), text, 1), "\r\n</body>");
    if (const int t = pos(QStringLiteral("<title>"), text, 1);
        t != 0 && pos(QStringLiteral("</title>"), text, t + 1) == 0) {
        const int lt = posCase(QStringLiteral("<"), text, t + 1);
        if (lt != 0) insertAt(lt, "</title>");
    }
    if (element(u"title"_s) == 0)
        if (const int head = behindTag(u"head"_s)) insertAt(head, "\r\n<title></title>");

    static const char* const kinds[][2] = {
        {"<div", "</div>"},  {"<span", "</span>"},      {"<table", "</table>"},
        {"<tr", "</tr>"},    {"<td", "</td>"},          {"<font", "</font>"},
        {"<a ", "</a>"},     {"<strong>", "</strong>"}, {"<b>", "</b>"},
        {"<ul", "</ul>"},    {"<i>", "</i>"},           {"<em>", "</em>"},
        {"<b>", "</b>"},     {"<tbody", "</tbody>"},    {"<sup>", "</sup>"},
        {"<sub>", "</sub>"}, {"<del>", "</del>"},       {"<strike>", "</strike>"},
        {"<u>", "</u>"},     {"<small>", "</small>"},
    };
    for (const auto& kind : kinds)
        text = balanceKind(text, QString::fromLatin1(kind[0]), QString::fromLatin1(kind[1]), run);

    // "> <" becomes "><" where the tag in front of the blank (from the last "<" before
    // it) or the one behind it belongs to a block element.
    static const QStringList blocks = {
        u"address"_s,  u"base"_s,     u"blockquote"_s, u"body"_s,     u"caption"_s,  u"center"_s,
        u"col"_s,      u"colgroup"_s, u"dd"_s,         u"div"_s,      u"dl"_s,       u"dt"_s,
        u"fieldset"_s, u"form"_s,     u"frame"_s,      u"frameset"_s, u"h1"_s,       u"h2"_s,
        u"h3"_s,       u"h4"_s,       u"h5"_s,         u"h6"_s,       u"head"_s,     u"hr"_s,
        u"html"_s,     u"li"_s,       u"link"_s,       u"meta"_s,     u"noframes"_s, u"ol"_s,
        u"p"_s,        u"table"_s,    u"tbody"_s,      u"td"_s,       u"tfoot"_s,    u"th"_s,
        u"thead"_s,    u"title"_s,    u"tr"_s,         u"ul"_s};
    const auto nameAt = [&text](int lt) {
        int k = lt + 1;
        if (k <= text.size() && text[k - 1] == u'/') ++k;
        QString name;
        while (k <= text.size() &&
               (letter(text[k - 1]) || (text[k - 1] >= u'0' && text[k - 1] <= u'9')))
            name += text[k++ - 1];
        return asciiLower(name);
    };
    for (int p = 1;;) {
        const int q = pos(QStringLiteral("> <"), text, p);
        if (q == 0) break;
        const int before = int(text.left(q - 1).lastIndexOf(u'<')) + 1;
        if ((before != 0 && blocks.contains(nameAt(before))) || blocks.contains(nameAt(q + 2))) {
            text = splice(text, q + 1, 1, QString(), &run);
            p = q + 2;
        } else {
            p = q + 3;
        }
    }

    if (!trimD(saved).isEmpty()) {
        const int b = pos(QStringLiteral("<!doctype"), text, 1);
        const int e = b == 0 ? 0 : posCase(QStringLiteral(">"), text, b);
        if (e != 0) text = splice(text, b, e - b + 1, saved, &run);
    } else {
        // Behind an XML declaration, which has to stay first.
        const QString first = QStringLiteral("<!--comment0-->");
        const QString lead = text.left(text.size() - trimLeft(text).size());
        if (!run.comments.empty() &&
            asciiLower(run.comments[0].left(5)) == QStringLiteral("<?xml") &&
            text.mid(lead.size(), first.size()) == first)
            text = splice(text, int(lead.size() + first.size()) + 1, 0,
                          QStringLiteral("\r\n<!DOCTYPE html>"), &run);
        else
            text = splice(text, 1, 0, QStringLiteral("<!DOCTYPE html>\r\n"), &run);
    }
    return text;
}

// What the analysis took out put back: the text's "<" and ">" and the line breaks of
// values, comments, styles, scripts.
inline QString RestoreEverything(QString text, Run& run) {
    if (run.textBrackets) {
        text.replace(QChar(0xFDD0), u'<');
        text.replace(QChar(0xFDD1), u'>');
        text.replace(QChar(0xFDD2), u'\r');
        text.replace(QChar(0xFDD3), u'\n');
    }
    text = RestoreComments(text, run, &run);
    text = RestoreBlocks(text, 1, run, &run);
    return RestoreBlocks(text, 0, run, &run);
}

inline QString CleanHtmlCode(QString text, Run& run) {
    text = RestoreEverything(CleanHtmlCodeProtected(std::move(text), run), run);
    FinishReport(run, text);
    return text;
}

// Whether a tag carries the attribute `name`: the attribute names are the runs behind the
// element's name, between white space and "/" on one side and "=", white space, ">" or "/"
// on the other; a value behind "=" (white space around it) is a quoted one up to its
// quote, else a run up to white space or ">". An unclosed quote ends the tag.
inline bool hasAttribute(const QString& tag, const QString& name) {
    const auto stop = [](QChar c) { return tagSpace(c) || c == u'>' || c == u'/'; };
    int k = 2;
    while (k <= tag.size() && !stop(tag[k - 1]))
        ++k;
    for (;;) {
        while (k <= tag.size() && (tagSpace(tag[k - 1]) || tag[k - 1] == u'/'))
            ++k;
        if (k > tag.size() || tag[k - 1] == u'>') return false;
        const int start = k;
        while (k <= tag.size() && !stop(tag[k - 1]) && tag[k - 1] != u'=')
            ++k;
        if (asciiLower(tag.mid(start - 1, k - start)) == name) return true;
        while (k <= tag.size() && tagSpace(tag[k - 1]))
            ++k;
        if (k > tag.size() || tag[k - 1] != u'=') continue;
        ++k;
        while (k <= tag.size() && tagSpace(tag[k - 1]))
            ++k;
        if (k <= tag.size() && (tag[k - 1] == u'"' || tag[k - 1] == u'\'')) {
            const int close = posCase(QString(tag[k - 1]), tag, k + 1);
            if (close == 0) return false;
            k = close + 1;
        } else {
            while (k <= tag.size() && !tagSpace(tag[k - 1]) && tag[k - 1] != u'>')
                ++k;
        }
    }
}

inline void RemoveEmptyElements(EditorOps& editor, const QString& opening, const QString& closing,
                                Run& run) {
    const int L = editor.textLength();
    int p = 3;
    for (;;) {
        const QString text = editor.text();
        const int b = pos(opening, text, p);
        if (b == 0 || !(b - 1 < L)) break;
        p = b + 2;
        const int gt = posCase(QStringLiteral(">"), text, b);
        if (gt == 0) continue;
        const int c = pos(closing, text, gt + 1);
        if (c == 0) continue;
        const QString content = trimD(text.mid(gt, c - gt - 1));
        const QString tag = text.mid(b - 1, gt - b + 1);
        if ((content.isEmpty() || content == QStringLiteral("&nbsp") ||
             content == QStringLiteral("&nbsp;")) &&
            !hasAttribute(tag, u"id"_s) && !hasAttribute(tag, u"name"_s)) {
            const int length = c - 1 + int(closing.size()) - (b - 1);
            // White space stays where the element was.
            const QString kept = content.isEmpty() ? text.mid(gt, c - gt - 1) : content;
            move(&run, b, length, int(kept.size()));
            editor.select(b - 1, length);
            editor.replaceSelection(kept);
            ++run.EmptyTagCount;
        }
    }
}

inline void MarkDisabledTags(EditorOps& editor, const QString& disabled,
                             const QString& marker = u"<!CheckThis>"_s, Run* run = nullptr) {
    const QString untrimmed = editor.text();
    QString working = trimD(untrimmed);
    move(run, 1, int(untrimmed.size() - trimLeft(untrimmed).size()), 0);
    const int a = pos(QStringLiteral("<body"), editor.text(), 1);
    const QString prefix = disabled == QStringLiteral("<!iv")    ? QStringLiteral("<d")
                           : disabled == QStringLiteral("<!pan") ? QStringLiteral("<s")
                           : disabled == QStringLiteral("<!l")   ? QStringLiteral("<u")
                                                                 : QStringLiteral("<t");
    if (a != 0) {
        for (;;) {
            const int b = pos(disabled, working, a);
            if (b == 0) break;
            const int c = posCase(QStringLiteral(">"), working, b);
            working = working.left(b - 1) + prefix + working.mid(b + 1);
            if (c != 0) working = splice(working, c + 1, 0, marker, run);
        }
    }
    editor.setText(working);
}

// The whole command on an in-memory editor; returns the report shown (empty when the
// command showed nothing or only the extension message).
inline QString Paragraph1Click(EditorOps& editor, const QString& fileName, int language) {
    if (trimD(editor.text()).isEmpty()) return {};
    const qsizetype dot = fileName.lastIndexOf(u'.');
    const QString ext =
        dot < 0 || fileName.indexOf(u'/', dot) >= 0 ? QString() : asciiLower(fileName.mid(dot));
    if (ext != QStringLiteral(".htm") && ext != QStringLiteral(".html"))
        return message(216, language);
    Run run;
    run.language = language;
    run.editorLength = editor.textLength();
    editor.setText(CleanHtmlCodeProtected(editor.text(), run));
    static const char* const pairs[][2] = {
        {"<font", "</font>"}, {"<blockquote", "</blockquote>"},
        {"<span", "</span>"}, {"<strike", "</strike>"},
        {"<h1", "</h1>"},     {"<h2", "</h2>"},
        {"<h3", "</h3>"},     {"<h4", "</h4>"},
        {"<h5", "</h5>"},     {"<h6", "</h6>"},
    };
    for (const auto& pair : pairs)
        RemoveEmptyElements(editor, QString::fromLatin1(pair[0]), QString::fromLatin1(pair[1]),
                            run);
    const QString summary = language == kGerman ? QStringLiteral("Leere Tags entfernt.")
                                                : QStringLiteral("Blank tags removed.");
    const QString marker = run.xhtml ? u"<!--CheckThis-->"_s : u"<!CheckThis>"_s;
    for (const char* disabled : {"<!iv", "<!pan", "<!able", "<!d", "<!r", "<!l", "<!body"})
        MarkDisabledTags(editor, QString::fromLatin1(disabled), marker, &run);
    // The unclosed structural openings, where they are still there, marked too.
    QString text = editor.text();
    std::vector<int> marks;
    for (const Unclosed& u : run.unclosed)
        if (u.mark && asciiLower(text.mid(u.at - 1, u.name.size() + 1)) == u"<"_s + u.name)
            marks.push_back(posCase(u">"_s, text, u.at));
    std::sort(marks.rbegin(), marks.rend());
    for (const int gt : marks)
        if (gt != 0) text = splice(text, gt + 1, 0, marker, &run);
    editor.setText(RestoreEverything(text, run));
    // The stamp moves the openings behind it.
    const GeneratorStamp stamp = generatorStamp(editor.text());
    if (stamp.at >= 0) move(&run, int(stamp.at) + 1, int(stamp.removed), int(stamp.text.size()));
    SetGeneratorMeta(editor);
    const QString stamped = editor.text();
    FinishReport(run, stamped);
    QString report = message(32, language) + QStringLiteral("\r\n") + run.CheckReport;
    if (run.EmptyTagCount > 0) report += QStringLiteral("\r\n") + summary;
    editor.setModified(true);
    return report;
}

} // namespace brelto::oracle
