#include "editor/ui/sourceeditor.h"

#include "editor/ui/skipaheadstyling.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QImage>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QUrl>
#include <Qsci/qscilexercss.h>
#include <Qsci/qscilexerhtml.h>
#include <Qsci/qscilexerjavascript.h>
#include <Qsci/qscilexerxml.h>
#include <algorithm>

namespace brelto {

namespace {

constexpr int kNumberMargin = 0;
constexpr int kMarkerMargin = 1;
constexpr int kMarkerMarginWidth = 16;
constexpr int kGutterWithNumbers = 45;
constexpr int kGutterWithoutNumbers = 25;
// Bookmark n is drawn with marker number n, places with the number behind them;
// Scintilla keeps 25-31 for folding.
constexpr int kPlaceMarker = kBookmarkCount;
constexpr int kMarkerMask = ((1 << kBookmarkCount) - 1) | (1 << kPlaceMarker);

constexpr int kCompletionDelayMs = 100;
constexpr int kCompletionRows = 10;
// Typing one of these takes the chosen entry, as Tab and Enter do.
constexpr char kFillUps[] = "()[]. ";
// How far back from the caret the "<" of the word being completed may lie.
constexpr long kMaxWordBytes = 64;

bool endsCompletionWord(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '>' ||
           std::string_view(kFillUps).find(c) != std::string_view::npos;
}

// Tag names compare ignoring the case of A-Z only.
QString asciiLower(const QString& s) {
    QString out = s;
    for (QChar& c : out) {
        if (c >= u'A' && c <= u'Z') c = QChar(c.unicode() + (u'a' - u'A'));
    }
    return out;
}

QImage bookmarkImage(int n) {
    QImage image(12, 14, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // A ribbon with a notch at the bottom, the bookmark's number on it.
    QPainterPath ribbon;
    ribbon.moveTo(1, 0.5);
    ribbon.lineTo(11, 0.5);
    ribbon.lineTo(11, 13.5);
    ribbon.lineTo(6, 10.5);
    ribbon.lineTo(1, 13.5);
    ribbon.closeSubpath();
    p.setPen(QColor(0x1f, 0x3f, 0x8f));
    p.setBrush(QColor(0x3c, 0x6e, 0xd8));
    p.drawPath(ribbon);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(9);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRect(1, 0, 10, 11), Qt::AlignCenter, QString::number(n));
    return image;
}

// QScintilla's accessible editor converts the caret position to a character
// offset by counting from the start of the document after every change of the
// view: a tenth of a second per keystroke in a 10 MB text. Qt creates that
// accessible for every shown widget, even when no assistive tool listens. While
// none does, our editor gets Qt's plain widget accessible instead; when one is
// active, QScintilla's full text interface is used.
QAccessibleInterface* plainAccessibleWhileInactive(const QString& className, QObject* object) {
    if (QAccessible::isActive() || className != QLatin1String("brelto::SourceEditor") || !object ||
        !object->isWidgetType())
        return nullptr;
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::EditableText);
}

} // namespace

