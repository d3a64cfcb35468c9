/*
 * Declares the Qt view over SetupModel and the conversions between QColor and the numbers in the
 * settings file. The window hands a model to run(), which copies it into the widgets, shows the
 * dialog modally and leaves the user's entries in the model afterwards. The private methods split
 * that work: fill() and writeBack() move values, while the small slots keep dependent widgets in
 * step.
 */
#pragma once

#include "kernel/ui/dialogview.h"

#include <QColor>
#include <QDialog>
#include <array>
#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace brelto {

class SetupModel;

// Colours as the settings file stores them: 0x00BBGGRR, red in the lowest byte.
// nullopt for a value that is no such colour.
std::optional<QColor> colourOfSettingsValue(qint64 value);
// Takes the decimal text of a colour field; empty or non-numeric text gives nullopt too.
std::optional<QColor> colourOfSettingsText(const QString& text);
// Drops alpha; the result lies between 0 and 16777215.
int settingsValueOfColour(const QColor& colour);

// The settings dialog TFormSetup: a view over SetupModel.
class SetupDialog : public QDialog, public DialogView {
    Q_OBJECT
public:
    explicit SetupDialog(QWidget* parent = nullptr);

    QString dialogName() const override;
    // Blocks until the dialog closes. `model` has to be a SetupModel, or the cast throws. After
    // OK, true means that the model saved without a WriteError.
    bool run(DialogModel& model) override;
    // Where F1 and the help button go.
    void setHelpHandler(std::function<void(int topic)> handler) { m_help = std::move(handler); }

    // The five colours in the order of the dialog: keyword, parameter, values,
    // comment, entities.
    static constexpr int kColourCount = 5;

    // For tests: the widgets a user works with.
    QComboBox* fontSizeList() const { return m_edit2; }
    QRadioButton* numbersOn() const { return m_radioButton1; }
    QRadioButton* numbersOff() const { return m_radioButton2; }
    QLineEdit* userEdit() const { return m_editUser; }
    QLineEdit* passwordEdit() const { return m_maskEditPass; }
    QLineEdit* serverEdit() const { return m_editServer; }
    QCheckBox* anonymousCheck() const { return m_checkAnonym; }
    QComboBox* charsetList() const { return m_comboIso; }
    QLabel* regionLabel() const { return m_labelIso; }
    QLineEdit* browserEdit() const { return m_editBrowser; }
    QToolButton* browserButton() const { return m_bitBtn4; }
    QLineEdit* clientEdit() const { return m_editClient; }
    QToolButton* clientButton() const { return m_bitBtn10; }
    // i runs from 0 to kColourCount - 1 and is not checked, here or in the two getters below.
    QLineEdit* colourEdit(int i) const { return m_colourEdits[size_t(i)]; }
    QFrame* colourSwatch(int i) const { return m_swatches[size_t(i)]; }
    QToolButton* colourButton(int i) const { return m_colourButtons[size_t(i)]; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }
    QPushButton* helpButton() const { return m_speedButton1; }

private:
    void setTexts(int language);
    // Call after setTexts(), which overwrites the region label.
    void fill(const SetupModel& model);
    void writeBack(SetupModel& model) const;
    void okClicked();
    void chooseColour(int i);
    void browse(QLineEdit* target);
    void paintSwatch(int i);
    void showRegion();
    void anonymousToggled();

    // Not owned; set only while run() is active.
    SetupModel* m_model = nullptr;
    std::function<void(int)> m_help;
    // Language of the last setTexts() call.
    int m_language = 1;

    QLineEdit* m_edit1; // the font name: carried, not shown
    QLabel* m_label2;
    QComboBox* m_edit2;
    QGroupBox* m_groupBox1;
    QRadioButton* m_radioButton1;
    QRadioButton* m_radioButton2;
    QGroupBox* m_charsetBox;
    QComboBox* m_comboIso;
    QLabel* m_labelIso;
    QGroupBox* m_ftpBox;
    QLabel* m_labelUser;
    QLineEdit* m_editUser;
    QLabel* m_label5;
    QLineEdit* m_maskEditPass;
    QLabel* m_labelServer;
    QLineEdit* m_editServer;
    QCheckBox* m_checkAnonym;
    QLabel* m_labelClient;
    QLineEdit* m_editClient;
    QToolButton* m_bitBtn10;
    QLabel* m_label6;
    QLineEdit* m_editBrowser;
    QToolButton* m_bitBtn4;
    QGroupBox* m_groupBox3;
    // These four arrays run in parallel: index i is the same colour in each.
    std::array<QLabel*, kColourCount> m_colourLabels{};
    std::array<QLineEdit*, kColourCount> m_colourEdits{};
    std::array<QFrame*, kColourCount> m_swatches{};
    std::array<QToolButton*, kColourCount> m_colourButtons{};
    QPushButton* m_speedButton1;
    QPushButton* m_ok;
    QPushButton* m_cancel;
};

} // namespace brelto
