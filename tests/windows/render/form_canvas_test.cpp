/*
 * The first group of tests checks pure calculations: an input struct goes in, a placement struct
 * comes out, and no window is needed. They cover scroll ranges, centring, fit modes and the bars
 * of the main window. The CanvasOnHost tests then run the same rules on real controls, where frSet
 * shows a form and later calls such as FitElementsToCanvas or SetFormCanvas react to a changed
 * window. Lengths are in twips, 15 to a pixel, and one scroll step is 150 twips.
 */
#include "windows/render/form_canvas.h"

#include "windows/render/element_controls.h"
#include "windows/render/form_fixture.h"
#include "windows/render/form_layout.h"

#include "support/qt_printers.h"

#include <gtest/gtest.h>

using namespace formtest;

namespace {

// Both bars are 255 thick. Fields not set here keep the defaults of CanvasInput, and the tests
// change them on the returned copy.
CanvasInput Viewport(double formW, double formH, double backW = 6000, double backH = 4000)
{
    CanvasInput in;
    in.FormWidth = formW;
    in.FormHeight = formH;
    in.BackWidth = backW;
    in.BackHeight = backH;
    in.HScrollHeight = 255;
    in.VScrollWidth = 255;
    return in;
}

TEST(FormCanvas, ScrollBarsAndTheirRanges)
{
    struct Case {
        const char* what;
        double formW, formH;
        bool h, v;
        int hMax, vMax;
    } cases[] = {
        {"fits with 3 pixels to spare", 6000 - 45, 4000 - 45, false, false, 0, 0},
        {"one twip too wide", 6000 - 44, 3000, true, false, 1, 0},
        // The vertical bar's width makes the form too wide as well.
        {"as wide as the viewport less the bar, too high", 6000 - 255, 5000, true, true, 1, 10},
        {"dx 225 rounds 2.5 to 2", 6000 - 45 + 225, 3000, true, false, 2, 0},
        {"dx 375 rounds 3.5 to 4", 6000 - 45 + 375, 3000, true, false, 4, 0},
    };
    // A form fits up to 45 less than the viewport. Beyond that the range is the excess divided by
    // 150, plus 1, with halves rounded to the even number: 225 gives 2.5 and so 2, 375 gives 3.5
    // and so 4. In the third case each bar also takes 255 from the other axis: the width leaves
    // 5745 - 5700 = 45, hence 1, and the height leaves 5000 - 3700 = 1300, hence 9.67 and so 10.
    for (const Case& c : cases) {
        const CanvasPlacement p = ComputeFormCanvas(Viewport(c.formW, c.formH));
        EXPECT_EQ(p.HVisible, c.h) << c.what;
        EXPECT_EQ(p.VVisible, c.v) << c.what;
        // A range is compared only for a bar that is shown; the zeros in the table for hidden bars
        // are placeholders.
        if (c.h)
            EXPECT_EQ(p.HMax, c.hMax) << c.what;
        if (c.v)
            EXPECT_EQ(p.VMax, c.vMax) << c.what;
    }
}

TEST(FormCanvas, SmallFormsAreCentredButNeverNearTheEdge)
{
    CanvasInput in = Viewport(2000, 1000);
    in.LayoutMode = 1;
    CanvasPlacement p = ComputeFormCanvas(in);
    // Half the viewport less half the form less 30 gives 1970 across and 1470 down.
    EXPECT_DOUBLE_EQ(p.Left, 6000 / 2 - 1000 - 30);
    EXPECT_DOUBLE_EQ(p.Top, 4000 / 2 - 500 - 30);
    in = Viewport(5900, 3900);
    in.LayoutMode = 1;
    p = ComputeFormCanvas(in);
    EXPECT_FALSE(p.HVisible || p.VVisible);
    // Centring would give 3000 - 2950 - 30 = 20, which is below the least margin of 150, so the
    // margin is used.
    EXPECT_DOUBLE_EQ(p.Left, 150);
    EXPECT_DOUBLE_EQ(p.Top, 150);
    // Without centring the form starts at the left edge and directly below the top offset. The
    // height of 3800 plus the offset of 100 stays under the 3955 that fit without a bar.
    in.LayoutMode = 0;
    in.TopOffset = 100;
    in.FormHeight = 3800;
    p = ComputeFormCanvas(in);
    EXPECT_DOUBLE_EQ(p.Left, 0);
    EXPECT_DOUBLE_EQ(p.Top, 100);
}

TEST(FormCanvas, ScrollingReplacesCentring)
{
    CanvasInput in = Viewport(9000, 8000);
    in.LayoutMode = 1;
    in.HValue = 3;
    in.VValue = 2;
    in.TopOffset = 375;
    const CanvasPlacement p = ComputeFormCanvas(in);
    // Three steps of 150 move the form left by 450. Downwards, the offset of 375 less two steps of
    // 150 plus one pixel gives 90. The centring mode has no effect once an axis scrolls.
    EXPECT_DOUBLE_EQ(p.Left, -450);
    EXPECT_DOUBLE_EQ(p.Top, 375 - 300 + 15);
}

TEST(FormCanvas, TheDesignerAlwaysShowsBothBars)
{
    CanvasInput in = Viewport(1000, 1000);
    in.Designer = true;
    in.FormsSwitchHeight = 375;
    CanvasPlacement p = ComputeFormCanvas(in);
    EXPECT_TRUE(p.HVisible);
    EXPECT_TRUE(p.VVisible);
    // Even a form far smaller than the viewport gets a range of 2 on the designer. Value 0 leaves
    // a margin of 150 before the form, and value 1 brings its edge to 0.
    EXPECT_EQ(p.HMax, 2);
    EXPECT_EQ(p.VMax, 2);
    EXPECT_DOUBLE_EQ(p.Left, 150);
    in.HValue = 1;
    p = ComputeFormCanvas(in);
    EXPECT_DOUBLE_EQ(p.Left, 0);
    EXPECT_DOUBLE_EQ(p.Top, 375 + 150);
    in = Viewport(10000, 20000);
    in.Designer = true;
    p = ComputeFormCanvas(in);
    // The designer scrolls over 1.2 times the form's extent: 10000 counts as 12000 and 20000 as
    // 24000. The division is cut off, not rounded, so the ranges are 42 and 133 + 2 = 135.
    EXPECT_EQ(p.HMax, static_cast<int>((12000 - 6000) / 150) + 2);
    EXPECT_EQ(p.VMax, static_cast<int>((24000 - 4000) / 150) + 2);
}

TEST(FormCanvas, FitModesOfOneAxis)
{
    // Design: position 1000, size 2000 on a form 6000 wide; the window gives 6600 (s = 1.1).
    struct Case {
        int mode;
        double position, size;
    } cases[] = {
        {0, 1100, 2200},
        {1, 1000, 2600},
        {2, 1000, 2000 * 1.1 + 0.1 * 1000},
        {3, 1100, (6600 - 1100) - (6000 - 2000 - 1000)},
        {4, 1000, 2000},
        {5, 1600, 2000},
        {6, 1100 + (2200 - 2000) / 2.0, 2000},
        {9, -1, -1},  // any other mode leaves the values as they were
    };
    for (const Case& c : cases) {
        // The start value of -1 is no result of modes 0 to 6 here, so it shows that mode 9 writes
        // neither variable.
        double pos = -1, size = -1;
        FitOneAxis(pos, size, c.mode, 1.1, 1000, 2000, 6600, 6000);
        EXPECT_NEAR(pos, c.position, 1e-9) << c.mode;
        EXPECT_NEAR(size, c.size, 1e-9) << c.mode;
    }
    double pos = 0, size = 0;
    // Mode 1 adds the whole change of the window to the size: 500 + (1000 - 3000) would be -1500,
    // and it is held at 0.
    FitOneAxis(pos, size, 1, 1, 0, 500, 1000, 3000);
    EXPECT_EQ(size, 0);  // never negative
}

TEST(FormCanvas, AFitScaleOfADesignExtentOfZeroIsOne)
{
    // A design extent of zero or less cannot be divided by and gives the neutral scale 1. A
    // negative available width still gives a positive scale.
    struct Case {
        double available, design, scale;
    } cases[] = {{6600, 6000, 1.1}, {3000, 6000, 0.5}, {5000, 0, 1}, {5000, -20, 1}, {-600, 6000, 0.1}};
    for (const Case& c : cases)
        EXPECT_NEAR(FitScale(c.available, c.design), c.scale, 1e-9) << c.design;
}

TEST(FormCanvas, MainWindowScrollBarPlaces)
{
    MainScrollBarsInput in;
    in.BackLeft = 100;
    in.BackTop = 200;
    in.BackWidth = 6000;
    in.BackHeight = 4000;
    in.VWidth = 255;
    in.HHeight = 255;
    in.TopOffset = 300;
    in.VVisible = true;
    MainScrollBarsPlacement p = ComputeMainScrollBars(in);
    EXPECT_DOUBLE_EQ(p.VHeight, 4000 - 300 - 15);
    EXPECT_DOUBLE_EQ(p.VTop, 500);
    // The bar stands 255 + 60 in from the right edge, and the back area's left of 100 plus 60 is
    // added: 5845.
    EXPECT_DOUBLE_EQ(p.VLeft, 6000 - 255 - 60 + 100 + 60);
    EXPECT_FALSE(p.CornerVisible);

    in.HVisible = true;
    p = ComputeMainScrollBars(in);
    // The corner piece fills the gap where the two bars meet, so it shows only when both are
    // visible.
    EXPECT_TRUE(p.CornerVisible);
    EXPECT_DOUBLE_EQ(p.CornerLeft, p.HWidth);
    EXPECT_DOUBLE_EQ(p.CornerTop, p.VHeight + 300);

    // Too low for any length: both bars are parked.
    in.BackHeight = 200;
    // The height of 200 is less than the top offset of 300, so no length is left. Parking moves
    // the bars to -20000 plus their usual offsets.
    p = ComputeMainScrollBars(in);
    EXPECT_DOUBLE_EQ(p.VLeft, -20000 + 100 + 60);
    EXPECT_DOUBLE_EQ(p.HTop, -20000 + 200 + 45);
    // A vertical length below 10 parks the horizontal bar even with room across.
    in.BackHeight = 300 + 45 + 255 + 5;
    // The offset, the 45 and the other bar use up 600 of the 605, which leaves a length of 5.
    p = ComputeMainScrollBars(in);
    EXPECT_GT(p.VLeft, 0);
    EXPECT_DOUBLE_EQ(p.HTop, -20000 + 200 + 45);
}

TEST(FormCanvas, BandsAboveAndBelowTheRecordArea)
{
    MainBands b;
    b.ButtonBarHeight = 400;
    b.LogoHeight = 300;
    b.RtfBoxHeight = 350;
    b.StatusHeight = 250;
    // Heights alone count for nothing. Each band is added only once its flag or position says it
    // is shown: 400 + 350, then 300 more for the logo.
    EXPECT_EQ(MainTopBarsHeight(b), 0);
    b.ButtonBarShown = true;
    b.RtfBoxPos = 1;
    EXPECT_EQ(MainTopBarsHeight(b), 750);
    b.LogoVisible = true;
    EXPECT_EQ(MainTopBarsHeight(b), 1050);
    EXPECT_EQ(MainStatusHeight(b), 0);
    b.StatusVisible = true;
    EXPECT_EQ(MainStatusHeight(b), 250);
}

struct CanvasOnHost : FormTest {};

TEST_F(CanvasOnHost, AFitFormFollowsTheWindowButNeverShrinks)
{
    const int32_t f = AddForm({El(1, 2, "name", 1000, 500, 2000, 300)}, 4000, 3000);
    Model().Forms[f].LayoutMode = 2;
    Model().Forms[f].Elements[0].HorizontalFit = 5;
    HostWindow w;
    // The canvas is 60 smaller than the area, so this leaves 600 more than the form's width. Fit
    // mode 5 keeps the size and shifts the element by those 600, from 1000 to 1600.
    w.Host.PlaceFormArea(0, 0, 4000 + 60 + 600, 3000 + 60);
    frSet(w.Host, f, false);
    ui::Control& c = w.Host.SomeText(0);
    EXPECT_DOUBLE_EQ(c.Left(), 1600);
    EXPECT_DOUBLE_EQ(c.Width(), 2000);
    // A window narrower than the form keeps the design place.
    w.Host.PlaceFormArea(0, 0, 2000, 3000 + 60);
    FitElementsToCanvas(w.Host, f, false);
    EXPECT_DOUBLE_EQ(c.Left(), 1000);
    // The designer never fits.
    Model().Forms[f].Elements[0].HorizontalFit = 0;
    w.Host.PlaceFormArea(0, 0, 8060, 3060);
    // Fitting would double the canvas width from 4000 to 8000 and put the element at 2000. The
    // designer flag keeps it at 1000, so editing works on design positions.
    FitElementsToCanvas(w.Host, f, true);
    EXPECT_DOUBLE_EQ(c.Left(), 1000);
}

TEST_F(CanvasOnHost, AFitFormOfWidthZeroDoesNotDivideByIt)
{
    const int32_t f = AddForm({El(1, 2, "name", 1000, 500, 2000, 300)}, 0, 0);
    Model().Forms[f].LayoutMode = 2;
    HostWindow w;
    frSet(w.Host, f, false);
    EXPECT_EQ(Render().FitScaleX, 1.0f);
    EXPECT_EQ(Render().FitScaleY, 1.0f);
    EXPECT_DOUBLE_EQ(w.Host.SomeText(0).Left(), Model().Forms[f].Elements[0].Left);
}

TEST_F(CanvasOnHost, AParkedGridStaysParkedAndComesBackToItsFittedTop)
{
    const int32_t f = AddForm({El(1, 9, "list", 100, 700, 3000, 1500, Pars({{"visible_i", "1"}}))});
    HostWindow w;
    frSet(w.Host, f, false);
    ui::Control& grid = w.Host.SomeMR2(0);
    EXPECT_LT(grid.Top(), 0);
    // Fitting must not bring a parked grid back into view. It parks it again, 200 beyond its
    // height, and keeps the fitted top for the moment the rule lets the grid appear.
    FitElementsToCanvas(w.Host, f, false);
    EXPECT_DOUBLE_EQ(grid.Top(), -1500 - 200);
    Model().Forms[f].Elements[0].Params.clear();
    RecordData r;
    ApplyElementVisibility(w.Host, r, grid, 0);
    EXPECT_DOUBLE_EQ(grid.Top(), 700);
}

TEST_F(CanvasOnHost, MovingAScrollBarScrollsTheForm)
{
    const int32_t f = AddForm({El(1, 2, "name")}, 20000, 20000);
    for (FormHostKind kind : {FormHostKind::RecordWindow, FormHostKind::MainWindow}) {
        HostWindow w(kind);
        if (kind == FormHostKind::MainWindow)
            SetMainFormHost(&w.Host);
        frSet(w.Host, f, false);
        ASSERT_TRUE(w.Host.VScroll1.Visible());
        EXPECT_DOUBLE_EQ(w.Host.MainPic.Top(), 15);
        // Setting the value is enough to move the canvas: four steps of 150 up plus the one pixel
        // give -585.
        w.Host.VScroll1.SetValue(4);
        EXPECT_DOUBLE_EQ(w.Host.MainPic.Top(), -600 + 15);
        w.Host.HScroll1.SetValue(2);
        EXPECT_DOUBLE_EQ(w.Host.MainPic.Left(), -300);
        // The host dies at the end of each pass, so the global pointer to it has to be cleared
        // first.
        SetMainFormHost(nullptr);
    }
}

TEST_F(CanvasOnHost, TheMainWindowWithoutItsFormHidesTheBars)
{
    const int32_t f = AddForm({El(1, 2, "name")}, 20000, 20000);
    MainHostWindow w;
    frSet(w.Host, f, false);
    EXPECT_TRUE(w.Host.VScroll1.Visible());
    w.Host.Hidden = true;
    // Changing Hidden does nothing by itself; the bars follow at the next canvas calculation,
    // which asks RootFormHidden.
    SetFormCanvas(w.Host, false);
    EXPECT_FALSE(w.Host.VScroll1.Visible());
    EXPECT_FALSE(w.Host.HScroll1.Visible());
}

TEST_F(CanvasOnHost, ButtonFacesShowTheirTagOrTheirPicture)
{
    const int32_t f = AddForm({El(1, 3, "link", 100, 100, 1500, 400)});
    HostWindow w(FormHostKind::Designer);
    frSet(w.Host, f, true);
    ui::PictureBox& face = w.Host.SomeButt(0);
    EXPECT_EQ(face.Tag(), "link");
    // Counts the pixels that differ from one taken at the middle of the second row, which is taken
    // as background. The image is fetched on every call, so a repaint is seen; a face without text
    // or picture is uniform and counts 0.
    auto inked = [&] {
        int n = 0;
        const QImage& img = face.Image();
        const QRgb back = img.pixel(img.width() / 2, 1);
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                n += img.pixel(x, y) != back;
        return n;
    };
    EXPECT_GT(inked(), 0);
    SetButtonElementText(w.Host, 0, QString());
    EXPECT_EQ(inked(), 0);
}

}  // namespace