SourceEditor::SourceEditor(QWidget* parent) : QsciScintilla(parent) {
    // Installed after QScintilla's own factory (its first editor installs it),
    // so that Qt asks ours first.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(plainAccessibleWhileInactive);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    m_markerHandles.fill(-1);

    setUtf8(true);
    setEolMode(EolWindows);
    SendScintilla(SCI_SETPASTECONVERTENDINGS, 1UL);
    // Our offsets count UTF-16 code units; this index keeps their conversion fast.
    SendScintilla(SCI_ALLOCATELINECHARACTERINDEX,
                  static_cast<unsigned long>(SC_LINECHARACTERINDEX_UTF16));
    // QScintilla answers every insert and delete notification by counting the
    // characters from the start of the document (for accessibility, even when no
    // assistive tool listens): a tenth of a second per keystroke at the end of a
    // 10 MB text. We take the notifications sent just before a change instead,
    // which carry the same position and length.
    SendScintilla(SCI_SETMODEVENTMASK,
                  static_cast<unsigned long>(SC_MOD_BEFOREINSERT | SC_MOD_BEFOREDELETE |
                                             SC_MOD_CONTAINER | SC_MOD_CHANGEMARKER));

    setTabWidth(3);
    setIndentationWidth(0); // follow the tab width
    setIndentationsUseTabs(false);
    setTabIndents(true);
    setBackspaceUnindents(true);
    setAutoIndent(true);
    SendScintilla(SCI_SETVIRTUALSPACEOPTIONS, static_cast<unsigned long>(SCVS_USERACCESSIBLE));
    SendScintilla(SCI_SETSCROLLWIDTHTRACKING, 1UL);
    setWordWrap(true);
    // QScintilla shows annotations by default; we have none, and with word wrap
    // on, visible annotations make Scintilla lay out every inserted line at once
    // (seconds for a 10 MB text).
    SendScintilla(SCI_ANNOTATIONSETVISIBLE, static_cast<unsigned long>(ANNOTATION_HIDDEN));
    setEdgeMode(EdgeLine);

    m_font = QFont(QStringLiteral("Courier New"));
    m_font.setStyleHint(QFont::TypeWriter);
    m_font.setPointSizeF(pointsOfPixels(13));
    m_gutterFont = m_font;
    m_gutterFont.setPointSizeF(pointsOfPixels(11));

    m_html = new QsciLexerHTML(this);
    m_css = new QsciLexerCSS(this);
    m_javaScript = new QsciLexerJavaScript(this);
    m_xml = new QsciLexerXML(this);
    applyFont();
    m_html->setColor(Qt::red, QsciLexerHTML::Entity);
    m_html->setColor(QColor(0x80, 0x80, 0x00), QsciLexerHTML::HTMLComment);
    m_html->setColor(QColor(0x80, 0x80, 0x00), QsciLexerHTML::SGMLComment);
    setHighlighter(Highlighter::Html);
    new SkipAheadStyling(this);

    setMarginType(kNumberMargin, NumberMargin);
    setMarginType(kMarkerMargin, SymbolMargin);
    setMarginMarkerMask(kNumberMargin, 0);
    setMarginMarkerMask(kMarkerMargin, kMarkerMask);
    setMarginSensitivity(kNumberMargin, true);
    setMarginSensitivity(kMarkerMargin, true);
    applyGutter();
    // The line count can only change with the content.
    connect(this, &QsciScintillaBase::SCN_UPDATEUI, this, [this](int updated) {
        if (updated & SC_UPDATE_CONTENT) refreshLineNumberWidth();
    });
    connect(this, &QsciScintilla::marginClicked, this, &SourceEditor::onMarginClicked);

    // QScintilla reports caret moves with the caret's column, which Scintilla
    // counts from the start of the line: milliseconds per move in a minified page
    // of megabytes on one line. Nobody here needs the column, only the move.
    disconnect(this, SIGNAL(SCN_UPDATEUI(int)), this, SLOT(handleUpdateUI(int)));
    connect(this, &QsciScintillaBase::SCN_UPDATEUI, this, [this] {
        const long caret = SendScintilla(SCI_GETCURRENTPOS);
        if (caret == m_reportedCaret) return;
        m_reportedCaret = caret;
        emit caretMoved();
    });
    connect(this, &QsciScintilla::selectionChanged, this, [this] { emit caretMoved(); });

    SendScintilla(SCI_AUTOCSETSEPARATOR, static_cast<unsigned long>('\n'));
    SendScintilla(SCI_AUTOCSETTYPESEPARATOR, 1UL);
    SendScintilla(SCI_AUTOCSETMAXHEIGHT, static_cast<unsigned long>(kCompletionRows));
    SendScintilla(SCI_AUTOCSETFILLUPS, kFillUps);
    SendScintilla(SCI_AUTOCSETIGNORECASE, 1UL);
    SendScintilla(SCI_AUTOCSETORDER, static_cast<unsigned long>(SC_ORDER_CUSTOM));
    SendScintilla(SCI_AUTOCSETCANCELATSTART, 0UL);
    m_completionTimer.setSingleShot(true);
    m_completionTimer.setInterval(kCompletionDelayMs);
    // Typed "<" opens the list only if the caret still stands in a word after a "<".
    connect(&m_completionTimer, &QTimer::timeout, this, [this] {
        findCompletionWord();
        if (m_wordHasBracket)
            refilterCompletion();
        else
            m_wordStart = -1;
    });
    connect(this, &QsciScintillaBase::SCN_CHARADDED, this, &SourceEditor::onCharAdded);
    connect(this, qOverload<const char*, int, int, int>(&QsciScintillaBase::SCN_AUTOCSELECTION),
            this, [this](const char* selection, int, int, int) { onCompletionChosen(selection); });

    updateRightMargin();
}

