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
            [this](int, int type, const char*, int length) {
                using B = QsciScintillaBase;
                long after = m_editor->SendScintilla(B::SCI_GETLENGTH);
                if (type & B::SC_MOD_BEFOREINSERT) after += length;
                if (type & B::SC_MOD_BEFOREDELETE) after -= length;
                const bool large = after > kMinSkip;
                if (large != m_large) {
                    m_large = large;
                    m_editor->SendScintilla(B::SCI_SETIDLESTYLING, large
                                                                       ? B::SC_IDLESTYLING_TOVISIBLE
                                                                       : B::SC_IDLESTYLING_NONE);
                }
            });
}

bool SkipAheadStyling::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Paint) skipToView();
    return QObject::eventFilter(watched, event);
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
