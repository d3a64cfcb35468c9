#include "editor/ui/scintillaops.h"

#include "editor/ui/sourceeditor.h"

#include <QClipboard>
#include <QGuiApplication>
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

// A line longer than this is converted through marks kMarkBytes apart.
constexpr long kLongLineBytes = 16 * 1024;
constexpr long kMarkBytes = 2048;

// Undo tokens are unique across adapters, which may share an editor.
int nextUndoToken() {
    static int token = 0;
    return ++token;
}

// The bytes of `text` as toUtf8() gives them, in a buffer of about their own size:
// toUtf8() sets aside three bytes for each character, tens of megabytes for a whole
// document, at the moment Scintilla makes its own copy. Converted in pieces that never
// split a surrogate pair, so each piece converts as it would inside the whole.
QByteArray utf8Of(QStringView text) {
    qsizetype size = 0;
    for (const QChar c : text)
        size += c.unicode() < 0x80 ? 1 : c.unicode() < 0x800 ? 2 : c.isSurrogate() ? 2 : 3;
    QByteArray bytes;
    bytes.reserve(size);
    constexpr qsizetype kPiece = 64 * 1024;
    for (qsizetype at = 0; at < text.size();) {
        qsizetype end = std::min(at + kPiece, text.size());
        if (end < text.size() && text[end - 1].isHighSurrogate() && text[end].isLowSurrogate())
            ++end;
        bytes += text.sliced(at, end - at).toUtf8();
        at = end;
    }
    return bytes;
}

} // namespace

// SourceEditor keeps the UTF-16 line index every conversion here relies on.
ScintillaOps::ScintillaOps(SourceEditor& editor) : m_editor(editor) {
    m_modifiedConnection =
        QObject::connect(&editor, &QsciScintillaBase::SCN_MODIFIED, &editor,
                         [this](int position, int type, const char*, int, int, int, int, int,
                                int token, int) { onModified(position, type, token); });
}

ScintillaOps::~ScintillaOps() {
    QObject::disconnect(m_modifiedConnection);
}

void ScintillaOps::onModified(int position, int type, int token) {
    // The editor reports changes just before they happen (see SourceEditor).
    if (type & (QsciScintillaBase::SC_MOD_BEFOREINSERT | QsciScintillaBase::SC_MOD_BEFOREDELETE)) {
        m_exact.valid = false;
        // The text before the change stays, and with it the marks up to it.
        if (position < m_longLineStart)
            m_longLine = -1;
        else
            while (!m_longLineMarks.empty() && m_longLineMarks.back().first > position)
                m_longLineMarks.pop_back();
    }
    if ((type & QsciScintillaBase::SC_MOD_CONTAINER) &&
        (type & QsciScintillaBase::SC_PERFORMED_UNDO))
        m_undoneToken = token;
}

long ScintillaOps::sci(unsigned int message, unsigned long wParam, long lParam) const {
    return m_editor.SendScintilla(message, wParam, lParam);
}

QString ScintillaOps::textRange(long start, long end) const {
    if (end <= start) return {};
    const auto* bytes = reinterpret_cast<const char*>(sci(
        QsciScintillaBase::SCI_GETRANGEPOINTER, static_cast<unsigned long>(start), end - start));
    return QString::fromUtf8(bytes, end - start);
}

void ScintillaOps::selectPositions(long start, long end) {
    // A caret at the very start, in a view at the top left, needs no move: Scintilla
    // would still lay out the whole first line to scroll it into view, which takes
    // seconds for a minified page of megabytes on one line.
    if (start == 0 && end == 0 && sci(QsciScintillaBase::SCI_GETANCHOR) == 0 &&
        sci(QsciScintillaBase::SCI_GETCURRENTPOS) == 0 &&
        sci(QsciScintillaBase::SCI_GETSELECTIONS) == 1 &&
        sci(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE) == 0 &&
        sci(QsciScintillaBase::SCI_GETXOFFSET) == 0)
        return;
    sci(QsciScintillaBase::SCI_SETSEL, static_cast<unsigned long>(start), end);
}

std::array<long, kBookmarkCount> ScintillaOps::bookmarkLines() const {
    std::array<long, kBookmarkCount> lines{};
    for (int n = 0; n < kBookmarkCount; ++n)
        lines[size_t(n)] = m_bookmarks[size_t(n)].set ? m_editor.bookmarkMarkerLine(n) - 1 : -1;
    return lines;
}

