#pragma once

#include "tables/editdialogs.h"

namespace brelto {

// What the table commands keep in the main window between runs.
struct TableEditState {
    // What the last run of the element locator selected; the delete commands read
    // them right after their own locator run.
    bool CellSelected = false;       // an element for "<td"
    bool RowOrTableSelected = false; // an element for "<tr" or "<table"
    // Cells taken into the first cell by the last merge; the span adjustment reads it.
    int MergeCount = 0;
    TFormBlock blockDialog;
    TFormInsTR insTRDialog;
};

} // namespace brelto
