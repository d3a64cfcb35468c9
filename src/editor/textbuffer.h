#pragma once

#include "editor/editorops.h"

#include <QString>
#include <array>
#include <vector>

namespace brelto {

// The editor operations over a plain string: the document of brelto-cli and tests.
class TextBuffer : public EditorOps {
public:
    explicit TextBuffer(const QString& text = {});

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
    QString clipboardText() const override { return m_clipboard; }
    void setClipboardText(const QString& text) override { m_clipboard = text; }
    Bookmark bookmark(int n) const override;
    void setBookmark(int n, LineColumn position) override;
    void clearBookmark(int n) override;
    bool wordWrap() const override;
    void setWordWrap(bool on) override;

    // Test and script helpers.
    const QString& clipboard() const { return m_clipboard; }
    void setClipboard(const QString& text) { m_clipboard = text; }
    int undoDepth() const { return int(m_undo.size()); }

private:
    // One undoable change: `removed` was replaced at `start` by `inserted`. Kept as a
    // difference, not a copy of the text, so that many edits of a large document do
    // not hold many copies of it.
    struct UndoStep {
        int start;
        QString removed;
        QString inserted;
        int selStart;
        int selLength;
    };
    // Every change goes through here: one undo step, modified set, selection and
    // bookmarks moved with the text.
    void edit(int start, int length, const QString& replacement);
    // The bare change, shared by edit() and undo(): text, line table and bookmarks.
    void replaceRange(int start, int length, const QString& replacement);
    const std::vector<int>& lineStarts() const;
    int lineLength(int index) const;
    int clampOffset(int offset) const;

    QString m_text;
    int m_selStart = 0;
    int m_selLength = 0;
    bool m_modified = false;
    bool m_wordWrap = true;
    QString m_clipboard;
    std::vector<UndoStep> m_undo;
    std::array<Bookmark, kBookmarkCount> m_bookmarks{};
    // Offsets at which the lines begin; rebuilt lazily after a change.
    mutable std::vector<int> m_lineStarts;
    mutable bool m_lineStartsValid = false;
};

} // namespace brelto
