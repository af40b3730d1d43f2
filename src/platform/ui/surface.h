#pragma once
// A surface the program draws on: the client area of a window or of a picture box. What is
// drawn is kept in an image (the original's AutoRedraw), so it survives covering and can
// be read back with Point or captured. Coordinates are in the surface's ScaleMode:
// twips (1, the default) or pixels (3).
#include "platform/draw/canvas.h"
#include "platform/draw/dc.h"
#include "platform/ui/ui_core.h"

#include <QFont>
#include <QImage>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>

namespace ui {

class Surface;

// The widget that shows a surface's image.
class CanvasWidget : public QWidget {
public:
    CanvasWidget(Surface* surface, QWidget* parent);
    void Detach() { m_surface = nullptr; }

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    Surface* m_surface;
};

enum ScaleModeKind {
    vbUser = 0,
    vbTwips = 1,
    vbPoints = 2,
    vbPixels = 3,
    vbCharacters = 4,
    vbInches = 5,
    vbMillimeters = 6,
    vbCentimeters = 7
};
enum DrawStyleKind {
    vbSolid = 0,
    vbDash = 1,
    vbDot = 2,
    vbDashDot = 3,
    vbDashDotDot = 4,
    vbInvisible = 5,
    vbInsideSolid = 6
};
enum DrawModeKind { vbBlackness = 1, vbInvert = 6, vbXorPen = 7, vbCopyPen = 13, vbWhiteness = 16 };
// How Line draws: a line, an outlined box, or a filled box (the original's B and BF).
enum LineKind { LinePlain = 0, LineBox = 1, LineBoxFilled = 2 };

// The drawing members are the drawing layer's (draw::Canvas over the surface's image);
// the surface keeps the image the size of the widget and gives the canvas the colours and
// the font of its window or control before each drawing call.
class Surface {
public:
    Surface();
    virtual ~Surface();
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    // Scale: twips (the default), pixels, the other fixed modes, or a user scale.
    int ScaleMode() const { return m_draw.ScaleMode(); }
    void SetScaleMode(int mode) { m_draw.SetScaleMode(mode); }
    double ScaleLeft() const { return m_draw.ScaleLeft(); }
    double ScaleTop() const { return m_draw.ScaleTop(); }
    double ScaleWidth() const { return m_draw.ScaleWidth(); }
    double ScaleHeight() const { return m_draw.ScaleHeight(); }
    void SetScaleLeft(double v) { m_draw.SetScaleLeft(v); }
    void SetScaleTop(double v) { m_draw.SetScaleTop(v); }
    void SetScaleWidth(double v) { m_draw.SetScaleWidth(v); }
    void SetScaleHeight(double v) { m_draw.SetScaleHeight(v); }
    void Scale(double x1, double y1, double x2, double y2) { m_draw.Scale(x1, y1, x2, y2); }
    void ScaleReset() { m_draw.ScaleReset(); }
    double ScaleX(double value, int fromMode, int toMode) const
    {
        return m_draw.ScaleX(value, fromMode, toMode);
    }
    double ScaleY(double value, int fromMode, int toMode) const
    {
        return m_draw.ScaleY(value, fromMode, toMode);
    }

    // Drawing state.
    bool AutoRedraw() const { return m_autoRedraw; }
    void SetAutoRedraw(bool v) { m_autoRedraw = v; }
    double CurrentX() const { return m_draw.CurrentX(); }
    double CurrentY() const { return m_draw.CurrentY(); }
    void SetCurrentX(double v) { m_draw.SetCurrentX(v); }
    void SetCurrentY(double v) { m_draw.SetCurrentY(v); }
    int DrawWidth() const { return m_draw.DrawWidth(); }
    void SetDrawWidth(int v) { m_draw.SetDrawWidth(v); }
    int DrawStyle() const { return m_draw.DrawStyle(); }
    void SetDrawStyle(int v) { m_draw.SetDrawStyle(v); }
    int DrawMode() const { return m_draw.DrawMode(); }
    void SetDrawMode(int v) { m_draw.SetDrawMode(v); }
    // 0 solid, 1 transparent (the default), then the hatches.
    int FillStyle() const { return m_draw.FillStyle(); }
    void SetFillStyle(int v) { m_draw.SetFillStyle(v); }
    Color FillColor() const { return m_draw.FillColor(); }
    void SetFillColor(Color c) { m_draw.SetFillColor(c); }
    bool FontTransparent() const { return m_draw.FontTransparent(); }
    void SetFontTransparent(bool v) { m_draw.SetFontTransparent(v); }

    // The picture shown under the drawing; Cls restores it.
    const QImage& Picture() const { return m_picture; }
    void SetPicture(const QImage& picture);
    // What is on the surface now (picture and drawing).
    const QImage& Image() const
    {
        Materialize();
        return m_image;
    }
    QImage& ImageRef()
    {
        Materialize();
        Touch();
        return m_image;
    }

