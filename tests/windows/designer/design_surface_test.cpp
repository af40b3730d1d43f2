// The design surface by mouse: the move arithmetic and the handles' sizes as tables, then the
// designer window driven by presses, movements and releases: a click only selects, a drag
// moves with guide lines and snapping, a lost release moves nothing, a band selects what it
// touches, the handles resize an element and the form, the palette prepares one element and
// the forms move up and down.
#include "windows/designer/designer_form.h"
#include "windows/designer/designer_state.h"
#include "windows/designer/selection.h"
#include "windows/designer/surface_commands.h"
#include "windows/designer/surface_grid.h"
#include "windows/designer/surface_mouse.h"

#include "engine/model/element_kinds.h"
#include "platform/uitest/ui_driver.h"
#include "windows/render/element_controls.h"
#include "windows/render/form_layout.h"
#include "startup/globals.h"
#include "startup/options_file.h"

#include "surface_fixture.h"

#include <gtest/gtest.h>

using namespace formtest;

namespace {

// Ten twips on an axis is still a click, eleven starts a move. The axes are tested one by one:
// (90, 110) is ten away on both and still does not start.
TEST(SurfaceArithmetic, AMoveStartsOnlyPastTenTwips)
{
    struct Case {
        double x, y;
        bool starts;
    } cases[] = {{110, 100, false}, {100, 90, false}, {111, 100, true}, {100, 89, true}, {90, 110, false}};
    for (const Case& c : cases)
        EXPECT_EQ(MovesFarEnough(100, 100, c.x, c.y), c.starts) << c.x << "," << c.y;
}

TEST(SurfaceArithmetic, ADropSnapsToTheGrid)
{
    // The place before snapping is place + offset - press. With the grid on, half a step is added
    // and the result is cut down to whole steps, so a tie such as 180 goes up to 240. The cut goes
    // toward the smaller number even below zero: 0 + 10 - 300 = -290, plus 60 is -230, which gives
    // -2 steps or -240. Cutting toward zero would give -120.
    struct Case {
        double place;
        int32_t offset, press;
        bool grid;
        double expected;
    } cases[] = {
        {100, 120, 50, true, 120},   // 170 -> Int(230 / 120) * 120
        {100, 130, 50, true, 240},   // 180 -> Int(240 / 120) * 120
        {100, 130, 50, false, 180},  // the grid off: as dropped
        {0, 10, 300, true, -240},    // left of the surface snaps too
    };
    for (const Case& c : cases)
        EXPECT_EQ(DropPlace(c.place, c.offset, c.press, 120, c.grid), c.expected)
            << c.place + c.offset - c.press;
}

TEST(SurfaceArithmetic, AnElementStaysWithinItsSizeOfTheSurface)
{
    // A place may run from minus the element's size up to the surface's size, both ends included.
    // An element 1200 wide on a surface of 6000 thus stays between -1200 and 6000, where it still
    // touches the edge.
    struct Case {
        double place, size, surface, expected;
    } cases[] = {{-5000, 1200, 6000, -1200},
                 {-1200, 1200, 6000, -1200},
                 {7000, 1200, 6000, 6000},
                 {300, 1200, 6000, 300}};
    for (const Case& c : cases)
        EXPECT_EQ(ClampPlace(c.place, c.size, c.surface), c.expected) << c.place;
}

TEST(SurfaceArithmetic, HandlesResizeFromEitherEdge)
{
    // A far handle, right or bottom, adds the movement to the size and leaves the place alone; the
    // other handles take it from the size and move the place. For example, 1100 from the left
    // leaves 1200 - 1100 = 100, which is raised to 150, and the place becomes 2200 - 150 = 2050.
    struct Case {
        const char* what;
        int32_t pressPlace, pressSize;
        double moved;
        bool far, combo;
        // The size at this moment of the drag, which is kept when a far handle would make the
        // element 150 or smaller. A near handle stops at the minimum instead.
        double currentSize;
        // With a step of 120, the left handle pulled out by 130 makes the width 1330, which snaps
        // to 1320, and the left edge lands on 840. The right edge then stands at 2160, not 2200:
        // with the grid on, it is not kept exactly.
        int32_t step;
        bool grid;
        double place, size;
    } cases[] = {
        {"right by 10 px", 1000, 1200, 150, true, false, 1200, 0, false, 1000, 1350},
        {"bottom by 5 px", 600, 300, 75, true, false, 300, 0, false, 600, 375},
        {"right down to 100 keeps the last size", 1000, 1200, -1100, true, false, 160, 0, false, 1000, 160},
        {"right at exactly 150 is not taken", 1000, 1200, -1050, true, false, 300, 0, false, 1000, 300},
        {"left up to 100 stops at 150, right edge kept", 1000, 1200, 1100, false, false, 1200, 0, false, 2050,
         150},
        {"a combo from the left keeps 450", 1000, 1200, 1100, false, true, 1200, 0, false, 1750, 450},
        {"left with the grid: width then left snapped", 1000, 1200, -130, false, false, 1200, 120, true, 840,
         1320},
        {"right with the grid snaps the width", 1000, 1200, 70, true, false, 1200, 120, true, 1000, 1320},
    };
    for (const Case& c : cases) {
        // pressPlace goes in twice, the second time beside currentSize, so no case here has an
        // element whose place has changed since the press.
        const AxisPlace p = ResizeAxis(c.pressPlace, c.pressSize, c.moved, c.far, c.combo, c.pressPlace,
                                       c.currentSize, c.step, c.grid);
        EXPECT_EQ(p.Place, c.place) << c.what;
        EXPECT_EQ(p.Size, c.size) << c.what;
    }
}

TEST(SurfaceArithmetic, TheBandTakesWhatItTouchesOnTheShownSheet)
{
    // An element with SheetID 0 counts on every sheet, and the one set to 77 is taken only when 77
    // is shown. Asking for sheet 55 therefore leaves out that one alone.
    FormDef form;
    form.Elements = {El(1, 2, "inside", 1000, 1000, 500, 300), El(2, 2, "edge", 2000, 1000, 500, 300),
                     El(3, 2, "beyond", 2001, 2000, 500, 300), El(4, 2, "other sheet", 1000, 1000, 500, 300),
                     El(5, 2, "every sheet", 1200, 1100, 500, 300)};
    form.Elements[3].SheetID = 77;
    form.Elements[4].SheetID = 0;
    form.ElementCount = 5;
    auto names = [](const std::vector<ElementDef>& els) {
        QStringList n;
        for (const ElementDef& e : els)
            n << e.Name;
        return n;
    };
    // The band's right edge just meets the second element's left edge.
    EXPECT_EQ(names(ElementsInBand(form, 55, 900, 900, 1100, 200)),
              QStringList({"inside", "edge", "every sheet"}));
    // The band runs from 900 to 2000 across and from 900 to 1100 down. Meeting an edge is enough:
    // "edge" begins at exactly 2000 and "every sheet" at exactly 1100 from the top, while "beyond"
    // lies outside.
    EXPECT_EQ(names(ElementsInBand(form, 77, 900, 900, 1100, 200)),
              QStringList({"inside", "edge", "other sheet", "every sheet"}));
    EXPECT_TRUE(ElementsInBand(form, 0, 100, 100, 200, 200).empty());
}

struct Surface : SurfaceTest {
    // Presses, moves to the halfway point, moves to the end and releases there, so a drag is more
    // than one movement. The coordinates are those of the control given.
    static void Drag(ui::Control& on, double x0, double y0, double x1, double y1)
    {
        uitest::MouseDown(on, ui::vbLeftButton, 0, x0, y0);
        uitest::MouseMove(on, ui::vbLeftButton, 0, (x0 + x1) / 2, (y0 + y1) / 2);
        uitest::MouseMove(on, ui::vbLeftButton, 0, x1, y1);
        uitest::MouseUp(on, ui::vbLeftButton, 0, x1, y1);
        uitest::Pump();
    }
    // Counts the pressed buttons over all seven bars, so a button left down on another bar is
    // found too. Bars are numbered from 0, buttons from 1.
    static int PressedPaletteButtons()
    {
        int n = 0;
        for (int b = 0; b <= 6; ++b)
            for (int i = 1; i <= DesignerWindow().EditorBar(b).Count(); ++i)
                if (DesignerWindow().EditorBar(b).Button(i)->Value() == 1)
                    ++n;
        return n;
    }
};

TEST_F(Surface, AClickOnlySelectsAndWritesNothing)
{
    const int32_t f = AddForm({El(1, 2, "a", 300, 300), El(2, 5, "flag", 1500, 900, 900, 300)});
    DesignerForm& w = Design(f);
    // Moved by 10 twips: still a click.
    uitest::MouseDown(w.Host.MainPic, ui::vbLeftButton, 0, 1600, 1000);
    // The movement of 10 on both axes is the largest that MovesFarEnough still takes for a click.
    uitest::MouseMove(w.Host.MainPic, ui::vbLeftButton, 0, 1610, 1010);
    uitest::MouseUp(w.Host.MainPic, ui::vbLeftButton, 0, 1610, 1010);
    EXPECT_EQ(Designer().EdKindNow, kElementFlag);
    EXPECT_EQ(Model().Forms[f].Elements[1].Left, 1500);
    EXPECT_EQ(Model().Forms[f].Elements[1].Top, 900);
    // The press also gives the surface the focus, even when nothing is moved.
    EXPECT_TRUE(SurfaceDrag().SurfaceFocused);
    w.Hide();
}

TEST_F(Surface, ADragMovesTheElementWithGuideLinesAndSnaps)
{
    // Snapping is switched on here because the expected places below depend on a step of 120 both
    // ways.
    Options().GridSnap = true;
    Options().GridX = 120;
    Options().GridY = 120;
    const int32_t f = AddForm({El(1, 2, "a", 240, 240), El(2, 5, "flag", 1440, 960, 900, 300)});
    DesignerForm& w = Design(f);
    uitest::MouseDown(w.Host.MainPic, ui::vbLeftButton, 0, 1500, 1000);
    uitest::MouseMove(w.Host.MainPic, ui::vbLeftButton, 0, 1800, 1300);
    uitest::MouseMove(w.Host.MainPic, ui::vbLeftButton, 0, 2130, 1470);
    // The guide lines show where it lands: left 1440 + 630 = 2070 -> 2040, top 960 + 470 -> 1440.
    for (int k = 0; k < 4; ++k) {
        EXPECT_TRUE(w.HLinePic(k).Visible()) << k;
        EXPECT_TRUE(w.VLinePic(k).Visible()) << k;
    }
    EXPECT_EQ(w.VLinePic(0).Left(), 2040);
    EXPECT_EQ(w.HLinePic(0).Top(), 1440);
    uitest::Capture(w, QStringLiteral("designer_drag_lines"));
    // Nothing is written before the release.
    EXPECT_EQ(Model().Forms[f].Elements[1].Left, 1440);
    uitest::MouseUp(w.Host.MainPic, ui::vbLeftButton, 0, 2130, 1470);
    EXPECT_EQ(Model().Forms[f].Elements[1].Left, 2040);
    EXPECT_EQ(Model().Forms[f].Elements[1].Top, 1440);
    EXPECT_FALSE(w.HLinePic(0).Visible());
    // The handles are placed in the window, not on the surface, so the surface's left and its
    // border are added to the element's right edge, 2040 + 900. This shows that the handles follow
    // the element after the release.
    EXPECT_EQ(w.SelPic(0).Left(), w.Host.MainPic.Left() + 20.0 * w.Host.MainPic.BorderStyle() + 2040 + 900);
    w.Hide();
}

TEST_F(Surface, ADragFarOutStopsAtTheSurfaceEdges)
{
    const int32_t f = AddForm({El(1, 2, "a", 300, 300, 1200, 300), El(2, 5, "flag", 3000, 2000, 900, 300)});
    DesignerForm& w = Design(f);
    // The limits are the element's own size, 1200 across and 300 down, so it stops at -1200 and
    // -300. The second drag ends at the form's size, 6000 by 4000.
    Drag(w.Host.MainPic, 400, 400, -9000, -9000);
    EXPECT_EQ(Model().Forms[f].Elements[0].Left, -1200);
    EXPECT_EQ(Model().Forms[f].Elements[0].Top, -300);
    Drag(w.Host.MainPic, 3100, 2100, 20000, 20000);
    EXPECT_EQ(Model().Forms[f].Elements[1].Left, 6000);
    EXPECT_EQ(Model().Forms[f].Elements[1].Top, 4000);
    w.Hide();
}

TEST_F(Surface, ALostReleaseMovesNothing)
{
    const int32_t f = AddForm({El(1, 2, "a", 300, 300)});
    DesignerForm& w = Design(f);
    uitest::MouseDown(w.Host.MainPic, ui::vbLeftButton, 0, 400, 400);
    uitest::MouseMove(w.Host.MainPic, ui::vbLeftButton, 0, 1400, 1400);
    // The button came up elsewhere: the next movement holds no button.
    uitest::MouseMove(w.Host.MainPic, 0, 0, 1500, 1500);
    // The movement without a button has already ended the drag, so this release finds nothing to
    // finish. Had the drag still counted, the element would have gone 1100 further, from 300 to
    // 1400.
    uitest::MouseUp(w.Host.MainPic, ui::vbLeftButton, 0, 1500, 1500);
    EXPECT_EQ(Model().Forms[f].Elements[0].Left, 300);
    EXPECT_EQ(Model().Forms[f].Elements[0].Top, 300);
    EXPECT_EQ(SurfaceDrag().DragControl, nullptr);
    w.Hide();
}

TEST_F(Surface, ABandSelectsTheElementsItTouches)
{
    const int32_t f = AddForm({El(1, 2, "a", 300, 300), El(2, 2, "b", 300, 1000), El(3, 5, "c", 3000, 3000)});
    DesignerForm& w = Design(f);
    // Shorter than three pixels: no band, the form stays chosen.
    Drag(w.Host.MainPic, 2000, 2500, 2030, 2500);
    EXPECT_EQ(Designer().EdKindNow, kElementForm);
    EXPECT_FALSE(w.msSelPic.Visible());
    // A band over the first two.
    Drag(w.Host.MainPic, 2000, 200, 1000, 1100);
    // This band was pulled from right to left, so it must work whichever corner the press is at.
    EXPECT_TRUE(w.msSelPic.Visible());
    EXPECT_FALSE(w.msPic.Visible());
    EXPECT_TRUE(IsGroupMember(0));
    EXPECT_TRUE(IsGroupMember(1));
    EXPECT_FALSE(IsGroupMember(2));
    // A band over one element selects it alone.
    Drag(w.Host.MainPic, 5000, 3800, 3500, 3200);
    // For a single element the ordinary selection is used and no group frame is shown.
    EXPECT_FALSE(w.msSelPic.Visible());
    EXPECT_EQ(Designer().EdKindNow, kElementFlag);
    w.Hide();
}

// The group frame is dragged like an element: its release moves every member by the
// distance from the press, snapped to the grid, and the frame to its snapped place.
TEST_F(Surface, DraggingTheGroupFrameMovesTheGroupBySnappedSteps)
{
    // The frame's start at 1200 is a whole number of steps of 120, so members and frame snap by
    // the same amount.
    Options().GridSnap = true;
    Options().GridX = 120;
    Options().GridY = 120;
    struct Case {
        double releaseX, releaseY;
        int32_t movedX, movedY;
        double frameLeft;
    };
    // Pressed at (15, 15), one pixel, in the frame at left 1200: a distance of 60, half a step,
    // is a step; 45 is none.
    const Case cases[] = {{75, 15, 120, 0, 1320}, {60, 15, 0, 0, 1200}, {375, 255, 360, 240, 1560}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.releaseX);
        // Empties the list of forms, so each case starts with its elements in their first places.
        Model().DatabaseNow.FormCount = 0;
        const int32_t f =
            AddForm({El(1, 2, "a", 1200, 1200), El(2, 2, "b", 1200, 1800), El(3, 5, "c", 4000, 3000)});
        DesignerForm& w = Design(f);
        // The band touches a and b but not c. The frame is asserted next because the rest of the
        // case drags it.
        Drag(w.Host.MainPic, 1100, 1100, 2600, 2200);
        ASSERT_TRUE(w.msSelPic.Visible());
        ASSERT_EQ(w.msSelPic.Left(), 1200);
        uitest::MouseDown(w.msSelPic, ui::vbLeftButton, 0, 15, 15);
        uitest::MouseMove(w.msSelPic, ui::vbLeftButton, 0, c.releaseX, c.releaseY);
        uitest::MouseUp(w.msSelPic, ui::vbLeftButton, 0, c.releaseX, c.releaseY);
        uitest::Pump();
        const FormDef& form = Model().Forms[f];
        EXPECT_EQ(form.Elements[0].Left, 1200 + c.movedX);
        EXPECT_EQ(form.Elements[0].Top, 1200 + c.movedY);
        EXPECT_EQ(form.Elements[1].Left, 1200 + c.movedX);
        EXPECT_EQ(form.Elements[1].Top, 1800 + c.movedY);
        // The flag was not in the band and must stay where it is.
        EXPECT_EQ(form.Elements[2].Left, 4000);
        EXPECT_EQ(w.msSelPic.Left(), c.frameLeft);
        EXPECT_EQ(Designer().EdBoxLeft, 1200 + c.movedX);
        EXPECT_FALSE(w.VLinePic(0).Visible());
        EXPECT_EQ(SurfaceDrag().DragControl, nullptr);
        // The window and the designer's state are both put back, so the next case does not begin
        // with this group still chosen.
        ResetDesignerWindow();
        ResetDesignerState();
    }
}

