/*
 * Turns mouse and key input on the designer surface into selecting, placing, moving and resizing
 * elements. WireDesignSurface attaches the handlers; each gesture then runs as press, movement,
 * release, with its data kept in the one shared g_drag. A press on an element is captured in
 * g_pressed, so later surface events go to that element's routines in its own coordinates. During
 * a move the control stays put while guide lines show the landing place, and the release moves it
 * and stores the geometry. A handle drag instead resizes the control live and stores on release.
 * PressX and PressY hold a point inside the control for a move but the control's own place for a
 * resize, so the two gestures cannot overlap.
 */
#include "windows/designer/surface_mouse.h"

#include "windows/designer/designer_form.h"
#include "windows/designer/designer_state.h"
#include "windows/designer/property_panel.h"
#include "windows/designer/selection.h"
#include "windows/designer/surface_commands.h"
#include "windows/designer/surface_grid.h"
#include "engine/model/element_kinds.h"
#include "platform/vb/module_reset.h"
#include "windows/render/element_apply.h"
#include "windows/render/element_controls.h"
#include "windows/render/form_background.h"
#include "windows/render/form_canvas.h"
#include "startup/globals.h"

#include <QApplication>
#include <QKeyEvent>
#include <QShortcut>
#include <QWidget>

#include <cmath>

namespace {

// Shared by the surface, the elements, the group frame and the handles. Its DragControl, like
// g_pressed, is a plain pointer that owns nothing.
SurfaceDragState g_drag;
// The element control a press landed on: it gets the movements and the release, as the
// pressed control does.
ui::Control* g_pressed = nullptr;
// The element under the last press on the surface, for a click that moved nothing.
int16_t g_pressedKind = kElementForm;
// Meaningful only together with g_pressedKind; a release sets the kind back to the form and leaves
// this number as it was.
int16_t g_pressedIndex = -1;

// Both limits are in twips and apply to one axis at a time in ResizeAxis.
constexpr double kLeastSize = 150;
constexpr double kLeastComboWidth = 450;

// Identifies a control and its place in one string: name "A" at top 300, left 150 gives "A300150".
// DragElControl compares it with the one taken at the press, so a control that has moved since
// then, or another control, cannot start a move.
QString Signature(const ui::Control& c)
{
    return c.Name() + QString::number(c.Top()) + QString::number(c.Left());
}

double TwipsX()
{
    return Globals().TwipsX;
}
double TwipsY()
{
    return Globals().TwipsY;
}

// Guards the index into Model().Forms; code that reads the shown form has to pass this test first.
bool FormShown(const FormHost& host)
{
    return host.FormFormI >= 0 && host.FormFormI < Model().DatabaseNow.FormCount;
}

// The control the handles stand around: the surface for the form itself.
ui::Control& SelectedControl()
{
    DesignerForm& w = DesignerWindow();
    const DesignerState& d = Designer();
    // Falls back to the surface both for the form and when no control is recorded, so callers get
    // a valid reference in either case.
    if (d.EdKindNow == kElementForm || !d.EdControlNow)
        return w.Host.MainPic;
    return *d.EdControlNow;
}

// Has to agree with SelectedControl: whenever that returns the surface, this is true. The extra
// comparison covers a recorded control that is the surface itself.
bool FormSelected()
{
    const DesignerState& d = Designer();
    return d.EdKindNow == kElementForm || !d.EdControlNow || d.EdControlNow == &DesignerWindow().Host.MainPic;
}

// Expects FormShown to hold, since the form index is not checked here. A form without sheets, or a
// part outside the list, gives 0, and ElementsInBand then takes only elements whose SheetID is 0.
int32_t ShownSheetID(const FormHost& host)
{
    const FormDef& form = Model().Forms[host.FormFormI];
    if (form.SheetCount <= 0 || host.FormFormPart < 0 || host.FormFormPart >= form.SheetCount ||
        static_cast<size_t>(host.FormFormPart) >= form.Sheets.size())
        return 0;
    return form.Sheets[static_cast<size_t>(host.FormFormPart)].ID;
}

// A combo is shown by its picture; the combo itself goes with it.
void MoveComboPartner(FormHost& host, const ui::Control& picture)
{
    const int16_t index = Designer().EdControlIndexNow;
    // Place and width come from the picture, but the combo keeps its own height.
    if (Designer().EdKindNow == kElementCombo && host.SomeCombo.Exists(index))
        host.SomeCombo(index).Move(picture.Left(), picture.Top(), picture.Width(),
                                   host.SomeCombo(index).Height());
}

void PopUpEditMenu()
{
    DesignerForm& w = DesignerWindow();
    w.PopupMenu(w.mnuFrEdit);
}

// A press on the element found under the pointer, as that element's control would take it.
void ElementMouseDown(int16_t kind, int16_t index, int button, double x, double y)
{
    FormHost& host = DesignerWindow().Host;
    ui::Control* c = frGetObj(host, kind, index);
    if (!c)
        return;
    // A kind armed on the palette is placed where the user clicks, over an element too, as
    // on a label, a shape or a static image: a click on a field never drops it unplaced.
    if (button == ui::vbLeftButton) {
        bool created = false;
        TryCreateEl(x, y, created);
        if (created)
            return;
    }
    SelectElementControl(kind, index);
    // The selection may have switched the sheet; the control stays the element's.
    c = frGetObj(host, kind, index);
    if (!c)
        return;
    // The press is kept relative to the control: a click at 1000 on a control whose left is 900 is
    // stored as 100. SurfaceMouseMove subtracts in the same way, so the two can be compared.
    PressElControl(*c, x - c->Left(), y - c->Top(), button, QString());
    // From here on SurfaceMouseMove and SurfaceMouseUp hand their events to this control, wherever
    // the pointer goes, until the release or a movement with no button held.
    g_pressed = c;
    g_pressedKind = kind;
    g_pressedIndex = index;
    // A list keeps nothing selected in the designer.
    if (kind == kElementList && host.SomeP.Exists(index)) {
        ui::ListBox& list = host.SomeP(index);
        for (int i = 0; i < list.ListCount(); ++i)
            list.SetSelected(i, false);
    }
    SetSurfaceFocus();
}

// Reads the band's rectangle as it was last drawn, so it must run while msPic still holds that
// rectangle.
void SelectByBand()
{
    DesignerForm& w = DesignerWindow();
    FormHost& host = w.Host;
    if (!FormShown(host))
        return;
    const FormDef& form = Model().Forms[host.FormFormI];
    const ui::PictureBox& band = w.msPic;
    SelectElements(
        ElementsInBand(form, ShownSheetID(host), band.Left(), band.Top(), band.Width(), band.Height()));
}

// Screen pixels do not depend on where the handle stands, so the distance dragged stays right even
// if the handle moves along with the edge it resizes. Without a widget the handle's own pixel
// coordinates are used.
QPointF ScreenPoint(ui::PictureBox& handle, double x, double y)
{
    const QPointF local(handle.ToPixelX(x), handle.ToPixelY(y));
    if (QWidget* widget = handle.Widget())
        return widget->mapToGlobal(local);
    return local;
}

}  // namespace