// Bookmarks stay on their line of text: lines after a change (and the line text
// was put in front of) move with it; removed lines hand theirs to the line where
// the change began. Scintilla's markers differ when a replacement starts a line,
// and on undo, so we place them ourselves. Lines count from 0 here.
void ScintillaOps::moveBookmarks(const std::array<long, kBookmarkCount>& lines, long firstLine,
                                 long oldLastLine, long newLastLine, bool atLineStart) {
    for (int n = 0; n < kBookmarkCount; ++n) {
        long line = lines[size_t(n)];
        if (line < 0) continue;
        if (line > oldLastLine || (atLineStart && line == firstLine))
            line += newLastLine - oldLastLine;
        else if (line > firstLine)
            line = firstLine;
        m_editor.showBookmarkMarker(n, int(line) + 1);
    }
}

long ScintillaOps::lineOf(long position) const {
    return sci(QsciScintillaBase::SCI_LINEFROMPOSITION, static_cast<unsigned long>(position));
}

bool ScintillaOps::startsLine(long position) const {
    return position == sci(QsciScintillaBase::SCI_POSITIONFROMLINE,
                           static_cast<unsigned long>(lineOf(position)));
}

void ScintillaOps::edit(long start, long end, const QByteArray& bytes, EditCaret caret) {
    if (start == end && bytes.isEmpty()) return; // nothing changes: no undo step, the flag stays

    const auto marks = bookmarkLines();
    const long firstLine = lineOf(start);
    const long oldLastLine = lineOf(end);
    const bool atLineStart = start == end && startsLine(start);
    const bool undoRange = caret == EditCaret::SetByCallerUndoRange;
    const long selStart = undoRange ? start : sci(QsciScintillaBase::SCI_GETSELECTIONSTART);
    const long selEnd = undoRange ? end : sci(QsciScintillaBase::SCI_GETSELECTIONEND);

    sci(QsciScintillaBase::SCI_BEGINUNDOACTION);
    m_editor.SendScintilla(QsciScintillaBase::SCI_SETTARGETRANGE, static_cast<unsigned long>(start),
                           end);
    m_editor.SendScintilla(QsciScintillaBase::SCI_REPLACETARGET,
                           static_cast<uintptr_t>(bytes.size()), bytes.constData());
    // Names the step for undo(). After the text change, not before: Scintilla
    // announces leaving the save point only from a text change.
    const int token = nextUndoToken();
    sci(QsciScintillaBase::SCI_ADDUNDOACTION, static_cast<unsigned long>(token), 0L);
    sci(QsciScintillaBase::SCI_ENDUNDOACTION);
    m_editor.refreshLineNumberWidth();

    const long newLastLine = lineOf(start + bytes.size());
    m_steps[token] = {selStart, selEnd, start, end - start, bytes.size(), newLastLine - firstLine};

    // The selection moves with the text: after the change it shifts, inside the
    // replaced range it falls to the range's start. A caller that sets it anyway does so
    // itself: a selection of the new text in between would hand it all to the
    // desktop's selection.
    if (caret == EditCaret::Moved) {
        const long delta = bytes.size() - (end - start);
        const auto moved = [&](long p) { return p <= start ? p : p >= end ? p + delta : start; };
        const long newStart = moved(selStart);
        const long newEnd = moved(selEnd);
        if (sci(QsciScintillaBase::SCI_GETSELECTIONSTART) != newStart ||
            sci(QsciScintillaBase::SCI_GETSELECTIONEND) != newEnd)
            selectPositions(newStart, newEnd);
    }

    moveBookmarks(marks, firstLine, oldLastLine, newLastLine, atLineStart);
}

bool ScintillaOps::exactHolds() const {
    return m_exact.valid && sci(QsciScintillaBase::SCI_GETANCHOR) == m_exact.anchor &&
           sci(QsciScintillaBase::SCI_GETCURRENTPOS) == m_exact.caret &&
           sci(QsciScintillaBase::SCI_GETSELECTIONS) == 1;
}

void ScintillaOps::setExact(int start, int length, long anchor, long caret) {
    m_exact = {true, start, length, anchor, caret};
}

