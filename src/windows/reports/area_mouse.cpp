// Editing on the designer's page with the mouse and the keys: the element under a press
// selected, a band selecting several, an element dragged with the grid and the drag lines,
// the eight handles sizing it, the frame of a multi-selection moving its members, the arrow
// keys moving, sizing and cycling the selection, the double click and drops.
#include "common/param_string.h"
#include "platform/ui/ui_core.h"
#include "reports/design_marks.h"
#include "reports/text_drawing.h"
#include "windows/reports/area_form.h"
#include "startup/globals.h"
#include "startup/message_box.h"
#include "startup/options_file.h"
#include "startup/text_table.h"

#include <QCursor>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kKeyLeft = 37, kKeyUp = 38, kKeyRight = 39, kKeyDown = 40;
// Arrow-key sizing stops short of this width or height.
constexpr double kSmallestKeySize = 120;

// The width of one pixel in twips. Qt gives the cursor in pixels while controls and elements are
// measured in twips, so cursor distances are multiplied by this before they are used.
double Tx()
{
    return Globals().TwipsX;
}
double Ty()
{
    return Globals().TwipsY;
}

// To the nearest whole number, halves to the even one, within the range of a Long.
int32_t ToLong(double v)
{
    // The clamp comes before the cast, because casting a double outside the range of int32_t is
    // undefined. With the default rounding mode 2.5 gives 2 and 3.5 gives 4.
    return int32_t(std::nearbyint(std::clamp(v, -2147483648.0, 2147483647.0)));
}

// The resize pointer of each handle, clockwise from the top middle.
constexpr int kHandlePointers[8] = {7, 6, 9, 8, 7, 6, 9, 8};

}  // namespace

// Connects the page, the handles and the multi-selection frame to their methods and sets the fixed
// look of the drag helpers. The eight handles must already exist, since SelPic(0) to SelPic(7) are
// used here without being loaded.
void AreaForm::BuildEditingControls()
{
    ViewPic.MouseDown = [this](int button, int shift, double x, double y) {
        ViewPic_MouseDown(button, shift, x, y);
    };
    ViewPic.MouseMove = [this](int button, int shift, double x, double y) {
        ViewPic_MouseMove(button, shift, x, y);
    };
    ViewPic.MouseUp = [this](int button, int shift, double x, double y) {
        ViewPic_MouseUp(button, shift, x, y);
    };
    ViewPic.DblClick = [this] { ViewPic_DblClick(); };
    ViewPic.KeyUp = [this](int& keyCode, int shift) { ViewPic_KeyUp(keyCode, shift); };
    ViewPic.DragDrop = [this](ui::Control*, double x, double y) { ViewPic_DragDrop(x, y); };
    // A drop on the area around the page arrives in BackPic's coordinates, so the page's own
    // position is taken off first. With the page at Left 300, a drop at x = 500 becomes 200 on the
    // page.
    BackPic.DragDrop = [this](ui::Control*, double x, double y) {
        ViewPic_DragDrop(x - ViewPic.Left(), y - ViewPic.Top());
    };

    for (int i = 0; i < 8; ++i) {
        SelPic(i).SetMousePointer(kHandlePointers[i]);
        SelPic(i).SetBackColor(ui::RGB(0, 0, 255));
    }
    // The coordinates that come with the handle events are dropped. The SelPic methods measure
    // from the cursor through GetCursorTwips instead, so a distance does not depend on where the
    // handle itself stands.
    SelPic.On(&ui::Control::MouseDown, [this](int i, int, int, double, double) { SelPic_MouseDown(i); });
    SelPic.On(&ui::Control::MouseMove,
              [this](int i, int button, int, double, double) { SelPic_MouseMove(i, button); });
    SelPic.On(&ui::Control::MouseUp, [this](int i, int, int, double, double) { SelPic_MouseUp(i); });
    // A handle can have the focus instead of the page, so keys released there go to the same
    // method and the arrow keys go on working.
    SelPic.On(&ui::Control::KeyUp, [this](int, int& keyCode, int shift) { ViewPic_KeyUp(keyCode, shift); });

    MultiSelLab.MouseDown = [this](int, int, double, double) { MultiSelLab_MouseDown(); };
    MultiSelLab.MouseMove = [this](int button, int, double, double) { MultiSelLab_MouseMove(button); };
    MultiSelLab.MouseUp = [this](int button, int, double, double) { MultiSelLab_MouseUp(button); };

    SelShape.SetVisible(false);
    SelShape.SetBorderStyle(3);  // dots
    SelShape.SetBorderColor(ui::RGB(0, 0, 160));
    SelShape.SetFillStyle(1);
    DragLab.SetVisible(false);
    DragLab.SetBackStyle(1);
    DragLab.SetBackColor(ui::RGB(255, 255, 0));
    DragLab.SetCaption(QString());
    for (int i = 1; i < 4; ++i)
        DragLinePic.Load(i);
    for (int i = 0; i < 4; ++i) {
        DragLinePic(i).SetBorderStyle(0);
        DragLinePic(i).SetVisible(false);
    }
}

