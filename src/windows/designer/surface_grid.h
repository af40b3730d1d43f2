#pragma once
// The grid of the design surface and what snaps to it, the group of selected elements moved
// as one, the geometry of the surface written back into the form, and the picture that
// stands for a group while it is dragged. The arithmetic and the painting take plain values
// so that they are tested without a window; the calls at the end work on the designer.
#include "engine/model/model_types.h"
#include "platform/draw/dc.h"

#include <QImage>

#include <cstdint>
#include <vector>

class FormHost;

// The grid of the options: the switch turns the dots and the snapping on; a step of 0 or
// less (options written without "gridx" or "gridy") counts as the grid off on that axis.
struct DesignerGridSetting {
    bool On = false;
    int32_t StepX = 0;
    int32_t StepY = 0;
};
DesignerGridSetting DesignerGrid();

// Int((v + step / 2) / step) * step, or v itself with the grid off or a step of 0 or less.
double SnapToStep(double v, int32_t step, bool on);
void SnapToGridX(double& x);
void SnapToGridY(double& y);
double GridSnappedX(double x);
double GridSnappedY(double y);

// Black dots on a light surface (the average of red, green and blue above 150), white ones
// on a dark one.
QRgb GridDotColour(QRgb surface);
// One dot at every multiple of the steps inside width x height twips, in pixels of the
// image; nothing when a step is 0 or less. The number of dots set.
int64_t DrawGridDots(QImage& image, double widthTwips, double heightTwips, int32_t stepX, int32_t stepY,
                     double twipsX, double twipsY, QRgb colour);

// The group box of the elements whose flags are set: smallest left and top, largest right
// and bottom of their definitions; the start values when no flag is set.
struct GroupBox {
    int32_t Left = 50000, Right = -50000, Top = 50000, Bottom = -50000;
};
GroupBox MeasureGroup(const FormDef& form, const std::vector<int16_t>& flags);
// The group picture's rectangle (twips): the box widened out to the grid lines around it, so
// that every member stands whole inside; the box itself with the grid off.
struct GroupPlace {
    double Left = 0, Top = 0, Width = 0, Height = 0;
};
GroupPlace SnappedGroupPlace(const GroupBox& box, const DesignerGridSetting& grid);

// Paints the group picture on dc: the surface image under the box (left, top in twips),
// then each flagged element's rectangle with its back colour, its frame and its name (its
// ID with showIDs), and a blue frame around the whole. With kept, members drawn before in
// the same way over the same pixels are copied from it (the same pixels).
void PaintGroupSelection(draw::DC& dc, const QImage& surface, const FormDef& form,
                         const std::vector<int16_t>& flags, const GroupPlace& place, bool showIDs,
                         double twipsX, double twipsY, draw::KeptParts* kept = nullptr);

// Writes the canvas's size into the form and the place and size of every element of the
// shown sheet (sheet ID 0 or the shown sheet's) from its control, in whole twips.
void StoreDesignedGeometry(FormHost& host);
void StoreDesignedGeometry();
// Moves every control of the group by (dx, dy) twips, a shape's drawn partner with it,
// moves the box, writes the geometry back and repaints the group picture.
void MoveSelectedElements(double dx, double dy);
// Repaints the group picture of the designer.
void DrawGroupSelection();