SurfaceDragState& SurfaceDrag()
{
    return g_drag;
}

// Drops both control pointers along with the rest of the gesture. The pressed kind and index may
// stay, because they are read only after g_pressed has been set again.
void ResetSurfaceDrag()
{
    g_drag = SurfaceDragState{};
    g_pressed = nullptr;
}
ZYM_REGISTER_RESET(kResetWindows, ResetSurfaceDrag)

// ---- Arithmetic.

int32_t WholeTwips(double v)
{
    // With the default rounding mode 2.5 becomes 2 and 3.5 becomes 4. The value must fit in 32
    // bits, as the cast does not check it.
    return static_cast<int32_t>(std::nearbyint(v));
}

bool MovesFarEnough(int32_t pressX, int32_t pressY, double x, double y)
{
    // The axes are tested separately and the limit itself does not count: from 100, 100 the point
    // 110, 110 starts nothing, while 111, 100 does.
    return std::abs(pressX - x) > 10 || std::abs(pressY - y) > 10;
}

double DropPlace(double controlPlace, int32_t dragOffset, int32_t pressPlace, int32_t step, bool gridOn)
{
    // A control at 900, pressed at 100 and released at 350 inside itself, goes to 900 + 250 = 1150
    // before snapping.
    return SnapToStep(controlPlace + (dragOffset - pressPlace), step, gridOn);
}

double ClampPlace(double place, double size, double surfaceSize)
{
    // For a size of 500 on a surface of 6000, a place of -700 becomes -500 and 6200 becomes 6000.
    if (place < -size)
        place = -size;
    if (place > surfaceSize)
        place = surfaceSize;
    return place;
}

bool BandTouches(double bandLeft, double bandTop, double bandWidth, double bandHeight, const ElementDef& el)
{
    // Rules out the four ways two rectangles can lie apart. The comparisons are strict, so a band
    // ending at 1000 still takes an element whose left is 1000.
    return !(bandLeft > el.Left + el.Width || bandLeft + bandWidth < el.Left ||
             bandTop > el.Top + el.Height || bandTop + bandHeight < el.Top);
}

std::vector<ElementDef> ElementsInBand(const FormDef& form, int32_t shownSheetID, double bandLeft,
                                       double bandTop, double bandWidth, double bandHeight)
{
    std::vector<ElementDef> taken;
    // The smaller of the stored count and the real list length bounds the loop, so a count larger
    // than the list cannot read past its end.
    const int16_t count = static_cast<int16_t>(std::min<size_t>(form.ElementCount, form.Elements.size()));
    for (int16_t i = 0; i < count; ++i) {
        const ElementDef& el = form.Elements[static_cast<size_t>(i)];
        if (el.SheetID != 0 && el.SheetID != shownSheetID)
            continue;
        // The elements are copied into the result, so it does not point into the form's list.
        if (BandTouches(bandLeft, bandTop, bandWidth, bandHeight, el))
            taken.push_back(el);
    }
    return taken;
}

