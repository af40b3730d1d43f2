#pragma once
// The values the report drawing shares while it draws: the scale of the surface and of the
// output device, the page body of the page being drawn, the record and column being drawn,
// and the switches of the print dialog. Each value is set by one part and read by the others;
// all keep their last value between calls.
#include <cstdint>

struct RendererState {
    bool UsePrinterMetrics = false;  // text measured with the printer's fonts
    // Twips per pixel of the surface, and of the output device; set by every area layout.
    double TargetTwipsPerPixelX = 15;
    double TargetTwipsPerPixelY = 15;
    double DeviceTwipsPerPixelX = 15;
    double DeviceTwipsPerPixelY = 15;
    bool GroupsOnly = false;  // only group headers and footers are drawn
    // The page body of the page being drawn, twips.
    int32_t BodyTop = 0;
    int32_t FooterTop = 0;
    int32_t BodyHeight = 0;   // FooterTop - BodyTop
    bool PageClipOn = false;  // records may be cut at the page body's edges
    int32_t PieceIndex = 0;   // which piece of a split record: 0 its first
    bool RecordSplit = false;
    int32_t CurrentRecordNumber = 0;  // index of the record being drawn + 1
    int32_t CurrentColumn = 0;        // over the whole report
    bool InPageBand = false;          // the page header or sub-header is being drawn
    int32_t LayoutBodyHeight = 0;     // the page body height the layout used
    int32_t CurrentPage = 0;          // counted from 0
};
RendererState& Renderer();
void ResetRendererState();

// Consecutive pieces of a record split over columns or pages overlap by this much.
inline constexpr int32_t kPieceOverlap = 300;

// The print dialog passes (true, false), the designer and the results window (false, false);
// the second argument has no effect.
void SetReportDrawFlags(bool usePrinterMetrics, bool second);
// With copyOnly, y and height become the element's own top and height. Otherwise, while
// PageClipOn, both are cut to the page body of the current piece. False when nothing of the
// element is drawn on this page.
bool ClipToPageBody(double& y, double& height, double elementTop, double elementHeight, bool copyOnly,
                    bool design);
// y held within the page body of the current piece while a split record is drawn.
double ClampToPageBody(double y);
