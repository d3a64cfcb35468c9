/*
 * Creates the dialogs behind the markup commands and turns the toolbar's three lists into the
 * plain texts of WindowControls.
 */
#include "markup/ui/markupdialogs.h"

#include "kernel/interaction.h"
#include "markup/htmlcolor.h"
#include "markup/ui/colordialog.h"
#include "markup/ui/linkdialog.h"
#include "markup/windowcontrols.h"

#include <QColor>
#include <QComboBox>

namespace brelto {

// The link dialog's callback holds `ui` by reference, so `ui` has to outlive that dialog.
std::vector<DialogView*> createMarkupDialogs(QWidget* window, Interaction& ui) {
    return {new LinkDialog(window, [&ui](int topic) { ui.openHelp(topic); }),
            new ColorDialogView(window)};
}

void copyToolbarLists(WindowControls& controls, const QComboBox& fontList,
                      const QComboBox& colorList, const QComboBox& sizeList) {
    controls.ComboFont1 = fontList.currentText();
    // Item data that holds no colour gives an invalid QColor, which ends as an empty text.
    const QColor color = colorList.currentData().value<QColor>();
    controls.ComboColor = color.isValid()
                              ? Color2HTML(colorValue(color.red(), color.green(), color.blue()))
                              : QString();
    controls.EditSize = sizeList.currentText();
}

} // namespace brelto
