/*
 * Builds the settings form in code and moves its values between the widgets and a SetupModel.
 * run() sets the captions, fills the widgets and blocks in exec(). OK copies the widgets into the
 * model first and then lets the model save; the dialog closes only when the model reports no
 * error. Cancel copies the widgets back too, but saves nothing. The colours live as decimal text
 * in their edit fields, and the swatches are painted from that text, so the text has to change
 * before the swatch.
 */
#include "settings/ui/setupdialog.h"

#include "kernel/ui/icons.h"
#include "lang/messages.h"
#include "settings/setupmodel.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

namespace brelto {
namespace {

constexpr int kHelpTopic = 90;

// Caller places the button and connects it; `parent` owns it. The dots are a fallback: with the
// icon-only style Qt still draws the text when the icon is null.
QToolButton* browseButton(QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setIcon(themedIcon(QStringLiteral("document-open")));
    button->setText(QStringLiteral("..."));
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    return button;
}

} // namespace

// The range check comes before the narrowing to int, so negative values and those above 16777215
// give nullopt instead of a wrapped colour. Example: 33023 is 0x0080FF, so the low byte gives red
// 255, the next one green 128 and the third one blue 0.
std::optional<QColor> colourOfSettingsValue(qint64 value) {
    if (value < 0 || value > 0xFFFFFF) return std::nullopt;
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

// Accepts decimal digits with blanks around them. Empty text fails to parse and so gives nullopt,
// which is how a colour that was not chosen shows up here; "0xFF" fails as well because the base
// is 10.
std::optional<QColor> colourOfSettingsText(const QString& text) {
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    if (!ok) return std::nullopt;
    return colourOfSettingsValue(value);
}

// Inverse of colourOfSettingsValue: red 255, green 128, blue 0 gives 255 | 32768 | 0 = 33023.
// Alpha is dropped, since the format has no place for it.
int settingsValueOfColour(const QColor& colour) {
    const QColor rgb = colour.toRgb();
    return rgb.red() | (rgb.green() << 8) | (rgb.blue() << 16);
}

// Creates all widgets once, as children of the dialog or of one of its boxes, so Qt deletes them
// with it. The values come later, through fill(). Object names are the control names that
// SetupModel uses, or those of the buttons.
SetupDialog::SetupDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TFormSetup"));
    setModal(true);

    m_edit1 = new QLineEdit(this);
    m_edit1->setObjectName(QStringLiteral("Edit1"));
    m_edit1->hide(); // the font name is carried, not offered

    // Font size and line numbering.
    m_label2 = new QLabel(this);
    m_edit2 = new QComboBox(this);
    m_edit2->setObjectName(QStringLiteral("Edit2"));
    // Has to come before setValidator(): the validator belongs to the line edit, which the combo
    // box has only while it is editable.
    m_edit2->setEditable(true);
    // A typed size such as 13 is used as it stands but does not join the list.
    m_edit2->setInsertPolicy(QComboBox::NoInsert);
    m_edit2->addItems(setupFontSizes());
    m_edit2->setMinimumContentsLength(3);
    m_edit2->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // A size is a whole number of points; anything else would be ignored at load.
    m_edit2->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,3}")), m_edit2));
    m_label2->setBuddy(m_edit2);
    auto* sizeRow = new QHBoxLayout;
    sizeRow->addWidget(m_label2);
    sizeRow->addWidget(m_edit2);
    sizeRow->addStretch();

    // Both radio buttons share this parent, which makes them exclusive: checking one clears the
    // other. Neither is checked until fill() runs.
    m_groupBox1 = new QGroupBox(this);
    m_radioButton1 = new QRadioButton(m_groupBox1);
    m_radioButton2 = new QRadioButton(m_groupBox1);
    auto* numbers = new QHBoxLayout(m_groupBox1);
    numbers->addWidget(m_radioButton1);
    numbers->addWidget(m_radioButton2);
    numbers->addStretch();

