#include "check/checktext.h"
#include "check/htmlcheck.h"
#include "check/tagindex.h"
#include "editor/generatormeta.h"
#include "editor/textutil.h"
#include "kernel/language.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace brelto {

using namespace checktext;

int FindTextNoCase(const QString& sub, const QString& text, int start, int editorLength) {
    if (isBlank(text) || isBlank(sub)) return 0;
    if (sub.size() > editorLength || start >= editorLength) return 0;
    if (start < 1) start = 1;
    return positionOf(indexOfTerm(text, QStringView(sub).first(qMin<qsizetype>(sub.size(), 100)),
                                  offsetOf(start), false));
}

QString GetDocType(const QString& text, int editorLength) {
    const int begin = FindTextNoCase(QStringLiteral("<!DOCTYPE"), text, 1, editorLength);
    if (begin == 0) return {};
    const int end = FindTextNoCase(QStringLiteral(">"), text, begin, editorLength);
    if (end == 0) return {};
    return text.mid(offsetOf(begin), end - begin + 1);
}

namespace {

struct BlockTags {
    QString opening, closing, marker; // marker without its index and "-->"
};

const BlockTags& blockTags(BlockKind kind) {
    static const BlockTags script{QStringLiteral("<script"), QStringLiteral("</script>"),
                                  QStringLiteral("<!--script")};
    static const BlockTags style{QStringLiteral("<style"), QStringLiteral("</style>"),
                                 QStringLiteral("<!--style")};
    return kind == BlockKind::Script ? script : style;
}

std::vector<QString>& blockList(ProtectedBlocks& blocks, BlockKind kind) {
    return kind == BlockKind::Script ? blocks.script : blocks.style;
}

const std::vector<QString>& blockList(const ProtectedBlocks& blocks, BlockKind kind) {
    return kind == BlockKind::Script ? blocks.script : blocks.style;
}

} // namespace

bool checktext::protectBlocksInto(QStringView text, BlockKind kind, ProtectedBlocks& blocks,
                                  QString& out) {
    if (text.isEmpty()) return false;
    const BlockTags& tags = blockTags(kind);
    std::vector<QString>& list = blockList(blocks, kind);
    list.clear();

    // One pass over the text. The rule is written for a text that shrinks or grows
    // with every marker; `shift` is that change so far, so that the stop test sees the
    // positions the rule sees.
    const qsizetype length = text.size();
    qsizetype copied = 0, from = 0, shift = 0;
    for (;;) {
        const qsizetype start = indexOfTerm(text, tags.opening, from, false);
        if (start < 0) break;
        list.emplace_back();
        const qsizetype close = indexOfTerm(text, tags.closing, start + tags.opening.size(), false);
        if (close < 0) break;
        const qsizetype end = close + tags.closing.size();
        list.back() = text.sliced(start, end - start).toString();
        const QString marker =
            tags.marker + QString::number(list.size() - 1) + QStringLiteral("-->");
        if (copied == 0) startOutput(out, length);
        out.append(text.sliced(copied, start - copied)).append(marker);
        copied = end;
        // The search goes on inside the marker, whose rest cannot start a block.
        from = end;
        const qsizetype behind = positionOf(end + shift);
        shift += marker.size() - (end - start);
        if (behind >= length) break;
    }
    if (copied == 0) return false;
    out.append(text.sliced(copied));
    return true;
}

QString ProtectBlocks(const QString& text, BlockKind kind, ProtectedBlocks& blocks) {
    QString out;
    return protectBlocksInto(text, kind, blocks, out) ? out : text;
}

namespace {

// For each entry from 0 upward, the first text that reads like its marker ("<!--", the
// kind, the index, "-->", in any letter case) outside what was restored already
// becomes the entry, behind a line break for blocks.
bool restoreMarkersInto(QStringView text, QStringView head, const std::vector<QString>& list,
                        bool lineBreak, QString& out, std::vector<TextEdit>* edits) {
    if (list.empty()) return false;

    qsizetype copied = 0, from = 0;
    const qsizetype n = text.size();
    std::vector<bool> restored(list.size(), false);
    for (;;) {
        const qsizetype at = indexOfTerm(text, head, from, false);
        if (at < 0) break;
        const qsizetype digits = at + head.size();
        qsizetype end = digits;
        while (end < n && text[end] >= u'0' && text[end] <= u'9')
            ++end;
        from = end;
        // The decimal index as a marker writes it: no sign, no leading zero, and small
        // enough to name an entry.
        const qsizetype count = end - digits;
        if (count == 0 || count > 9 || (count > 1 && text[digits] == u'0')) continue;
        if (text.sliced(end).first(qMin<qsizetype>(3, n - end)) != u"-->") continue;
        const qsizetype index = text.sliced(digits, count).toLongLong();
        if (index >= qsizetype(list.size()) || restored[index]) continue;
        restored[index] = true;
        if (copied == 0) startOutput(out, n + n / 4);
        out.append(text.sliced(copied, at - copied));
        if (lineBreak) out.append(crlf());
        out.append(list[index]);
        if (edits) edits->push_back({at, end + 3 - at, list[index].size() + (lineBreak ? 2 : 0)});
        copied = end + 3;
        from = copied;
    }
    if (copied == 0) return false;
    out.append(text.sliced(copied));
    return true;
}

// The length of the script or style block marker that begins at `at`, 0 for none.
qsizetype blockMarkerLength(QStringView text, qsizetype at) {
    for (const QStringView head : {QStringView(u"<!--script"), QStringView(u"<!--style")}) {
        if (!brelto::matchesLowerAt(text, at, head)) continue;
        qsizetype end = at + head.size();
        while (end < text.size() && text[end] >= u'0' && text[end] <= u'9')
            ++end;
        if (end == at + head.size() || !text.sliced(end).startsWith(u"-->")) continue;
        return end + 3 - at;
    }
    return 0;
}

// The ">" that ends the processing instruction at `at`: a script's ("<?php", "<?=",
// "<? ") ends at "?>", since its code may hold ">"; any other at its first ">".
// `noScriptEnd` is set once no "?>" is left, so that many openings cost one search.
qsizetype instructionEnd(QStringView text, qsizetype at, bool& noScriptEnd) {
    const QStringView rest = text.sliced(at + 2);
    if (!noScriptEnd && (brelto::matchesLowerAt(rest, 0, u"php") || rest.startsWith(u'=') ||
                         (!rest.isEmpty() && isTagSpace(rest[0])))) {
        const qsizetype end = text.indexOf(u"?>", at + 2);
        if (end >= 0) return end + 1;
        noScriptEnd = true;
    }
    return tagEnd(text, at + 2);
}

const QString& commentMarkerHead() {
    static const QString head = QStringLiteral("<!--comment");
    return head;
}

} // namespace

