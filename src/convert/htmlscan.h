#pragma once

#include <QStringView>

#include <cstdint>
#include <vector>

namespace brelto::html {

// One pass over a page that tells tags, comments and text apart the way a browser's
// parser does, as far as the text commands need it: which characters are markup, and
// which lie inside elements whose text must not be rewritten (preformatted text, code,
// scripts, styles, text areas). A "<" that opens no tag is text; a quoted attribute
// value may hold ">"; a comment may hold tags. The contents of script, style,
// textarea and xmp elements are read as a browser reads them, up to their own closing
// tag, so that "<b>" in a JavaScript string is no tag. An element left open (or a tag,
// comment or value left unterminated) lasts to the end of the text, as in a browser:
// the commands then leave the rest alone rather than risk changing it.

enum class TokenKind : std::uint8_t {
    Text,        // running text, entities included
    StartTag,    // "<name ...>" or "<name .../>"
    EndTag,      // "</name ...>"
    Comment,     // "<!-- ... -->"
    Declaration, // "<!DOCTYPE ...>", "<?xml ...?>", "</ x>" and other bogus comments
    RawText,     // the contents of a script, style, textarea or xmp element
};

// The elements a token lies in, from the "<" of the opening tag to the ">" of the
// closing tag, both tags included.
enum Within : unsigned {
    InPre = 1u << 0,
    InCode = 1u << 1,
    InScript = 1u << 2,
    InStyle = 1u << 3,
    InTextarea = 1u << 4,
    InXmp = 1u << 5,
};
// Elements whose white space the browser shows as it stands.
inline constexpr unsigned kPreformatted = InPre | InTextarea | InXmp;
// Elements whose text is a program, not prose.
inline constexpr unsigned kScriptOrStyle = InScript | InStyle;

struct Token {
    TokenKind kind = TokenKind::Text;
    qsizetype start = 0; // [start, end) of the text
    qsizetype end = 0;
    QStringView name;    // the tag's name as written (tags only)
    unsigned within = 0; // the Within flags of the token's own characters
};

class Scanner {
public:
    explicit Scanner(QStringView text) : m_text(text) {}

    // The next token; false at the end of the text. The tokens cover the text without
    // gaps or overlaps.
    bool next(Token& token);
    // The Within flags of the text behind the last token.
    unsigned within() const { return m_within; }

private:
    QStringView m_text;
    qsizetype m_pos = 0;
    unsigned m_within = 0;
    int m_preDepth = 0;
    int m_codeDepth = 0;
    QStringView m_rawName; // lower case: the element whose contents come next, if any
};

// The tag starting at `lt` (a "<" followed by a letter, or "</" followed by one): its
// name and where it ends (behind its ">", or the end of the text), calling
// `onValue(start, end)` for every quoted attribute value (quotes excluded).
struct TagShape {
    QStringView name;
    qsizetype end = 0;
};
template <typename OnValue> TagShape parseTag(QStringView text, qsizetype lt, OnValue onValue);

// The stretches [start, end) of `text` whose tokens lie in any of the elements of
// `flags`, in order, neighbours merged.
struct Span {
    qsizetype start = 0;
    qsizetype end = 0;
    bool operator==(const Span&) const = default;
};
std::vector<Span> spansWithin(QStringView text, unsigned flags);

// What a piece of a page is to the lines a browser lays out. Between two visible
// things (text, a picture, a field) any run of white space shows as one blank; at the
// edge of a block or a line it shows as nothing. So white space may be added or taken
// away freely except where it is the only white space between two visible things.
enum class Flow {
    Transparent, // shows nothing and separates nothing: inline tags, comments, scripts
    Space,       // white space
    Content,     // a visible character or an inline object
    Boundary,    // the edge of a block or a line
};

// What the element of a tag of that name is to the flow: a block's or a line's edge
// (p, div, td, br, head ...), an inline object (img, input, button ...), or, for every
// other name (inline elements, unknown ones), transparent.
Flow flowOfTag(QStringView name);

// Whether a tag starts at `lt`: "<" or "</" followed by an ASCII letter.
bool tagStartsAt(QStringView text, qsizetype lt);
// Whether `name` is `lower` (an ASCII lower-case name), letter case ignored.
bool nameIs(QStringView name, QStringView lower);

// --- implementation of the template

namespace detail {
inline bool isSpace(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}
} // namespace detail

template <typename OnValue> TagShape parseTag(QStringView text, qsizetype lt, OnValue onValue) {
    using detail::isSpace;
    const qsizetype n = text.size();
    TagShape shape;
    qsizetype i = lt + 1;
    if (i < n && text[i] == u'/') ++i;
    const qsizetype nameStart = i;
    while (i < n && !isSpace(text[i].unicode()) && text[i] != u'/' && text[i] != u'>')
        ++i;
    shape.name = text.sliced(nameStart, i - nameStart);
    // Attributes: a name, then optionally "=" and a value; only a quote that opens a
    // value quotes, so a stray quote in a name or an unquoted value is just a character.
    while (i < n) {
        const char16_t c = text[i].unicode();
        if (c == u'>') {
            shape.end = i + 1;
            return shape;
        }
        if (isSpace(c) || c == u'/') {
            ++i;
            continue;
        }
        // An attribute name (a "=" in front of one belongs to it).
        ++i;
        while (i < n && !isSpace(text[i].unicode()) && text[i] != u'/' && text[i] != u'>' &&
               text[i] != u'=')
            ++i;
        qsizetype j = i;
        while (j < n && isSpace(text[j].unicode()))
            ++j;
        if (j >= n || text[j] != u'=') continue;
        ++j;
        while (j < n && isSpace(text[j].unicode()))
            ++j;
        if (j < n && (text[j] == u'"' || text[j] == u'\'')) {
            const qsizetype close = text.indexOf(text[j], j + 1);
            const qsizetype valueEnd = close < 0 ? n : close;
            onValue(j + 1, valueEnd);
            i = close < 0 ? n : close + 1;
        } else {
            while (j < n && !isSpace(text[j].unicode()) && text[j] != u'>')
                ++j;
            i = j;
        }
    }
    shape.end = n;
    return shape;
}

} // namespace brelto::html
