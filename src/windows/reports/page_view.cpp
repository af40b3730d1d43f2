// The designer's page view: the edited area drawn on a sheet by the report renderer, column
// guides and group captions on it, the page grown to fit its elements, and around it the
// rulers, the group lines, the edge handles, the selection handles and the scroll bars.
#include "common/number_text.h"
#include "common/param_string.h"
#include "common/sort_keys.h"
#include "platform/vb/vb_number.h"
#include "reports/area_layout.h"
#include "reports/design_marks.h"
#include "reports/text_drawing.h"
#include "windows/reports/area_form.h"
#include "windows/reports/picture_box_surface.h"
#include "startup/globals.h"
#include "startup/options_file.h"
#include "startup/text_table.h"

#include <algorithm>
#include <cmath>

namespace {

// The widest page the designer shows.
constexpr double kMaxPageWidth = 30000;
// The col_n parameter is clamped to this number of guides, so a record area shows at most four
// columns.
constexpr int kMaxColumns = 3;

double Tx()
{
    return Globals().TwipsX;
}
double Ty()
{
    return Globals().TwipsY;
}

// Reads one parameter as a number and holds it within two thousand million either way, so that a
// later cast to int, as for col_n, cannot leave the 32-bit range.
double Num(const QString& pars, const char* key)
{
    return std::clamp(ValD(GetPar(pars, QLatin1String(key))), -2e9, 2e9);
}

// Whole-number mod of the ruler ticks: both operands to the nearest whole number first.
double WholeMod(double a, double b)
{
    const long long d = std::llround(b);
    // A divisor that rounds to zero gives 0 here, since an integer remainder by zero is undefined.
    if (d == 0)
        return 0;
    // For example 1500 and 566.9 become 1500 % 567, which is 366.
    return double(std::llround(a) % d);
}

void FillBox(ui::PictureBox& box, double x1, double y1, double x2, double y2, ui::Color colour)
{
    box.Line(x1, y1, x2, y2, colour, ui::LineBoxFilled);
}

}  // namespace

// The order matters: RedrawPage can widen the page, pull elements back inside it and change the
// scroll position, and PlaceHandles reads all three. With noRedraw set only the panel and the
// handles follow the selection.
void AreaForm::RefreshSelection(bool noRedraw)
{
    if (!noRedraw)
        RedrawPage();
    FillElementPanel();
    PlaceHandles();
}

void AreaForm::RedrawPage()
{
    // The first pass may grow the page; the second finds it fitting. The width is capped, so
    // no pass can grow it without end.
    for (int pass = 0; pass < 3; ++pass)
        if (!RedrawPass(pass))
            break;
}