bool checktext::restoreBlocksInto(QStringView text, BlockKind kind, const ProtectedBlocks& blocks,
                                  QString& out, std::vector<TextEdit>* edits) {
    return restoreMarkersInto(text, blockTags(kind).marker, blockList(blocks, kind), true, out,
                              edits);
}

bool checktext::protectCommentsInto(QStringView text, std::vector<QString>& comments,
                                    QString& out) {
    comments.clear();
    const qsizetype n = text.size();
    qsizetype copied = 0;
    bool noScriptEnd = false;
    const auto take = [&](qsizetype start, qsizetype end) {
        if (copied == 0) startOutput(out, n);
        out.append(text.sliced(copied, start - copied))
            .append(commentMarkerHead())
            .append(QString::number(comments.size()))
            .append(u"-->");
        comments.push_back(text.sliced(start, end - start).toString());
        copied = end;
    };
    for (qsizetype at = text.indexOf(u'<'); at >= 0 && at + 1 < n;) {
        if (text[at + 1] == u'?') {
            const qsizetype gt = instructionEnd(text, at, noScriptEnd);
            if (gt < 0) break;
            take(at, gt + 1);
            at = text.indexOf(u'<', gt + 1);
            continue;
        }
        if (!text.sliced(at).startsWith(u"<!--")) {
            at = text.indexOf(u'<', at + 1);
            continue;
        }
        // A block marker is no comment of the page, and the end of one inside a
        // comment does not end the comment.
        if (const qsizetype marker = blockMarkerLength(text, at)) {
            at = text.indexOf(u'<', at + marker);
            continue;
        }
        qsizetype close = text.indexOf(u"-->", at + 4);
        while (close >= 0 && endsBlockMarker(text, close + 2, at + 4))
            close = text.indexOf(u"-->", close + 3);
        if (close < 0) break;
        take(at, close + 3);
        at = text.indexOf(u'<', close + 3);
    }
    if (copied == 0) return false;
    out.append(text.sliced(copied));
    return true;
}

bool checktext::restoreCommentsInto(QStringView text, const std::vector<QString>& comments,
                                    QString& out, std::vector<TextEdit>* edits) {
    return restoreMarkersInto(text, commentMarkerHead(), comments, false, out, edits);
}

QString ProtectComments(const QString& text, ProtectedBlocks& blocks) {
    QString out;
    return protectCommentsInto(text, blocks.comment, out) ? out : text;
}

QString RestoreComments(const QString& text, const ProtectedBlocks& blocks) {
    QString out;
    return restoreCommentsInto(text, blocks.comment, out) ? out : text;
}

bool checktext::isKnownElement(QStringView lowerName) {
    static constexpr const char16_t* names[] = {
        u"a",       u"abbr",     u"acronym",  u"address",  u"applet",     u"area",
        u"article", u"aside",    u"audio",    u"b",        u"base",       u"basefont",
        u"bdi",     u"bdo",      u"big",      u"blink",    u"blockquote", u"body",
        u"br",      u"button",   u"canvas",   u"caption",  u"center",     u"cite",
        u"code",    u"col",      u"colgroup", u"data",     u"datalist",   u"dd",
        u"del",     u"details",  u"dfn",      u"dialog",   u"dir",        u"div",
        u"dl",      u"dt",       u"em",       u"embed",    u"fieldset",   u"figcaption",
        u"figure",  u"font",     u"footer",   u"form",     u"frame",      u"frameset",
        u"h1",      u"h2",       u"h3",       u"h4",       u"h5",         u"h6",
        u"head",    u"header",   u"hgroup",   u"hr",       u"html",       u"i",
        u"iframe",  u"img",      u"input",    u"ins",      u"isindex",    u"kbd",
        u"keygen",  u"label",    u"legend",   u"li",       u"link",       u"main",
        u"map",     u"mark",     u"marquee",  u"menu",     u"meta",       u"meter",
        u"nav",     u"nobr",     u"noembed",  u"noframes", u"noscript",   u"object",
        u"ol",      u"optgroup", u"option",   u"output",   u"p",          u"param",
        u"picture", u"pre",      u"progress", u"q",        u"rp",         u"rt",
        u"ruby",    u"s",        u"samp",     u"script",   u"search",     u"section",
        u"select",  u"slot",     u"small",    u"source",   u"span",       u"strike",
        u"strong",  u"style",    u"sub",      u"summary",  u"sup",        u"table",
        u"tbody",   u"td",       u"template", u"textarea", u"tfoot",      u"th",
        u"thead",   u"time",     u"title",    u"tr",       u"track",      u"tt",
        u"u",       u"ul",       u"var",      u"video",    u"wbr",        u"xmp",
    };
    for (const char16_t* n : names)
        if (lowerName == QStringView(n)) return true;
    return false;
}

