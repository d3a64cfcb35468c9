#include "convert/linebreaks.h"

#include "convert/htmlscan.h"
#include "editor/editorops.h"
#include "editor/textutil.h"
#include "kernel/appstate.h"
#include "kernel/interaction.h"
#include "lang/messages.h"

#include <array>
#include <vector>

namespace brelto {
namespace {

using html::Flow;
using html::flowOfTag;
using html::Scanner;
using html::Token;
using html::TokenKind;

constexpr QStringView kLineBreak = u"\r\n";

bool isLineEnd(QChar c) {
    return c == u'\r' || c == u'\n';
}

// White space that a browser shows, between words, as one blank at most.
bool isFoldingSpace(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\f';
}

// Where the line-break commands keep every character: the browser shows the white
// space there as it stands, or it is a program.
constexpr unsigned kKeepLineBreaks = html::kPreformatted | html::kScriptOrStyle;
// Where "Remove hyphenation" deletes nothing: besides those, code.
constexpr unsigned kKeepHyphens = kKeepLineBreaks | html::InCode;

// The whole document replaced by `after` as one edit, unless nothing changed.
void replaceDocument(EditorOps& editor, const QString& before, const QString& after) {
    if (after == before) return;
    editor.setText(after);
}

// The first occurrence of one character at or after a position that only moves
// forward, for a whole run of questions in one pass over the text.
class NextOf {
public:
    NextOf(QStringView text, char16_t c) : m_text(text), m_c(c) {}
    // Offset of the first `c` at or after `from`; -1 for none.
    qsizetype from(qsizetype offset) {
        if (m_next != -1 && m_next < offset) m_next = m_text.indexOf(QChar(m_c), offset);
        return m_next;
    }

private:
    QStringView m_text;
    char16_t m_c;
    qsizetype m_next = -2; // -2: not looked for yet; -1: none is left
};

// Whether a position lies inside a tag or inside braces: looking forward from it, a
// ">" comes before the first "<", or a "}" before the first "{" (and in either case
// the opening one does follow). Asked for positions that only move forward.
class TagOrBraces {
public:
    explicit TagOrBraces(QStringView text)
        : m_lt(text, u'<'), m_gt(text, u'>'), m_lb(text, u'{'), m_rb(text, u'}') {}

    bool at(qsizetype offset) {
        return closedFirst(m_gt, m_lt, offset) || closedFirst(m_rb, m_lb, offset);
    }

private:
    static bool closedFirst(NextOf& closing, NextOf& opening, qsizetype offset) {
        const qsizetype c = closing.from(offset);
        if (c < 0) return false;
        const qsizetype o = opening.from(offset);
        return o >= 0 && c < o;
    }

    NextOf m_lt, m_gt, m_lb, m_rb;
};

// What a tag or other piece of markup is to the flow.
Flow flowOfMarkup(const Token& t) {
    if (t.kind == TokenKind::StartTag || t.kind == TokenKind::EndTag) return flowOfTag(t.name);
    return Flow::Transparent;
}

// A run of blanks and line breaks replaced by `blanks` blanks.
struct Edit {
    qsizetype start = 0;
    qsizetype end = 0;
    qsizetype blanks = 0;
};

// Halving a run of blanks six times leaves ceil(length / 64) of them.
qsizetype halvedSixTimes(qsizetype blanks) {
    return (blanks + 63) / 64;
}

// The edits of "Remove LF", found in one pass. Running text is where the care lies: a
// run of line breaks there is taken out where that shows no difference, and becomes
// a blank where it is the only white space between two visible things; a run with
// blanks in it keeps some of them. Inside tags, comments and declarations every run
// with a line break becomes blanks (a line break there parts two attributes); quoted
// attribute values and preformatted text, scripts and styles stay as they are.
class LineJoiner {
public:
    explicit LineJoiner(QStringView text) : m_text(text) {}