// Draws the area once, then compares what was drawn with the stored width and height. It returns
// true when it had to enlarge one of them, because the guides and captions just drawn were laid
// out for the smaller sheet.
bool AreaForm::RedrawPass(int pass)
{
    ReportStyle* style = CurStyle();
    if (!style)
        return false;
    ViewPic.Cls();
    // The list keeps the marks it already has, gains zeros for new elements, and holds at least
    // one entry even for an empty area.
    DesignMarks().SelectedElements.resize(std::max<size_t>(size_t(UsedElements(CurArea)), 1), 0);
    DesignMarks().VerticalOffset = ViewTop;
    PictureBoxSurface surface(ViewPic);
    // Declared outside the block because the block's end releases the held painter, while the
    // extent is still needed below.
    AreaExtent extent;
    {
        // One painter for the page's many small parts instead of one for each line and text.
        const draw::DC::HeldPainter held(ViewPic.hDC());
        extent = DrawArea(surface, CurArea, 0, -ViewTop, {}, true, false, 0);
    }
    const double sheetW = ViewPic.Width(), sheetH = ViewPic.Height();
    // The captions in the program's font, not in the font the last element left.
    surface.SetFont(ReportFontOf(Options().DefaultFont));

    const int columns = std::clamp(int(Num(style->Pars, "col_n")), 0, kMaxColumns);
    if (CurAreaSlot == kRecordArea && columns > 0) {
        // With a sheet 12000 wide and col_n 2, each column is 4000 wide and the guides stand at
        // 4000 and 8000. They are captioned 2 and 3, since the first column has no guide on its
        // left.
        const double columnWidth = sheetW / (columns + 1);
        for (int i = 1; i <= columns; ++i) {
            const double x = i * columnWidth;
            ViewPic.Line(x, 0, x, sheetH, ui::RGB(150, 150, 150));
            DrawTextLines(surface, x + columnWidth / 2 - 500, 100,
                          GetText(1556, 2) + QLatin1Char(' ') + QString::number(i + 1), QString(), -1, 0);
            ViewPic.SetFillStyle(7);  // diagonal cross
            ViewPic.SetFillColor(ui::RGB(200, 200, 200));
            ViewPic.Line(x, 400, x + columnWidth, sheetH, ui::RGB(150, 150, 150), ui::LineBox);
            // Back to the transparent fill, or later boxes on this page would be hatched too.
            ViewPic.SetFillStyle(1);
        }
    }
    if (Num(style->Pars, "group_by") > 0 && CurAreaSlot == kRecordArea) {
        const long long grey = ui::RGB(150, 150, 150);
        DrawTextLines(surface, 0, Ty(), GetText(1557, 1), QString(), grey, 1);
        // The stored line position counts from the top of the area, so ViewTop is taken off to get
        // the place on the sheet. The caption goes just below the second line.
        DrawTextLines(surface, 0, Num(style->Pars, "group_line1") + GroupPic(0).Height() - ViewTop + Ty(),
                      GetText(1557, 2), QString(), grey, 1);
    }

    // The page grows to its elements and to those of the other areas, up to the widest page.
    bool again = false, grew = false;
    double width = Num(style->Pars, "width");
    // The sheet's width is shared with the other areas, so their rightmost element counts as well.
    const double wanted = std::max<double>(extent.Right, OtherAreasRight);
    if (width < wanted) {
        const double raised = std::min(wanted, kMaxPageWidth);
        // At the cap nothing is raised: with width 30000 and an element ending at 32000, raised is
        // 30000 and no further pass is asked for. With width 12000 and an element ending at 15000,
        // the width becomes 15000 and the page is drawn again.
        if (raised > width) {
            width = raised;
            SetPar(style->Pars, QStringLiteral("width"), vb::CStr(width));
            again = true;
        }
    }
    // Drawing only ever raises the height; it becomes smaller through the bottom edge handle.
    if (CurArea.Height < extent.Bottom) {
        CurArea.Height = extent.Bottom;
        again = true;
        grew = true;
    }
    SetPageFrame();
    ViewPic.UpdateCanvas();
    // A taller area scrolls to its new bottom; the scroll bar's change redraws it there.
    if (grew && ViewPicScroll.Visible() && ViewPicScroll.Value() != ViewPicScroll.Max()) {
        ViewPicScroll.SetValue(ViewPicScroll.Max());
        // The change just fired has run a complete redraw of its own, so the outer loop has to
        // stop here.
        return false;
    }
    return again && pass < 2;
}

