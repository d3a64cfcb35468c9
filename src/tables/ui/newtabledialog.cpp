/*
 * Shows a TFormTable model as a form and copies the fields both ways; the model itself builds the
 * table and picks the colours. run binds the model, load fills the widgets, and the button
 * handlers call store before they let the model act, so it works on what was typed. OK closes the
 * window only if the model reports success, while Cancel and the frame share one path that keeps
 * the input. m_model is set only while run is active, and load and store rely on it.
 */
#include "tables/ui/newtabledialog.h"

#include "kernel/interaction.h"
#include "kernel/ui/icons.h"
#include "lang/messages.h"
#include "markup/htmlcolor.h"
#include "tables/newtable.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace brelto {
namespace {

// Shared by the help button and F1, so both open the same topic.
constexpr int kHelpTopic = 150;

// The object name matters: edit() finds the field by it.
QLineEdit* lineEdit(QWidget* parent, const char* name) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    return edit;
}

// An editable list of suggestions: the user may type a value that is not among the items. NoInsert
// keeps such text out of the list, which would otherwise grow with each Return in this long-lived
// window.
QComboBox* comboBox(QWidget* parent, const char* name, const QStringList& items) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QLatin1String(name));
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->addItems(items);
    return combo;
}

// The buddy is more than a keyboard aid here: setTexts follows it from the label to the field to
// set the same tooltip on both.
QLabel* label(QWidget* parent, const char* name, const QString& caption, QWidget* buddy) {
    auto* l = new QLabel(caption, parent);
    l->setObjectName(QLatin1String(name));
    l->setBuddy(buddy);
    return l;
}

QFrame* colorPanel(QWidget* parent, const char* name) {
    auto* panel = new QFrame(parent);
    panel->setObjectName(QLatin1String(name));
    panel->setFrameShape(QFrame::StyledPanel);
    // Without this the panel would not paint its Window colour, the role showColor changes.
    panel->setAutoFillBackground(true);
    panel->setFixedSize(28, 22);
    return panel;
}

QToolButton* colorButton(QWidget* parent, const char* name) {
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setIcon(themedIcon(QStringLiteral("color-picker")));
    return button;
}

// The row has no parent yet; the form layout takes it over in addRow. The stretch of 1 gives spare
// width to the text field, while panel and button keep their size.
QHBoxLayout* colorRow(QFrame* panel, QLineEdit* edit, QToolButton* button) {
    auto* row = new QHBoxLayout;
    row->addWidget(panel);
    row->addWidget(edit, 1);
    row->addWidget(button);
    return row;
}

} // namespace