    // Charset of new documents.
    m_charsetBox = new QGroupBox(QStringLiteral("HTML Charset"), this);
    m_comboIso = new QComboBox(m_charsetBox);
    m_comboIso->setObjectName(QStringLiteral("ComboISO"));
    // Items keep the order of setupCharsets(), because the row number itself is stored as ComboISO
    // and is used again in showRegion().
    for (const SetupCharset& c : setupCharsets())
        m_comboIso->addItem(c.name);
    m_labelIso = new QLabel(m_charsetBox);
    m_labelIso->setObjectName(QStringLiteral("LabelIso"));
    auto* charsetRow = new QHBoxLayout(m_charsetBox);
    charsetRow->addWidget(m_comboIso);
    charsetRow->addWidget(m_labelIso, 1);
    // Connected after the items are in, so the jump from no selection to the first item does not
    // call showRegion() here.
    connect(m_comboIso, &QComboBox::currentIndexChanged, this, &SetupDialog::showRegion);

    // Colours of the HTML highlighting.
    m_groupBox3 = new QGroupBox(this);
    auto* colours = new QGridLayout(m_groupBox3);
    // One grid row per colour. The index i ties together label, edit, swatch and button in the
    // four arrays, and it is the same i that chooseColour() and paintSwatch() take.
    for (int i = 0; i < kColourCount; ++i) {
        auto* label = new QLabel(m_groupBox3);
        auto* edit = new QLineEdit(m_groupBox3);
        // The text can change only through fill() or the colour picker, so nothing has to check
        // typed input.
        edit->setReadOnly(true);
        // Room for the largest value, 16777215, and no more.
        edit->setMaximumWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("000000000")) +
                              16);
        label->setBuddy(edit);
        auto* swatch = new QFrame(m_groupBox3);
        swatch->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        swatch->setFixedSize(28, edit->sizeHint().height() - 4);
        // Without this the frame would not paint its Window colour, and paintSwatch() would have
        // no visible effect.
        swatch->setAutoFillBackground(true);
        auto* button = new QToolButton(m_groupBox3);
        button->setIcon(themedIcon(QStringLiteral("color-picker")));
        button->setText(QStringLiteral("..."));
        button->setToolTip(QStringLiteral("Farbe auswählen"));
        // i is captured by value; a reference to the loop variable would dangle by the time of the
        // click.
        connect(button, &QToolButton::clicked, this, [this, i] { chooseColour(i); });
        colours->addWidget(label, i, 0);
        colours->addWidget(edit, i, 1);
        colours->addWidget(swatch, i, 2);
        colours->addWidget(button, i, 3);
        m_colourLabels[size_t(i)] = label;
        m_colourEdits[size_t(i)] = edit;
        m_swatches[size_t(i)] = swatch;
        m_colourButtons[size_t(i)] = button;
    }
    // Same order as the pointer arrays in fill() and writeBack(). Changing one without the others
    // would store a colour under the wrong name.
    const char* colourNames[] = {"EditIdentifier", "EditParameter", "EditValue", "EditComment",
                                 "EditAnd"};
    for (int i = 0; i < kColourCount; ++i)
        m_colourEdits[size_t(i)]->setObjectName(QString::fromLatin1(colourNames[i]));
    // Parameter and Entities read the same in both languages.
    m_colourLabels[1]->setText(QStringLiteral("Parameter"));
    m_colourLabels[4]->setText(QStringLiteral("Entities"));
    // Column 4 holds no widget; it takes the spare width, so the four used columns stay together
    // on the left.
    colours->setColumnStretch(4, 1);

    // FTP login and the program that opens the FTP location.
    m_ftpBox = new QGroupBox(QStringLiteral("FTP Login"), this);
    m_labelUser = new QLabel(QStringLiteral("User"), m_ftpBox);
    m_editUser = new QLineEdit(m_ftpBox);
    m_editUser->setObjectName(QStringLiteral("EditUser"));
    m_label5 = new QLabel(m_ftpBox);
    m_maskEditPass = new QLineEdit(m_ftpBox);
    m_maskEditPass->setObjectName(QStringLiteral("MaskEditPass"));
    m_maskEditPass->setEchoMode(QLineEdit::Password);
    m_labelServer = new QLabel(QStringLiteral("Server"), m_ftpBox);
    m_editServer = new QLineEdit(m_ftpBox);
    m_editServer->setObjectName(QStringLiteral("EditServer"));
    m_checkAnonym = new QCheckBox(m_ftpBox);
    m_checkAnonym->setObjectName(QStringLiteral("CheckAnonym"));
    m_labelClient = new QLabel(QStringLiteral("Ftp-Client"), m_ftpBox);
    m_editClient = new QLineEdit(m_ftpBox);
    m_editClient->setObjectName(QStringLiteral("EditClient"));
    m_bitBtn10 = browseButton(m_ftpBox);
    m_bitBtn10->setToolTip(QStringLiteral("Durchsuchen"));
    m_labelUser->setBuddy(m_editUser);
    m_label5->setBuddy(m_maskEditPass);
    m_labelServer->setBuddy(m_editServer);
    m_labelClient->setBuddy(m_editClient);
    auto* ftp = new QGridLayout(m_ftpBox);
    ftp->addWidget(m_labelServer, 0, 0);
    ftp->addWidget(m_editServer, 0, 1, 1, 2);
    ftp->addWidget(m_checkAnonym, 1, 1, 1, 2);
    ftp->addWidget(m_labelUser, 2, 0);
    ftp->addWidget(m_editUser, 2, 1, 1, 2);
    ftp->addWidget(m_label5, 3, 0);
    ftp->addWidget(m_maskEditPass, 3, 1, 1, 2);
    ftp->addWidget(m_labelClient, 4, 0);
    ftp->addWidget(m_editClient, 4, 1);
    ftp->addWidget(m_bitBtn10, 4, 2);
    ftp->setColumnStretch(1, 1);
    // Fires only when the state changes, which is why fill() also calls the slot itself.
    connect(m_checkAnonym, &QCheckBox::toggled, this, &SetupDialog::anonymousToggled);
    connect(m_bitBtn10, &QToolButton::clicked, this, [this] { browse(m_editClient); });

    // The web browser that shows the document.
    m_label6 = new QLabel(this);
    m_editBrowser = new QLineEdit(this);
    m_editBrowser->setObjectName(QStringLiteral("EditBrowser"));
    m_bitBtn4 = browseButton(this);
    m_label6->setBuddy(m_editBrowser);
    connect(m_bitBtn4, &QToolButton::clicked, this, [this] { browse(m_editBrowser); });
    auto* browserRow = new QHBoxLayout;
    browserRow->addWidget(m_editBrowser, 1);
    browserRow->addWidget(m_bitBtn4);
    auto* browser = new QVBoxLayout;
    browser->setSpacing(2);
    browser->addWidget(m_label6);
    browser->addLayout(browserRow);

    // Buttons.
    m_speedButton1 = new QPushButton(themedIcon(QStringLiteral("help-contents")), QString(), this);
    m_speedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    m_ok = new QPushButton(themedIcon(QStringLiteral("dialog-ok")), QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("BitBtn1"));
    m_cancel = new QPushButton(themedIcon(QStringLiteral("dialog-cancel")), QString(), this);
    m_cancel->setObjectName(QStringLiteral("BitBtn2"));
    // Enter presses OK. Cancel and help give up autoDefault below, otherwise either would become
    // the default button while it has the focus.
    m_ok->setDefault(true);
    m_ok->setAutoDefault(true);
    m_cancel->setAutoDefault(false);
    m_speedButton1->setAutoDefault(false);
    connect(m_ok, &QPushButton::clicked, this, &SetupDialog::okClicked);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_speedButton1, &QPushButton::clicked, this, [this] {
        // Calling an empty std::function would throw, so without a handler the button and F1 do
        // nothing.
        if (m_help) m_help(kHelpTopic);
    });
    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(help, &QShortcut::activated, this, [this] {
        if (m_help) m_help(kHelpTopic);
    });

    auto* left = new QVBoxLayout;
    left->addLayout(sizeRow);
    left->addWidget(m_groupBox1);
    left->addWidget(m_charsetBox);
    left->addWidget(m_groupBox3);
    left->addStretch();
    auto* right = new QVBoxLayout;
    right->addWidget(m_ftpBox);
    right->addLayout(browser);
    right->addStretch();
    auto* columns = new QHBoxLayout;
    columns->addLayout(left);
    columns->addSpacing(6);
    columns->addLayout(right, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_speedButton1);
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addLayout(buttons);
    // The window can be enlarged, but not made smaller than its contents need.
    layout->setSizeConstraint(QLayout::SetMinimumSize);
    // Paths are long: the path fields get room to show them.
    m_editBrowser->setMinimumWidth(220);

    // Must stay last, as it writes to widgets created above. run() sets the captions again in the
    // model's language.
    setTexts(kEnglish);
}

