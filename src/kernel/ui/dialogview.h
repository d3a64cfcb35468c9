#pragma once

#include <QString>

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

} // namespace brelto
