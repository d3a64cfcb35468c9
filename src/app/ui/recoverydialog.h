#pragma once

#include "kernel/ui/dialogview.h"

class QDialog;
class QLabel;
class QPushButton;
class QWidget;

namespace brelto {

// The question for a recovery copy left behind (RecoveryOffer): Restore, Discard or
// Later. Enter restores; Escape and the window's frame keep the copy for later. The
// window is made when the first copy is offered, so an ordinary start builds nothing.
class RecoveryDialog : public DialogView {
public:
    explicit RecoveryDialog(QWidget* parent) : m_parent(parent) {}
    ~RecoveryDialog() override;

    QString dialogName() const override;
    bool run(DialogModel& model) override;

    // For tests: the window while it is shown, and its parts.
    QDialog* window() const { return m_dialog; }
    QLabel* explanation() const { return m_explanation; }
    QPushButton* restoreButton() const { return m_restore; }
    QPushButton* discardButton() const { return m_discard; }
    QPushButton* laterButton() const { return m_later; }

private:
    void build();

    QWidget* m_parent;
    QDialog* m_dialog = nullptr; // the window's child, made on first use
    QLabel* m_explanation = nullptr;
    QPushButton* m_restore = nullptr;
    QPushButton* m_discard = nullptr;
    QPushButton* m_later = nullptr;
    int m_choice = 0;
};

} // namespace brelto
