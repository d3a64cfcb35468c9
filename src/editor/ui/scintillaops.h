#pragma once

#include "editor/editorops.h"

#include <array>

namespace brelto {

class SourceEditor;

// The editor operations over the window's editor. Scintilla counts UTF-8 bytes;
// every conversion between its positions and our UTF-16 offsets happens here.
// Conversions cost time in proportion to the length of one line, never of the text.
class ScintillaOps : public EditorOps {
public:
    explicit ScintillaOps(SourceEditor& editor);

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
    void cut() override;
    void copy() override;
    void paste() override;
    void selectAll() override;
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
    // Inserts UTF-8 bytes at a byte position as one undo step.
    void insertBytes(long position, const QByteArray& bytes);
    void deleteBytes(long start, long end);

    SourceEditor& m_editor;
    // Set by setModified(true): the document counts as changed whatever Scintilla's save point
    // says.
    bool m_markedModified = false;
    std::array<Bookmark, kBookmarkCount> m_bookmarks{};
};

} // namespace brelto
