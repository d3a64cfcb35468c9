#pragma once

#include "check/htmlcheck.h"

#include <QDockWidget>
#include <vector>

class QTreeView;

namespace brelto {

class FindingsModel;

// The list of what the last code check repaired and found, under the editor: one row
// per finding with its line, column and sentence, read from the check's own list as the
// view draws it (a page with a repair on every line has hundreds of thousands). It only
// shows the list and says which row the user chose; moving the caret there is the
// window's.
class FindingsPanel : public QDockWidget {
    Q_OBJECT
public:
    explicit FindingsPanel(QWidget* parent = nullptr);
    ~FindingsPanel() override;

    // The rows of a new check, none chosen.
    void setFindings(std::vector<CheckFinding> findings, int language);
    const std::vector<CheckFinding>& findings() const;
    // Title, column heads and sentences in `language`.
    void setLanguage(int language);
    QTreeView* list() const { return m_list; }
    // The text the list shows in `row` and `column` (0 line, 1 column, 2 sentence).
    QString cellText(int row, int column) const;
    QString headText(int column) const;
    // The chosen row, -1 for none.
    int current() const;
    // Chooses the row `delta` rows away from the chosen one (from the first row forward,
    // the last backward, when none is chosen), round the end of the list, and asks to
    // go there.
    void step(int delta);

signals:
    // The user chose finding `index`: a click, Enter or step().
    void chosen(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTreeView* m_list = nullptr;
    FindingsModel* m_model = nullptr;
};

} // namespace brelto
