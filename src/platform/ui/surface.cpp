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

Surface::Surface() = default;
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
}

void Surface::SetPicture(const QImage& picture) {
  m_picture = picture;
  if (m_image.isNull()) CanvasResized();
  if (m_image.isNull()) return;
  QPainter p(&m_image);
  if (!m_picture.isNull()) p.drawImage(0, 0, m_picture);
  p.end();
  Changed();
}

void Surface::Cls() {
  if (m_image.isNull()) CanvasResized();
  if (!m_image.isNull()) {
    m_image.fill(ToQColor(SurfaceBackColor()));
    if (!m_picture.isNull()) {
      QPainter p(&m_image);
      p.drawImage(0, 0, m_picture);
    }
  }
  m_currentX = 0;
  m_currentY = 0;
  Changed();
}

QColor Surface::ResolveColor(long long color) const {
  return ToQColor(color < 0 ? SurfaceForeColor() : Color(color));
}

namespace {
Qt::PenStyle PenStyleFor(int drawStyle) {
  static const Qt::PenStyle styles[] = {Qt::SolidLine,   Qt::DashLine,       Qt::DotLine,
                                        Qt::DashDotLine, Qt::DashDotDotLine, Qt::NoPen,
                                        Qt::SolidLine};
  return drawStyle >= 0 && drawStyle < 7 ? styles[drawStyle] : Qt::SolidLine;
}
QPainter::CompositionMode ModeFor(int drawMode) {
  if (drawMode == vbInvert || drawMode == vbXorPen) return QPainter::RasterOp_SourceXorDestination;
  return QPainter::CompositionMode_SourceOver;
}
}  // namespace

void Surface::Line(double x1, double y1, double x2, double y2, long long color, LineKind kind) {
  if (m_image.isNull()) CanvasResized();
  if (m_image.isNull()) return;
  QPainter p(&m_image);
  p.setCompositionMode(ModeFor(m_drawMode));
  QColor c = ResolveColor(color);
  if (m_drawMode == vbInvert) c = Qt::white;
  QPen pen(c, m_drawWidth, PenStyleFor(m_drawStyle));
  pen.setCapStyle(Qt::SquareCap);
  pen.setJoinStyle(Qt::MiterJoin);
  const double px1 = ToPixelX(x1), py1 = ToPixelY(y1), px2 = ToPixelX(x2), py2 = ToPixelY(y2);
  if (kind == LinePlain) {
    pen.setCapStyle(Qt::FlatCap);
    p.setPen(pen);
    if (m_drawWidth == 1 && px1 == px2 && py1 == py2)
      p.drawPoint(QPointF(px1, py1));
    else
      p.drawLine(QPointF(px1, py1), QPointF(px2, py2));
  } else {
    const QRectF r = QRectF(QPointF(px1, py1), QPointF(px2, py2)).normalized();
    if (kind == LineBoxFilled) {
      // A filled box covers both corners, as the original's BF does.
      p.fillRect(QRectF(r.left(), r.top(), r.width() + 1, r.height() + 1), c);
    } else {
      p.setPen(pen);
      p.setBrush(m_fillStyle == 0 ? QBrush(ToQColor(m_fillColor)) : QBrush(Qt::NoBrush));
      p.drawRect(r);
    }
  }
  p.end();
  m_currentX = x2;
  m_currentY = y2;
  Changed();
}

void Surface::LineTo(double x2, double y2, long long color, LineKind kind) {
  Line(m_currentX, m_currentY, x2, y2, color, kind);
}

void Surface::Circle(double x, double y, double radius, long long color, double aspect) {
  if (m_image.isNull()) CanvasResized();
  if (m_image.isNull()) return;
  QPainter p(&m_image);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(QPen(ResolveColor(color), m_drawWidth, PenStyleFor(m_drawStyle)));
  p.setBrush(m_fillStyle == 0 ? QBrush(ToQColor(m_fillColor)) : QBrush(Qt::NoBrush));
  // The radius follows the longer axis: with an aspect above 1 it is the vertical one.
  double rx = ToPixelX(radius), ry = ToPixelY(radius);
  if (aspect > 1.0)
    rx = ry / aspect;
  else
    ry = rx * aspect;
  p.drawEllipse(QPointF(ToPixelX(x), ToPixelY(y)), rx, ry);
  p.end();
  m_currentX = x;
  m_currentY = y;
  Changed();
}

