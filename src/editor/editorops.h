#pragma once

#include <QString>

namespace brelto {

struct LineColumn {
    int line = 1;   // from 1
    int column = 1; // from 1, in UTF-16 code units
    bool operator==(const LineColumn&) const = default;
};

struct Bookmark {
    bool set = false;
    int line = 0;   // from 1
    int column = 0; // from 1
    bool operator==(const Bookmark&) const = default;
};

inline constexpr int kBookmarkCount = 10;

// What every command may do to the document. The document is the editor's lines
// joined by CR LF; offsets count UTF-16 code units from 0, a line end counting two.
// Offsets outside the text are clamped by every implementation, never read.
class EditorOps {
public:
    virtual ~EditorOps() = default;

    virtual QString text() const = 0;
    // Replaces the whole text as one undo step; caret to offset 0, no selection.
    virtual void setText(const QString& text) = 0;
    virtual int textLength() const = 0;

    // Lines count from 0. A text ending in CR LF has an empty last line.
    virtual int lineCount() const = 0;
    virtual QString line(int index) const = 0;
    virtual void insertLine(int index, const QString& text) = 0;
    virtual void deleteLine(int index) = 0;
    virtual void addLine(const QString& text) = 0;

    // Setting the start collapses the selection there; the length then extends it.
    virtual int selStart() const = 0;
    virtual void setSelStart(int offset) = 0;
    virtual int selLength() const = 0;
    virtual void setSelLength(int length) = 0;
    virtual QString selectedText() const = 0;
    // Replaces the selection as one undo step and leaves the caret after the new text.
    virtual void replaceSelection(const QString& text) = 0;
    // As select(start, length) and replaceSelection(text) in a row (Undo selects the old
    // text again). The editor control need not show the old text selected in between,
    // which for a whole document would hand its megabytes to the desktop's selection.
    virtual void replaceSpan(int start, int length, QStringView text) {
        select(start, length);
        replaceSelection(text.toString());
    }
    void select(int start, int length) {
        setSelStart(start);
        setSelLength(length);
    }

    virtual LineColumn caret() const = 0;
    virtual void setCaret(LineColumn position) = 0;
    virtual LineColumn lineColumnOfOffset(int offset) const = 0;
    virtual int offsetOfLineColumn(LineColumn position) const = 0;
    // Caret to the start of `line` (from 1), scrolled to the middle of the view.
    virtual void gotoLineCentred(int line) = 0;

    virtual bool modified() const = 0;
    virtual void setModified(bool modified) = 0;

    virtual void undo() = 0;
    // Forgets the undo history, so a freshly loaded document cannot be undone into
    // the one it replaced.
    virtual void clearUndo() = 0;
    virtual void cut() = 0;
    virtual void copy() = 0;
    virtual void paste() = 0;
    virtual void selectAll() = 0;
    // The clipboard's text, and a text put on it directly (a look-up's findings).
    virtual QString clipboardText() const = 0;
    virtual void setClipboardText(const QString& text) = 0;

    virtual Bookmark bookmark(int n) const = 0;
    virtual void setBookmark(int n, LineColumn position) = 0;
    virtual void clearBookmark(int n) = 0;

    virtual bool wordWrap() const = 0;
    virtual void setWordWrap(bool on) = 0;
};

} // namespace brelto
