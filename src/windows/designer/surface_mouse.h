#pragma once
// The mouse on the design surface: a press selects the form or the element under it, a drag
// on the empty surface draws a band that selects what it touches, a drag that starts on an
// element moves it with guide lines and grid snapping, and the eight handles resize the
// chosen element or the form. The element controls take no mouse themselves: the surface
// finds the element under a press and runs that element's rules. The arithmetic takes plain
// values so that it is tested without a window.
#include "windows/designer/surface_grid.h"
#include "engine/model/model_types.h"

#include <QString>

#include <cstdint>

namespace ui {
class Control;
}

// What a press, a move or a resize keeps until the release (twips; whole twips where
// stored).
struct SurfaceDragState {
    // The control being moved; null while no move is in progress.
    ui::Control* DragControl = nullptr;
    // The press point inside the pressed control; at a handle press the control's left and
    // top.
    int32_t PressX = 0, PressY = 0;
    int32_t PressWidth = 0, PressHeight = 0;
    // "ms" when the group picture was pressed, else empty.
    QString DragSourceTag;
    bool ElementPressed = false;
    // The pointer during a move, in the moved control's coordinates.
    int32_t DragOffsetX = 0, DragOffsetY = 0;
    // The pressed control's name, top and left at the press; a move starts only while they
    // still hold.
    QString PressSignature;
    // Resizing with a handle: the axes in work, the edges that move, the pointer at the press
    // (pixels of the screen).
    bool SizeX = false, SizeY = false;
    bool SizeFromRight = false, SizeFromBottom = false;
    double SizeStartCursorX = 0, SizeStartCursorY = 0;
    // A control of the surface has the keyboard focus.
    bool SurfaceFocused = false;
};
SurfaceDragState& SurfaceDrag();
void ResetSurfaceDrag();

// ---- Arithmetic.
// A value in whole twips, a half going to the even neighbour.
int32_t WholeTwips(double v);
// A move starts only past 10 twips from the press point on one axis.
bool MovesFarEnough(int32_t pressX, int32_t pressY, double x, double y);
// Where a dropped control lands on one axis: its place plus the pointer's distance from the
// press point, snapped.
double DropPlace(double controlPlace, int32_t dragOffset, int32_t pressPlace, int32_t step, bool gridOn);
// An element may leave the surface left or top by its full size; its corner stays on the
// surface to the right and bottom.
double ClampPlace(double place, double size, double surfaceSize);
// True when the rectangle touches the band, edges included.
bool BandTouches(double bandLeft, double bandTop, double bandWidth, double bandHeight,
                 const ElementDef& element);
// The elements a band selects: every element of the shown sheet (sheet ID 0 or shownSheetID)
// whose rectangle touches the band, in list order.
std::vector<ElementDef> ElementsInBand(const FormDef& form, int32_t shownSheetID, double bandLeft,
                                       double bandTop, double bandWidth, double bandHeight);
// One axis of a handle drag. moved is the pointer's distance since the press in twips,
// current the control's size now; combo asks for the combo's least width from the left edge.
// From the far edge a size of 150 or less is not taken (the current one stays); from the near
// edge the size is raised to the least and the far edge stays.
struct AxisPlace {
    double Place = 0, Size = 0;
};
AxisPlace ResizeAxis(int32_t pressPlace, int32_t pressSize, double moved, bool fromFarEdge, bool combo,
                     double currentPlace, double currentSize, int32_t step, bool gridOn);

// ---- The surface's own routines, in surface twips.
// A press, a movement and a release on the surface (MainPic).
void SurfaceMouseDown(int button, int shift, double x, double y);
void SurfaceMouseMove(int button, int shift, double x, double y);
void SurfaceMouseUp(int button, int shift, double x, double y);
// A press, a movement and a release on an element control or the group picture (tag "ms"),
// x and y in that control's coordinates.
void PressElControl(ui::Control& control, double x, double y, int button, const QString& tag);
void DragElControl(ui::Control& control, int button, int shift, double x, double y);
void ReleaseElControl(int button);
void DropDragControl();
void MoveElControl(ui::Control& control, double newLeft, double newTop);
// Moves the element or group selected by one grid step along each axis given (-1, 0 or 1),
// by one pixel with onePixel.
void NudgeSelection(int across, int down, bool onePixel);
void ShowMoveLines(double x, double y);
// A release on the group frame: the left button moves the group by the snapped distance from
// the press, the right one opens the element menu.
void GroupFrameMouseUp(int button, double x, double y);
// The handles: a press, a movement and a release on handle k.
void HandleMouseDown(int k, double screenX, double screenY);
void HandleMouseMove(int k, double screenX, double screenY);
void HandleMouseUp(int k);
void SetSurfaceFocus();
void ClearSurfaceFocus();

class DesignerForm;
// Connects the surface, the handles and the placement marker to the routines above.
void WireDesignSurface(DesignerForm& w);
