#include "editor/ui/scintillaops.h"

#include "editor/ui/sourceeditor.h"

#include <algorithm>

namespace brelto {

namespace {

constexpr unsigned long kUtf16 = QsciScintillaBase::SC_LINECHARACTERINDEX_UTF16;

// Bytes of the UTF-8 sequence that starts with `lead`; a stray byte counts alone,
// as Scintilla's own UTF-16 index counts it.
int sequenceLength(unsigned char lead) {
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

bool isContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

} // namespace

// SourceEditor keeps the UTF-16 line index every conversion here relies on.
ScintillaOps::ScintillaOps(SourceEditor& editor) : m_editor(editor) {}

long ScintillaOps::sci(unsigned int message, unsigned long wParam, long lParam) const {
    return m_editor.SendScintilla(message, wParam, lParam);
}

QString ScintillaOps::textRange(long start, long end) const {
    if (end <= start) return {};
    const auto* bytes = reinterpret_cast<const char*>(sci(
        QsciScintillaBase::SCI_GETRANGEPOINTER, static_cast<unsigned long>(start), end - start));
    return QString::fromUtf8(bytes, end - start);
}

void ScintillaOps::insertBytes(long position, const QByteArray& bytes) {
    sci(QsciScintillaBase::SCI_BEGINUNDOACTION);
    m_editor.SendScintilla(QsciScintillaBase::SCI_SETTARGETRANGE,
                           static_cast<unsigned long>(position), position);
    m_editor.SendScintilla(QsciScintillaBase::SCI_REPLACETARGET,
                           static_cast<uintptr_t>(bytes.size()), bytes.constData());
    sci(QsciScintillaBase::SCI_ENDUNDOACTION);
}

void ScintillaOps::deleteBytes(long start, long end) {
    sci(QsciScintillaBase::SCI_BEGINUNDOACTION);
    sci(QsciScintillaBase::SCI_DELETERANGE, static_cast<unsigned long>(start), end - start);
    sci(QsciScintillaBase::SCI_ENDUNDOACTION);
}

// ---- conversions ----

long ScintillaOps::positionOfOffset(int offset) const {
    if (offset <= 0) return 0;
    const long bytes = sci(QsciScintillaBase::SCI_GETLENGTH);
    if (offset >= textLength()) return bytes;
    const long line = sci(QsciScintillaBase::SCI_LINEFROMINDEXPOSITION,
                          static_cast<unsigned long>(offset), kUtf16);
    const long start =
        sci(QsciScintillaBase::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
    const long end =
        sci(QsciScintillaBase::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line + 1));
    const long startIndex =
        sci(QsciScintillaBase::SCI_INDEXPOSITIONFROMLINE, static_cast<unsigned long>(line), kUtf16);
    const long endIndex = sci(QsciScintillaBase::SCI_INDEXPOSITIONFROMLINE,
                              static_cast<unsigned long>(line + 1), kUtf16);
    const auto* p = reinterpret_cast<const unsigned char*>(sci(
        QsciScintillaBase::SCI_GETRANGEPOINTER, static_cast<unsigned long>(start), end - start));
    const long n = end - start;
    const long wanted = offset - startIndex;
    // Walk the line from whichever end is nearer, so a long line costs half as much.
    if (wanted <= (endIndex - startIndex) / 2) {
        long i = 0;
        long units = 0;
        while (units < wanted && i < n) {
            const int len = sequenceLength(p[i]);
            const int u = len == 4 ? 2 : 1;
            if (units + u > wanted) break; // inside a surrogate pair: stay before it
            i += len;
            units += u;
        }
        return start + i;
    }
    long j = n;
    long remaining = (endIndex - startIndex) - wanted;
    while (remaining > 0 && j > 0) {
        long k = j - 1;
        while (k > 0 && j - k < 4 && isContinuation(p[k]))
            --k;
        if (sequenceLength(p[k]) != j - k) k = j - 1; // a stray byte counts alone
        remaining -= j - k == 4 ? 2 : 1;
        j = k;
    }
    return start + j; // remaining < 0: the offset was inside the pair just passed
}

int ScintillaOps::offsetOfPosition(long position) const {
    const long bytes = sci(QsciScintillaBase::SCI_GETLENGTH);
    position = std::clamp(position, 0L, bytes);
    const long line =
        sci(QsciScintillaBase::SCI_LINEFROMPOSITION, static_cast<unsigned long>(position));
    const long start =
        sci(QsciScintillaBase::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
    const long end =
        sci(QsciScintillaBase::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line + 1));
    if (position - start <= end - position) {
        return int(sci(QsciScintillaBase::SCI_INDEXPOSITIONFROMLINE,
                       static_cast<unsigned long>(line), kUtf16) +
                   sci(QsciScintillaBase::SCI_COUNTCODEUNITS, static_cast<unsigned long>(start),
                       position));
    }
    return int(
        sci(QsciScintillaBase::SCI_INDEXPOSITIONFROMLINE, static_cast<unsigned long>(line + 1),
            kUtf16) -
        sci(QsciScintillaBase::SCI_COUNTCODEUNITS, static_cast<unsigned long>(position), end));
}

// ---- whole text and lines ----

QString ScintillaOps::text() const {
    return textRange(0, sci(QsciScintillaBase::SCI_GETLENGTH));
}

void ScintillaOps::setText(const QString& text) {
    // Bookmarks keep their line numbers across a whole-text replacement.
    std::array<int, kBookmarkCount> lines{};
    for (int n = 0; n < kBookmarkCount; ++n)
        lines[size_t(n)] = m_bookmarks[size_t(n)].set ? m_editor.bookmarkMarkerLine(n) : 0;

    const QByteArray bytes = text.toUtf8();
    sci(QsciScintillaBase::SCI_BEGINUNDOACTION);
    sci(QsciScintillaBase::SCI_CLEARALL);
    m_editor.SendScintilla(QsciScintillaBase::SCI_APPENDTEXT, static_cast<uintptr_t>(bytes.size()),
                           bytes.constData());
    sci(QsciScintillaBase::SCI_ENDUNDOACTION);
    sci(QsciScintillaBase::SCI_GOTOPOS, 0);

    for (int n = 0; n < kBookmarkCount; ++n) {
        if (lines[size_t(n)] > 0) m_editor.showBookmarkMarker(n, lines[size_t(n)]);
    }
}

int ScintillaOps::textLength() const {
    const long lines = sci(QsciScintillaBase::SCI_GETLINECOUNT);
    return int(sci(QsciScintillaBase::SCI_INDEXPOSITIONFROMLINE, static_cast<unsigned long>(lines),
                   kUtf16));
}

int ScintillaOps::lineCount() const {
    if (sci(QsciScintillaBase::SCI_GETLENGTH) == 0) return 0;
    return int(sci(QsciScintillaBase::SCI_GETLINECOUNT));
}

QString ScintillaOps::line(int index) const {
    if (index < 0 || index >= lineCount()) return {};
    const long start =
        sci(QsciScintillaBase::SCI_POSITIONFROMLINE, static_cast<unsigned long>(index));
    const long end =
        sci(QsciScintillaBase::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(index));
    return textRange(start, end);
}

void ScintillaOps::insertLine(int index, const QString& text) {
    const int count = lineCount();
    if (index >= count) return addLine(text);
    index = std::max(index, 0);
    insertBytes(sci(QsciScintillaBase::SCI_POSITIONFROMLINE, static_cast<unsigned long>(index)),
                text.toUtf8() + "\r\n");
}

void ScintillaOps::deleteLine(int index) {
    const int count = lineCount();
    if (index < 0 || index >= count) return;
    if (index + 1 < count) {
        // The line and the line end after it.
        deleteBytes(
            sci(QsciScintillaBase::SCI_POSITIONFROMLINE, static_cast<unsigned long>(index)),
            sci(QsciScintillaBase::SCI_POSITIONFROMLINE, static_cast<unsigned long>(index + 1)));
    } else if (index > 0) {
        // The last line and the line end before it.
        deleteBytes(
            sci(QsciScintillaBase::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(index - 1)),
            sci(QsciScintillaBase::SCI_GETLENGTH));
    } else {
        deleteBytes(0, sci(QsciScintillaBase::SCI_GETLENGTH));
    }
}

void ScintillaOps::addLine(const QString& text) {
    const long end = sci(QsciScintillaBase::SCI_GETLENGTH);
    insertBytes(end, end == 0 ? text.toUtf8() : "\r\n" + text.toUtf8());
}

// ---- selection ----

int ScintillaOps::selStart() const {
    return offsetOfPosition(sci(QsciScintillaBase::SCI_GETSELECTIONSTART));
}

void ScintillaOps::setSelStart(int offset) {
    const long position = positionOfOffset(offset);
    sci(QsciScintillaBase::SCI_SETSEL, static_cast<unsigned long>(position), position);
}

int ScintillaOps::selLength() const {
    return offsetOfPosition(sci(QsciScintillaBase::SCI_GETSELECTIONEND)) - selStart();
}

void ScintillaOps::setSelLength(int length) {
    const long start = sci(QsciScintillaBase::SCI_GETSELECTIONSTART);
    const int startOffset = offsetOfPosition(start);
    const int endOffset = startOffset + std::clamp(length, 0, textLength() - startOffset);
    sci(QsciScintillaBase::SCI_SETSEL, static_cast<unsigned long>(start),
        positionOfOffset(endOffset));
}

QString ScintillaOps::selectedText() const {
    return textRange(sci(QsciScintillaBase::SCI_GETSELECTIONSTART),
                     sci(QsciScintillaBase::SCI_GETSELECTIONEND));
}

void ScintillaOps::replaceSelection(const QString& text) {
    // Through the target rather than SCI_REPLACESEL: the text lands exactly at
    // selStart(), never padded out to a caret standing in virtual space.
    const long start = sci(QsciScintillaBase::SCI_GETSELECTIONSTART);
    const long end = sci(QsciScintillaBase::SCI_GETSELECTIONEND);
    const QByteArray bytes = text.toUtf8();
    sci(QsciScintillaBase::SCI_BEGINUNDOACTION);
    m_editor.SendScintilla(QsciScintillaBase::SCI_SETTARGETRANGE, static_cast<unsigned long>(start),
                           end);
    m_editor.SendScintilla(QsciScintillaBase::SCI_REPLACETARGET,
                           static_cast<uintptr_t>(bytes.size()), bytes.constData());
    sci(QsciScintillaBase::SCI_ENDUNDOACTION);
    const long after = start + bytes.size();
    sci(QsciScintillaBase::SCI_SETSEL, static_cast<unsigned long>(after), after);
}

// ---- caret and lines/columns ----

LineColumn ScintillaOps::caret() const {
    const long position = sci(QsciScintillaBase::SCI_GETCURRENTPOS);
    const long line =
        sci(QsciScintillaBase::SCI_LINEFROMPOSITION, static_cast<unsigned long>(position));
    const int offset = offsetOfPosition(position);
    const long lineIndex =
        sci(QsciScintillaBase::SCI_INDEXPOSITIONFROMLINE, static_cast<unsigned long>(line), kUtf16);
    // A caret beyond the end of its line (virtual space) reports the column it shows.
    const long virtualSpace =
        sci(QsciScintillaBase::SCI_GETSELECTIONNCARETVIRTUALSPACE,
            static_cast<unsigned long>(sci(QsciScintillaBase::SCI_GETMAINSELECTION)));
    return {int(line) + 1, int(offset - lineIndex + virtualSpace) + 1};
}

void ScintillaOps::setCaret(LineColumn position) {
    setSelStart(offsetOfLineColumn(position));
}

LineColumn ScintillaOps::lineColumnOfOffset(int offset) const {
    offset = std::clamp(offset, 0, textLength());
    const long line = sci(QsciScintillaBase::SCI_LINEFROMINDEXPOSITION,
                          static_cast<unsigned long>(offset), kUtf16);
    const long lineIndex =
        sci(QsciScintillaBase::SCI_INDEXPOSITIONFROMLINE, static_cast<unsigned long>(line), kUtf16);
    return {int(line) + 1, int(offset - lineIndex) + 1};
}

int ScintillaOps::offsetOfLineColumn(LineColumn position) const {
    const int count = lineCount();
    if (count == 0) return 0;
    const long line = std::clamp(position.line, 1, count) - 1;
    const long start =
        sci(QsciScintillaBase::SCI_INDEXPOSITIONFROMLINE, static_cast<unsigned long>(line), kUtf16);
    const long next = sci(QsciScintillaBase::SCI_INDEXPOSITIONFROMLINE,
                          static_cast<unsigned long>(line + 1), kUtf16);
    // Line ends are ASCII: their bytes are their code units.
    const long eol =
        sci(QsciScintillaBase::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line + 1)) -
        sci(QsciScintillaBase::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line));
    const long length = next - start - eol;
    return int(start + std::clamp(long(position.column), 1L, length + 1) - 1);
}