// ---- conversions ----

std::vector<std::pair<long, long>>& ScintillaOps::longLineMarks(long line, long start) const {
    if (line != m_longLine || start != m_longLineStart || m_longLineMarks.empty()) {
        m_longLine = line;
        m_longLineStart = start;
        m_longLineMarks.assign(1, {start, 0});
    }
    return m_longLineMarks;
}

bool ScintillaOps::addLongLineMark(long end) const {
    const auto [from, units] = m_longLineMarks.back();
    long next = from + kMarkBytes;
    if (next >= end) return false;
    // On a character's first byte (a stray byte counts alone, as Scintilla counts it).
    for (int i = 0; i < 3 && next < end &&
                    isContinuation(static_cast<unsigned char>(
                        sci(QsciScintillaBase::SCI_GETCHARAT, static_cast<unsigned long>(next))));
         ++i)
        ++next;
    m_longLineMarks.emplace_back(next, units + sci(QsciScintillaBase::SCI_COUNTCODEUNITS,
                                                   static_cast<unsigned long>(from), next));
    return true;
}

long ScintillaOps::unitsIntoLongLine(long line, long start, long end, long position) const {
    auto& marks = longLineMarks(line, start);
    // Near the line end, counting back from it beats adding marks up to the position;
    // elsewhere the marks are worth their one pass, since the next conversion is
    // near.
    if (marks.back().first + kMarkBytes < position && end - position <= kMarkBytes) return -1;
    while (marks.back().first + kMarkBytes <= position && addLongLineMark(end)) {
    }
    const auto mark = std::prev(
        std::upper_bound(marks.begin(), marks.end(), position,
                         [](long p, const std::pair<long, long>& m) { return p < m.first; }));
    return mark->second + sci(QsciScintillaBase::SCI_COUNTCODEUNITS,
                              static_cast<unsigned long>(mark->first), position);
}

long ScintillaOps::positionIntoLongLine(long line, long start, long end, long units) const {
    auto& marks = longLineMarks(line, start);
    while (marks.back().second < units && addLongLineMark(end)) {
    }
    const auto mark = std::prev(
        std::upper_bound(marks.begin(), marks.end(), units,
                         [](long u, const std::pair<long, long>& m) { return u < m.second; }));
    return walkUnits(mark->first, end, units - mark->second);
}

