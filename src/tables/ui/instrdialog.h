#pragma once

#include "kernel/ui/dialogview.h"

#include <QDialog>

class QLabel;
class QPushButton;

namespace brelto {

// TFormInsTR: in front of or behind the current row or cell. Each side button
// closes the dialog with its choice; Cancel, Escape and the frame insert nothing.
class InsTRDialog : public QDialog, public DialogView {
    Q_OBJECT
public:
    explicit InsTRDialog(QWidget* parent = nullptr);

    QString dialogName() const override;
    bool run(DialogModel& model) override;

    // For tests: the widgets a user clicks.
    QLabel* label() const { return m_label; }
    QPushButton* beforeButton() const { return m_before; }
    QPushButton* behindButton() const { return m_behind; }
    QPushButton* endOfTableButton() const { return m_endOfTable; }
    QPushButton* cancelButton() const { return m_cancel; }

private:
    void setTexts(int language);
    void choose(int vor);

    QLabel* m_label;           // Label1
    QPushButton* m_before;     // BitBtn2, Vor 0
    QPushButton* m_behind;     // BitBtn1, Vor 1
    QPushButton* m_endOfTable; // BitBtn4, Vor -1
    QPushButton* m_cancel;     // BitBtn3
    int m_choice = -1;
};

} // namespace brelto
