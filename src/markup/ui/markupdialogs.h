#pragma once

#include <vector>

class QComboBox;
class QWidget;

namespace brelto {

class DialogView;
class Interaction;
struct WindowControls;

// The views of the markup commands' dialogs (link, colour), created once as children
// of `window`, for the window's interaction to register. F1 in the link dialog opens
// help through `ui`.
std::vector<DialogView*> createMarkupDialogs(QWidget* window, Interaction& ui);

// The toolbar lists as the font command reads them: the font name and the size as
// shown, the colour list's colour (its item data, a QColor) as "#RRGGBB".
void copyToolbarLists(WindowControls& controls, const QComboBox& fontList,
                      const QComboBox& colorList, const QComboBox& sizeList);

} // namespace brelto