QString SetupDialog::dialogName() const {
    return QStringLiteral("TFormSetup");
}

// Can be called repeatedly; it replaces captions and leaves entered values alone. The exception is
// the region label, which gets a placeholder, so showRegion() has to run afterwards; run() ensures
// that by calling fill() next.
void SetupDialog::setTexts(int language) {
    // Kept for the error message in okClicked().
    m_language = language;
    auto t = [language](const char16_t* de, const char16_t* en) {
        return tr2(language, QString::fromUtf16(de), QString::fromUtf16(en));
    };
    setWindowTitle(t(u"Einstellungen", u"Settings"));
    m_label2->setText(t(u"Schriftgrösse", u"Font size"));
    m_groupBox1->setTitle(t(u"Zeilennummerierung", u"Line numbering"));
    m_radioButton1->setText(t(u"An", u"On"));
    m_radioButton2->setText(t(u"Aus", u"Off"));
    m_labelIso->setText(t(u"Standard", u"Default")); // the region name replaces it at once
    m_groupBox3->setTitle(t(u"Farben", u"Colors"));
    m_colourLabels[0]->setText(t(u"Schlüsselwort", u"Keyword"));
    m_colourLabels[2]->setText(t(u"Werte", u"Values"));
    m_colourLabels[3]->setText(t(u"Kommentar", u"Comment"));
    m_label5->setText(t(u"Passwort", u"Password"));
    m_checkAnonym->setText(t(u"Anonym", u"Anonymous"));
    m_label6->setText(t(u"Externer Browser", u"External browser"));
    m_cancel->setText(t(u"Abbrechen", u"Cancel"));
    m_bitBtn4->setToolTip(t(u"Durchsuchen", u"Open path"));
    m_speedButton1->setText(message(83, language));
}

