#pragma once

#include "editor/editorops.h"

#include <QMetaObject>
#include <array>
#include <unordered_map>
#include <utility>
#include <vector>

namespace brelto {

class SourceEditor;

// The editor operations over the window's editor. Scintilla counts UTF-8 bytes;
// every conversion between its positions and our UTF-16 offsets happens here.
// Conversions cost time in proportion to the length of one line, never of the text,
// and for a long line (a minified page) about that of a few kilobytes.
// Its results are those of TextBuffer for the same calls, with two exceptions that
// Scintilla imposes: a lone CR or LF ends a line, and a selection boundary inside a
// surrogate pair is read back as set but edits act on whole characters.
class ScintillaOps : public EditorOps {
public:
    explicit ScintillaOps(SourceEditor& editor);
    ~ScintillaOps() override;
    ScintillaOps(const ScintillaOps&) = delete;
    ScintillaOps& operator=(const ScintillaOps&) = delete;

    QString text() const override;
    void setText(const QString& text) override;
    int textLength() const override;
    int lineCount() const override;
    QString line(int index) const override;
    void insertLine(int index, const QString& text) override;
    void deleteLine(int index) override;
    void addLine(const QString& text) override;
    int selStart() const override;
    void setSelStart(int offset) override;
    int selLength() const override;
    void setSelLength(int length) override;
    QString selectedText() const override;
    void replaceSelection(const QString& text) override;
    void replaceSpan(int start, int length, QStringView text) override;
    LineColumn caret() const override;
    void setCaret(LineColumn position) override;
    LineColumn lineColumnOfOffset(int offset) const override;
    int offsetOfLineColumn(LineColumn position) const override;
    void gotoLineCentred(int line) override;
    bool modified() const override;
    void setModified(bool modified) override;
    void undo() override;
    void clearUndo() override;
    void cut() override;
    void copy() override;
    void paste() override;
    void selectAll() override;
    QString clipboardText() const override;
    void setClipboardText(const QString& text) override;
    Bookmark bookmark(int n) const override;
    void setBookmark(int n, LineColumn position) override;
    void clearBookmark(int n) override;
    bool wordWrap() const override;
    void setWordWrap(bool on) override;

    // UTF-16 offset <-> Scintilla byte position, clamped to the text. An offset
    // inside a surrogate pair maps to the start of the pair.
    long positionOfOffset(int offset) const;
    int offsetOfPosition(long position) const;

private:
    long sci(unsigned int message, unsigned long wParam = 0, long lParam = 0) const;
    QString textRange(long start, long end) const;
    // What edit() does with the selection: moves it with the text, or leaves it to the
    // caller, who sets it at once (SetByCallerUndoRange: Undo selects the range replaced,
    // as if it had been the selection).
    enum class EditCaret { Moved, SetByCaller, SetByCallerUndoRange };
    // Every change of the text goes through here: one undo step that restores the
    // selection, the selection and bookmarks moved as TextBuffer moves them.
    void edit(long start, long end, const QByteArray& bytes, EditCaret caret = EditCaret::Moved);
    std::array<long, kBookmarkCount> bookmarkLines() const;
    void moveBookmarks(const std::array<long, kBookmarkCount>& lines, long firstLine,
                       long oldLastLine, long newLastLine, bool atLineStart);
    long lineOf(long position) const;
    bool startsLine(long position) const;
    void selectPositions(long start, long end);
    void onModified(int position, int type, int token);
    // UTF-16 code units from the start of long line `line` (bytes [start, end)) to
    // `position`, and the position `units` code units into it.
    long unitsIntoLongLine(long line, long start, long end, long position) const;
    long positionIntoLongLine(long line, long start, long end, long units) const;
    // The marks of long line `line`, valid from its start up to the first change.
    std::vector<std::pair<long, long>>& longLineMarks(long line, long start) const;
    // Appends the mark after the last one; false at the end of the line.
    bool addLongLineMark(long end) const;
    // The position `units` code units after `from`, walking at most to `to`.
    long walkUnits(long from, long to, long units) const;

    // The selection as last set through these operations, in our offsets and in
    // Scintilla's positions; it holds while the positions and the text stay the same.
    struct Exact {
        bool valid = false;
        int start = 0;
        int length = 0;
        long anchor = 0;
        long caret = 0;
    };
    bool exactHolds() const;
    void setExact(int start, int length, long anchor, long caret);

    // A change made here, for undo(): the selection before it, and where it
    // replaced `removed` bytes by `inserted` bytes holding `insertedLines` line ends.
    struct Step {
        long selStart;
        long selEnd;
        long start;
        long removed;
        long inserted;
        long insertedLines;
    };

    SourceEditor& m_editor;
    // Set by setModified(true): the document counts as changed whatever Scintilla's save point
    // says.
    bool m_markedModified = false;
    std::array<Bookmark, kBookmarkCount> m_bookmarks{};
    Exact m_exact;
    QMetaObject::Connection m_modifiedConnection;
    // Each change made here, by the token of its undo step.
    std::unordered_map<int, Step> m_steps;
    int m_undoneToken = 0;
    // In the last long line converted: (position, UTF-16 units from the line start)
    // of every few kilobytes, from the line start, so a conversion counts from the
    // nearest mark; the marks after a change in the line are dropped.
    mutable long m_longLine = -1;
    mutable long m_longLineStart = 0;
    mutable std::vector<std::pair<long, long>> m_longLineMarks;
};

} // namespace brelto
