#pragma once
// Views of records and folders in the main window and the record windows.
#include "windows/render/refresh_batch.h"
#include "engine/model/model_types.h"
#include "windows/render/record_confirm.h"

#include <QString>

#include <cstdint>

namespace ui {
class GridSurface;
}

// The main window's three record lists, as the view refresh reaches them (null: not there).
struct MainListGrids {
    ui::GridSurface* MainGrid = nullptr;
    ui::GridSurface* ReportList = nullptr;
    ui::GridSurface* MReportList = nullptr;
};
MainListGrids& ListGrids();
// Puts the windows' views under the view refresh (RefreshViewCalls).
void InstallRecordRefreshViews();
// Applies the current folder's layout options to the main window's panes.
void ApplyRootLayout();
// Shows the folder (and the record, when given) in the main window.
void frSetRoot(int32_t rootID, int32_t recordID, bool flag);
// The title text of a record.
QString GetRecordTitleByID(int32_t recordID);