TEST_F(Surface, TheCornerHandleResizesTheElementAndTheForm)
{
    const int32_t f = AddForm({El(1, 2, "a", 300, 300, 1200, 300), El(2, 4, "combo", 300, 1200, 1500, 315)});
    DesignerForm& w = Design(f);
    SelectElementControl(kElementText, 0);
    // Handle 0 is the bottom-right corner and its distances are added to the size: 1200 + 150 and
    // 300 + 75. The left and top must not change.
    DragHandle(w.SelPic(0), 150, 75);
    const ElementDef& el = Model().Forms[f].Elements[0];
    EXPECT_EQ(el.Width, 1350);
    EXPECT_EQ(el.Height, 375);
    EXPECT_EQ(el.Left, 300);
    EXPECT_EQ(el.Top, 300);
    // A combo's height stays; its width follows.
    SelectElementControl(kElementCombo, 0);
    // The expected height is read from the control on the surface, not taken from the 315 given to
    // the element.
    const double comboHeight = w.Host.ComboPic(0).Height();
    DragHandle(w.SelPic(0), 300, 300);
    EXPECT_EQ(Model().Forms[f].Elements[1].Width, 1800);
    EXPECT_EQ(Model().Forms[f].Elements[1].Height, comboHeight);
    // The top middle handle of a combo changes nothing.
    DragHandle(w.SelPic(4), 0, -500);
    EXPECT_EQ(Model().Forms[f].Elements[1].Top, 1200);
    EXPECT_EQ(Model().Forms[f].Elements[1].Height, comboHeight);
    // The form by its bottom-right handle.
    SelectElementControl(kElementForm, 0);
    DragHandle(w.SelPic(0), 1500, 600);
    // The form grows from 6000 by 4000 by the distances dragged, and the surface has to follow the
    // new width.
    EXPECT_EQ(Model().Forms[f].Width, 7500);
    EXPECT_EQ(Model().Forms[f].Height, 4600);
    EXPECT_EQ(w.Host.MainPic.Width(), 7500);
    w.Hide();
}

