#pragma once
// The surface report elements are drawn on: one interface with the members the renderer
// uses, in twips. A page canvas records a page into a display list (a paper page at the
// printer's 720 dpi, or a screen page at 15 twips a pixel); the windows tier adapts a
// picture box to the same interface.
#include "platform/draw/canvas.h"
#include "platform/draw/dc.h"

#include <QImage>
#include <QString>

namespace draw {
class Recording;
}

class ReportSurface {
public:
    virtual ~ReportSurface() = default;

    virtual draw::Font Font() const = 0;
    virtual void SetFont(const draw::Font& font) = 0;
    virtual draw::ColorRef ForeColor() const = 0;
    virtual void SetForeColor(draw::ColorRef colour) = 0;
    virtual bool FontTransparent() const = 0;
    virtual void SetFontTransparent(bool transparent) = 0;
    virtual int ScaleMode() const = 0;
    virtual void SetScaleMode(int mode) = 0;
    virtual double CurrentX() const = 0;
    virtual double CurrentY() const = 0;
    virtual void SetCurrentX(double x) = 0;
    virtual void SetCurrentY(double y) = 0;

    // Prints at the current position in the surface's font and fore colour.
    virtual void Print(const QString& text) = 0;
    virtual double TextWidth(const QString& text) const = 0;
    virtual double TextHeight(const QString& text) const = 0;
    // A colour of -1 takes the fore colour.
    virtual void Line(double x1, double y1, double x2, double y2, long long colour,
                      draw::LineKind kind = draw::LineKind::Plain) = 0;
    virtual void Circle(double x, double y, double radius, long long colour) = 0;
    virtual void PSet(double x, double y, long long colour) = 0;
    // Line width in screen pixels: n is n × 15 twips wide on every surface, paper included.
    virtual int DrawWidth() const = 0;
    virtual void SetDrawWidth(int pixels) = 0;
    // Draws the picture stretched into the box (twips), smoothly.
    virtual void PaintPicture(const QImage& picture, double x, double y, double width, double height) = 0;

    // The device context, in the surface's pixels; null when there is none to measure with.
    virtual draw::DC* GetDC() = 0;
    // Size in twips.
    virtual double Width() const = 0;
    virtual double Height() const = 0;
    virtual double TwipsPerPixelX() const = 0;
    virtual double TwipsPerPixelY() const = 0;
    // True for a page of paper (the Parts' printer object).
    virtual bool IsPaper() const = 0;
};

// The twips of a line n screen pixels wide in pixels of a surface with `twipsPerPixel`.
int ScreenPixelsOnSurface(int pixels, double twipsPerPixel);

// A page recorded into a display list. The device context has no picture: what is drawn
// goes into the recording only, and is painted later on the screen, on paper or into PDF.
class PageCanvas : public ReportSurface {
public:
    // A page of widthTwips × heightTwips; paper pages at 720 dpi, screen pages at 96 dpi.
    PageCanvas(draw::Recording* recording, double widthTwips, double heightTwips, bool paper);
    ~PageCanvas() override;

    draw::Font Font() const override { return m_canvas.Font(); }
    void SetFont(const draw::Font& font) override { m_canvas.SetFont(font); }
    draw::ColorRef ForeColor() const override { return m_canvas.ForeColor(); }
    void SetForeColor(draw::ColorRef colour) override { m_canvas.SetForeColor(colour); }
    bool FontTransparent() const override { return m_canvas.FontTransparent(); }
    void SetFontTransparent(bool transparent) override { m_canvas.SetFontTransparent(transparent); }
    int ScaleMode() const override { return m_canvas.ScaleMode(); }
    void SetScaleMode(int mode) override { m_canvas.SetScaleMode(mode); }
    double CurrentX() const override { return m_canvas.CurrentX(); }
    double CurrentY() const override { return m_canvas.CurrentY(); }
    void SetCurrentX(double x) override { m_canvas.SetCurrentX(x); }
    void SetCurrentY(double y) override { m_canvas.SetCurrentY(y); }
    void Print(const QString& text) override { m_canvas.Print(text); }
    double TextWidth(const QString& text) const override { return m_canvas.TextWidth(text); }
    double TextHeight(const QString& text) const override { return m_canvas.TextHeight(text); }
    void Line(double x1, double y1, double x2, double y2, long long colour,
              draw::LineKind kind = draw::LineKind::Plain) override;
    void Circle(double x, double y, double radius, long long colour) override
    {
        m_canvas.Circle(x, y, radius, colour);
    }
    void PSet(double x, double y, long long colour) override { m_canvas.PSet(x, y, colour); }
    int DrawWidth() const override { return m_drawWidth; }
    void SetDrawWidth(int pixels) override;
    void PaintPicture(const QImage& picture, double x, double y, double width, double height) override;
    draw::DC* GetDC() override { return &m_dc; }
    double Width() const override { return m_width; }
    double Height() const override { return m_height; }
    double TwipsPerPixelX() const override { return m_canvas.TwipsPerPixelX(); }
    double TwipsPerPixelY() const override { return m_canvas.TwipsPerPixelY(); }
    bool IsPaper() const override { return m_paper; }

    draw::Canvas& Canvas() { return m_canvas; }

private:
    draw::DC m_dc;
    draw::Canvas m_canvas;
    double m_width, m_height;
    bool m_paper;
    int m_drawWidth = 1;
};