namespace {

bool isNameChar(QChar c) {
    return isAsciiLetter(c) || (c >= u'0' && c <= u'9');
}

// Whether the "<" at `at` can start a tag, leaving aside a "<" behind it; the form with
// blanks ("< p >") only where `blankForm` allows it.
bool startsTag(QStringView text, qsizetype at, bool blankForm) {
    const qsizetype n = text.size();
    if (at + 1 >= n) return false;
    const QChar next = text[at + 1];
    if (isAsciiLetter(next) || next == u'/' || next == u'!' || next == u'?') return true;
    if (!blankForm) return false;
    // A tag written with blanks: "< p >", "< /p>"; a name of HTML's only, since
    // templates write "{{< name >}}" and "a < b > c" is text.
    qsizetype k = at + 1;
    while (k < n && text[k] == u' ')
        ++k;
    if (k == at + 1) return false;
    if (k < n && text[k] == u'/') ++k;
    const qsizetype name = k;
    while (k < n && isNameChar(text[k]))
        ++k;
    if (k == name || !isKnownElement(asciiLower(text.sliced(name, k - name)))) return false;
    while (k < n && text[k] == u' ')
        ++k;
    return k < n && text[k] == u'>';
}

// Where a template's "{{ ... }}" or "{% ... %}" that begins at `at` ends (behind its
// closing pair), -1 when none begins there. `noEnd` remembers closings found missing.
qsizetype templateEnd(QStringView text, qsizetype at, bool noEnd[2]) {
    if (text[at] != u'{' || at + 1 >= text.size()) return -1;
    const int kind = text[at + 1] == u'{' ? 0 : text[at + 1] == u'%' ? 1 : -1;
    if (kind < 0 || noEnd[kind]) return -1;
    const qsizetype close = text.indexOf(kind == 0 ? u"}}" : u"%}", at + 2);
    if (close < 0) {
        noEnd[kind] = true;
        return -1;
    }
    return close + 2;
}

// The ">" that ends the tag whose "<" is at `at`, passing over marker ends and quoted
// attribute values (a quote behind "=" and white space, up to the same quote); -1 for
// none. `values` gets the inside of each quoted value; `noQuote` remembers quotes found
// missing, so that a page of unclosed quotes costs one search for each kind.
qsizetype quotedTagEnd(QStringView text, qsizetype at,
                       std::vector<std::pair<qsizetype, qsizetype>>& values, bool noQuote[2]) {
    values.clear();
    const qsizetype n = text.size();
    for (qsizetype k = at + 1; k < n; ++k) {
        const QChar c = text[k];
        if (c == u'>') {
            if (!endsAnyMarker(text, k, at + 1)) return k;
            continue;
        }
        if (c != u'=') continue;
        qsizetype v = k + 1;
        while (v < n && isTagSpace(text[v]))
            ++v;
        if (v >= n || (text[v] != u'"' && text[v] != u'\'')) continue;
        const int kind = text[v] == u'"' ? 0 : 1;
        if (noQuote[kind]) continue;
        const qsizetype close = text.indexOf(text[v], v + 1);
        if (close < 0) {
            noQuote[kind] = true;
            continue;
        }
        values.emplace_back(v + 1, close);
        k = close;
    }
    return -1;
}

} // namespace

bool checktext::protectTextBracketsInto(QStringView text, QString& out) {
    for (const char16_t standIn : {kTextLt, kTextGt, kValueCr, kValueLf})
        if (text.contains(QChar(standIn))) return false;
    const qsizetype n = text.size();
    qsizetype copied = 0;
    const auto replace = [&](qsizetype at, char16_t by) {
        if (copied == 0) startOutput(out, n);
        out.append(text.sliced(copied, at - copied)).append(QChar(by));
        copied = at + 1;
    };
    std::vector<std::pair<qsizetype, qsizetype>> values;
    bool noQuote[2] = {false, false}, noTemplateEnd[2] = {false, false};
    qsizetype tagGt = -2;      // the last ">" that belongs to a tag
    qsizetype inTemplate = -1; // the end of the template the scan is in
    for (qsizetype at = 0; at < n; ++at) {
        const QChar c = text[at];
        if (c == u'{' && at >= inTemplate) {
            const qsizetype end = templateEnd(text, at, noTemplateEnd);
            if (end >= 0) inTemplate = end;
            continue;
        }
        if (c == u'>') {
            if (at == tagGt + 1)
                tagGt = at;
            else
                replace(at, kTextGt);
            continue;
        }
        if (c != u'<') continue;
        qsizetype last = at;
        while (last + 1 < n && text[last + 1] == u'<')
            ++last;
        if (!startsTag(text, last, at >= inTemplate)) {
            for (qsizetype k = at; k <= last; ++k)
                replace(k, kTextLt);
            at = last;
            continue;
        }
        const qsizetype gt = quotedTagEnd(text, at, values, noQuote);
        if (gt < 0) break; // the rest lies inside a tag
        for (const auto& [from, to] : values) {
            for (qsizetype k = from; k < to; ++k) {
                const QChar v = text[k];
                if (v == u'<')
                    replace(k, kTextLt);
                else if (v == u'>')
                    replace(k, kTextGt);
                else if (v == u'\r')
                    replace(k, kValueCr);
                else if (v == u'\n')
                    replace(k, kValueLf);
            }
        }
        tagGt = gt;
        at = gt;
    }
    if (copied == 0) return false;
    out.append(text.sliced(copied));
    return true;
}

QString ProtectTextBrackets(const QString& text) {
    QString out;
    return protectTextBracketsInto(text, out) ? out : text;
}

QString RestoreBlocks(const QString& text, BlockKind kind, const ProtectedBlocks& blocks) {
    QString out;
    return restoreBlocksInto(text, kind, blocks, out) ? out : text;
}

