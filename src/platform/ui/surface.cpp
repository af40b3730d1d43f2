#include "platform/ui/surface.h"

#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>

#include <cmath>

#include <sys/mman.h>

namespace ui {

namespace {

// Images from this size on come with all their memory mapped in at once: a new image is
// filled whole straight away, and taking its pages one fault at a time costs more.
constexpr size_t kMappedImageBytes = 256 * 1024;

struct MappedBytes {
    void* at;
    size_t size;
};

QImage NewImage(QSize size)
{
    if (size.isEmpty())
        return QImage(size, QImage::Format_RGB32);
    const qsizetype perLine = qsizetype(size.width()) * 4;
    const size_t bytes = size_t(perLine) * size_t(size.height());
    if (bytes < kMappedImageBytes)
        return QImage(size, QImage::Format_RGB32);
    void* at =
        mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
    if (at == MAP_FAILED)
        return QImage(size, QImage::Format_RGB32);
    auto* mapped = new MappedBytes{at, bytes};
    return QImage(
        static_cast<uchar*>(at), size.width(), size.height(), perLine, QImage::Format_RGB32,
        [](void* info) {
            auto* m = static_cast<MappedBytes*>(info);
            munmap(m->at, m->size);
            delete m;
        },
        mapped);
}

}  // namespace

CanvasWidget::CanvasWidget(Surface* surface, QWidget* parent) : QWidget(parent), m_surface(surface)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CanvasWidget::paintEvent(QPaintEvent* e)
{
    if (!m_surface)
        return;
    m_surface->m_updateAsked = false;
    QPainter p(this);
    // Nothing on it but its colour (never drawn on, or cleared): painted as that colour, and
    // its image waits until something is drawn or read. A window's surface is mostly this.
    if (m_surface->m_stale && m_surface->m_kept.isEmpty()) {
        QColor back = ToQColor(m_surface->m_staleColor);
        back.setAlpha(255);
        p.fillRect(e->rect(), back);
        return;
    }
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
    Touch();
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
    if (!m_stale && !m_image.isNull() && m_image.size() == want)
        return;
    Await(want);
}

void Surface::Await(QSize size)
{
    Touch();
    const Color back = SurfaceBackColor();
    // Every part the sizes gave up is filled with the back colour of its time.
    if (m_stale && back != m_staleColor)
        MakeImage();
    if (!m_stale) {
        m_stale = true;
        m_staleColor = back;
        m_kept = m_image.isNull() ? m_picture.size() : m_image.size();
    }
    m_want = size;
    m_kept = m_kept.boundedTo(size);
}

void Surface::MakeImage()
{
    m_stale = false;
    if (!m_image.isNull() && m_image.size() == m_want) {
        // The same size: only the parts given up are filled, in place.
        if (m_kept == m_want)
            return;
        const QColor back = ToQColor(m_staleColor);
        if (m_kept.isEmpty()) {
            m_image.fill(back);
        } else {
            QPainter p(&m_image);
            p.fillRect(QRect(m_kept.width(), 0, m_want.width() - m_kept.width(), m_want.height()), back);
            p.fillRect(QRect(0, m_kept.height(), m_kept.width(), m_want.height() - m_kept.height()), back);
        }
        m_dc.SelectImage(&m_image);
        return;
    }
    const QImage& from = m_image.isNull() ? m_picture : m_image;
    QImage sized = NewImage(m_want);
    sized.fill(ToQColor(m_staleColor));
    if (!from.isNull() && !m_kept.isEmpty()) {
        QPainter p(&sized);
        p.drawImage(QPoint(0, 0), from, QRect(QPoint(0, 0), m_kept));
    }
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
    if (m_image.isNull() && !m_stale)
        CanvasResized();
    Materialize();
    SyncConst();
}

draw::DC& Surface::hDC()
{
    Sync();
    Touch();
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
    if (m_canvas && m_picture.isNull() && !m_dc.HasClip() && !m_dc.GetRecording()) {
        // All of it the back colour: the image can wait for its next use.
        m_want = m_stale            ? m_want
                 : m_image.isNull() ? m_canvas->size().expandedTo(QSize(1, 1))
                                    : m_image.size();
        m_stale = true;
        m_kept = QSize(0, 0);
        m_staleColor = SurfaceBackColor();
        m_draw.SetCurrentX(m_draw.ScaleLeft());
        m_draw.SetCurrentY(m_draw.ScaleTop());
        Changed();
        return;
    }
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
    Materialize();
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
    Touch();
    UpdateCanvas();
}

void Surface::Touch()
{
    static uint64_t stamps = 0;
    m_stamp = ++stamps;
}

void Surface::UpdateCanvas()
{
    // Each drawing call asks for the whole canvas: one ask stands until it is painted.
    if (m_canvas && !m_updateAsked) {
        m_updateAsked = true;
        m_canvas->update();
    }
}

}  // namespace ui
