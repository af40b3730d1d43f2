// A picture box as a report surface: the renderer's font and colours become the box's own,
// and what is drawn lands on the box in screen pixels.
#include "common/param_string.h"
#include "platform/draw/recording.h"
#include "platform/ui/picture_box.h"
#include "platform/ui/window.h"
#include "reports/figures.h"
#include "reports/text_drawing.h"
#include "windows/reports/picture_box_surface.h"
#include "support/shown_window.h"

#include <gtest/gtest.h>

namespace {

// Draws a text element and a figure through a picture box wrapped as a report surface. The result
// is then checked from three sides: the box's own font and colour properties, the primitives taken
// down by a recording, and the picture the box holds. The form supplies a borderless white box of
// known size, so the twip positions passed to the drawing calls give predictable pixels.
class SurfaceForm : public ui::Window {
public:
    SurfaceForm() : ui::Window("SurfaceForm")
    {
        Move(0, 0, 6000, 4500);
        Pic.SetBorderStyle(0);
        Pic.Move(0, 0, 4500, 3000);  // 300 x 200 pixels
        Pic.SetBackColor(ui::RGB(255, 255, 255));
        Pic.SetAutoRedraw(true);
    }
    ui::PictureBox Pic{this, "Pic"};
};

using PictureBoxSurfaceTest = ShownWindowTest<SurfaceForm>;

TEST_F(PictureBoxSurfaceTest, TextAndFiguresLandOnTheBoxInItsOwnFontAndColours)
{
    ResetReportText();
    PictureBoxSurface surface(form.Pic);
    draw::Recording rec;
    form.Pic.hDC().SetRecording(&rec);
    QString pars;
    SetPar(pars, QStringLiteral("font"), QStringLiteral("True\rFalse\rDejaVu Sans\r12"));
    SetPar(pars, QStringLiteral("linespace"), QStringLiteral("1"));
    DrawTextElement(surface, pars, 300, 150, 4000, 1000, QStringLiteral("On the box"), 0,
                    draw::RGB(200, 0, 0), false);
    QString fig;
    SetPar(fig, QStringLiteral("fig_i"), QStringLiteral("1"));
    SetPar(fig, QStringLiteral("bkcol"), QString::number(draw::RGB(0, 0, 255)));
    // Covers 1500 to 3000 across and 1500 to 2250 down, so the point read back later at (2000,
    // 1800) lies inside the fill.
    DrawFigure(surface, 1500, 1500, 1500, 750, fig);
    // The recording is a local while the form belongs to the fixture, so it is detached before it
    // goes out of scope.
    form.Pic.hDC().SetRecording(nullptr);

    EXPECT_TRUE(form.Pic.Font().bold());
    EXPECT_EQ(form.Pic.Font().pointSizeF(), 12);
    EXPECT_EQ(form.Pic.ForeColor(), draw::RGB(200, 0, 0));
    const draw::Primitive* text = rec.FindText("On the box");
    ASSERT_NE(text, nullptr);
    // 300 / 15 = 20 pixels across and 150 / 15 = 10 down.
    EXPECT_EQ(text->rect.topLeft(), QPoint(20, 10));
    EXPECT_EQ(text->color, draw::RGB(200, 0, 0));
    EXPECT_TRUE(rec.FontOf(*text).Bold());
    // The figure is painted on the box's picture too.
    EXPECT_EQ(form.Pic.Point(2000, 1800), draw::RGB(0, 0, 255));
    EXPECT_EQ(surface.TwipsPerPixelX(), 15);
    EXPECT_FALSE(surface.IsPaper());
}

}  // namespace