// ui is kept as a reference and must outlive the dialog, since the help and colour handlers use it
// later.
NewTableDialog::NewTableDialog(QWidget* parent, Interaction& ui) : QDialog(parent), m_ui(ui) {
    setObjectName(QStringLiteral("TFormTable"));
    setModal(true);

    m_tableBox = new QGroupBox(QStringLiteral("Table"), this);
    m_editZeile = lineEdit(m_tableBox, "EditZeile");
    m_editSpalte = lineEdit(m_tableBox, "EditSpalte");
    m_editBreite = lineEdit(m_tableBox, "EditBreite");
    m_editHoehe = lineEdit(m_tableBox, "EditHoehe");
    m_comboBox1 = comboBox(m_tableBox, "ComboBox1", TFormTable::tableAlignments());
    m_editBorder = lineEdit(m_tableBox, "EditBorder");
    m_editPadding = lineEdit(m_tableBox, "EditPadding");
    m_editSpacing = lineEdit(m_tableBox, "EditSpacing");
    m_editFarbe = lineEdit(m_tableBox, "EditFarbe");
    m_panel2 = colorPanel(m_tableBox, "Panel2");
    m_button2 = colorButton(m_tableBox, "Button2");
    m_label1 = label(m_tableBox, "Label1", QStringLiteral("Rows"), m_editZeile);
    m_label2 = label(m_tableBox, "Label2", QStringLiteral("Cols"), m_editSpalte);
    m_label3 = label(m_tableBox, "Label3", QStringLiteral("Width"), m_editBreite);
    m_label4 = label(m_tableBox, "Label4", QStringLiteral("Height"), m_editHoehe);
    QLabel* label6 = label(m_tableBox, "Label6", QStringLiteral("Align"), m_comboBox1);
    m_label5 = label(m_tableBox, "Label5", QStringLiteral("Border"), m_editBorder);
    m_label7 = label(m_tableBox, "Label7", QStringLiteral("Cellpadding"), m_editPadding);
    m_label8 = label(m_tableBox, "Label8", QStringLiteral("Cellspacing"), m_editSpacing);
    auto* table = new QFormLayout(m_tableBox);
    table->addRow(m_label1, m_editZeile);
    table->addRow(m_label2, m_editSpalte);
    table->addRow(m_label3, m_editBreite);
    table->addRow(m_label4, m_editHoehe);
    table->addRow(label6, m_comboBox1);
    table->addRow(m_label5, m_editBorder);
    table->addRow(m_label7, m_editPadding);
    table->addRow(m_label8, m_editSpacing);
    // Added without a label, so the row spans both columns of the form.
    table->addRow(colorRow(m_panel2, m_editFarbe, m_button2));

    m_cellBox = new QGroupBox(QStringLiteral("TR/TD"), this);
    m_editWidth = lineEdit(m_cellBox, "EditWidth");
    m_editHeight = lineEdit(m_cellBox, "EditHeight");
    m_comboBox2 = comboBox(m_cellBox, "ComboBox2", TFormTable::cellAlignments());
    m_comboBox3 = comboBox(m_cellBox, "ComboBox3", TFormTable::cellVAlignments());
    m_editColor = lineEdit(m_cellBox, "EditColor");
    m_panel1 = colorPanel(m_cellBox, "Panel1");
    m_button1 = colorButton(m_cellBox, "Button1");
    m_editColspan = lineEdit(m_cellBox, "EditColspan");
    m_editRowspan = lineEdit(m_cellBox, "EditRowspan");
    m_checkBoxBehind = new QCheckBox(m_cellBox);
    m_checkBoxBehind->setObjectName(QStringLiteral("CheckBoxBehind"));
    m_label11 = label(m_cellBox, "Label11", QStringLiteral("Width"), m_editWidth);
    m_label12 = label(m_cellBox, "Label12", QStringLiteral("Height"), m_editHeight);
    m_label13 = label(m_cellBox, "Label13", QStringLiteral("Align"), m_comboBox2);
    m_label14 = label(m_cellBox, "Label14", QStringLiteral("Valign"), m_comboBox3);
    m_label16 = label(m_cellBox, "Label16", QStringLiteral("Colspan"), m_editColspan);
    m_label17 = label(m_cellBox, "Label17", QStringLiteral("Rowspan"), m_editRowspan);
    auto* cell = new QFormLayout(m_cellBox);
    cell->addRow(m_label11, m_editWidth);
    cell->addRow(m_label12, m_editHeight);
    cell->addRow(m_label13, m_comboBox2);
    cell->addRow(m_label14, m_comboBox3);
    cell->addRow(colorRow(m_panel1, m_editColor, m_button1));
    cell->addRow(m_label16, m_editColspan);
    cell->addRow(m_label17, m_editRowspan);
    cell->addRow(m_checkBoxBehind);

    // Only the table and cell fields take part in a new table.
    for (QWidget* w : std::initializer_list<QWidget*>{m_editColspan, m_editRowspan, m_label16,
                                                      m_label17, m_checkBoxBehind})
        w->setEnabled(false);

    // store comes first because load rewrites every field: without it, a number typed just before
    // the click would be replaced by the model's older one. When the model returns false nothing
    // is loaded and the fields stay as they are.
    connect(m_button2, &QToolButton::clicked, this, [this] {
        if (!m_model) return;
        store();
        if (m_model->Button2Click(m_ui)) load();
    });
    // The same order as for the table colour, store, choose, load, but for the cell colour.
    connect(m_button1, &QToolButton::clicked, this, [this] {
        if (!m_model) return;
        store();
        if (m_model->Button1Click(m_ui)) load();
    });
    // The previews follow what is typed, not only what a colour button chose.
    connect(m_editFarbe, &QLineEdit::textChanged, this,
            [this](const QString& text) { showColor(m_panel2, text); });
    // textChanged also fires for setText, so a colour that load brings in from the model reaches
    // the preview this way too.
    connect(m_editColor, &QLineEdit::textChanged, this,
            [this](const QString& text) { showColor(m_panel1, text); });

    m_help = new QPushButton(themedIcon(QStringLiteral("help-contents")), QString(), this);
    m_help->setObjectName(QStringLiteral("SpeedButton1"));
    m_ok = new QPushButton(themedIcon(QStringLiteral("dialog-ok")), QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("BitBtn1"));
    m_cancel = new QPushButton(themedIcon(QStringLiteral("dialog-cancel")), QString(), this);
    m_cancel->setObjectName(QStringLiteral("BitBtn2"));
    m_ok->setDefault(true);
    m_ok->setAutoDefault(true);
    // A push button in a dialog is auto-default unless told otherwise and would take over the
    // default role when focused. Switching it off here and for help leaves that role with OK.
    m_cancel->setAutoDefault(false);
    m_help->setAutoDefault(false);
    connect(m_ok, &QPushButton::clicked, this, &NewTableDialog::okClicked);
    connect(m_cancel, &QPushButton::clicked, this, &NewTableDialog::cancelClicked);
    connect(m_help, &QPushButton::clicked, this, [this] { m_ui.openHelp(kHelpTopic); });

    auto* groups = new QHBoxLayout;
    groups->addWidget(m_tableBox, 1);
    groups->addWidget(m_cellBox, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_help);
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(groups);
    layout->addLayout(buttons);
    // The window cannot be made smaller than its contents need, but it can be enlarged.
    layout->setSizeConstraint(QLayout::SetMinimumSize);

    // Gives the window complete texts before the first run, which then sets the model's language.
    setTexts(kEnglish);
}

