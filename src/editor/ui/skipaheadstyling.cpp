#include "editor/ui/skipaheadstyling.h"

#include <QElapsedTimer>
#include <QEvent>
#include <Qsci/qsciscintillabase.h>
#include <algorithm>

namespace brelto {

namespace {

// The lexer starts this many lines above the first shown line, so a construct that
// began a little earlier (a tag spread over lines, a short comment) is coloured right.
constexpr long kLeadLines = 200;
// The background styling works in pieces of this size for at most kStepMs at a
// time, so typing and scrolling stay smooth while it runs.
constexpr long kPieceBytes = 64 * 1024;
constexpr qint64 kStepMs = 25;
// The background styling waits for this pause after the jump.
constexpr int kPauseMs = 300;
// After a change in a long line, the text this far past the caret is styled at once:
// more than a screen shows of that line, wrapped or not.
constexpr long kAheadBytes = 64 * 1024;
// How far before a change plain text to start the lexer from is looked for.
constexpr long kMaxRestartBack = 64 * 1024;
// Scintilla keeps the measured widths of short pieces of text (up to 30 bytes: tag
// names, attributes, words) in a hash table of this many places, two tried per piece;
// its default of 1024 holds a screenful. A change in a long line makes it measure the
// whole line again, and text shaping is most of that time: this size keeps the pieces
// of a 10 MB page (about 16 MiB for the table and a little more for what it holds).
constexpr unsigned long kLongLinePositionCache = 1UL << 20;
constexpr unsigned long kDefaultPositionCache = 1024;

} // namespace

SkipAheadStyling::SkipAheadStyling(QsciScintillaBase* editor) : QObject(editor), m_editor(editor) {
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        if (step()) m_timer.start(0);
    });
    editor->viewport()->installEventFilter(this);
    // A jump does not wait for the paint: Scintilla styles the new view while it
    // scrolls. In a large document it may style only a few milliseconds' worth then,
    // and leaves the rest to the paint, where the skip happens.
    connect(editor, &QsciScintillaBase::SCN_MODIFIED, this,
            [this](int position, int type, const char* text, int length) {
                using B = QsciScintillaBase;
                long after = sci(B::SCI_GETLENGTH);
                if (type & B::SC_MOD_BEFOREINSERT) after += length;
                if (type & B::SC_MOD_BEFOREDELETE) after -= length;
                const bool large = after > kMinSkip;
                if (large != m_large) {
                    m_large = large;
                    m_editor->SendScintilla(B::SCI_SETIDLESTYLING, large
                                                                       ? B::SC_IDLESTYLING_TOVISIBLE
                                                                       : B::SC_IDLESTYLING_NONE);
                }
                // A new text replaces the whole document: it starts with the usual cache.
                if (after == 0 || (after == length && (type & B::SC_MOD_BEFOREINSERT)))
                    useLongLineCache(false);
                if (type & (B::SC_MOD_BEFOREINSERT | B::SC_MOD_BEFOREDELETE))
                    noteChange(position, length, type & B::SC_MOD_BEFOREINSERT, text);
                // Styled before Scintilla lays the line out for the caret, so that the
                // paint finds the layout valid and does not measure the line again.
                if (type & (B::SC_MOD_INSERTTEXT | B::SC_MOD_DELETETEXT)) styleLongLine();
            });
}

long SkipAheadStyling::sci(unsigned int message, unsigned long wParam, long lParam) const {
    return m_editor->SendScintilla(message, wParam, lParam);
}

bool SkipAheadStyling::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Paint) {
        styleLongLine();
        skipToView();
    }
    return QObject::eventFilter(watched, event);
}

