/*
 * Puts a window over the link model, which holds the rules while the widgets hold just the text
 * being typed. run attaches the model, fills the widgets and blocks until the dialog closes. In
 * between, a protocol click or OK goes round the same loop: store the widgets, let the model act,
 * load the result back. Cancel skips the store, so the typed text is dropped, while closing by the
 * frame keeps it.
 */
#include "markup/ui/linkdialog.h"

#include "kernel/ui/icons.h"
#include "markup/linksettings.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace brelto {
namespace {

constexpr int kHelpTopic = 140;

} // namespace

LinkDialog::LinkDialog(QWidget* parent, std::function<void(int)> openHelp)
    : QDialog(parent), m_openHelp(std::move(openHelp)) {
    setObjectName(QStringLiteral("TFormSettings"));
    setModal(true);

    m_label1 = new QLabel(this);
    m_label2 = new QLabel(QStringLiteral("Description"), this);
    m_label3 = new QLabel(QStringLiteral("Target"), this);
    m_label4 = new QLabel(QStringLiteral("Title"), this);
    m_editName = new QLineEdit(this);
    m_editName->setObjectName(QStringLiteral("EditName"));
    m_editColor = new QLineEdit(this);
    m_editColor->setObjectName(QStringLiteral("EditColor"));
    m_editMyTitle = new QLineEdit(this);
    m_editMyTitle->setObjectName(QStringLiteral("EditMyTitle"));
    m_comboBox1 = new QComboBox(this);
    m_comboBox1->setObjectName(QStringLiteral("ComboBox1"));
    m_comboBox1->setEditable(true);
    // A typed window name is used as it is but does not join the list.
    m_comboBox1->setInsertPolicy(QComboBox::NoInsert);
    m_comboBox1->addItems(TFormSettings::targetWindows());
    m_label1->setBuddy(m_editName);
    m_label2->setBuddy(m_editColor);
    m_label3->setBuddy(m_comboBox1);
    m_label4->setBuddy(m_editMyTitle);
    // Room for an address without squeezing.
    m_editName->setMinimumWidth(260);

    m_groupBox1 = new QGroupBox(this);
    auto* radios = new QVBoxLayout(m_groupBox1);
    const QStringList captions = {QStringLiteral("http"), QStringLiteral("mailto"),
                                  QStringLiteral("anchor"), QStringLiteral("none")};
    for (int i = 0; i < 4; ++i) {
        m_radio[size_t(i)] = new QRadioButton(captions[i], m_groupBox1);
        m_radio[size_t(i)]->setObjectName(QStringLiteral("RadioButton%1").arg(i + 1));
        radios->addWidget(m_radio[size_t(i)]);
        // clicked fires for the user's clicks and not for setChecked, so load can set the buttons
        // without coming back into protocolClicked. The index is captured by value because the
        // loop variable is gone by then; the model counts from 1.
        connect(m_radio[size_t(i)], &QRadioButton::clicked, this,
                [this, i] { protocolClicked(i + 1); });
    }
    radios->addStretch();

    m_ok = new QPushButton(themedIcon(QStringLiteral("dialog-ok")), QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("BitBtn1"));
    m_ok->setDefault(true);
    m_cancel = new QPushButton(themedIcon(QStringLiteral("dialog-cancel")), QString(), this);
    m_cancel->setObjectName(QStringLiteral("BitBtn2"));
    // Focus on Cancel does not make it the default button, so Enter still means OK.
    m_cancel->setAutoDefault(false);
    connect(m_ok, &QPushButton::clicked, this, &LinkDialog::okClicked);
    connect(m_cancel, &QPushButton::clicked, this, &LinkDialog::cancelClicked);

    auto* fields = new QFormLayout;
    fields->addRow(m_label1, m_editName);
    fields->addRow(m_label2, m_editColor);
    fields->addRow(m_label4, m_editMyTitle);
    fields->addRow(m_label3, m_comboBox1);
    auto* top = new QHBoxLayout;
    top->addLayout(fields, 1);
    top->addWidget(m_groupBox1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addStretch();
    layout->addLayout(buttons);
}

QString LinkDialog::dialogName() const {
    return QStringLiteral("TFormSettings");
}

void LinkDialog::setTexts(int language) {
    const LinkTexts texts = linkTexts(language);
    setWindowTitle(texts.caption);
    m_groupBox1->setTitle(texts.protocolGroup);
    // The other three captions are the same in every language and stay as the constructor set
    // them.
    m_radio[3]->setText(texts.noneCaption);
    m_cancel->setText(texts.cancel);
    for (size_t i = 0; i < m_radio.size(); ++i)
        m_radio[i]->setToolTip(texts.hints[i]);
}

void LinkDialog::load() {
    const TFormSettings& m = *m_model;
    m_editName->setText(m.EditName);
    m_editColor->setText(m.EditColor);
    m_editMyTitle->setText(m.EditMyTitle);
    m_comboBox1->setEditText(m.ComboBox1);
    m_comboBox1->setEnabled(m.ComboBox1Enabled);
    m_label1->setText(m.Label1);
    const std::array<bool, 4> checked = {m.RadioButton1, m.RadioButton2, m.RadioButton3,
                                         m.RadioButton4};
    for (size_t i = 0; i < m_radio.size(); ++i)
        m_radio[i]->setChecked(checked[i]);
}

void LinkDialog::store() {
    TFormSettings& m = *m_model;
    m.EditName = m_editName->text();
    m.EditColor = m_editColor->text();
    m.EditMyTitle = m_editMyTitle->text();
    // While the box is disabled the model's own value stands and is not overwritten from the
    // widget.
    if (m.ComboBox1Enabled) m.ComboBox1 = m_comboBox1->currentText();
}

bool LinkDialog::run(DialogModel& dialogModel) {
    // A model of another type makes the cast throw std::bad_cast. The pointer is set just for one
    // showing; the handlers test it before they use the model.
    m_model = &dynamic_cast<TFormSettings&>(dialogModel);
    // The command has shown the model (FormShow); the window follows it.
    setTexts(m_model->DLanguage);
    load();
    // Comes after the texts are set, because their width depends on the language.
    adjustSize();
    m_editName->setFocus();
    const bool accepted = exec() == QDialog::Accepted;
    m_model = nullptr;
    return accepted;
}

void LinkDialog::protocolClicked(int n) {
    if (!m_model) return;
    // Storing first saves what was typed; otherwise load would put the model's older texts over
    // it.
    store();
    m_model->chooseProtocol(n);
    load();
}

void LinkDialog::okClicked() {
    if (!m_model) return;
    store();
    const bool complete = m_model->BitBtn1Click();
    // OK may have cleaned the target ("#", "mailto:"): the fields show what it left.
    load();
    // When the check fails the dialog stays open with the model still attached, so the user can
    // correct the input and press OK again.
    if (complete) QDialog::accept();
}

void LinkDialog::cancelClicked() {
    if (m_model) {
        m_model->BitBtn2Click();
        load();
    }
    // Goes straight to QDialog, past the override below that stores the fields.
    QDialog::reject();
}

void LinkDialog::reject() {
    // The frame's close button ends up here through QDialog's close handling.
    if (m_model) store();
    QDialog::reject();
}

void LinkDialog::keyPressEvent(QKeyEvent* event) {
    // QDialog would answer Escape with reject, which stores the fields; caught here, it acts as
    // Cancel and drops them.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        cancelClicked();
        return;
    }
    // F1 is used up even when no help callback was given.
    if (event->key() == Qt::Key_F1) {
        if (m_openHelp) m_openHelp(kHelpTopic);
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace brelto