// Fits everything that depends on the page size to the style's width and the area's height: the
// sheet, group lines, edge handles, scroll bars and rulers. It draws no elements, so callers that
// change the size redraw the page as well.
void AreaForm::SetPageFrame()
{
    ReportStyle* style = CurStyle();
    if (!style)
        return;
    // The widest page: elements sticking out are pulled back to end at its edge.
    double width = Num(style->Pars, "width");
    if (width > kMaxPageWidth) {
        SetPar(style->Pars, QStringLiteral("width"), QStringLiteral("30000"));
        width = kMaxPageWidth;
    }
    if (width >= kMaxPageWidth)
        for (int i = 0; i < UsedElements(CurArea); ++i) {
            ReportElement& e = CurArea.Elements[size_t(i)];
            // Added as double, because two large int32_t values could overflow.
            if (double(e.Left) + e.Width > kMaxPageWidth) {
                // The width is limited first so that Left cannot turn negative. An element at
                // 29000 with width 2500 moves to 27500; one of width 40000 becomes 30000 wide and
                // starts at 0.
                e.Width = std::clamp<int32_t>(e.Width, 0, int32_t(kMaxPageWidth));
                e.Left = int32_t(kMaxPageWidth) - e.Width;
            }
        }
    const double sheetW = std::max(0.0, width);
    // The sheet shows at most MaxViewHeight of the area; ViewPicScroll reaches the rest through
    // ViewTop.
    const double sheetH = std::clamp<double>(CurArea.Height, 0, MaxViewHeight);
    ViewPic.Move(ViewPic.Left(), ViewPic.Top(), sheetW, sheetH);

    GroupPic(0).Move(0, Num(style->Pars, "group_line0") - ViewTop, sheetW, GroupPic(0).Height());
    GroupPic(1).Move(0, Num(style->Pars, "group_line1") - ViewTop, sheetW, GroupPic(1).Height());
    XBorderLab.Move(ViewPic.Left() + sheetW, ViewPicB(0).Top(), 200, sheetH + OtherAreasHeight);

    const bool tall = CurArea.Height > MaxViewHeight;
    ViewPicScroll.SetVisible(tall);
    // A new maximum can move the bar's value and fire its change, which would start a redraw from
    // inside this one.
    NoScrollEvent = true;
    // One step is 500 twips. An excess of 1200 gives floor(2.4) + 1 = 3 steps, so the last
    // position scrolls by 1500 and brings the bottom edge into view.
    ViewPicScroll.SetMax(
        tall ? int(std::max(0.0, std::floor((double(CurArea.Height) - MaxViewHeight) / 500) + 1)) : 0);
    NoScrollEvent = false;
    YBorderLab.Move(0, sheetH - 150, sheetW, 150);
    // The bottom handle makes sense only where the sheet's lower edge is also the area's, that is
    // without scrolling or at the last scroll position.
    YBorderLab.SetVisible(!tall || ViewPicScroll.Value() == ViewPicScroll.Max());

    if (!PageRebuild) {
        const double backW = BackPic.Width(), backH = BackPic.Height();
        HScroll1.SetMin(0);
        // A sheet of 12000 in a view of 9000 gives 3000 / 500 + 3 = 9 steps. At step 9 the sheet
        // starts at -4000 and ends at 8000, leaving a margin of 1000.
        HScroll1.SetMax(backW - 1000 < sheetW ? int(std::max(0.0, std::nearbyint((sheetW - backW) / 500 + 3)))
                                              : 0);
        const double stacked = sheetH + OtherAreasHeight;
        VScroll1.SetMin(0);
        VScroll1.SetMax(
            stacked > backH - 1000 ? int(std::max(0.0, std::nearbyint((stacked - backH) / 500 + 3))) : 0);
        // Called outright, since a bar whose value stays the same fires nothing, yet the sheet,
        // rulers and handles still have to be placed.
        VScroll1_Change();
        HScroll1_Change();
    }
    // After the scroll handlers, because the rulers take their position from ViewPic.
    DrawRulers();
    const bool lines = Num(style->Pars, "group_by") > 0 && CurAreaSlot == kRecordArea;
    GroupPic(0).SetVisible(lines);
    GroupPic(1).SetVisible(lines);
}