QString NewTableDialog::dialogName() const {
    return QStringLiteral("TFormTable");
}

// Searches the child widgets by object name, at any depth; an unknown name, or one that belongs to
// a combo box, gives null.
QLineEdit* NewTableDialog::edit(const QString& name) const {
    return findChild<QLineEdit*>(name);
}

QComboBox* NewTableDialog::combo(const QString& name) const {
    return findChild<QComboBox*>(name);
}

void NewTableDialog::setTexts(int language) {
    const NewTableTexts t = newTableTexts(language);
    setWindowTitle(t.caption);
    m_cancel->setText(t.cancel);
    m_checkBoxBehind->setText(t.checkBoxBehind);
    // Each entry points into t, which lives until the end of the function. A label added here must
    // have a buddy, because the loop uses it without a null check.
    const std::pair<QLabel*, const QString*> hints[] = {
        {m_label1, &t.rowsHint},        {m_label2, &t.colsHint},
        {m_label3, &t.widthHint},       {m_label4, &t.heightHint},
        {m_label5, &t.borderHint},      {m_label7, &t.paddingHint},
        {m_label8, &t.spacingHint},     {m_label11, &t.cellWidthHint},
        {m_label12, &t.cellHeightHint}, {m_label13, &t.cellAlignHint},
        {m_label14, &t.cellValignHint}, {m_label16, &t.colspanHint},
        {m_label17, &t.rowspanHint},
    };
    // A hint shows over the label and over its field.
    for (const auto& [l, hint] : hints) {
        l->setToolTip(*hint);
        l->buddy()->setToolTip(*hint);
    }
    m_button1->setToolTip(t.colorHint);
    m_button2->setToolTip(t.colorHint);
}

// Paints a preview panel from the text of a colour field. It starts from the dialog's own palette
// each time, so no colour from an earlier text remains.
void NewTableDialog::showColor(QFrame* panel, const QString& text) {
    // The button face, unless the field holds a colour code.
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, palette.color(QPalette::Button));
    // Blank text, spaces included, counts as no colour and never reaches HTML2Color.
    const int color = text.trimmed().isEmpty() ? kNoColor : HTML2Color(text);
    // Red sits in the lowest byte, then green, then blue: 0x336699 gives red 0x99 (153), green
    // 0x66 (102) and blue 0x33 (51).
    if (color != kNoColor)
        palette.setColor(QPalette::Window,
                         QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF));
    panel->setPalette(palette);
}

