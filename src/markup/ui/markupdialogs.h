#pragma once

#include <vector>

class QWidget;

namespace brelto {

class DialogView;
class Interaction;

// The views of the markup commands' dialogs (link, colour), created once as children
// of `window`, for the window's interaction to register. F1 in the link dialog opens
// help through `ui`.
std::vector<DialogView*> createMarkupDialogs(QWidget* window, Interaction& ui);

} // namespace brelto