// Both rulers extend 250 twips beyond each end of the sheet, so a sheet position p lies at 250 + p
// on its ruler. The vertical ruler also follows ViewTop.
void AreaForm::DrawRulers()
{
    const double tx = Tx(), ty = Ty();
    const double u = TwipsPerUnit(Options().MeasureUnit != 0);
    const double sheetW = ViewPic.Width(), sheetH = ViewPic.Height();
    GridStep = Options().ReportGridShown ? Options().ReportGrid : 0;
    mnuGrid.SetChecked(Options().ReportGridShown);

    GridXPic.Move(ViewPic.Left() - 250, 0, sheetW + 500, 18 * ty);
    GridXPic.SetBackColor(ui::RGB(190, 190, 190));
    GridXPic.Cls();
    CorPic.SetBackColor(ui::RGB(0, 0, 200));
    CorPic.Move(0, 0, 19 * tx, 19 * ty);
    CorPic.Cls();
    CorPic.SetForeColor(ui::RGB(255, 255, 0));
    PictureBoxSurface corner(CorPic);
    DrawTextLines(corner, 2 * tx, 2 * ty, GetText(1661, Options().MeasureUnit), QString(), -1, 0);

    {
        PictureBoxSurface ruler(GridXPic);
        const double w = GridXPic.Width(), h = GridXPic.Height();
        FillBox(GridXPic, 250, 0, w - 250 - 4 * tx, 500, ui::RGB(255, 255, 255));
        FillBox(GridXPic, 0, 0, 250, 500, ui::RGB(100, 100, 100));
        for (double x = 250; x <= w + 250; x += u) {
            GridXPic.Line(x, 1000, x, 0, ui::RGB(200, 200, 200));
            // The 250 offset does not disturb the number while it is smaller than a unit: with u =
            // 567 the ticks at 250, 817 and 1384 are labelled 0, 1 and 2.
            DrawTextLines(ruler, x + 3 * tx, 3 * ty, QString::number(std::floor(x / u)), QString(), -1, 0);
        }
        // Grid ticks closer than three pixels are left out. The test also keeps a step of 0,
        // meaning a hidden grid, out of a loop that would never end.
        if (GridStep > 3 * tx)
            for (double x = 250; x <= w + 250; x += GridStep)
                GridXPic.Line(x, 0.7 * h, x, h, ui::RGB(0, 0, 255));
        GridXPic.Line(0, 17 * ty, w, 17 * ty, ui::RGB(0, 0, 0));
        FillBox(GridXPic, 0, 0, w, 2 * ty, ui::RGB(0, 0, 255));
        GridXPic.UpdateCanvas();
    }

    const double rulerH = sheetH + 500;
    // The longest label is found before the ruler is placed, because its digits set the ruler's
    // width: up to two take 18 pixels, three take 25.
    const QString widest = QString::number(std::floor((rulerH + 250 + ViewTop) / u));
    const double rulerW = widest.size() <= 2 ? 18 * ty : 18 * ty + 7 * ty * double(widest.size() - 2);
    GridYPic.Move(0, ViewPic.Top() - 250, rulerW, rulerH);
    GridYPic.SetBackColor(ui::RGB(190, 190, 190));
    GridYPic.Cls();
    {
        PictureBoxSurface ruler(GridYPic);
        const double w = GridYPic.Width(), h = GridYPic.Height();
        // How far the scrolled area cuts into a unit; the ticks move up by it. With ViewTop 1000
        // and u = 567 it is 433, so the first tick lies at -183 and is labelled floor(817 / 567) =
        // 1.
        const double m = WholeMod(ViewTop, u);
        FillBox(GridYPic, 0, 250, w, h - 250 - 4 * ty, ui::RGB(255, 255, 255));
        FillBox(GridYPic, 0, 250, w, 0, ui::RGB(200, 200, 255));
        for (double y = 250; y <= h + 250; y += u) {
            const double t = y - m;
            GridYPic.Line(1000, t, 0, t, ui::RGB(200, 200, 200));
            DrawTextLines(ruler, 0, t + 3 * ty, QString::number(std::floor((t + ViewTop) / u)), QString(), -1,
                          0);
        }
        if (GridStep > 3 * ty)
            for (double y = 250; y <= h + 250; y += GridStep) {
                const double t = y - WholeMod(ViewTop, GridStep);
                GridYPic.Line(0.7 * w, t, w, t, ui::RGB(0, 0, 255));
            }
        GridYPic.Line(w - tx, 0, w - tx, h, ui::RGB(0, 0, 0));
        FillBox(GridYPic, 0, 0, 2 * tx, h, ui::RGB(0, 0, 255));
        GridYPic.Line(0, 0, 500, 0, ui::RGB(0, 0, 0));
        GridYPic.Line(0, h - ty, 500, h - ty, ui::RGB(0, 0, 0));
        GridYPic.UpdateCanvas();
    }
    // In front, as the corner box covers the place where the two rulers meet.
    CorPic.ZOrder(0);
}

void AreaForm::PlaceHandles()
{
    // With several elements selected MultiSelLab stands for them, and the handles of a single
    // element are left alone.
    if (MultiSelLab.Visible())
        return;
    const bool none = SelEl < 0;
    for (ui::LineShape* mark : {&GridXLine1, &GridXLine2, &GridYLine1, &GridYLine2})
        mark->SetVisible(!none);
    if (none) {
        for (int i = 0; i < 8; ++i)
            SelPic(i).SetVisible(false);
        return;
    }
    const double s = 7 * Tx();
    for (int i = 0; i < 8; ++i) {
        SelPic(i).Move(SelPic(i).Left(), SelPic(i).Top(), s, s);
        SelPic(i).SetVisible(true);
        SelPic(i).ZOrder(0);
    }
    // The index is checked against the elements in use before it reads one.
    if (SelEl >= UsedElements(CurArea))
        return;
    const ReportElement& e = CurArea.Elements[size_t(SelEl)];
    const double l = e.Left, t = e.Top, w = e.Width, h = e.Height;
    const double x = ViewPic.Left() + l, y = ViewPic.Top() + t - ViewTop;
    // Clockwise from the middle of the top edge, with odd numbers at the corners. The squares lie
    // outside the element's edges, so even a tiny element is not covered.
    const double places[8][2] = {
        {x + w / 2 - s / 2, y - s}, {x + w, y - s}, {x + w, y + h / 2 - s / 2}, {x + w, y + h},
        {x + w / 2 - s / 2, y + h}, {x - s, y + h}, {x - s, y + h / 2 - s / 2}, {x - s, y - s}};
    for (int i = 0; i < 8; ++i)
        SelPic(i).Move(places[i][0], places[i][1]);
    const double rulerH = GridXPic.Height(), rulerW = GridYPic.Width();
    GridXLine1.SetPoints(250 + l, 0, 250 + l, rulerH);
    GridXLine2.SetPoints(250 + l + w, 0, 250 + l + w, rulerH);
    GridYLine1.SetPoints(0, 250 + t - ViewTop, rulerW, 250 + t - ViewTop);
    GridYLine2.SetPoints(0, 250 + t + h - ViewTop, rulerW, 250 + t + h - ViewTop);
}