AxisPlace ResizeAxis(int32_t pressPlace, int32_t pressSize, double moved, bool fromFarEdge, bool combo,
                     double currentPlace, double currentSize, int32_t step, bool gridOn)
{
    if (fromFarEdge) {
        // Dragging the right or bottom edge never changes the place. From a size of 600, a
        // movement of -450 gives 150, which is not above the least size, so the current place and
        // size are returned unchanged. The combo's least width is not consulted on this side.
        const double size = SnapToStep(pressSize + moved, step, gridOn);
        if (size > kLeastSize)
            return {currentPlace, size};
        return {currentPlace, currentSize};
    }
    // Dragging the left or top edge inwards shrinks the size: pressed at place 1000 with size 600
    // and moved by 500, it would be 100 and is raised to 150.
    double size = pressSize - moved;
    if (size < kLeastSize)
        size = kLeastSize;
    if (combo && size < kLeastComboWidth)
        size = kLeastComboWidth;
    size = SnapToStep(size, step, gridOn);
    // Worked out from the final size, so that the far edge is what holds: with the edge at 1600
    // and a size of 150 the place is 1450 before snapping. Taking the place from the pointer
    // instead would push the control along once the least size is reached.
    const double place = SnapToStep((pressPlace + pressSize) - size, step, gridOn);
    return {place, size};
}

// ---- The surface.

void SurfaceMouseDown(int button, int, double x, double y)
{
    DesignerForm& w = DesignerWindow();
    FormHost& host = w.Host;
    // A capture left over from an earlier press must not receive the movements of this one.
    g_pressed = nullptr;
    if (!FormShown(host))
        return;
    int16_t kind = kElementForm;
    int16_t index = 0;
    if (HitTestSurface(x, y, kind, index)) {
        ElementMouseDown(kind, index, button, x, y);
        return;
    }
    // The form is selected before an armed kind is tried, so a press on the bare surface drops the
    // earlier selection even when nothing is placed.
    SelectElementControl(kElementForm, 0);
    if (button == ui::vbLeftButton) {
        bool created = false;
        TryCreateEl(x, y, created);
    }
    DesignerState& d = Designer();
    // This is the fixed corner of a possible band. It is set for presses on the bare surface only;
    // a press on an element returns above.
    d.EdPressX = WholeTwips(x);
    d.EdPressY = WholeTwips(y);
    SetSurfaceFocus();
}

void SurfaceMouseMove(int button, int shift, double x, double y)
{
    DesignerForm& w = DesignerWindow();
    DesignerState& d = Designer();
    if (g_pressed) {
        ui::Control& c = *g_pressed;
        // The pointer is converted to the pressed control's coordinates, as PressElControl stored
        // them. With no button held, DragElControl abandons the move and the capture ends here
        // too.
        DragElControl(c, button, shift, x - c.Left(), y - c.Top());
        if (button == 0)
            g_pressed = nullptr;
        return;
    }
    if (g_drag.DragControl) {
        // Reached when a move is in progress without a captured element. The offset is still taken
        // relative to the moved control, because DropDragControl expects it that way.
        g_drag.DragOffsetX = WholeTwips(x - g_drag.DragControl->Left());
        g_drag.DragOffsetY = WholeTwips(y - g_drag.DragControl->Top());
        ShowMoveLines(x, y);
    }
    if (button == ui::vbLeftButton) {
        // The distance is measured in twips against three pixels, so at 15 twips a pixel the band
        // appears past 45. A press point of -1 means that no press on the surface is open.
        const double dist = std::hypot(x - d.EdPressX, y - d.EdPressY);
        if (dist > 3.0 * TwipsX() && d.EdPressX != -1) {
            if (!w.msPic.Visible())
                w.msPic.Move(x, y);
            w.msPic.SetVisible(true);
        }
    }
    if (button == 0) {
        // With no button down the band is parked under the pointer at the least extent and the
        // press point is invalidated, so a movement with the button held but without a new press
        // here starts no band.
        w.msPic.Move(x, y, 1, 1);
        d.EdPressX = -1;
        d.EdPressY = -1;
    }
    if (button == ui::vbLeftButton && w.msPic.Visible()) {
        // The band may be drawn in any direction: pressed at 1000 with the pointer at 400, its
        // left is 400 and its width 600.
        const double left = std::min<double>(d.EdPressX, WholeTwips(x));
        const double top = std::min<double>(d.EdPressY, WholeTwips(y));
        w.msPic.Move(left, top, std::abs(d.EdPressX - WholeTwips(x)), std::abs(d.EdPressY - WholeTwips(y)));
        w.msPic.ZOrder(0);
    }
}

