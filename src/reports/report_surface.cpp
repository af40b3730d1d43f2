/*
 * Records a page's drawing through a canvas and a device context set to paper or screen
 * resolution. Line widths arrive in screen pixels and are converted to device pixels before the
 * canvas gets them.
 */
#include "reports/report_surface.h"

#include "platform/draw/recording.h"

#include <algorithm>
#include <cmath>

int ScreenPixelsOnSurface(int pixels, double twipsPerPixel)
{
    if (pixels <= 0 || twipsPerPixel <= 0)
        return pixels;
    // At 2 twips a pixel (720 dpi), 1 gives 7.5 and becomes 8, while 3 gives 22.5 and becomes 22:
    // halves go to the even number. The cap keeps the cast to int in range.
    const double v = double(pixels) * draw::kTwipsPerScreenPixel / twipsPerPixel;
    return int(std::max(1.0, std::nearbyint(std::min(v, 1e6))));
}

PageCanvas::PageCanvas(draw::Recording* recording, double widthTwips, double heightTwips, bool paper)
    : m_canvas(&m_dc), m_width(widthTwips), m_height(heightTwips), m_paper(paper)
{
    const double dpi = paper ? draw::kPrinterDpi : draw::kScreenDpi;
    m_dc.SetResolution(dpi, dpi);
    const QSize pixels(int(std::lround(draw::TwipsToDevice(std::clamp(widthTwips, 0.0, 1e7), dpi))),
                       int(std::lround(draw::TwipsToDevice(std::clamp(heightTwips, 0.0, 1e7), dpi))));
    m_dc.SetNominalSize(pixels);
    m_dc.SetStretchBltMode(draw::HALFTONE);
    m_dc.SetRecording(recording);
    SetDrawWidth(1);
    if (recording)
        recording->SetPageGeometry(pixels, dpi);
}

PageCanvas::~PageCanvas()
{
    m_dc.SetRecording(nullptr);
}

void PageCanvas::SetDrawWidth(int pixels)
{
    m_drawWidth = pixels < 1 ? 1 : pixels;
    m_canvas.SetDrawWidth(ScreenPixelsOnSurface(m_drawWidth, TwipsPerPixelX()));
}

void PageCanvas::Line(double x1, double y1, double x2, double y2, long long colour, draw::LineKind kind)
{
    // A filled box covers its corners exactly: its edge is not drawn with the wide pen.
    if (kind == draw::LineKind::BoxFilled) {
        // Already in device pixels, so it goes back to the canvas directly; the page's own
        // SetDrawWidth would scale it again.
        const int width = m_canvas.DrawWidth();
        m_canvas.SetDrawWidth(1);
        m_canvas.Line(x1, y1, x2, y2, colour, kind);
        m_canvas.SetDrawWidth(width);
        return;
    }
    m_canvas.Line(x1, y1, x2, y2, colour, kind);
}

void PageCanvas::PaintPicture(const QImage& picture, double x, double y, double width, double height)
{
    // Set again because GetDC hands the context out and its mode may have changed.
    m_dc.SetStretchBltMode(draw::HALFTONE);
    m_canvas.PaintPicture(picture, x, y, width, height);
}