void AreaForm::SetAreaScrollBar()
{
    // When the sheet is scrolled up under the top ruler the bar starts below that ruler. A sheet
    // from -2000 with height 6000 and a ruler of 270 leaves 3730, which is then cut at the
    // horizontal scroll bar.
    const double top = std::clamp(ViewPic.Top(), GridXPic.Height(), 100000.0);
    double height = std::max(0.0, ViewPic.Top() + ViewPic.Height() - top);
    height = std::max(0.0, std::min(height, HScroll1.Top() - top));
    ViewPicScroll.Move(ViewPic.Left() + ViewPic.Width() - ViewPicScroll.Width(), top, ViewPicScroll.Width(),
                       height);
    ViewPicScroll.ZOrder(0);
}

void AreaForm::ViewPicScroll_Change()
{
    if (NoScrollEvent)
        return;
    const double old = ViewTop;
    ViewTop = double(ViewPicScroll.Value()) * 500;
    RefreshSelection(false);
    // The frame around several elements is moved by the distance just scrolled, so it stays over
    // them.
    MultiSelLab.SetTop(MultiSelLab.Top() - (ViewTop - old));
}

void AreaForm::VScroll1_Change()
{
    // Value 0 leaves a margin of 500 above the sheet, less the distance kept in the tag of
    // ViewPicB(0).
    const double top = 500 - 500.0 * VScroll1.Value() - ValD(ViewPicB(0).Tag());
    ViewPic.SetTop(top);
    GridYPic.Move(0, top - 250);
    if (!MultiSelLab.Visible())
        PlaceHandles();
    ScrollStyleOverview();
    SetAreaScrollBar();
}

void AreaForm::HScroll1_Change()
{
    const double left = 500 - 500.0 * HScroll1.Value();
    ViewPic.SetLeft(left);
    GridXPic.Move(left - 250, 0);
    if (!MultiSelLab.Visible())
        PlaceHandles();
    XBorderLab.Move(left + ViewPic.Width(), ViewPicB(0).Top());
    ScrollStyleOverview();
}

// Searches from the last element to the first, so where elements overlap the one with the higher
// index is found. The point is in sheet coordinates, and -1 means that nothing was hit.
int AreaForm::GetElementAt(double x, double y) const
{
    for (int i = UsedElements(CurArea) - 1; i >= 0; --i) {
        const ReportElement& e = CurArea.Elements[size_t(i)];
        double w = e.Width, h = e.Height, ex = e.Left, ey = e.Top - ViewTop;
        // Thin elements get a target of 100 twips: a line of width 20 at 1000 is hit from 950 to
        // 1050.
        if (std::abs(w) < 100) {
            w = 100;
            ex -= 50;
        }
        if (std::abs(h) < 100) {
            h = 100;
            ey -= 50;
        }
        if (ex <= x && x <= ex + w && ey <= y && y <= ey + h)
            return i;
    }
    return -1;
}

// The group lines and the two edge handles follow the mouse by its screen position.

void AreaForm::GroupPic_MouseDown(int i)
{
    double mx = 0, my = 0;
    GetCursorTwips(mx, my);
    // The tag keeps the distance from the line to the mouse, so the line does not jump when it is
    // grabbed. Pressed at 5000 with the line at 3000, it holds 2000, and a mouse at 5300 puts the
    // line at 3300.
    GroupPic(i).SetTag(vb::CStr(my - GroupPic(i).Top()));
}

