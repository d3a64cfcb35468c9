#include "markup/ui/markupdialogs.h"

#include "app/interaction.h"
#include "markup/ui/colordialog.h"
#include "markup/ui/linkdialog.h"

namespace brelto {

std::vector<DialogView*> createMarkupDialogs(QWidget* window, Interaction& ui) {
    return {new LinkDialog(window, [&ui](int topic) { ui.openHelp(topic); }),
            new ColorDialogView(window)};
}

} // namespace brelto
