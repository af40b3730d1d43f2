// Drawing on picture boxes and windows through the device context, and the colours.
#include "platform/draw/recording.h"
#include "platform/ui/picture_box.h"
#include "platform/ui/window.h"
#include "platform/uitest/ui_driver.h"
#include "support/shown_window.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

#include <QPalette>
#include <QApplication>

namespace {

class DrawForm : public ui::Window {
public:
    DrawForm() : ui::Window("DrawForm")
    {
        Move(0, 0, 6000, 4500);
        Pic.SetBorderStyle(0);
        Pic.Move(0, 0, 3000, 1500);  // 200 x 100 pixels
        Pic.SetBackColor(ui::RGB(255, 255, 255));
        Pic.SetAutoRedraw(true);
    }
    ui::PictureBox Pic{this, "Pic"};
};

using Drawing = ShownWindowTest<DrawForm>;

TEST_F(Drawing, LinesBoxesAndPointsLandOnThePixelsTheTwipsName)
{
    ui::PictureBox& p = form.Pic;
    struct Case {
        const char* name;
        std::function<void()> draw;
        double x, y;  // twips of a pixel to read
        ui::Color expected;
    };
    const ui::Color red = ui::RGB(255, 0, 0), blue = ui::RGB(0, 0, 255), white = ui::RGB(255, 255, 255);
    const std::vector<Case> cases = {
        {"plain line", [&] { p.Line(0, 150, 1500, 150, red); }, 750, 150, red},
        {"line leaves its end out", [&] { p.Line(0, 150, 1500, 150, red); }, 1500, 150, white},
        {"box outline", [&] { p.Line(300, 300, 900, 900, blue, ui::LineBox); }, 300, 600, blue},
        {"box inside stays", [&] { p.Line(300, 300, 900, 900, blue, ui::LineBox); }, 600, 600, white},
        {"box covers both corners", [&] { p.Line(300, 300, 900, 900, blue, ui::LineBox); }, 900, 900, blue},
        {"filled box", [&] { p.Line(300, 300, 900, 900, blue, ui::LineBoxFilled); }, 600, 600, blue},
        {"pset", [&] { p.PSet(45, 60, red); }, 45, 60, red},
        {"fore colour by default",
         [&] {
             p.SetForeColor(ui::RGB(0, 128, 0));
             p.PSet(15, 15);
         },
         15, 15, ui::RGB(0, 128, 0)},
        {"outside is -1", [] {}, 99999, 15, draw::CLR_INVALID},
        {"cls clears",
         [&] {
             p.PSet(30, 30, red);
             p.Cls();
         },
         30, 30, white},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        p.Cls();
        c.draw();
        EXPECT_EQ(p.Point(c.x, c.y), c.expected);
    }
}

TEST_F(Drawing, UserScaleAndOtherModesMapToThePixels)
{
    ui::PictureBox& p = form.Pic;  // 200 x 100 pixels inside, no border
    p.Scale(0, 0, 100, 50);        // 2 pixels a unit both ways
    EXPECT_EQ(p.ScaleMode(), ui::vbUser);
    EXPECT_EQ(p.ScaleWidth(), 100);
    EXPECT_EQ(p.ToPixelX(50), 100);
    p.Cls();
    p.PSet(25, 10, ui::RGB(255, 0, 0));
    p.SetScaleMode(ui::vbPixels);
    EXPECT_EQ(p.Point(50, 20), ui::RGB(255, 0, 0));
    p.SetScaleMode(ui::vbInches);
    EXPECT_DOUBLE_EQ(p.ScaleWidth(), 200.0 * 15 / 1440);
    // Controls inside follow the box's unit.
    p.SetScaleMode(ui::vbPoints);  // 20 twips a point
    ui::Label inner{&p, "Inner"};
    inner.Move(30, 15, 60, 30);
    EXPECT_EQ(inner.Widget()->geometry(), QRect(40, 20, 80, 40));
    p.SetScaleMode(ui::vbTwips);
}

TEST_F(Drawing, PrintAdvancesCurrentPosition)
{
    ui::PictureBox& p = form.Pic;
    p.Cls();
    const double h = p.TextHeight("Ag");
    const double w = p.TextWidth("abc");
    EXPECT_GT(h, 0);
    EXPECT_GT(w, 0);
    EXPECT_EQ(p.TextHeight("a\r\nb"), 2 * h);
    p.SetCurrentX(150);
    p.SetCurrentY(300);
    p.Print("abc", false);
    EXPECT_EQ(p.CurrentX(), 150 + w);
    EXPECT_EQ(p.CurrentY(), 300);
    p.Print("def");
    EXPECT_EQ(p.CurrentX(), 0);
    EXPECT_EQ(p.CurrentY(), 300 + h);
    p.Print("one\r\ntwo");
    EXPECT_EQ(p.CurrentY(), 300 + 3 * h);
}

TEST_F(Drawing, DrawingGoesThroughTheDeviceContextAndCanBeRecorded)
{
    ui::PictureBox& p = form.Pic;
    draw::Recording rec;
    p.hDC().SetRecording(&rec);
    p.SetScaleMode(ui::vbPixels);
    p.Line(10, 20, 50, 20, ui::RGB(1, 2, 3));
    p.SetCurrentX(5);
    p.SetCurrentY(6);
    p.Print("Hello");
    QImage logo(4, 2, QImage::Format_RGB32);
    logo.fill(Qt::green);
    p.PaintPicture(logo, 100, 50, 40, 20);
    p.hDC().SetRecording(nullptr);
    ASSERT_EQ(rec.OfKind(draw::Prim::Line).size(), 1u);
    EXPECT_EQ(rec.Points(*rec.OfKind(draw::Prim::Line)[0]), (QVector<QPoint>{{10, 20}, {50, 20}}));
    EXPECT_EQ(rec.OfKind(draw::Prim::Line)[0]->color, ui::RGB(1, 2, 3));
    const draw::Primitive* text = rec.FindText("Hello");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->rect.topLeft(), QPoint(5, 6));
    ASSERT_EQ(rec.OfKind(draw::Prim::Picture).size(), 1u);
    EXPECT_EQ(rec.OfKind(draw::Prim::Picture)[0]->rect, QRect(100, 50, 40, 20));
    // And the pixels are there too: the picture was stretched over 40 x 20 pixels.
    EXPECT_EQ(p.Point(139, 69), ui::RGB(0, 255, 0));
}