bool IsInsideTag(QStringView text, int position) {
    const qsizetype from = qBound<qsizetype>(0, offsetOf(position), text.size());
    const qsizetype gt = text.indexOf(u'>', from);
    if (gt < 0) return true;
    const qsizetype lt = text.indexOf(u'<', from);
    return lt >= 0 && gt < lt;
}

bool checktext::joinLineBreaksInto(QStringView text, QString& out, std::vector<TextEdit>* edits) {
    const qsizetype n = text.size();
    qsizetype copied = 0, from = 0;
    // The next "<" and ">" at or after the line break; both only move forward.
    qsizetype lt = -2, gt = -2;
    for (;;) {
        qsizetype q = text.indexOf(u'\r', from);
        while (q >= 0 && (q + 1 >= n || text[q + 1] != u'\n'))
            q = text.indexOf(u'\r', q + 1);
        if (q < 0) break;
        if (gt != -1 && gt < q) gt = text.indexOf(u'>', q);
        if (lt != -1 && lt < q) lt = text.indexOf(u'<', q);
        const bool inside = gt < 0 || (lt >= 0 && gt < lt);
        if (!inside) {
            from = q + 2;
            continue;
        }
        if (copied == 0) startOutput(out, n);
        out.append(text.sliced(copied, q - copied)).append(u' ');
        copied = q + 2;
        if (edits) edits->push_back({q, 2, 1});
        // The rule searches on from two characters behind the blank, in a text that is
        // one shorter: the character after the line break is passed over.
        from = q + 3;
    }
    if (copied == 0) return false;
    out.append(text.sliced(qMin(copied, n)));
    return true;
}

QString joinLineBreaksInTags(const QString& text) {
    QString out;
    return joinLineBreaksInto(text, out) ? out : text;
}

void checktext::applyReplacementTable(IndexedText& text, bool xhtml, CheckRun* run) {
    struct Row {
        const char16_t* find;
        const char16_t* replace;
    };
    // Every pattern begins with "<", with a blank and ">", or with ">", so the
    // index of those characters finds every place where a row can match.
    static constexpr std::array<Row, 30> kRows{{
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
    }};
    // What each row repairs, as a finding: its kind and what it names; none for "<br>",
    // which is how the check writes it, nor for the blank before ">".
    static const struct {
        const char16_t* kind;
        QString detail;
    } kFound[kRows.size()] = {
        {nullptr, {}},
        {nullptr, {}},
        {u"removed-tag", QStringLiteral("<o:p>")},
        {u"removed-empty-element", QStringLiteral("<tr>")},
        {u"removed-empty-element", QStringLiteral("<strong>")},
        {u"removed-empty-element", QStringLiteral("<strong>")},
        {u"removed-empty-element", QStringLiteral("<strong>")},
        {u"removed-empty-element", QStringLiteral("<strong>")},
        {u"removed-empty-element", QStringLiteral("<strong>")},
        {u"merged-tags", QStringLiteral("<strong>")},
        {u"merged-tags", QStringLiteral("<strong>")},
        {u"removed-empty-element", QStringLiteral("<b>")},
        {u"removed-empty-element", QStringLiteral("<b>")},
        {u"removed-empty-element", QStringLiteral("<b>")},
        {u"removed-empty-element", QStringLiteral("<b>")},
        {u"removed-empty-element", QStringLiteral("<b>")},
        {u"removed-empty-element", QStringLiteral("<i>")},
        {u"removed-empty-element", QStringLiteral("<i>")},
        {u"removed-empty-element", QStringLiteral("<i>")},
        {u"removed-empty-element", QStringLiteral("<i>")},
        {u"removed-empty-element", QStringLiteral("<i>")},
        {u"removed-empty-element", QStringLiteral("<u>")},
        {u"removed-empty-element", QStringLiteral("<u>")},
        {u"removed-empty-element", QStringLiteral("<u>")},
        {u"removed-empty-element", QStringLiteral("<u>")},
        {u"removed-empty-element", QStringLiteral("<u>")},
        {u"stray-bracket", QStringLiteral("<<")},
        {u"stray-bracket", QStringLiteral(">>")},
        {u"stray-bracket", QStringLiteral("< <")},
        {u"stray-bracket", QStringLiteral("> >")},
    };
    std::vector<TextEdit> edits;
    for (std::size_t r = 0; r < kRows.size(); ++r) {
        if (xhtml && r == 2) continue;
        const bool track = run && (run->tracking() || kFound[r].kind);
        if (!text.replaceAll(QStringView(kRows[r].find), QStringView(kRows[r].replace),
                             track ? &edits : nullptr) ||
            !track)
            continue;
        if (kFound[r].kind)
            findingsAtEdits(*run, edits, kFound[r].kind, kFound[r].detail);
        else
            moveTracked(*run, edits);
    }
}

QString applyReplacementTable(const QString& text) {
    IndexedText t(text);
    applyReplacementTable(t);
    return t.take();
}

qsizetype checktext::findElement(QStringView text, QStringView lowerName, qsizetype from) {
    for (qsizetype at = text.indexOf(u'<', from); at >= 0; at = text.indexOf(u'<', at + 1)) {
        if (!brelto::matchesLowerAt(text, at + 1, lowerName)) continue;
        const qsizetype behind = at + 1 + lowerName.size();
        if (behind >= text.size() || text[behind] == u'>' || text[behind] == u'/' ||
            isTagSpace(text[behind]))
            return at;
    }
    return -1;
}