SourceEditor::~SourceEditor() = default;

void SourceEditor::setHighlighter(Highlighter highlighter) {
    m_highlighter = highlighter;
    QsciLexer* lexer = m_html;
    switch (highlighter) {
    case Highlighter::Html:
    case Highlighter::Php: // the HTML lexer colours PHP sections itself
        lexer = m_html;
        break;
    case Highlighter::Css:
        lexer = m_css;
        break;
    case Highlighter::JavaScript:
        lexer = m_javaScript;
        break;
    case Highlighter::Xml:
        lexer = m_xml;
        break;
    }
    if (this->lexer() != lexer) setLexer(lexer);
    // Changing the lexer resets the margin styles.
    setMarginsFont(m_gutterFont);
}

void SourceEditor::setWordWrap(bool on) {
    setWrapMode(on ? WrapWord : WrapNone);
    // QScintilla's setWrapMode keeps the layout of every line once wrapped (about
    // 80 MiB for a 10 MB page), and allocating them all doubles the time the
    // wrapping takes. The visible lines are all a repaint needs.
    SendScintilla(SCI_SETLAYOUTCACHE, static_cast<unsigned long>(SC_CACHE_PAGE));
}

void SourceEditor::setShowLineNumbers(bool show) {
    m_showLineNumbers = show;
    applyGutter();
}

int SourceEditor::gutterWidth() const {
    return marginWidth(kNumberMargin) + marginWidth(kMarkerMargin);
}

void SourceEditor::refreshLineNumberWidth() {
    const int digits = int(QByteArray::number(std::max(1, lines())).size());
    if (digits != m_lineDigits) applyGutter();
}

void SourceEditor::applyGutter() {
    int numbers =
        (m_showLineNumbers ? kGutterWithNumbers : kGutterWithoutNumbers) - kMarkerMarginWidth;
    if (m_showLineNumbers) {
        // Never cut off the digits of a long document's line numbers.
        m_lineDigits = int(QByteArray::number(std::max(1, lines())).size());
        const QByteArray widest(m_lineDigits, '9');
        const long needed =
            SendScintilla(SCI_TEXTWIDTH, static_cast<unsigned long>(STYLE_LINENUMBER),
                          widest.constData()) +
            6;
        numbers = std::max(numbers, static_cast<int>(needed));
    }
    setMarginType(kNumberMargin, m_showLineNumbers ? NumberMargin : SymbolMargin);
    setMarginWidth(kNumberMargin, numbers);
    setMarginWidth(kMarkerMargin, kMarkerMarginWidth);
}

int SourceEditor::rightMarginColumn(int widthPixels) {
    // width / 10 rounded half to even, in integers.
    int column = widthPixels / 10;
    const int rest = widthPixels % 10;
    if (rest > 5 || (rest == 5 && column % 2 != 0)) ++column;
    return column + 10;
}

void SourceEditor::updateRightMargin() {
    setEdgeColumn(rightMarginColumn(width()));
}

// QScintilla hands Scintilla point sizes only: a font sized in pixels would
// reach it as size -1.
qreal SourceEditor::pointsOfPixels(int pixels) const {
    return pixels * 72.0 / logicalDpiY();
}

void SourceEditor::setFontPixelSize(int pixels) {
    if (pixels <= 0) return;
    m_font.setPointSizeF(pointsOfPixels(pixels));
    applyFont();
}

