#include "tables/ui/tableeditdialogs.h"

#include "tables/ui/blockdialog.h"
#include "tables/ui/instrdialog.h"

namespace brelto {

std::vector<DialogView*> createTableEditDialogs(QWidget* window) {
    // In the program's order of creation: the side dialog comes before the choice.
    return {new InsTRDialog(window), new BlockDialog(window)};
}

} // namespace brelto
