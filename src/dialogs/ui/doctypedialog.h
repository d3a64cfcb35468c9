#pragma once

#include "dialogs/ui/dialogview.h"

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
    QButtonGroup* documentGroup() const { return m_document; }
    QButtonGroup* specificationGroup() const { return m_specification; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }

private:
    void setTexts(int language);

    QGroupBox* m_documentBox;      // RadioGroup1
    QGroupBox* m_specificationBox; // RadioGroup2
    QButtonGroup* m_document;
    QButtonGroup* m_specification;
    QLabel* m_label; // Label1
    QPushButton* m_ok;
    QPushButton* m_cancel;
};

} // namespace brelto