void SurfaceMouseUp(int button, int, double x, double y)
{
    DesignerForm& w = DesignerWindow();
    if (g_pressed) {
        g_pressed = nullptr;
        // The element controls are inert: a click on an image field that neither moved it
        // nor left it opens its picture-import settings, as the field's own click would.
        const bool moved = g_drag.DragControl != nullptr;
        // Clears DragControl, which is why moved is read before this call.
        ReleaseElControl(button);
        int16_t kind = kElementForm;
        int16_t index = 0;
        if (button == ui::vbLeftButton && !moved && g_pressedKind == kElementImage &&
            HitTestSurface(x, y, kind, index) && kind == kElementImage && index == g_pressedIndex &&
            w.ImFButt.Exists(0) && w.ImFButt(0).Click)
            w.ImFButt(0).Click();
        g_pressedKind = kElementForm;
        return;
    }
    // Must come before the flags are cleared, as it does nothing unless ElementPressed and
    // DragControl are both set.
    DropDragControl();
    g_drag.ElementPressed = false;
    g_drag.SizeX = false;
    g_drag.SizeY = false;
    g_drag.DragControl = nullptr;
    if (w.msPic.Visible())
        SelectByBand();
    if (button == ui::vbRightButton)
        PopUpEditMenu();
}

// Records the press without starting a move; DragControl is set by DragElControl once the pointer
// has gone far enough. The tag later decides whether one element or the whole group moves.
void PressElControl(ui::Control& control, double x, double y, int, const QString& tag)
{
    g_drag.PressX = WholeTwips(x);
    g_drag.PressY = WholeTwips(y);
    g_drag.ElementPressed = true;
    // An armed palette kind stays armed: a left press places it before it gets here, and
    // a right press only opens the menu.
    g_drag.PressWidth = WholeTwips(control.Width());
    g_drag.PressHeight = WholeTwips(control.Height());
    g_drag.DragSourceTag = tag;
    g_drag.PressSignature = Signature(control);
}

void DragElControl(ui::Control& control, int button, int, double x, double y)
{
    if (g_drag.DragControl) {
        // The movement may be reported by another control than the one being moved; it is then
        // converted through surface coordinates. With the reporting control at 2000, x at 50 and
        // the moved control at 1500, the offset is 550.
        if (control.Name() == g_drag.DragControl->Name()) {
            g_drag.DragOffsetX = WholeTwips(x);
            g_drag.DragOffsetY = WholeTwips(y);
        } else {
            g_drag.DragOffsetX = WholeTwips(control.Left() + x - g_drag.DragControl->Left());
            g_drag.DragOffsetY = WholeTwips(control.Top() + y - g_drag.DragControl->Top());
        }
    }
    // A move starts only with the left button, past the least distance, and on a control that
    // still has the name and place it had at the press.
    if (!g_drag.DragControl && button == ui::vbLeftButton &&
        MovesFarEnough(g_drag.PressX, g_drag.PressY, x, y) && Signature(control) == g_drag.PressSignature) {
        g_drag.DragControl = &control;
        g_drag.ElementPressed = true;
        // The movement that starts the move counts: a release right after it lands the
        // element where the guide lines show it.
        g_drag.DragOffsetX = WholeTwips(x);
        g_drag.DragOffsetY = WholeTwips(y);
    }
    if (button == 0) {
        // The release was lost: nothing moves and nothing is written.
        g_drag.DragControl = nullptr;
        g_drag.ElementPressed = false;
        return;
    }
    // The guide lines work in surface coordinates, so the control's place is added back.
    if (g_drag.DragControl)
        ShowMoveLines(control.Left() + x, control.Top() + y);
}

void ReleaseElControl(int button)
{
    // Once this is cleared, a movement arriving after the release cannot match and start a new
    // move.
    g_drag.PressSignature.clear();
    if (g_drag.DragControl)
        DropDragControl();
    g_drag.ElementPressed = false;
    g_drag.SizeX = false;
    g_drag.SizeY = false;
    g_drag.DragControl = nullptr;
    if (button == ui::vbRightButton)
        PopUpEditMenu();
}

// Carries out the move that the guide lines announced. It leaves DragControl to the caller but
// clears ElementPressed, so a second call for the same release does nothing.
void DropDragControl()
{
    if (!g_drag.ElementPressed || !g_drag.DragControl)
        return;
    const DesignerGridSetting grid = DesignerGrid();
    ui::Control& c = *g_drag.DragControl;
    // The control has not moved during the drag, so its present place is still the one at the
    // press and the pointer's offset gives the whole distance.
    const double newLeft = DropPlace(c.Left(), g_drag.DragOffsetX, g_drag.PressX, grid.StepX, grid.On);
    const double newTop = DropPlace(c.Top(), g_drag.DragOffsetY, g_drag.PressY, grid.StepY, grid.On);
    MoveElControl(c, newLeft, newTop);
    ShowSelectionLines(false, false, false);
    g_drag.ElementPressed = false;
}

