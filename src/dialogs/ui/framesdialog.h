#pragma once

#include "kernel/ui/dialogview.h"

#include <QDialog>
#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace brelto {

class Interaction;
class TFormFrames;
class TFormIFrame;

// The frameset dialog over TFormFrames. What is typed stays for the next showing,
// whatever way the dialog closes. The source buttons choose files and F1 opens help
// through `ui`.
class FramesDialog : public QDialog, public DialogView {
    Q_OBJECT
public:
    FramesDialog(QWidget* parent, Interaction& ui);

    QString dialogName() const override;
    bool run(DialogModel& model) override;

    // For tests: the widgets, by their member names (Frames2, Noresize1, Source3, ...).
    template <class W> W* control(const QString& name) const { return findChild<W*>(name); }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }
    QPushButton* helpButton() const { return m_help; }

public slots:
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    struct FrameWidgets {
        QGroupBox* box = nullptr;
        QCheckBox* noresize = nullptr;
        QLabel* heightLabel = nullptr;
        QLineEdit* height = nullptr;
        QLabel* widthLabel = nullptr;
        QLineEdit* width = nullptr;
        QLabel* scrollingLabel = nullptr;
        QComboBox* scrolling = nullptr;
        QPushButton* sourceButton = nullptr;
        QLineEdit* source = nullptr;
    };
    void setTexts(int language);
    void load();
    void store();

    Interaction& m_ui;
    TFormFrames* m_model = nullptr;
    std::array<QRadioButton*, 3> m_layouts{}; // Frames2, Frames3, Frames4
    QCheckBox* m_borders;
    std::array<FrameWidgets, 4> m_frames;
    QPushButton* m_help;
    QPushButton* m_ok;
    QPushButton* m_cancel;
};

// The inline-frame dialog over TFormIFrame; its fields, too, stay for the next showing.
class IFrameDialog : public QDialog, public DialogView {
    Q_OBJECT
public:
    IFrameDialog(QWidget* parent, Interaction& ui);

    QString dialogName() const override;
    bool run(DialogModel& model) override;

    template <class W> W* control(const QString& name) const { return findChild<W*>(name); }
    QPushButton* sourceButton() const { return m_sourceButton; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }
    QPushButton* helpButton() const { return m_help; }

public slots:
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void setTexts(int language);
    void load();
    void store();

    Interaction& m_ui;
    TFormIFrame* m_model = nullptr;
    QLabel* m_labelName;
    QLineEdit* m_editName;
    QLabel* m_labelWidth;
    QLineEdit* m_editBreite;
    QLabel* m_labelHeight;
    QLineEdit* m_editHohe;
    QLabel* m_labelSource;
    QLineEdit* m_editSource;
    QPushButton* m_sourceButton;
    QPushButton* m_help;
    QPushButton* m_ok;
    QPushButton* m_cancel;
};

} // namespace brelto
