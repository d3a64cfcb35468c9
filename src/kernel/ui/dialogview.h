#pragma once

#include <QString>
#include <functional>

class QDialog;

namespace brelto {

class DialogModel;

// A dialog window over one kind of model. The widget interaction finds the view
// for a model by the model's dialog name and lets it run modally.
class DialogView {
public:
    virtual ~DialogView() = default;

    virtual QString dialogName() const = 0;
    // Fills the widgets from `model`, shows the dialog modally and, on OK, writes
    // the widgets back and accepts the model; otherwise rejects it. True on OK.
    virtual bool run(DialogModel& model) = 0;
};

// Shows `dialog` modally for `model`: `store` writes the widgets back into the model
// on OK, or whichever way the dialog closed when `keepOnCancel` (a dialog whose fields
// keep what was typed); then the model is accepted or rejected. True on OK.
bool execForModel(QDialog& dialog, DialogModel& model, const std::function<void()>& store,
                  bool keepOnCancel);

} // namespace brelto