void MoveElControl(ui::Control& control, double newLeft, double newTop)
{
    DesignerForm& w = DesignerWindow();
    FormHost& host = w.Host;
    const DesignerState& d = Designer();
    // The limits apply while an element is the current selection; with the form as the current
    // kind the place is used as given.
    if (d.EdKindNow != kElementForm) {
        newLeft = ClampPlace(newLeft, control.Width(), host.MainPic.Width());
        newTop = ClampPlace(newTop, control.Height(), host.MainPic.Height());
    }
    // Taken before the control moves, as Left and Top change with it, and after the limits, so the
    // members of a group travel as far as their frame really did.
    const double dx = newLeft - control.Left();
    const double dy = newTop - control.Top();
    control.Move(newLeft, newTop);
    // The group frame has no partner controls; for a single element the combo or SomeGrR has to
    // follow, or it would stay at the old place.
    if (g_drag.DragSourceTag != QLatin1String("ms")) {
        if (d.EdKindNow == kElementCombo)
            MoveComboPartner(host, control);
        if (d.EdKindNow == kElementShape && host.SomeGrR.Exists(d.EdControlIndexNow))
            host.SomeGrR(d.EdControlIndexNow).Move(newLeft, newTop);
    }
    PlaceSelectionFrame();
    StoreDesignedGeometry(host);
    // The frame itself has moved by now; its members follow by the same distance.
    if (g_drag.DragSourceTag == QLatin1String("ms"))
        MoveSelectedElements(dx, dy);
}

// Handles the frame's release without DropDragControl, so it moves both the frame and the members
// itself and clears the gesture at the end for every button.
void GroupFrameMouseUp(int button, double x, double y)
{
    DesignerForm& w = DesignerWindow();
    if (button == ui::vbRightButton) {
        ShowPropertyEditor();
        PopUpEditMenu();
    } else if (button == ui::vbLeftButton && !g_drag.DragControl) {
        // A click that moved nothing chooses what lies under it: the frame encloses its
        // members whole, and one of them is chosen alone as outside a group.
        const double sx = w.msSelPic.Left() + x;
        const double sy = w.msSelPic.Top() + y;
        int16_t kind = kElementForm;
        int16_t index = 0;
        if (HitTestSurface(sx, sy, kind, index))
            SelectElementControl(kind, index);
        else
            SelectElementControl(kElementForm, 0);
    } else if (button == ui::vbLeftButton) {
        // x and PressX are both inside the frame, which stands still during the drag: at 3000,
        // pressed at 100 and released at 700, it goes to 3600 before snapping.
        double newLeft = w.msSelPic.Left() + x - g_drag.PressX;
        double newTop = w.msSelPic.Top() + y - g_drag.PressY;
        SnapToGridX(newLeft);
        SnapToGridY(newTop);
        w.msSelPic.Move(newLeft, newTop);
        if (g_drag.DragSourceTag == QLatin1String("ms"))
            MoveSelectedElements(GridSnappedX(x - g_drag.PressX), GridSnappedY(y - g_drag.PressY));
        ShowSelectionLines(false, false, false);
    }
    g_drag.PressSignature.clear();
    g_drag.DragControl = nullptr;
    g_drag.ElementPressed = false;
}

void ShowMoveLines(double x, double y)
{
    DesignerForm& w = DesignerWindow();
    // Taking off the press point inside the control turns the pointer into the control's corner: a
    // pointer at 1150 with a press at 150 gives a left of 1000 before snapping.
    const double top = GridSnappedY(y - g_drag.PressY);
    const double left = GridSnappedX(x - g_drag.PressX);
    const double W = w.Host.MainPic.Width();
    const double H = w.Host.MainPic.Height();
    const double pw = g_drag.PressWidth;
    const double ph = g_drag.PressHeight;
    // One pixel thick.
    const double tx = TwipsX();
    const double ty = TwipsY();
    w.HLinePic(0).Move(0, top, W, ty);
    w.HLinePic(1).Move(0, top + ph, W, ty);
    w.VLinePic(0).Move(left, 0, tx, H);
    w.VLinePic(1).Move(left + pw, 0, tx, H);
    w.VLinePic(2).Move(left + tx, top, tx, ph);
    w.VLinePic(3).Move(left + pw - tx, top, tx, ph);
    w.HLinePic(2).Move(left, top + ty, pw, ty);
    w.HLinePic(3).Move(left, top + ph - ty, pw, ty);
    for (int k = 0; k < 4; ++k) {
        w.HLinePic(k).ZOrder(0);
        w.VLinePic(k).ZOrder(0);
    }
    ShowSelectionLines(true, true, true);
}

