/*
 * Holds a document as one string with a selection given by start and length, and works out lines,
 * columns and the caret from these on demand. Edits go through change(), which stores the whole
 * text before it is altered, so undo() steps back one edit at a time. Offsets and the index of
 * line(), insertLine() and deleteLine() count from 0, but the line and column of a LineColumn
 * count from 1.
 */
#pragma once

#include "editor/editorops.h"

#include <QStringList>
#include <array>
#include <vector>

namespace brelto::test {

// A small in-memory editor for the document tests. Like the real editor, every
// change of the text marks the document modified and can be undone.
class FakeEditor : public EditorOps {
public:
    QString text() const override { return m_text; }
    void setText(const QString& text) override {
        // Has to come before the assignment, since it stores m_text as it still is; afterwards
        // undo() would bring back the new text.
        change();
        m_text = text;
        m_selStart = m_selLength = 0;
    }
    int textLength() const override { return int(m_text.size()); }

    int lineCount() const override { return int(lines().size()); }
    QString line(int index) const override { return lines().value(index); }
    void insertLine(int index, const QString& text) override {
        QStringList l = lines();
        // An index out of range goes to the nearest end. Empty text counts as one empty line, so
        // addLine("a") on it gives "\r\na".
        l.insert(qBound(0, index, int(l.size())), text);
        setLines(l);
    }
    void deleteLine(int index) override {
        QStringList l = lines();
        if (index >= 0 && index < l.size()) l.removeAt(index);
        setLines(l);
    }
    void addLine(const QString& text) override { insertLine(lineCount(), text); }

    int selStart() const override { return m_selStart; }
    void setSelStart(int offset) override {
        m_selStart = qBound(0, offset, textLength());
        m_selLength = 0;
    }
    int selLength() const override { return m_selLength; }
    void setSelLength(int length) override {
        // Limited to what follows m_selStart, so the start is set first; setSelStart() also drops
        // any earlier length.
        m_selLength = qBound(0, length, textLength() - m_selStart);
    }
    QString selectedText() const override { return m_text.mid(m_selStart, m_selLength); }
    void replaceSelection(const QString& text) override {
        change();
        m_text.replace(m_selStart, m_selLength, text);
        m_selStart += int(text.size());
        m_selLength = 0;
    }

    LineColumn caret() const override { return lineColumnOfOffset(m_selStart + m_selLength); }
    void setCaret(LineColumn position) override { setSelStart(offsetOfLineColumn(position)); }
    LineColumn lineColumnOfOffset(int offset) const override {
        const QString before = m_text.left(qBound(0, offset, textLength()));
        const int lineStart = int(before.lastIndexOf(u'\n')) + 1;
        return {int(before.count(u'\n')) + 1, int(before.size()) - lineStart + 1};
    }
    int offsetOfLineColumn(LineColumn position) const override {
        int offset = 0;
        for (int l = 1; l < position.line && offset < textLength(); ++l)
            offset = int(m_text.indexOf(u'\n', offset)) + 1;
        return qBound(0, offset + position.column - 1, textLength());
    }
    void gotoLineCentred(int line) override { setCaret({line, 1}); }

    bool modified() const override { return m_modified; }
    void setModified(bool modified) override { m_modified = modified; }

    void undo() override {
        if (m_undo.empty()) return;
        m_text = m_undo.back();
        m_undo.pop_back();
        m_selStart = m_selLength = 0;
        m_modified = true;
    }
    void cut() override {}
    void copy() override {}
    void paste() override {}
    void selectAll() override { select(0, textLength()); }

    Bookmark bookmark(int n) const override { return m_bookmarks.at(size_t(n)); }
    void setBookmark(int n, LineColumn position) override {
        // at() throws for a number outside the array, and a negative one turns into a huge size_t
        // and throws too.
        m_bookmarks.at(size_t(n)) = {true, position.line, position.column};
    }
    void clearBookmark(int n) override { m_bookmarks.at(size_t(n)) = {}; }

    bool wordWrap() const override { return m_wordWrap; }
    void setWordWrap(bool on) override { m_wordWrap = on; }

private:
    QStringList lines() const { return m_text.split(QStringLiteral("\r\n")); }
    void setLines(const QStringList& l) {
        change();
        m_text = l.join(QStringLiteral("\r\n"));
    }
    void change() {
        m_undo.push_back(m_text);
        m_modified = true;
    }

    QString m_text;
    int m_selStart = 0;
    int m_selLength = 0;
    bool m_modified = false;
    bool m_wordWrap = true;
    std::vector<QString> m_undo;
    std::array<Bookmark, kBookmarkCount> m_bookmarks{};
};

} // namespace brelto::test
