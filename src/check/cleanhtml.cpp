#include "check/checktext.h"
#include "check/htmlcheck.h"
#include "check/tagindex.h"
#include "editor/textutil.h"

#include <array>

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

bool checktext::restoreBlocksInto(QStringView text, BlockKind kind, const ProtectedBlocks& blocks,
                                  QString& out) {
    const QString& head = blockTags(kind).marker;
    const std::vector<QString>& list = blockList(blocks, kind);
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
        out.append(text.sliced(copied, at - copied)).append(crlf()).append(list[index]);
        copied = end + 3;
        from = copied;
    }
    if (copied == 0) return false;
    out.append(text.sliced(copied));
    return true;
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

bool checktext::joinLineBreaksInto(QStringView text, QString& out) {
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

void checktext::applyReplacementTable(IndexedText& text) {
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
    }};
    for (const Row& row : kRows)
        text.replaceAll(QStringView(row.find), QStringView(row.replace));
}

QString applyReplacementTable(const QString& text) {
    IndexedText t(text);
    applyReplacementTable(t);
    return t.take();
}

void checktext::completeSkeletonInPlace(QString& t, int editorLength) {
    const auto find = [&t](const char16_t* term, qsizetype from = 0) {
        return indexOfTerm(t, QStringView(term), from, false);
    };
    if (find(u"<html") < 0) {
        const QString declaration = GetDocType(t, editorLength);
        if (!declaration.isEmpty()) t.remove(t.indexOf(declaration), declaration.size());
        t = declaration + crlf() + QStringLiteral("<html>") + t;
    }
    if (find(u"</html>") < 0) t += QStringLiteral("</html>");
    if (find(u"<head>") < 0) {
        const qsizetype html = find(u"<html>");
        if (html >= 0) t.insert(html + 6, QStringLiteral("\r\n<head>"));
    }
    if (find(u"</head>") < 0) {
        const qsizetype body = find(u"<body");
        if (body >= 0) t.insert(body, QStringLiteral("\r\n</head>\r\n"));
    }
    if (find(u"<body") < 0) {
        const qsizetype head = find(u"</head>");
        if (head >= 0) t.insert(head + 7, QStringLiteral("\r\n<body>"));
    }
    if (find(u"</body>") < 0) {
        const qsizetype html = find(u"</html>");
        if (html >= 0) t.insert(html, QStringLiteral("\r\n</body>"));
    }
    const qsizetype title = find(u"<title>");
    if (title >= 0 && find(u"</title>", title + 1) < 0) {
        const qsizetype next = t.indexOf(u'<', title + 1);
        if (next >= 0) t.insert(next, QStringLiteral("</title>"));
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

} // namespace

void checktext::cleanHtmlCodeInto(IndexedText& t, const QString& text, CheckRun& run) {
    const QString saved = GetDocType(text, run.editorLength);

    // Each step writes into the text's spare buffer, so a large document costs two
    // buffers for the whole run rather than a fresh one per step.
    t.set(text);
    t.rewrite([&](QStringView in, QString& out) {
        return protectBlocksInto(in, BlockKind::Script, run.blocks, out);
    });
    t.rewrite([&](QStringView in, QString& out) {
        return protectBlocksInto(in, BlockKind::Style, run.blocks, out);
    });
    for (int pass = 0; pass < 2; ++pass) {
        t.replaceAll(u"< ", u"<");
        t.replaceAll(u" >", u">");
    }
    t.replaceAll(u"<a  href", u"<a href");
    t.replaceAll(u"<a  name", u"<a name");
    t.rewrite([](QStringView in, QString& out) {
        rewriteTagsInto(in, out);
        return true;
    });
    int entities = 0;
    QString nbsp =
        replaceAll(t.text(), QStringLiteral("&NBSP;"), QStringLiteral("&nbsp;"), true, &entities);
    if (entities > 0) t.set(std::move(nbsp));
    applyReplacementTable(t);
    t.rewrite([](QStringView in, QString& out) { return joinLineBreaksInto(in, out); });
    // Styles come back before scripts, the reverse of their protection: a style block
    // that held a script was stored with the script's marker in it, and that marker is
    // only seen once the style is back.
    t.rewrite([&](QStringView in, QString& out) {
        return restoreBlocksInto(in, BlockKind::Style, run.blocks, out);
    });
    t.rewrite([&](QStringView in, QString& out) {
        return restoreBlocksInto(in, BlockKind::Script, run.blocks, out);
    });
    completeSkeletonInPlace(t.editText(), run.editorLength);

    static const std::vector<std::pair<QString, QString>> kinds = [] {
        std::vector<std::pair<QString, QString>> k;
        for (const TagPair& p : kBalancedKinds)
            k.emplace_back(QString::fromUtf16(p.opening), QString::fromUtf16(p.closing));
        return k;
    }();
    balanceKinds(t, kinds, run);
    t.replaceAll(u"> <", u"><");

    QString& result = t.editText();
    if (!trimWhite(saved).isEmpty()) {
        // The declaration comes back exactly as it was written; the tag rewriting
        // lower-cased it and took its quotes apart.
        const qsizetype begin = indexOfTerm(result, u"<!doctype", 0, false);
        const qsizetype end = begin < 0 ? -1 : result.indexOf(u'>', begin);
        if (end >= 0) result.replace(begin, end - begin + 1, saved);
    } else {
        result.prepend(QStringLiteral("<!DOCTYPE html>\r\n"));
    }
}

QString CleanHtmlCode(const QString& text, CheckRun& run) {
    IndexedText t{QString()};
    cleanHtmlCodeInto(t, text, run);
    return t.take();
}

} // namespace brelto
