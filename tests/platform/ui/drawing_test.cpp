// Drawing on picture boxes and windows through the device context, and the colours.
#include "platform/draw/recording.h"
#include "platform/ui/picture_box.h"
#include "platform/ui/window.h"
#include "platform/uitest/ui_driver.h"
#include "support/shown_window.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

#include <QPalette>
#include <functional>
#include <memory>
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

// A surface with nothing drawn on it (never, or since its last clear) shows its back colour
// at every size it takes, and what is drawn on it later shows over that colour.
TEST_F(Drawing, AnUndrawnOrClearedSurfaceShowsItsBackColourAndLaterDrawingOverIt)
{
    const ui::Color red = ui::RGB(255, 0, 0), teal = ui::RGB(0, 128, 128), olive = ui::RGB(128, 128, 0);
    struct Case {
        const char* name;
        std::function<void(ui::PictureBox&)> before;  // on the 200 x 100 box, teal
        QSize size;                                   // pixels, then
    };
    const std::vector<Case> cases = {
        {"never drawn on", [](ui::PictureBox&) {}, {200, 100}},
        {"never drawn on, grown", [](ui::PictureBox&) {}, {300, 150}},
        {"drawn on, then cleared",
         [&](ui::PictureBox& p) {
             p.Line(0, 0, 2985, 1485, red, ui::LineBoxFilled);
             p.Cls();
         },
         {200, 100}},
        {"drawn on, cleared, then shrunk and grown",
         [&](ui::PictureBox& p) {
             p.Line(0, 0, 2985, 1485, red, ui::LineBoxFilled);
             p.Cls();
             p.Move(0, 0, 600, 300);
         },
         {250, 120}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawForm fresh;
        fresh.Load();
        fresh.Show();
        ui::PictureBox& p = fresh.Pic;
        p.SetBackColor(teal);
        c.before(p);
        p.Move(0, 0, c.size.width() * 15, c.size.height() * 15);
        uitest::Pump();
        const QImage plain = p.Canvas()->grab().toImage();
        ASSERT_EQ(plain.size(), c.size);
        for (const QPoint& at : {QPoint(0, 0), QPoint(c.size.width() - 1, c.size.height() - 1),
                                 QPoint(c.size.width() / 2, c.size.height() / 2)})
            EXPECT_EQ(QColor(plain.pixel(at)), ui::ToQColor(teal)) << at.x() << "," << at.y();

        p.Line(0, 0, 450, 450, olive, ui::LineBoxFilled);
        uitest::Pump();
        const QImage drawn = p.Canvas()->grab().toImage();
        EXPECT_EQ(QColor(drawn.pixel(10, 10)), ui::ToQColor(olive));
        EXPECT_EQ(QColor(drawn.pixel(c.size.width() - 1, c.size.height() - 1)), ui::ToQColor(teal));
        EXPECT_EQ(p.Point(10 * 15, 10 * 15), olive);
        EXPECT_EQ(p.Point(100 * 15, 60 * 15), teal);
        fresh.Unload();
    }

    // The window's own surface, never drawn on, in the part its box leaves free.
    form.SetBackColor(olive);
    uitest::Pump();
    const QImage window = form.Canvas()->grab().toImage();
    EXPECT_EQ(QColor(window.pixel(300, 200)), ui::ToQColor(olive));
}

// A large surface's image, handed out and kept, holds what it showed then: after more
// drawing on the surface, a new size, and the surface's end.
TEST_F(Drawing, AKeptCopyOfALargeSurfacesImageOutlivesItsChangesAndItsEnd)
{
    const ui::Color red = ui::RGB(255, 0, 0), blue = ui::RGB(0, 0, 255), white = ui::RGB(255, 255, 255);
    QImage kept, keptAfterGrowing;
    {
        DrawForm big;
        big.Load();
        big.Move(0, 0, 15000, 12000);
        big.Pic.Move(0, 0, 9000, 7500);  // 600 x 500 pixels, well over a megabyte
        big.Show();
        ui::PictureBox& p = big.Pic;
        p.Line(0, 0, 1500, 1500, red, ui::LineBoxFilled);
        kept = p.Image();
        p.Line(0, 0, 1500, 1500, blue, ui::LineBoxFilled);
        EXPECT_EQ(p.Point(50 * 15, 50 * 15), blue);
        keptAfterGrowing = p.Image();
        p.Move(0, 0, 12000, 9000);
        p.Line(0, 0, 11985, 8985, white, ui::LineBoxFilled);
        EXPECT_EQ(p.Point(50 * 15, 50 * 15), white);
        big.Unload();
    }
    ASSERT_EQ(kept.size(), QSize(600, 500));
    EXPECT_EQ(QColor(kept.pixel(50, 50)), ui::ToQColor(red));
    EXPECT_EQ(QColor(kept.pixel(550, 450)), ui::ToQColor(white));
    EXPECT_EQ(QColor(keptAfterGrowing.pixel(50, 50)), ui::ToQColor(blue));
    kept.fill(Qt::green);
    EXPECT_EQ(QColor(kept.pixel(599, 499)), QColor(Qt::green));
}

// Each size a surface goes through gives up what lies outside it, even when the image is
// only made again at its next use; what the surface reads back, reports as its scale and
// shows on the screen all agree.
TEST_F(Drawing, WhatWasDrawnKeepsThroughResizesAsEachSizeLeftIt)
{
    const ui::Color red = ui::RGB(255, 0, 0), blue = ui::RGB(0, 0, 255), white = ui::RGB(255, 255, 255);
    struct Probe {
        int x, y;  // pixels
        ui::Color expected;
    };
    struct Case {
        const char* name;
        std::vector<QSize> sizes;  // pixels, after a red 200 x 100 box was drawn
        std::vector<Probe> probes;
    };
    const std::vector<Case> cases = {
        {"shrunk, then grown again",
         {{100, 50}, {200, 100}},
         {{50, 25, red}, {150, 75, white}, {150, 25, white}}},
        {"grown, then back", {{300, 150}, {200, 100}}, {{199, 99, red}, {150, 75, red}}},
        {"narrower, then higher, then wider",
         {{100, 100}, {100, 150}, {250, 150}},
         {{50, 50, red}, {150, 50, white}, {50, 120, white}, {240, 140, white}}},
        {"the smallest of many sizes counts",
         {{180, 90}, {40, 95}, {190, 20}, {200, 100}},
         {{39, 19, red}, {41, 19, white}, {39, 21, white}}},
        {"the same size again", {{200, 100}}, {{199, 99, red}}},
    };
    ui::PictureBox& p = form.Pic;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        p.Move(0, 0, 3000, 1500);
        p.SetBackColor(white);
        p.Line(0, 0, 2985, 1485, red, ui::LineBoxFilled);
        for (const QSize& s : c.sizes) {
            p.Move(0, 0, s.width() * 15, s.height() * 15);
            // The scale follows each size before anything is drawn.
            EXPECT_EQ(p.ScaleWidth(), s.width() * 15);
            EXPECT_EQ(p.ScaleHeight(), s.height() * 15);
        }
        uitest::Pump();
        const QImage shot = p.Canvas()->grab().toImage();
        EXPECT_EQ(shot.size(), c.sizes.back());
        EXPECT_EQ(p.Image().size(), c.sizes.back());
        for (const Probe& pr : c.probes) {
            SCOPED_TRACE(testing::Message() << pr.x << "," << pr.y);
            EXPECT_EQ(p.Point(pr.x * 15, pr.y * 15), pr.expected);
            EXPECT_EQ(QColor(shot.pixel(pr.x, pr.y)), ui::ToQColor(pr.expected));
        }
    }

    // A clear keeps nothing, and the parts a later size adds take the back colour.
    p.Move(0, 0, 3000, 1500);
    p.SetBackColor(blue);
    p.Line(0, 0, 750, 750, red, ui::LineBoxFilled);
    p.Move(0, 0, 4500, 2250);
    uitest::Pump();
    const QImage shot = p.Canvas()->grab().toImage();
    for (const Probe& pr : std::vector<Probe>{{20, 20, red}, {100, 20, blue}, {250, 120, blue}}) {
        SCOPED_TRACE(testing::Message() << pr.x << "," << pr.y);
        EXPECT_EQ(p.Point(pr.x * 15, pr.y * 15), pr.expected);
        EXPECT_EQ(QColor(shot.pixel(pr.x, pr.y)), ui::ToQColor(pr.expected));
    }

    // A clip region of the device context holds for a clear too.
    p.Line(0, 0, 4485, 2235, red, ui::LineBoxFilled);
    p.hDC().IntersectClipRect(0, 0, 50, 50);
    p.Cls();
    p.hDC().SelectClipRgn(nullptr);
    EXPECT_EQ(p.Point(20 * 15, 20 * 15), blue);
    EXPECT_EQ(p.Point(60 * 15, 20 * 15), red);

    // A user scale maps onto the size the box has now.
    p.Scale(0, 0, 100, 50);
    p.Move(0, 0, 1500, 750);
    EXPECT_EQ(p.ToPixelX(50), 50);
    EXPECT_EQ(p.ToPixelY(50), 50);
    p.PSet(99, 49, red);
    EXPECT_EQ(p.Point(99, 49), red);
    p.SetScaleMode(ui::vbTwips);
    EXPECT_EQ(p.Point(99 * 15, 49 * 15), red);
}

