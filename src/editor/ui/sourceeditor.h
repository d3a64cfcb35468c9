#pragma once

#include "editor/highlighter.h"

#include <Qsci/qsciscintilla.h>

namespace brelto {

// The source editor of the main window: QScintilla set up as the document's
// editor (font, tabs, wrap, gutter, bookmarks, highlighting, completion after "<").
class SourceEditor : public QsciScintilla {
    Q_OBJECT
public:
    explicit SourceEditor(QWidget* parent = nullptr);

    void setHighlighter(Highlighter highlighter);
    Highlighter highlighter() const { return m_highlighter; }
    // Gutter 45 pixels with line numbers, 25 without.
    void setShowLineNumbers(bool show);
    // Right margin column from the editor width: width / 10, rounded half to even, plus 10.
    void updateRightMargin();
    void setFontPixelSize(int pixels);
    // Redraws the gutter markers of bookmarks 0-9 (line from 1, 0 = not set).
    void showBookmarkMarker(int n, int line);

signals:
    // The user clicked the bookmark gutter on `line` (from 1), the caret already there.
    void gutterClicked(int line);
    // A file was dropped on the editor (only the first path is passed on).
    void fileDropped(const QString& path);
    // The caret or the selection moved: the status bar refreshes.
    void caretMoved();

private:
    Highlighter m_highlighter = Highlighter::Html;
};

} // namespace brelto