// ---- The handles.

void HandleMouseDown(int k, double screenX, double screenY)
{
    // The handles of a group show where it stands; a group is not resized.
    if (DesignerWindow().msSelPic.Visible())
        return;
    g_drag.SizeStartCursorX = screenX;
    g_drag.SizeStartCursorY = screenY;
    const ui::Control& c = SelectedControl();
    // The starting rectangle is kept for the whole drag. Here PressX and PressY are the control's
    // left and top, not a point inside it.
    g_drag.PressWidth = WholeTwips(c.Width());
    g_drag.PressHeight = WholeTwips(c.Height());
    g_drag.PressX = WholeTwips(c.Left());
    g_drag.PressY = WholeTwips(c.Top());
    // By handle: which axes move, and from which edge.
    struct Sides {
        bool X, Y, SetRight, Right, SetBottom, Bottom;
    };
    // Row k belongs to handle k, so the order must match the SelPic array. Row 0 is the bottom
    // right corner, 1 the right edge, 2 the bottom, 3 the left, 4 the top, 5 the top left corner,
    // 6 the bottom left and 7 the top right. Right or Bottom set to false means that the opposite
    // edge is dragged.
    static constexpr Sides kSides[8] = {
        {true, true, true, true, true, true},     {true, false, true, true, false, false},
        {false, true, false, false, true, true},  {true, false, true, false, false, false},
        {false, true, false, false, true, false}, {true, true, true, false, true, false},
        {true, true, true, false, true, true},    {true, true, true, true, true, false},
    };
    // An unknown handle leaves SizeX and SizeY as they were.
    if (k < 0 || k > 7)
        return;
    const Sides& s = kSides[k];
    g_drag.SizeX = s.X;
    g_drag.SizeY = s.Y;
    if (s.SetRight)
        g_drag.SizeFromRight = s.Right;
    if (s.SetBottom)
        g_drag.SizeFromBottom = s.Bottom;
}

void HandleMouseMove(int, double screenX, double screenY)
{
    DesignerForm& w = DesignerWindow();
    FormHost& host = w.Host;
    const DesignerState& d = Designer();
    ui::Control& c = SelectedControl();
    const DesignerGridSetting grid = DesignerGrid();
    const bool combo = !FormSelected() && d.EdKindNow == kElementCombo;
    if (g_drag.SizeX) {
        // The distance is always counted from the press and not from the last movement, so
        // snapping does not add up errors. Ten pixels at 15 twips each ask for a change of 150.
        const AxisPlace p =
            ResizeAxis(g_drag.PressX, g_drag.PressWidth, (screenX - g_drag.SizeStartCursorX) * TwipsX(),
                       g_drag.SizeFromRight, combo, c.Left(), c.Width(), grid.StepX, grid.On);
        c.Move(p.Place, c.Top(), p.Size, c.Height());
        if (combo) {
            MoveComboPartner(host, c);
            // Its arrow stays at the right edge.
            RedrawDesignerCombo(host, d.EdControlIndexNow);
        }
        PlaceSelectionFrame();
        // The guide lines are placed from the control after its move, so they show the size it
        // really took.
        w.VLinePic(0).Move(c.Left(), 0, TwipsX(), host.MainPic.Height());
        w.VLinePic(1).Move(c.Left() + c.Width(), 0, TwipsX(), host.MainPic.Height());
    }
    if (g_drag.SizeY) {
        // The handles never change a combo's height.
        if (combo)
            return;
        const AxisPlace p =
            ResizeAxis(g_drag.PressY, g_drag.PressHeight, (screenY - g_drag.SizeStartCursorY) * TwipsY(),
                       g_drag.SizeFromBottom, false, c.Top(), c.Height(), grid.StepY, grid.On);
        if (!g_drag.SizeFromBottom && !FormSelected() &&
            (d.EdKindNow == kElementText || d.EdKindNow == kElementButtonField ||
             d.EdKindNow == kElementList)) {
            // These may take another height than asked: their bottom edge stays.
            c.Move(c.Left(), c.Top(), c.Width(), p.Size);
            // The first move lets the control settle on a height, and the top is then counted back
            // from the old bottom edge. With the bottom at 1600 and a height of 285 taken where
            // 300 was asked, the top is 1315 before snapping.
            const double top = GridSnappedY((g_drag.PressY + g_drag.PressHeight) - c.Height());
            c.Move(c.Left(), top, c.Width(), p.Size);
        } else {
            c.Move(c.Left(), p.Place, c.Width(), p.Size);
        }
        PlaceSelectionFrame();
        w.HLinePic(0).Move(0, c.Top(), host.MainPic.Width(), TwipsY());
        w.HLinePic(1).Move(0, c.Top() + c.Height(), host.MainPic.Width(), TwipsY());
    }
    for (int k = 0; k < 2; ++k) {
        w.HLinePic(k).ZOrder(0);
        w.VLinePic(k).ZOrder(0);
    }
    ShowSelectionLines(g_drag.SizeY, g_drag.SizeX, false);
    if (FormSelected() && (g_drag.SizeX || g_drag.SizeY))
        w.MakeNoElPrepared();
}