void AreaForm::GroupPic_MouseMove(int i, int button)
{
    ReportStyle* style = CurStyle();
    if (button != ui::vbLeftButton || !style)
        return;
    double mx = 0, my = 0;
    GetCursorTwips(mx, my);
    double top = my - ValD(GroupPic(i).Tag());
    if (top < 80)
        top = 80;
    // The two lines cannot cross: each stops 80 twips from the other. This limit comes after the
    // one at the sheet's top and therefore wins over it.
    if (i == 0 && top + 80 > GroupPic(1).Top())
        top = GroupPic(1).Top() - 80;
    if (i == 1 && top - 80 < GroupPic(0).Top())
        top = GroupPic(0).Top() + 80;
    GroupPic(i).SetTop(top);
    // Stored from the top of the area, the reverse of the subtraction in SetPageFrame.
    SetPar(style->Pars, QStringLiteral("group_line") + QString::number(i), vb::CStr(top + ViewTop));
}

void AreaForm::GroupPic_MouseUp(int)
{
    RedrawPage();
}

void AreaForm::XBorderLab_MouseDown()
{
    double mx = 0, my = 0;
    GetCursorTwips(mx, my);
    XBorderLab.SetTag(vb::CStr(mx));
    XRulerDown = int32_t(std::lround(XBorderLab.Left()));
}

void AreaForm::XBorderLab_MouseMove(int button)
{
    if (button != ui::vbLeftButton)
        return;
    double mx = 0, my = 0;
    GetCursorTwips(mx, my);
    // The handle's left edge at the press plus the distance the mouse has travelled since.
    const double left = std::max(150.0, mx + XRulerDown - ValD(XBorderLab.Tag()));
    XBorderLab.SetLeft(left);
    // The handle may pass the sheet's left edge; the sheet then stays at no width.
    ViewPic.SetWidth(std::max(0.0, left - ViewPic.Left()));
    ScrollStyleOverview();
}

void AreaForm::XBorderLab_MouseUp()
{
    ReportStyle* style = CurStyle();
    if (!style)
        return;
    const float width = float(std::max(0.0, XBorderLab.Left() - ViewPic.Left()));
    SetPar(style->Pars, QStringLiteral("width"), vb::CStr(double(width)));
    // The sheet takes the dragged width before it is drawn. If the elements need more, the redraw
    // raises the width again.
    SetPageFrame();
    RedrawPage();
}

void AreaForm::YBorderLab_MouseDown()
{
    double mx = 0, my = 0;
    GetCursorTwips(mx, my);
    YBorderLab.SetTag(vb::CStr(my));
    // Holds one of two things: the scroll bar's maximum for an area taller than the view,
    // otherwise the handle's top.
    YRulerDown = ViewPicScroll.Visible() ? ViewPicScroll.Max() : int32_t(std::lround(YBorderLab.Top()));
    // Cleared so that a click without a move adds nothing to a tall area's height on release.
    YRulerPos = 0;
}

void AreaForm::YBorderLab_MouseMove(int button)
{
    if (button != ui::vbLeftButton)
        return;
    double mx = 0, my = 0;
    GetCursorTwips(mx, my);
    YRulerPos = int32_t(std::lround(std::clamp(my - ValD(YBorderLab.Tag()), -2e9, 2e9)));
    if (!ViewPicScroll.Visible()) {
        const double top = std::max(150.0, double(YRulerDown) + YRulerPos);
        YBorderLab.SetTop(top);
        // The handle is 150 high and ends at the sheet's lower edge.
        ViewPic.SetHeight(top + 150);
        ScrollStyleOverview();
        return;
    }
    NoScrollEvent = true;
    // For a tall area the drag lengthens the scroll range instead: 1200 twips from a maximum of 4
    // gives 6.4, so 6 steps. The events stay off, and the page is not redrawn at each mouse move.
    const int steps = int(std::max(0.0, std::nearbyint(double(YRulerPos) / 500 + YRulerDown)));
    ViewPicScroll.SetMax(steps);
    ViewPicScroll.SetValue(steps);
    NoScrollEvent = false;
}

void AreaForm::YBorderLab_MouseUp()
{
    if (!ViewPicScroll.Visible()) {
        CurArea.Height = int32_t(std::lround(YBorderLab.Top() + 150));
        SetPageFrame();
        RedrawPage();
        return;
    }
    CurArea.Height = int32_t(std::clamp(double(CurArea.Height) + YRulerPos, 0.0, 2e9));
    // Called directly because the drag moved the bar with its events off; this takes over the new
    // ViewTop and redraws.
    ViewPicScroll_Change();
}
