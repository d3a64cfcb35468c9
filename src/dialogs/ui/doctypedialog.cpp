/*
 * Shows a modal dialog with two groups of radio buttons for choosing a document type, and
 * exchanges the choice with a DocTypeModel. The widgets are built once; each run() then resets the
 * model, sets the captions for its language, checks the buttons the model names and blocks until
 * the dialog closes. Button ids double as the model's indices, so reordering an item list changes
 * what a stored number means.
 */
#include "dialogs/ui/doctypedialog.h"

#include "dialogs/doctype.h"
#include "kernel/ui/icons.h"
#include "lang/messages.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace brelto {
namespace {

// Ids count up from 0 in list order, so "XHTML" in the first group gets 1. The box owns its radio
// buttons; the button group only makes them exclusive and maps them to ids.
QGroupBox* radioGroup(QWidget* parent, QButtonGroup* group, const QStringList& items) {
    auto* box = new QGroupBox(parent);
    auto* layout = new QVBoxLayout(box);
    int id = 0;
    for (const QString& item : items) {
        auto* radio = new QRadioButton(item, box);
        group->addButton(radio, id++);
        layout->addWidget(radio);
    }
    layout->addStretch();
    return box;
}

} // namespace

DocTypeDialog::DocTypeDialog(QWidget* parent)
    : QDialog(parent), m_radioGroup1(new QButtonGroup(this)),
      m_radioGroup2(new QButtonGroup(this)) {
    setObjectName(QStringLiteral("TFormDocType"));
    setWindowTitle(QStringLiteral("DocType"));
    setModal(true);

    m_radioGroup1Box =
        radioGroup(this, m_radioGroup1,
                   {QStringLiteral("HTML 4"), QStringLiteral("XHTML"), QStringLiteral("HTML 5")});
    m_radioGroup2Box = radioGroup(
        this, m_radioGroup2,
        {QStringLiteral("Transitional"), QStringLiteral("Strict"), QStringLiteral("Frameset")});
    m_label = new QLabel(this);
    m_label->setWordWrap(true);
    m_ok = new QPushButton(themedIcon(QStringLiteral("dialog-ok")), QStringLiteral("OK"), this);
    // The caption stays empty here because it depends on the language; setTexts() fills it before
    // the dialog appears.
    m_cancel = new QPushButton(themedIcon(QStringLiteral("dialog-cancel")), QString(), this);
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* groups = new QHBoxLayout;
    groups->addWidget(m_radioGroup1Box);
    groups->addWidget(m_radioGroup2Box);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(groups);
    layout->addWidget(m_label);
    layout->addLayout(buttons);
    // The label wraps: give it room for its longer German text without squeezing.
    m_label->setMinimumWidth(320);
}

QString DocTypeDialog::dialogName() const {
    return QStringLiteral("TFormDocType");
}

void DocTypeDialog::setTexts(int language) {
    m_cancel->setText(tr2(language, QStringLiteral("Abbrechen"), QStringLiteral("Cancel")));
    m_radioGroup1Box->setTitle(
        tr2(language, QStringLiteral("Dokument"), QStringLiteral("Document")));
    m_radioGroup2Box->setTitle(
        tr2(language, QStringLiteral("Spezifikation"), QStringLiteral("Specification")));
    m_label->setText(tr2(language,
                         QStringLiteral("Wenn Sie sich nicht mit den DocType Spezifikationen "
                                        "auskennen, verwenden Sie die Voreinstellungen."),
                         QStringLiteral("If you are not familiar with DocType specifications "
                                        "use the default setting.")));
}

// Returns true only after OK. A model of another type makes the reference cast throw std::bad_cast
// before anything has changed.
bool DocTypeDialog::run(DialogModel& dialogModel) {
    auto& model = dynamic_cast<DocTypeModel&>(dialogModel);
    // Every showing starts from HTML 4 / Transitional.
    model.resetForShow();
    setTexts(model.Language);
    // Both indices must be 0 to 2, since button() returns null for an unknown id. Checking one
    // button unchecks the choice left from an earlier showing.
    m_radioGroup1->button(model.RadioGroup1)->setChecked(true);
    m_radioGroup2->button(model.RadioGroup2)->setChecked(true);
    // Caption lengths differ between languages, so the size is computed after setTexts().
    adjustSize();
    m_ok->setFocus();

    // Escape and the window's close button end here too, and the radio choice is dropped.
    if (exec() != QDialog::Accepted) {
        model.reject();
        return false;
    }
    // Copied before accept() so the model acts on the user's choice: XHTML with Strict gives 1 and
    // 1.
    model.RadioGroup1 = m_radioGroup1->checkedId();
    model.RadioGroup2 = m_radioGroup2->checkedId();
    model.accept();
    return true;
}

} // namespace brelto
