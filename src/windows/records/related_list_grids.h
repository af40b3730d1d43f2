#pragma once
// A related-record list is a record grid as well: its redraw on scrolling, in-place cell
// edits, checks on leaving and cell command are those of the main window's record grids.
// Those handlers live above this layer; the main window installs them here.
#include <functional>

class FormHost;
namespace ui {
class Grid;
}

struct RelatedListGridHooks {
    std::function<void(ui::Grid& grid)> RefreshVisibleRows;
    // Ends a pending cell edit.
    std::function<void(ui::Grid& grid)> LostFocus;
    // Ends a pending cell edit; a failed end cancels leaving the grid.
    std::function<void(ui::Grid& grid, bool& cancel)> Validate;
    // The grid's command (keyAscii 0: menus at the mouse, -1: below the cell).
    std::function<void(FormHost* host, ui::Grid& grid, int keyAscii)> CellCommand;
};
RelatedListGridHooks& RelatedListGridCalls();
void InstallRelatedListGridHooks(const RelatedListGridHooks& calls);
void ResetRelatedListGridHooks();

// Wires the host's related-record lists; commandCode is what the cell command passes on.
void WireRelatedListGrids(FormHost& host, int commandCode);

// A record edited in the cells of one of the host's lists is confirmed before the host
// leaves its record; false when its checks keep it (the host stays). True when none is.
bool EndRelatedListEdit(FormHost& host);
// The host's lists are going: a cell edit still pending there is let go unsaved, so that
// nothing is left pointing at them.
void DropRelatedListEdit(FormHost& host);
