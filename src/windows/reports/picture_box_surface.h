/*
 * Adapts a picture box to the surface interface that the report renderer draws on. The calls go
 * straight to the box, so there is no state here to get out of step: a font, colour or position
 * set through the surface stays on the box after the surface is gone. Several surfaces over one
 * box therefore share these settings.
 */
#pragma once
// A picture box as a report surface: the renderer's font and colours become the box's own,
// which its canvas takes before each drawing call. Screen pixels, 15 twips each.
#include "platform/ui/picture_box.h"
#include "reports/report_surface.h"

class PictureBoxSurface : public ReportSurface {
public:
    // The box is held by reference and must outlive the surface; the surface owns nothing, which
    // makes it cheap to create for a few drawing calls.
    explicit PictureBoxSurface(ui::PictureBox& box) : m_box(box) {}

    draw::Font Font() const override { return draw::FromQFont(m_box.Font()); }
    void SetFont(const draw::Font& font) override;
    draw::ColorRef ForeColor() const override { return m_box.ForeColor(); }
    void SetForeColor(draw::ColorRef colour) override { m_box.SetForeColor(colour); }
    bool FontTransparent() const override { return m_box.FontTransparent(); }
    void SetFontTransparent(bool transparent) override { m_box.SetFontTransparent(transparent); }
    int ScaleMode() const override { return m_box.ScaleMode(); }
    void SetScaleMode(int mode) override { m_box.SetScaleMode(mode); }
    double CurrentX() const override { return m_box.CurrentX(); }
    double CurrentY() const override { return m_box.CurrentY(); }
    void SetCurrentX(double x) override { m_box.SetCurrentX(x); }
    void SetCurrentY(double y) override { m_box.SetCurrentY(y); }
    void Print(const QString& text) override { m_box.Print(text); }
    double TextWidth(const QString& text) const override { return m_box.TextWidth(text); }
    double TextHeight(const QString& text) const override { return m_box.TextHeight(text); }
    void Line(double x1, double y1, double x2, double y2, long long colour,
              draw::LineKind kind = draw::LineKind::Plain) override
    {
        // The kind is converted by its number, so both LineKind enumerations must keep the same
        // values in the same order.
        m_box.Line(x1, y1, x2, y2, colour, ui::LineKind(int(kind)));
    }
    void Circle(double x, double y, double radius, long long colour) override
    {
        m_box.Circle(x, y, radius, colour);
    }
    void PSet(double x, double y, long long colour) override { m_box.PSet(x, y, colour); }
    int DrawWidth() const override { return m_box.DrawWidth(); }
    void SetDrawWidth(int pixels) override { m_box.SetDrawWidth(pixels); }
    void PaintPicture(const QImage& picture, double x, double y, double width, double height) override;
    // The pointer leads to the box's own device context; the caller must not delete it or keep it
    // longer than the box.
    draw::DC* GetDC() override { return &m_box.hDC(); }
    double Width() const override { return m_box.Width(); }
    double Height() const override { return m_box.Height(); }
    double TwipsPerPixelX() const override { return draw::kTwipsPerScreenPixel; }
    double TwipsPerPixelY() const override { return draw::kTwipsPerScreenPixel; }
    bool IsPaper() const override { return false; }

private:
    ui::PictureBox& m_box;
};
