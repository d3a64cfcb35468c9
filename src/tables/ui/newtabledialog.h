#pragma once

#include "kernel/ui/dialogview.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace brelto {

class Interaction;
class TFormTable;

// The new-table dialog over TFormTable. Every field keeps what was typed, whatever
// way the dialog closes; Escape does not close it. The colour buttons run the colour
// dialog and F1 opens help, both through `ui`.
class NewTableDialog : public QDialog, public DialogView {
    Q_OBJECT
public:
    NewTableDialog(QWidget* parent, Interaction& ui);

    QString dialogName() const override;
    bool run(DialogModel& model) override;

    // For tests: the widgets a user works with, by their member names.
    QLineEdit* edit(const QString& name) const;
    QComboBox* combo(const QString& name) const;
    QCheckBox* checkBoxBehind() const { return m_checkBoxBehind; }
    QGroupBox* tableBox() const { return m_tableBox; }
    QGroupBox* cellBox() const { return m_cellBox; }
    QToolButton* tableColorButton() const { return m_button2; }
    QToolButton* cellColorButton() const { return m_button1; }
    QFrame* tableColorPanel() const { return m_panel2; }
    QFrame* cellColorPanel() const { return m_panel1; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }
    QPushButton* helpButton() const { return m_help; }

public slots:
    // Closed by the frame: nothing inserted, the typed fields kept.
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void setTexts(int language);
    void load();
    void store();
    void showColor(QFrame* panel, const QString& text);
    void okClicked();
    void cancelClicked();

    Interaction& m_ui;
    TFormTable* m_model = nullptr;
    QGroupBox* m_tableBox;
    QGroupBox* m_cellBox;
    QLineEdit* m_editZeile;
    QLineEdit* m_editSpalte;
    QLineEdit* m_editBreite;
    QLineEdit* m_editHoehe;
    QComboBox* m_comboBox1;
    QLineEdit* m_editBorder;
    QLineEdit* m_editPadding;
    QLineEdit* m_editSpacing;
    QLineEdit* m_editFarbe;
    QToolButton* m_button2;
    QFrame* m_panel2;
    QLineEdit* m_editWidth;
    QLineEdit* m_editHeight;
    QComboBox* m_comboBox2;
    QComboBox* m_comboBox3;
    QLineEdit* m_editColor;
    QToolButton* m_button1;
    QFrame* m_panel1;
    QLineEdit* m_editColspan;
    QLineEdit* m_editRowspan;
    QCheckBox* m_checkBoxBehind;
    QLabel* m_label1;
    QLabel* m_label2;
    QLabel* m_label3;
    QLabel* m_label4;
    QLabel* m_label5;
    QLabel* m_label7;
    QLabel* m_label8;
    QLabel* m_label11;
    QLabel* m_label12;
    QLabel* m_label13;
    QLabel* m_label14;
    QLabel* m_label16;
    QLabel* m_label17;
    QPushButton* m_ok;
    QPushButton* m_cancel;
    QPushButton* m_help;
};

} // namespace brelto