// Overwrites every value widget from the model. The slots are called directly as well, because Qt
// emits no change signal when the new state equals the old one, for example charset 0 on a list
// already at row 0.
void SetupDialog::fill(const SetupModel& m) {
    m_edit1->setText(m.Edit1);
    m_edit2->setEditText(m.Edit2);
    (m.ZeilenNummern ? m_radioButton1 : m_radioButton2)->setChecked(true);
    m_editUser->setText(m.EditUser);
    m_maskEditPass->setText(m.MaskEditPass);
    m_editServer->setText(m.EditServer);
    m_checkAnonym->setChecked(m.CheckAnonym);
    anonymousToggled();
    m_comboIso->setCurrentIndex(m.ComboISO);
    showRegion();
    m_editBrowser->setText(m.EditBrowser);
    const QString* colours[] = {&m.EditIdentifier, &m.EditParameter, &m.EditValue, &m.EditComment,
                                &m.EditAnd};
    for (int i = 0; i < kColourCount; ++i) {
        m_colourEdits[size_t(i)]->setText(*colours[i]);
        // Reads the text set just above, so the order matters.
        paintSwatch(i);
    }
    m_editClient->setText(m.EditClient);
}

// Mirror of fill(). Model fields without a widget, such as ReservedLines, Aufloesung and
// PLanguage, stay untouched and pass through to the save.
void SetupDialog::writeBack(SetupModel& m) const {
    m.Edit1 = m_edit1->text();
    m.Edit2 = m_edit2->currentText();
    m.ZeilenNummern = m_radioButton1->isChecked();
    m.EditUser = m_editUser->text();
    m.MaskEditPass = m_maskEditPass->text();
    m.EditServer = m_editServer->text();
    m.CheckAnonym = m_checkAnonym->isChecked();
    // currentIndex() is -1 when nothing is selected; 0 keeps ComboISO usable as an index into a
    // list that has entries.
    m.ComboISO = std::max(0, m_comboIso->currentIndex());
    m.EditBrowser = m_editBrowser->text();
    QString* colours[] = {&m.EditIdentifier, &m.EditParameter, &m.EditValue, &m.EditComment,
                          &m.EditAnd};
    for (int i = 0; i < kColourCount; ++i)
        *colours[i] = m_colourEdits[size_t(i)]->text();
    m.EditClient = m_editClient->text();
}

