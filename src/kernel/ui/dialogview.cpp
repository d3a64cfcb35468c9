/*
 * Runs a dialog and settles its model: the widgets are stored before accept or reject, so the
 * model sees the final fields.
 */
#include "kernel/ui/dialogview.h"

#include "kernel/dialogmodel.h"

#include <QDialog>

namespace brelto {

bool execForModel(QDialog& dialog, DialogModel& model, const std::function<void()>& store,
                  bool keepOnCancel) {
    const bool accepted = dialog.exec() == QDialog::Accepted;
    if (accepted || keepOnCancel) store();
    if (accepted)
        model.accept();
    else
        model.reject();
    return accepted;
}

} // namespace brelto
