#pragma once

#include "kernel/ui/dialogview.h"

#include <QDialog>

class QButtonGroup;
class QGroupBox;
class QPushButton;

namespace brelto {

// TFormBlock: DIV or SPAN, for the button that selects the one around the caret.
class BlockDialog : public QDialog, public DialogView {
    Q_OBJECT
public:
    explicit BlockDialog(QWidget* parent = nullptr);

    QString dialogName() const override;
    bool run(DialogModel& model) override;

    // For tests: the widgets a user clicks.
    QButtonGroup* radioGroup1() const { return m_radioGroup1; }
    QGroupBox* radioGroup1Box() const { return m_radioGroup1Box; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }

private:
    void setTexts(int language);

    QGroupBox* m_radioGroup1Box;
    QButtonGroup* m_radioGroup1;
    QPushButton* m_ok;     // BitBtn1
    QPushButton* m_cancel; // BitBtn2
};

} // namespace brelto