TEST_F(Surface, TheLeftHandleKeepsTheRightEdge)
{
    const int32_t f = AddForm({El(1, 2, "a", 1000, 300, 1200, 300)});
    DesignerForm& w = Design(f);
    SelectElementControl(kElementText, 0);
    // Handle 3 moves the left edge. Pushed 1100 to the right, it would leave 100, so the width
    // stops at 150 and the left edge goes to 2200 - 150 = 2050, with the right edge still at 2200.
    DragHandle(w.SelPic(3), 1100, 0);
    const ElementDef& el = Model().Forms[f].Elements[0];
    EXPECT_EQ(el.Width, 150);
    EXPECT_EQ(el.Left, 2050);
    w.Hide();
}

TEST_F(Surface, APaletteButtonPreparesOneElement)
{
    const int32_t f = AddForm({El(1, 2, "a", 300, 300)});
    DesignerForm& w = Design(f);
    // The two buttons sit on different bars, so the second press has to release a button outside
    // its own bar.
    uitest::Click(*w.EditorBar(0).Button(QStringLiteral("elma0")));
    uitest::Click(*w.EditorBar(2).Button(QStringLiteral("elmb1")));
    EXPECT_EQ(PressedPaletteButtons(), 1);
    EXPECT_EQ(w.EditorBar(2).Button(QStringLiteral("elmb1"))->Value(), 1);
    EXPECT_TRUE(w.Host.PlaceHerePic.Visible());
    EXPECT_EQ(w.Host.MainPic.MousePointer(), 2);
    // The marker runs from white at the top to grey 200 at the bottom.
    const QImage marker = w.Host.PlaceHerePic.Image();
    ASSERT_FALSE(marker.isNull());
    EXPECT_EQ(QColor(marker.pixel(marker.width() / 2, 0)).red(), 255);
    // 255 - 55 y / height, the last row one row short of 200.
    EXPECT_NEAR(QColor(marker.pixel(marker.width() / 2, marker.height() - 1)).red(), 200,
                55.0 / marker.height() + 1);
    uitest::Capture(w, QStringLiteral("designer_palette_prepared"));
    QChar group;
    int32_t number = 0;
    // Gives the prepared button as group and number, the same two parts the key elmb1 is made of.
    PreparedPaletteButton(group, number);
    EXPECT_EQ(group, QLatin1Char('b'));
    EXPECT_EQ(number, 1);
    // Pressed again: nothing prepared.
    uitest::Click(*w.EditorBar(2).Button(QStringLiteral("elmb1")));
    EXPECT_EQ(PressedPaletteButtons(), 0);
    EXPECT_FALSE(w.Host.PlaceHerePic.Visible());
    EXPECT_EQ(w.Host.MainPic.MousePointer(), 0);
    // A right press on an element chooses it and keeps the prepared one; a left press places
    // it there.
    uitest::Click(*w.EditorBar(0).Button(QStringLiteral("elma0")));
    // Answers the menu that the right press brings up, so the test does not wait for a choice.
    const uitest::PopupAnswers menu({{QString(), 0}});
    uitest::MouseDown(w.Host.MainPic, ui::vbRightButton, 0, 400, 400);
    uitest::MouseUp(w.Host.MainPic, ui::vbRightButton, 0, 400, 400);
    EXPECT_EQ(Designer().EdKindNow, kElementText);
    EXPECT_EQ(PressedPaletteButtons(), 1);
    SetInputAnswerer([](const QString&, QString& answer) {
        answer = QStringLiteral("Over");
        return true;
    });
    uitest::ClickAt(w.Host.MainPic, 400, 400);
    // Placing uses up the prepared element: its button comes up, and another click would not place
    // a second one.
    EXPECT_EQ(PressedPaletteButtons(), 0);
    ASSERT_EQ(Model().Forms[f].ElementCount, 2);
    EXPECT_EQ(Model().Forms[f].Elements[1].Name, "Over");
    w.Hide();
}

