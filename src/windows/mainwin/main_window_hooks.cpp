#include "windows/mainwin/main_window_hooks.h"

#include "actions/record_sources.h"

#include "engine/model/icon_names.h"
#include "grids/grid_host.h"
#include "grids/record_grid_rows.h"
#include "windows/mainwin/main_form.h"
#include "windows/mainwin/menu_icons.h"
#include "windows/mainwin/query_results.h"
#include "windows/mainwin/record_grid_events.h"
#include "windows/render/element_controls.h"
#include "windows/render/form_host.h"
#include "windows/render/render_hooks.h"

#include <algorithm>

std::vector<int32_t> GridRecordIdsOfSource(int32_t kind)
{
    if (!MainWindowLoaded())
        return {};
    MainForm& w = MainWindow();
    ui::Grid* grid = nullptr;
    switch (kind) {
    case kSourceUnset:
    case kSourceSelectedRows:
        grid = &ActiveListGridOf(w);
        break;
    case kSourceLastResults:
        grid = QueryResults().LastResultGrid == &w.MReportList ? &w.MReportList : &w.ReportList;
        break;
    case kSourceReportList:
        grid = &w.ReportList;
        break;
    case kSourceSecondList:
        grid = &w.MReportList;
        break;
    default:
        return {};
    }
    if (kind != kSourceUnset && kind != kSourceSelectedRows)
        DropUnavailableGridRows(*grid);
    int32_t count = 0;
    std::vector<int32_t> ids;
    GetSelectedRecordIds(*grid, count, ids, false);
    // The records of the last query are its marked rows, and all of its rows while none is
    // marked: a query that found records never offers nothing to print.
    if (kind == kSourceLastResults && count <= 0)
        GetAllGridRecordIds(*grid, count, ids, false);
    ids.resize(static_cast<size_t>(std::max(count, 0)));
    return ids;
}

QImage MainIconPicture(const QString& iconName)
{
    if (!MainWindowLoaded() || iconName.isEmpty())
        return QImage();
    ui::ImageList& list = MainWindow().MenuIm;
    // The list's own fallback stands for names without an icon; they get none here.
    if (list.IndexOf(iconName) == 0 && FindIconNumber(iconName) <= 0)
        return QImage();
    return list.Picture(LoadMenuIcon(iconName));
}

bool LastFormOnMainWindow()
{
    const FormHost* last = Render().FormHostNow;
    return last && last == MainFormHost();
}

int64_t MainWindowHandle()
{
    if (!MainWindowLoaded() || !MainWindow().Widget())
        return 0;
    return static_cast<int64_t>(MainWindow().Widget()->winId());
}

void InstallMainWindowViewHooks()
{
    auto images = []() -> const ui::ImageList* {
        return MainWindowLoaded() ? &MainWindow().MenuIm : nullptr;
    };
    GridHostHooks& grids = GridHost();
    grids.Picture = [images](const QString& key) { return images() ? images()->Picture(key) : QImage(); };
    grids.ImageIndex = [images](const QString& key) { return images() ? images()->IndexOf(key) : 0; };
    grids.ImageByIndex = [images](int index) { return images() ? images()->Picture(index) : QImage(); };
    // The main window's own font measures text; setting it leaves its controls' fonts alone.
    grids.MainFont = [] { return MainWindowLoaded() ? MainWindow().Font() : QFont(); };
    grids.SetMainFont = [](const QFont& font) {
        if (MainWindowLoaded())
            MainWindow().SetSurfaceFont(font);
    };
    grids.ComboItems = [](int32_t formIndex, int32_t elementIndex, RecordData& record) {
        return GetComboItems(static_cast<int16_t>(formIndex), elementIndex, record);
    };
    RenderCalls().IconPicture = MainIconPicture;
}