void ScintillaOps::gotoLineCentred(int line) {
    const int count = std::max(lineCount(), 1);
    const long index = std::clamp(line, 1, count) - 1;
    sci(QsciScintillaBase::SCI_GOTOLINE, static_cast<unsigned long>(index));
    const long visible =
        sci(QsciScintillaBase::SCI_VISIBLEFROMDOCLINE, static_cast<unsigned long>(index));
    const long onScreen = sci(QsciScintillaBase::SCI_LINESONSCREEN);
    sci(QsciScintillaBase::SCI_SETFIRSTVISIBLELINE,
        static_cast<unsigned long>(std::max(0L, visible - onScreen / 2)));
}

// ---- modified flag, undo, clipboard ----

bool ScintillaOps::modified() const {
    return m_markedModified || m_editor.isModified();
}

void ScintillaOps::setModified(bool modified) {
    m_markedModified = modified;
    if (!modified) sci(QsciScintillaBase::SCI_SETSAVEPOINT);
}

void ScintillaOps::undo() {
    m_editor.undo();
}
void ScintillaOps::cut() {
    m_editor.cut();
}
void ScintillaOps::copy() {
    m_editor.copy();
}
void ScintillaOps::paste() {
    m_editor.paste();
}
// The caret goes to the end of the text, as after selecting with the keyboard.
void ScintillaOps::selectAll() {
    sci(QsciScintillaBase::SCI_SETSEL, 0, sci(QsciScintillaBase::SCI_GETLENGTH));
}