    std::vector<Edit> edits() && {
        Scanner scanner(m_text);
        Token t;
        std::vector<qsizetype> valueBounds;
        while (scanner.next(t)) {
            if (t.within & kKeepLineBreaks) {
                if (t.kind == TokenKind::StartTag || t.kind == TokenKind::EndTag)
                    flow(flowOfTag(t.name));
                continue;
            }
            switch (t.kind) {
            case TokenKind::Text:
                runningText(t.start, t.end);
                break;
            case TokenKind::StartTag:
            case TokenKind::EndTag: {
                valueBounds.clear();
                html::parseTag(m_text, t.start, [&](qsizetype from, qsizetype to) {
                    valueBounds.push_back(from);
                    valueBounds.push_back(to);
                });
                qsizetype from = t.start;
                for (size_t v = 0; v < valueBounds.size(); v += 2) {
                    markup(from, valueBounds[v]);
                    from = valueBounds[v + 1];
                }
                markup(from, t.end);
                flow(flowOfTag(t.name));
                break;
            }
            case TokenKind::Comment:
            case TokenKind::Declaration:
                markup(t.start, t.end);
                break;
            case TokenKind::RawText:
                break;
            }
        }
        flow(Flow::Boundary); // the end of the text
        return std::move(m_edits);
    }

private:
    void flow(Flow f) {
        switch (f) {
        case Flow::Transparent:
            return;
        case Flow::Content:
            // The first run of line breaks since the last visible thing, if there is no
            // other white space, is what still parts the two.
            if (m_firstOptional >= 0) m_edits[size_t(m_firstOptional)].blanks = 1;
            m_firstOptional = -1;
            m_contentBefore = true;
            m_space = false;
            return;
        case Flow::Boundary:
            m_firstOptional = -1;
            m_contentBefore = false;
            m_space = false;
            return;
        case Flow::Space:
            m_firstOptional = -1;
            m_space = true;
            return;
        }
    }

    // Calls `onRun(start, end, blanks)` for every run of blanks and line breaks in
    // [from, to), `onOther(c)` for every other character.
    template <typename OnRun, typename OnOther>
    void runs(qsizetype from, qsizetype to, OnRun onRun, OnOther onOther) {
        for (qsizetype i = from; i < to;) {
            const QChar c = m_text[i];
            if (c != u' ' && !isLineEnd(c)) {
                onOther(c);
                ++i;
                continue;
            }
            qsizetype j = i;
            qsizetype blanks = 0;
            for (; j < to && (m_text[j] == u' ' || isLineEnd(m_text[j])); ++j)
                blanks += m_text[j] == u' ';
            onRun(i, j, blanks);
            i = j;
        }
    }

    void runningText(qsizetype from, qsizetype to) {
        runs(
            from, to,
            [&](qsizetype start, qsizetype end, qsizetype blanks) {
                if (blanks > 0) {
                    if (blanks < end - start || blanks > 1)
                        m_edits.push_back({start, end, halvedSixTimes(blanks)});
                    flow(Flow::Space);
                    return;
                }
                m_edits.push_back({start, end, 0});
                if (m_contentBefore && !m_space && m_firstOptional < 0)
                    m_firstOptional = qsizetype(m_edits.size()) - 1;
            },
            [&](QChar c) { flow(isFoldingSpace(c) ? Flow::Space : Flow::Content); });
    }

    void markup(qsizetype from, qsizetype to) {
        runs(
            from, to,
            [&](qsizetype start, qsizetype end, qsizetype blanks) {
                if (blanks < end - start || blanks > 1)
                    m_edits.push_back({start, end, qMax<qsizetype>(1, halvedSixTimes(blanks))});
            },
            [](QChar) {});
    }

