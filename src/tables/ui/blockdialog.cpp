/*
 * Lets the user choose between two tags and hands the choice back through a TFormBlock model. The
 * window is built once without its translated texts; each run sets them in the model's language,
 * checks the radio button the model names, blocks in exec and writes the checked id back.
 */
#include "tables/ui/blockdialog.h"

#include "kernel/ui/icons.h"
#include "lang/messages.h"
#include "tables/editdialogs.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace brelto {

BlockDialog::BlockDialog(QWidget* parent) : QDialog(parent), m_radioGroup1(new QButtonGroup(this)) {
    setObjectName(QStringLiteral("TFormBlock"));
    setWindowTitle(QStringLiteral("DIV/SPAN"));
    setModal(true);

    m_radioGroup1Box = new QGroupBox(this);
    m_radioGroup1Box->setObjectName(QStringLiteral("RadioGroup1"));
    auto* radios = new QVBoxLayout(m_radioGroup1Box);
    int id = 0;
    // The ids follow the list order, <div> 0 and <span> 1; run stores them in the model as they
    // are, so reordering changes their meaning.
    for (const QString& item : {QStringLiteral("<div>"), QStringLiteral("<span>")}) {
        auto* radio = new QRadioButton(item, m_radioGroup1Box);
        m_radioGroup1->addButton(radio, id++);
        radios->addWidget(radio);
    }

    m_ok = new QPushButton(themedIcon(QStringLiteral("dialog-ok")), QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("BitBtn1"));
    m_cancel = new QPushButton(themedIcon(QStringLiteral("dialog-cancel")), QString(), this);
    m_cancel->setObjectName(QStringLiteral("BitBtn2"));
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_radioGroup1Box);
    layout->addLayout(buttons);
}

QString BlockDialog::dialogName() const {
    return QStringLiteral("TFormBlock");
}

void BlockDialog::setTexts(int language) {
    m_radioGroup1Box->setTitle(
        tr2(language, QStringLiteral("Auswählen"), QStringLiteral("Select")));
    m_cancel->setText(tr2(language, QStringLiteral("Abbrechen"), QStringLiteral("Cancel")));
}

bool BlockDialog::run(DialogModel& dialogModel) {
    // A model of another type throws std::bad_cast here, before the window shows.
    auto& model = dynamic_cast<TFormBlock&>(dialogModel);
    setTexts(model.Sprache);
    // Forces the model's number onto an existing button: -1 and 0 check <div>, 1 and 5 check
    // <span>. One button is thus checked from the start and checkedId cannot return -1.
    m_radioGroup1->button(model.RadioGroup1 <= 0 ? 0 : 1)->setChecked(true);
    adjustSize();
    m_ok->setFocus();

    const bool ok = exec() == QDialog::Accepted;
    // The window lives on with the radio button last clicked, also after Cancel.
    model.RadioGroup1 = m_radioGroup1->checkedId();
    if (!ok) model.reject();
    return ok;
}

} // namespace brelto