// ---- bookmarks and wrap ----

Bookmark ScintillaOps::bookmark(int n) const {
    if (n < 0 || n >= kBookmarkCount || !m_bookmarks[size_t(n)].set) return {};
    Bookmark mark = m_bookmarks[size_t(n)];
    // The marker moves with edits; the line it is on now is the bookmark's line.
    if (const int line = m_editor.bookmarkMarkerLine(n); line > 0) mark.line = line;
    return mark;
}

void ScintillaOps::setBookmark(int n, LineColumn position) {
    if (n < 0 || n >= kBookmarkCount) return;
    const int line = std::clamp(position.line, 1, std::max(lineCount(), 1));
    m_bookmarks[size_t(n)] = {true, line, std::max(position.column, 1)};
    m_editor.showBookmarkMarker(n, line);
}

void ScintillaOps::clearBookmark(int n) {
    if (n < 0 || n >= kBookmarkCount) return;
    m_bookmarks[size_t(n)] = {};
    m_editor.showBookmarkMarker(n, 0);
}

bool ScintillaOps::wordWrap() const {
    return m_editor.wrapMode() != QsciScintilla::WrapNone;
}

void ScintillaOps::setWordWrap(bool on) {
    m_editor.setWrapMode(on ? QsciScintilla::WrapWord : QsciScintilla::WrapNone);
}

} // namespace brelto
