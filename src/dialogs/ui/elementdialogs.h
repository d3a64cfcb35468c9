#pragma once

#include <vector>

class QWidget;

namespace brelto {

class DialogView;
class Interaction;

// The views of the element dialogs (image, frameset, inline frame), created once as
// children of `window`, for the window's interaction to register. Their file choosers
// and help go through `ui`.
std::vector<DialogView*> createElementDialogs(QWidget* window, Interaction& ui);

} // namespace brelto
