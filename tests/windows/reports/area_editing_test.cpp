// Editing the designer's page by mouse and keys, and the element commands: the hit test, the
// band, drags with the grid and the drag lines, the handles, the arrow keys, the frame of a
// multi-selection; adding each kind, the clipboard, deleting, the z-order and lining up.
#include "common/number_text.h"
#include "common/number_text_helpers.h"
#include "common/param_string.h"
#include "windows/formula/tf_form.h"
#include "windows/dialogs/choosers/field_chooser.h"
#include "windows/dialogs/choosers/input_dialog.h"
#include "platform/draw/recording.h"
#include "platform/uitest/ui_driver.h"
#include "reports/design_marks.h"
#include "reports/report_fixture.h"
#include "windows/reports/area_form.h"
#include "windows/reports/area_panel.h"
#include "startup/globals.h"
#include "startup/options_file.h"
#include "startup/text_table.h"

#include <QCursor>

namespace {

class AreaEditingTest : public ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        MessageBoxes().Show = [this](const QString& text, int32_t, const QString&) {
            messages_ << text;
            return 1;
        };
        MessageBoxes().Beep = [this] { ++beeps_; };
        Options().MeasureUnit = 0;
        Options().ReportGridShown = false;
        Options().ReportGrid = 50;
    }
    void TearDown() override
    {
        ResetInputAnswerer();
        if (ui::FindForm(QStringLiteral("AreaForm")))
            AreaFormWindow().Unload();
        ReportTest::TearDown();
    }

    // The designer on the area of the role, as the opener's command gives it.
    AreaForm& Open(int role = kRecordArea)
    {
        AreaForm& f = AreaFormWindow();
        f.actText.SetTag(QString::number(Style().AreaIDs[size_t(role)]));
        f.actText.SetText(QStringLiteral("cmd") + QString::number(++token_));
        return f;
    }
    // An element at a place of the area of the role; its index.
    int Place(int32_t left, int32_t top, int32_t width, int32_t height, int role = kRecordArea)
    {
        const int i = AddTo(role, kReportText, {{"text", "Hello"}});
        ReportElement& e = StyleArea(role).Elements[size_t(i)];
        e.Left = left;
        e.Top = top;
        e.Width = width;
        e.Height = height;
        return i;
    }
    static ReportElement& El(AreaForm& f, int i) { return f.CurArea.Elements[size_t(i)]; }
    static std::vector<int32_t> IDs(const AreaForm& f)
    {
        std::vector<int32_t> ids;
        for (int i = 0; i < UsedElements(f.CurArea); ++i)
            ids.push_back(f.CurArea.Elements[size_t(i)].ID);
        return ids;
    }
    // How many things were drawn on the page while body ran.
    template <class F>
    static size_t DrawnOnPage(AreaForm& f, F body)
    {
        draw::Recording rec;
        f.ViewPic.hDC().SetRecording(&rec);
        body();
        f.ViewPic.hDC().SetRecording(nullptr);
        return rec.Items().size();
    }
    static void PointerAt(double xTwips, double yTwips)
    {
        QCursor::setPos(int(xTwips / 15), int(yTwips / 15));
    }
    // A press at (x1, y1) of the page (view twips), moves to (x2, y2), the release there.
    static void DragOnPage(AreaForm& f, double x1, double y1, double x2, double y2, bool release = true)
    {
        f.ViewPic_MouseDown(ui::vbLeftButton, 0, x1, y1);
        f.ViewPic_MouseMove(ui::vbLeftButton, 0, (x1 + x2) / 2, (y1 + y2) / 2);
        f.ViewPic_MouseMove(ui::vbLeftButton, 0, x2, y2);
        if (release)
            f.ViewPic_MouseUp(ui::vbLeftButton, 0, x2, y2);
    }
    // Handle i pressed with the pointer somewhere, moved by (dx, dy) twips, let go. Each
    // press starts elsewhere, as the handle keeps the last place it acted on.
    static void DragHandle(AreaForm& f, int i, double dx, double dy, bool move = true)
    {
        static int presses = 0;
        const double x = 3000 + 150 * (++presses % 20), y = 3000;
        PointerAt(x, y);
        uitest::MouseDown(f.SelPic(i), ui::vbLeftButton, 0, 1, 1);
        if (move) {
            PointerAt(x + dx, y + dy);
            uitest::MouseMove(f.SelPic(i), ui::vbLeftButton, 0, 1, 1);
        }
        uitest::MouseUp(f.SelPic(i), ui::vbLeftButton, 0, 1, 1);
    }
    static int Flagged(int i)
    {
        const std::vector<int16_t>& flags = DesignMarks().SelectedElements;
        return size_t(i) < flags.size() ? flags[size_t(i)] : -1;
    }

    QStringList messages_;
    int beeps_ = 0;
    int token_ = 0;
};

// ---- The hit test and the press ----