    QStringView m_text;
    std::vector<Edit> m_edits;
    bool m_contentBefore = false; // a visible thing came last, not a boundary
    bool m_space = false;         // white space that stays came since
    qsizetype m_firstOptional = -1;
};

// The places of "Insert LF", found in one pass: behind every tag, comment and
// declaration, except inside preformatted text, scripts and styles and where the
// break would be the only white space between two visible things ("<b>W</b>ord").
std::vector<qsizetype> lineBreakPlaces(QStringView text) {
    std::vector<qsizetype> places;
    std::vector<qsizetype> pending; // since the last visible thing, with no white space
    bool contentBefore = false;
    bool space = false;
    const auto flush = [&] {
        places.insert(places.end(), pending.begin(), pending.end());
        pending.clear();
    };
    const auto flow = [&](Flow f) {
        switch (f) {
        case Flow::Transparent:
            return;
        case Flow::Content:
            pending.clear();
            contentBefore = true;
            space = false;
            return;
        case Flow::Boundary:
            flush();
            contentBefore = false;
            space = false;
            return;
        case Flow::Space:
            flush();
            space = true;
            return;
        }
    };

    Scanner scanner(text);
    Token t;
    while (scanner.next(t)) {
        if (t.kind == TokenKind::RawText) continue;
        if (t.kind == TokenKind::Text) {
            if (t.within & kKeepLineBreaks) continue;
            // Only the ends of a piece of text matter: white space first, something
            // visible, white space last.
            qsizetype first = t.start;
            while (first < t.end && isFoldingSpace(text[first]))
                ++first;
            if (first > t.start) flow(Flow::Space);
            if (first == t.end) continue;
            flow(Flow::Content);
            if (isFoldingSpace(text[t.end - 1])) flow(Flow::Space);
            continue;
        }
        flow(flowOfMarkup(t));
        if (text[t.end - 1] != u'>' || (scanner.within() & kKeepLineBreaks)) continue;
        if (!contentBefore || space)
            places.push_back(t.end);
        else
            pending.push_back(t.end);
    }
    flush(); // the end of the text
    return places;
}

bool isLowerAsciiLetter(QChar c) {
    return c >= u'a' && c <= u'z';
}

} // namespace

QString removeLineBreaks(const QString& text) {
    const std::vector<Edit> edits = LineJoiner(text).edits();
    if (edits.empty()) return text;
    const QStringView src(text);
    QString out;
    out.reserve(text.size());
    qsizetype copied = 0;
    for (const Edit& e : edits) {
        out.append(src.sliced(copied, e.start - copied));
        out.resize(out.size() + e.blanks, u' ');
        copied = e.end;
    }
    out.append(src.sliced(copied));
    return out;
}

QString insertLineBreaks(const QString& text) {
    const std::vector<qsizetype> places = lineBreakPlaces(text);
    if (places.empty()) return text;
    const QStringView src(text);
    QString out;
    out.reserve(text.size() + qsizetype(places.size()) * kLineBreak.size());
    qsizetype copied = 0;
    for (const qsizetype at : places) {
        out.append(src.sliced(copied, at - copied)).append(kLineBreak);
        copied = at;
    }
    out.append(src.sliced(copied));
    return out;
}

bool IsHyphenException(QStringView text, int position) {
    const auto window = [text](qsizetype from, qsizetype length) {
        const qsizetype start = qBound<qsizetype>(0, from - 1, text.size());
        return text.sliced(start, qMin(length, text.size() - start));
    };
    static constexpr std::array<QStringView, 4> kNear = {u"-to-", u"-of-", u"Know-how", u"the-art"};
    const QStringView nearby = window(qsizetype(position) - 4, 10);
    for (const QStringView word : kNear)
        if (nearby.contains(word)) return true;
    return window(qsizetype(position) - 15, 25).contains(u"www.");
}

HyphenRemoval removeHyphenation(const QString& text) {
    const QStringView src(text);
    const qsizetype n = src.size();
    HyphenRemoval result;
    const qsizetype body = indexOfTerm(src, u"<body", 0, false);
    TagOrBraces tagOrBraces(src);
    // Hyphens in code ("--no-merges", "a-b") and in preformatted text are no word
    // division.
    const std::vector<html::Span> kept = html::spansWithin(src, kKeepHyphens);
    auto nextKept = kept.begin();

    // The rules read the text as it is when they reach a hyphen: `out` followed by
    // src[copied..]. Behind the hyphen the text is still the old one, since only
    // hyphens in front of it were deleted; in front of it the exception windows reach
    // back up to 15 characters into text that may have lost hyphens.
    QString out;
    qsizetype copied = 0;
    for (qsizetype k = src.indexOf(u'-', qMax<qsizetype>(body, 0)); k >= 0;
         k = src.indexOf(u'-', k + 1)) {
        // A hyphen at the very end has no character behind it and stays.
        if (k + 1 >= n || !isLowerAsciiLetter(src[k + 1])) continue;
        while (nextKept != kept.end() && nextKept->end <= k)
            ++nextKept;
        if (nextKept != kept.end() && nextKept->start <= k) continue;
        // Inside a tag or braces, looking from the hyphen or from the letter behind it
        // gives the same answer: the hyphen is neither bracket nor brace.
        if (tagOrBraces.at(k + 1)) continue;

        // The 25 characters both exception windows lie in, from 15 in front of the
        // hyphen (or the start of the text) on.
        std::array<QChar, 25> around;
        const qsizetype current = out.size() + (k - copied);
        const qsizetype before = qMin<qsizetype>(current, 15);
        const qsizetype fromSrc = qMin(before, k - copied);
        const qsizetype fromOut = before - fromSrc;
        qsizetype len = 0;
        for (qsizetype j = out.size() - fromOut; j < out.size(); ++j)
            around[size_t(len++)] = out[j];
        for (qsizetype j = k - fromSrc; j < k + qsizetype(around.size()) - before && j < n; ++j)
            around[size_t(len++)] = src[j];
        if (IsHyphenException(QStringView(around.data(), len), int(before) + 1)) continue;

        if (result.hyphenCount == 0) out.reserve(n);
        out.append(src.sliced(copied, k - copied));
        copied = k + 1;
        if (result.first < 0) result.first = k;
        result.last = k;
        ++result.hyphenCount;
    }
    if (result.hyphenCount == 0) {
        result.text = text;
    } else {
        out.append(src.sliced(copied));
        result.text = std::move(out);
    }
    return result;
}

void NoLineFeed1Click(CommandContext& ctx) {
    const BusyPointer busy(ctx.ui);
    const QString before = ctx.editor.text();
    replaceDocument(ctx.editor, before, removeLineBreaks(before));
}

void InsertLineFeeds1Click(CommandContext& ctx) {
    const BusyPointer busy(ctx.ui);
    const QString before = ctx.editor.text();
    replaceDocument(ctx.editor, before, insertLineBreaks(before));
}

void RemoveHyphenation1Click(CommandContext& ctx) {
    int hyphenCount = 0;
    {
        const BusyPointer busy(ctx.ui);
        HyphenRemoval removal = removeHyphenation(ctx.editor.text());
        hyphenCount = removal.hyphenCount;
        if (hyphenCount > 0) {
            // Only the span from the first to the last deleted hyphen is replaced, so the
            // view stays where it was; the caret ends where the last hyphen was, as after
            // deleting the hyphens one by one. The span's new text is cut out of the
            // whole in place rather than copied.
            QString& span = removal.text;
            span.truncate(removal.last + 1 - hyphenCount);
            span.remove(0, removal.first);
            ctx.editor.select(int(removal.first), int(removal.last + 1 - removal.first));
            ctx.editor.replaceSelection(span);
        }
    }
    ctx.ui.message(QString::number(hyphenCount) + message(34, ctx.app.language),
                   MessageKind::Plain);
}

} // namespace brelto