void AreaForm::SnapToGrid(double& v) const
{
    v = SnappedValue(v);
}

// Rounds to the nearest grid line, halves away from zero. With a GridStep of 120, 190 gives 190 /
// 120 + 0.5 = 2.08, so 2 steps or 240.
double AreaForm::SnappedValue(double v) const
{
    // A GridStep of 0 means no grid, and the value passes through unchanged; it must not reach the
    // division below.
    if (GridStep == 0 || v == 0)
        return v;
    // The sign is taken off before floor and put back after it, so both directions snap alike.
    // With a step of 120, -180 gives -240 just as 180 gives 240; floor on the signed value would
    // give -120.
    const double sign = v < 0 ? -1 : 1;
    return sign * std::floor(std::abs(v) / GridStep + 0.5) * GridStep;
}

void AreaForm::SetDragLinePics(bool show, const ui::Control& target)
{
    if (show) {
        // One pixel wide, across the whole container.
        const double px = Tx(), py = Ty();
        const double left = target.Left() + ViewPic.Left(), top = target.Top() + ViewPic.Top();
        DragLinePic(0).Move(left, 0, px, BackPic.Height());
        DragLinePic(1).Move(left + target.Width(), 0, px, BackPic.Height());
        DragLinePic(2).Move(0, top, BackPic.Width(), py);
        DragLinePic(3).Move(0, top + target.Height(), BackPic.Width(), py);
    }
    if (DragLinePic(0).Visible() != show)
        for (int i = 0; i < 4; ++i) {
            DragLinePic(i).SetVisible(show);
            DragLinePic(i).SetBackColor(ui::RGB(100, 100, 100));
            if (show)
                DragLinePic(i).ZOrder(0);
        }
}

void AreaForm::ClearMultiSel()
{
    std::vector<int16_t>& flags = DesignMarks().SelectedElements;
    // Must be read before the flags are reset below. It tells whether there was a multi-selection,
    // and only then is SelEl dropped too; a plain single selection survives this call.
    const bool any = std::any_of(flags.begin(), flags.end(), [](int16_t f) { return f != 0; });
    // The flags are sized to the current number of elements but never to zero, so an empty area
    // still has one entry.
    flags.assign(std::max<size_t>(size_t(UsedElements(CurArea)), 1), 0);
    MultiSelLab.SetVisible(false);
    ShowPanelCaption(GetText(1604, 0));
    if (any) {
        SelEl = -1;
        RefreshSelection(false);
    }
    UpdatePanelSections();
    UpdateMultiSelControls();
}

