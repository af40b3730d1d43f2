/*
 * Implements a picture box and a picture button for forms. The box keeps its picture and settings
 * in the control; its widget points back to the control and reads them at each paint, so a setter
 * stores the value and asks for a repaint. The button keeps what it is given for reading back and
 * leaves the drawing to its base class.
 */
#include "platform/ui/element_boxes.h"

#include <QFrame>
#include <QPainter>
#include <QPushButton>

namespace ui {

class ImageBoxWidget : public QFrame {
public:
    explicit ImageBoxWidget(ImageBox* owner) : m_owner(owner) {}

protected:
    void paintEvent(QPaintEvent* e) override
    {
        QFrame::paintEvent(e);
        const QImage& pic = m_owner->m_picture;
        if (pic.isNull())
            return;
        QPainter p(this);
        const QRect area = contentsRect();
        if (m_owner->m_stretch) {
            p.drawImage(area, pic);
            return;
        }
        QSize size = pic.size();
        // Only a picture larger than the area is scaled: 200 x 100 in a 100 x 100 area becomes 100
        // x 50 and is drawn 25 pixels down, while a smaller one keeps its size.
        if (size.width() > area.width() || size.height() > area.height())
            size.scale(area.size(), Qt::KeepAspectRatio);
        const QRect target(area.left() + (area.width() - size.width()) / 2,
                           area.top() + (area.height() - size.height()) / 2, size.width(), size.height());
        p.drawImage(target, pic);
    }

private:
    ImageBox* m_owner;
};

ImageBox::ImageBox(Container* parent, const QString& name, int index)
    : Control(parent, name, index, new ImageBoxWidget(this))
{
    m_widget->setAutoFillBackground(true);
    m_widget->setFocusPolicy(Qt::StrongFocus);
}

void ImageBox::SetPicture(const QImage& picture)
{
    m_picture = picture;
    m_widget->update();
}

void ImageBox::SetStretch(bool v)
{
    m_stretch = v;
    m_widget->update();
}

void ImageBox::SetCanFocused(int v)
{
    m_canFocused = v;
    m_widget->setFocusPolicy(v ? Qt::StrongFocus : Qt::NoFocus);
}

void ImageBox::SetBorderStyle(int v)
{
    Control::SetBorderStyle(v);
    // The cast holds because the constructor gives the control an ImageBoxWidget, which is a
    // QFrame.
    auto* frame = static_cast<QFrame*>(m_widget.data());
    frame->setFrameShape(v == 0 ? QFrame::NoFrame : QFrame::Box);
    frame->setFrameShadow(v == 2 ? QFrame::Sunken : QFrame::Plain);
    frame->setLineWidth(1);
}

// The other control must be an ImageBox, since the cast does not check it. The border goes through
// the setter so that the frame is changed too.
void ImageBox::CopyFrom(const Control& other)
{
    const auto& o = static_cast<const ImageBox&>(other);
    m_picture = o.m_picture;
    m_stretch = o.m_stretch;
    m_mode = o.m_mode;
    SetCanFocused(o.m_canFocused);
    Control::CopyFrom(other);
    SetBorderStyle(o.BorderStyle());
}

IconButton::IconButton(Container* parent, const QString& name, int index) : CommandButton(parent, name, index)
{}

void IconButton::SetPicture(const QImage& picture)
{
    m_picture = picture;
    CommandButton::SetPicture(picture);
}

void IconButton::SetPictureAlignment(int v)
{
    // Qt's button centres an icon without text and puts it left of a caption, which are
    // the two placements the forms ask for; the value is kept for whoever reads it back.
    m_pictureAlignment = v;
}

void IconButton::CopyFrom(const Control& other)
{
    CommandButton::CopyFrom(other);
    const auto& o = static_cast<const IconButton&>(other);
    m_picture = o.m_picture;
    m_pictureAlignment = o.m_pictureAlignment;
}

}  // namespace ui
