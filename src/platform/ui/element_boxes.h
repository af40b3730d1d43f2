#pragma once
// Controls that designed forms show and the intrinsic set lacks: an image box for pictures
// held by records and the picture library, and a push button with an icon beside or over
// its caption.
#include "platform/ui/controls.h"

#include <QImage>

namespace ui {

// A picture box of a form: the picture stretched to the box, or drawn at its own size
// (shrunk to fit, keeping its proportions) in the middle. The box never resizes itself.
class ImageBox : public Control {
public:
    ImageBox(Container* parent, const QString& name = {}, int index = -1);
    QString Kind() const override { return QStringLiteral("ImageBox"); }
    const QImage& Picture() const { return m_picture; }
    void SetPicture(const QImage& picture);
    bool Stretch() const { return m_stretch; }
    void SetStretch(bool v);
    // 1 while a form is designed (the box takes no part in editing), 0 at run time.
    int Mode() const { return m_mode; }
    void SwitchMode(int mode) { m_mode = mode; }
    // 1: the box can take the focus.
    int CanFocused() const { return m_canFocused; }
    void SetCanFocused(int v);
    void SetBorderStyle(int v) override;
    void CopyFrom(const Control& other) override;

protected:
    bool KeepsMouse() const override { return true; }

private:
    friend class ImageBoxWidget;
    QImage m_picture;
    bool m_stretch = false;
    int m_mode = 0, m_canFocused = 1;
};

// Where a button's picture stands: 3 left of the caption, 4 in the middle (over an empty
// caption); other values are kept and shown as 3.
enum PictureAlignmentKind { PictureLeftOfCaption = 3, PictureCentred = 4 };

class IconButton : public CommandButton {
public:
    IconButton(Container* parent, const QString& name = {}, int index = -1);
    QString Kind() const override { return QStringLiteral("IconButton"); }
    const QImage& Picture() const { return m_picture; }
    void SetPicture(const QImage& picture);
    int PictureAlignment() const { return m_pictureAlignment; }
    void SetPictureAlignment(int v);
    void CopyFrom(const Control& other) override;

private:
    QImage m_picture;
    int m_pictureAlignment = PictureLeftOfCaption;
};

}  // namespace ui