void AreaForm::SelectReportElements(const std::vector<ReportElement>& list)
{
    // Fewer than two elements is no multi-selection: one becomes the ordinary selection and an
    // empty list clears it. The flags are not touched on this path; for a press on the page
    // ViewPic_MouseDown has reset them beforehand.
    if (list.size() < 2) {
        SelEl = list.empty() ? -1 : FindAreaElementIndex(CurArea, list[0].ID).value_or(-1);
        RefreshSelection(true);
        return;
    }
    std::vector<int16_t>& flags = DesignMarks().SelectedElements;
    flags.assign(std::max<size_t>(size_t(UsedElements(CurArea)), 1), 0);
    // Two passes: the second widens the box after the first lowered its left and top.
    double minLeft = 100000, minTop = 100000, w = -100000, h = -100000;
    // Take A from 500 to 800, then B from 100 to 300. Pass one sets w = 300 for A, then B lowers
    // minLeft to 100, so the box ends at 400 and cuts A off. In pass two A's right edge of 800
    // exceeds 400 and w becomes 700.
    for (int pass = 0; pass < 2; ++pass)
        for (const ReportElement& e : list) {
            if (e.Left < minLeft)
                minLeft = e.Left;
            if (e.Top < minTop)
                minTop = e.Top;
            if (double(e.Left) + e.Width > minLeft + w)
                w = double(e.Left) + e.Width - minLeft;
            if (double(e.Top) + e.Height > minTop + h)
                h = double(e.Top) + e.Height - minTop;
            // The list holds copies, so members are found again in the area by ID. An ID that is
            // not found, or an index beyond the flags, is passed over.
            if (const std::optional<int32_t> i = FindAreaElementIndex(CurArea, e.ID);
                i && size_t(*i) < flags.size())
                flags[size_t(*i)] = 1;
        }
    // The first element of the list leads the selection: its values fill the panel, while
    // StorePanelValue writes a change to each flagged member.
    SelEl = FindAreaElementIndex(CurArea, list[0].ID).value_or(-1);
    FillElementPanel();
    // The frame starts one pixel outside the box at the left and top and ends two pixels beyond it
    // at the right and bottom. ViewTop is taken off because elements are stored in area
    // coordinates and the frame is placed on the scrolled view.
    MultiSelLab.Move(minLeft - Tx(), minTop - Ty() - ViewTop, w + 3 * Tx(), h + 3 * Ty());
    MultiSelLab.SetVisible(true);
    MultiSelLab.ZOrder(0);
    for (int i = 0; i < 8; ++i)
        SelPic(i).SetVisible(false);
    RedrawPage();
    ShowPanelCaption(GetText(1605, 0));
    // Has to follow the showing of MultiSelLab, because both updates read its visibility to tell
    // one element from several. The second call also covers a form without a panel, where
    // UpdatePanelSections returns early.
    UpdatePanelSections();
    UpdateMultiSelControls();
}

// Adds one offset to each flagged element, so the members keep their places relative to each
// other. The offset is in twips and is not snapped here; MultiSelLab_MouseUp passes the distance
// the already snapped frame has moved.
void AreaForm::MoveMultiSel(double dx, double dy)
{
    const std::vector<int16_t>& flags = DesignMarks().SelectedElements;
    for (int i = 0; i < UsedElements(CurArea) && size_t(i) < flags.size(); ++i)
        if (flags[size_t(i)]) {
            ReportElement& e = CurArea.Elements[size_t(i)];
            e.Left = ToLong(e.Left + dx);
            e.Top = ToLong(e.Top + dy);
        }
    RedrawPage();
}

void AreaForm::ViewPic_MouseDown(int, int, double x, double y)
{
    MultiSelLab.SetVisible(false);
    // Comes before the hit test, since it may set SelEl to -1 and would otherwise undo the new
    // selection. It runs for any button, so a right press also selects the element its menu is
    // for.
    ClearMultiSel();
    DownX = ToLong(x);
    DownY = ToLong(y);
    SelEl = GetElementAt(x, y);
    RefreshSelection(true);
    if (SelEl >= 0 && SelEl < UsedElements(CurArea)) {
        // The position at the press is kept so that ViewPic_MouseMove can work from it each time.
        // Adding up small snapped steps would lose movements shorter than half a grid step.
        DownLeft = CurArea.Elements[size_t(SelEl)].Left;
        DownTop = CurArea.Elements[size_t(SelEl)].Top;
    }
}

