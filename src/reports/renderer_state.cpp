#include "reports/renderer_state.h"

#include "platform/vb/module_reset.h"

namespace {
RendererState g_renderer;
}

RendererState& Renderer()
{
    return g_renderer;
}
void ResetRendererState()
{
    g_renderer = RendererState{};
}
ZYM_REGISTER_RESET(kResetSubsystems, ResetRendererState)

void SetReportDrawFlags(bool usePrinterMetrics, bool)
{
    g_renderer.UsePrinterMetrics = usePrinterMetrics;
}

bool ClipToPageBody(double& y, double& height, double elementTop, double elementHeight, bool copyOnly, bool)
{
    if (copyOnly) {
        y = elementTop;
        height = elementHeight;
        return true;
    }
    const RendererState& r = g_renderer;
    if (!r.PageClipOn)
        return true;
    if (y < r.BodyTop) {
        // The part above the body is cut off.
        height = y + elementHeight;
        y = r.BodyTop;
        height -= r.BodyTop;
    }
    if (height < 0)
        height = 0;
    if (y + height > r.FooterTop)
        height = r.FooterTop - y;
    // An element that begins below the footer's top has nothing on this page (a negative
    // height would draw it turned over into the body).
    if (height < 0)
        height = 0;
    if (height == 0 && elementHeight != 0)
        return false;
    // That part was drawn on the previous page, in the overlap.
    if (r.PieceIndex > 0 && y + height < r.BodyTop + kPieceOverlap)
        return false;
    return true;
}

double ClampToPageBody(double y)
{
    const RendererState& r = g_renderer;
    if (!r.PageClipOn || !r.RecordSplit)
        return y;
    if (r.PieceIndex < 1) {
        if (y < r.BodyTop)
            y = r.BodyTop;
    } else if (y <= r.BodyTop + kPieceOverlap) {
        y = r.BodyTop + kPieceOverlap;
    }
    if (y > r.BodyTop + r.BodyHeight)
        y = r.BodyTop + r.BodyHeight;
    return y;
}
