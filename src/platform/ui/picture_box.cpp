#include "platform/ui/picture_box.h"

#include <QRegion>
#include <QResizeEvent>

namespace ui {
namespace {
// The outer frame of the box; the canvas fills what the border leaves.
class PictureFrame : public QFrame {
public:
    // The border and the canvas cover every pixel, so what lies beneath is never painted
    // first (a large box over many controls would repaint them all).
    PictureFrame() { setAttribute(Qt::WA_OpaquePaintEvent); }

    std::function<void()> resized;

protected:
    void resizeEvent(QResizeEvent* e) override
    {
        QFrame::resizeEvent(e);
        if (resized)
            resized();
    }
};
}  // namespace

PictureBox::PictureBox(Container* parent, const QString& name, int index)
    : Control(parent, name, index, new PictureFrame), m_frame(static_cast<QFrame*>(m_widget.data()))
{
    InitColors(vbButtonText, vbButtonFace);
    auto* canvas = new CanvasWidget(this, m_frame);
    canvas->setMouseTracking(true);
    AttachCanvas(canvas);
    // The canvas's mouse events are the box's; its child controls keep their own.
    WatchWidget(canvas);
    static_cast<PictureFrame*>(m_frame)->resized = [this] {
        LayoutCanvas();
        Fire("Resize", Resize);
    };
    SetBorderStyle(1);
    LayoutCanvas();
    Cls();
}

void PictureBox::LayoutCanvas()
{
    if (!Canvas())
        return;
    Canvas()->setGeometry(m_frame->contentsRect());
    // A hidden widget gets its resize event only when shown; drawing may come before that.
    CanvasResized();
}

void PictureBox::SetBorderStyle(int v)
{
    Control::SetBorderStyle(v);
    ApplyFrame();
}

void PictureBox::SetAppearance(int v)
{
    Control::SetAppearance(v);
    ApplyFrame();
}

void PictureBox::ApplyFrame()
{
    // No border; a flat one-pixel line; or the sunken two-pixel border of the 3-D look.
    if (BorderStyle() == 0) {
        m_frame->setFrameStyle(QFrame::NoFrame);
    } else if (Appearance() == 0) {
        m_frame->setFrameStyle(QFrame::Box | QFrame::Plain);
        m_frame->setLineWidth(1);
    } else {
        m_frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        m_frame->setLineWidth(2);
    }
    LayoutCanvas();
}

void PictureBox::Move(double left, double top, double width, double height)
{
    Control::Move(left, top, width, height);
    LayoutCanvas();
}

void PictureBox::SetPicture(const QImage& picture)
{
    if (m_autoSize && !picture.isNull()) {
        const int border = m_frame->frameWidth() * 2;
        const double ux = GetContainer() ? GetContainer()->UnitTwipsX() : 1.0;
        const double uy = GetContainer() ? GetContainer()->UnitTwipsY() : 1.0;
        Move(Left(), Top(), PixelsToTwipsX(picture.width() + border) / ux,
             PixelsToTwipsY(picture.height() + border) / uy);
    }
    Surface::SetPicture(picture);
}

void PictureBox::UpdateUncovered(std::initializer_list<const Control*> above)
{
    QWidget* canvas = Canvas();
    if (!canvas)
        return;
    QWidget* top = canvas->window();
    const QPoint origin = canvas->mapTo(top, QPoint(0, 0));
    QRegion part(canvas->rect());
    for (const Control* c : above) {
        const QWidget* w = c ? c->Widget() : nullptr;
        if (w && w->isVisible() && w->window() == top)
            part -= QRect(w->mapTo(top, QPoint(0, 0)) - origin, w->size());
    }
    canvas->update(part);
}

void PictureBox::SetAutoSize(bool v)
{
    m_autoSize = v;
    if (v && !Picture().isNull())
        SetPicture(Picture());
}

void PictureBox::SetBackColor(Color c)
{
    Control::SetBackColor(c);
    // A new back colour clears the box, as in the original.
    Cls();
}

void PictureBox::SetForeColor(Color c)
{
    Control::SetForeColor(c);
}

double PictureBox::ScaleX(double px) const
{
    return FromPixelX(px - (Canvas() ? Canvas()->x() : 0));
}
double PictureBox::ScaleY(double px) const
{
    return FromPixelY(px - (Canvas() ? Canvas()->y() : 0));
}

void PictureBox::CopyFrom(const Control& other)
{
    const auto& o = static_cast<const PictureBox&>(other);
    SetScaleMode(o.ScaleMode());
    SetAutoRedraw(o.AutoRedraw());
    SetDrawWidth(o.DrawWidth());
    SetDrawStyle(o.DrawStyle());
    SetDrawMode(o.DrawMode());
    SetFillStyle(o.FillStyle());
    SetFillColor(o.FillColor());
    SetFontTransparent(o.FontTransparent());
    m_autoSize = o.m_autoSize;
    Control::CopyFrom(other);
    SetBorderStyle(o.BorderStyle());
    Surface::SetPicture(o.Picture());
    Cls();
}

}  // namespace ui
