// The in-memory document of brelto-cli and the tests. The window's adapter over the
// editor control must give the same results for the same calls, so the rules below
// are the contract both follow:
//  - Lines are the text split at CR LF only; a lone CR or LF is an ordinary character.
//    An empty text has no lines; a text ending in CR LF has an empty last line.
//  - Every offset, length, line and column coming in is clamped to the text.
//  - A selection boundary that falls between CR and LF, or inside a surrogate pair,
//    is kept where it was put (only clamped): commands compute such offsets from
//    positions they found themselves and expect to get them back unchanged.
//  - Every change is one undo step and sets the modified flag; a change that changes
//    nothing (empty range, empty replacement) is not recorded.
#include "editor/textbuffer.h"

#include <algorithm>

namespace brelto {
namespace {

const QString kLineEnd = QStringLiteral("\r\n");

} // namespace

TextBuffer::TextBuffer(const QString& text) : m_text(text) {}

QString TextBuffer::text() const {
    return m_text;
}

void TextBuffer::setText(const QString& text) {
    edit(0, int(m_text.size()), text);
    m_selStart = 0;
    m_selLength = 0;
}

int TextBuffer::textLength() const {
    return int(m_text.size());
}

int TextBuffer::clampOffset(int offset) const {
    return std::clamp(offset, 0, textLength());
}

const std::vector<int>& TextBuffer::lineStarts() const {
    if (!m_lineStartsValid) {
        m_lineStarts.assign(1, 0);
        const QChar* t = m_text.constData();
        const int n = textLength();
        for (int i = 0; i + 1 < n; ++i) {
            if (t[i] == u'\r' && t[i + 1] == u'\n') {
                m_lineStarts.push_back(i + 2);
                ++i;
            }
        }
        m_lineStartsValid = true;
    }
    return m_lineStarts;
}

int TextBuffer::lineCount() const {
    return m_text.isEmpty() ? 0 : int(lineStarts().size());
}

int TextBuffer::lineLength(int index) const {
    const std::vector<int>& starts = lineStarts();
    const int end = index + 1 < int(starts.size()) ? starts[index + 1] - 2 : textLength();
    return end - starts[index];
}

QString TextBuffer::line(int index) const {
    if (index < 0 || index >= lineCount()) return {};
    return m_text.mid(lineStarts()[index], lineLength(index));
}

void TextBuffer::insertLine(int index, const QString& text) {
    index = std::max(index, 0);
    if (index >= lineCount()) {
        addLine(text);
        return;
    }
    edit(lineStarts()[index], 0, text + kLineEnd);
}

void TextBuffer::deleteLine(int index) {
    const int count = lineCount();
    if (index < 0 || index >= count) return;
    const std::vector<int>& starts = lineStarts();
    if (count == 1)
        edit(0, textLength(), {});
    else if (index + 1 < count) // the line and the line end after it
        edit(starts[index], starts[index + 1] - starts[index], {});
    else // the last line and the line end before it
        edit(starts[index] - 2, textLength() - starts[index] + 2, {});
}

void TextBuffer::addLine(const QString& text) {
    edit(textLength(), 0, m_text.isEmpty() ? text : kLineEnd + text);
}

int TextBuffer::selStart() const {
    return m_selStart;
}

void TextBuffer::setSelStart(int offset) {
    m_selStart = clampOffset(offset);
    m_selLength = 0;
}

int TextBuffer::selLength() const {
    return m_selLength;
}

void TextBuffer::setSelLength(int length) {
    m_selLength = std::clamp(length, 0, textLength() - m_selStart);
}

QString TextBuffer::selectedText() const {
    return m_text.mid(m_selStart, m_selLength);
}

void TextBuffer::replaceSelection(const QString& text) {
    const int start = m_selStart;
    edit(start, m_selLength, text);
    m_selStart = start + int(text.size());
    m_selLength = 0;
}

LineColumn TextBuffer::caret() const {
    return lineColumnOfOffset(m_selStart + m_selLength);
}

void TextBuffer::setCaret(LineColumn position) {
    setSelStart(offsetOfLineColumn(position));
}

LineColumn TextBuffer::lineColumnOfOffset(int offset) const {
    const int o = clampOffset(offset);
    const std::vector<int>& starts = lineStarts();
    const auto it = std::upper_bound(starts.begin(), starts.end(), o) - 1;
    return {int(it - starts.begin()) + 1, o - *it + 1};
}

int TextBuffer::offsetOfLineColumn(LineColumn position) const {
    if (m_text.isEmpty()) return 0;
    const int index = std::clamp(position.line, 1, lineCount()) - 1;
    const int column = std::clamp(position.column, 1, lineLength(index) + 1);
    return lineStarts()[index] + column - 1;
}

void TextBuffer::gotoLineCentred(int line) {
    setCaret({line, 1});
}

bool TextBuffer::modified() const {
    return m_modified;
}

void TextBuffer::setModified(bool modified) {
    m_modified = modified;
}

void TextBuffer::clearUndo() {
    m_undo.clear();
}

void TextBuffer::undo() {
    if (m_undo.empty()) return;
    UndoStep step = std::move(m_undo.back());
    m_undo.pop_back();
    replaceRange(step.start, int(step.inserted.size()), step.removed);
    m_selStart = step.selStart;
    m_selLength = step.selLength;
    m_modified = true;
}

void TextBuffer::cut() {
    if (m_selLength == 0) return;
    m_clipboard = selectedText();
    replaceSelection({});
}

void TextBuffer::copy() {
    if (m_selLength > 0) m_clipboard = selectedText();
}

void TextBuffer::paste() {
    if (!m_clipboard.isEmpty()) replaceSelection(m_clipboard);
}

void TextBuffer::selectAll() {
    select(0, textLength());
}

Bookmark TextBuffer::bookmark(int n) const {
    return n >= 0 && n < kBookmarkCount ? m_bookmarks[n] : Bookmark{};
}

void TextBuffer::setBookmark(int n, LineColumn position) {
    if (n < 0 || n >= kBookmarkCount) return;
    m_bookmarks[n] = {true, std::clamp(position.line, 1, std::max(1, lineCount())),
                      std::max(position.column, 1)};
}

void TextBuffer::clearBookmark(int n) {
    if (n >= 0 && n < kBookmarkCount) m_bookmarks[n] = {};
}

bool TextBuffer::wordWrap() const {
    return m_wordWrap;
}

void TextBuffer::setWordWrap(bool on) {
    m_wordWrap = on;
}

void TextBuffer::edit(int start, int length, const QString& replacement) {
    start = clampOffset(start);
    length = std::clamp(length, 0, textLength() - start);
    if (length == 0 && replacement.isEmpty()) return;
    m_undo.push_back({start, m_text.mid(start, length), replacement, m_selStart, m_selLength});

    // The selection moves with the text like an editor's: after the change it shifts,
    // inside a removed range it falls to the range's start.
    const int delta = int(replacement.size()) - length;
    const auto moved = [&](int p) {
        if (p <= start) return p;
        return p >= start + length ? p + delta : start;
    };
    const int selEnd = moved(m_selStart + m_selLength);
    m_selStart = moved(m_selStart);
    m_selLength = selEnd - m_selStart;

    replaceRange(start, length, replacement);
    m_modified = true;
}

void TextBuffer::replaceRange(int start, int length, const QString& replacement) {
    const bool anyBookmark = std::any_of(m_bookmarks.begin(), m_bookmarks.end(),
                                         [](const Bookmark& b) { return b.set; });
    int firstLine = 0;
    int oldLastLine = 0;
    bool insertAtLineStart = false;
    if (anyBookmark) {
        const LineColumn at = lineColumnOfOffset(start);
        firstLine = at.line;
        oldLastLine = lineColumnOfOffset(start + length).line;
        insertAtLineStart = length == 0 && at.column == 1;
    }

    if (length == int(m_text.size()))
        m_text = replacement; // shares the buffer instead of copying it
    else
        m_text.replace(start, length, replacement);
    m_lineStartsValid = false;

    if (anyBookmark) {
        // A bookmark stays on its line of text: lines after the change (and the line
        // that text was put in front of) move with it, lines that were removed hand
        // their bookmarks to the line where the change began.
        const int newLastLine = lineColumnOfOffset(start + int(replacement.size())).line;
        for (Bookmark& b : m_bookmarks) {
            if (!b.set) continue;
            if (b.line > oldLastLine || (insertAtLineStart && b.line == firstLine))
                b.line += newLastLine - oldLastLine;
            else if (b.line > firstLine)
                b.line = firstLine;
        }
    }
}

} // namespace brelto
