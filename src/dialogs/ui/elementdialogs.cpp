/*
 * Creates the three element dialogs; the window deletes them as its Qt children, so the vector
 * owns nothing.
 */
#include "dialogs/ui/elementdialogs.h"

#include "dialogs/ui/framesdialog.h"
#include "dialogs/ui/imagedialog.h"

namespace brelto {

std::vector<DialogView*> createElementDialogs(QWidget* window, Interaction& ui) {
    return {new ImageDialog(window, ui), new FramesDialog(window, ui),
            new IFrameDialog(window, ui)};
}

} // namespace brelto
