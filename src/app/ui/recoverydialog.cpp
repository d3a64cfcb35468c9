/*
 * Asks what to do with a recovery copy and hands the answer to the model. The first run builds one
 * modal window, which later runs reuse with the model's texts put in afresh. Each button notes its
 * choice and ends the window's event loop; run then writes that choice into the model and accepts
 * it, or rejects the model when the window was left any other way.
 */
#include "app/ui/recoverydialog.h"

#include "app/recovery.h"
#include "kernel/ui/icons.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace brelto {

// The window goes after its members, so the dialog is still there to delete.
RecoveryDialog::~RecoveryDialog() {
    delete m_dialog;
}

QString RecoveryDialog::dialogName() const {
    return QStringLiteral("RecoveryOffer");
}

void RecoveryDialog::build() {
    auto* dialog = new QDialog(m_parent);
    m_dialog = dialog;
    dialog->setObjectName(QStringLiteral("RecoveryOffer"));
    dialog->setModal(true);
    m_explanation = new QLabel(dialog);
    m_explanation->setObjectName(QStringLiteral("Explanation"));
    m_explanation->setTextFormat(Qt::PlainText);
    m_explanation->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The buttons start without captions, because run sets them from the model each time.
    m_restore = new QPushButton(themedIcon(QStringLiteral("document-revert")), {}, dialog);
    m_restore->setObjectName(QStringLiteral("Restore"));
    m_discard = new QPushButton(themedIcon(QStringLiteral("edit-delete")), {}, dialog);
    m_discard->setObjectName(QStringLiteral("Discard"));
    m_later = new QPushButton(dialog);
    m_later->setObjectName(QStringLiteral("Later"));
    m_restore->setDefault(true);
    const std::pair<QPushButton*, int> buttons[] = {{m_restore, RecoveryOffer::Restore},
                                                    {m_discard, RecoveryOffer::Discard},
                                                    {m_later, RecoveryOffer::Later}};
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (const auto& [button, choice] : buttons) {
        row->addWidget(button);
        QObject::connect(button, &QPushButton::clicked, dialog, [this, dialog, choice = choice] {
            m_choice = choice;
            // Later ends the window just as Escape does, so run has a single path for keeping the
            // copy.
            if (choice == RecoveryOffer::Later)
                dialog->reject();
            else
                dialog->accept();
        });
    }
    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(m_explanation);
    layout->addLayout(row);
}

bool RecoveryDialog::run(DialogModel& dialogModel) {
    // The cast throws std::bad_cast for any model other than a RecoveryOffer.
    auto& model = dynamic_cast<RecoveryOffer&>(dialogModel);
    if (!m_dialog) build();
    QDialog* dialog = m_dialog;
    if (!dialog) return false;
    dialog->setWindowTitle(model.title());
    m_explanation->setText(model.explanation());
    m_restore->setText(model.restoreText());
    m_discard->setText(model.discardText());
    m_later->setText(model.laterText());
    dialog->adjustSize();
    m_restore->setFocus();
    // The window is reused, so the answer of the previous offer is cleared before it opens.
    m_choice = RecoveryOffer::Later;
    const bool accepted = dialog->exec() == QDialog::Accepted;
    if (!accepted) {
        model.reject();
        return false;
    }
    // The choice has to be in the model before accept() runs.
    model.Choice = m_choice;
    model.accept();
    return true;
}

} // namespace brelto
