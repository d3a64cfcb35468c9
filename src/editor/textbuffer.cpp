#include "editor/textbuffer.h"

namespace brelto {

TextBuffer::TextBuffer(const QString& text) : m_text(text) {}
QString TextBuffer::text() const { return {}; }
void TextBuffer::setText(const QString& /*text*/) {  }
int TextBuffer::textLength() const { return 0; }
int TextBuffer::lineCount() const { return 0; }
QString TextBuffer::line(int /*index*/) const { return {}; }
void TextBuffer::insertLine(int /*index*/, const QString& /*text*/) {  }
void TextBuffer::deleteLine(int /*index*/) {  }
void TextBuffer::addLine(const QString& /*text*/) {  }
int TextBuffer::selStart() const { return 0; }
void TextBuffer::setSelStart(int /*offset*/) {  }
int TextBuffer::selLength() const { return 0; }
void TextBuffer::setSelLength(int /*length*/) {  }
QString TextBuffer::selectedText() const { return {}; }
void TextBuffer::replaceSelection(const QString& /*text*/) {  }
LineColumn TextBuffer::caret() const { return {}; }
void TextBuffer::setCaret(LineColumn /*position*/) {  }
LineColumn TextBuffer::lineColumnOfOffset(int /*offset*/) const { return {}; }
int TextBuffer::offsetOfLineColumn(LineColumn /*position*/) const { return 0; }
void TextBuffer::gotoLineCentred(int /*line*/) {  }
bool TextBuffer::modified() const { return false; }
void TextBuffer::setModified(bool /*modified*/) {  }
void TextBuffer::undo() {  }
void TextBuffer::cut() {  }
void TextBuffer::copy() {  }
void TextBuffer::paste() {  }
void TextBuffer::selectAll() {  }
Bookmark TextBuffer::bookmark(int /*n*/) const { return {}; }
void TextBuffer::setBookmark(int /*n*/, LineColumn /*position*/) {  }
void TextBuffer::clearBookmark(int /*n*/) {  }
bool TextBuffer::wordWrap() const { return false; }
void TextBuffer::setWordWrap(bool /*on*/) {  }

} // namespace brelto