TEST_F(Surface, FormsMoveUpAndDownAndBeepAtTheEnds)
{
    AddForm({El(1, 2, "a")});
    const int32_t second = AddForm({El(1, 2, "b")});
    DesignerForm& w = Design(second);
    // The form is followed by its ID, because its index is what the moves change.
    const int32_t movedID = Model().Forms[second].ID;
    uitest::Click(*w.EditorBar(3).Button(QStringLiteral("fup")));
    EXPECT_EQ(Model().Forms[0].ID, movedID);
    EXPECT_EQ(Model().FormIndexNow, 0);
    EXPECT_EQ(w.Host.FormFormI, 0);
    EXPECT_EQ(Designer().EdKindNow, kElementForm);
    // The list's keys stand for places, not for forms, so the moved form is now found under form0
    // and brings its own text, Form1, with it.
    EXPECT_EQ(w.FormsList.SelectedItem()->Key(), "form0");
    EXPECT_EQ(w.FormsList.Node(QStringLiteral("form0"))->Text(), "Form1");
    // Already the first: nothing changes.
    uitest::Click(*w.EditorBar(3).Button(QStringLiteral("fup")));
    EXPECT_EQ(Model().Forms[0].ID, movedID);
    uitest::Click(*w.EditorBar(3).Button(QStringLiteral("fdown")));
    EXPECT_EQ(Model().Forms[1].ID, movedID);
    EXPECT_EQ(Model().FormIndexNow, 1);
    // The form is already the last of the two, so this press leaves the order alone.
    uitest::Click(*w.EditorBar(3).Button(QStringLiteral("fdown")));
    EXPECT_EQ(Model().Forms[1].ID, movedID);
    w.Hide();
}

