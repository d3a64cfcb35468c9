#pragma once

#include "kernel/ui/dialogview.h"

#include <QDialog>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QPushButton;

namespace brelto {

class DocTypeModel;

// The document-type dialog: which declaration a new document starts with.
class DocTypeDialog : public QDialog, public DialogView {
    Q_OBJECT
public:
    explicit DocTypeDialog(QWidget* parent = nullptr);

    QString dialogName() const override;
    bool run(DialogModel& model) override;

    // For tests: the widgets a user clicks.
    QButtonGroup* radioGroup1() const { return m_radioGroup1; }
    QButtonGroup* radioGroup2() const { return m_radioGroup2; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }

private:
    void setTexts(int language);

    QGroupBox* m_radioGroup1Box; // "Dokument": HTML 4, XHTML, HTML 5
    QGroupBox* m_radioGroup2Box; // Transitional, Strict, Frameset
    QButtonGroup* m_radioGroup1;
    QButtonGroup* m_radioGroup2;
    QLabel* m_label; // Label1
    QPushButton* m_ok;
    QPushButton* m_cancel;
};

} // namespace brelto
