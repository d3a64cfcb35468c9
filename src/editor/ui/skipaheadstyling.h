#pragma once

#include <QObject>
#include <QTimer>

class QsciScintillaBase;

namespace brelto {

// Scintilla styles a document in order from its start: showing a place far below the
// styled part (Ctrl+End, a drag of the scroll bar, a search hit near the end) makes the
// lexer run through all the text in between before the screen is drawn, a third of a
// second for a 10 MB page. Before such a paint this helper lets the lexer start a few
// lines above the shown ones instead, and once the user pauses it styles the skipped
// text in small pieces, in order, so every style ends as a run from the start would
// have made it. Until then the skipped text keeps the styles it had.
class SkipAheadStyling : public QObject {
    Q_OBJECT
public:
    // Jumps over less text than this are styled as Scintilla does by itself.
    static constexpr long kMinSkip = 1024 * 1024;

    explicit SkipAheadStyling(QsciScintillaBase* editor);

    // Where the text that still waits for its styles begins; -1 when none waits.
    long pendingFrom() const { return m_pendingFrom; }
    // Styles everything that waits, at once.
    void finish();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void skipToView();
    // Styles the next piece; false when nothing waits any more.
    bool step();

    QsciScintillaBase* m_editor;
    QTimer m_timer;
    long m_pendingFrom = -1;
    bool m_large = false; // the document is longer than kMinSkip
};

} // namespace brelto
