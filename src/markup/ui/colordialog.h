#pragma once

#include "kernel/ui/dialogview.h"

#include <QObject>

class QColorDialog;
class QWidget;

namespace brelto {

// The system colour dialog for ColorDialogModel. One dialog for the program's life,
// so the custom colours the user mixed stay too.
class ColorDialogView : public QObject, public DialogView {
    Q_OBJECT
public:
    explicit ColorDialogView(QWidget* parent);

    QString dialogName() const override;
    bool run(DialogModel& model) override;
    QColorDialog* dialog() const { return m_dialog; }

private:
    QColorDialog* m_dialog;
};

} // namespace brelto