void AreaForm::ViewPic_MouseMove(int button, int, double x, double y)
{
    if (button != ui::vbLeftButton)
        return;
    // A press on the empty page left SelEl at -1, so the first real movement starts a band. From
    // then on SelShape's visibility is the state that sends further moves to the band and not to
    // an element.
    if (SelEl == -1 && (x != DownX || y != DownY)) {
        BandX1 = DownX;
        BandY1 = DownY;
        PlaceHandles();
        SelShape.SetVisible(true);
    }
    if (SelShape.Visible()) {
        BandX2 = x;
        BandY2 = y;
        // The band may be drawn in any direction, while a control needs its top left corner and
        // positive sizes. From 900 back to 400 gives Left 400 and Width 500.
        SelShape.Move(std::min(BandX1, BandX2), std::min(BandY1, BandY2), std::abs(BandX2 - BandX1),
                      std::abs(BandY2 - BandY1));
        return;
    }
    // A press without movement must not start a drag. Once dragging has begun the test no longer
    // applies, so the element can be taken back to exactly where it started.
    if (x == DownX && y == DownY && !ElementDragging)
        return;
    if (SelEl < 0 || SelEl >= UsedElements(CurArea))
        return;
    if (!ElementDragging) {
        for (int i = 0; i < 8; ++i)
            SelPic(i).SetVisible(false);
        ElementDragging = true;
        DragLab.SetVisible(true);
    }
    // Keeps the point of the press under the pointer. An element at 900 pressed at 1000 and
    // dragged to 1250 goes to 1250 + 900 - 1000 = 1150, which a grid of 120 snaps to 1200.
    double newLeft = x + DownLeft - DownX, newTop = y + DownTop - DownY;
    SnapToGrid(newLeft);
    SnapToGrid(newTop);
    SetElementX(SelEl, newLeft, CurArea.Elements[size_t(SelEl)].Width);
    SetElementY(SelEl, newTop, CurArea.Elements[size_t(SelEl)].Height);
    // The label and the lines are placed from the stored element, not from newLeft and newTop, so
    // they show what SetElementX and SetElementY left there.
    const ReportElement& e = CurArea.Elements[size_t(SelEl)];
    DragLab.Move(e.Left, e.Top - ViewTop, e.Width, e.Height);
    SetDragLinePics(true, DragLab);
}

void AreaForm::ViewPic_MouseUp(int button, int, double x, double y)
{
    if (SelShape.Visible()) {
        SelShape.SetVisible(false);
        const double bl = SelShape.Left(), bt = SelShape.Top();
        const double br = bl + SelShape.Width(), bb = bt + SelShape.Height();
        std::vector<ReportElement> list;
        for (int i = 0; i < UsedElements(CurArea); ++i) {
            const ReportElement& e = CurArea.Elements[size_t(i)];
            const double l = e.Left, t = e.Top - ViewTop, r = l + e.Width, b = t + e.Height;
            // An element is taken as soon as the band touches it; it need not lie inside. Equal
            // edges count: a band ending at 300 selects an element that starts at 300.
            if (bl > r || br < l || b < bt || bb < t)
                continue;
            list.push_back(e);
        }
        SelectReportElements(list);
    }
    if (ElementDragging) {
        ElementDragging = false;
        DragLab.SetVisible(false);
        SetDragLinePics(false, DragLab);
        RedrawPage();
    }
    // The menu opens only if the button is released over what the press selected. On the empty
    // page both sides are -1, so it opens there too.
    if (button == ui::vbRightButton && GetElementAt(x, y) == SelEl)
        PopupMenu(mnuEdit);
}

void AreaForm::ViewPic_DblClick()
{
    if (SelEl != -1)
        ChangeText();
}