namespace {

// Where the content of a head that nothing closes ends: behind the head tag at `from`,
// past white space, comments, block markers and the elements a head holds (a title
// without its closing up to the next tag, where the closing is put). Anything else (text,
// another tag) belongs to the body.
qsizetype headContentEnd(QStringView t, qsizetype from) {
    const qsizetype n = t.size();
    qsizetype last = from, k = from;
    for (;;) {
        while (k < n && isWhite(t[k]))
            ++k;
        if (k >= n || t[k] != u'<') return last;
        qsizetype end = -1;
        if (t.sliced(k).startsWith(u"<!--")) {
            end = t.indexOf(u"-->", k + 4);
            if (end >= 0) end += 3;
        } else {
            if (k + 1 >= n || t[k + 1] == u'/') return last;
            const QString name = tagNameAt(t, k);
            if (name == u"meta" || name == u"link" || name == u"base") {
                end = t.indexOf(u'>', k);
                if (end >= 0) ++end;
            } else if (name == u"title" || name == u"style" || name == u"script" ||
                       name == u"noscript" || name == u"template") {
                const qsizetype close =
                    indexOfTerm(t, QString(QStringLiteral("</") + name), k, false);
                if (close >= 0) {
                    end = t.indexOf(u'>', close);
                    if (end >= 0) ++end;
                } else if (name == u"title") {
                    const qsizetype gt = t.indexOf(u'>', k);
                    end = gt < 0 ? -1 : t.indexOf(u'<', gt + 1);
                }
            }
        }
        if (end < 0) return last;
        k = last = end;
    }
}

} // namespace

void checktext::completeSkeletonInPlace(QString& t, int editorLength, CheckRun* run) {
    const auto find = [&t](const char16_t* term, qsizetype from = 0) {
        return indexOfTerm(t, QStringView(term), from, false);
    };
    // Behind the first tag of an element, -1 when there is none.
    const auto behindTag = [&t](const char16_t* name) -> qsizetype {
        const qsizetype at = findElement(t, QStringView(name));
        const qsizetype gt = at < 0 ? -1 : t.indexOf(u'>', at);
        return gt < 0 ? -1 : gt + 1;
    };
    // Each part goes in on its own, so the findings move through each insertion.
    std::vector<TextEdit> edits;
    const auto insert = [&](qsizetype at, const QString& part, const char16_t* added) {
        t.insert(at, part);
        if (!run) return;
        edits.push_back({at, 0, part.size()});
        moveTracked(*run, edits);
        // The finding stands at the tag put in, not at the line break in front of it.
        const QString tag = QString::fromUtf16(added);
        std::vector<TrackedFinding> found{
            {at + qMax<qsizetype>(0, part.indexOf(tag)), u"skeleton-added", tag}};
        addFindings(*run, found);
    };
    if (find(u"<html") < 0) {
        const QString declaration = GetDocType(t, editorLength);
        if (!declaration.isEmpty()) {
            const qsizetype at = t.indexOf(declaration);
            t.remove(at, declaration.size());
            if (run) {
                edits.push_back({at, declaration.size(), 0});
                moveTracked(*run, edits);
            }
        }
        insert(0, declaration + crlf() + QStringLiteral("<html>"), u"<html>");
    }
    if (find(u"</html>") < 0) insert(t.size(), QStringLiteral("</html>"), u"</html>");
    // "<html lang=de>" is an html tag too, and "<header>" no head.
    if (findElement(t, u"head") < 0) {
        const qsizetype html = behindTag(u"html");
        if (html >= 0) insert(html, QStringLiteral("\r\n<head>"), u"<head>");
    }
    if (find(u"</head>") < 0) {
        const qsizetype body = find(u"<body");
        if (body >= 0) {
            insert(body, QStringLiteral("\r\n</head>\r\n"), u"</head>");
        } else if (const qsizetype head = behindTag(u"head"); head >= 0) {
            // A fragment: the head ends where the body's content begins.
            insert(headContentEnd(t, head), QStringLiteral("\r\n</head>"), u"</head>");
        }
    }
    // A frameset page has no body.
    const bool frames = findElement(t, u"frameset") >= 0;
    if (find(u"<body") < 0 && !frames) {
        const qsizetype head = find(u"</head>");
        if (head >= 0) insert(head + 7, QStringLiteral("\r\n<body>"), u"<body>");
    }
    if (find(u"</body>") < 0 && !frames) {
        const qsizetype html = find(u"</html>");
        if (html >= 0) insert(html, QStringLiteral("\r\n</body>"), u"</body>");
    }
    const qsizetype title = find(u"<title>");
    if (title >= 0 && find(u"</title>", title + 1) < 0) {
        const qsizetype next = t.indexOf(u'<', title + 1);
        if (next >= 0) insert(next, QStringLiteral("</title>"), u"</title>");
    }
    if (findElement(t, u"title") < 0) {
        const qsizetype head = behindTag(u"head");
        if (head >= 0) insert(head, QStringLiteral("\r\n<title></title>"), u"<title>");
    }
}

QString completeSkeleton(const QString& text, int editorLength) {
    QString t = text;
    completeSkeletonInPlace(t, editorLength);
    return t;
}

namespace {

struct TagPair {
    const char16_t* opening;
    const char16_t* closing;
};

// Analysed in this order; "<b>" twice, so that the second pass sees what the first
// disabled.
constexpr std::array<TagPair, 20> kBalancedKinds{{
    {u"<div", u"</div>"},  {u"<span", u"</span>"},      {u"<table", u"</table>"},
    {u"<tr", u"</tr>"},    {u"<td", u"</td>"},          {u"<font", u"</font>"},
    {u"<a ", u"</a>"},     {u"<strong>", u"</strong>"}, {u"<b>", u"</b>"},
    {u"<ul", u"</ul>"},    {u"<i>", u"</i>"},           {u"<em>", u"</em>"},
    {u"<b>", u"</b>"},     {u"<tbody", u"</tbody>"},    {u"<sup>", u"</sup>"},
    {u"<sub>", u"</sub>"}, {u"<del>", u"</del>"},       {u"<strike>", u"</strike>"},
    {u"<u>", u"</u>"},     {u"<small>", u"</small>"},
}};

// Elements around which a browser shows no blank, so that one between two tags can go
// when either is of them; "pre" keeps its white space and is not among them.
bool isBlockName(QStringView name) {
    static constexpr const char16_t* names[] = {
        u"address", u"base", u"blockquote", u"body", u"caption",  u"center", u"col",   u"colgroup",
        u"dd",      u"div",  u"dl",         u"dt",   u"fieldset", u"form",   u"frame", u"frameset",
        u"h1",      u"h2",   u"h3",         u"h4",   u"h5",       u"h6",     u"head",  u"hr",
        u"html",    u"li",   u"link",       u"meta", u"noframes", u"ol",     u"p",     u"table",
        u"tbody",   u"td",   u"tfoot",      u"th",   u"thead",    u"title",  u"tr",    u"ul",
    };
    for (const char16_t* n : names)
        if (name == QStringView(n)) return true;
    return false;
}

} // namespace

