// The other areas of the style, drawn dimmed above and below the page view in the style's
// display order, each under a header band with its title; a click on one switches to it.
#include "common/number_text.h"
#include "common/param_string.h"
#include "windows/dialogs/safe_focus.h"
#include "reports/area_layout.h"
#include "reports/text_drawing.h"
#include "windows/reports/area_form.h"
#include "windows/reports/picture_box_surface.h"
#include "startup/globals.h"
#include "startup/text_table.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace {

// The slot shown at display position i.
int SlotAt(const std::array<int, kAreaRoles>& order, int position)
{
    // order is indexed by slot and holds positions, so the slot is found by searching: with the
    // order 2, 0, 1, position 0 gives slot 1.
    for (int s = 0; s < kAreaRoles; ++s)
        if (order[size_t(s)] == position)
            return s;
    // A position that no slot holds stands for itself, so the answer stays in range as long as the
    // position was.
    return position;
}

double ScreenHeightTwips()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? double(screen->geometry().height()) * Globals().TwipsY : 100000;
}

// Turns the overview's greys on while it draws, and off again on every way out.
struct DimmedDrawing {
    DimmedDrawing() { ReportText().OverviewMode = true; }
    ~DimmedDrawing() { ReportText().OverviewMode = false; }
};

}  // namespace

void AreaForm::DrawStyleOverview(bool reset)
{
    if (reset) {
        // With the last style forgotten, a style whose ID is not 0 counts as new, so the loop
        // below redraws the picture of every area.
        LastStyleId = 0;
        LastAreaIndex = 0;
    }
    const ReportStyle* style = CurStyle();
    if (!style)
        return;
    OverviewRedraws = 0;
    {
        DimmedDrawing dimmed;
        OtherAreasRight = -1;
        OtherAreasHeight = OverviewRowH;
        const double width = std::clamp(ValD(GetPar(style->Pars, QStringLiteral("width"))), 0.0, 30000.0);
        for (int i = 0; i < kAreaRoles; ++i) {
            const int s = SlotAt(AreaOrder, i);
            // Pictures go by display position i, areas and AreaViewTop by slot s; mixing the two
            // would show an area in another one's place.
            ui::PictureBox& picture = ViewPicB(i);
            picture.ZOrder(1);
            const int32_t a = FindAreaIndex(style->AreaIDs[size_t(s)]).value_or(-1);
            // Within the same style just two areas change their look: the one that was current and
            // the one that is now. The others keep their drawing.
            const bool again = style->ID != LastStyleId || a == LastAreaIndex || a == CurAreaIndex;
            if (!again) {
                // A skipped picture still counts towards the total height; for a redrawn one
                // DrawOverviewArea adds it, unless it is the current area.
                OtherAreasHeight += int32_t(picture.Height());
                continue;
            }
            picture.SetWidth(2 * width);
            picture.SetBackColor(ui::RGB(255, 255, 255));
            picture.Cls();
            DrawOverviewArea(picture, s);
            picture.SetWidth(width);
            picture.UpdateCanvas();
            ++OverviewRedraws;
        }
    }
    // Offsets from the page view: upwards above it, downwards below it.
    const int p = AreaOrder[size_t(CurAreaSlot)];
    // With p = 2 and pictures 1 and 0 being 800 and 500 high, picture 1 gets -OverviewRowH - 800
    // and picture 0 gets -OverviewRowH - 1300. The band height at the start leaves room for the
    // current area's own header.
    double y = -OverviewRowH;
    for (int k = p - 1; k >= 0; --k) {
        y -= ViewPicB(k).Height();
        ViewPicB(k).SetTag(QString::number(y));
    }
    if (p == 0)
        ViewPicB(0).SetTag(QString::number(-OverviewRowH));
    y = 0;
    for (int k = p + 1; k < kAreaRoles; ++k) {
        ViewPicB(k).SetTag(QString::number(y));
        y += ViewPicB(k).Height();
    }
    LastAreaIndex = CurAreaIndex;
    LastStyleId = style->ID;
}

