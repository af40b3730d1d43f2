#pragma once
// A surface the program draws on: the client area of a window or of a picture box. What is
// drawn is kept in an image (the original's AutoRedraw), so it survives covering and can
// be read back with Point or captured. Coordinates are in the surface's ScaleMode:
// twips (1, the default) or pixels (3).
#include "platform/draw/dc.h"
#include "platform/ui/ui_core.h"

#include <QFont>
#include <QImage>
#include <QString>
#include <QWidget>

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

enum ScaleModeKind { vbUser = 0, vbTwips = 1, vbPoints = 2, vbPixels = 3 };
enum DrawStyleKind { vbSolid = 0, vbDash = 1, vbDot = 2, vbDashDot = 3, vbDashDotDot = 4,
                     vbInvisible = 5, vbInsideSolid = 6 };
enum DrawModeKind { vbBlackness = 1, vbInvert = 6, vbXorPen = 7, vbCopyPen = 13,
                    vbWhiteness = 16 };
// How Line draws: a line, an outlined box, or a filled box (the original's B and BF).
enum LineKind { LinePlain = 0, LineBox = 1, LineBoxFilled = 2 };

class Surface {
 public:
  Surface();
  virtual ~Surface();

  // Scale.
  int ScaleMode() const { return m_scaleMode; }
  void SetScaleMode(int mode);
  // Size of the drawing area in the scale units.
  double ScaleWidth() const;
  double ScaleHeight() const;
  double ScaleX(double value, int fromMode, int toMode) const;
  double ScaleY(double value, int fromMode, int toMode) const;

  // Drawing state.
  bool AutoRedraw() const { return m_autoRedraw; }
  void SetAutoRedraw(bool v) { m_autoRedraw = v; }
  double CurrentX() const { return m_currentX; }
  double CurrentY() const { return m_currentY; }
  void SetCurrentX(double v) { m_currentX = v; }
  void SetCurrentY(double v) { m_currentY = v; }
  int DrawWidth() const { return m_drawWidth; }
  void SetDrawWidth(int v) { m_drawWidth = v < 1 ? 1 : v; }
  int DrawStyle() const { return m_drawStyle; }
  void SetDrawStyle(int v) { m_drawStyle = v; }
  int DrawMode() const { return m_drawMode; }
  void SetDrawMode(int v) { m_drawMode = v; }
  // 0 solid, 1 transparent (the default), as the original's FillStyle.
  int FillStyle() const { return m_fillStyle; }
  void SetFillStyle(int v) { m_fillStyle = v; }
  Color FillColor() const { return m_fillColor; }
  void SetFillColor(Color c) { m_fillColor = c; }
  bool FontTransparent() const { return m_fontTransparent; }
  void SetFontTransparent(bool v) { m_fontTransparent = v; }

  // The picture shown under the drawing; Cls restores it.
  const QImage& Picture() const { return m_picture; }
  void SetPicture(const QImage& picture);
  // What is on the surface now (picture and drawing).
  const QImage& Image() const { return m_image; }
  QImage& ImageRef() { return m_image; }

  // Drawing calls, in scale units. A colour of -1 means the fore colour.
  void Cls();
  void Line(double x1, double y1, double x2, double y2, long long color = -1,
            LineKind kind = LinePlain);
  // Line from CurrentX/CurrentY (the original's Line -(x, y)).
  void LineTo(double x2, double y2, long long color = -1, LineKind kind = LinePlain);
  void Circle(double x, double y, double radius, long long color = -1, double aspect = 1.0);
  void PSet(double x, double y, long long color = -1);
  Color Point(double x, double y) const;
  // Prints text at CurrentX/CurrentY; with newline the next print starts on the next line.
  void Print(const QString& text, bool newline = true);
  double TextWidth(const QString& text) const;
  double TextHeight(const QString& text) const;
  // Draws a picture stretched to the target rectangle; a width or height of -1 keeps the
  // picture's own size. Source rectangle in pixels of the picture (-1: whole picture).
  void PaintPicture(const QImage& picture, double x, double y, double width = -1,
                    double height = -1, double srcX = 0, double srcY = 0, double srcWidth = -1,
                    double srcHeight = -1, unsigned int rop = draw::SRCCOPY);

  // The device context over the surface's image, for the drawing layer's calls. It stays
  // the same object for the surface's life; its picture grows with the surface.
  draw::DC& hDC();

  // Conversions between scale units and pixels of the image.
  double ToPixelX(double v) const;
  double ToPixelY(double v) const;
  double FromPixelX(double px) const;
  double FromPixelY(double px) const;

  // Shows what was drawn.
  void UpdateCanvas();
  CanvasWidget* Canvas() const { return m_canvas; }

 protected:
  virtual QFont SurfaceFont() const = 0;
  virtual Color SurfaceForeColor() const = 0;
  virtual Color SurfaceBackColor() const = 0;
  void AttachCanvas(CanvasWidget* canvas) { m_canvas = canvas; }
  // The canvas changed size: grow the image, keeping what was drawn.
  void CanvasResized();
  friend class CanvasWidget;

 private:
  QColor ResolveColor(long long color) const;
  void Changed();

  draw::Pen CurrentPen(long long color) const;
  void EnsureImage();

  CanvasWidget* m_canvas = nullptr;
  QImage m_image;
  draw::DC m_dc;
  QImage m_picture;
  int m_scaleMode = vbTwips;
  bool m_autoRedraw = false;
  double m_currentX = 0, m_currentY = 0;
  int m_drawWidth = 1, m_drawStyle = vbSolid, m_drawMode = vbCopyPen, m_fillStyle = 1;
  Color m_fillColor = 0;
  bool m_fontTransparent = true;
};

}  // namespace ui