    // Drawing calls, in scale units. A colour of -1 means the fore colour.
    void Cls();
    void Line(double x1, double y1, double x2, double y2, long long color = -1, LineKind kind = LinePlain);
    // Line from CurrentX/CurrentY (the original's Line -(x, y)).
    void LineTo(double x2, double y2, long long color = -1, LineKind kind = LinePlain);
    // Circle, ellipse (aspect = height / width) or arc; start and end in radians, negative
    // ones also draw their radius; both absent (-10) draw the whole shape.
    void Circle(double x, double y, double radius, long long color = -1, double start = -10, double end = -10,
                double aspect = 1.0);
    void PSet(double x, double y, long long color = -1);
    // The colour at a point; -1 (0xFFFFFFFF) outside.
    Color Point(double x, double y) const;
    // Prints text at CurrentX/CurrentY; with newline the next print starts on the next line.
    void Print(const QString& text, bool newline = true);
    double TextWidth(const QString& text) const;
    double TextHeight(const QString& text) const;
    // Draws a picture stretched to the target rectangle (with the device context's stretch
    // mode); a width or height of -1 keeps the picture's own size. Source rectangle in pixels
    // of the picture (-1: the rest).
    void PaintPicture(const QImage& picture, double x, double y, double width = -1, double height = -1,
                      int srcX = 0, int srcY = 0, int srcWidth = -1, int srcHeight = -1,
                      unsigned int rop = draw::SRCCOPY);

    // The device context over the surface's image, for the drawing layer's calls. It stays
    // the same object for the surface's life; its picture follows the surface's size.
    draw::DC& hDC();
    // The drawing layer's surface object itself.
    draw::Canvas& DrawCanvas()
    {
        Materialize();
        Touch();
        return m_draw;
    }

    // Conversions between scale units and pixels of the image.
    double ToPixelX(double v) const { return m_draw.ToPixelX(v); }
    double ToPixelY(double v) const { return m_draw.ToPixelY(v); }
    double FromPixelX(double px) const { return m_draw.FromPixelX(px); }
    double FromPixelY(double px) const { return m_draw.FromPixelY(px); }

    // Shows what was drawn.
    void UpdateCanvas();

    // Changes whenever what the surface shows may have changed: drawn on, cleared, given a
    // picture or a size, or its image or device context handed out for drawing. No two
    // surfaces ever share a stamp, so one seen on a surface means it is unchanged since.
    uint64_t Stamp() const { return m_stamp; }
    CanvasWidget* Canvas() const { return m_canvas.data(); }

protected:
    virtual QFont SurfaceFont() const = 0;
    virtual Color SurfaceForeColor() const = 0;
    virtual Color SurfaceBackColor() const = 0;
    void AttachCanvas(CanvasWidget* canvas)
    {
        m_canvas = canvas;
        m_updateAsked = false;
    }
    // The canvas changed size: the image follows, keeping what was drawn where it still fits.
    // The image is made again only when it is next used (drawn on, read or shown), so a
    // window laid out several times before that pays for one image.
    void CanvasResized();
    friend class CanvasWidget;

private:
    // The canvas of the drawing layer, told the surface's colours and font before drawing.
    class Drawer : public draw::Canvas {
    public:
        explicit Drawer(Surface* s) : draw::Canvas(&s->m_dc), m_surface(s) {}

        // The size the image will have, before it is made again.
        QSize PixelSize() const override
        {
            return m_surface->m_stale ? m_surface->m_want : draw::Canvas::PixelSize();
        }

    protected:
        void BeforeDrawing() override { m_surface->Sync(); }

    private:
        Surface* m_surface;
    };
    void Sync();
    void SyncConst() const;
    void Changed();
    void Touch();
    // Makes the image the size it waits for: filled with the back colour, with what the
    // old image (or, before any image, the picture) holds inside every size it went through.
    void Materialize() const
    {
        if (m_stale)
            const_cast<Surface*>(this)->MakeImage();
    }
    void MakeImage();
    // The image waits for size `size` from now on, the area outside `size` given up.
    void Await(QSize size);

    // The widget goes with its parent window, which may close before the surface does.
    QPointer<CanvasWidget> m_canvas;
    QImage m_image;
    QImage m_picture;
    draw::DC m_dc;
    mutable Drawer m_draw{this};
    bool m_autoRedraw = false;
    // An update of the canvas is asked and not yet painted.
    bool m_updateAsked = false;
    // While stale, the image is not yet the size m_want; m_kept is the part of it (from the
    // top left) that survives, m_staleColor the colour the rest is filled with.
    bool m_stale = false;
    QSize m_want;
    QSize m_kept;
    Color m_staleColor = 0;
    uint64_t m_stamp = 0;
};

}  // namespace ui