// The window's own surface: drawn, laid out again at several sizes, read back.
TEST_F(Drawing, AWindowsDrawingKeepsThroughItsResizes)
{
    const ui::Color green = ui::RGB(0, 160, 0), back = ui::RGB(10, 20, 30);
    form.SetBackColor(back);
    form.Line(0, 0, 1500, 1500, green, ui::LineBoxFilled);
    form.Move(0, 0, 1200, 900);
    form.Move(0, 0, 7500, 6000);
    uitest::Pump();
    EXPECT_EQ(form.Point(600, 600), green);
    EXPECT_EQ(form.Point(1400, 600), back);
    EXPECT_EQ(form.Point(6000, 4500), back);
    EXPECT_DOUBLE_EQ(form.ScaleWidth(), form.Image().width() * 15.0);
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

// A drawing asks the canvas to be painted once, however many calls it takes; each drawing
// after that paint is painted again, the last one too.
TEST_F(Drawing, EveryDrawingAfterAPaintIsPaintedAgain)
{
    struct PaintCounter : QObject {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::Paint)
                ++paints;
            return false;
        }
    } counter;
    ui::PictureBox& p = form.Pic;
    p.ClientWidget()->installEventFilter(&counter);
    uitest::Pump();
    const std::vector<std::function<void()>> drawings = {
        [&] { p.Line(0, 0, 600, 600, ui::RGB(255, 0, 0), ui::LineBoxFilled); },
        [&] {
            p.Cls();
            p.Print("one");
            p.Print("two");
        },
        [&] { p.PSet(30, 30, ui::RGB(0, 0, 255)); },
    };
    for (size_t i = 0; i < drawings.size(); ++i) {
        SCOPED_TRACE(i);
        const int before = counter.paints;
        drawings[i]();
        uitest::Pump();
        EXPECT_GT(counter.paints, before);
    }
    p.ClientWidget()->removeEventFilter(&counter);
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

// A window's controls go in the reverse order of their making, so a box can outlive the
// container whose widget took its widget along: it is then drawn on without a widget.
TEST_F(Drawing, ABoxWhoseWidgetWentWithItsContainerIsDrawnOnWithoutOne)
{
    auto outer = std::make_unique<ui::PictureBox>(&form, "Outer");
    auto inner = std::make_unique<ui::PictureBox>(outer.get(), "Inner");
    inner->Move(0, 0, 300, 300);
    ASSERT_NE(inner->Canvas(), nullptr);
    outer.reset();
    EXPECT_EQ(inner->Canvas(), nullptr);
    inner->Line(0, 0, 150, 150, ui::RGB(255, 0, 0));
    inner->Refresh();
    inner->Cls();
    inner.reset();
}

}  // namespace
