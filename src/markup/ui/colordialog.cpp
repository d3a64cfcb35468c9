/*
 * Shows a colour model in one reused system dialog: run loads the model's colour text into it and,
 * after OK, writes the choice back as text.
 */
#include "markup/ui/colordialog.h"

#include "markup/colordialogmodel.h"
#include "markup/htmlcolor.h"

#include <QColorDialog>

namespace brelto {

ColorDialogView::ColorDialogView(QWidget* parent)
    : QObject(parent), m_dialog(new QColorDialog(parent)) {
    m_dialog->setObjectName(QStringLiteral("ColorDialog1"));
}

QString ColorDialogView::dialogName() const {
    return QStringLiteral("TColorDialog");
}

bool ColorDialogView::run(DialogModel& dialogModel) {
    auto& model = dynamic_cast<ColorDialogModel&>(dialogModel);
    const int shown = HTML2Color(model.Color);
    // Red sits in the low byte: 0x0000FF shows as pure red. Without a colour the dialog keeps its
    // last one.
    if (shown != kNoColor)
        m_dialog->setCurrentColor(QColor(shown & 0xFF, (shown >> 8) & 0xFF, (shown >> 16) & 0xFF));
    if (m_dialog->exec() != QDialog::Accepted) {
        model.reject();
        return false;
    }
    const QColor chosen = m_dialog->selectedColor();
    model.Color = Color2HTML(colorValue(chosen.red(), chosen.green(), chosen.blue()));
    return true;
}

} // namespace brelto
