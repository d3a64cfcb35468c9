/*
 * Asks on which side of the current row or cell something is to be inserted and reports it as a
 * number in a TFormInsTR model. A side button stores its number in m_choice and accepts the
 * dialog, which ends exec, and run then copies the number to the model. Cancelling bypasses
 * m_choice and goes through the model's reject.
 */
#include "tables/ui/instrdialog.h"

#include "kernel/ui/icons.h"
#include "lang/messages.h"
#include "tables/editdialogs.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace brelto {

InsTRDialog::InsTRDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TFormInsTR"));
    setWindowTitle(QStringLiteral("TR/TD"));
    setModal(true);

    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("Label1"));
    // The buttons get no caption here; setTexts supplies it in each run, so a language change
    // needs no new window.
    auto makeButton = [this](const char* name, const char* icon) {
        auto* button = new QPushButton(themedIcon(QString::fromLatin1(icon)), QString(), this);
        button->setObjectName(QString::fromLatin1(name));
        return button;
    };
    m_before = makeButton("BitBtn2", "go-previous");
    m_behind = makeButton("BitBtn1", "go-next");
    m_endOfTable = makeButton("BitBtn4", "go-last");
    m_cancel = makeButton("BitBtn3", "dialog-cancel");
    connect(m_before, &QPushButton::clicked, this, [this] { choose(0); });
    connect(m_behind, &QPushButton::clicked, this, [this] { choose(1); });
    // This choice is also an acceptance: run returns true with Vor at -1, so a caller that treats
    // negative numbers as no insertion does nothing.
    connect(m_endOfTable, &QPushButton::clicked, this, [this] { choose(-1); });
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_label);
    for (QPushButton* button : {m_before, m_behind, m_endOfTable, m_cancel})
        layout->addWidget(button);
}

QString InsTRDialog::dialogName() const {
    return QStringLiteral("TFormInsTR");
}

void InsTRDialog::setTexts(int language) {
    m_label->setText(
        tr2(language, QStringLiteral("TR/TD einfügen..."), QStringLiteral("Insert TR/TD ...")));
    m_before->setText(tr2(language, QStringLiteral("Vor akt. Position"),
                          QStringLiteral("Before current position")));
    m_behind->setText(tr2(language, QStringLiteral("Nach akt. Position"),
                          QStringLiteral("Behind current position")));
    m_endOfTable->setText(
        tr2(language, QStringLiteral("Ende Tabelle"), QStringLiteral("End of table")));
    m_cancel->setText(tr2(language, QStringLiteral("Abbrechen"), QStringLiteral("Cancel")));
}

void InsTRDialog::choose(int vor) {
    // Stored before accept, because run reads it as soon as exec returns.
    m_choice = vor;
    accept();
}

bool InsTRDialog::run(DialogModel& dialogModel) {
    auto& model = dynamic_cast<TFormInsTR&>(dialogModel);
    model.resetForShow();
    m_choice = -1;
    setTexts(model.Sprache);
    // Read after resetForShow, so the value which that call leaves decides whether the button can
    // be clicked.
    m_endOfTable->setEnabled(model.BitBtn4Enabled);
    adjustSize();
    // Return presses the button with the focus, as Space does.
    m_before->setFocus();

    if (exec() != QDialog::Accepted) {
        model.reject();
        return false;
    }
    // Written only after an accepted run; otherwise Vor keeps what resetForShow and reject left.
    model.Vor = m_choice;
    return true;
}

} // namespace brelto
