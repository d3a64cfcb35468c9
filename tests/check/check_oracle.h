#pragma once

// The code check written the slow, literal way: positions from 1, a new string for
// every change, every search from the start of its rule. It is the reference the fast
// implementation in src/check must match character for character (and report line
// for report line), including the mends the fast one makes: a value of a tag is put
// back at its own placeholder; a block is restored once, at the first text that reads
// like its marker, and is not searched for markers of its kind again; styles are restored before
// scripts, so that a script inside a style comes back; a block marker's ">" ends neither a tag
// begun before the marker nor a value, so that a block inside an attribute value comes back as it
// was; an unquoted value ends at a line break as at a blank. Only for tests and the fuzz target, on
// small documents.

#include "editor/generatormeta.h"
#include "editor/textbuffer.h"
#include "editor/textutil.h"
#include "lang/messages.h"

#include <QString>
#include <algorithm>
#include <vector>

namespace brelto::oracle {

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

struct Run {
    int language = kEnglish;
    QString CheckReport;
    int EmptyTagCount = 0;
    std::vector<QString> scriptBlocks, styleBlocks;
    int editorLength = 0;
};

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
// searched again).
inline QString RestoreBlocks(QString text, int kind, const Run& run) {
    const std::vector<QString>& list = kind == 0 ? run.scriptBlocks : run.styleBlocks;
    std::vector<bool> restored(text.size(), false);
    for (int n = 0; n < int(list.size()); ++n) {
        const QString m = marker(kind, n);
        int p = 1;
        for (;;) {
            const int q = pos(m, text, p);
            if (q == 0) break;
            if (restored[q - 1]) {
                p = q + 1;
                continue;
            }
            const QString by = QStringLiteral("\r\n") + list[n];
            text = text.left(q - 1) + by + text.mid(q - 1 + m.size());
            restored.erase(restored.begin() + (q - 1), restored.begin() + (q - 1 + m.size()));
            restored.insert(restored.begin() + (q - 1), by.size(), true);
            break;
        }
    }
    return text;
}

inline bool IsInsideTag(const QString& text, int q) {
    const QString rest = text.mid(std::max(q, 1) - 1);
    const qsizetype gt = rest.indexOf(u'>');
    const qsizetype lt = rest.indexOf(u'<');
    if (gt < 0) return true;
    if (lt < 0) return false;
    return gt < lt;
}

// The length of the block marker ("<!--script" or "<!--style" in any letter case, one
// or more digits, "-->") that begins at position k, 0 when none begins there.
inline int markerAt(const QString& s, int k) {
    for (const QString& kind : {QStringLiteral("<!--script"), QStringLiteral("<!--style")}) {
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

// The first ">" at or after position `from`, passing over every block marker that
// begins there or later; 0 for none.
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

// The first of a blank, CR and LF at or after position `from`; 0 for none.
inline int blankOrLineBreak(const QString& s, int from) {
    int first = 0;
    for (const QString& c : {QStringLiteral(" "), QStringLiteral("\r"), QStringLiteral("\n")}) {
        const int at = posCase(c, s, from);
        if (at != 0 && (first == 0 || at < first)) first = at;
    }
    return first;
}

inline QString RewriteTag(const QString& s) {
    QString tag = FirstTag(s);
    QString values[11];
    std::vector<int> placeholderAt; // from 1, in the tag as it is at the time
    int last = -1;
    int p = 1;
    for (;;) {
        const int e = int(tag.indexOf(u'=', p - 1)) + 1;
        if (e == 0) break;
        ++last;
        const int i = last;
        int start = 0, end = 0; // the value is tag[start .. end - 1]
        if (e + 1 <= tag.size() && tag[e] == u'"') {
            start = e + 2;
            end = posCase(QStringLiteral("\""), tag, start);
        } else {
            start = e + 1;
            end = blankOrLineBreak(tag, start);
        }
        if (end == 0) {
            const int paren = posCase(QStringLiteral(")"), tag, start);
            if (paren != 0)
                end = paren + 1;
            else
                end = tagEnd(tag, start);
        }
        if (end == 0) break;
        values[i] = tag.mid(start - 1, end - start);
        tag = tag.left(start - 1) + QStringLiteral("param") + QString::number(i) + tag.mid(end - 1);
        placeholderAt.push_back(start);
        p = start + 2;
        if (!(i < 10)) break;
    }
    tag = asciiLower(tag);
    for (int& at : placeholderAt)
        at -= int(tag.left(at - 1).count(u'"'));
    tag.remove(u'"');
    for (int k = int(placeholderAt.size()) - 1; k >= 0; --k) {
        const QString placeholder = QStringLiteral("param") + QString::number(k);
        tag = tag.left(placeholderAt[k] - 1) + u'"' + values[k] + u'"' +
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

inline QString BalanceTags(QString text, const QString& opening, const QString& closing, Run& run) {
    std::vector<int> openings, closings;
    for (int p = 1;;) {
        const int s = pos(opening, text, p);
        if (s == 0) break;
        openings.push_back(s);
        p = s + int(opening.size());
    }
    for (int p = 1;;) {
        const int s = pos(closing, text, p);
        if (s == 0) break;
        closings.push_back(s);
        p = s + int(closing.size());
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
    for (int k = 0; k < no; ++k) {
        if (pairing[k] != -1) continue;
        text = DisableTag(text, openings[k], opening);
        report += QStringLiteral("\r\n") + message(13, run.language) + u' ' + opening + u' ' +
                  message(12, run.language);
    }
    if (no > nc)
        report += QStringLiteral("\r\n") + QString::number(no - nc) + closing + u' ' +
                  message(14, run.language);
    if (nc > no) {
        int count = 0;
        for (int l = 0; l < nc; ++l) {
            if (named(l)) continue;
            text = DisableTag(text, closings[l], closing);
            ++count;
        }
        report += QStringLiteral("\r\n") + QString::number(count) + message(16, run.language) +
                  closing + message(17, run.language);
    }
    if (!trimD(report).isEmpty()) run.CheckReport += report;
    return text;
}

inline QString CleanHtmlCode(QString text, Run& run) {
    const QString saved = GetDocType(text, run.editorLength);
    text = ProtectBlocks(text, 0, run);
    text = ProtectBlocks(text, 1, run);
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
        {u"<strong>\r\n</strong>", u""},
        {u"<strong>&nbsp;</strong>", u"&nbsp;"},
        {u"<strong><br></strong>", u"<br />"},
        {u"<strong><br /></strong>", u"<br />"},
        {u"<strong><strong>", u"<strong>"},
        {u"<strong> <strong>", u"<strong>"},
        {u"<b></b>", u""},
        {u"<b>&nbsp;</b>", u"&nbsp;"},
        {u"<b><br /></b>", u"<br />"},
        {u"<b><br></b>", u"<br />"},
        {u"<b>\r\n</b>", u""},
        {u"<i></i>", u""},
        {u"<i>&nbsp;</i>", u"&nbsp;"},
        {u"<i><br></i>", u"<br />"},
        {u"<i><br /></i>", u"<br />"},
        {u"<i>\r\n</i>", u""},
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
    for (const auto& row : table)
        text = replaceEvery(text, QString::fromUtf16(row[0]), QString::fromUtf16(row[1]));

    for (int p = 1;;) {
        const int q = posCase(QStringLiteral("\r\n"), text, p);
        if (q == 0) break;
        if (IsInsideTag(text, q)) text = text.left(q - 1) + u' ' + text.mid(q + 1);
        p = q + 2;
    }

    text = RestoreBlocks(text, 1, run);
    text = RestoreBlocks(text, 0, run);

    // The skeleton.
    const auto has = [&text](const char* s) { return pos(QString::fromLatin1(s), text, 1) != 0; };
    const auto insertAt = [&text](int p, const char* s) {
        text = text.left(p - 1) + QString::fromLatin1(s) + text.mid(p - 1);
    };
    if (!has("<html")) {
        const QString declaration = GetDocType(text, run.editorLength);
        const int at = declaration.isEmpty() ? 0 : posCase(declaration, text, 1);
        if (at != 0) text = text.left(at - 1) + text.mid(at - 1 + declaration.size());
        text = declaration + QStringLiteral("\r\n") + QStringLiteral("<html>") + text;
    }
    if (!has("</html>")) text = text + QStringLiteral("</html>");
    if (!has("<head>") && has("<html>"))
        insertAt(pos(QStringLiteral("<html>"), text, 1) + 6, "\r\n<head>");
    if (!has("</head>") && has("<body"))
        insertAt(pos(QStringLiteral("<body"), text, 1), "\r\n</head>\r\n");
    if (!has("<body") && has("</head>"))
        insertAt(pos(QStringLiteral("</head>"), text, 1) + 7, "\r\n<body>");
    if (!has("</body>") && has("</html>"))
        insertAt(pos(QStringLiteral("</html>"), text, 1), "\r\n</body>");
    if (const int t = pos(QStringLiteral("<title>"), text, 1);
        t != 0 && pos(QStringLiteral("</title>"), text, t + 1) == 0) {
        const int lt = posCase(QStringLiteral("<"), text, t + 1);
        if (lt != 0) insertAt(lt, "</title>");
    }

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
        text = BalanceTags(text, QString::fromLatin1(kind[0]), QString::fromLatin1(kind[1]), run);

    text = replaceEvery(text, QStringLiteral("> <"), QStringLiteral("><"));

    if (!trimD(saved).isEmpty()) {
        const int b = pos(QStringLiteral("<!doctype"), text, 1);
        const int e = b == 0 ? 0 : posCase(QStringLiteral(">"), text, b);
        if (e != 0) text = text.left(b - 1) + saved + text.mid(e);
    } else {
        text = QStringLiteral("<!DOCTYPE html>\r\n") + text;
    }
    return text;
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
        if (content.isEmpty() || content == QStringLiteral("&nbsp") ||
            content == QStringLiteral("&nbsp;")) {
            editor.select(b - 1, c - 1 + int(closing.size()) - (b - 1));
            editor.replaceSelection(content);
            ++run.EmptyTagCount;
        }
    }
}

inline void MarkDisabledTags(EditorOps& editor, const QString& disabled) {
    QString working = trimD(editor.text());
    const int a = pos(QStringLiteral("<body"), editor.text(), 1);
    const QString prefix = disabled == QStringLiteral("<!iv")    ? QStringLiteral("<d")
                           : disabled == QStringLiteral("<!pan") ? QStringLiteral("<s")
                                                                 : QStringLiteral("<t");
    if (a != 0) {
        for (;;) {
            const int b = pos(disabled, working, a);
            if (b == 0) break;
            const int c = posCase(QStringLiteral(">"), working, b);
            working = working.left(b - 1) + prefix + working.mid(b + 1);
            if (c != 0)
                working = working.left(c - 1) + QStringLiteral("><!CheckThis>") + working.mid(c);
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
    editor.setText(CleanHtmlCode(editor.text(), run));
    static const char* const pairs[][2] = {
        {"<font", "</font>"}, {"<blockquote", "</blockquote>"},
        {"<span", "</span>"}, {"<strike", "</strike>"},
        {"<a href", "</a>"},  {"<h1", "</h1>"},
        {"<h2", "</h2>"},     {"<h3", "</h3>"},
        {"<h4", "</h4>"},     {"<h5", "</h5>"},
        {"<h6", "</h6>"},
    };
    for (const auto& pair : pairs)
        RemoveEmptyElements(editor, QString::fromLatin1(pair[0]), QString::fromLatin1(pair[1]),
                            run);
    const QString summary = language == kGerman ? QStringLiteral("Leere Tags entfernt.")
                                                : QStringLiteral("Blank tags removed.");
    for (const char* disabled : {"<!iv", "<!pan", "<!able", "<!d", "<!r"})
        MarkDisabledTags(editor, QString::fromLatin1(disabled));
    SetGeneratorMeta(editor);
    QString report = message(32, language) + QStringLiteral("\r\n") + run.CheckReport;
    if (run.EmptyTagCount > 0) report += QStringLiteral("\r\n") + summary;
    editor.setModified(true);
    return report;
}

} // namespace brelto::oracle