// Throws std::bad_cast when given a model of another type. The captions are set before the values,
// and the size is adjusted after both, because it depends on the language.
bool SetupDialog::run(DialogModel& dialogModel) {
    auto& model = dynamic_cast<SetupModel&>(dialogModel);
    // Lets okClicked() reach the model while exec() blocks; reset below so no pointer outlives the
    // call.
    m_model = &model;
    setTexts(model.ShownLanguage);
    fill(model);
    adjustSize();
    m_ok->setFocus();
    const bool accepted = exec() == QDialog::Accepted;
    // Like the fields of a form that stays alive, they keep what the user left in
    // them, also after Cancel.
    if (!accepted) {
        // After OK this is not needed, since okClicked() has already copied the values. reject()
        // then clears a WriteError left by an OK that failed before the user cancelled.
        writeBack(model);
        model.reject();
    }
    m_model = nullptr;
    return accepted;
}

// Copies first, then saves, because the model writes the file from its own fields. A dialog shown
// without run() has no model and simply closes.
void SetupDialog::okClicked() {
    if (!m_model) {
        accept();
        return;
    }
    writeBack(*m_model);
    m_model->accept();
    if (m_model->WriteError.isEmpty()) {
        accept();
        return;
    }
    // The dialog stays open with everything the user entered.
    QMessageBox::critical(
        this, QStringLiteral("Brelto"),
        tr2(m_language, QStringLiteral("Die Einstellungen können nicht gespeichert werden: %1"),
            QStringLiteral("The settings cannot be saved: %1"))
            .arg(m_model->WriteError));
}

// Starts at the stored colour, or at the colour the swatch shows when the field holds none.
// Cancelling the picker returns an invalid colour, which leaves field and swatch as they are.
void SetupDialog::chooseColour(int i) {
    QLineEdit* edit = m_colourEdits[size_t(i)];
    const QColor start = colourOfSettingsText(edit->text())
                             .value_or(m_swatches[size_t(i)]->palette().color(QPalette::Window));
    const QColor chosen = QColorDialog::getColor(start, this);
    if (!chosen.isValid()) return;
    edit->setText(QString::number(settingsValueOfColour(chosen)));
    paintSwatch(i);
}

// Starts in the folder of the current entry: "/usr/bin/firefox" opens "/usr/bin". A bare name like
// "firefox" has no slash, so the folder stays empty and Qt picks the start. Cancelling gives an
// empty path and keeps the entry.
void SetupDialog::browse(QLineEdit* target) {
    const QString current = target->text().trimmed();
    const QString folder = current.contains(u'/') ? QFileInfo(current).absolutePath() : QString();
    const QString path =
        QFileDialog::getOpenFileName(this, QString(), folder, QStringLiteral("Alle (*)"));
    if (!path.isEmpty()) target->setText(path);
}

// Shows the button colour when the text is no valid colour. Only the Window role of the swatch's
// own palette is changed.
void SetupDialog::paintSwatch(int i) {
    QFrame* swatch = m_swatches[size_t(i)];
    QPalette palette = swatch->palette();
    const QColor face = this->palette().color(QPalette::Button);
    palette.setColor(QPalette::Window,
                     colourOfSettingsText(m_colourEdits[size_t(i)]->text()).value_or(face));
    swatch->setPalette(palette);
}

// With no row selected the index is -1 and the label keeps its last text.
void SetupDialog::showRegion() {
    const int index = m_comboIso->currentIndex();
    if (index >= 0 && index < setupCharsets().size())
        m_labelIso->setText(setupCharsets().at(index).region);
}

// Only disables the fields: their text is kept, and writeBack() still stores it. The server stays
// editable, as an anonymous login needs it too.
void SetupDialog::anonymousToggled() {
    const bool user = !m_checkAnonym->isChecked();
    m_editUser->setEnabled(user);
    m_maskEditPass->setEnabled(user);
    m_labelUser->setEnabled(user);
    m_label5->setEnabled(user);
}

} // namespace brelto
