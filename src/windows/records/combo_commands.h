#pragma once
// The commands of the element popup menu that arrive as a number: adding a value to a
// combo, the link operations of a multi-record list, and the column commands of the record
// list (sorting, the column filter, totals).
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

class FormHost;
struct RecordData;
namespace ui {
class GridSurface;
}

// elementArg: the combo's control index (code 0), the list's control index (2, 3, 10, 100)
// or the column's field ID (4, 5, 7, 8, 9, 11).
void RunComboCommand(const QString& elementArg, FormHost& host, RecordData& record, int16_t code);

// What the column commands need of the main window.
struct ComboCommandHooks {
    // The main window's record list.
    std::function<ui::GridSurface*()> MainGrid;
    // The query-results window in its totals mode, showing the text; unset, the totals
    // report that they cannot be shown.
    std::function<void(const QString& text)> ShowTotals;
};
ComboCommandHooks& ComboCommandCalls();
void ResetComboCommandHooks();

// The totals text of the named column over the values (a count of none shows no average,
// smallest or largest).
QString ColumnTotalsText(const QString& columnName, const std::vector<double>& values);