// Without Shift or Ctrl (shift 0) an arrow moves the element, with Shift (1) it changes the size,
// and with Ctrl (2) left and right step through the elements. Ctrl works without a selection, to
// reach a first element from the keyboard; a multi-selection is left to the mouse.
void AreaForm::ViewPic_KeyUp(int keyCode, int shift)
{
    if (MultiSelShown() || !(shift == 2 || SelEl != -1))
        return;
    int dx = 0, dy = 0;
    switch (keyCode) {
    case kKeyLeft:
        dx = -1;
        break;
    case kKeyUp:
        dy = -1;
        break;
    case kKeyRight:
        dx = 1;
        break;
    case kKeyDown:
        dy = 1;
        break;
    default:
        return;
    }
    const double step = Options().ReportGrid;
    const int count = UsedElements(CurArea);
    const bool selected = SelEl >= 0 && SelEl < count;
    if (shift == 0 && selected) {
        const ReportElement& e = CurArea.Elements[size_t(SelEl)];
        // Copied before the first call because e refers to the element that SetElementX is about
        // to change.
        const double width = e.Width, height = e.Height, top = e.Top;
        SetElementX(SelEl, e.Left + dx * step, width);
        SetElementY(SelEl, top + dy * step, height);
    } else if (shift == 1 && selected) {
        const ReportElement& e = CurArea.Elements[size_t(SelEl)];
        // The test is made on the size that would result. At a width of 200 and a step of 100, the
        // left arrow would give 100, below 120, so it beeps and the width stays.
        if (e.Width + dx * step < kSmallestKeySize) {
            dx = 0;
            MessageBoxes().Beep();
        }
        if (e.Height + dy * step < kSmallestKeySize) {
            dy = 0;
            MessageBoxes().Beep();
        }
        const double left = e.Left, top = e.Top, width = e.Width, height = e.Height;
        SetElementX(SelEl, left, width + dx * step);
        SetElementY(SelEl, top, height + dy * step);
    } else if (shift == 2 && dx != 0 && count > 0) {
        // Wraps at both ends. With three elements, right from 2 goes to 0 and left from 0 goes to
        // 2. With nothing selected, right from -1 gives 0, and left gives -2 and so the last one.
        SelEl += dx;
        if (SelEl > count - 1)
            SelEl = 0;
        else if (SelEl < 0)
            SelEl = count - 1;
    }
    RefreshSelection(false);
}

// Puts the selected element at the drop point; the dropped control itself is not looked at.
// Without a valid selection the drop has no effect.
void AreaForm::ViewPic_DragDrop(double x, double y)
{
    if (SelEl < 0 || SelEl >= UsedElements(CurArea))
        return;
    SnapToGrid(x);
    SnapToGrid(y);
    const bool changedX = SetElementX(SelEl, x, CurArea.Elements[size_t(SelEl)].Width);
    const bool changedY = SetElementY(SelEl, y, CurArea.Elements[size_t(SelEl)].Height);
    FitVariableSize(SelEl);
    RefreshSelection(!changedX && !changedY);
}

void AreaForm::SelPic_MouseDown(int)
{
    GetCursorTwips(HandleDownX, HandleDownY);
    // A press alone is not a sizing. The flag is set by the first real movement, and without it
    // SelPic_MouseUp leaves the element's bounds as they are.
    HandlePreview = false;
}

void AreaForm::SelPic_MouseMove(int index, int button)
{
    if (button != ui::vbLeftButton || SelEl < 0 || SelEl >= UsedElements(CurArea))
        return;
    double cx = 0, cy = 0;
    GetCursorTwips(cx, cy);
    if (cx == LastHandleX && cy == LastHandleY)
        return;
    const double dx = cx - HandleDownX, dy = cy - HandleDownY;
    double dL = 0, dT = 0, dW = 0, dH = 0;
    // Handles on the top or left move that edge and change the size by the opposite amount, so the
    // far edge stays put. Handle 6 pulled 200 to the right on an element at 500, 800 wide, gives
    // Left 700 and Width 600; the right edge stays at 1300.
    switch (index) {
    case 0:
        dT = dy;
        dH = -dy;
        break;
    case 1:
        dT = dy;
        dH = -dy;
        dW = dx;
        break;
    case 2:
        dW = dx;
        break;
    case 3:
        dH = dy;
        dW = dx;
        break;
    case 4:
        dH = dy;
        break;
    case 5:
        dH = dy;
        dL = dx;
        dW = -dx;
        break;
    case 6:
        dL = dx;
        dW = -dx;
        break;
    case 7:
        dT = dy;
        dH = -dy;
        dL = dx;
        dW = -dx;
        break;
    default:
        return;
    }
    const ReportElement& e = CurArea.Elements[size_t(SelEl)];
    // The moving edge stops at the opposite one. With a width of 300 and handle 6 pulled 500, dL
    // becomes 300 and dW -300: the box shrinks to nothing at its right edge and does not turn
    // over.
    if (dL > e.Width)
        dL = e.Width;
    if (dT > e.Height)
        dT = e.Height;
    if (e.Width + dW < 0)
        dW = -double(e.Width);
    if (e.Height + dH < 0)
        dH = -double(e.Height);
    // With "vary" at 1 the vertical part of the drag is dropped, with "varx" at 1 the horizontal
    // part. Position and size are cleared together, as a moved top with an unchanged height would
    // shift the whole element.
    if (GetPar(e.Pars, QStringLiteral("vary")) == QLatin1String("1"))
        dT = dH = 0;
    if (GetPar(e.Pars, QStringLiteral("varx")) == QLatin1String("1"))
        dL = dW = 0;
    DragLab.SetVisible(true);
    // Until the button is released, the new bounds live only in DragLab and the element keeps its
    // old ones. Position and size are snapped separately.
    DragLab.Move(SnappedValue(e.Left + dL), SnappedValue(e.Top + dT) - ViewTop, SnappedValue(e.Width + dW),
                 SnappedValue(e.Height + dH));
    SetDragLinePics(true, DragLab);
    PlaceHandles();
    LastHandleX = cx;
    LastHandleY = cy;
    HandlePreview = true;
}

