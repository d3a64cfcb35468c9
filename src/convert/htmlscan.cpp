#include "convert/htmlscan.h"

#include "editor/textutil.h"

#include <array>

namespace brelto::html {
namespace {

bool isAsciiLetter(QChar c) {
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z');
}

// The elements whose contents are no markup, with the flag each sets.
struct RawElement {
    QStringView name;
    unsigned flag;
};
constexpr std::array<RawElement, 4> kRawElements = {{
    {u"script", InScript},
    {u"style", InStyle},
    {u"textarea", InTextarea},
    {u"xmp", InXmp},
}};

// Where the contents of a raw element that start at `from` end: at its own closing
// tag ("</script" followed by a blank, "/" or ">", any letter case), or at the end of
// the text.
qsizetype rawEnd(QStringView text, qsizetype from, QStringView lowerName) {
    for (qsizetype i = text.indexOf(u"</", from); i >= 0; i = text.indexOf(u"</", i + 2)) {
        const qsizetype after = i + 2 + lowerName.size();
        if (!matchesLowerAt(text, i + 2, lowerName)) continue;
        if (after == text.size()) return i;
        const QChar c = text[after];
        if (detail::isSpace(c.unicode()) || c == u'/' || c == u'>') return i;
    }
    return text.size();
}

// Behind "<!--": "<!-->" and "<!--->" end at once, as in a browser.
qsizetype commentEnd(QStringView text, qsizetype lt) {
    const qsizetype body = lt + 4;
    if (body < text.size() && text[body] == u'>') return body + 1;
    if (body + 1 < text.size() && text[body] == u'-' && text[body + 1] == u'>') return body + 2;
    const qsizetype close = text.indexOf(u"-->", body);
    return close < 0 ? text.size() : close + 3;
}

// Elements a browser lays out as blocks or line ends (or does not show at all, in the
// head), so that white space beside their tags is not shown. Lower case.
constexpr QStringView kBoundaryElements[] = {
    u"address",   u"article", u"aside",    u"base",     u"blockquote", u"body",       u"br",
    u"caption",   u"center",  u"col",      u"colgroup", u"dd",         u"details",    u"dialog",
    u"dir",       u"div",     u"dl",       u"dt",       u"fieldset",   u"figcaption", u"figure",
    u"footer",    u"form",    u"frame",    u"frameset", u"h1",         u"h2",         u"h3",
    u"h4",        u"h5",      u"h6",       u"head",     u"header",     u"hgroup",     u"hr",
    u"html",      u"legend",  u"li",       u"link",     u"listing",    u"main",       u"menu",
    u"meta",      u"nav",     u"noframes", u"ol",       u"optgroup",   u"option",     u"p",
    u"pre",       u"section", u"summary",  u"table",    u"tbody",      u"td",         u"tfoot",
    u"th",        u"thead",   u"title",    u"tr",       u"ul",         u"xmp",        u"search",
    u"plaintext",
};
// Inline elements that show something of their own, like a character of text.
constexpr QStringView kContentElements[] = {
    u"applet", u"audio",    u"button", u"canvas",  u"embed",    u"iframe",
    u"img",    u"input",    u"keygen", u"marquee", u"math",     u"meter",
    u"object", u"progress", u"select", u"svg",     u"textarea",
};

template <size_t N> bool listed(const QStringView (&list)[N], QStringView lower) {
    for (const QStringView name : list)
        if (name == lower) return true;
    return false;
}

} // namespace

Flow flowOfTag(QStringView name) {
    std::array<char16_t, 12> lower{};
    if (name.size() > qsizetype(lower.size())) return Flow::Transparent;
    for (qsizetype i = 0; i < name.size(); ++i)
        lower[size_t(i)] = asciiLower(name[i]).unicode();
    const QStringView key(lower.data(), name.size());
    if (listed(kBoundaryElements, key)) return Flow::Boundary;
    if (listed(kContentElements, key)) return Flow::Content;
    return Flow::Transparent;
}

bool tagStartsAt(QStringView text, qsizetype lt) {
    qsizetype i = lt + 1;
    if (i < text.size() && text[i] == u'/') ++i;
    return i < text.size() && isAsciiLetter(text[i]);
}

bool nameIs(QStringView name, QStringView lower) {
    return name.size() == lower.size() && matchesLowerAt(name, 0, lower);
}

std::vector<Span> spansWithin(QStringView text, unsigned flags) {
    std::vector<Span> spans;
    Scanner scanner(text);
    Token t;
    while (scanner.next(t)) {
        if (!(t.within & flags)) continue;
        if (!spans.empty() && spans.back().end == t.start)
            spans.back().end = t.end;
        else
            spans.push_back({t.start, t.end});
    }
    return spans;
}

bool Scanner::next(Token& token) {
    const qsizetype n = m_text.size();
    if (m_pos >= n) return false;
    token = Token{};
    token.start = m_pos;
    token.within = m_within;
    if (!m_rawName.isEmpty()) {
        const qsizetype end = rawEnd(m_text, m_pos, m_rawName);
        m_rawName = {};
        if (end > m_pos) {
            token.kind = TokenKind::RawText;
            token.end = m_pos = end;
            return true;
        }
    }

    const auto finish = [&](TokenKind kind, qsizetype end) {
        token.kind = kind;
        token.end = m_pos = end;
        return true;
    };
    if (m_text[m_pos] == u'<') {
        if (m_text.sliced(m_pos).startsWith(u"<!--"))
            return finish(TokenKind::Comment, commentEnd(m_text, m_pos));
        if (tagStartsAt(m_text, m_pos)) {
            const bool closing = m_text[m_pos + 1] == u'/';
            const TagShape shape = parseTag(m_text, m_pos, [](qsizetype, qsizetype) {});
            token.name = shape.name;
            unsigned flag = 0;
            int* depth = nullptr;
            if (nameIs(shape.name, u"pre")) {
                flag = InPre;
                depth = &m_preDepth;
            } else if (nameIs(shape.name, u"code")) {
                flag = InCode;
                depth = &m_codeDepth;
            }
            QStringView raw;
            for (const RawElement& e : kRawElements) {
                if (nameIs(shape.name, e.name)) {
                    flag = e.flag;
                    raw = e.name;
                }
            }
            if (!closing) {
                // An opening tag belongs to its element.
                if (depth) ++*depth;
                m_within |= flag;
                token.within = m_within;
                m_rawName = raw;
            } else if (depth ? (*depth > 0 && --*depth == 0) : true) {
                // A closing tag too; the element ends behind it.
                m_within &= ~flag;
            }
            return finish(closing ? TokenKind::EndTag : TokenKind::StartTag, shape.end);
        }
        if (m_pos + 1 < n &&
            (m_text[m_pos + 1] == u'!' || m_text[m_pos + 1] == u'?' || m_text[m_pos + 1] == u'/')) {
            const qsizetype gt = m_text.indexOf(u'>', m_pos + 2);
            return finish(TokenKind::Declaration, gt < 0 ? n : gt + 1);
        }
    }
    // Text runs to the next "<" (a "<" that opens nothing starts a piece of its own).
    const qsizetype lt = m_text.indexOf(u'<', m_pos + 1);
    return finish(TokenKind::Text, lt < 0 ? n : lt);
}

} // namespace brelto::html