void SourceEditor::setFontPointSize(int points) {
    if (points <= 0) return;
    m_font.setPointSize(points);
    applyFont();
}

void SourceEditor::applyFont() {
    setFont(m_font);
    for (QsciLexer* lexer : std::initializer_list<QsciLexer*>{m_html, m_css, m_javaScript, m_xml}) {
        lexer->setDefaultFont(m_font);
        lexer->setFont(m_font, -1);
    }
    setMarginsFont(m_gutterFont);
}

void SourceEditor::setHighlightColour(HighlightColour which, const QColor& colour) {
    switch (which) {
    case HighlightColour::Keyword:
        m_html->setColor(colour, QsciLexerHTML::Tag);
        break;
    case HighlightColour::Identifier:
        m_html->setColor(colour, QsciLexerHTML::Attribute);
        break;
    case HighlightColour::Value:
        m_html->setColor(colour, QsciLexerHTML::HTMLDoubleQuotedString);
        m_html->setColor(colour, QsciLexerHTML::HTMLSingleQuotedString);
        m_html->setColor(colour, QsciLexerHTML::HTMLNumber);
        break;
    case HighlightColour::Comment:
        m_html->setColor(colour, QsciLexerHTML::HTMLComment);
        m_html->setColor(colour, QsciLexerHTML::SGMLComment);
        break;
    case HighlightColour::Entity:
        m_html->setColor(colour, QsciLexerHTML::Entity);
        break;
    }
}

QColor SourceEditor::highlightColour(HighlightColour which) const {
    switch (which) {
    case HighlightColour::Keyword:
        return m_html->color(QsciLexerHTML::Tag);
    case HighlightColour::Identifier:
        return m_html->color(QsciLexerHTML::Attribute);
    case HighlightColour::Value:
        return m_html->color(QsciLexerHTML::HTMLDoubleQuotedString);
    case HighlightColour::Comment:
        return m_html->color(QsciLexerHTML::HTMLComment);
    case HighlightColour::Entity:
        return m_html->color(QsciLexerHTML::Entity);
    }
    return {};
}

void SourceEditor::showBookmarkMarker(int n, int line) {
    if (n < 0 || n >= kBookmarkCount) return;
    SendScintilla(SCI_MARKERDELETEALL, static_cast<long>(n));
    m_markerHandles[size_t(n)] = -1;
    if (line <= 0) return;
    // Drawn when first needed: ten pictures with text take longer than the rest of the
    // editor's set-up, and most documents never get a bookmark.
    if (!m_markerDefined[size_t(n)]) {
        markerDefine(bookmarkImage(n), n);
        m_markerDefined[size_t(n)] = true;
    }
    const long last = std::max(1L, SendScintilla(SCI_GETLINECOUNT));
    const long target = std::min(static_cast<long>(line), last) - 1;
    m_markerHandles[size_t(n)] = static_cast<int>(
        SendScintilla(SCI_MARKERADD, static_cast<unsigned long>(target), static_cast<long>(n)));
}

int SourceEditor::bookmarkMarkerLine(int n) const {
    if (n < 0 || n >= kBookmarkCount || m_markerHandles[size_t(n)] < 0) return 0;
    const long line =
        SendScintilla(SCI_MARKERLINEFROMHANDLE, static_cast<long>(m_markerHandles[size_t(n)]));
    return line < 0 ? 0 : static_cast<int>(line) + 1;
}