void Surface::PSet(double x, double y, long long color) {
  if (m_image.isNull()) CanvasResized();
  const int px = int(std::floor(ToPixelX(x))), py = int(std::floor(ToPixelY(y)));
  if (m_drawWidth <= 1) {
    if (m_image.valid(px, py)) m_image.setPixelColor(px, py, ResolveColor(color));
  } else {
    QPainter p(&m_image);
    p.fillRect(QRectF(px - m_drawWidth / 2.0, py - m_drawWidth / 2.0, m_drawWidth, m_drawWidth),
               ResolveColor(color));
  }
  m_currentX = x;
  m_currentY = y;
  Changed();
}

Color Surface::Point(double x, double y) const {
  const int px = int(std::floor(ToPixelX(x))), py = int(std::floor(ToPixelY(y)));
  if (m_image.isNull() || !m_image.valid(px, py)) return Color(0xFFFFFFFFu);  // -1: outside
  return FromQColor(m_image.pixelColor(px, py));
}

void Surface::Print(const QString& text, bool newline) {
  if (m_image.isNull()) CanvasResized();
  const QFont font = SurfaceFont();
  QFontMetricsF fm(font);
  const QStringList lines = text.split(QLatin1Char('\n'));
  QPainter p;
  if (!m_image.isNull()) {
    p.begin(&m_image);
    p.setFont(font);
    p.setPen(ToQColor(SurfaceForeColor()));
  }
  for (int i = 0; i < lines.size(); ++i) {
    QString line = lines[i];
    if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
    const double px = ToPixelX(m_currentX), py = ToPixelY(m_currentY);
    if (p.isActive()) {
      if (!m_fontTransparent)
        p.fillRect(QRectF(px, py, fm.horizontalAdvance(line), fm.height()),
                   ToQColor(SurfaceBackColor()));
      p.drawText(QPointF(px, py + fm.ascent()), line);
    }
    const bool last = i == lines.size() - 1;
    if (last && !newline) {
      m_currentX += FromPixelX(fm.horizontalAdvance(line));
    } else {
      m_currentX = 0;
      m_currentY += FromPixelY(fm.height());
    }
  }
  if (p.isActive()) p.end();
  Changed();
}

double Surface::TextWidth(const QString& text) const {
  QFontMetricsF fm(SurfaceFont());
  double widest = 0;
  for (const QString& line : text.split(QLatin1Char('\n')))
    widest = std::max(widest, fm.horizontalAdvance(line));
  return FromPixelX(widest);
}

double Surface::TextHeight(const QString& text) const {
  QFontMetricsF fm(SurfaceFont());
  return FromPixelY(fm.height() * (text.count(QLatin1Char('\n')) + 1));
}

void Surface::PaintPicture(const QImage& picture, double x, double y, double width, double height,
                           double srcX, double srcY, double srcWidth, double srcHeight,
                           bool smooth) {
  if (picture.isNull()) return;
  if (m_image.isNull()) CanvasResized();
  if (m_image.isNull()) return;
  const QRectF src(srcX, srcY, srcWidth < 0 ? picture.width() - srcX : srcWidth,
                   srcHeight < 0 ? picture.height() - srcY : srcHeight);
  const QRectF dst(ToPixelX(x), ToPixelY(y), width < 0 ? src.width() : ToPixelX(width),
                   height < 0 ? src.height() : ToPixelY(height));
  QPainter p(&m_image);
  p.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
  p.drawImage(dst, picture, src);
  p.end();
  Changed();
}

void Surface::Changed() { UpdateCanvas(); }

void Surface::UpdateCanvas() {
  if (m_canvas) m_canvas->update();
}

}  // namespace ui