TEST_F(Drawing, DrawingSurvivesResizeAndShowsOnScreen)
{
    ui::PictureBox& p = form.Pic;
    p.Cls();
    p.Line(0, 0, 1500, 750, ui::RGB(255, 0, 0), ui::LineBoxFilled);
    p.Move(0, 0, 1500, 750);
    p.Move(0, 0, 3000, 1500);
    EXPECT_EQ(p.Point(750, 375), ui::RGB(255, 0, 0));
    const QImage shot = p.Widget()->grab().toImage();
    EXPECT_EQ(QColor(shot.pixel(50, 25)), QColor(255, 0, 0));
}

TEST_F(Drawing, BorderStyleAndAppearanceSetTheClientArea)
{
    struct Case {
        int border, appearance;
        int inset;  // pixels of border on each side
    };
    const std::vector<Case> cases = {{0, 1, 0}, {1, 0, 1}, {1, 1, 2}};
    ui::PictureBox& p = form.Pic;
    for (const Case& c : cases) {
        p.SetBorderStyle(c.border);
        p.SetAppearance(c.appearance);
        EXPECT_EQ(p.Canvas()->geometry(), QRect(c.inset, c.inset, 200 - 2 * c.inset, 100 - 2 * c.inset));
        EXPECT_EQ(p.ScaleWidth(), (200 - 2 * c.inset) * 15);
    }
}

TEST_F(Drawing, WindowSurfaceDrawsTooAndReadsBack)
{
    form.SetBackColor(ui::RGB(10, 20, 30));
    EXPECT_EQ(form.Point(4500, 3000), ui::RGB(10, 20, 30));
    QImage logo(10, 10, QImage::Format_RGB32);
    logo.fill(QColor(200, 200, 200));
    form.PaintPicture(logo, 0, 0, form.ScaleWidth(), form.ScaleHeight());
    EXPECT_EQ(form.Point(150, 150), ui::RGB(200, 200, 200));
}

TEST(Colors, OriginalValuesAndSystemColours)
{
    const QPalette pal = QApplication::palette();
    struct Case {
        ui::Color value;
        QColor expected;
    };
    const std::vector<Case> cases = {
        {ui::RGB(255, 0, 0), QColor(255, 0, 0)},
        {0x00FF0000u, QColor(0, 0, 255)},  // blue lives in the high byte
        {0x00008000u, QColor(0, 128, 0)},
        {ui::vbButtonFace, pal.color(QPalette::Active, QPalette::Button)},
        {ui::vbWindowBackground, pal.color(QPalette::Active, QPalette::Base)},
        {ui::vbWindowText, pal.color(QPalette::Active, QPalette::Text)},
        {ui::vbHighlight, pal.color(QPalette::Active, QPalette::Highlight)},
        {ui::vbGrayText, pal.color(QPalette::Disabled, QPalette::Text)},
        {0x800000FFu, QColor(Qt::black)},  // no such system colour
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(ui::ToQColor(c.value), c.expected);
        if (!ui::IsSystemColor(c.value)) {
            EXPECT_EQ(ui::FromQColor(c.expected), c.value);
        }
    }
}

}  // namespace

namespace {

TEST(ControlColors, BackAndForeColoursShowOnTheControls)
{
    struct ColorForm : ui::Window {
        ColorForm() : ui::Window("ColorForm")
        {
            Move(0, 0, 6000, 3000);
            Lab.Move(0, 0, 1500, 450);
            Text.Move(1500, 0, 1500, 450);
            List.Move(3000, 0, 1500, 900);
            Butt.Move(0, 1500, 1500, 450);
        }
        ui::Label Lab{this, "Lab"};
        ui::TextBox Text{this, "Text"};
        ui::ListBox List{this, "List"};
        ui::CommandButton Butt{this, "Butt"};
    } f;
    f.Show();
    uitest::Pump();
    struct Case {
        ui::Control* control;
        ui::Color back;
    };
    const std::vector<Case> cases = {{&f.Lab, ui::RGB(255, 0, 0)},
                                     {&f.Text, ui::RGB(255, 255, 0)},
                                     {&f.List, ui::RGB(0, 255, 255)},
                                     {&f.Butt, ui::RGB(0, 0, 255)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control->Name().toStdString());
        c.control->SetBackColor(c.back);
        const QImage shot = c.control->Widget()->grab().toImage();
        const QPoint mid(shot.width() / 2, shot.height() / 2);
        // The style may shade a button's face: the hue is what must be the program's.
        const QColor got = shot.pixelColor(mid), want = ui::ToQColor(c.back);
        EXPECT_NEAR(got.hsvHue(), want.hsvHue(), 10) << got.name().toStdString();
        EXPECT_GT(got.hsvSaturation(), 100) << got.name().toStdString();
    }
    ui::ResetUiState();
}

}  // namespace