int32_t AreaForm::DrawOverviewArea(ui::PictureBox& picture, int slot)
{
    const ReportStyle* style = CurStyle();
    const int32_t a = style ? FindAreaIndex(style->AreaIDs[size_t(slot)]).value_or(-1) : -1;
    const ReportTablesState& rt = ReportTables();
    const double areaHeight = a >= 0 ? std::clamp<double>(rt.Areas[size_t(a)].Height, 0, 2e9) : 0;
    const double h = OverviewRowH + areaHeight;
    const bool current = slot == CurAreaSlot;
    // The picture has to be high enough before anything is drawn on it; the exact height, which
    // can be smaller, is set at the end.
    if (picture.Height() < h)
        picture.SetHeight(std::clamp(h, 0.0, MaxViewHeight));
    PictureBoxSurface surface(picture);
    if (!current && a >= 0) {
        // The layout may correct positions in the area it is given: the table keeps its own.
        ReportArea copy = rt.Areas[size_t(a)];
        const AreaExtent extent =
            DrawArea(surface, copy, 0, OverviewRowH - AreaViewTop[size_t(slot)], {}, true, false, 0);
        OtherAreasRight = std::max(OtherAreasRight, extent.Right);
    }
    const double tx = Globals().TwipsX, ty = Globals().TwipsY;
    const double w = picture.Width();
    // The band is painted after the elements, so it covers those that reach up into it.
    picture.Line(0, 0, w, OverviewRowH + 2 * ty, current ? ui::RGB(230, 220, 255) : ui::RGB(255, 255, 255),
                 ui::LineBoxFilled);
    picture.Line(0, 0, w, 0, ui::RGB(0, 0, 0));
    picture.Line(0, 2 * ty, w, 2 * ty, ui::RGB(0, 0, 0));
    if (current)
        picture.Line(0, ty, w, ty, ui::RGB(0, 0, 255));
    // The elements leave their own font on the picture: the title has the picture's.
    picture.SetFont(QFont(QStringLiteral("DejaVu Sans"), 8));
    picture.SetFontBold(current);
    picture.SetForeColor(current ? ui::RGB(0, 0, 0) : ui::RGB(150, 150, 150));
    Icons.Draw(picture.hDC(), current ? QStringLiteral("arsel") : QStringLiteral("arnosel"), 0, 3);
    DrawTextLines(surface, 14 * tx, 3 * ty, GetText(1555, int16_t(slot)), QString(), -1, 0);
    picture.SetHeight(std::clamp(h, 0.0, MaxViewHeight));
    if (!current)
        OtherAreasHeight += int32_t(picture.Height());
    // The height before the MaxViewHeight limit, capped so that it fits the integer.
    return int32_t(std::min(h, 2e9));
}

void AreaForm::ScrollStyleOverview()
{
    const int p = AreaOrder[size_t(CurAreaSlot)];
    const double limit = ScreenHeightTwips();
    // The tags that DrawStyleOverview left are offsets from the page view's top for the pictures
    // above and from its bottom for those below, so it has to run first. The clamp keeps a far
    // picture's position between -10000 and the screen's height.
    for (int k = 0; k < p; ++k) {
        ui::PictureBox& b = ViewPicB(k);
        b.Move(ViewPic.Left(), std::clamp(ViewPic.Top() + ValD(b.Tag()), -10000.0, limit), ViewPic.Width(),
               b.Height());
    }
    ViewPicB(p).Move(ViewPic.Left(), ViewPic.Top() - OverviewRowH, ViewPic.Width(), ViewPic.Height());
    for (int k = p + 1; k < kAreaRoles; ++k) {
        ui::PictureBox& b = ViewPicB(k);
        b.Move(ViewPic.Left(), std::clamp(ViewPic.Top() + ViewPic.Height() + ValD(b.Tag()), -10000.0, limit),
               ViewPic.Width(), b.Height());
    }
}

void AreaForm::ViewPicB_Click(int index)
{
    const ReportStyle* style = CurStyle();
    if (!style)
        return;
    const int slot = SlotAt(AreaOrder, index);
    LoadArea(style->AreaIDs[size_t(slot)], false);
    // The picture starts with the header band, the page view does not, so the band's height comes
    // off the click's y.
    const int e = GetElementAt(OverviewMouseX, OverviewMouseY - OverviewRowH);
    if (e < 0)
        return;
    SelEl = e;
    FillElementPanel();
    PlaceHandles();
    SafeSetFocus(ViewPic);
}
