/*
 * Checks the status bar first and then, when a database is open, the folder head, the record bar
 * and the first user button bar, and repaints those that are visible and were drawn for less than
 * the window's present width.
 */
#include "windows/mainwin/bar_redraw.h"

#include "engine/model/model_types.h"
#include "windows/mainwin/main_form.h"
#include "windows/render/bar_widths.h"
#include "windows/render/record_menus.h"
#include "windows/render/root_paint.h"
#include "startup/globals.h"

void RedrawBarsNarrowerThanWindow(MainForm& w)
{
    const double width = w.ScaleWidth();
    const auto needs = [width](const ui::Control& bar) {
        return bar.Visible() && BarDrawnNarrowerThan(bar, width);
    };
    if (needs(w.MainStatus)) {
        w.MainStatus.SetWidth(ScreenWidthTwips());
        w.DrawBar(w.MainStatus, w.GetButtonFaceColor());
    }
    if (Globals().NoDatabase)
        return;
    if (needs(w.RootInfPic))
        DrawRootInfoPane();
    // With an ID of 0 there is no record to fill the bar from.
    if (needs(w.RecordBarPic) && Model().RecordNow.ID > 0)
        UpdateRecordBar(Model().RecordNow);
    if (w.ubPic.Exists(0) && needs(w.ubPic(0)))
        w.DrawUserButtonBar(0);
}