QString checktext::tagNameAt(QStringView text, qsizetype lt) {
    qsizetype k = lt + 1;
    if (k < text.size() && text[k] == u'/') ++k;
    QString name;
    while (k < text.size() && (isAsciiLetter(text[k]) || (text[k] >= u'0' && text[k] <= u'9')))
        name += QChar(lowerUnit(text[k++]));
    return name;
}

namespace {

// Each blank of "> <" (at `found`) taken out when the tag in front of it or the one
// behind it is a block's: elsewhere the blank keeps two words apart.
bool removeBlanksBetweenBlocks(QStringView text, const std::vector<qsizetype>& found, QString& out,
                               std::vector<TextEdit>* edits) {
    qsizetype copied = 0;
    for (const qsizetype at : found) {
        const qsizetype lt = text.first(at).lastIndexOf(u'<');
        if (!(lt >= 0 && isBlockName(tagNameAt(text, lt))) && !isBlockName(tagNameAt(text, at + 2)))
            continue;
        if (copied == 0) startOutput(out, text.size());
        out.append(text.sliced(copied, at + 1 - copied));
        copied = at + 2;
        if (edits) edits->push_back({at + 1, 1, 0});
    }
    if (copied == 0) return false;
    out.append(text.sliced(copied));
    return true;
}

// Where a page's XML declaration ends: the text (leading white space aside) begins with
// the marker of the first comment taken out, and that is a "<?xml"; -1 when not.
qsizetype xmlDeclarationEnd(QStringView text, const std::vector<QString>& comments) {
    if (comments.empty() || !brelto::matchesLowerAt(comments.front(), 0, u"<?xml")) return -1;
    qsizetype at = 0;
    while (at < text.size() && isWhite(text[at]))
        ++at;
    const QString marker = commentMarkerHead() + QStringLiteral("0-->");
    return text.sliced(at).startsWith(marker) ? at + marker.size() : -1;
}

} // namespace

void checktext::cleanHtmlCodeInto(IndexedText& t, const QString& text, CheckRun& run) {
    const QString saved = GetDocType(text, run.editorLength);
    run.xhtml = isXhtmlDocument(text);

    // Each step writes into the text's spare buffer, so a large document costs two
    // buffers for the whole run rather than a fresh one per step.
    t.set(text);
    t.rewrite([&](QStringView in, QString& out) {
        return protectBlocksInto(in, BlockKind::Script, run.blocks, out);
    });
    t.rewrite([&](QStringView in, QString& out) {
        return protectBlocksInto(in, BlockKind::Style, run.blocks, out);
    });
    // Blocks, comments and the "<" and ">" of running text stay out of every step up to
    // the end of the command: none of the rewriting, balancing or removing is meant for
    // them.
    t.rewrite([&](QStringView in, QString& out) {
        return protectCommentsInto(in, run.blocks.comment, out);
    });
    run.textBrackets =
        t.rewrite([](QStringView in, QString& out) { return protectTextBracketsInto(in, out); });
    for (int pass = 0; pass < 2; ++pass) {
        t.replaceAll(u"< ", u"<");
        t.replaceAll(u" >", u">");
    }
    t.replaceAll(u"<a  href", u"<a href");
    t.replaceAll(u"<a  name", u"<a name");
    // The first findings: nothing before this step changes what the check reports.
    std::vector<TrackedFinding> rewritten;
    t.rewrite([&](QStringView in, QString& out) {
        rewriteTagsInto(in, out, &rewritten);
        return true;
    });
    addFindings(run, rewritten);
    // "&NBSP;" and "&nbsp;" have one length: no finding moves.
    int entities = 0;
    QString nbsp =
        replaceAll(t.text(), QStringLiteral("&NBSP;"), QStringLiteral("&nbsp;"), true, &entities);
    if (entities > 0) t.set(std::move(nbsp));
    applyReplacementTable(t, run.xhtml, &run);
    {
        std::vector<TextEdit> joined;
        std::vector<TextEdit>* const track = run.tracking() ? &joined : nullptr;
        t.rewrite([&](QStringView in, QString& out) { return joinLineBreaksInto(in, out, track); });
        moveTracked(run, joined);
    }
    completeSkeletonInPlace(t.editText(), run.editorLength, &run);

    static const std::vector<std::pair<QString, QString>> kinds = [] {
        std::vector<std::pair<QString, QString>> k;
        for (const TagPair& p : kBalancedKinds)
            k.emplace_back(QString::fromUtf16(p.opening), QString::fromUtf16(p.closing));
        return k;
    }();
    balanceKinds(t, kinds, run);
    std::stable_sort(
        run.unclosed.begin(), run.unclosed.end(),
        [](const UnclosedOpening& a, const UnclosedOpening& b) { return a.at < b.at; });
    // From here on every change moves the unclosed openings, whose lines the report names.
    std::vector<TextEdit> edits;
    std::vector<TextEdit>* const track = run.tracking() ? &edits : nullptr;
    const std::vector<qsizetype> blanks = t.occurrences(u"> <");
    if (!blanks.empty()) {
        t.rewrite([&](QStringView in, QString& out) {
            return removeBlanksBetweenBlocks(in, blanks, out, track);
        });
        moveTracked(run, edits);
    }

    QString& result = t.editText();
    if (!trimWhite(saved).isEmpty()) {
        // The declaration comes back exactly as it was written; the tag rewriting
        // lower-cased it and took its quotes apart.
        const qsizetype begin = indexOfTerm(result, u"<!doctype", 0, false);
        const qsizetype end = begin < 0 ? -1 : result.indexOf(u'>', begin);
        if (end >= 0) {
            result.replace(begin, end - begin + 1, saved);
            edits.push_back({begin, end - begin + 1, saved.size()});
        }
    } else if (const qsizetype behind = xmlDeclarationEnd(result, run.blocks.comment);
               behind >= 0) {
        // An XML declaration has to stay the first thing of the document.
        const QString declaration = QStringLiteral("\r\n<!DOCTYPE html>");
        result.insert(behind, declaration);
        edits.push_back({behind, 0, declaration.size()});
        moveTracked(run, edits);
        std::vector<TrackedFinding> found{{behind + 2, u"doctype-added", QString()}};
        addFindings(run, found);
    } else {
        const QString declaration = QStringLiteral("<!DOCTYPE html>\r\n");
        result.prepend(declaration);
        edits.push_back({0, 0, declaration.size()});
        moveTracked(run, edits);
        std::vector<TrackedFinding> found{{0, u"doctype-added", QString()}};
        addFindings(run, found);
    }
    moveTracked(run, edits);
}

