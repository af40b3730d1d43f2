#include "platform/ui/surface.h"

#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>

#include <cmath>

namespace ui {

CanvasWidget::CanvasWidget(Surface* surface, QWidget* parent) : QWidget(parent), m_surface(surface)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CanvasWidget::paintEvent(QPaintEvent* e)
{
    if (!m_surface)
        return;
    QPainter p(this);
    p.drawImage(e->rect().topLeft(), m_surface->Image(), e->rect());
}

void CanvasWidget::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    if (m_surface)
        m_surface->CanvasResized();
}

Surface::Surface()
{
    // System colours drawn through the device context come from the application palette.
    static const bool resolverSet = [] {
        draw::SetSystemColorResolver([](draw::ColorRef c) { return ToQColor(Color(c)); });
        return true;
    }();
    (void)resolverSet;
    m_dc.SelectImage(&m_image);
}

Surface::~Surface()
{
    if (m_canvas)
        m_canvas->Detach();
    m_dc.SelectImage(nullptr);
}

void Surface::CanvasResized()
{
    if (!m_canvas)
        return;
    const QSize want = m_canvas->size().expandedTo(QSize(1, 1));
    if (!m_image.isNull() && m_image.size() == want)
        return;
    QImage sized(want, QImage::Format_RGB32);
    sized.fill(ToQColor(SurfaceBackColor()));
    QPainter p(&sized);
    if (!m_image.isNull())
        p.drawImage(0, 0, m_image);
    else if (!m_picture.isNull())
        p.drawImage(0, 0, m_picture);
    p.end();
    m_image = sized;
    m_dc.SelectImage(&m_image);
}

void Surface::SyncConst() const
{
    m_draw.SetForeColor(SurfaceForeColor());
    m_draw.SetBackColor(SurfaceBackColor());
    m_draw.FontRef() = draw::FromQFont(SurfaceFont());
}

void Surface::Sync()
{
    if (m_image.isNull())
        CanvasResized();
    SyncConst();
}

draw::DC& Surface::hDC()
{
    Sync();
    return m_dc;
}

void Surface::SetPicture(const QImage& picture)
{
    m_picture = picture;
    Sync();
    if (!m_image.isNull() && !m_picture.isNull())
        m_dc.DrawImage(0, 0, m_picture);
    Changed();
}

void Surface::Cls()
{
    m_draw.Cls();
    if (!m_picture.isNull())
        m_dc.DrawImage(0, 0, m_picture);
    Changed();
}

void Surface::Line(double x1, double y1, double x2, double y2, long long color, LineKind kind)
{
    static const draw::LineKind kinds[] = {draw::LineKind::Plain, draw::LineKind::Box,
                                           draw::LineKind::BoxFilled};
    m_draw.Line(x1, y1, x2, y2, color, kinds[kind >= 0 && kind <= 2 ? kind : 0]);
    Changed();
}

void Surface::LineTo(double x2, double y2, long long color, LineKind kind)
{
    Line(CurrentX(), CurrentY(), x2, y2, color, kind);
}

void Surface::Circle(double x, double y, double radius, long long color, double start, double end,
                     double aspect)
{
    m_draw.Circle(x, y, radius, color, start, end, aspect);
    Changed();
}

void Surface::PSet(double x, double y, long long color)
{
    m_draw.PSet(x, y, color);
    Changed();
}

Color Surface::Point(double x, double y) const
{
    return m_draw.Point(x, y);
}

void Surface::Print(const QString& text, bool newline)
{
    m_draw.Print(text, newline);
    Changed();
}

double Surface::TextWidth(const QString& text) const
{
    SyncConst();
    return m_draw.TextWidth(text);
}

double Surface::TextHeight(const QString& text) const
{
    SyncConst();
    return m_draw.TextHeight(text);
}

void Surface::PaintPicture(const QImage& picture, double x, double y, double width, double height, int srcX,
                           int srcY, int srcWidth, int srcHeight, unsigned int rop)
{
    m_draw.PaintPicture(picture, x, y, width, height, srcX, srcY, srcWidth, srcHeight, rop);
    Changed();
}

void Surface::Changed()
{
    UpdateCanvas();
}

void Surface::UpdateCanvas()
{
    if (m_canvas)
        m_canvas->update();
}

}  // namespace ui
