#pragma once

#include "kernel/ui/dialogview.h"

#include <QDialog>

#include <array>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QToolButton;
class QWidget;

namespace brelto {

class Interaction;
class TFormCss;
class TFormDIV;
class TFormSpecial;

// The style dialog: the property controls bound to a TFormCss.
class CssDialog : public QDialog, public DialogView {
    Q_OBJECT
public:
    CssDialog(QWidget* parent, Interaction& ui);

    QString dialogName() const override;
    bool run(DialogModel& model) override;

    // For tests: the controls by their member names ("EditClass", "EditFont",
    // "Edit1", ...; a list control is its QComboBox's line edit).
    QLineEdit* edit(const QString& name) const;
    QComboBox* combo(const QString& name) const;
    QCheckBox* checkBox1() const { return m_checkBox1; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void setTexts(int language);
    void toWidgets(const TFormCss& model);
    void fromWidgets(TFormCss& model) const;
    void colorClicked(int which); // 0 text, 1 background, 2 border

    Interaction& m_ui;
    TFormCss* m_model = nullptr;
    QLineEdit* m_editClass;
    QRadioButton* m_radioClass;
    QRadioButton* m_radioId;
    std::array<QWidget*, 21> m_properties{}; // QLineEdit or QComboBox
    std::array<QLineEdit*, 5> m_links{};
    std::array<QLabel*, 3> m_panels{}; // Panel2 text, Panel1 background, Panel3 border
    QCheckBox* m_checkBox1;
    QGroupBox* m_misc;
    QGroupBox* m_background;
    QGroupBox* m_font;
    QGroupBox* m_border;
    QPushButton* m_ok;
    QPushButton* m_cancel;
    QToolButton* m_help;
};

// The DIV and SPAN dialog over a TFormDIV.
class DivDialog : public QDialog, public DialogView {
    Q_OBJECT
public:
    DivDialog(QWidget* parent, Interaction& ui);

    QString dialogName() const override;
    bool run(DialogModel& model) override;

    QLineEdit* classEdit() const { return m_edit1; }
    QLineEdit* idEdit() const { return m_edit2; }
    QLineEdit* styleEdit() const { return m_edit3; }
    QComboBox* alignList() const { return m_comboBox1; }
    QPushButton* styleButton() const { return m_button1; }
    QPushButton* classLookUp() const { return m_lookUp1; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void toWidgets(const TFormDIV& model);
    void fromWidgets(TFormDIV& model) const;

    Interaction& m_ui;
    TFormDIV* m_model = nullptr;
    QLabel* m_tagName;
    QLineEdit* m_edit1;
    QLineEdit* m_edit2;
    QLineEdit* m_edit3;
    QComboBox* m_comboBox1;
    QPushButton* m_lookUp1;
    QPushButton* m_lookUp2;
    QPushButton* m_button1;
    QPushButton* m_clear;
    QPushButton* m_ok;
    QPushButton* m_cancel;
};

// The special-character dialog over a TFormSpecial.
class SpecialDialog : public QDialog, public DialogView {
    Q_OBJECT
public:
    SpecialDialog(QWidget* parent, Interaction& ui);

    QString dialogName() const override;
    bool run(DialogModel& model) override;

    QToolButton* characterButton(const QString& caption) const;
    QLineEdit* codeEdit() const { return m_edit1; }
    QPlainTextEdit* sampleArea() const { return m_synMemo1; }
    QPushButton* codeButton() const { return m_bitBtn3; }
    QPushButton* okButton() const { return m_ok; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void sampleToModel(TFormSpecial& model) const;

    Interaction& m_ui;
    TFormSpecial* m_model = nullptr;
    std::vector<QToolButton*> m_buttons;
    QLabel* m_codeLabel;
    QLineEdit* m_edit1;
    QPushButton* m_bitBtn3;
    QPlainTextEdit* m_synMemo1;
    QPushButton* m_ok;
    QPushButton* m_close;
};

// The three views, created once as children of `window`; help and the dialogs they
// open go through `ui`.
std::vector<DialogView*> createStyleDialogs(QWidget* window, Interaction& ui);

} // namespace brelto