void SourceEditor::showPlaceMarkers(const std::vector<int>& lines) {
    SendScintilla(SCI_MARKERDELETEALL, static_cast<long>(kPlaceMarker));
    m_placeHandles.clear();
    if (lines.empty()) return;
    if (!m_placeMarkerDefined) {
        // A bar at the margin's left edge in the orange of a warning, which leaves a
        // bookmark's ribbon on the same line readable.
        markerDefine(LeftRectangle, kPlaceMarker);
        setMarkerBackgroundColor(QColor(0xE0, 0x70, 0x00), kPlaceMarker);
        setMarkerForegroundColor(QColor(0x80, 0x40, 0x00), kPlaceMarker);
        m_placeMarkerDefined = true;
    }
    const long last = std::max(1L, SendScintilla(SCI_GETLINECOUNT));
    m_placeHandles.reserve(lines.size());
    for (const int line : lines) {
        const long target = std::clamp(static_cast<long>(line), 1L, last) - 1;
        m_placeHandles.push_back(static_cast<int>(SendScintilla(
            SCI_MARKERADD, static_cast<unsigned long>(target), static_cast<long>(kPlaceMarker))));
    }
}

int SourceEditor::placeMarkerLine(std::size_t i) const {
    if (i >= m_placeHandles.size() || m_placeHandles[i] < 0) return 0;
    const long line = SendScintilla(SCI_MARKERLINEFROMHANDLE, static_cast<long>(m_placeHandles[i]));
    return line < 0 ? 0 : static_cast<int>(line) + 1;
}

void SourceEditor::onMarginClicked(int /*margin*/, int line, Qt::KeyboardModifiers /*modifiers*/) {
    setCursorPosition(line, 0);
    emit gutterClicked(line + 1);
}

QVariant SourceEditor::inputMethodQuery(Qt::InputMethodQuery query) const {
    switch (query) {
    case Qt::ImSurroundingText:
    case Qt::ImCursorPosition:
    case Qt::ImAnchorPosition:
    case Qt::ImTextBeforeCursor:
    case Qt::ImTextAfterCursor:
    case Qt::ImAbsolutePosition:
        break;
    default:
        return QsciScintilla::inputMethodQuery(query);
    }
    const long pos = SendScintilla(SCI_GETCURRENTPOS);
    const long anchor = SendScintilla(SCI_GETANCHOR);
    const long line = SendScintilla(SCI_LINEFROMPOSITION, static_cast<unsigned long>(pos));
    const long start = SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
    const long end = SendScintilla(SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line));
    // SCI_GETTEXTRANGE writes a terminating zero after the range.
    QByteArray bytes(static_cast<qsizetype>(end - start) + 1, '\0');
    SendScintilla(SCI_GETTEXTRANGE, start, end, bytes.data());
    bytes.chop(1);
    const auto unitsUpTo = [&](long position) {
        const long clamped = qBound(start, position, end);
        return int(QString::fromUtf8(bytes.constData(), clamped - start).size());
    };
    const QString text = QString::fromUtf8(bytes);
    const int cursor = unitsUpTo(pos);
    switch (query) {
    case Qt::ImSurroundingText:
        return text;
    case Qt::ImCursorPosition:
        return cursor;
    case Qt::ImAnchorPosition:
        return unitsUpTo(anchor);
    case Qt::ImTextBeforeCursor:
        return text.left(cursor);
    case Qt::ImAbsolutePosition:
        // The editor keeps a UTF-16 index of line starts (allocated above).
        return int(SendScintilla(SCI_INDEXPOSITIONFROMLINE, static_cast<unsigned long>(line),
                                 static_cast<long>(SC_LINECHARACTERINDEX_UTF16))) +
               cursor;
    default:
        return text.mid(cursor);
    }
}

void SourceEditor::resizeEvent(QResizeEvent* event) {
    QsciScintilla::resizeEvent(event);
    updateRightMargin();
}

// Dragged files open as documents; anything else (text, a web link) is Scintilla's
// to insert as text.
static QString firstLocalFile(const QMimeData* data) {
    if (!data->hasUrls()) return {};
    const QList<QUrl> urls = data->urls();
    const auto file =
        std::find_if(urls.begin(), urls.end(), [](const QUrl& url) { return url.isLocalFile(); });
    return file == urls.end() ? QString() : file->toLocalFile();
}

void SourceEditor::dragEnterEvent(QDragEnterEvent* event) {
    if (firstLocalFile(event->mimeData()).isEmpty()) return QsciScintilla::dragEnterEvent(event);
    event->acceptProposedAction();
}

