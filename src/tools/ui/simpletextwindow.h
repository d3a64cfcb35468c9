#pragma once

#include "kernel/ui/dialogview.h"

#include <QDialog>

#include <array>

class QAction;
class QPlainTextEdit;
class QToolBar;

namespace brelto {

class Interaction;
class TFormText;

// The simple text editor "Simple text": a toolbar over one plain text box, bound to
// the program's TFormText. Modeless from the Extras menu, modal for a look-up.
class SimpleTextWindow : public QDialog, public DialogView {
    Q_OBJECT
public:
    SimpleTextWindow(QWidget* parent, Interaction& ui);

    QString dialogName() const override;
    // Shows the window for the model's request and returns at once, or, for a
    // look-up, when it closes.
    bool run(DialogModel& model) override;

    // The program is about to end: asks about a changed text. False keeps it running.
    bool queryClose();

    QPlainTextEdit* memo() const { return m_memo; }
    // ToolButton1 ... ToolButton14 by name.
    QAction* button(const QString& name) const;

public slots:
    void reject() override; // Escape, ToolButton11 and the frame: asks first

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void setTexts(int language);
    void toWidgets();
    void fromWidgets(TFormText& model) const;
    void applyWordWrap();
    bool mayClose();
    void hidden();

    Interaction& m_ui;
    TFormText* m_model = nullptr;
    QToolBar* m_toolBar;
    QPlainTextEdit* m_memo;
    std::array<QAction*, 12> m_actions{};
    bool m_asked = false; // the frame's close already asked
};

} // namespace brelto
