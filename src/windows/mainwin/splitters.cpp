#include "windows/mainwin/splitters.h"

#include "common/param_string.h"
#include "engine/model/model_types.h"
#include "grids/record_grid_rows.h"
#include "windows/mainwin/main_form.h"
#include "platform/ui/ui_core.h"
#include "platform/vb/vb_date.h"
#include "windows/render/form_canvas.h"
#include "windows/render/root_arrange.h"
#include "windows/render/root_paint.h"
#include "startup/globals.h"

#include <QThread>

#include <cmath>

namespace {

std::function<double()> g_clock;

int32_t Whole(double v)
{
    return static_cast<int32_t>(std::lround(v));
}

void FollowDrag(MainForm& w)
{
    ArrangeRootView(true);
    SetFormCanvas(w.Pane, false);
}

}  // namespace

SplitterState& Splitters()
{
    static SplitterState state;
    return state;
}

void ResetSplitters()
{
    Splitters() = SplitterState();
}

std::function<double()>& SplitterClock()
{
    if (!g_clock)
        g_clock = [] { return vb::Timer(); };
    return g_clock;
}

void DragPic_MouseDown(MainForm&, int index, int, int, double x, double y)
{
    SplitterState& s = Splitters();
    DatabaseDef& db = Model().DatabaseNow;
    s.SplitDragging = true;
    s.SplitDownX = Whole(x);
    s.SplitDownY = Whole(y);
    switch (index) {
    case 0:
        db.PaneSize2 = db.PaneSize3;  // the tree height as the last arrangement honoured it
        s.SplitStartSize = db.PaneSize2;
        break;
    case 1:
        s.SplitStartSize = db.PaneSize1;
        break;
    case 2:
        db.PaneSize4 = db.PaneSize5;
        s.SplitStartSize = db.PaneSize4;
        break;
    case 3:
        db.FormWidth = db.PaneSize6;
        s.SplitStartSize = db.FormWidth;
        break;
    default:
        break;
    }
}

void DragPic_MouseMove(MainForm& w, int index, int button, int, double x, double y)
{
    SplitterState& s = Splitters();
    const double now = SplitterClock()();
    if (now < 1000 && s.LastSplitUpdate > 1000)
        s.LastSplitUpdate = 0;
    if (!(button & ui::vbLeftButton) || !s.SplitDragging)
        return;
    if (now - s.LastSplitUpdate < 0.01 || s.SplitUpdateBusy)
        return;
    s.LastSplitUpdate = now;
    s.SplitUpdateBusy = true;
    const StartupGlobals& g = Globals();
    if (std::abs(x - s.SplitDownX) > g.TwipsX || std::abs(y - s.SplitDownY) > g.TwipsY) {
        ModelState& m = Model();
        DatabaseDef& db = m.DatabaseNow;
        switch (index) {
        case 0:
            db.PaneSize2 = Whole(s.SplitStartSize + (y - s.SplitDownY));
            if (w.ReportList.Visible())
                FillVisibleGridRows(w.ReportList, false);
            break;
        case 1:
            db.PaneSize1 = Whole(s.SplitStartSize + (x - s.SplitDownX));
            break;
        case 2:
            db.PaneSize4 = Whole(s.SplitStartSize + (s.SplitDownY - y));
            if (m.FormIndexNow >= 0)
                SetPar(m.Forms[m.FormIndexNow].Params, QStringLiteral("h_for_mainform"),
                       QString::number(db.PaneSize4));
            break;
        case 3:
            db.FormWidth = Whole(s.SplitStartSize + (s.SplitDownX - x));
            break;
        default:
            break;
        }
        FollowDrag(w);
    }
    // Moves that come while this one is applied find it busy and return.
    ui::DoEvents();
    QThread::msleep(1);
    s.SplitUpdateBusy = false;
}

void DragPic_MouseUp(MainForm&, int, int, int, double, double)
{
    Splitters().SplitDragging = false;
    ArrangeRootView(false);
}

void FormTreePic_MouseDown(MainForm& w, int, int, double x, double)
{
    SplitterState& s = Splitters();
    s.TreeGripDragging = true;
    s.TreeGripDownX = Whole(x);
    s.TreeGripStartWidth = Whole(w.MainList.Width());
}

void FormTreePic_MouseMove(MainForm& w, int button, int, double x, double)
{
    SplitterState& s = Splitters();
    if (!(button & ui::vbLeftButton) || !s.TreeGripDragging)
        return;
    double width = s.TreeGripStartWidth + (x - s.TreeGripDownX);
    if (width < 0)
        width = 0;
    if (width >= w.Width() - 1000)
        return;
    if (width < 200)
        width = 0;
    Model().DatabaseNow.PaneSize1 = Whole(width);
    FollowDrag(w);
}

void FormTreePic_MouseUp(MainForm& w, int, int, double, double)
{
    Model().DatabaseNow.PaneSize1 = Whole(w.MainList.Width());
    RefreshRootView(false);
    Splitters().TreeGripDragging = false;
}

void WireSplitters(MainForm& w)
{
    MainForm* f = &w;
    w.DragPic.On(&ui::Control::MouseDown, [f](int index, int button, int shift, double x, double y) {
        DragPic_MouseDown(*f, index, button, shift, x, y);
    });
    w.DragPic.On(&ui::Control::MouseMove, [f](int index, int button, int shift, double x, double y) {
        DragPic_MouseMove(*f, index, button, shift, x, y);
    });
    w.DragPic.On(&ui::Control::MouseUp, [f](int index, int button, int shift, double x, double y) {
        DragPic_MouseUp(*f, index, button, shift, x, y);
    });
    w.FormTreePic.MouseDown = [f](int button, int shift, double x, double y) {
        FormTreePic_MouseDown(*f, button, shift, x, y);
    };
    w.FormTreePic.MouseMove = [f](int button, int shift, double x, double y) {
        FormTreePic_MouseMove(*f, button, shift, x, y);
    };
    w.FormTreePic.MouseUp = [f](int button, int shift, double x, double y) {
        FormTreePic_MouseUp(*f, button, shift, x, y);
    };
}
