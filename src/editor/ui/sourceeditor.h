#pragma once

#include "editor/editcommands.h"
#include "editor/editorops.h"
#include "kernel/highlighter.h"

#include <QColor>
#include <QTimer>
#include <Qsci/qsciscintilla.h>
#include <array>
#include <optional>
#include <vector>

class QsciLexer;
class QsciLexerCSS;
class QsciLexerHTML;
class QsciLexerJavaScript;
class QsciLexerXML;

namespace brelto {

// The colours of the HTML highlighter that the settings may change.
enum class HighlightColour { Keyword, Identifier, Value, Comment, Entity };

// The source editor of the main window: QScintilla set up as the document's
// editor (font, tabs, wrap, gutter, bookmarks, highlighting, completion after "<").
class SourceEditor : public QsciScintilla {
    Q_OBJECT
public:
    explicit SourceEditor(QWidget* parent = nullptr);
    ~SourceEditor() override;

    void setHighlighter(Highlighter highlighter);
    Highlighter highlighter() const { return m_highlighter; }
    // Gutter 45 pixels with line numbers, 25 without.
    void setShowLineNumbers(bool show);
    // Widens or narrows the number margin when the line count gained or lost a digit.
    void refreshLineNumberWidth();
    bool showLineNumbers() const { return m_showLineNumbers; }
    // The whole gutter (line numbers and bookmark markers) in pixels.
    int gutterWidth() const;
    // Right margin column from the editor width: width / 10, rounded half to even, plus 10.
    void updateRightMargin();
    static int rightMarginColumn(int widthPixels);
    // Word wrap on or off. Kept apart from setWrapMode, which also makes Scintilla
    // keep the layout of every line of the document.
    void setWordWrap(bool on);
    bool wordWrap() const { return wrapMode() != WrapNone; }
    void setFontPixelSize(int pixels);
    // The settings file gives the size in points.
    void setFontPointSize(int points);
    QFont editorFont() const { return m_font; }
    void setHighlightColour(HighlightColour which, const QColor& colour);
    QColor highlightColour(HighlightColour which) const;

    // Redraws the gutter markers of bookmarks 0-9 (line from 1, 0 = not set).
    void showBookmarkMarker(int n, int line);
    // The line (from 1) bookmark n's marker is on now, after edits; 0 when none.
    int bookmarkMarkerLine(int n) const;
    // Gutter markers for a list of places (the code check's findings), one per entry of
    // `lines` (from 1, clamped to the text), in place of those shown before; an empty
    // list takes them away.
    void showPlaceMarkers(const std::vector<int>& lines);
    // The line (from 1) the marker of place i is on now, after edits; 0 when none.
    int placeMarkerLine(std::size_t i) const;

    // Copied and cut text carries the document's own line ends (LF or CR LF); the
    // editor itself always holds CR LF.
    void setCopiedLineEndsLf(bool lf) { m_copiedLineEndsLf = lf; }

    // Opens the completion list for the word before the caret (Ctrl+Space).
    void showCompletion();
    bool completionActive() const;
    // The entries offered; by default completionEntries().
    void setCompletionEntries(std::vector<CompletionEntry> entries);
    // An entry's inserted text as it goes into the document ("$ret" is a line break).
    static QString completionText(const QString& inserted);

signals:
    // The user clicked the bookmark gutter on `line` (from 1), the caret already there.
    void gutterClicked(int line);
    // A file was dropped on the editor (only the first path is passed on).
    void fileDropped(const QString& path);
    // The caret or the selection moved: the status bar refreshes.
    void caretMoved();

protected:
    void resizeEvent(QResizeEvent* event) override;
    // Input methods ask for the text around the caret after every key and paint;
    // QScintilla answers with the whole paragraph, which in source text without
    // blank lines is the whole document. We answer with the caret's line.
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    QMimeData* toMimeData(const QByteArray& text, bool rectangular) const override;
    QByteArray fromMimeData(const QMimeData* source, bool& rectangular) const override;

private:
    qreal pointsOfPixels(int pixels) const;
    void applyFont();
    void applyGutter();
    void onMarginClicked(int margin, int line, Qt::KeyboardModifiers modifiers);
    void onCharAdded(int ch);
    void endKey(bool extend);
    void onCompletionChosen(const char* selection);
    void findCompletionWord();
    void refilterCompletion();
    const std::vector<CompletionEntry>& entries() const;

    Highlighter m_highlighter = Highlighter::Html;
    long m_reportedCaret = 0; // the caret position caretMoved was last sent for
    int m_lineDigits = 0;     // digits of the line count the number margin was sized for
    bool m_showLineNumbers = true;
    bool m_copiedLineEndsLf = true;
    QFont m_font;
    QFont m_gutterFont;
    QsciLexerHTML* m_html = nullptr;
    QsciLexerCSS* m_css = nullptr;
    QsciLexerJavaScript* m_javaScript = nullptr;
    QsciLexerXML* m_xml = nullptr;
    std::array<int, kBookmarkCount> m_markerHandles;
    std::array<bool, kBookmarkCount> m_markerDefined{};
    std::vector<int> m_placeHandles;
    bool m_placeMarkerDefined = false;

    QTimer m_completionTimer;
    std::optional<std::vector<CompletionEntry>> m_entries;
    long m_wordStart = -1; // byte position of the word the open list completes
    bool m_wordHasBracket = false;
    std::vector<int> m_shown; // indexes into entries() of the rows the list shows
};

} // namespace brelto
