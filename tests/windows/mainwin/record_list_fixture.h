#pragma once
// A record list under the folder list's name on a test's window, with one column per key
// and one row per record, its events wired as the main window wires its lists.
#include "windows/mainwin/record_grid_events.h"
#include "platform/ui/grid.h"
#include "platform/ui/window.h"
#include "platform/uitest/ui_driver.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

inline std::unique_ptr<ui::Grid>
MakeRecordList(ui::Window& window, const QString& tag, const std::vector<int32_t>& keys,
               const std::function<void(ui::GridColumn&, int32_t key)>& column,
               const std::vector<QString>& rows)
{
    auto grid = std::make_unique<ui::Grid>(&window, QStringLiteral("MainGrid"));
    grid->Move(0, 5100, 8000, 2000);
    grid->SetTag(tag);
    for (int32_t key : keys)
        grid->EditColumn(grid->AddColumn(QString::number(key)), [&](ui::GridColumn& c) { column(c, key); });
    for (const QString& row : rows)
        grid->AddRow(row);
    WireRecordGrid(*grid, nullptr);
    window.Show();
    uitest::Pump();
    return grid;
}

// The grid's going takes its focus: nothing is left to validate then.
inline void DropRecordList(std::unique_ptr<ui::Grid>& grid)
{
    grid->Validate = nullptr;
    grid->LostFocus = nullptr;
    grid.reset();
}
