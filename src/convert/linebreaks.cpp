#include "convert/linebreaks.h"

#include "check/checktext.h"
#include "check/htmlcheck.h"
#include "editor/editorops.h"
#include "editor/textutil.h"
#include "kernel/appstate.h"
#include "kernel/interaction.h"
#include "lang/messages.h"

#include <array>

namespace brelto {
namespace {

constexpr QStringView kLineBreak = u"\r\n";

bool isLineEnd(QChar c) {
    return c == u'\r' || c == u'\n';
}

// The text of a run of whole-text steps, each step writing into the one of two buffers
// the step before did not write. Both are reserved at the start for the largest text
// of the run: a large document then costs two buffers, each touched once, rather than
// a fresh one per step (fresh memory is what a step over megabytes spends most of its
// time on).
class Relay {
public:
    Relay(const QString& text, qsizetype capacity) : m_text(&text) {
        for (QString& b : m_buffers)
            b.reserve(capacity);
    }
    // `step(text, out)` writes the new text into `out` and returns true, or returns
    // false when the text stays as it is.
    template <typename Step> void run(Step step) {
        QString& out = m_buffers[m_next];
        if (!step(QStringView(*m_text), out)) return;
        m_text = &out;
        m_next ^= 1;
    }
    QString take() && {
        for (QString& b : m_buffers)
            if (m_text == &b) return std::move(b);
        return *m_text;
    }

private:
    const QString* m_text;
    std::array<QString, 2> m_buffers;
    int m_next = 0;
};

// `change` applied between the script and style blocks: both kinds are taken out,
// `change` runs on the rest, and the blocks go back, each behind a line break.
// `changedSize` is at least the size of the changed text.
//
// The blocks go back styles first: a script found inside a style block went into that
// block's text as its marker, and putting the scripts back first would leave the marker
// in the document and lose the script. Styles first, the script's marker is back in the
// text when the scripts are put back.
template <typename Change>
QString outsideBlocks(const QString& text, qsizetype changedSize, Change change) {
    // Putting the blocks back reserves a quarter more than it reads.
    Relay relay(text, changedSize + changedSize / 4 + 16);
    ProtectedBlocks blocks;
    relay.run([&](QStringView in, QString& out) {
        return checktext::protectBlocksInto(in, BlockKind::Script, blocks, out);
    });
    relay.run([&](QStringView in, QString& out) {
        return checktext::protectBlocksInto(in, BlockKind::Style, blocks, out);
    });
    relay.run(change);
    relay.run([&](QStringView in, QString& out) {
        return checktext::restoreBlocksInto(in, BlockKind::Style, blocks, out);
    });
    relay.run([&](QStringView in, QString& out) {
        return checktext::restoreBlocksInto(in, BlockKind::Script, blocks, out);
    });
    return std::move(relay).take();
}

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

bool isLowerAsciiLetter(QChar c) {
    return c >= u'a' && c <= u'z';
}

// The two changes, writing into a buffer of the caller's.
bool joinLinesInto(QStringView text, QString& out) {
    const qsizetype n = text.size();
    out.resize(0);
    out.reserve(n);
    // Halving a run of blanks six times leaves ceil(length / 64) of them; the blanks of
    // one run may stand on both sides of a line break, which goes first.
    qsizetype blanks = 0;
    qsizetype run = 0; // start of the characters not yet copied
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        const bool blank = c == u' ';
        if (!blank && !isLineEnd(c)) {
            for (qsizetype b = (blanks + 63) / 64; b > 0; --b)
                out.append(u' ');
            blanks = 0;
            continue;
        }
        out.append(text.sliced(run, i - run));
        run = i + 1;
        if (blank) ++blanks;
    }
    out.append(text.sliced(run));
    for (qsizetype b = (blanks + 63) / 64; b > 0; --b)
        out.append(u' ');
    return true;
}

bool breakAfterTagsInto(QStringView text, QString& out) {
    const qsizetype tags = text.count(u'>');
    out.resize(0);
    out.reserve(text.size() + tags * kLineBreak.size());
    qsizetype run = 0;
    for (qsizetype at = text.indexOf(u'>'); at >= 0; at = text.indexOf(u'>', at + 1)) {
        out.append(text.sliced(run, at + 1 - run)).append(kLineBreak);
        run = at + 1;
    }
    out.append(text.sliced(run));
    return true;
}

} // namespace

QString JoinLines(QStringView text) {
    QString out;
    joinLinesInto(text, out);
    return out;
}

QString BreakAfterTags(QStringView text) {
    QString out;
    breakAfterTagsInto(text, out);
    return out;
}

QString removeLineBreaks(const QString& text) {
    return outsideBlocks(text, text.size(), joinLinesInto);
}

QString insertLineBreaks(const QString& text) {
    // Taking the blocks out leaves at most the ">" there are.
    return outsideBlocks(text, text.size() + text.count(u'>') * kLineBreak.size(),
                         breakAfterTagsInto);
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
