#pragma once

#include "check/htmlcheck.h"

#include <QDockWidget>
#include <vector>

class QTreeWidget;
class QTreeWidgetItem;

namespace brelto {

// The list of what the last code check repaired and found, under the editor: one row
// per finding with its line, column and sentence. It only shows the list and says which
// row the user chose; moving the caret there is the window's.
class FindingsPanel : public QDockWidget {
    Q_OBJECT
public:
    explicit FindingsPanel(QWidget* parent = nullptr);

    // The rows of a new check, none chosen.
    void setFindings(std::vector<CheckFinding> findings, int language);
    const std::vector<CheckFinding>& findings() const { return m_findings; }
    // Title, column heads and sentences in `language`.
    void setLanguage(int language);
    QTreeWidget* list() const { return m_list; }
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
    void fillRow(QTreeWidgetItem* item, const CheckFinding& finding) const;

    QTreeWidget* m_list = nullptr;
    std::vector<CheckFinding> m_findings;
    int m_language = 1;
};

} // namespace brelto