void HandleMouseUp(int)
{
    DesignerForm& w = DesignerWindow();
    FormHost& host = w.Host;
    const DesignerState& d = Designer();
    // Read before the flags are cleared; a press on a handle with no axis in work must not store
    // anything.
    const bool resized = g_drag.SizeX || g_drag.SizeY;
    g_drag.SizeX = false;
    g_drag.SizeY = false;
    if (!resized || !FormShown(host)) {
        ShowSelectionLines(false, false, false);
        return;
    }
    StoreDesignedGeometry(host);
    if (FormSelected()) {
        SetFormCanvas(host, true);
        DrawFormBackground(host);
        host.DrawDesignerGrid();
    } else if (d.EdKindNow == kElementButtonField && host.SomeButt.Exists(d.EdControlIndexNow)) {
        DrawButtonElement(host, host.SomeButt(d.EdControlIndexNow), d.EdControlIndexNow);
    } else if (d.EdKindNow == kElementShape && host.SomeGrR.Exists(d.EdControlIndexNow) &&
               host.SomeGr.Exists(d.EdControlIndexNow)) {
        // The resize moves the selected control alone, so SomeGrR is brought to the rectangle of
        // SomeGr once, at the end.
        const ui::Shape& shape = host.SomeGr(d.EdControlIndexNow);
        host.SomeGrR(d.EdControlIndexNow).Move(shape.Left(), shape.Top(), shape.Width(), shape.Height());
    }
    PlaceSelectionFrame();
    ShowSelectionLines(false, false, false);
}

// Sets a flag only; it does not move the keyboard focus itself.
void SetSurfaceFocus()
{
    g_drag.SurfaceFocused = true;
}

void ClearSurfaceFocus()
{
    g_drag.SurfaceFocused = false;
}

void NudgeSelection(int across, int down, bool onePixel)
{
    DesignerForm& w = DesignerWindow();
    const DesignerState& d = Designer();
    const DesignerGridSetting grid = DesignerGrid();
    // With a step of 120, across = -1 gives -120; with onePixel at 15 twips a pixel it gives -15.
    // A step of zero or less also falls back to one pixel. The result is added to the present
    // place without snapping.
    const double dx = across * (onePixel || grid.StepX <= 0 ? TwipsX() : grid.StepX);
    const double dy = down * (onePixel || grid.StepY <= 0 ? TwipsY() : grid.StepY);
    // MoveElControl reads the tag from the shared state, so it is set for this one call and then
    // put back, leaving a gesture in progress with its own.
    const QString tag = g_drag.DragSourceTag;
    if (w.msSelPic.Visible()) {
        g_drag.DragSourceTag = QStringLiteral("ms");
        MoveElControl(w.msSelPic, w.msSelPic.Left() + dx, w.msSelPic.Top() + dy);
    } else if (d.EdKindNow != kElementForm && d.EdControlNow) {
        g_drag.DragSourceTag.clear();
        MoveElControl(*d.EdControlNow, d.EdControlNow->Left() + dx, d.EdControlNow->Top() + dy);
    }
    g_drag.DragSourceTag = tag;
}

namespace {

// The window's keys for its Edit commands and for moving the selection. A box of the
// property panel or the forms tree that takes such a key keeps it: the editing keys by
// their own override, the arrow keys because they act only while neither has the focus.
void ConnectDesignerKeys(DesignerForm& w)
{
    QWidget* window = w.Widget();
    const auto onPanel = [&w] {
        // focusWidget is null when nothing in the application has the focus, and the keys then act
        // on the surface. A widget is not its own ancestor, hence the separate comparison for the
        // list.
        QWidget* focus = QApplication::focusWidget();
        return focus && (w.ElPropPic.Widget()->isAncestorOf(focus) ||
                         w.FormsList.Widget()->isAncestorOf(focus) || focus == w.FormsList.Widget());
    };
    // The position in this list is the index passed to mnuFrEdit2, so the order must follow that
    // menu.
    const QKeySequence::StandardKey edits[] = {QKeySequence::Cut, QKeySequence::Copy, QKeySequence::Paste,
                                               QKeySequence::Delete};
    for (int i = 0; i < 4; ++i) {
        // The window is the parent and deletes the shortcuts. Their handlers keep a reference to
        // the form, which therefore has to live as long as they can fire.
        auto* key = new QShortcut(window);
        key->setKeys(edits[i]);
        key->setContext(Qt::WindowShortcut);
        QObject::connect(key, &QShortcut::activated, window, [&w, i, onPanel] {
            if (!onPanel() && w.mnuFrEdit2.Click)
                w.mnuFrEdit2.Click(i);
        });
    }
    const struct {
        Qt::Key Key;
        int Across, Down;
    } arrows[] = {{Qt::Key_Left, -1, 0}, {Qt::Key_Right, 1, 0}, {Qt::Key_Up, 0, -1}, {Qt::Key_Down, 0, 1}};
    for (const auto& a : arrows)
        for (bool shift : {false, true}) {
            // Each arrow needs two shortcuts, because the plain key does not match while Shift is
            // held; the Shift one moves by a single pixel.
            auto* key = new QShortcut(QKeySequence(shift ? QKeyCombination(Qt::ShiftModifier, a.Key) : a.Key),
                                      window);
            key->setContext(Qt::WindowShortcut);
            // Shortcuts win over the focused widget: on the panel the key goes on to it.
            QObject::connect(key, &QShortcut::activated, window, [a, shift, onPanel] {
                if (onPanel()) {
                    // sendEvent delivers before it returns, so the event may live on the stack.
                    QKeyEvent press(QEvent::KeyPress, a.Key, shift ? Qt::ShiftModifier : Qt::NoModifier);
                    QApplication::sendEvent(QApplication::focusWidget(), &press);
                    return;
                }
                NudgeSelection(a.Across, a.Down, shift);
            });
        }
}

}  // namespace