void SkipAheadStyling::noteChange(long position, long length, bool insert, const char* text) {
    using B = QsciScintillaBase;
    const long line = sci(B::SCI_LINEFROMPOSITION, static_cast<unsigned long>(position));
    if (m_changedLine < 0) {
        const long lineEnd = sci(B::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line + 1));
        const long styled = sci(B::SCI_GETENDSTYLED);
        m_changedLine = line;
        m_changeEnd = position;
        // Styled in order: not waiting, and not skipped.
        m_styledBeforeChange = (lineEnd < 0 || styled >= lineEnd) &&
                               (m_pendingFrom < 0 || m_pendingFrom >= std::max(lineEnd, position));
    } else if (line != m_changedLine) {
        m_styledBeforeChange = false;
    }
    // A change that adds or removes line ends moves the lines themselves.
    if (insert
            ? std::any_of(text, text + (text ? length : 0),
                          [](char c) { return c == '\r' || c == '\n'; })
            : sci(B::SCI_LINEFROMPOSITION, static_cast<unsigned long>(position + length)) != line)
        m_styledBeforeChange = false;
    // The notice after this change lets the line be styled before Scintilla lays it
    // out for the caret; otherwise the paint restyles it and Scintilla lays the line out
    // a second time. That second layout only comes when a style changes, which a change
    // within plain text (typing a word) rarely does; and QScintilla answers every such
    // notice by counting the characters before the change (for accessibility), about
    // 0.1 s for 10 MB. So it is asked for only where styles are likely to change.
    if (m_longLineCache) {
        const auto plain = [this](long p) {
            return sci(B::SCI_GETSTYLEAT, static_cast<unsigned long>(p)) == 0;
        };
        bool withinText = position == 0 || plain(position - 1);
        if (insert)
            withinText = withinText && std::none_of(text, text + (text ? length : 0), [](char c) {
                             return c == '<' || c == '>' || c == '&' || c == '"' || c == '\'';
                         });
        else
            for (long p = position; withinText && p < position + length; ++p)
                withinText = p - position < 64 && plain(p);
        askAfterChange(m_styledBeforeChange && !withinText);
    }
    // Where the changed text ends after this change too.
    if (insert) {
        if (m_changeEnd > position) m_changeEnd += length;
        m_changeEnd = std::max(m_changeEnd, position + length);
    } else {
        if (m_changeEnd > position + length)
            m_changeEnd -= length;
        else if (m_changeEnd > position)
            m_changeEnd = position;
        m_changeEnd = std::max(m_changeEnd, position);
    }
}

bool SkipAheadStyling::restartsInLine(long line) const {
    // The line starts in HTML, outside any tag or script (the lexer's line state keeps
    // that in its lowest bits), so plain text in it is lexed the same from anywhere.
    return line == 0 ||
           (sci(QsciScintillaBase::SCI_GETLINESTATE, static_cast<unsigned long>(line - 1)) &
            0x0F) == 0;
}

long SkipAheadStyling::restartBefore(long to, long from) const {
    // The HTML and XML lexers start again in the middle of a line only after a
    // character of plain text (style 0); after any other they go back to the line start.
    for (long p = to; p > from; --p) {
        if (sci(QsciScintillaBase::SCI_GETSTYLEAT, static_cast<unsigned long>(p - 1)) == 0)
            return p;
    }
    return from;
}

void SkipAheadStyling::useLongLineCache(bool on) {
    if (on == m_longLineCache) return;
    m_longLineCache = on;
    sci(QsciScintillaBase::SCI_SETPOSITIONCACHE,
        on ? kLongLinePositionCache : kDefaultPositionCache);
    if (!on) askAfterChange(false);
}

void SkipAheadStyling::askAfterChange(bool on) {
    using B = QsciScintillaBase;
    if (on == m_askedAfterChange) return;
    m_askedAfterChange = on;
    constexpr long kAfterChange = B::SC_MOD_INSERTTEXT | B::SC_MOD_DELETETEXT;
    const long mask = sci(B::SCI_GETMODEVENTMASK);
    sci(B::SCI_SETMODEVENTMASK,
        static_cast<unsigned long>(on ? mask | kAfterChange : mask & ~kAfterChange));
}

