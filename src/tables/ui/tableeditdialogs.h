#pragma once

#include <vector>

class QWidget;

namespace brelto {

class DialogView;

// The views of the table-editing commands' dialogs (the DIV/SPAN choice and the side
// of an insertion), created once as children of `window`, for the window's
// interaction to register.
std::vector<DialogView*> createTableEditDialogs(QWidget* window);

} // namespace brelto
