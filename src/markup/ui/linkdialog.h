#pragma once

#include "kernel/ui/dialogview.h"

#include <QDialog>
#include <array>
#include <functional>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace brelto {

class TFormSettings;

// The link dialog over TFormSettings. It stays open while OK finds the input
// incomplete; its messages go where the model's prompts point (the main window's
// boxes while the link command runs).
class LinkDialog : public QDialog, public DialogView {
    Q_OBJECT
public:
    // `openHelp` receives the help topic on F1; may be empty.
    explicit LinkDialog(QWidget* parent = nullptr, std::function<void(int)> openHelp = {});

    QString dialogName() const override;
    bool run(DialogModel& model) override;

    // For tests: the widgets a user works with.
    QLineEdit* editName() const { return m_editName; }
    QLineEdit* editColor() const { return m_editColor; }
    QLineEdit* editMyTitle() const { return m_editMyTitle; }
    QComboBox* comboBox1() const { return m_comboBox1; }
    QRadioButton* radioButton(int n) const { return m_radio[size_t(n - 1)]; } // 1 ... 4
    QLabel* label1() const { return m_label1; }
    QGroupBox* groupBox1() const { return m_groupBox1; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }

public slots:
    // Closed by the frame: nothing inserted, the typed fields kept for next time.
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void setTexts(int language);
    // The model into the widgets, and the typed texts back.
    void load();
    void store();
    void protocolClicked(int n);
    void okClicked();
    void cancelClicked();

    TFormSettings* m_model = nullptr;
    std::function<void(int)> m_openHelp;
    QLabel* m_label1;
    QLabel* m_label2;
    QLabel* m_label3;
    QLabel* m_label4;
    QLineEdit* m_editName;
    QLineEdit* m_editColor;
    QLineEdit* m_editMyTitle;
    QComboBox* m_comboBox1;
    QGroupBox* m_groupBox1;
    std::array<QRadioButton*, 4> m_radio{};
    QPushButton* m_ok;
    QPushButton* m_cancel;
};

} // namespace brelto