// The handlers hold references to the controls themselves, so those controls must outlive them.
void WireDesignSurface(DesignerForm& w)
{
    ConnectDesignerKeys(w);
    FormHost& host = w.Host;
    host.MainPic.MouseDown = [](int button, int shift, double x, double y) {
        SurfaceMouseDown(button, shift, x, y);
    };
    host.MainPic.MouseMove = [](int button, int shift, double x, double y) {
        SurfaceMouseMove(button, shift, x, y);
    };
    host.MainPic.MouseUp = [](int button, int shift, double x, double y) {
        SurfaceMouseUp(button, shift, x, y);
    };
    host.MainPic.GotFocus = SetSurfaceFocus;
    host.MainPic.LostFocus = ClearSurfaceFocus;
    host.BackPic.GotFocus = SetSurfaceFocus;
    host.BackPic.LostFocus = ClearSurfaceFocus;
    // A click on the placement marker is a click on the surface under it.
    ui::PictureBox& marker = host.PlaceHerePic;
    // The marker reports coordinates of its own; its present place is added at each event to get
    // the surface point.
    marker.MouseDown = [&marker](int button, int shift, double x, double y) {
        SurfaceMouseDown(button, shift, marker.Left() + x, marker.Top() + y);
    };
    marker.MouseMove = [&marker](int button, int shift, double x, double y) {
        SurfaceMouseMove(button, shift, marker.Left() + x, marker.Top() + y);
    };
    marker.MouseUp = [&marker](int button, int shift, double x, double y) {
        SurfaceMouseUp(button, shift, marker.Left() + x, marker.Top() + y);
    };
    w.mnuAddLabel.Click = [](int) { AddCaptionLabel(); };
    // The group frame is pressed and dragged like an element; its release moves the group.
    ui::PictureBox& frame = w.msSelPic;
    frame.MouseDown = [&frame](int button, int, double x, double y) {
        if (button == ui::vbLeftButton) {
            // An armed kind is placed over the frame too, at the surface point. When that succeeds
            // no press is recorded, so the group does not start to move.
            bool created = false;
            TryCreateEl(frame.Left() + x, frame.Top() + y, created);
            if (created)
                return;
        }
        // The "ms" tag makes the release move the selected elements along with the frame.
        PressElControl(frame, x, y, button, QStringLiteral("ms"));
    };
    frame.MouseMove = [&frame](int button, int shift, double x, double y) {
        DragElControl(frame, button, shift, x, y);
    };
    frame.MouseUp = [](int button, int, double x, double y) { GroupFrameMouseUp(button, x, y); };
    frame.GotFocus = SetSurfaceFocus;
    frame.LostFocus = ClearSurfaceFocus;
    w.msPic.GotFocus = SetSurfaceFocus;
    w.msPic.LostFocus = ClearSurfaceFocus;
    for (int k = 0; k < 8; ++k) {
        ui::PictureBox& handle = w.SelPic(k);
        // k is captured by value, since the loop variable is gone by the time a handler runs.
        handle.MouseDown = [k, &handle](int, int, double x, double y) {
            const QPointF at = ScreenPoint(handle, x, y);
            HandleMouseDown(k, at.x(), at.y());
        };
        handle.MouseMove = [k, &handle](int, int, double x, double y) {
            const QPointF at = ScreenPoint(handle, x, y);
            HandleMouseMove(k, at.x(), at.y());
        };
        handle.MouseUp = [k](int, int, double, double) { HandleMouseUp(k); };
        handle.GotFocus = SetSurfaceFocus;
        handle.LostFocus = ClearSurfaceFocus;
    }
}