long ScintillaOps::walkUnits(long from, long to, long wanted) const {
    // A mark's span holds at most kMarkBytes plus a character.
    const long n = std::min(to - from, wanted * 4 + 4);
    const auto* p = reinterpret_cast<const unsigned char*>(
        sci(QsciScintillaBase::SCI_GETRANGEPOINTER, static_cast<unsigned long>(from), n));
    long i = 0;
    long units = 0;
    while (units < wanted && i < n) {
        const int len = sequenceLength(p[i]);
        const int u = len == 4 ? 2 : 1;
        if (units + u > wanted) break; // inside a surrogate pair: stay before it
        i += len;
        units += u;
    }
    return from + i;
}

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
    const long n = end - start;
    const long wanted = offset - startIndex;
    if (n > kLongLineBytes) {
        const auto& marks = longLineMarks(line, start);
        // Unless the line end is near and the marks are not.
        if (marks.back().second + kMarkBytes >= wanted || endIndex - offset > kMarkBytes)
            return positionIntoLongLine(line, start, end, wanted);
    } else if (wanted <= (endIndex - startIndex) / 2) {
        // Walk the line from whichever end is nearer, so a long line costs half as much.
        return walkUnits(start, end, wanted);
    }
    const auto* p = reinterpret_cast<const unsigned char*>(sci(
        QsciScintillaBase::SCI_GETRANGEPOINTER, static_cast<unsigned long>(start), end - start));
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
    if (end - start > kLongLineBytes) {
        const long units = unitsIntoLongLine(line, start, end, position);
        if (units >= 0)
            return int(sci(QsciScintillaBase::SCI_INDEXPOSITIONFROMLINE,
                           static_cast<unsigned long>(line), kUtf16) +
                       units);
    } else if (position - start <= end - position) {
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

namespace {
// A first line longer than this (in bytes) is not laid out when a text is set.
constexpr long kLongFirstLine = 64 * 1024;
} // namespace

void ScintillaOps::setText(const QString& text) {
    edit(0, sci(QsciScintillaBase::SCI_GETLENGTH), text.toUtf8(), EditCaret::SetByCaller);
    // The caret to the start and the view to the top left. Scintilla's own ways
    // (go to, choose the caret's x for moves up and down) lay out the whole first
    // line to find the caret's x: seconds for a minified page of megabytes on one
    // line, where there is no line to move to anyway.
    sci(QsciScintillaBase::SCI_SETEMPTYSELECTION, 0);
    sci(QsciScintillaBase::SCI_SETFIRSTVISIBLELINE, 0);
    sci(QsciScintillaBase::SCI_SETXOFFSET, 0);
    if (sci(QsciScintillaBase::SCI_GETLINEENDPOSITION, 0) < kLongFirstLine)
        sci(QsciScintillaBase::SCI_CHOOSECARETX);
    setExact(0, 0, 0, 0);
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
    index = std::max(index, 0);
    if (index >= lineCount()) return addLine(text);
    const long at = sci(QsciScintillaBase::SCI_POSITIONFROMLINE, static_cast<unsigned long>(index));
    edit(at, at, text.toUtf8() + "\r\n");
}

void ScintillaOps::deleteLine(int index) {
    const int count = lineCount();
    if (index < 0 || index >= count) return;
    const auto lineStart = [this](long i) {
        return sci(QsciScintillaBase::SCI_POSITIONFROMLINE, static_cast<unsigned long>(i));
    };
    if (index + 1 < count) // the line and the line end after it
        edit(lineStart(index), lineStart(index + 1), {});
    else if (index > 0) // the last line and the line end before it
        edit(sci(QsciScintillaBase::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(index - 1)),
             sci(QsciScintillaBase::SCI_GETLENGTH), {});
    else
        edit(0, sci(QsciScintillaBase::SCI_GETLENGTH), {});
}

void ScintillaOps::addLine(const QString& text) {
    const long end = sci(QsciScintillaBase::SCI_GETLENGTH);
    edit(end, end, end == 0 ? text.toUtf8() : "\r\n" + text.toUtf8());
}

// ---- selection ----

int ScintillaOps::selStart() const {
    if (exactHolds()) return m_exact.start;
    return offsetOfPosition(sci(QsciScintillaBase::SCI_GETSELECTIONSTART));
}

void ScintillaOps::setSelStart(int offset) {
    offset = std::clamp(offset, 0, textLength());
    const long position = positionOfOffset(offset);
    selectPositions(position, position);
    setExact(offset, 0, position, position);
}

int ScintillaOps::selLength() const {
    if (exactHolds()) return m_exact.length;
    return offsetOfPosition(sci(QsciScintillaBase::SCI_GETSELECTIONEND)) - selStart();
}

void ScintillaOps::setSelLength(int length) {
    const int start = selStart();
    const long startPosition = sci(QsciScintillaBase::SCI_GETSELECTIONSTART);
    const int end = start + std::clamp(length, 0, textLength() - start);
    const long endPosition = positionOfOffset(end);
    selectPositions(startPosition, endPosition);
    setExact(start, end - start, startPosition, endPosition);
}

QString ScintillaOps::selectedText() const {
    const long start = sci(QsciScintillaBase::SCI_GETSELECTIONSTART);
    long end = sci(QsciScintillaBase::SCI_GETSELECTIONEND);
    if (!exactHolds()) return textRange(start, end);
    // A boundary inside a surrogate pair: Scintilla's selection stops before the
    // pair, the text we return has the half that lies inside.
    const int skip = m_exact.start - offsetOfPosition(start);
    const int endOffset = m_exact.start + m_exact.length;
    if (endOffset > offsetOfPosition(end) && end < sci(QsciScintillaBase::SCI_GETLENGTH))
        end = sci(QsciScintillaBase::SCI_POSITIONAFTER, static_cast<unsigned long>(end));
    return textRange(start, end).mid(skip, m_exact.length);
}

void ScintillaOps::replaceSelection(const QString& text) {
    // Through the target rather than SCI_REPLACESEL: the text lands exactly at
    // selStart(), never padded out to a caret standing in virtual space.
    const long start = sci(QsciScintillaBase::SCI_GETSELECTIONSTART);
    const int startOffset = offsetOfPosition(start);
    const QByteArray bytes = utf8Of(text);
    edit(start, sci(QsciScintillaBase::SCI_GETSELECTIONEND), bytes, EditCaret::SetByCaller);
    const long after = start + bytes.size();
    selectPositions(after, after);
    setExact(startOffset + int(text.size()), 0, after, after);
}

void ScintillaOps::replaceSpan(int start, int length, QStringView text) {
    // The range as select() makes it, without selecting it: Scintilla would copy a
    // selection to the desktop's selection, a whole document for a check.
    const int total = textLength();
    start = std::clamp(start, 0, total);
    const int end = start + std::clamp(length, 0, total - start);
    const long startPosition = positionOfOffset(start);
    const long endPosition = positionOfOffset(end);
    const int startOffset = offsetOfPosition(startPosition);
    const QByteArray bytes = utf8Of(text);
    edit(startPosition, endPosition, bytes, EditCaret::SetByCallerUndoRange);
    const long after = startPosition + bytes.size();
    selectPositions(after, after);
    setExact(startOffset + int(text.size()), 0, after, after);
}

// ---- caret and lines/columns ----

LineColumn ScintillaOps::caret() const {
    if (exactHolds()) return lineColumnOfOffset(m_exact.start + m_exact.length);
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
    setCaret({line, 1});
    const long index = sci(QsciScintillaBase::SCI_LINEFROMPOSITION,
                           static_cast<unsigned long>(sci(QsciScintillaBase::SCI_GETCURRENTPOS)));
    const long visible =
        sci(QsciScintillaBase::SCI_VISIBLEFROMDOCLINE, static_cast<unsigned long>(index));
    const long onScreen = sci(QsciScintillaBase::SCI_LINESONSCREEN);
    sci(QsciScintillaBase::SCI_SETFIRSTVISIBLELINE,
        static_cast<unsigned long>(std::max(0L, visible - onScreen / 2)));
}

// ---- modified flag, undo, clipboard ----

bool ScintillaOps::modified() const {
    return m_markedModified || sci(QsciScintillaBase::SCI_GETMODIFY) != 0;
}

void ScintillaOps::setModified(bool modified) {
    m_markedModified = modified;
    if (!modified) sci(QsciScintillaBase::SCI_SETSAVEPOINT);
}

void ScintillaOps::undo() {
    const auto marks = bookmarkLines();
    m_undoneToken = 0;
    m_editor.undo();
    m_editor.refreshLineNumberWidth();
    // A step made through these operations gets its selection back, and its
    // bookmarks move as for the reverse change; after a step the user typed the
    // caret stays where Scintilla puts it.
    const auto step = m_steps.find(m_undoneToken);
    if (step == m_steps.end()) return;
    const Step& s = step->second;
    selectPositions(s.selStart, s.selEnd);
    const long firstLine = lineOf(s.start);
    moveBookmarks(marks, firstLine, firstLine + s.insertedLines, lineOf(s.start + s.removed),
                  s.inserted == 0 && startsLine(s.start));
}

void ScintillaOps::clearUndo() {
    sci(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
    m_steps.clear();
}

void ScintillaOps::cut() {
    if (sci(QsciScintillaBase::SCI_GETSELECTIONEMPTY)) return;
    m_editor.copy();
    replaceSelection({});
}

void ScintillaOps::copy() {
    m_editor.copy();
}

// Through replaceSelection, so a paste is one step like any other change; the
// clipboard's line ends become CR LF as in the editor itself.
void ScintillaOps::paste() {
    QString text = QGuiApplication::clipboard()->text();
    if (text.isEmpty()) return;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    text.replace(u'\n', QStringLiteral("\r\n"));
    replaceSelection(text);
}

// The caret goes to the end of the text, as after selecting with the keyboard.
void ScintillaOps::selectAll() {
    select(0, textLength());
}

QString ScintillaOps::clipboardText() const {
    return QGuiApplication::clipboard()->text();
}

void ScintillaOps::setClipboardText(const QString& text) {
    QGuiApplication::clipboard()->setText(text);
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
    return m_editor.wordWrap();
}

void ScintillaOps::setWordWrap(bool on) {
    m_editor.setWordWrap(on);
}

} // namespace brelto