void SourceEditor::dragMoveEvent(QDragMoveEvent* event) {
    if (firstLocalFile(event->mimeData()).isEmpty()) return QsciScintilla::dragMoveEvent(event);
    event->acceptProposedAction();
}

void SourceEditor::dropEvent(QDropEvent* event) {
    const QString file = firstLocalFile(event->mimeData());
    if (file.isEmpty()) return QsciScintilla::dropEvent(event);
    event->acceptProposedAction();
    emit fileDropped(file);
}

// ---- completion list ----

void SourceEditor::setCompletionEntries(std::vector<CompletionEntry> entries) {
    m_entries = std::move(entries);
}

const std::vector<CompletionEntry>& SourceEditor::entries() const {
    return m_entries ? *m_entries : completionEntries();
}

QString SourceEditor::completionText(const QString& inserted) {
    QString text = inserted;
    text.replace(QStringLiteral("$ret"), QStringLiteral("\r\n"));
    return text;
}

bool SourceEditor::completionActive() const {
    return m_wordStart >= 0 && isListActive();
}

void SourceEditor::onCharAdded(int ch) {
    if (ch == '<') m_completionTimer.start();
}

void SourceEditor::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Space && (event->modifiers() & Qt::ControlModifier)) {
        showCompletion();
        event->accept();
        return;
    }
    const long caretBefore = SendScintilla(SCI_GETCURRENTPOS);
    const Qt::KeyboardModifiers moveModifiers =
        event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    if (event->key() == Qt::Key_End && moveModifiers == Qt::NoModifier && !completionActive()) {
        endKey(event->modifiers() & Qt::ShiftModifier);
        event->accept();
        return;
    }
    const long lengthBefore = SendScintilla(SCI_GETLENGTH);
    // A chord with Alt, Ctrl or Meta is a command or nothing: the editing component
    // would type the letter of one that no menu, button or key binding owns (an Alt
    // meant for a dialog that just closed). AltGr characters come without these
    // modifiers and are still typed.
    constexpr Qt::KeyboardModifiers chord =
        Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier;
    if ((event->modifiers() & chord) && !event->text().isEmpty()) {
        QKeyEvent command(event->type(), event->key(), event->modifiers(), event->nativeScanCode(),
                          event->nativeVirtualKey(), event->nativeModifiers(), QString(),
                          event->isAutoRepeat(), event->count());
        command.setAccepted(false);
        QsciScintilla::keyPressEvent(&command);
        event->setAccepted(command.isAccepted());
    } else {
        QsciScintilla::keyPressEvent(event);
    }
    // Typing or deleting inside the word narrows or widens the list; moving
    // within the list (arrows, pages) leaves it alone.
    if (completionActive() && (SendScintilla(SCI_GETCURRENTPOS) != caretBefore ||
                               SendScintilla(SCI_GETLENGTH) != lengthBefore))
        refilterCompletion();
}

// End stops after the last non-blank character of the line first, and goes on to the
// line end with a second press, so trailing blanks are easy to reach and to skip.
void SourceEditor::endKey(bool extend) {
    const long caret = SendScintilla(SCI_GETCURRENTPOS);
    const long line = SendScintilla(SCI_LINEFROMPOSITION, caret);
    const long start = SendScintilla(SCI_POSITIONFROMLINE, line);
    const long end = SendScintilla(SCI_GETLINEENDPOSITION, line);
    long lastText = end;
    while (lastText > start) {
        const long c = SendScintilla(SCI_GETCHARAT, lastText - 1);
        if (c != ' ' && c != '\t') break;
        --lastText;
    }
    const long target = lastText == start || caret == lastText ? end : lastText;
    if (extend)
        SendScintilla(SCI_SETSEL, SendScintilla(SCI_GETANCHOR), target);
    else
        SendScintilla(SCI_GOTOPOS, target);
    SendScintilla(SCI_CHOOSECARETX);
}

void SourceEditor::showCompletion() {
    m_completionTimer.stop();
    findCompletionWord();
    refilterCompletion();
}

