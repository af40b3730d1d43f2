#include "windows/mainwin/record_lists.h"

#include "engine/users/access_levels.h"
#include "engine/engine_hooks.h"
#include "engine/model/model_types.h"
#include "grids/record_grid_rows.h"
#include "windows/mainwin/main_form.h"
#include "windows/mainwin/main_services.h"
#include "windows/mainwin/record_grid_events.h"
#include "windows/records/record_window_pool.h"
#include "windows/records/related_lists.h"
#include "windows/render/record_show.h"

#include <QCursor>

#include <algorithm>

void OpenRecordInWindow(int32_t recordID)
{
    if (recordID <= 0)
        return;
    OpenRecordsEditor(MainWindowLoaded() ? &MainWindow() : nullptr, {recordID}, recordID, QString());
}

void ShowNearestRecord(int32_t position)
{
    if (!MainWindowLoaded())
        return;
    ui::Grid& grid = MainWindow().MainGrid;
    const auto visible = [&grid](int p) {
        const int32_t id = GetRecordIdAtPosition(grid, p);
        return id > 0 && GetRecordAccessLevelByID(id, false, -1) >= 1 ? id : 0;
    };
    const int first = grid.HeaderRows();
    const int last = grid.PositionCount() - 1;
    const int start = std::clamp(position, first, std::max(first, last));
    int32_t found = 0;
    for (int p = start; p >= first && found == 0; --p)
        found = visible(p);
    for (int p = start + 1; p <= last && found == 0; ++p)
        found = visible(p);
    if (found > 0)
        frSetRecord(found);
    else
        EngineCalls().frSetRoot(Model().RootNow.ID, 0, false);
}

int32_t MainGridRowPosition(int32_t recordID)
{
    if (!MainWindowLoaded())
        return 0;
    ui::Grid& grid = MainWindow().MainGrid;
    const int index = FindGridRowByRecordId(grid, recordID);
    return index > 0 ? grid.PositionOfIndex(index) : 0;
}

void LeaveInaccessibleRecord(int32_t recordID)
{
    if (!MainWindowLoaded())
        return;
    ui::Grid& grid = MainWindow().MainGrid;
    // Only the record the list stands on moves the view; a record no row shows stays put.
    if (GetGridCurrentRecordId(grid) != recordID)
        return;
    const int32_t position = MainGridRowPosition(recordID);
    if (position > 0)
        ShowNearestRecord(position);
}

void ShowRecordLinks(const QString& request)
{
    OpenRecordLink(request);
}

void EndGridDrag()
{
    // The drop took the button's release away from the grid: what the press left pending
    // would otherwise hold the next click's selection back.
    RecordGridState& s = RecordGrids();
    s.KeepGridSelection = false;
    s.MainGridCancelSelChangeWas = false;
    s.RowSelectOnRelease = false;
    if (MainWindowLoaded())
        MainWindow().MainGrid.Drag(0);
    // The controls under the pointer hear that it moved, so that their hover looks follow.
    const QPoint at = QCursor::pos();
    QCursor::setPos(at + QPoint(1, 0));
    QCursor::setPos(at);
}
