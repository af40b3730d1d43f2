#pragma once
// The picture box: a container and a drawing surface. What is drawn stays in its image;
// its coordinates follow its ScaleMode (twips or pixels), also for the controls inside it
// and for its mouse events.
#include "platform/ui/control.h"
#include "platform/ui/surface.h"

#include <QFrame>

#include <initializer_list>

namespace ui {

class PictureBox : public Control, public Container, public Surface {
public:
    PictureBox(Container* parent, const QString& name = {}, int index = -1);
    QString Kind() const override { return QStringLiteral("PictureBox"); }

    // The picture shown in the box (Cls restores it); AutoSize fits the box to it.
    void SetPicture(const QImage& picture);
    bool AutoSize() const { return m_autoSize; }
    void SetAutoSize(bool v);
    void SetBorderStyle(int v) override;
    void SetAppearance(int v) override;
    void SetBackColor(Color c) override;
    void SetForeColor(Color c) override;
    void Move(double left, double top, double width, double height) override;
    using Control::Move;
    void CopyFrom(const Control& other) override;
    // Shows what was drawn, except where the given controls, stacked above the box and
    // painting all of their own area, cover it: they need not be painted again.
    void UpdateUncovered(std::initializer_list<const Control*> above);

    std::function<void()> Resize;
    std::function<void()> Paint;

    // Container.
    QWidget* ClientWidget() const override { return Canvas(); }
    Window* ParentWindow() override { return Control::ParentWindow(); }
    // Controls inside are placed in the surface's scale units (its origin is not applied).
    double UnitTwipsX() const override { return Surface::ScaleX(1, ScaleMode(), vbTwips); }
    double UnitTwipsY() const override { return Surface::ScaleY(1, ScaleMode(), vbTwips); }

protected:
    QFont SurfaceFont() const override { return Font(); }
    Color SurfaceForeColor() const override { return ForeColor(); }
    Color SurfaceBackColor() const override { return BackColor(); }
    bool KeepsMouse() const override { return true; }
    double ScaleX(double px) const override;
    double ScaleY(double px) const override;

private:
    void LayoutCanvas();
    void ApplyFrame();
    QFrame* m_frame;
    bool m_autoSize = false;
};

}  // namespace ui