// The word being completed begins at the nearest "<" before the caret on its line,
// unless a blank, ">" or fill-up character comes first: then it is empty.
void SourceEditor::findCompletionWord() {
    const long caret = SendScintilla(SCI_GETCURRENTPOS);
    const long lineStart =
        SendScintilla(SCI_POSITIONFROMLINE, SendScintilla(SCI_LINEFROMPOSITION, caret));
    m_wordStart = caret;
    m_wordHasBracket = false;
    for (long p = caret; p > lineStart && caret - p < kMaxWordBytes; --p) {
        const char c =
            static_cast<char>(SendScintilla(SCI_GETCHARAT, static_cast<unsigned long>(p - 1)));
        if (c == '<') {
            m_wordStart = p - 1;
            m_wordHasBracket = true;
            break;
        }
        if (endsCompletionWord(c)) break;
    }
}

void SourceEditor::refilterCompletion() {
    const long caret = SendScintilla(SCI_GETCURRENTPOS);
    const auto cancel = [this] {
        m_wordStart = -1;
        SendScintilla(SCI_AUTOCCANCEL);
    };
    if (m_wordStart < 0 || caret < m_wordStart || (caret == m_wordStart && m_wordHasBracket))
        return cancel();
    QByteArray typed(static_cast<qsizetype>(caret - m_wordStart), '\0');
    if (!typed.isEmpty()) {
        SendScintilla(SCI_GETTEXTRANGE, m_wordStart, caret, typed.data());
        if (std::any_of(typed.begin(), typed.end(), endsCompletionWord)) return cancel();
    }
    const QString prefix = asciiLower(QString::fromUtf8(typed));
    QByteArray list;
    for (const CompletionEntry& entry : entries()) {
        if (!asciiLower(entry.shown).startsWith(prefix)) continue;
        if (!list.isEmpty()) list += '\n';
        list += entry.shown.toUtf8();
    }
    if (list.isEmpty()) return cancel();
    SendScintilla(SCI_AUTOCSHOW, static_cast<unsigned long>(caret - m_wordStart), list.constData());
}

void SourceEditor::onCompletionChosen(const char* selection) {
    if (m_wordStart < 0) return;
    // We insert the entry's text ourselves: cancelling here stops Scintilla
    // from inserting the shown text.
    SendScintilla(SCI_AUTOCCANCEL);
    const long start = m_wordStart;
    m_wordStart = -1;
    const QString shown = QString::fromUtf8(selection);
    const auto& all = entries();
    const auto entry = std::find_if(all.begin(), all.end(),
                                    [&](const CompletionEntry& e) { return e.shown == shown; });
    if (entry == all.end()) return;
    const long caret = SendScintilla(SCI_GETCURRENTPOS);
    const QByteArray text = completionText(entry->inserted).toUtf8();
    SendScintilla(SCI_BEGINUNDOACTION);
    SendScintilla(SCI_SETTARGETRANGE, static_cast<unsigned long>(start), caret);
    SendScintilla(SCI_REPLACETARGET, static_cast<uintptr_t>(text.size()), text.constData());
    SendScintilla(SCI_GOTOPOS, static_cast<unsigned long>(start + text.size()));
    SendScintilla(SCI_ENDUNDOACTION);
}

// Every copy, cut and drag leaves through here: other programs on Linux expect LF,
// and a CR LF document gives CR LF, so what is pasted elsewhere matches the file.
QMimeData* SourceEditor::toMimeData(const QByteArray& text, bool rectangular) const {
    if (!m_copiedLineEndsLf) return QsciScintilla::toMimeData(text, rectangular);
    QByteArray lf = text;
    lf.replace("\r\n", "\n");
    return QsciScintilla::toMimeData(lf, rectangular);
}

// Pasted and dropped text may end its lines in any style; the editor holds CR LF.
QByteArray SourceEditor::fromMimeData(const QMimeData* source, bool& rectangular) const {
    QByteArray text = QsciScintilla::fromMimeData(source, rectangular);
    text.replace("\r\n", "\n").replace('\r', '\n').replace("\n", "\r\n");
    return text;
}

} // namespace brelto