// Element controls are inert on the surface: a click on an image field opens its picture
// import settings, a drag of it only moves it, and a click on another element opens nothing.
TEST_F(Surface, AClickOnAnImageFieldOpensItsImportSettingsAndADragDoesNot)
{
    const int32_t f =
        AddForm({El(1, kElementImage, "Photo", 300, 300, 1200, 900), El(2, 5, "flag", 2500, 900, 900, 300)});
    DesignerForm& w = Design(f);
    int opened = 0;
    // The handler is replaced by a counter, so a click is counted and the settings do not open in
    // the middle of the test.
    w.ImFButt(0).Click = [&opened] { ++opened; };
    // A click is a case whose start and end are the same point. Only the left click on the image
    // is expected to raise the counter, and only the drag to change the image's place.
    const struct {
        const char* what;
        double fromX, fromY, toX, toY;
        int button;
        int opens;
        bool moves;
    } cases[] = {
        {"a click", 810, 720, 810, 720, ui::vbLeftButton, 1, false},
        {"a drag", 800, 700, 1400, 1300, ui::vbLeftButton, 0, true},
        {"a right click", 800, 700, 800, 700, ui::vbRightButton, 0, false},
        {"a click on the flag", 2600, 1000, 2600, 1000, ui::vbLeftButton, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        opened = 0;
        // Read again in each case, because the drag leaves the image in a new place for the cases
        // after it.
        const int32_t left = Model().Forms[f].Elements[0].Left;
        // Returning no menu closes any popup without a choice, which the right click needs. It is
        // taken away again after the release, so it does not last beyond the mouse steps of this
        // case.
        ui::SetPopupChooser([](ui::Menu&, const QPoint&) -> ui::Menu* { return nullptr; });
        uitest::MouseDown(w.Host.MainPic, c.button, 0, c.fromX, c.fromY);
        uitest::MouseMove(w.Host.MainPic, c.button, 0, (c.fromX + c.toX) / 2, (c.fromY + c.toY) / 2);
        uitest::MouseMove(w.Host.MainPic, c.button, 0, c.toX, c.toY);
        uitest::MouseUp(w.Host.MainPic, c.button, 0, c.toX, c.toY);
        ui::SetPopupChooser(nullptr);
        EXPECT_EQ(opened, c.opens);
        EXPECT_EQ(Model().Forms[f].Elements[0].Left != left, c.moves)
            << left << " -> " << Model().Forms[f].Elements[0].Left;
    }
    w.Hide();
}

}  // namespace
