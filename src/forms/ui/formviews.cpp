/*
 * Shows the form, input and object models in three modal Qt dialogs. Each run points m_model at
 * the caller's model, fills the widgets with load, executes the dialog and sets the pointer back
 * to null. The rules stay in the models: a control that affects other fields first calls store,
 * then the model's handler, then load, so text typed so far is not lost. Outside run there is no
 * model, which is why the slots that need one check the pointer. Texts are set again at each run,
 * because the language comes with the model.
 */
#include "forms/ui/formviews.h"

#include "forms/formdialogs.h"
#include "forms/objectdialog.h"
#include "kernel/interaction.h"
#include "kernel/language.h"
#include "kernel/ui/icons.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace brelto {
namespace {

// The form and input dialogs share this topic. Each number serves both the Help button and F1.
constexpr int kFormHelpTopic = 150;
constexpr int kObjectHelpTopic = 140;

// The object name is the name of the model field the widget shows; ObjectDialog::edit finds its
// line edits by it. The parent owns the widget.
QLineEdit* lineEdit(QWidget* parent, const char* name) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    return edit;
}

// The buddy must already exist, so the constructors create the controls before their labels.
QLabel* label(QWidget* parent, const QString& caption, QWidget* buddy) {
    auto* l = new QLabel(caption, parent);
    l->setBuddy(buddy);
    return l;
}

// The items come from the model's own lists, so a position in the box is also the position the
// model's handlers expect.
QComboBox* comboBox(QWidget* parent, const char* name, const QStringList& items, bool editable) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QLatin1String(name));
    combo->setEditable(editable);
    // By default Enter in the edit line would add the typed text as a new item, at a position the
    // model's list does not have.
    if (editable) combo->setInsertPolicy(QComboBox::NoInsert);
    combo->addItems(items);
    return combo;
}

// Created without a caption; setTexts supplies it in the current language.
QCheckBox* checkBox(QWidget* parent, const char* name) {
    auto* box = new QCheckBox(parent);
    box->setObjectName(QLatin1String(name));
    return box;
}

// Help, OK and Cancel along the bottom: OK takes Enter, Escape cancels.
struct BottomButtons {
    QPushButton* help;
    QPushButton* ok;
    QPushButton* cancel;
    // Has no parent until the caller adds it to the dialog's layout, which then owns it.
    QHBoxLayout* row;
};