TEST_F(AreaEditingTest, TheTopmostElementIsHitAndThinOnesInABandOfAHundredTwips)
{
    Place(1000, 1000, 2000, 1000);  // 0
    Place(2000, 1500, 2000, 1000);  // 1 over 0
    Place(5000, 0, 0, 900);         // 2: a vertical line
    Place(7000, 0, 40, 900);        // 3: 40 wide
    Place(9000, 0, -200, 900);      // 4: never hit
    AreaForm& f = Open();
    const struct {
        double x, y;
        int hit;
    } cases[] = {
        {2500, 2000, 1}, {1500, 1200, 0}, {3500, 1600, 1}, {949, 1200, -1}, {4950, 500, 2},
        {5050, 500, 2},  {4949, 500, -1}, {5051, 500, -1}, {6950, 500, 3},  {7050, 500, 3},
        {7051, 500, -1}, {8900, 500, -1}, {9000, 500, -1}, {8850, 500, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(f.GetElementAt(c.x, c.y), c.hit) << c.x << "," << c.y;
}

TEST_F(AreaEditingTest, APressWithoutMovementSelectsWithoutRedrawingOrMoving)
{
    Place(1000, 300, 2000, 400);
    AreaForm& f = Open();
    const size_t drawn = DrawnOnPage(f, [&] {
        uitest::MouseDown(f.ViewPic, ui::vbLeftButton, 0, 1500, 500);
        uitest::MouseMove(f.ViewPic, ui::vbLeftButton, 0, 1500, 500);
        uitest::MouseUp(f.ViewPic, ui::vbLeftButton, 0, 1500, 500);
    });
    EXPECT_EQ(drawn, 0u);
    EXPECT_EQ(f.SelEl, 0);
    EXPECT_EQ(El(f, 0).Left, 1000);
    EXPECT_EQ(El(f, 0).Top, 300);
    EXPECT_TRUE(f.SelPic(0).Visible());
    EXPECT_FALSE(f.DragLab.Visible());
}

// ---- The band ----

TEST_F(AreaEditingTest, ABandSelectsWhatItTouches)
{
    Place(1000, 100, 1000, 300);  // 0
    Place(3000, 100, 1000, 300);  // 1
    Place(5000, 100, 1000, 300);  // 2
    Place(1000, 800, 1000, 300);  // 3
    AreaForm& f = Open();
    const double tx = Globals().TwipsX;
    struct Case {
        double x1, y1, x2, y2;
        int selected;
        bool frame;
    } cases[] = {
        {10, 10, 900, 700, -1, false},    // around nothing
        {10, 10, 1000, 150, 0, false},    // only touching element 0's left edge
        {2500, 10, 4500, 700, 1, false},  // around one
        {6500, 10, 3500, 700, 1, true},   // 1 and 2, drawn from right to left
        {500, 50, 5500, 1200, 0, true},   // all four
    };
    for (const Case& c : cases) {
        DragOnPage(f, c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(f.SelEl, c.selected) << c.x1;
        EXPECT_EQ(f.MultiSelShown(), c.frame) << c.x1;
        EXPECT_FALSE(f.SelShape.Visible());
        EXPECT_EQ(f.SelPic(0).Visible(), c.selected >= 0 && !c.frame);
    }
    // The frame: one pixel left of and above the union box, two beyond its right and bottom.
    EXPECT_EQ(f.MultiSelLab.Left(), 1000 - tx);
    EXPECT_EQ(f.MultiSelLab.Top(), 100 - tx);
    EXPECT_EQ(f.MultiSelLab.Width(), 5000 + 3 * tx);
    EXPECT_EQ(f.MultiSelLab.Height(), 1000 + 3 * tx);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Flagged(i), 1);
    // A press on the page ends it.
    uitest::MouseDown(f.ViewPic, ui::vbLeftButton, 0, 8000, 2000);
    EXPECT_FALSE(f.MultiSelShown());
    EXPECT_EQ(f.SelEl, -1);
    EXPECT_EQ(Flagged(2), 0);
}

TEST_F(AreaEditingTest, TheBandShowsWhileTheMouseMoves)
{
    Place(1000, 100, 1000, 300);
    AreaForm& f = Open();
    DragOnPage(f, 4000, 900, 2000, 100, false);
    EXPECT_TRUE(f.SelShape.Visible());
    EXPECT_EQ(f.SelShape.Left(), 2000);
    EXPECT_EQ(f.SelShape.Top(), 100);
    EXPECT_EQ(f.SelShape.Width(), 2000);
    EXPECT_EQ(f.SelShape.Height(), 800);
    uitest::MouseUp(f.ViewPic, ui::vbLeftButton, 0, 2000, 100);
    EXPECT_FALSE(f.SelShape.Visible());
}

// ---- Dragging an element ----

TEST_F(AreaEditingTest, ADraggedElementSnapsToTheGrid)
{
    const struct {
        double step;
        double to;  // the unsnapped new left
        int32_t left;
    } cases[] = {{100, 170, 200}, {100, 149, 100}, {100, -150, -200},
                 {100, 150, 200}, {0, 170, 170},   {0, -150, -150}};
    for (const auto& c : cases) {
        Place(130, 500, 1000, 400);
        AreaForm& f = Open();
        Options().ReportGrid = c.step;
        Options().ReportGridShown = c.step > 0;
        f.SetPageFrame();
        ASSERT_EQ(f.GridStep, c.step);
        const int i = UsedElements(f.CurArea) - 1;
        // Pressed 20 twips into the element, moved so that its left would be c.to.
        DragOnPage(f, 150, 600, 150 + c.to - 130, 600, false);
        EXPECT_EQ(El(f, i).Left, c.left) << c.step << " " << c.to;
        EXPECT_EQ(El(f, i).Top, 500);
        EXPECT_EQ(f.DragLab.Left(), c.left);
        // The page drawn at the release brings an element left of the sheet back to its edge.
        f.ViewPic_MouseUp(ui::vbLeftButton, 0, 150 + c.to - 130, 600);
        EXPECT_EQ(El(f, i).Left, std::max(c.left, 0)) << c.step << " " << c.to;
        f.Unload();
    }
}

TEST_F(AreaEditingTest, TheDragShowsThePreviewAndFourLinesUntilTheRelease)
{
    Place(1000, 300, 2000, 400);
    AreaForm& f = Open();
    f.Show();
    uitest::Pump();
    uitest::MouseDown(f.ViewPic, ui::vbLeftButton, 0, 1500, 510);
    uitest::MouseMove(f.ViewPic, ui::vbLeftButton, 0, 2000, 705);
    uitest::MouseMove(f.ViewPic, ui::vbLeftButton, 0, 2505, 900);
    EXPECT_TRUE(f.DragLab.Visible());
    EXPECT_FALSE(f.SelPic(0).Visible());
    EXPECT_EQ(f.DragLab.Left(), 2005);
    EXPECT_EQ(f.DragLab.Top(), 690);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(f.DragLinePic(i).Visible()) << i;
    const double x = f.ViewPic.Left(), y = f.ViewPic.Top();
    EXPECT_EQ(f.DragLinePic(0).Left(), x + 2005);
    EXPECT_EQ(f.DragLinePic(1).Left(), x + 4005);
    EXPECT_EQ(f.DragLinePic(2).Top(), y + 690);
    EXPECT_EQ(f.DragLinePic(3).Top(), y + 1090);
    EXPECT_EQ(f.DragLinePic(0).Height(), f.BackPic.Height());
    EXPECT_EQ(f.DragLinePic(2).Width(), f.BackPic.Width());
    const QString png = uitest::Capture(f, QStringLiteral("style_designer_drag"));
    EXPECT_FALSE(png.isEmpty());
    const size_t drawn = DrawnOnPage(f, [&] { uitest::MouseUp(f.ViewPic, ui::vbLeftButton, 0, 2505, 900); });
    EXPECT_GT(drawn, 0u);
    EXPECT_FALSE(f.DragLab.Visible());
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(f.DragLinePic(i).Visible()) << i;
    EXPECT_TRUE(f.SelPic(0).Visible());
    EXPECT_EQ(El(f, 0).Left, 2005);
    EXPECT_EQ(El(f, 0).Top, 690);
}

TEST_F(AreaEditingTest, DragLinesShownTwiceOnlyMove)
{
    AreaForm& f = Open();
    f.DragLab.Move(100, 200, 300, 400);
    f.SetDragLinePics(true, f.DragLab);
    f.DragLinePic(0).SetBackColor(ui::RGB(1, 2, 3));
    f.DragLab.Move(500, 200, 300, 400);
    f.SetDragLinePics(true, f.DragLab);
    EXPECT_EQ(f.DragLinePic(0).BackColor(), ui::RGB(1, 2, 3));
    EXPECT_EQ(f.DragLinePic(0).Left(), f.ViewPic.Left() + 500);
    f.SetDragLinePics(false, f.DragLab);
    EXPECT_FALSE(f.DragLinePic(3).Visible());
}

// ---- The handles ----

TEST_F(AreaEditingTest, EachHandleSizesItsEdgesAndShowsItsPointer)
{
    const struct {
        int handle;
        double dx, dy;
        int32_t left, top, width, height;
        int pointer;
    } cases[] = {
        {0, 300, -300, 1000, 700, 2000, 1300, 7}, {1, 300, 300, 1000, 1300, 2300, 700, 6},
        {2, 300, 300, 1000, 1000, 2300, 1000, 9}, {3, 300, 300, 1000, 1000, 2300, 1300, 8},
        {4, 300, -1500, 1000, 1000, 2000, 0, 7},  {5, -300, 300, 700, 1000, 2300, 1300, 6},
        {6, 2500, 0, 3000, 1000, 0, 1000, 9},     {7, -300, -300, 700, 700, 2300, 1300, 8},
    };
    for (const auto& c : cases) {
        Place(1000, 1000, 2000, 1000);
        AreaForm& f = Open();
        f.SelEl = UsedElements(f.CurArea) - 1;
        f.RefreshSelection(true);
        EXPECT_EQ(f.SelPic(c.handle).MousePointer(), c.pointer);
        DragHandle(f, c.handle, c.dx, c.dy);
        const ReportElement& e = El(f, f.SelEl);
        EXPECT_EQ(e.Left, c.left) << c.handle;
        EXPECT_EQ(e.Top, c.top) << c.handle;
        EXPECT_EQ(e.Width, c.width) << c.handle;
        EXPECT_EQ(e.Height, c.height) << c.handle;
        EXPECT_FALSE(f.DragLab.Visible());
        f.Unload();
    }
}

TEST_F(AreaEditingTest, AnElementOfVariableWidthKeepsItsLeftAndWidthUnderEveryHandle)
{
    const int i = Place(1000, 1000, 2000, 1000);
    SetPar(StyleArea(kRecordArea).Elements[size_t(i)].Pars, QStringLiteral("varx"), QStringLiteral("1"));
    AreaForm& f = Open();
    f.SelEl = i;
    f.RefreshSelection(true);
    // Its width is that of its text, which each release fits again.
    f.FitVariableSize(i);
    const int32_t fitted = El(f, i).Width;
    for (int h = 0; h < 8; ++h)
        DragHandle(f, h, 200 + 10 * h, 0);
    EXPECT_EQ(El(f, i).Left, 1000);
    EXPECT_EQ(El(f, i).Width, fitted);
    DragHandle(f, 4, 0, 300);
    EXPECT_EQ(El(f, i).Height, 1300);
    DragHandle(f, 0, 0, 210);
    EXPECT_EQ(El(f, i).Top, 1210);
    EXPECT_EQ(El(f, i).Height, 1090);
}

// A fitted element takes its inner margins as printing does: one of any size a file holds
// grows it by no more than a hundred inches, and one below zero not at all.
TEST_F(AreaEditingTest, AFittedElementTakesItsInnerMarginsAsPrintingBoundsThem)
{
    const int plain = Place(1000, 1000, 2000, 1000);
    const int i = Place(1000, 3000, 2000, 1000);
    for (int k : {plain, i}) {
        SetPar(StyleArea(kRecordArea).Elements[size_t(k)].Pars, QStringLiteral("varx"), QStringLiteral("1"));
        SetPar(StyleArea(kRecordArea).Elements[size_t(k)].Pars, QStringLiteral("vary"), QStringLiteral("1"));
    }
    AreaForm& f = Open();
    f.FitVariableSize(plain);
    const int32_t width = El(f, plain).Width, height = El(f, plain).Height;
    ASSERT_GT(width, 0);
    const struct {
        const char* margin;  // margin0 and margin2 take it, margin1 and margin3 take 60
        int32_t grown;
    } cases[] = {
        {"0", 60}, {"120", 180}, {"2000000000", 144000 + 60}, {"-2000000000", 60}, {"200000", 144000 + 60},
    };
    for (const auto& c : cases) {
        ReportElement& e = El(f, i);
        for (const char* key : {"margin0", "margin2"})
            SetPar(e.Pars, QLatin1String(key), QLatin1String(c.margin));
        for (const char* key : {"margin1", "margin3"})
            SetPar(e.Pars, QLatin1String(key), QStringLiteral("60"));
        f.FitVariableSize(i);
        EXPECT_EQ(El(f, i).Width, width + c.grown) << c.margin;
        EXPECT_EQ(El(f, i).Height, height + c.grown) << c.margin;
        EXPECT_EQ(El(f, i).Left, 1000) << c.margin;
        EXPECT_EQ(El(f, i).Top, 3000) << c.margin;
    }
    f.Unload();
}

TEST_F(AreaEditingTest, AHandlePressedWithoutMovingChangesNothing)
{
    const int i = Place(1000, 1000, 2000, 1000);
    AreaForm& f = Open();
    f.SelEl = i;
    f.RefreshSelection(true);
    DragHandle(f, 3, 0, 0, false);
    EXPECT_EQ(El(f, i).Width, 2000);
    EXPECT_EQ(El(f, i).Height, 1000);
    EXPECT_TRUE(f.SelPic(3).Visible());
}

// ---- Keys ----

TEST_F(AreaEditingTest, ArrowKeysMoveSizeAndCycle)
{
    constexpr int kLeft = 37, kUp = 38, kRight = 39, kDown = 40;
    constexpr int kShift = 1, kCtrl = 2;
    const struct {
        int selected;
        int key, shift;
        int32_t left, top, width, height;
        int selectedAfter;
        int beeps;
    } cases[] = {
        {0, kRight, 0, 1050, 500, 100, 150, 0, 0},      {0, kUp, 0, 1000, 450, 100, 150, 0, 0},
        {0, kRight, kShift, 1000, 500, 150, 150, 0, 0}, {0, kLeft, kShift, 1000, 500, 100, 150, 0, 1},
        {0, kUp, kShift, 1000, 500, 100, 150, 0, 2},    {0, kDown, kShift, 1000, 500, 100, 200, 0, 1},
        {2, kRight, kCtrl, 1000, 500, 100, 150, 0, 0},  {-1, kLeft, kCtrl, 1000, 500, 100, 150, 2, 0},
        {-1, kRight, kCtrl, 1000, 500, 100, 150, 0, 0}, {1, kUp, kCtrl, 1000, 500, 100, 150, 1, 0},
        {-1, kRight, 0, 1000, 500, 100, 150, -1, 0},    {0, 65, 0, 1000, 500, 100, 150, 0, 0},
    };
    for (const auto& c : cases) {
        StyleArea(kRecordArea).ElementCount = 0;
        Place(1000, 500, 100, 150);
        Place(3000, 500, 100, 150);
        Place(5000, 500, 100, 150);
        AreaForm& f = Open();
        f.SelEl = c.selected;
        beeps_ = 0;
        const size_t drawn = DrawnOnPage(f, [&] { uitest::PressKey(f.ViewPic, c.key, c.shift); });
        const ReportElement& e = El(f, 0);
        EXPECT_EQ(e.Left, c.left) << c.key << "/" << c.shift;
        EXPECT_EQ(e.Top, c.top) << c.key << "/" << c.shift;
        EXPECT_EQ(e.Width, c.width) << c.key << "/" << c.shift;
        EXPECT_EQ(e.Height, c.height) << c.key << "/" << c.shift;
        EXPECT_EQ(f.SelEl, c.selectedAfter) << c.key << "/" << c.shift;
        EXPECT_EQ(beeps_, c.beeps) << c.key << "/" << c.shift;
        // An arrow key that acts redraws the page, even one that changes nothing.
        const bool acts = (c.shift == kCtrl || c.selected >= 0) && c.key >= kLeft && c.key <= kDown;
        EXPECT_EQ(drawn > 0, acts) << c.key << "/" << c.shift;
        f.Unload();
    }
}

TEST_F(AreaEditingTest, ShiftArrowsBeepBelowAHundredAndTwentyTwips)
{
    const int i = Place(1000, 500, 150, 200);
    AreaForm& f = Open();
    f.SelEl = i;
    uitest::PressKey(f.ViewPic, 37, 1);  // 150 - 50 = 100: too narrow
    EXPECT_EQ(El(f, i).Width, 150);
    EXPECT_EQ(beeps_, 1);
    uitest::PressKey(f.ViewPic, 39, 1);
    EXPECT_EQ(El(f, i).Width, 200);
    uitest::PressKey(f.ViewPic, 38, 1);
    EXPECT_EQ(El(f, i).Height, 150);
    EXPECT_EQ(beeps_, 1);
    uitest::PressKey(f.ViewPic, 38, 1);
    EXPECT_EQ(El(f, i).Height, 150);
    EXPECT_EQ(beeps_, 2);
}

TEST_F(AreaEditingTest, ArrowKeysDoNothingWhileSeveralAreSelected)
{
    Place(1000, 100, 1000, 300);
    Place(3000, 100, 1000, 300);
    AreaForm& f = Open();
    DragOnPage(f, 500, 50, 4500, 600);
    ASSERT_TRUE(f.MultiSelShown());
    uitest::PressKey(f.ViewPic, 39, 0);
    uitest::PressKey(f.ViewPic, 39, 2);
    EXPECT_EQ(El(f, 0).Left, 1000);
    EXPECT_EQ(f.SelEl, 0);
}

// ---- The context menu ----

TEST_F(AreaEditingTest, TheRightButtonShowsTheEditMenuOnlyWhereItWasPressed)
{
    Place(1000, 100, 1000, 300);
    Place(3000, 100, 1000, 300);
    AreaForm& f = Open();
    {
        uitest::PopupAnswers popups;
        uitest::MouseDown(f.ViewPic, ui::vbRightButton, 0, 1500, 200);
        uitest::MouseUp(f.ViewPic, ui::vbRightButton, 0, 3500, 200);
        EXPECT_TRUE(popups.Shown().empty());
        uitest::MouseDown(f.ViewPic, ui::vbRightButton, 0, 1500, 200);
        uitest::MouseUp(f.ViewPic, ui::vbRightButton, 0, 1600, 250);
        EXPECT_EQ(popups.Shown().size(), 1u);
        uitest::MouseDown(f.ViewPic, ui::vbRightButton, 0, 8000, 2000);
        uitest::MouseUp(f.ViewPic, ui::vbRightButton, 0, 8000, 2000);
        EXPECT_EQ(popups.Shown().size(), 2u);
        EXPECT_EQ(f.SelEl, -1);
    }
}

// ---- The frame of a multi-selection ----

TEST_F(AreaEditingTest, TheFrameMovesItsMembersByItsDisplacement)
{
    Place(1000, 100, 1000, 300);  // 0
    Place(3000, 500, 1000, 300);  // 1
    const int follower = Place(4500, 500, 500, 300);
    SetPar(StyleArea(kRecordArea).Elements[size_t(follower)].Pars, QStringLiteral("alignx"),
           QString::number(StyleArea(kRecordArea).Elements[1].ID));
    AreaForm& f = Open();
    DragOnPage(f, 500, 50, 4100, 900);
    ASSERT_TRUE(f.MultiSelShown());
    ASSERT_EQ(Flagged(follower), 0);
    const double frameLeft = f.MultiSelLab.Left(), frameTop = f.MultiSelLab.Top();
    const double tx = Globals().TwipsX;
    // Less than one pixel: nothing.
    PointerAt(3000, 3000);
    uitest::MouseDown(f.MultiSelLab, ui::vbLeftButton, 0, 10, 10);
    uitest::MouseMove(f.MultiSelLab, ui::vbLeftButton, 0, 10, 10);
    EXPECT_FALSE(f.MultiMoving);
    EXPECT_FALSE(f.DragLinePic(0).Visible());
    uitest::MouseUp(f.MultiSelLab, ui::vbLeftButton, 0, 10, 10);
    EXPECT_EQ(El(f, 0).Left, 1000);
    // Ten pixels right, four down.
    uitest::MouseDown(f.MultiSelLab, ui::vbLeftButton, 0, 10, 10);
    PointerAt(3000 + 10 * tx, 3000 + 4 * tx);
    uitest::MouseMove(f.MultiSelLab, ui::vbLeftButton, 0, 10, 10);
    EXPECT_TRUE(f.DragLinePic(0).Visible());
    EXPECT_EQ(El(f, 0).Left, 1000);  // not before the release
    uitest::MouseUp(f.MultiSelLab, ui::vbLeftButton, 0, 10, 10);
    EXPECT_FALSE(f.DragLinePic(0).Visible());
    const int32_t dx = int32_t(std::lround(frameLeft + 10 * tx)) - int32_t(std::lround(frameLeft));
    EXPECT_EQ(El(f, 0).Left, 1000 + dx);
    EXPECT_EQ(El(f, 1).Left, 3000 + dx);
    EXPECT_EQ(El(f, 1).Top, 500 + int32_t(4 * tx));
    EXPECT_EQ(El(f, follower).Left, 4500);  // an aligned element does not follow
    EXPECT_TRUE(f.MultiSelShown());
    EXPECT_EQ(f.MultiSelLab.Left(), frameLeft + 10 * tx);
    EXPECT_EQ(f.MultiSelLab.Top(), frameTop + 4 * tx);
    EXPECT_EQ(Flagged(0), 1);
}

TEST_F(AreaEditingTest, AMultiSelectionIsCaptured)
{
    Place(1000, 100, 1500, 300);
    Place(3000, 600, 1000, 400);
    Place(1500, 1200, 2500, 300);
    SetStyleKey("width", QStringLiteral("8000"));
    AreaForm& f = Open();
    f.Show();
    uitest::Pump();
    DragOnPage(f, 500, 50, 4500, 1400);
    ASSERT_TRUE(f.MultiSelShown());
    uitest::Pump();
    EXPECT_FALSE(uitest::Capture(f, QStringLiteral("style_designer_multi_selection")).isEmpty());
}

// ---- Adding elements ----

class AddElementTest : public AreaEditingTest {
protected:
    static ui::ToolbarButton* AddButton(AreaForm& f, const char* key)
    {
        return f.AddElBar0.Button(QLatin1String(key));
    }
    // The chooser answered with the entry at position (-1: cancelled) when it comes up.
    static void ChooserAnswers(int position)
    {
        uitest::Later([position] {
            SelectFieldForm& c = ui::Default<SelectFieldForm>();
            uitest::Pump();
            if (position < 0) {
                uitest::Click(c.CancelButt);
                return;
            }
            c.lv2.SelectRow(c.lv2.IndexAt(position));
            uitest::Click(c.OkButt);
        });
    }
    void Answer(const QString& text, bool ok = true)
    {
        SetInputAnswerer([text, ok](const QString&, QString& answer) {
            answer = text;
            return ok;
        });
    }
};

TEST_F(AddElementTest, ATextIsAskedAndAnEmptyOneIsNotAdded)
{
    AreaForm& f = Open(kTitleArea);
    Answer(QString());
    uitest::Click(*AddButton(f, "text"));
    EXPECT_EQ(UsedElements(f.CurArea), 0);
    Answer(QStringLiteral("Typed"), false);
    uitest::Click(*AddButton(f, "text"));
    EXPECT_EQ(UsedElements(f.CurArea), 0);
    Answer(QStringLiteral("Hello"));
    uitest::Click(*AddButton(f, "text"));
    ASSERT_EQ(UsedElements(f.CurArea), 1);
    EXPECT_EQ(GetPar(El(f, 0).Pars, QStringLiteral("text")), QStringLiteral("Hello"));
    EXPECT_EQ(f.SelEl, 0);
    EXPECT_EQ(El(f, 0).Kind, kReportText);
}

TEST_F(AddElementTest, ANewElementLiesInTheMiddleOfThePageInSight)
{
    SetStyleKey("width", QStringLiteral("12000"));
    AreaForm& f = Open(kTitleArea);
    f.CurArea.Height = 300;
    f.SetPageFrame();
    ASSERT_EQ(f.ViewPic.Width(), 12000);
    ASSERT_GE(f.ViewPic.Left(), 0);
    Answer(QStringLiteral("Hello"));
    f.AddReportElement(kReportText, QString());
    // Taller than the area: it sits at the area's height less its own, above the top.
    EXPECT_EQ(El(f, 0).Left, 5500);
    EXPECT_EQ(El(f, 0).Top, 0);
    f.CurArea.Height = 2000;
    f.SetPageFrame();
    f.AddReportElement(kReportText, QString());
    EXPECT_EQ(El(f, 1).Left, 5500);
    EXPECT_EQ(El(f, 1).Top, 800);
}

// Placed at the area's height less its own, above the top; the page drawn afterwards brings
// it back to the top and grows the area to hold it.
TEST_F(AddElementTest, AnElementTallerThanTheAreaEndsAtTheTopOfAGrownArea)
{
    AreaForm& f = Open(kTitleArea);
    f.CurArea.Height = 300;
    f.ViewPic.SetHeight(2000);
    Answer(QStringLiteral("Hello"));
    f.AddReportElement(kReportText, QString());
    EXPECT_EQ(El(f, 0).Top, 0);
    EXPECT_EQ(f.CurArea.Height, 400);
}

TEST_F(AddElementTest, TheAreaTakesElementsUpTo4048)
{
    AreaForm& f = Open(kTitleArea);
    for (int i = 0; i < 4047; ++i)
        AddElement(f.CurArea, i);
    f.CurArea.ElementCount = 4047;
    Answer(QStringLiteral("Last"));
    f.AddReportElement(kReportText, QString());
    EXPECT_EQ(UsedElements(f.CurArea), 4048);
    EXPECT_TRUE(messages_.isEmpty());
    f.AddReportElement(kReportText, QString());
    EXPECT_EQ(UsedElements(f.CurArea), 4048);
    ASSERT_EQ(messages_.size(), 1);
    EXPECT_TRUE(messages_[0].contains(QStringLiteral("4048")));
}

TEST_F(AddElementTest, AFigureGetsItsShapeAndDrawingDefaults)
{
    AreaForm& f = Open(kTitleArea);
    ChooserAnswers(-1);
    uitest::Click(*AddButton(f, "figure"));
    EXPECT_EQ(UsedElements(f.CurArea), 0);
    ChooserAnswers(4);
    uitest::Click(*AddButton(f, "figure"));
    ASSERT_EQ(UsedElements(f.CurArea), 1);
    const ReportElement& e = El(f, 0);
    EXPECT_EQ(e.Kind, kReportFigure);
    const Keys keys = {{"fig_i", "4"},     {"fig_vertex", "5"},
                       {"fig_star", "4"},  {"linew", "1"},
                       {"bordercol", "0"}, {"bkcol", QString::number(50 + 50 * 256 + 255 * 65536)}};
    for (const auto& [k, v] : keys)
        EXPECT_EQ(GetPar(e.Pars, QLatin1String(k)), v) << k;
}

TEST_F(AddElementTest, SpecialValuesAreChosenByCategoryAndOneOfACategoryIsNotAsked)
{
    AreaForm& f = Open(kTitleArea);
    SetChooserCancelMark(QStringLiteral("1"));
    // "u" has one value, the program setting: taken without the chooser, an old cancel ignored.
    uitest::Click(*f.AddElBar1.Button(QStringLiteral("u")));
    ASSERT_EQ(UsedElements(f.CurArea), 1);
    EXPECT_EQ(GetPar(El(f, 0).Pars, QStringLiteral("spec")), QStringLiteral("8"));
    EXPECT_EQ(GetPar(El(f, 0).Pars, QStringLiteral("specname")), QString());
    // All values: the first is the variable text, which gets its name.
    ChooserAnswers(0);
    uitest::Click(*AddButton(f, "special"));
    ASSERT_EQ(UsedElements(f.CurArea), 2);
    EXPECT_EQ(GetPar(El(f, 1).Pars, QStringLiteral("spec")), QStringLiteral("0"));
    EXPECT_EQ(GetPar(El(f, 1).Pars, QStringLiteral("specname")), QStringLiteral("Variable Text"));
    // The dates: the second of the category is the date.
    ChooserAnswers(1);
    uitest::Click(*f.AddElBar1.Button(QStringLiteral("d")));
    ASSERT_EQ(UsedElements(f.CurArea), 3);
    EXPECT_EQ(GetPar(El(f, 2).Pars, QStringLiteral("spec")), QStringLiteral("5"));
    ChooserAnswers(-1);
    uitest::Click(*f.AddElBar1.Button(QStringLiteral("n")));
    EXPECT_EQ(UsedElements(f.CurArea), 3);
    // The texts open the text-formula editor; cancelled there, nothing is added.
    ChooserAnswers(0);
    bool editorSeen = false;
    // The editor comes after the chooser's answer: looked for until it shows.
    std::function<void(int)> cancelEditor = [&](int tries) {
        for (ui::Window* w : ui::Forms())
            if (auto* t = dynamic_cast<TFForm*>(w); t && t->Visible()) {
                editorSeen = true;
                uitest::Click(t->CancelButt);
                return;
            }
        if (tries > 0)
            uitest::Later([&cancelEditor, tries] { cancelEditor(tries - 1); }, 20);
    };
    uitest::Later([&cancelEditor] { cancelEditor(100); });
    uitest::Click(*f.AddElBar1.Button(QStringLiteral("t")));
    EXPECT_TRUE(editorSeen);
    EXPECT_EQ(UsedElements(f.CurArea), 3);
}

TEST_F(AddElementTest, AFieldOfTheRecordAreaIsChosenFromItsForm)
{
    AreaForm& f = Open(kRecordArea);
    ASSERT_EQ(GetPar(f.CurArea.Pars, QStringLiteral("onlyform")), QStringLiteral("1"));
    ChooserAnswers(-1);
    uitest::Click(*AddButton(f, "field"));
    EXPECT_EQ(UsedElements(f.CurArea), 0);
    ChooserAnswers(0);
    uitest::Click(*AddButton(f, "field"));
    ASSERT_EQ(UsedElements(f.CurArea), 1);
    EXPECT_EQ(El(f, 0).Kind, kReportField);
    EXPECT_EQ(GetPar(El(f, 0).Pars, QStringLiteral("rec_source")), QStringLiteral("0"));
    EXPECT_FALSE(GetPar(El(f, 0).Pars, QStringLiteral("field")).isEmpty());
}

// Outside the record area a field first asks which record it shows; the record source's own
// question (the variable's name, not given) decides whether the element is kept, and its ID is used either way.
TEST_F(AddElementTest, AFieldWhoseRecordSourceIsCancelledIsNotAddedButUsesAnID)
{
    AreaForm& f = Open(kTitleArea);
    const int32_t next = f.CurArea.NextElementID;
    const auto answerSource = [](bool ok) {
        uitest::Later([ok] {
            uitest::Pump();
            auto* form = dynamic_cast<InputForm*>(ui::FindForm(QStringLiteral("InputForm")));
            ASSERT_NE(form, nullptr);
            // The record of a record-set variable.
            form->TValOpt1.SetValue(true);
            uitest::Click(ok ? form->OkButt : form->CancelButt);
        });
    };
    answerSource(false);
    uitest::Click(*AddButton(f, "field"));
    EXPECT_EQ(UsedElements(f.CurArea), 0);
    EXPECT_EQ(f.CurArea.NextElementID, next);
    // The variable's name is not given.
    Answer(QString(), false);
    answerSource(true);
    uitest::Click(*AddButton(f, "field"));
    EXPECT_EQ(UsedElements(f.CurArea), 0);
    EXPECT_EQ(f.CurArea.NextElementID, next + 1);
}

TEST_F(AddElementTest, AChartIsRefusedInTheRecordArea)
{
    AreaForm& f = Open(kRecordArea);
    uitest::Click(*AddButton(f, "chart"));
    ASSERT_EQ(messages_.size(), 1);
    EXPECT_EQ(messages_[0], GetText(1653, 7));
    EXPECT_EQ(UsedElements(f.CurArea), 0);
}

// ---- Clipboard, delete, order, lining up ----

class ElementOpsTest : public AreaEditingTest {
protected:
    static void Op(AreaForm& f, const char* key) { uitest::Click(*f.ElOpBar.Button(QLatin1String(key))); }
    // A band around everything of the page.
    static void SelectAll(AreaForm& f) { DragOnPage(f, 1, 1, 29000, 9000); }
};

TEST_F(ElementOpsTest, CopiesGoIntoAnotherRecordTypeWithoutTheirFormula)
{
    Place(1000, 100, 1000, 300);
    AddTo(kRecordArea, kReportFormula, {});
    Place(3000, 500, 1000, 300);
    const int32_t otherStyle = CreateRS(kItemsForm, QStringLiteral("Items"));
    AreaForm& f = Open();
    EXPECT_FALSE(f.ElOpBar.Button(QStringLiteral("paste"))->Enabled());
    SelectAll(f);
    ASSERT_TRUE(f.MultiSelShown());
    Op(f, "copy");
    EXPECT_TRUE(f.ElOpBar.Button(QStringLiteral("paste"))->Enabled());
    f.LoadArea(ReportTables().Styles[size_t(otherStyle)].AreaIDs[kRecordArea], false);
    ASSERT_EQ(f.CurArea.FormID, kItemsForm);
    ASSERT_EQ(UsedElements(f.CurArea), 0);
    Op(f, "paste");
    ASSERT_EQ(UsedElements(f.CurArea), 2);
    ASSERT_EQ(messages_.size(), 1);
    EXPECT_EQ(messages_[0], ReplaceStar(GetText(1653, 5), QStringLiteral("1")));
    EXPECT_EQ(El(f, 0).Left, 1300);
    EXPECT_EQ(El(f, 0).Top, 400);
    EXPECT_EQ(El(f, 1).Left, 3300);
    EXPECT_EQ(El(f, 1).Top, 800);
    EXPECT_TRUE(f.MultiSelShown());
    EXPECT_EQ(Flagged(0), 1);
    EXPECT_EQ(Flagged(1), 1);
}

TEST_F(ElementOpsTest, TwoPastesGiveTwoSetsOfNewIDsAtTheSamePlace)
{
    Place(1000, 100, 1000, 300);
    AreaForm& f = Open();
    f.SelEl = 0;
    f.RefreshSelection(true);
    Op(f, "copy");
    Op(f, "paste");
    Op(f, "paste");
    ASSERT_EQ(UsedElements(f.CurArea), 3);
    const std::vector<int32_t> ids = IDs(f);
    EXPECT_NE(ids[1], ids[0]);
    EXPECT_NE(ids[2], ids[1]);
    EXPECT_EQ(El(f, 1).Left, El(f, 2).Left);
    EXPECT_EQ(El(f, 2).Left, 1300);
    EXPECT_EQ(f.SelEl, 2);
    EXPECT_FALSE(f.MultiSelShown());
}

TEST_F(ElementOpsTest, PastedCopiesSnapToTheGrid)
{
    Place(1030, 120, 1000, 300);
    AreaForm& f = Open();
    Options().ReportGrid = 200;
    Options().ReportGridShown = true;
    f.SetPageFrame();
    f.SelEl = 0;
    f.RefreshSelection(true);
    Op(f, "copy");
    Op(f, "paste");
    EXPECT_EQ(El(f, 1).Left, 1400);
    EXPECT_EQ(El(f, 1).Top, 400);
}

TEST_F(ElementOpsTest, PasteStopsAtTheAreasLimitAndCountsTheRest)
{
    Place(1000, 100, 1000, 300);
    Place(3000, 100, 1000, 300);
    Place(5000, 100, 1000, 300);
    AreaForm& f = Open();
    SelectAll(f);
    Op(f, "copy");
    for (int i = 3; i < 4046; ++i)
        AddElement(f.CurArea, i);
    f.CurArea.ElementCount = 4046;
    Op(f, "paste");
    EXPECT_EQ(UsedElements(f.CurArea), 4048);
    ASSERT_EQ(messages_.size(), 1);
    EXPECT_EQ(messages_[0], ReplaceStar(GetText(1653, 5), QStringLiteral("1")));
    Op(f, "paste");
    EXPECT_EQ(UsedElements(f.CurArea), 4048);
    EXPECT_EQ(messages_.last(), ReplaceStar(GetText(1653, 5), QStringLiteral("3")));
}

TEST_F(ElementOpsTest, PastedAlignmentsFollowTheCopiesAndLeaveOtherAreasReferences)
{
    const int a = Place(1000, 100, 1000, 300);
    const int b = Place(2500, 100, 1000, 300);
    const int c = Place(4000, 100, 1000, 300);
    ReportArea& area = StyleArea(kRecordArea);
    const int32_t idA = area.Elements[size_t(a)].ID, idC = area.Elements[size_t(c)].ID;
    SetPar(area.Elements[size_t(b)].Pars, QStringLiteral("alignx"), QString::number(idA));
    SetPar(area.Elements[size_t(b)].Pars, QStringLiteral("aligny"), QString::number(idC));
    AreaForm& f = Open();
    // A and B copied; C, which B's aligny names, stays behind.
    DragOnPage(f, 500, 50, 3600, 500);
    ASSERT_TRUE(f.MultiSelShown());
    Op(f, "copy");
    Op(f, "paste");
    ASSERT_EQ(UsedElements(f.CurArea), 5);
    const int32_t newA = El(f, 3).ID;
    EXPECT_EQ(GetPar(El(f, 4).Pars, QStringLiteral("alignx")), QString::number(newA));
    EXPECT_EQ(GetPar(El(f, 4).Pars, QStringLiteral("aligny")), QString::number(idC));
    // Into the title area of the same style: C is not there.
    f.LoadArea(Style().AreaIDs[kTitleArea], false);
    Op(f, "paste");
    ASSERT_EQ(UsedElements(f.CurArea), 2);
    EXPECT_EQ(GetPar(El(f, 1).Pars, QStringLiteral("alignx")), QString::number(El(f, 0).ID));
    EXPECT_EQ(GetPar(El(f, 1).Pars, QStringLiteral("aligny")), QString());
}

TEST_F(ElementOpsTest, CutTakesTheElementOutAndPasteBringsItBack)
{
    Place(1000, 100, 1000, 300);
    Place(3000, 100, 1000, 300);
    AreaForm& f = Open();
    f.SelEl = 1;
    f.RefreshSelection(true);
    Op(f, "cut");
    EXPECT_EQ(UsedElements(f.CurArea), 1);
    EXPECT_EQ(f.SelEl, -1);
    Op(f, "paste");
    ASSERT_EQ(UsedElements(f.CurArea), 2);
    EXPECT_EQ(El(f, 1).Left, 3300);
}

TEST_F(ElementOpsTest, DeletingAMultiSelectionLeavesTheOthersAndNothingSelected)
{
    for (int i = 0; i < 7; ++i)
        Place(1000 + 1500 * i, i == 2 || i == 5 ? 2000 : 100, 1000, 300);
    AreaForm& f = Open();
    const std::vector<int32_t> before = IDs(f);
    std::vector<ReportElement> members = {El(f, 2), El(f, 5)};
    f.SelectReportElements(members);
    ASSERT_TRUE(f.MultiSelShown());
    Op(f, "delete");
    EXPECT_EQ(UsedElements(f.CurArea), 5);
    EXPECT_EQ(IDs(f), (std::vector<int32_t>{before[0], before[1], before[3], before[4], before[6]}));
    EXPECT_EQ(f.SelEl, -1);
    EXPECT_FALSE(f.MultiSelShown());
    EXPECT_TRUE(messages_.isEmpty());
    // The delete command is disabled without a selection; called anyway, it says so.
    EXPECT_FALSE(f.ElOpBar.Button(QStringLiteral("delete"))->Enabled());
    f.DeleteReportElements(false);
    ASSERT_EQ(messages_.size(), 1);
    EXPECT_EQ(messages_[0], QStringLiteral("No one element Selected"));
}

TEST_F(ElementOpsTest, FrontKeepsTheMembersOrderAndBackReversesIt)
{
    const struct {
        const char* op;
        std::vector<int> order;
    } cases[] = {{"front", {0, 2, 4, 1, 3}}, {"back", {3, 1, 0, 2, 4}}};
    for (const auto& c : cases) {
        StyleArea(kRecordArea).ElementCount = 0;
        for (int i = 0; i < 5; ++i)
            Place(1000 + 1500 * i, 100, 1000, 300);
        AreaForm& f = Open();
        const std::vector<int32_t> ids = IDs(f);
        f.SelectReportElements({El(f, 1), El(f, 3)});
        Op(f, c.op);
        std::vector<int32_t> expected;
        for (const int i : c.order)
            expected.push_back(ids[size_t(i)]);
        EXPECT_EQ(IDs(f), expected) << c.op;
        EXPECT_TRUE(f.MultiSelShown());
        f.Unload();
    }
    // One element: it alone goes to the top and stays selected.
    AreaForm& f = Open();
    f.SelEl = 0;
    f.BringToFront();
    EXPECT_EQ(f.SelEl, 4);
}

TEST_F(ElementOpsTest, LiningUpTakesTheFrameAsItsMeasure)
{
    Place(1000, 100, 1000, 300);
    Place(2500, 700, 1500, 600);
    AreaForm& f = Open();
    SelectAll(f);
    ASSERT_TRUE(f.MultiSelShown());
    ASSERT_TRUE(f.Panel);
    const double tx = Globals().TwipsX;
    f.MultiSelLab.Move(1000, 100, 3000, 2000);
    // Each of the panel's eight buttons, found by its caption.
    const struct {
        const char* caption;
        int32_t left0, top0, width0, height0;
    } cases[] = {
        {"Left", int32_t(1000 + tx), 100, 1000, 300},
        {"Right", int32_t(1000 + 3000 - 1000 - 2 * tx), 100, 1000, 300},
        {"Centre", 2000, 100, 1000, 300},
        {"Same width", int32_t(1000 + tx), 100, int32_t(3000 - 3 * tx), 300},
        {"Top", 1000, int32_t(100 + tx), 1000, 300},
        {"Bottom", 1000, int32_t(100 + 2000 - 300 - 2 * tx), 1000, 300},
        {"Middle", 1000, 950, 1000, 300},
        {"Same height", 1000, int32_t(100 + tx), 1000, int32_t(2000 - 3 * tx)},
    };
    for (const auto& c : cases) {
        El(f, 0) = {El(f, 0).ID, 1000, 100, 1000, 300, kReportText, El(f, 0).Pars, El(f, 0).Formula};
        ui::CommandButton* button = nullptr;
        for (int i = 0; i < 8; ++i)
            if (f.Panel->AlignButt2(i).Caption() == QLatin1String(c.caption))
                button = &f.Panel->AlignButt2(i);
        ASSERT_TRUE(button) << c.caption;
        uitest::Click(*button);
        EXPECT_EQ(El(f, 0).Left, c.left0) << c.caption;
        EXPECT_EQ(El(f, 0).Top, c.top0) << c.caption;
        EXPECT_EQ(El(f, 0).Width, c.width0) << c.caption;
        EXPECT_EQ(El(f, 0).Height, c.height0) << c.caption;
    }
    // "Same width" on a frame 3,000 wide at 15 twips a pixel: 2,955.
    EXPECT_EQ(El(f, 1).Width, int32_t(3000 - 3 * tx));
    EXPECT_EQ(f.MultiSelLab.Width(), 3000);
}

}  // namespace