void checktext::restoreEverything(IndexedText& t, CheckRun& run) {
    if (run.textBrackets) {
        t.rewrite([](QStringView in, QString& out) {
            startOutput(out, in.size());
            out.append(in);
            for (QChar& c : out) {
                switch (c.unicode()) {
                case kTextLt:
                    c = u'<';
                    break;
                case kTextGt:
                    c = u'>';
                    break;
                case kValueCr:
                    c = u'\r';
                    break;
                case kValueLf:
                    c = u'\n';
                    break;
                default:
                    break;
                }
            }
            return true;
        });
    }
    std::vector<TextEdit> edits;
    std::vector<TextEdit>* const track = run.tracking() ? &edits : nullptr;
    t.rewrite([&](QStringView in, QString& out) {
        return restoreCommentsInto(in, run.blocks.comment, out, track);
    });
    moveTracked(run, edits);
    // Styles come back before scripts, the reverse of their protection: a style block
    // that held a script was stored with the script's marker in it, and that marker is
    // only seen once the style is back.
    t.rewrite([&](QStringView in, QString& out) {
        return restoreBlocksInto(in, BlockKind::Style, run.blocks, out, track);
    });
    moveTracked(run, edits);
    t.rewrite([&](QStringView in, QString& out) {
        return restoreBlocksInto(in, BlockKind::Script, run.blocks, out, track);
    });
    moveTracked(run, edits);
}

namespace {

// Positions in text order moved through edits in text order, in one walk: an edit wholly
// in front of a position shifts it (an insertion right at it too). One over it takes it
// to the edit's start, or with `drop` sets it to -1; returns whether one was dropped.
template <typename List>
bool movePositions(List& list, const std::vector<TextEdit>& edits, bool drop) {
    std::size_t e = 0;
    qsizetype shift = 0;
    bool dropped = false;
    for (auto& item : list) {
        while (e < edits.size() && edits[e].at + edits[e].removed <= item.at) {
            shift += edits[e].inserted - edits[e].removed;
            ++e;
        }
        const bool over = e < edits.size() && edits[e].at <= item.at;
        if (over && drop) {
            item.at = -1;
            dropped = true;
            continue;
        }
        item.at = (over ? edits[e].at : item.at) + shift;
    }
    return dropped;
}

} // namespace

void checktext::moveTracked(CheckRun& run, std::vector<TextEdit>& edits) {
    if (!edits.empty()) {
        movePositions(run.unclosed, edits, false);
        // A finding about text that a later step took out or wrote anew goes with it: that
        // step says what it did there (the empty element removed, the generator line set).
        if (movePositions(run.findings, edits, true))
            std::erase_if(run.findings, [](const TrackedFinding& f) { return f.at < 0; });
    }
    edits.clear();
}

void checktext::addFindings(CheckRun& run, std::vector<TrackedFinding>& found) {
    if (found.empty()) return;
    if (run.findings.empty() || found.front().at >= run.findings.back().at) {
        run.findings.insert(run.findings.end(), std::make_move_iterator(found.begin()),
                            std::make_move_iterator(found.end()));
    } else {
        // Merged into the spare list, whose memory the next merge uses again: a page with
        // a repair on every line merges hundreds of thousands several times.
        run.spareFindings.clear();
        run.spareFindings.reserve(run.findings.size() + found.size());
        std::merge(std::make_move_iterator(run.findings.begin()),
                   std::make_move_iterator(run.findings.end()),
                   std::make_move_iterator(found.begin()), std::make_move_iterator(found.end()),
                   std::back_inserter(run.spareFindings),
                   [](const TrackedFinding& a, const TrackedFinding& b) { return a.at < b.at; });
        std::swap(run.findings, run.spareFindings);
    }
    found.clear();
}

void checktext::findingsAtEdits(CheckRun& run, std::vector<TextEdit>& edits, const char16_t* kind,
                                const QString& detail) {
    std::vector<TrackedFinding> found;
    found.reserve(edits.size());
    qsizetype shift = 0;
    for (const TextEdit& e : edits) {
        found.push_back({e.at + shift, kind, detail});
        shift += e.inserted - e.removed;
    }
    moveTracked(run, edits);
    addFindings(run, found);
}