void AreaForm::SelPic_MouseUp(int)
{
    DragLab.SetVisible(false);
    SetDragLinePics(false, DragLab);
    if (SelEl < 0 || SelEl >= UsedElements(CurArea))
        return;
    // DragLab is read back only after a real movement; otherwise it could still hold the bounds of
    // an earlier drag. ViewTop, taken off when the preview was placed, is added again for the
    // stored position.
    if (HandlePreview) {
        HandlePreview = false;
        SetElementX(SelEl, DragLab.Left(), DragLab.Width());
        SetElementY(SelEl, DragLab.Top() + ViewTop, DragLab.Height());
    }
    FitVariableSize(SelEl);
    RefreshSelection(false);
    PlaceHandles();
}

void AreaForm::MultiSelLab_MouseDown()
{
    // The screen position is used because the frame moves along with the pointer, which makes
    // positions relative to the frame useless for measuring. These are pixels; the frame's own
    // position is kept in twips.
    const QPoint c = QCursor::pos();
    MultiDownX = c.x();
    MultiDownY = c.y();
    MultiLabTop = ToLong(MultiSelLab.Top());
    MultiLabLeft = ToLong(MultiSelLab.Left());
}

void AreaForm::MultiSelLab_MouseMove(int button)
{
    if (button != ui::vbLeftButton) {
        MultiMoving = false;
        return;
    }
    const QPoint c = QCursor::pos();
    // The positions are whole pixels, so the move starts at a distance of one pixel. After that
    // MultiMoving lets the frame return to its starting place.
    if (std::abs(MultiDownX - c.x()) < 1 && std::abs(MultiDownY - c.y()) < 1 && !MultiMoving)
        return;
    MultiMoving = true;
    // Pressed at 400 and now at 420, with 15 twips to a pixel, the frame goes to MultiLabLeft +
    // 300 before snapping. It is the frame's corner that meets the grid, not the members' edges.
    double newLeft = MultiLabLeft - (MultiDownX - c.x()) * Tx();
    double newTop = MultiLabTop - (MultiDownY - c.y()) * Ty();
    SnapToGrid(newLeft);
    SnapToGrid(newTop);
    MultiSelLab.Move(newLeft, newTop);
    SetDragLinePics(true, MultiSelLab);
}

void AreaForm::MultiSelLab_MouseUp(int button)
{
    if (button == ui::vbRightButton) {
        PopupMenu(mnuEdit);
        return;
    }
    if (button == ui::vbLeftButton && MultiMoving) {
        MultiMoving = false;
        SetDragLinePics(false, MultiSelLab);
        // The members have stayed in place during the drag. They are moved once now, by the
        // distance between the frame's present position and the one kept at the press.
        MoveMultiSel(MultiSelLab.Left() - MultiLabLeft, MultiSelLab.Top() - MultiLabTop);
    }
}
