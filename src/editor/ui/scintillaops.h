#pragma once

#include "editor/editorops.h"

#include <QMetaObject>
#include <array>
#include <unordered_map>

namespace brelto {

class SourceEditor;

// The editor operations over the window's editor. Scintilla counts UTF-8 bytes;
// every conversion between its positions and our UTF-16 offsets happens here.
// Conversions cost time in proportion to the length of one line, never of the text.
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
    // Every change of the text goes through here: one undo step that restores the
    // selection, the selection and bookmarks moved as TextBuffer moves them.
    void edit(long start, long end, const QByteArray& bytes);
    std::array<long, kBookmarkCount> bookmarkLines() const;
    void moveBookmarks(const std::array<long, kBookmarkCount>& lines, long firstLine,
                       long oldLastLine, long newLastLine, bool atLineStart);
    long lineOf(long position) const;
    bool startsLine(long position) const;
    void selectPositions(long start, long end);
    void onModified(int type, int token);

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
};

} // namespace brelto