QString findingText(QStringView kind, QStringView detail, int language) {
    struct Sentence {
        const char16_t* kind;
        const char16_t* de;
        const char16_t* en;
    };
    static constexpr Sentence kSentences[] = {
        {u"removed-empty-element", u"Leeres Element %1 entfernt.", u"Empty element %1 removed."},
        {u"removed-tag", u"Tag %1 entfernt.", u"Tag %1 removed."},
        {u"merged-tags", u"Doppelten Tag %1 zusammengefasst.", u"Repeated tag %1 merged."},
        {u"stray-bracket", u"Überzählige spitze Klammer in %1 entfernt.",
         u"Stray angle bracket in %1 removed."},
        {u"repaired-tag",
         u"Tag %1 repariert: einem Attributwert fehlte das schließende Anführungszeichen, "
         u"oder er enthielt ein doppeltes.",
         u"Tag %1 repaired: an attribute value lacked its closing quote or held a double "
         u"quote."},
        {u"unclosed-element", u"Für %1 fehlt der schließende Tag.", u"%1 has no closing tag."},
        {u"marked-element",
         u"Für %1 fehlt der schließende Tag; dahinter steht die Markierung CheckThis.",
         u"%1 has no closing tag; the marker CheckThis stands behind it."},
        {u"disabled-tag", u"Für %1 fehlt der schließende Tag; der Tag wurde abgeschaltet.",
         u"%1 has no closing tag; the tag was disabled."},
        {u"removed-closing-tag", u"Überzähliger schließender Tag %1 gelöscht.",
         u"Surplus closing tag %1 deleted."},
        {u"skeleton-added", u"Fehlendes %1 ergänzt.", u"Missing %1 added."},
        {u"doctype-added", u"Dokumenttyp <!DOCTYPE html> ergänzt.",
         u"Document type <!DOCTYPE html> added."},
        {u"generator-meta", u"Generator-Zeile (meta name=\"generator\") gesetzt.",
         u"Generator line (meta name=\"generator\") set."},
    };
    for (const Sentence& s : kSentences) {
        if (kind != QStringView(s.kind)) continue;
        const QString sentence = QString::fromUtf16(language == kGerman ? s.de : s.en);
        return sentence.contains(u"%1") ? sentence.arg(detail) : sentence;
    }
    return detail.toString();
}

void finishReport(CheckRun& run, QStringView text) {
    // Every unclosed opening and finding in text order: an index into `unclosed`, or
    // into `findings` counted from `unclosed.size()` on.
    const std::size_t nu = run.unclosed.size(), nf = run.findings.size();
    std::vector<std::size_t> order;
    order.reserve(nu + nf);
    for (std::size_t u = 0, f = 0; u < nu || f < nf;) {
        if (f == nf || (u < nu && run.unclosed[u].at <= run.findings[f].at))
            order.push_back(u++);
        else
            order.push_back(nu + f++);
    }
    // Lines are counted as the editor counts them: CR LF, CR or LF ends one. Columns
    // count characters, a surrogate pair as one.
    std::vector<std::pair<qsizetype, int>> lines; // report offset, line
    lines.reserve(nu);
    run.finished.clear();
    run.finished.reserve(nu + nf);
    qsizetype at = 0;
    int line = 1, column = 1;
    QString sentence;
    std::pair<const void*, const void*> sentenceOf{};
    for (const std::size_t k : order) {
        const qsizetype where = k < nu ? run.unclosed[k].at : run.findings[k - nu].at;
        const qsizetype to = qBound<qsizetype>(0, where, text.size());
        for (; at < to; ++at) {
            const QChar c = text[at];
            if (c == u'\n' || (c == u'\r' && (at + 1 >= text.size() || text[at + 1] != u'\n'))) {
                ++line;
                column = 1;
            } else if (c != u'\r' && !c.isLowSurrogate()) {
                ++column;
            }
        }
        CheckFinding f;
        f.line = line;
        f.column = column;
        f.offset = to;
        if (k < nu) {
            const UnclosedOpening& u = run.unclosed[k];
            lines.emplace_back(u.reportAt, line);
            f.kind = u.disabled ? QStringLiteral("disabled-tag")
                     : u.mark   ? QStringLiteral("marked-element")
                                : QStringLiteral("unclosed-element");
            f.detail = u'<' + u.name + u'>';
        } else {
            const TrackedFinding& t = run.findings[k - nu];
            // The kinds are literals that live as long as the program.
            f.kind = QString::fromRawData(reinterpret_cast<const QChar*>(t.kind),
                                          std::char_traits<char16_t>::length(t.kind));
            f.detail = t.detail;
        }
        // Findings of one kind and one shared detail share their sentence too.
        const std::pair<const void*, const void*> key{k < nu ? nullptr : run.findings[k - nu].kind,
                                                      f.detail.constData()};
        if (k < nu || key != sentenceOf) {
            sentence = findingText(f.kind, f.detail, run.language);
            sentenceOf = k < nu ? std::pair<const void*, const void*>{} : key;
        }
        f.text = sentence;
        run.finished.push_back(std::move(f));
    }
    run.findings.clear();
    if (run.unclosed.empty()) return;
    std::sort(lines.begin(), lines.end());
    const QString word = tr2(run.language, QStringLiteral(" (Zeile "), QStringLiteral(" (line "));
    QString report;
    qsizetype copied = 0;
    for (const auto& [reportAt, number] : lines) {
        report.append(QStringView(run.report).sliced(copied, reportAt - copied))
            .append(word)
            .append(QString::number(number))
            .append(u')');
        copied = reportAt;
    }
    report.append(QStringView(run.report).sliced(copied));
    run.report = std::move(report);
    run.unclosed.clear();
}

QString CleanHtmlCode(const QString& text, CheckRun& run) {
    IndexedText t{QString()};
    cleanHtmlCodeInto(t, text, run);
    restoreEverything(t, run);
    finishReport(run, t.text());
    return t.take();
}

} // namespace brelto