// The Help button is left unconnected because the topic differs between dialogs, and Cancel gets
// its caption later from setTexts. The buttons are children of the dialog, so the returned struct
// owns nothing.
BottomButtons bottomButtons(QDialog* dialog) {
    BottomButtons b{};
    b.help = new QPushButton(themedIcon(QStringLiteral("help-contents")), QString(), dialog);
    b.help->setObjectName(QStringLiteral("HelpButton"));
    b.ok = new QPushButton(themedIcon(QStringLiteral("dialog-ok")), QStringLiteral("OK"), dialog);
    b.ok->setObjectName(QStringLiteral("OKButton"));
    b.cancel = new QPushButton(themedIcon(QStringLiteral("dialog-cancel")), QString(), dialog);
    b.cancel->setObjectName(QStringLiteral("CancelButton"));
    // Push buttons in a QDialog are auto-default, so a focused Cancel or Help would take over
    // Enter. Switching that off for both leaves Enter with OK.
    b.ok->setDefault(true);
    b.cancel->setAutoDefault(false);
    b.help->setAutoDefault(false);
    // These only end the Qt dialog with its result; what the model does with it is not decided
    // here.
    QObject::connect(b.ok, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(b.cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    b.row = new QHBoxLayout;
    b.row->addWidget(b.help);
    b.row->addStretch();
    b.row->addWidget(b.ok);
    b.row->addWidget(b.cancel);
    return b;
}

// Tab walks the widgets in the order the user reads them.
void tabOrder(std::initializer_list<QWidget*> widgets) {
    // Qt links widgets in pairs, so three widgets a, b, c become the links a to b and b to c. The
    // first widget has no predecessor and only starts the chain.
    QWidget* previous = nullptr;
    for (QWidget* w : widgets) {
        if (previous) QWidget::setTabOrder(previous, w);
        previous = w;
    }
}

// F1 opens the dialog's help topic; every other key goes on as usual.
bool helpKey(QKeyEvent* event, Interaction& ui, int topic) {
    if (event->key() != Qt::Key_F1) return false;
    ui.openHelp(topic);
    return true;
}

// The parameter text holds CR LF; the text widget holds LF.
QString toWidget(const QString& text) {
    QString out = text;
    out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return out;
}

// Expects text with bare LF line ends, as toPlainText delivers it. A CR LF passed in would come
// out as CR CR LF. Together with toWidget it brings a CR LF text back unchanged.
QString fromWidget(const QString& text) {
    QString out = text;
    out.replace(u'\n', QStringLiteral("\r\n"));
    return out;
}

} // namespace

// The window is the Qt parent of all three and deletes them; the vector only passes the pointers
// on.
std::vector<DialogView*> createFormDialogs(QWidget* window, Interaction& ui) {
    return {new FormularDialog(window, ui), new InputDialog(window, ui),
            new ObjectDialog(window, ui)};
}

// ---- the form dialog ----

FormularDialog::FormularDialog(QWidget* parent, Interaction& ui) : QDialog(parent), m_ui(ui) {
    setObjectName(QStringLiteral("TFormFormular"));
    setWindowTitle(QStringLiteral("Forms"));
    setModal(true);

    m_editName = lineEdit(this, "EditName");
    m_editAction = lineEdit(this, "EditAction");
    m_editAction->setMinimumWidth(260);
    m_method = comboBox(this, "Method", TFormFormular::methods(), true);
    m_encType = comboBox(this, "EncType", TFormFormular::encTypes(), true);
    m_editSubmit = lineEdit(this, "EditSubmit");
    m_checkInput = checkBox(this, "CheckInput");
    m_checkSubmit = checkBox(this, "CheckSubmit");
    m_checkReset = checkBox(this, "CheckReset");
    m_checkUpload = checkBox(this, "CheckUpload");
    // Uses clicked because it fires for the user's action but not for setChecked, so the load
    // below does not call this slot again. The store comes first: load rewrites all widgets from
    // the model and would otherwise put old values over text just typed.
    connect(m_checkUpload, &QCheckBox::clicked, this, [this](bool checked) {
        if (!m_model) return;
        store();
        m_model->CheckUploadClick(checked);
        load();
    });

    auto* fields = new QFormLayout;
    fields->addRow(label(this, QStringLiteral("Name"), m_editName), m_editName);
    fields->addRow(label(this, QStringLiteral("Action (Mail/URL)"), m_editAction), m_editAction);
    fields->addRow(label(this, QStringLiteral("Method"), m_method), m_method);
    fields->addRow(label(this, QStringLiteral("Enctype"), m_encType), m_encType);
    fields->addRow(label(this, QStringLiteral("onSubmit (optional)"), m_editSubmit), m_editSubmit);
    auto* boxes = new QVBoxLayout;
    for (QCheckBox* box : {m_checkInput, m_checkUpload, m_checkSubmit, m_checkReset})
        boxes->addWidget(box);
    const BottomButtons b = bottomButtons(this);
    m_help = b.help;
    m_ok = b.ok;
    m_cancel = b.cancel;
    connect(m_help, &QPushButton::clicked, this, [this] { m_ui.openHelp(kFormHelpTopic); });
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(boxes);
    layout->addStretch();
    layout->addLayout(b.row);
    // Keeps the window from being made smaller than its contents need, also when another language
    // brings longer captions.
    layout->setSizeConstraint(QLayout::SetMinimumSize);
    // The bottom row is walked as OK, Cancel, Help, although Help stands leftmost.
    tabOrder({m_editName, m_editAction, m_method, m_encType, m_editSubmit, m_checkInput,
              m_checkUpload, m_checkSubmit, m_checkReset, m_ok, m_cancel, m_help});
    // A first set of captions, so the checkboxes and Cancel are never blank; run replaces them
    // with the model's language.
    setTexts(kEnglish);
}

QString FormularDialog::dialogName() const {
    return QStringLiteral("TFormFormular");
}

// Only the checkboxes and Cancel change with the language; the field labels were fixed in the
// constructor.
void FormularDialog::setTexts(int language) {
    const FormularTexts t = formularTexts(language);
    m_checkSubmit->setText(t.checkSubmit);
    m_checkReset->setText(t.checkReset);
    m_checkInput->setText(t.checkInput);
    m_checkUpload->setText(t.checkUpload);
    m_cancel->setText(t.cancel);
}

// Needs m_model to be set. The setters used here do not raise the signals this dialog listens to,
// so filling the widgets starts no handler.
void FormularDialog::load() {
    const TFormFormular& m = *m_model;
    m_editName->setText(m.EditName);
    m_editAction->setText(m.EditAction);
    // Sets the text and not a list position, so a typed method or encoding that is no item is
    // shown as well.
    m_method->setEditText(m.Method);
    m_encType->setEditText(m.EncType);
    m_editSubmit->setText(m.EditSubmit);
    m_checkInput->setChecked(m.CheckInput);
    m_checkSubmit->setChecked(m.CheckSubmit);
    m_checkReset->setChecked(m.CheckReset);
    m_checkUpload->setChecked(m.CheckUpload);
}

// The counterpart of load and, like it, only valid while m_model is set. A field added to one
// belongs in the other, or the next load would undo the user's entry. The upload tick is copied
// plainly here, without its effect on method and encoding.
void FormularDialog::store() {
    TFormFormular& m = *m_model;
    m.EditName = m_editName->text();
    m.EditAction = m_editAction->text();
    m.Method = m_method->currentText();
    m.EncType = m_encType->currentText();
    m.EditSubmit = m_editSubmit->text();
    m.CheckInput = m_checkInput->isChecked();
    m.CheckSubmit = m_checkSubmit->isChecked();
    m.CheckReset = m_checkReset->isChecked();
    m.CheckUpload = m_checkUpload->isChecked();
}

bool FormularDialog::run(DialogModel& dialogModel) {
    // Throws std::bad_cast if the caller passes a model of another dialog.
    m_model = &dynamic_cast<TFormFormular&>(dialogModel);
    // The command has shown the model (FormShow); the window follows it.
    setTexts(m_model->Sprache);
    load();
    // Comes after texts and values are in place, as the size needed depends on them.
    adjustSize();
    m_editName->setFocus();
    // The callback reads the widgets through m_model, so the pointer may be cleared only after
    // this call has returned.
    const bool accepted = execForModel(
        *this, *m_model, [this] { store(); }, true);
    m_model = nullptr;
    return accepted;
}

void FormularDialog::keyPressEvent(QKeyEvent* event) {
    if (!helpKey(event, m_ui, kFormHelpTopic)) QDialog::keyPressEvent(event);
}

// ---- the input dialog ----

InputDialog::InputDialog(QWidget* parent, Interaction& ui) : QDialog(parent), m_ui(ui) {
    setObjectName(QStringLiteral("TFormInput"));
    setWindowTitle(QStringLiteral("Input"));
    setModal(true);

    m_editName = lineEdit(this, "EditName");
    m_editSize = lineEdit(this, "EditSize");
    m_editLength = lineEdit(this, "EditLength");
    m_comboBoxType = comboBox(this, "ComboBoxType", TFormInput::types(), true);
    m_editValue = lineEdit(this, "EditValue");
    m_editClick = lineEdit(this, "EditClick");
    m_editClick->setMinimumWidth(260);
    m_editImage = lineEdit(this, "EditImage");
    m_imageButton = new QToolButton(this);
    m_imageButton->setObjectName(QStringLiteral("ImageButton"));
    m_imageButton->setIcon(themedIcon(QStringLiteral("document-open")));
    m_labelName = label(this, QStringLiteral("Name"), m_editName);
    m_labelSize = label(this, QStringLiteral("Size"), m_editSize);
    m_labelLength = label(this, QStringLiteral("MaxLength"), m_editLength);
    m_labelType = label(this, QStringLiteral("Type"), m_comboBoxType);
    m_labelValue = label(this, QStringLiteral("Value/Alt"), m_editValue);
    m_labelImage = label(this, QString(), m_editImage);

    // Both ways of giving a type end in typeChosen: a list choice with its position, typing with
    // -1. Neither signal is raised when load sets the box from code. The inner line edit exists
    // only because the box was created editable.
    connect(m_comboBoxType, &QComboBox::activated, this,
            [this](int index) { typeChosen(index, m_comboBoxType->itemText(index)); });
    connect(m_comboBoxType->lineEdit(), &QLineEdit::textEdited, this,
            [this](const QString& text) { typeChosen(-1, text); });
    connect(m_imageButton, &QToolButton::clicked, this, [this] {
        if (!m_model) return;
        // The file is chosen before the widgets are stored, and the path goes through the model,
        // which keeps just the file name. Cancelling gives an empty choice, so the store and load
        // around it leave the fields as shown.
        const QString chosen = m_ui.chooseOpenFile(QString(), TFormInput::imageFilter());
        store();
        m_model->chooseImage(chosen);
        load();
    });

    auto* imageRow = new QHBoxLayout;
    // The stretch gives spare width to the text field and keeps the button at its own size.
    imageRow->addWidget(m_editImage, 1);
    imageRow->addWidget(m_imageButton);
    auto* fields = new QFormLayout;
    fields->addRow(m_labelType, m_comboBoxType);
    fields->addRow(m_labelName, m_editName);
    fields->addRow(m_labelSize, m_editSize);
    fields->addRow(m_labelLength, m_editLength);
    fields->addRow(m_labelValue, m_editValue);
    fields->addRow(label(this, QStringLiteral("onclick"), m_editClick), m_editClick);
    fields->addRow(m_labelImage, imageRow);
    const BottomButtons b = bottomButtons(this);
    m_help = b.help;
    m_ok = b.ok;
    m_cancel = b.cancel;
    connect(m_help, &QPushButton::clicked, this, [this] { m_ui.openHelp(kFormHelpTopic); });
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addStretch();
    layout->addLayout(b.row);
    layout->setSizeConstraint(QLayout::SetMinimumSize);
    // Starts with the type, where run also puts the focus, since choosing a type presets fields
    // further down.
    tabOrder({m_comboBoxType, m_editName, m_editSize, m_editLength, m_editValue, m_editClick,
              m_editImage, m_imageButton, m_ok, m_cancel, m_help});
    setTexts(kEnglish);
}

QString InputDialog::dialogName() const {
    return QStringLiteral("TFormInput");
}

// Most captions stay the same in both languages and only their tooltips change. The size and
// length captions are not touched here: they follow the type and are set by load.
void InputDialog::setTexts(int language) {
    const InputTexts t = inputTexts(language);
    m_labelName->setToolTip(t.nameHint);
    m_labelSize->setToolTip(t.sizeHint);
    m_labelLength->setToolTip(t.lengthHint);
    m_labelType->setToolTip(t.typeHint);
    m_labelValue->setToolTip(t.valueHint);
    m_labelImage->setText(t.imageLabel);
    m_cancel->setText(t.cancel);
}

void InputDialog::load() {
    const TFormInput& m = *m_model;
    m_editName->setText(m.EditName);
    m_editSize->setText(m.EditSize);
    m_editLength->setText(m.EditLength);
    // Not while the user types there: the cursor would jump to the end.
    if (m_comboBoxType->currentText() != m.ComboBoxType) {
        // The list position goes first because setting it also replaces the shown text;
        // setEditText then has the last word. For a typed type (-1) the list keeps its old
        // position and only the text changes.
        if (m.ComboBoxTypeIndex >= 0) m_comboBoxType->setCurrentIndex(m.ComboBoxTypeIndex);
        m_comboBoxType->setEditText(m.ComboBoxType);
    }
    m_editValue->setText(m.EditValue);
    m_editClick->setText(m.EditClick);
    m_editImage->setText(m.EditImage);
    m_labelSize->setText(m.LabelSize);
    m_labelLength->setText(m.LabelLength);
}

void InputDialog::store() {
    TFormInput& m = *m_model;
    m.EditName = m_editName->text();
    m.EditSize = m_editSize->text();
    m.EditLength = m_editLength->text();
    m.EditValue = m_editValue->text();
    m.EditClick = m_editClick->text();
    m.EditImage = m_editImage->text();
    // A list item shown but edited since is a typed type.
    const QString shown = m_comboBoxType->currentText();
    // With "text" in the model and "tex" on screen, the model gets "tex" and -1. Equal texts leave
    // the position alone, so an unchanged list choice stays a list choice. After a new list choice
    // this also sets -1 for a moment, until typeChosen passes the real position on.
    if (shown != m.ComboBoxType) {
        m.ComboBoxType = shown;
        m.ComboBoxTypeIndex = -1;
    }
}

// Storing has to come before the change: the handler presets the name and length, and a later
// store would write the old widget texts over them. The load then shows the presets.
void InputDialog::typeChosen(int index, const QString& text) {
    if (!m_model) return;
    store();
    m_model->ComboBoxTypeChange(index, text);
    load();
}

// Same course as in the form dialog: the model must be a TFormInput, and m_model is valid only
// until execForModel returns.
bool InputDialog::run(DialogModel& dialogModel) {
    m_model = &dynamic_cast<TFormInput&>(dialogModel);
    setTexts(m_model->Sprache);
    load();
    adjustSize();
    m_comboBoxType->setFocus();
    const bool accepted = execForModel(
        *this, *m_model, [this] { store(); }, true);
    m_model = nullptr;
    return accepted;
}

void InputDialog::keyPressEvent(QKeyEvent* event) {
    if (!helpKey(event, m_ui, kFormHelpTopic)) QDialog::keyPressEvent(event);
}

// ---- the object dialog ----

ObjectDialog::ObjectDialog(QWidget* parent, Interaction& ui) : QDialog(parent), m_ui(ui) {
    setObjectName(QStringLiteral("TFormObject"));
    setWindowTitle(QStringLiteral("Object"));
    setModal(true);

    // Neither list can be edited, so a choice is always one of the model's items or, at -1, none.
    m_comboBox1 = comboBox(this, "ComboBox1", TFormObject::objectTypes(), false);
    m_comboBox2 = comboBox(this, "ComboBox2", TFormObject::mimeTypes(), false);
    m_editName = lineEdit(this, "EditName");
    m_editClass = lineEdit(this, "EditClass");
    m_editCode = lineEdit(this, "EditCode");
    m_editCode->setMinimumWidth(300);
    m_editWidth = lineEdit(this, "EditWidth");
    m_editHeight = lineEdit(this, "EditHeight");
    m_editBorder = lineEdit(this, "EditBorder");
    m_editMap = lineEdit(this, "EditMap");
    m_editPName = lineEdit(this, "EditPName");
    m_editPValue = lineEdit(this, "EditPValue");
    m_memo1 = new QPlainTextEdit(this);
    m_memo1->setObjectName(QStringLiteral("Memo1"));
    // Without this, Tab would insert a tab character and the walk through the widgets would end in
    // this field.
    m_memo1->setTabChangesFocus(true);
    // Long parameter lines stay on one line, so the breaks on screen are the ones in the text.
    m_memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_memo1->setMinimumHeight(140);
    m_buttonAdd = new QPushButton(themedIcon(QStringLiteral("list-add")), QString(), this);
    m_buttonAdd->setObjectName(QStringLiteral("ButtonAdd"));
    // As with Help and Cancel, Enter must stay with OK while this button or Button1 has the focus.
    m_buttonAdd->setAutoDefault(false);
    m_button1 = new QPushButton(themedIcon(QStringLiteral("edit-clear")), QString(), this);
    m_button1->setObjectName(QStringLiteral("Button1"));
    m_button1->setAutoDefault(false);

    // These four start without a caption. The heading is filled by setTexts, the next three by
    // load, because their captions change with the object type.
    m_typeHeading = label(this, QString(), m_comboBox1);
    m_labelName = label(this, QString(), m_editName);
    m_labelClass = label(this, QString(), m_editClass);
    m_labelCode = label(this, QString(), m_editCode);
    m_labelWidth = label(this, QStringLiteral("width"), m_editWidth);
    m_labelHeight = label(this, QStringLiteral("height"), m_editHeight);
    m_labelBorder = label(this, QStringLiteral("border"), m_editBorder);
    m_labelMap = label(this, QStringLiteral("usemap"), m_editMap);
    m_labelPName = label(this, QStringLiteral("param name"), m_editPName);
    m_labelPValue = label(this, QStringLiteral("value"), m_editPValue);
    m_labelParameter = label(this, QStringLiteral("Parameter"), m_memo1);
    // The same word in both languages, so setTexts does not repeat it. It still applies when the
    // caption reads "codetype".
    m_labelName->setToolTip(QStringLiteral("Name"));

    // The activated signal reports only the user's choice. A signal that also fires on
    // setCurrentIndex would make load start the handler again and clear the fields.
    connect(m_comboBox1, &QComboBox::activated, this,
            [this](int index) { change([index](TFormObject& m) { m.ComboBox1Change(index); }); });
    connect(m_comboBox2, &QComboBox::activated, this,
            [this](int index) { change([index](TFormObject& m) { m.ComboBox2Change(index); }); });
    connect(m_buttonAdd, &QPushButton::clicked, this,
            [this] { change([](TFormObject& m) { m.ButtonAddClick(); }); });
    connect(m_button1, &QPushButton::clicked, this,
            [this] { change([](TFormObject& m) { m.Button1Click(); }); });

    auto* lists = new QVBoxLayout;
    lists->addWidget(m_typeHeading);
    lists->addWidget(m_comboBox1);
    lists->addWidget(label(this, QStringLiteral("MIME types"), m_comboBox2));
    lists->addWidget(m_comboBox2);
    lists->addStretch();
    auto* attributes = new QFormLayout;
    attributes->addRow(m_labelName, m_editName);
    attributes->addRow(m_labelClass, m_editClass);
    attributes->addRow(m_labelCode, m_editCode);
    attributes->addRow(m_labelWidth, m_editWidth);
    attributes->addRow(m_labelHeight, m_editHeight);
    attributes->addRow(m_labelBorder, m_editBorder);
    attributes->addRow(m_labelMap, m_editMap);
    auto* top = new QHBoxLayout;
    top->addLayout(lists);
    top->addLayout(attributes, 1);
    auto* param = new QHBoxLayout;
    param->addWidget(m_labelPName);
    param->addWidget(m_editPName, 1);
    param->addWidget(m_labelPValue);
    param->addWidget(m_editPValue, 1);
    param->addWidget(m_buttonAdd);
    auto* memoRow = new QHBoxLayout;
    memoRow->addWidget(m_memo1, 1);
    auto* memoButtons = new QVBoxLayout;
    memoButtons->addWidget(m_button1);
    memoButtons->addStretch();
    memoRow->addLayout(memoButtons);
    const BottomButtons b = bottomButtons(this);
    m_help = b.help;
    m_ok = b.ok;
    m_cancel = b.cancel;
    connect(m_help, &QPushButton::clicked, this, [this] { m_ui.openHelp(kObjectHelpTopic); });
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(param);
    layout->addWidget(m_labelParameter);
    layout->addLayout(memoRow, 1);
    layout->addLayout(b.row);
    layout->setSizeConstraint(QLayout::SetMinimumSize);
    // Follows the layout from the lists through the attributes to the parameters, and again ends
    // with OK, Cancel, Help.
    tabOrder({m_comboBox1, m_comboBox2, m_editName, m_editClass, m_editCode, m_editWidth,
              m_editHeight, m_editBorder, m_editMap, m_editPName, m_editPValue, m_buttonAdd,
              m_memo1, m_button1, m_ok, m_cancel, m_help});
    setTexts(kEnglish);
}

QString ObjectDialog::dialogName() const {
    return QStringLiteral("TFormObject");
}

// Looks the field up by the object name given in the constructor, such as "EditWidth". The result
// is null for a name without a line edit, which includes "Memo1" and the two lists.
QLineEdit* ObjectDialog::edit(const QString& name) const {
    return findChild<QLineEdit*>(name);
}

// The captions of the name, class and code fields are left out: they are attribute names from the
// model and are set by load.
void ObjectDialog::setTexts(int language) {
    const ObjectTexts t = objectTexts(language);
    m_labelClass->setToolTip(t.classHint);
    m_labelCode->setToolTip(t.codeHint);
    m_labelMap->setToolTip(t.mapHint);
    m_labelWidth->setToolTip(t.widthHint);
    m_labelHeight->setToolTip(t.heightHint);
    m_labelBorder->setToolTip(t.borderHint);
    m_labelPName->setToolTip(t.paramNameHint);
    m_labelPValue->setToolTip(t.valueHint);
    m_labelParameter->setToolTip(t.parameterHint);
    m_typeHeading->setText(t.typeHeading);
    m_buttonAdd->setText(t.add);
    m_button1->setText(t.clear);
    m_cancel->setText(t.cancel);
}

void ObjectDialog::load() {
    const TFormObject& m = *m_model;
    // A position of -1 leaves the box without a selection, which is how both lists look right
    // after FormShow.
    m_comboBox1->setCurrentIndex(m.ComboBox1);
    m_comboBox2->setCurrentIndex(m.ComboBox2);
    m_labelName->setText(m.LabelName);
    m_labelClass->setText(m.LabelClass);
    m_labelCode->setText(m.LabelCode);
    m_editName->setText(m.EditName);
    m_editClass->setText(m.EditClass);
    m_editCode->setText(m.EditCode);
    m_editWidth->setText(m.EditWidth);
    m_editHeight->setText(m.EditHeight);
    m_editBorder->setText(m.EditBorder);
    m_editMap->setText(m.EditMap);
    // Field and label follow the model together, so the map opens and closes as soon as a type
    // choice has been loaded.
    m_editMap->setEnabled(m.EditMapEnabled);
    m_labelMap->setEnabled(m.EditMapEnabled);
    m_editPName->setText(m.EditPName);
    m_editPValue->setText(m.EditPValue);
    // Replaces the whole text, which also resets the cursor and the undo history of the field.
    m_memo1->setPlainText(toWidget(m.Memo1));
}

// The two lists are not read here, because their handlers have already put the choice into the
// model. Captions are only shown, never edited.
void ObjectDialog::store() {
    TFormObject& m = *m_model;
    m.EditName = m_editName->text();
    m.EditClass = m_editClass->text();
    m.EditCode = m_editCode->text();
    m.EditWidth = m_editWidth->text();
    m.EditHeight = m_editHeight->text();
    m.EditBorder = m_editBorder->text();
    // While the field is disabled the model's own value stands, the same rule setField keeps.
    if (m.EditMapEnabled) m.EditMap = m_editMap->text();
    m.EditPName = m_editPName->text();
    m.EditPValue = m_editPValue->text();
    m.Memo1 = fromWidget(m_memo1->toPlainText());
}

// The common path for both lists and both buttons. If "loop" has just been typed as param name and
// Add is clicked, store brings it into EditPName, ButtonAddClick appends the line to Memo1, and
// load shows the longer text.
template <class Change> void ObjectDialog::change(Change apply) {
    if (!m_model) return;
    store();
    apply(*m_model);
    load();
}

bool ObjectDialog::run(DialogModel& dialogModel) {
    m_model = &dynamic_cast<TFormObject&>(dialogModel);
    setTexts(m_model->Sprache);
    load();
    adjustSize();
    // The object type gets the focus because choosing it overwrites most of the other fields and
    // so should come first.
    m_comboBox1->setFocus();
    // If store ran after m_model was cleared it would go through a null pointer, so the reset
    // stays behind this call.
    const bool accepted = execForModel(
        *this, *m_model, [this] { store(); }, true);
    m_model = nullptr;
    return accepted;
}

void ObjectDialog::keyPressEvent(QKeyEvent* event) {
    // F1 is taken here with this dialog's own topic; the rest, Enter and Escape included, is left
    // to QDialog.
    if (!helpKey(event, m_ui, kObjectHelpTopic)) QDialog::keyPressEvent(event);
}

} // namespace brelto
