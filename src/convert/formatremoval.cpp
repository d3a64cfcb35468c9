#include "convert/formatremoval.h"

#include "convert/htmlscan.h"
#include "editor/editorops.h"
#include "editor/textutil.h"
#include "kernel/appstate.h"
#include "kernel/interaction.h"
#include "lang/messages.h"

#include <algorithm>
#include <vector>

namespace brelto {
namespace {

bool isAsciiLetter(QChar c) {
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z');
}

bool isAsciiDigit(QChar c) {
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

// The tag name behind the "<" at `lt`: a letter, then letters and digits. Empty for a
// closing tag, a comment, a declaration or a stray "<".
QStringView tagNameAt(QStringView text, qsizetype lt) {
    qsizetype end = lt + 1;
    if (end >= text.size() || !isAsciiLetter(text[end])) return {};
    while (end < text.size() && (isAsciiLetter(text[end]) || isAsciiDigit(text[end])))
        ++end;
    return text.sliced(lt + 1, end - lt - 1);
}

// Whether `name` (letter case ignored) stands at `at` and ends there: what follows is
// the end of the text, a blank or the end of the tag.
bool nameAt(QStringView text, qsizetype at, QStringView name) {
    if (at + name.size() > text.size()) return false;
    if (asciiLower(text.sliced(at, name.size())) != asciiLower(name)) return false;
    const qsizetype after = at + name.size();
    if (after == text.size()) return true;
    const QChar c = text[after];
    return c.unicode() <= 32 || c == u'>' || c == u'/';
}

// An opening tag that closes itself ("<span />") holds nothing and pairs with nothing.
bool closesItself(QStringView text, qsizetype lt) {
    const qsizetype gt = text.indexOf(u'>', lt);
    return gt > lt && text[gt - 1] == u'/';
}

// The closing tag that pairs with the opening tag at `lt`, counting the openings and
// closings of the same name in between, so that an element holding other elements (a
// font element with bold text) or elements of its own kind (a span in a span) ends at
// its own closing tag. -1 when the tag at `lt` is no opening tag or nothing pairs.
qsizetype pairedClosingTag(QStringView text, qsizetype lt) {
    const QStringView name = tagNameAt(text, lt);
    if (name.isEmpty() || closesItself(text, lt)) return -1;
    int depth = 0;
    for (qsizetype i = lt; (i = text.indexOf(u'<', i)) >= 0; ++i) {
        if (i + 1 < text.size() && text[i + 1] == u'/') {
            if (nameAt(text, i + 2, name) && --depth == 0) return i;
        } else if (nameAt(text, i + 1, name) && !closesItself(text, i)) {
            ++depth;
        }
    }
    return -1;
}

// The opening tag that pairs with the closing tag at `lt`, counting closings and
// openings of the same name in between; -1 when nothing pairs.
qsizetype pairedOpeningTag(QStringView text, qsizetype lt) {
    if (lt + 2 > text.size() || text[lt + 1] != u'/') return -1;
    const QStringView name = tagNameAt(text, lt + 1);
    if (name.isEmpty()) return -1;
    int depth = 1;
    for (qsizetype i = lt; i > 0 && (i = text.lastIndexOf(u'<', i - 1)) >= 0;) {
        if (i + 1 < text.size() && text[i + 1] == u'/') {
            if (nameAt(text, i + 2, name)) ++depth;
        } else if (nameAt(text, i + 1, name) && !closesItself(text, i) && --depth == 0) {
            return i;
        }
    }
    return -1;
}

// The tags that go whatever the element holds, in this order; only these exact
// tags, so an opening with attributes stays.
const char16_t* const kPlainTags[] = {
    u"<b>",       u"</b>",  u"<i>",    u"</i>",  u"<u>",    u"</u>",     u"<strike>",
    u"</strike>", u"<sub>", u"</sub>", u"<sup>", u"</sup>", u"<strong>", u"</strong>",
    u"<em>",      u"</em>", u"<h1>",   u"</h1>", u"<h2>",   u"</h2>",    u"<h3>",
    u"</h3>",     u"<h4>",  u"</h4>",  u"<h5>",  u"</h5>",  u"<h6>",     u"</h6>",
};

QString removeEvery(const QString& text, const QString& tag) {
    return replaceAll(text, tag, QString(), false);
}

// The literal rule, for a prefix holding a ">" (which the one-pass version cannot
// treat as part of the prefix).
QString stripTagsLikeRepeated(QString text, const QString& prefix) {
    const qsizetype startLength = text.size();
    for (;;) {
        const qsizetype at = indexOfTerm(text, prefix, 0, false);
        if (at < 0) break;
        const qsizetype gt = text.indexOf(u'>', at);
        if (gt < 0) break;
        text.replace(at, gt - at + 1, QStringLiteral(" "));
        if (gt + 1 >= startLength) break;
    }
    return text;
}

} // namespace

std::optional<ElementSpan> formatElementAt(QStringView text, qsizetype caret) {
    caret = std::clamp<qsizetype>(caret, 0, text.size());
    if (caret == 0) return std::nullopt;
    const qsizetype lt = text.lastIndexOf(u'<', caret - 1);
    if (lt <= 0) return std::nullopt;
    // A closing tag takes its opening one along, and what lies between: the closing
    // tag alone would leave the opening one to format the rest of the page.
    if (lt + 1 < text.size() && text[lt + 1] == u'/' && !tagNameAt(text, lt + 1).isEmpty()) {
        const qsizetype gt = text.indexOf(u'>', lt);
        const qsizetype open = pairedOpeningTag(text, lt);
        if (gt < 0 || open < 0) return std::nullopt;
        return ElementSpan{open, gt - open + 1};
    }
    // The element's own closing tag when it has one, complete with its ">"; otherwise
    // the rule's first "</" from the "<" on. Should that close an element opened in
    // front of the "<" (a line break inside bold text), the element starts at its
    // opening tag, which would otherwise stay to format the rest of the page.
    qsizetype start = lt;
    const qsizetype paired = pairedClosingTag(text, lt);
    qsizetype gt = paired < 0 ? -1 : text.indexOf(u'>', paired);
    if (gt < 0) {
        const qsizetype close = text.indexOf(u"</", lt);
        if (close < 0) return std::nullopt;
        gt = text.indexOf(u'>', close);
        if (gt < 0) return std::nullopt;
        const qsizetype open = pairedOpeningTag(text, close);
        if (open >= 0 && open < lt) start = open;
    }
    return ElementSpan{start, gt - start + 1};
}

bool caretInScriptOrStyle(QStringView text, qsizetype caret) {
    html::Scanner scanner(text);
    html::Token t;
    while (scanner.next(t) && t.start < caret) {
        if (t.kind == html::TokenKind::RawText && (t.within & html::kScriptOrStyle) &&
            caret <= t.end)
            return true;
    }
    return false;
}

bool SelectFormatElement(EditorOps& editor) {
    const QString text = editor.text();
    const std::optional<ElementSpan> span = formatElementAt(text, editor.selStart());
    if (!span) return false;
    editor.select(int(span->start), int(span->length));
    return true;
}

// Searching again from the start after every tag, as the rule says, would read the
// text once per tag. Everything in front of a replaced tag was searched already, so
// the search goes on behind it; only a prefix with a blank in it can begin in front of
// the blank just written, and that is looked for in the few characters before it.
QString StripTagsLike(const QString& text, const QString& prefix) {
    if (prefix.isEmpty()) return text;
    if (prefix.contains(u'>')) return stripTagsLikeRepeated(text, prefix);
    const QString lowPrefix = asciiLower(prefix);
    const qsizetype n = text.size();
    const qsizetype m = prefix.size();
    const qsizetype startLength = n;
    QString out;
    qsizetype read = 0; // the text is out + text[read, n)
    bool any = false;

    const auto charAt = [&](qsizetype i) -> QChar {
        return i < out.size() ? out[i] : text[read + (i - out.size())];
    };
    // The first prefix that takes in the blank at the end of out.
    const auto prefixAcrossBlank = [&]() -> qsizetype {
        const qsizetype length = out.size() + (n - read);
        for (qsizetype q = std::max<qsizetype>(0, out.size() - m); q < out.size(); ++q) {
            if (q + m > length) break;
            qsizetype k = 0;
            while (k < m && asciiLower(charAt(q + k)) == lowPrefix[k])
                ++k;
            if (k == m) return q;
        }
        return -1;
    };

    for (;;) {
        qsizetype startInOut = any ? prefixAcrossBlank() : -1;
        qsizetype searchFrom = read; // where the ">" is looked for in the text
        qsizetype startInText = -1;
        if (startInOut >= 0) {
            searchFrom = read + (startInOut + m - out.size());
        } else {
            startInText = indexOfTerm(text, lowPrefix, read, false);
            if (startInText < 0) break;
            searchFrom = startInText + m;
        }
        const qsizetype gt = text.indexOf(u'>', searchFrom);
        if (gt < 0) break;
        const qsizetype gtInCurrent = out.size() + (gt - read); // from 0, before replacing
        if (startInOut >= 0) {
            out.truncate(startInOut);
        } else {
            if (!any) out.reserve(n);
            out.append(QStringView(text).sliced(read, startInText - read));
        }
        out.append(u' ');
        read = gt + 1;
        any = true;
        if (gtInCurrent + 1 >= startLength) break;
    }
    if (!any) return text;
    out.append(QStringView(text).sliced(read));
    return out;
}

namespace {

QString removeFormattingTags(const QString& element) {
    QString t = element;
    for (const char16_t* tag : kPlainTags)
        t = removeEvery(t, QString::fromUtf16(tag));
    if (indexOfTerm(t, u"<font", 0, false) >= 0) {
        t = StripTagsLike(t, QStringLiteral("<font"));
        t = removeEvery(t, QStringLiteral("</font>"));
    }
    const auto stripWhenHeld = [&t](const QString& prefix, const QString& closing) {
        if (!t.contains(prefix)) return;
        t = StripTagsLike(t, prefix);
        t = removeEvery(t, closing);
    };
    stripWhenHeld(QStringLiteral("<p style="), QStringLiteral("</p>"));
    stripWhenHeld(QStringLiteral("<p class="), QStringLiteral("</p>"));
    stripWhenHeld(QStringLiteral("<span"), QStringLiteral("</span>"));
    return t;
}

// A character of the private use area that `text` does not hold; 0 when it holds all.
char16_t unusedPrivateCharacter(QStringView text) {
    constexpr char16_t kFirst = 0xE000, kLast = 0xF8FF;
    std::vector<bool> used(kLast - kFirst + 1);
    for (const QChar c : text)
        if (c.unicode() >= kFirst && c.unicode() <= kLast) used[c.unicode() - kFirst] = true;
    for (char16_t c = kFirst; c <= kLast; ++c)
        if (!used[c - kFirst]) return c;
    return 0;
}

} // namespace

QString removeFormatting(const QString& element) {
    const std::vector<html::Span> scripts = html::spansWithin(element, html::kScriptOrStyle);
    if (scripts.empty()) return removeFormattingTags(element);
    // A script's strings may hold tags ('s += "<b>" + n'): each script and style is
    // taken out, whole, for a character of its own, and put back afterwards. Should
    // the cleaning have eaten one of those characters (a tag around a script's), the
    // element stays as it was.
    const char16_t mark = unusedPrivateCharacter(element);
    if (mark == 0) return element;
    QString marked;
    qsizetype copied = 0;
    for (const html::Span& s : scripts) {
        marked.append(QStringView(element).sliced(copied, s.start - copied)).append(QChar(mark));
        copied = s.end;
    }
    marked.append(QStringView(element).sliced(copied));
    const QString cleaned = removeFormattingTags(marked);
    if (cleaned.count(QChar(mark)) != qsizetype(scripts.size())) return element;
    QString out;
    auto script = scripts.begin();
    for (const QChar c : cleaned) {
        if (c.unicode() != mark) {
            out.append(c);
            continue;
        }
        out.append(QStringView(element).sliced(script->start, script->end - script->start));
        ++script;
    }
    return out;
}

void RemoveFormat1Click(CommandContext& ctx) {
    EditorOps& editor = ctx.editor;
    const int start = editor.selStart();
    if (caretInScriptOrStyle(editor.text(), start)) {
        ctx.ui.message(message(217, ctx.app.language), MessageKind::Information);
        return;
    }
    if (SelectFormatElement(editor)) {
        const QString selected = editor.selectedText();
        if (!isBlank(selected)) {
            const QString cleaned = removeFormatting(selected);
            if (cleaned != selected) editor.replaceSelection(cleaned);
        }
    }
    if (start > 0) {
        // The element may have shrunk to before the old caret: its offset is taken in
        // the new text, never past its end.
        const int at = std::min(start, editor.textLength());
        const int last = std::max(1, editor.lineCount());
        editor.gotoLineCentred(std::min(editor.lineColumnOfOffset(at).line + 3, last));
    }
}

} // namespace brelto
