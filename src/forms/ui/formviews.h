/*
 * Puts a reusable Qt window in front of each of three dialog models. A dialog lasts longer than
 * one use, so its model comes in with each run call and not with the constructor. The private load
 * and store take no arguments and return nothing, so they work through shared members: m_model on
 * one side, the widget pointers on the other. The public getters hand out the live widgets, so a
 * test that changes one changes the dialog itself.
 */
#pragma once

#include "kernel/ui/dialogview.h"

#include <QDialog>
#include <vector>

// Bare names are enough while this header only passes pointers to these widgets around; code that
// calls into one must include its Qt header.
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace brelto {

class Interaction;
class TFormFormular;
class TFormInput;
class TFormObject;

// The views of the form, input and object dialogs, created once as children of
// `window`, for the window's interaction to register. Help and the picture chooser go
// through `ui`.
std::vector<DialogView*> createFormDialogs(QWidget* window, Interaction& ui);

// The form dialog over TFormFormular.
class FormularDialog : public QDialog, public DialogView {
    Q_OBJECT
public:
    FormularDialog(QWidget* parent, Interaction& ui);

    QString dialogName() const override;
    // `model` arrives as the base type while m_model points to a TFormFormular, so the caller has
    // to pass the model that belongs to this dialog.
    bool run(DialogModel& model) override;

    // For tests: the widgets a user works with.
    QLineEdit* editName() const { return m_editName; }
    QLineEdit* editAction() const { return m_editAction; }
    QComboBox* method() const { return m_method; }
    QComboBox* encType() const { return m_encType; }
    QLineEdit* editSubmit() const { return m_editSubmit; }
    QCheckBox* checkInput() const { return m_checkInput; }
    QCheckBox* checkSubmit() const { return m_checkSubmit; }
    QCheckBox* checkReset() const { return m_checkReset; }
    QCheckBox* checkUpload() const { return m_checkUpload; }
    QPushButton* helpButton() const { return m_help; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }

protected:
    // QDialog's own handler turns Escape into reject and Enter into a press of the default button,
    // so a key not passed on to it loses that effect.
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The language comes with the call, so a dialog that outlives a change of language can have
    // its texts set again.
    void setTexts(int language);
    void load();
    void store();

    // A reference, bound once in the constructor: the Interaction must outlive the dialog.
    Interaction& m_ui;
    // Null until a model is set, and borrowed, not owned: load and store need it to point to a
    // model that is still alive.
    TFormFormular* m_model = nullptr;
    // Unlike m_model, the widget pointers have no initial value here, so the constructor must set
    // each one before anything reads it.
    QLineEdit* m_editName;
    QLineEdit* m_editAction;
    QComboBox* m_method;
    QComboBox* m_encType;
    QLineEdit* m_editSubmit;
    QCheckBox* m_checkInput;
    QCheckBox* m_checkSubmit;
    QCheckBox* m_checkReset;
    QCheckBox* m_checkUpload;
    QPushButton* m_help;
    QPushButton* m_ok;
    QPushButton* m_cancel;
};

// The input dialog over TFormInput.
class InputDialog : public QDialog, public DialogView {
    Q_OBJECT
public:
    // QDialog stands first among the bases because moc needs the QObject side there. The
    // DialogView part has another address, so convert between the two with static_cast or
    // dynamic_cast, not reinterpret_cast.
    InputDialog(QWidget* parent, Interaction& ui);

    QString dialogName() const override;
    bool run(DialogModel& model) override;

    QLineEdit* editName() const { return m_editName; }
    QLineEdit* editSize() const { return m_editSize; }
    QLineEdit* editLength() const { return m_editLength; }
    QComboBox* comboBoxType() const { return m_comboBoxType; }
    QLineEdit* editValue() const { return m_editValue; }
    QLineEdit* editClick() const { return m_editClick; }
    QLineEdit* editImage() const { return m_editImage; }
    QToolButton* imageButton() const { return m_imageButton; }
    QLabel* sizeLabel() const { return m_labelSize; }
    QLabel* lengthLabel() const { return m_labelLength; }
    QLabel* imageLabel() const { return m_labelImage; }
    QPushButton* helpButton() const { return m_help; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void setTexts(int language);
    void load();
    void store();
    // A QComboBox without a current item reports index -1 and an empty text, so `index` needs a
    // check before it serves as a position.
    void typeChosen(int index, const QString& text);

    Interaction& m_ui;
    TFormInput* m_model = nullptr;
    QLabel* m_labelName;
    QLabel* m_labelSize;
    QLabel* m_labelLength;
    QLabel* m_labelType;
    QLabel* m_labelValue;
    QLabel* m_labelImage;
    QLineEdit* m_editName;
    QLineEdit* m_editSize;
    QLineEdit* m_editLength;
    QComboBox* m_comboBoxType;
    QLineEdit* m_editValue;
    QLineEdit* m_editClick;
    QLineEdit* m_editImage;
    QToolButton* m_imageButton;
    QPushButton* m_help;
    QPushButton* m_ok;
    QPushButton* m_cancel;
};

// The object dialog over TFormObject.
class ObjectDialog : public QDialog, public DialogView {
    Q_OBJECT
public:
    ObjectDialog(QWidget* parent, Interaction& ui);

    QString dialogName() const override;
    bool run(DialogModel& model) override;

    QComboBox* comboBox1() const { return m_comboBox1; }
    QComboBox* comboBox2() const { return m_comboBox2; }
    // The attribute fields by their names in the code (EditName ... EditMap, EditPName,
    // EditPValue).
    QLineEdit* edit(const QString& name) const;
    QLabel* nameLabel() const { return m_labelName; }
    QLabel* classLabel() const { return m_labelClass; }
    QLabel* codeLabel() const { return m_labelCode; }
    QLabel* typeHeading() const { return m_typeHeading; }
    QPlainTextEdit* memo1() const { return m_memo1; }
    QPushButton* buttonAdd() const { return m_buttonAdd; }
    QPushButton* button1() const { return m_button1; }
    QPushButton* helpButton() const { return m_help; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void setTexts(int language);
    // Widgets keep their contents from one run to the next, so a field not filled anew still shows
    // what the last run left.
    void load();
    void store();
    // A template, so each caller can pass its own lambda type. The body is not in the header, so
    // calls compile into working code only in a source file that also defines it.
    template <class Change> void change(Change apply);

    Interaction& m_ui;
    TFormObject* m_model = nullptr;
    QComboBox* m_comboBox1;
    QComboBox* m_comboBox2;
    QLabel* m_typeHeading;
    QLabel* m_labelName;
    QLabel* m_labelClass;
    QLabel* m_labelCode;
    QLabel* m_labelWidth;
    QLabel* m_labelHeight;
    QLabel* m_labelBorder;
    QLabel* m_labelMap;
    QLabel* m_labelPName;
    QLabel* m_labelPValue;
    QLabel* m_labelParameter;
    QLineEdit* m_editName;
    QLineEdit* m_editClass;
    QLineEdit* m_editCode;
    QLineEdit* m_editWidth;
    QLineEdit* m_editHeight;
    QLineEdit* m_editBorder;
    QLineEdit* m_editMap;
    QLineEdit* m_editPName;
    QLineEdit* m_editPValue;
    QPlainTextEdit* m_memo1;
    QPushButton* m_buttonAdd;
    QPushButton* m_button1;
    QPushButton* m_help;
    QPushButton* m_ok;
    QPushButton* m_cancel;
};

} // namespace brelto
