#include "platform/ui/surface.h"

#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>

#include <cmath>

namespace ui {

CanvasWidget::CanvasWidget(Surface* surface, QWidget* parent)
    : QWidget(parent), m_surface(surface) {
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void CanvasWidget::paintEvent(QPaintEvent* e) {
  if (!m_surface) return;
  QPainter p(this);
  p.drawImage(e->rect().topLeft(), m_surface->Image(), e->rect());
}

void CanvasWidget::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  if (m_surface) m_surface->CanvasResized();
}

Surface::Surface() {
  // System colours drawn through the device context come from the application palette.
  static const bool resolverSet = [] {
    draw::SetSystemColorResolver([](draw::ColorRef c) { return ToQColor(Color(c)); });
    return true;
  }();
  (void)resolverSet;
  m_dc.SelectImage(&m_image);
}
Surface::~Surface() {
  if (m_canvas) m_canvas->Detach();
}

void Surface::SetScaleMode(int mode) {
  if (mode == vbTwips || mode == vbPixels) m_scaleMode = mode;
}

double Surface::ToPixelX(double v) const { return m_scaleMode == vbPixels ? v : v / TwipsPerPixelX; }
double Surface::ToPixelY(double v) const { return m_scaleMode == vbPixels ? v : v / TwipsPerPixelY; }
double Surface::FromPixelX(double px) const {
  return m_scaleMode == vbPixels ? px : px * TwipsPerPixelX;
}
double Surface::FromPixelY(double px) const {
  return m_scaleMode == vbPixels ? px : px * TwipsPerPixelY;
}

double Surface::ScaleWidth() const { return m_canvas ? FromPixelX(m_canvas->width()) : 0; }
double Surface::ScaleHeight() const { return m_canvas ? FromPixelY(m_canvas->height()) : 0; }

double Surface::ScaleX(double value, int fromMode, int toMode) const {
  const double twips = fromMode == vbPixels ? value * TwipsPerPixelX : value;
  return toMode == vbPixels ? twips / TwipsPerPixelX : twips;
}
double Surface::ScaleY(double value, int fromMode, int toMode) const {
  const double twips = fromMode == vbPixels ? value * TwipsPerPixelY : value;
  return toMode == vbPixels ? twips / TwipsPerPixelY : twips;
}

void Surface::CanvasResized() {
  if (!m_canvas) return;
  const QSize want = m_canvas->size().expandedTo(QSize(1, 1));
  if (!m_image.isNull() && m_image.width() >= want.width() && m_image.height() >= want.height())
    return;
  // Grow only, so a shrink and a grow back keep what was drawn, as the original's
  // persistent image does.
  QSize size = want;
  if (!m_image.isNull()) size = size.expandedTo(m_image.size());
  QImage grown(size, QImage::Format_RGB32);
  grown.fill(ToQColor(SurfaceBackColor()));
  QPainter p(&grown);
  if (!m_image.isNull())
    p.drawImage(0, 0, m_image);
  else if (!m_picture.isNull())
    p.drawImage(0, 0, m_picture);
  p.end();
  m_image = grown;
  m_dc.SelectImage(&m_image);
}

void Surface::SetPicture(const QImage& picture) {
  m_picture = picture;
  EnsureImage();
  if (m_image.isNull()) return;
  if (!m_picture.isNull()) m_dc.DrawImage(0, 0, m_picture);
  Changed();
}

void Surface::Cls() {
  EnsureImage();
  if (!m_image.isNull()) {
    m_dc.FillRect(draw::Rect{0, 0, m_image.width(), m_image.height()},
                  draw::CreateSolidBrush(draw::FromQColor(ToQColor(SurfaceBackColor()))));
    if (!m_picture.isNull()) m_dc.DrawImage(0, 0, m_picture);
  }
  m_currentX = 0;
  m_currentY = 0;
  Changed();
}

QColor Surface::ResolveColor(long long color) const {
  return ToQColor(color < 0 ? SurfaceForeColor() : Color(color));
}

draw::DC& Surface::hDC() {
  EnsureImage();
  return m_dc;
}

void Surface::EnsureImage() {
  if (m_image.isNull()) CanvasResized();
}

namespace {
draw::ColorRef Resolved(const QColor& c) { return draw::FromQColor(c); }
}  // namespace

draw::Pen Surface::CurrentPen(long long color) const {
  // The draw styles are the pen styles of the device context, number for number.
  const int style = m_drawStyle >= draw::PS_SOLID && m_drawStyle <= draw::PS_INSIDEFRAME
                        ? m_drawStyle
                        : draw::PS_SOLID;
  return draw::CreatePen(style, m_drawWidth, Resolved(ResolveColor(color)));
}

void Surface::Line(double x1, double y1, double x2, double y2, long long color, LineKind kind) {
  EnsureImage();
  const int px1 = int(std::lround(ToPixelX(x1))), py1 = int(std::lround(ToPixelY(y1)));
  const int px2 = int(std::lround(ToPixelX(x2))), py2 = int(std::lround(ToPixelY(y2)));
  // The draw modes are the binary raster operations, number for number.
  m_dc.SetROP2(m_drawMode);
  if (kind == LineBoxFilled) {
    // A filled box covers both corners.
    m_dc.FillRect(draw::Rect{std::min(px1, px2), std::min(py1, py2), std::max(px1, px2) + 1,
                             std::max(py1, py2) + 1},
                  draw::CreateSolidBrush(Resolved(ResolveColor(color))));
  } else if (kind == LineBox) {
    m_dc.SelectPen(CurrentPen(color));
    m_dc.SelectBrush(m_fillStyle == 0 ? draw::CreateSolidBrush(Resolved(ToQColor(m_fillColor)))
                                      : draw::NullBrush());
    m_dc.Rectangle(std::min(px1, px2), std::min(py1, py2), std::max(px1, px2) + 1,
                   std::max(py1, py2) + 1);
  } else if (px1 == px2 && py1 == py2) {
    m_dc.SetPixel(px1, py1, Resolved(ResolveColor(color)));
  } else {
    m_dc.SelectPen(CurrentPen(color));
    m_dc.MoveTo(px1, py1);
    m_dc.LineTo(px2, py2);
  }
  m_dc.SetROP2(draw::R2_COPYPEN);
  m_currentX = x2;
  m_currentY = y2;
  Changed();
}

void Surface::LineTo(double x2, double y2, long long color, LineKind kind) {
  Line(m_currentX, m_currentY, x2, y2, color, kind);
}

void Surface::Circle(double x, double y, double radius, long long color, double aspect) {
  EnsureImage();
  // The radius follows the longer axis: with an aspect above 1 it is the vertical one.
  double rx = ToPixelX(radius), ry = ToPixelY(radius);
  if (aspect > 1.0)
    rx = ry / aspect;
  else
    ry = rx * aspect;
  const double cx = ToPixelX(x), cy = ToPixelY(y);
  m_dc.SetROP2(m_drawMode);
  m_dc.SelectPen(CurrentPen(color));
  m_dc.SelectBrush(m_fillStyle == 0 ? draw::CreateSolidBrush(Resolved(ToQColor(m_fillColor)))
                                    : draw::NullBrush());
  m_dc.Ellipse(int(std::lround(cx - rx)), int(std::lround(cy - ry)), int(std::lround(cx + rx)) + 1,
               int(std::lround(cy + ry)) + 1);
  m_dc.SetROP2(draw::R2_COPYPEN);
  m_currentX = x;
  m_currentY = y;
  Changed();
}

void Surface::PSet(double x, double y, long long color) {
  EnsureImage();
  const int px = int(std::floor(ToPixelX(x))), py = int(std::floor(ToPixelY(y)));
  const draw::ColorRef c = Resolved(ResolveColor(color));
  if (m_drawWidth <= 1) {
    m_dc.SetPixel(px, py, c);
  } else {
    const int half = m_drawWidth / 2;
    m_dc.FillRect(draw::Rect{px - half, py - half, px - half + m_drawWidth, py - half + m_drawWidth},
                  draw::CreateSolidBrush(c));
  }
  m_currentX = x;
  m_currentY = y;
  Changed();
}

Color Surface::Point(double x, double y) const {
  const int px = int(std::floor(ToPixelX(x))), py = int(std::floor(ToPixelY(y)));
  return m_dc.GetPixel(px, py);  // CLR_INVALID (-1) outside
}

void Surface::Print(const QString& text, bool newline) {
  EnsureImage();
  m_dc.SelectFont(draw::FromQFont(SurfaceFont()));
  m_dc.SetTextColor(Resolved(ToQColor(SurfaceForeColor())));
  m_dc.SetBkColor(Resolved(ToQColor(SurfaceBackColor())));
  m_dc.SetBkMode(m_fontTransparent ? draw::TRANSPARENT : draw::OPAQUE);
  m_dc.SetTextAlign(draw::TA_LEFT | draw::TA_TOP);
  const int lineHeight = m_dc.GetTextMetrics().height;
  const QStringList lines = text.split(QLatin1Char('\n'));
  for (int i = 0; i < lines.size(); ++i) {
    QString line = lines[i];
    if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
    const int px = int(std::lround(ToPixelX(m_currentX)));
    const int py = int(std::lround(ToPixelY(m_currentY)));
    if (!line.isEmpty()) m_dc.TextOut(px, py, line);
    const bool last = i == lines.size() - 1;
    if (last && !newline) {
      m_currentX += FromPixelX(m_dc.GetTextExtent(line).width());
    } else {
      m_currentX = 0;
      m_currentY += FromPixelY(lineHeight);
    }
  }
  Changed();
}

double Surface::TextWidth(const QString& text) const {
  draw::DC measure;
  measure.SelectFont(draw::FromQFont(SurfaceFont()));
  int widest = 0;
  for (const QString& line : text.split(QLatin1Char('\n')))
    widest = std::max(widest, measure.GetTextExtent(line).width());
  return FromPixelX(widest);
}

double Surface::TextHeight(const QString& text) const {
  draw::DC measure;
  measure.SelectFont(draw::FromQFont(SurfaceFont()));
  return FromPixelY(measure.GetTextMetrics().height * (text.count(QLatin1Char('\n')) + 1));
}

void Surface::PaintPicture(const QImage& picture, double x, double y, double width, double height,
                           double srcX, double srcY, double srcWidth, double srcHeight,
                           unsigned int rop) {
  if (picture.isNull()) return;
  EnsureImage();
  const int sx = int(srcX), sy = int(srcY);
  const int sw = srcWidth < 0 ? picture.width() - sx : int(srcWidth);
  const int sh = srcHeight < 0 ? picture.height() - sy : int(srcHeight);
  const int dw = width < 0 ? sw : int(std::lround(ToPixelX(width)));
  const int dh = height < 0 ? sh : int(std::lround(ToPixelY(height)));
  m_dc.SetStretchBltMode(draw::HALFTONE);
  m_dc.StretchImage(int(std::lround(ToPixelX(x))), int(std::lround(ToPixelY(y))), dw, dh, picture,
                    sx, sy, sw, sh, rop);
  Changed();
}

void Surface::Changed() { UpdateCanvas(); }

void Surface::UpdateCanvas() {
  if (m_canvas) m_canvas->update();
}

}  // namespace ui
