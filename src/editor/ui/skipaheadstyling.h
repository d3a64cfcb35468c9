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
//
// A very long line (a minified page) is the same problem within one line: Scintilla
// styles whole lines, so every keystroke in it would restyle the line from its start
// to its end. With the HTML and XML lexers, which can start again after a character
// of plain text, this helper styles such a line from the last plain text before the
// change to a little past the caret, and the rest of it later, as above. It also
// gives Scintilla a position cache big enough for the short pieces of such a line,
// since every change makes Scintilla measure the whole line again.
class SkipAheadStyling : public QObject {
    Q_OBJECT
public:
    // Jumps over less text than this are styled as Scintilla does by itself.
    static constexpr long kMinSkip = 1024 * 1024;
    // Lines at least this long are styled around the caret first.
    static constexpr long kLongLine = 256 * 1024;

    explicit SkipAheadStyling(QsciScintillaBase* editor);

    // Where the text that still waits for its styles begins; -1 when none waits.
    long pendingFrom() const { return m_pendingFrom; }
    // Styles everything that waits, at once.
    void finish();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    long sci(unsigned int message, unsigned long wParam = 0, long lParam = 0) const;
    void skipToView();
    void styleLongLine();
    // Whether the lexer can start again in the middle of `line`.
    bool restartsInLine(long line) const;
    // The last position in (from, to] after a character of plain text; `from` when none.
    long restartBefore(long to, long from) const;
    void useLongLineCache(bool on);
    // Whether Scintilla reports changes after they are made too.
    void askAfterChange(bool on);
    // Keeps track of the changes since the last paint (from the notices Scintilla sends
    // just before a change; `text` is what an insert brings).
    void noteChange(long position, long length, bool insert, const char* text);
    // Styles the next piece; false when nothing waits any more.
    bool step();

    QsciScintillaBase* m_editor;
    QTimer m_timer;
    long m_pendingFrom = -1;
    bool m_large = false;            // the document is longer than kMinSkip
    bool m_longLineCache = false;    // Scintilla has the big position cache
    bool m_askedAfterChange = false; // and reports changes after they are made
    // The changes since the last paint, when all were in one line: where the first
    // began and where the last one's text ends now; whether that line had all its
    // styles (in order) before them. m_changedLine is -1 when there were none.
    long m_changedLine = -1;
    long m_changeEnd = 0;
    bool m_styledBeforeChange = false;
};

} // namespace brelto