// Copies the whole model into the widgets and overwrites what they hold, so unsaved input needs a
// store first. m_model must not be null.
void NewTableDialog::load() {
    const TFormTable& m = *m_model;
    m_editZeile->setText(m.EditZeile);
    m_editSpalte->setText(m.EditSpalte);
    m_editBreite->setText(m.EditBreite);
    m_editHoehe->setText(m.EditHoehe);
    // Sets the text and not an index, so a value outside the list comes back as it was typed.
    m_comboBox1->setEditText(m.ComboBox1);
    m_editBorder->setText(m.EditBorder);
    m_editPadding->setText(m.EditPadding);
    m_editSpacing->setText(m.EditSpacing);
    m_editFarbe->setText(m.EditFarbe);
    m_editWidth->setText(m.EditWidth);
    m_editHeight->setText(m.EditHeight);
    m_comboBox2->setEditText(m.ComboBox2);
    m_comboBox3->setEditText(m.ComboBox3);
    m_editColor->setText(m.EditColor);
    m_editColspan->setText(m.EditColspan);
    m_editRowspan->setText(m.EditRowspan);
    m_checkBoxBehind->setChecked(m.CheckBoxBehind);
    // Needed besides the textChanged connections: setText emits nothing when the text stays the
    // same, as with an empty field on the first run, and the panel would then miss its colour.
    showColor(m_panel2, m.EditFarbe);
    showColor(m_panel1, m.EditColor);
}

// The counterpart of load, except that colspan, rowspan and the check box are not read back: they
// are disabled, so the model's values still stand. m_model must not be null.
void NewTableDialog::store() {
    TFormTable& m = *m_model;
    m.EditZeile = m_editZeile->text();
    m.EditSpalte = m_editSpalte->text();
    m.EditBreite = m_editBreite->text();
    m.EditHoehe = m_editHoehe->text();
    m.ComboBox1 = m_comboBox1->currentText();
    m.EditBorder = m_editBorder->text();
    m.EditPadding = m_editPadding->text();
    m.EditSpacing = m_editSpacing->text();
    m.EditFarbe = m_editFarbe->text();
    m.EditWidth = m_editWidth->text();
    m.EditHeight = m_editHeight->text();
    m.ComboBox2 = m_comboBox2->currentText();
    m.ComboBox3 = m_comboBox3->currentText();
    m.EditColor = m_editColor->text();
}

bool NewTableDialog::run(DialogModel& dialogModel) {
    // Throws std::bad_cast for a model of another type, before m_model changes. The pointer is not
    // owned, so the model must live until exec returns.
    m_model = &dynamic_cast<TFormTable&>(dialogModel);
    // The command has shown the model (FormShow); the window follows it.
    setTexts(m_model->TLanguage);
    load();
    adjustSize();
    // With the row count focused and selected, typing replaces it at once.
    m_editZeile->setFocus();
    m_editZeile->selectAll();
    const bool accepted = exec() == QDialog::Accepted;
    // From here on the button handlers find no model, so a later click cannot write to one that
    // may be gone.
    m_model = nullptr;
    return accepted;
}

// Stores the fields, lets the model build the table and closes only on success. After a failure
// the window stays open with the fields as the model left them, ready for correction.
void NewTableDialog::okClicked() {
    if (!m_model) return;
    store();
    const bool built = m_model->BitBtn1Click();
    // OK may have repaired fields: they show what it left.
    load();
    if (built) QDialog::accept();
}

// Keeps the typed fields in the model before closing. Without a model, outside run, it just
// closes.
void NewTableDialog::cancelClicked() {
    if (m_model) {
        store();
        m_model->BitBtn2Click();
    }
    // The class name is required: a plain reject() would call the override below, which calls this
    // method again without end.
    QDialog::reject();
}

// Qt calls this virtual when the window is closed by its frame, so that way out stores the fields
// exactly as the Cancel button does.
void NewTableDialog::reject() {
    cancelClicked();
}

void NewTableDialog::keyPressEvent(QKeyEvent* event) {
    // The base class would answer Escape with reject, so the key must be caught before it gets
    // there.
    if (event->key() == Qt::Key_Escape) return; // this dialog stays open on Escape
    if (event->key() == Qt::Key_F1) {
        m_ui.openHelp(kHelpTopic);
        return;
    }
    // Other keys need the base class, which among other things lets Return press the default
    // button, OK.
    QDialog::keyPressEvent(event);
}

} // namespace brelto
