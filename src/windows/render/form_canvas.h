#pragma once
// The form canvas inside its viewport: scroll bars and their ranges, centred small forms,
// forms fitted to the window by moving and sizing their element controls, the main
// window's scroll-bar places, and the drawn faces of function fields. The arithmetic is in
// plain functions of twips; the host functions apply it to the controls.
#include "windows/render/form_host.h"

#include <cstdint>

// ---- Arithmetic.

struct CanvasInput {
    double FormWidth = 0, FormHeight = 0;  // design size
    double BackLeft = 0, BackTop = 0, BackWidth = 0, BackHeight = 0;
    double HScrollHeight = 0, VScrollWidth = 0;
    double TopOffset = 0;          // HostTopOffset
    double FormsSwitchHeight = 0;  // designer: the sheet bar's height
    int LayoutMode = 0;
    int HValue = 0, VValue = 0;  // scroll bar values before the call
    bool Designer = false;
    double TwipsX = 15, TwipsY = 15;
};

struct CanvasPlacement {
    bool HVisible = false, VVisible = false;
    int HMax = 0, VMax = 0;
    // The designer's scroll bars are moved as well (left, top, width or height).
    double HLeft = 0, HTop = 0, HWidth = 0;
    double VLeft = 0, VTop = 0, VHeight = 0;
    // The canvas.
    double Left = 0, Top = 0, Width = 0, Height = 0;
    // Fit to the window: the canvas takes the screen's size and the controls are fitted.
    bool Fit = false;
};

CanvasPlacement ComputeFormCanvas(const CanvasInput& in);

// One axis of fitting to the window: mode 0..6 (see the form settings); other modes leave
// position and size as they are.
void FitOneAxis(double& position, double& size, int mode, double scale, double designPosition,
                double designSize, double newExtent, double designExtent);
// The scale of one axis: the available extent over the design extent, 1 for a design
// extent of 0 or less.
double FitScale(double available, double designExtent);

struct MainScrollBarsInput {
    double BackLeft = 0, BackTop = 0, BackWidth = 0, BackHeight = 0;
    double VWidth = 0, HHeight = 0;
    bool VVisible = false, HVisible = false;
    double TopOffset = 0;
    double TwipsX = 15, TwipsY = 15;
};
struct MainScrollBarsPlacement {
    double VLeft = 0, VTop = 0, VHeight = 0;
    double HLeft = 0, HTop = 0, HWidth = 0;
    bool CornerVisible = false;
    double CornerLeft = 0, CornerTop = 0;
};
// The places of the main window's scroll bars; a bar without room is parked at -20000.
MainScrollBarsPlacement ComputeMainScrollBars(const MainScrollBarsInput& in);

// Heights of the main window's bands above and below the record area.
struct MainBands {
    bool ButtonBarShown = false;
    double ButtonBarHeight = 0;
    bool LogoVisible = false;
    double LogoHeight = 0;
    int RtfBoxPos = 0;  // the database's "rtfbox_pos": 1 puts the rich-text toolbar on top
    double RtfBoxHeight = 0;
    bool StatusVisible = false;
    double StatusHeight = 0;
};
double MainTopBarsHeight(const MainBands& bands);
double MainStatusHeight(const MainBands& bands);

// ---- On a host.

// Space above the form: the record bar (main window) and the sheet bar when shown.
double HostTopOffset(FormHost& host);
void SetFormCanvas(FormHost& host, bool designer);
// After a scroll bar of the main window moved.
void ScrollFormArea();
void FitElementsToCanvas(FormHost& host, int32_t formIndex, bool designer);
// Places the main window's scroll bars and the corner box between them.
void PlaceFormScrollBars(FormHost& host);
// Paints the face of a function field (SomeButt): its picture, or its Tag as text, and the
// focus frame while the face's font is underlined.
void DrawButtonElement(FormHost& host, ui::PictureBox& face, int16_t controlIndex);