// After a change in a long line Scintilla would style the whole line from its start to
// its end before the next paint: a third of a second for 10 MB. The lexer is run
// instead from plain text before the change to a little past the caret. When the old
// and the new styles then meet at plain text after the change, everything after it is
// the same as before; otherwise the rest of the line waits for a pause.
void SkipAheadStyling::styleLongLine() {
    using B = QsciScintillaBase;
    const long changedLine = m_changedLine;
    m_changedLine = -1;
    const long lexer = sci(B::SCI_GETLEXER);
    if (lexer != B::SCLEX_HTML && lexer != B::SCLEX_XML) return;
    const long length = sci(B::SCI_GETLENGTH);
    const long styled = sci(B::SCI_GETENDSTYLED);
    if (styled >= length) return;
    const long line = sci(B::SCI_LINEFROMPOSITION, static_cast<unsigned long>(styled));
    const long lineStart = sci(B::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
    const long nextLine = sci(B::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line + 1));
    const long lineEnd = nextLine < 0 ? length : nextLine;
    if (lineEnd - lineStart < kLongLine) return;
    useLongLineCache(true);
    // Only text that was styled in order before the change can be trusted to be right.
    if (changedLine != line || !m_styledBeforeChange || !restartsInLine(line)) return;

    const long low = std::max(lineStart, styled - kMaxRestartBack);
    long from = restartBefore(styled, low);
    if (from == low) from = lineStart;
    const long changeEnd = std::min(std::max(m_changeEnd, styled), lineEnd);
    const long caret = std::max(sci(B::SCI_GETCURRENTPOS), sci(B::SCI_GETANCHOR));
    const long to = std::min(lineEnd, std::max(changeEnd, caret) + kAheadBytes);
    QByteArray old(static_cast<qsizetype>(to - changeEnd), '\0');
    for (long p = changeEnd; p < to; ++p)
        old[qsizetype(p - changeEnd)] = char(sci(B::SCI_GETSTYLEAT, static_cast<unsigned long>(p)));
    sci(B::SCI_COLOURISE, static_cast<unsigned long>(from), to);
    if (to < lineEnd) {
        long meet = to;
        while (meet > changeEnd &&
               (old[qsizetype(meet - 1 - changeEnd)] != 0 ||
                sci(B::SCI_GETSTYLEAT, static_cast<unsigned long>(meet - 1)) != 0))
            --meet;
        if (meet > changeEnd) {
            // The lexer left the text after `meet` as it stood at the end of its range
            // (a tag name cut short, say); its styles from before are the right ones.
            sci(B::SCI_STARTSTYLING, static_cast<unsigned long>(meet), 0L);
            m_editor->SendScintilla(B::SCI_SETSTYLINGEX, static_cast<unsigned long>(to - meet),
                                    old.constData() + (meet - changeEnd));
        } else {
            // The change reaches further: from the last plain text on, after a pause.
            const long rest = restartBefore(to, changeEnd);
            const long waitFrom = rest > changeEnd ? rest : from;
            if (m_pendingFrom < 0 || m_pendingFrom > waitFrom) m_pendingFrom = waitFrom;
            m_timer.start(kPauseMs);
        }
    }
    // Only moves the styled end: the rest of the line keeps its styles.
    sci(B::SCI_STARTSTYLING, static_cast<unsigned long>(lineEnd), 0L);
}

void SkipAheadStyling::skipToView() {
    using B = QsciScintillaBase;
    const long lexer = m_editor->SendScintilla(B::SCI_GETLEXER);
    if (lexer == B::SCLEX_CONTAINER || lexer == B::SCLEX_NULL) return;
    const long styled = m_editor->SendScintilla(B::SCI_GETENDSTYLED);
    const long firstLine = m_editor->SendScintilla(
        B::SCI_DOCLINEFROMVISIBLE, m_editor->SendScintilla(B::SCI_GETFIRSTVISIBLELINE));
    const long styledLine = m_editor->SendScintilla(B::SCI_LINEFROMPOSITION, styled);
    const long restart = m_editor->SendScintilla(B::SCI_POSITIONFROMLINE,
                                                 std::max(styledLine, firstLine - kLeadLines));
    if (restart - styled < kMinSkip) return;
    // Text that waits already stays the first to be styled.
    const long styledLineStart = m_editor->SendScintilla(B::SCI_POSITIONFROMLINE, styledLine);
    if (m_pendingFrom < 0 || m_pendingFrom > styledLineStart) m_pendingFrom = styledLineStart;
    // Only moves the styled end: the lexer goes on from there.
    m_editor->SendScintilla(B::SCI_STARTSTYLING, static_cast<unsigned long>(restart), 0L);
    m_timer.start(kPauseMs);
}

bool SkipAheadStyling::step() {
    using B = QsciScintillaBase;
    if (m_pendingFrom < 0) return false;
    const long styled = m_editor->SendScintilla(B::SCI_GETENDSTYLED);
    // An edit before it moved the styled end back: Scintilla styles that text itself.
    if (m_pendingFrom >= styled) {
        m_pendingFrom = -1;
        return false;
    }
    // Styling text above the view repaints the whole view; a few pieces at a time
    // keep those repaints few.
    QElapsedTimer clock;
    clock.start();
    long from = m_pendingFrom;
    while (from < styled && !clock.hasExpired(kStepMs)) {
        const long pieceLine =
            m_editor->SendScintilla(B::SCI_LINEFROMPOSITION, from + kPieceBytes) + 1;
        const long pieceEnd = m_editor->SendScintilla(B::SCI_POSITIONFROMLINE, pieceLine);
        const long end = pieceEnd <= from ? styled : std::min(styled, pieceEnd);
        m_editor->SendScintilla(B::SCI_COLOURISE, static_cast<unsigned long>(from), end);
        from = end;
    }
    // Styling a piece makes its end the styled end; the text after it was styled already.
    if (from < styled)
        m_editor->SendScintilla(B::SCI_STARTSTYLING, static_cast<unsigned long>(styled), 0L);
    m_pendingFrom = from < styled ? from : -1;
    return m_pendingFrom >= 0;
}

void SkipAheadStyling::finish() {
    m_timer.stop();
    while (step()) {
    }
}

} // namespace brelto
