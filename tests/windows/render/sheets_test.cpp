/*
 * Checks how a form's sheets are switched, laid out as tabs and coloured, and how the form's
 * background is painted. The fixture tests add a form to the shared Model(), show it in a
 * HostWindow with frSet, then act through SetFormPart or UpdateFormsSwitch and read the host's
 * controls or pixels. Where a test reads SheetTabsOf, it calls LayoutSheetTabs first, since that
 * works out the tabs for the host and record. The plain layout, hit and caption tests need no form
 * and pass their widths in directly.
 */
#include "windows/render/form_background.h"
#include "windows/render/form_layout.h"
#include "windows/render/form_sheets.h"
#include "windows/render/sheet_tabs.h"

#include "data/condition_builders.h"
#include "windows/render/element_controls.h"
#include "windows/render/form_fixture.h"

#include "support/qt_printers.h"

#include <gtest/gtest.h>

using namespace formtest;

namespace {

// Gives the tests a form of two sheets with the IDs 11 and 12. The first element has no SheetID
// and so shows on both; the second lies on A and the third on B. SomeText counts from 0 in the
// same order.
struct Sheets : FormTest {
    int32_t TwoSheetForm()
    {
        std::vector<ElementDef> els = {El(1, 2, "everywhere"), El(2, 2, "on A", 0, 400),
                                       El(3, 2, "on B", 0, 800)};
        els[1].SheetID = 11;
        els[2].SheetID = 12;
        return AddForm(els, 6000, 4000, {{11, "A", {}}, {12, "B", {}}});
    }
};

TEST_F(Sheets, SwitchingShowsTheSheetsElementsAndKeepsTheCommonOnes)
{
    const int32_t f = TwoSheetForm();
    HostWindow w;
    frSet(w.Host, f, false);
    EXPECT_TRUE(w.Host.SomeText(1).Visible());
    EXPECT_FALSE(w.Host.SomeText(2).Visible());
    // Sheets are chosen by their index from 0, not by their ID, so 1 is the sheet with ID 12.
    SetFormPart(w.Host, Model().RecordNow, 1, false);
    EXPECT_EQ(w.Host.FormFormPart, 1);
    EXPECT_TRUE(w.Host.SomeText(0).Visible());
    EXPECT_FALSE(w.Host.SomeText(1).Visible());
    EXPECT_TRUE(w.Host.SomeText(2).Visible());
}

TEST_F(Sheets, AnIndexOutsideTheSheetsChangesNothing)
{
    const int32_t f = TwoSheetForm();
    HostWindow w;
    frSet(w.Host, f, false);
    // Two sheets allow 0 and 1. The values lie just below, just above and far beyond that range,
    // and sheet 0 must stay current after each.
    for (int16_t bad : {-1, 2, 70}) {
        SetFormPart(w.Host, Model().RecordNow, bad, false);
        EXPECT_EQ(w.Host.FormFormPart, 0);
    }
}

// The host counts reloads instead of loading anything. Going to B keeps the selected element on
// view, so nothing reloads; going back to A leaves it behind and reloads once. With the last
// argument true, the same two switches leave the count at 1.
TEST_F(Sheets, TheDesignerReloadsOnlyWhenTheSelectionLeavesTheSheet)
{
    struct DesignHost : FormHost {
        using FormHost::FormHost;
        int selected = -1;
        int reloads = 0;
        int SelectedElement() const override { return selected; }
        void LoadFormToDesigner() override { ++reloads; }
    };
    struct W : ui::Window {
        W() : ui::Window("DesignerForm"), Host(this, FormHostKind::Designer) {}
        DesignHost Host;
    } w;
    const int32_t f = TwoSheetForm();
    frSet(w.Host, f, true);
    w.Host.selected = 2;  // lies on B
    SetFormPart(w.Host, Model().RecordNow, 1, false);
    EXPECT_EQ(w.Host.reloads, 0);
    SetFormPart(w.Host, Model().RecordNow, 0, false);
    EXPECT_EQ(w.Host.reloads, 1);
    SetFormPart(w.Host, Model().RecordNow, 1, true);
    SetFormPart(w.Host, Model().RecordNow, 0, true);
    EXPECT_EQ(w.Host.reloads, 1);
}

TEST_F(Sheets, FindTabPageIndex)
{
    const int32_t f = TwoSheetForm();
    EXPECT_EQ(FindTabPageIndex(f, 12), 1);
    EXPECT_EQ(FindTabPageIndex(f, 11), 0);
    // An unknown ID gives 0, the same as the first sheet, so a caller cannot tell the two apart by
    // the result.
    EXPECT_EQ(FindTabPageIndex(f, 99), 0);
}

TEST(SheetTabLayoutTest, TabsFitOrShrinkTogether)
{
    // A tab is its caption plus 20, so 40 and 60 become 60 and 80. One pixel separates the tabs:
    // the second starts at 61, and the last entry of Left, 61 + 80 + 1 = 142, is where a further
    // tab would start.
    SheetTabLayout l = ComputeSheetTabs({40, 60}, {true, true}, 500);
    EXPECT_EQ(l.Scale, 1);
    EXPECT_EQ(l.Left, (std::vector<int>{0, 61, 142}));
    EXPECT_EQ(l.Width, (std::vector<int>{60, 80}));
    // The tabs want 100 + 100 = 200 and have 100, so both are scaled by 0.5 to 50.
    l = ComputeSheetTabs({80, 80}, {true, true}, 100);
    EXPECT_DOUBLE_EQ(l.Scale, 100.0 / 200);
    EXPECT_EQ(l.Width, (std::vector<int>{50, 50}));
    // A hidden sheet takes no room: the next tab starts where it would have.
    l = ComputeSheetTabs({40, 60, 20}, {true, false, true}, 500);
    EXPECT_EQ(l.Width, (std::vector<int>{60, 0, 40}));
    // The hidden tab has width 0 and adds no gap either: the third starts at 61 as well, and the
    // end is 61 + 40 + 1 = 102.
    EXPECT_EQ(l.Left, (std::vector<int>{0, 61, 61, 102}));
    // Only sheets that exist are laid out.
    l = ComputeSheetTabs({}, {}, 500);
    // Left has one entry more than Width, so even with no sheets it holds the starting 0.
    EXPECT_EQ(l.Left, std::vector<int>{0});
    EXPECT_TRUE(l.Width.empty());
}

TEST(SheetTabLayoutTest, HitsNeedTheInsideOfATab)
{
    const SheetTabLayout l = ComputeSheetTabs({40, 60}, {true, true}, 500);
    struct Case {
        // The edges themselves miss. Tab 0 runs from 0 to 60, so 0 and 60 give -1; tab 1 runs from
        // 61 to 141, so 62 and 140 hit. Downwards, 3 is still outside and 4 is inside.
        int x, y, tab;
    } cases[] = {{30, 10, 0},  {0, 10, -1},   {60, 10, -1}, {61, 10, -1}, {62, 10, 1},
                 {140, 10, 1}, {141, 10, -1}, {30, 3, -1},  {30, 4, 0},   {500, 10, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(SheetTabAt(l, c.x, c.y), c.tab) << c.x << "," << c.y;
}

TEST(SheetTabLayoutTest, LongCaptionsAreCut)
{
    auto width = [](const QString& t) { return 10.0 * t.size(); };
    int shift = 0;
    EXPECT_EQ(FitSheetCaption("Ab", 40, width, shift), "Ab");
    EXPECT_EQ(shift, 0);
    // Six letters measure 60 and do not fit 40. The cut text measures 50 with its dots, still more
    // than the room, and shift comes back as -4.
    EXPECT_EQ(FitSheetCaption("Abcdef", 40, width, shift), "Ab...");
    EXPECT_EQ(shift, -4);
    // With too little room for any letter, only the dots remain.
    EXPECT_EQ(FitSheetCaption("Abc", 10, width, shift), "...");
}

TEST_F(Sheets, TheBarHighlightsSwitchesAndTipsShortenedNames)
{
    const int32_t f = AddForm({El(1, 2, "a")}, 6000, 4000,
                              {{11, "A rather long sheet name", {}}, {12, "Another long sheet name", {}}});
    HostWindow w;
    // 150 + 15 * 60 = 1050 twips is far too narrow for the two long names, so the tabs must
    // shrink. The tooltip check depends on that, hence the ASSERT on Scale.
    w.Host.PlaceFormArea(0, 0, 150 + 15 * 60, 4000);
    frSet(w.Host, f, false);
    RecordData& r = Model().RecordNow;
    LayoutSheetTabs(w.Host, r);
    const SheetTabLayout& l = SheetTabsOf(f);
    ASSERT_LT(l.Scale, 1);
    const int mid1 = l.Left[1] + l.Width[1] / 2;
    // With the last argument false this is only a pointer over the tab: the Tag and the tooltip
    // change, but the sheet does not. The same call with true switches the sheet.
    UpdateFormsSwitch(w.Host, r, mid1, 10, false);
    EXPECT_EQ(w.Host.FormsSwitch.Tag(), "1");
    EXPECT_EQ(w.Host.FormsSwitch.ToolTipText(), "Another long sheet name");
    EXPECT_EQ(w.Host.FormFormPart, 0);
    UpdateFormsSwitch(w.Host, r, mid1, 10, true);
    EXPECT_EQ(w.Host.FormFormPart, 1);
    // Leaving the bar has to clear both the highlight, marked by -1, and the tooltip.
    UpdateFormsSwitch(w.Host, r, -10, -10, false);
    EXPECT_EQ(w.Host.FormsSwitch.Tag(), "-1");
    EXPECT_EQ(w.Host.FormsSwitch.ToolTipText(), "");
}

TEST_F(Sheets, ASheetRuleHidesItsTabButNotOnTheDesigner)
{
    const int32_t f = AddForm({El(1, 2, "a")}, 6000, 4000, {{11, "A", {}}, {12, "B", {}}, {13, "C", {}}});
    // A condition list that holds for no record: an operator that never matches.
    SetPar(Model().Forms[f].Params, "sheet_rule_use1", "1");
    // The number at the end of the parameter name is the sheet's index from 0, so this rule
    // belongs to B.
    SetPar(Model().Forms[f].Params, "sheet_rule1",
           ConditionsToString(ListOfForm(Model().Forms[f].ID, {Cond(1, 7, "1abc")})));
    Model().RecordNow.ID = 9;
    Model().RecordNow.FormID = Model().Forms[f].ID;
    for (FormHostKind kind : {FormHostKind::RecordWindow, FormHostKind::Designer}) {
        HostWindow w(kind);
        frSet(w.Host, f, kind == FormHostKind::Designer);
        LayoutSheetTabs(w.Host, Model().RecordNow);
        const SheetTabLayout& l = SheetTabsOf(f);
        ASSERT_EQ(l.Width.size(), 3u);
        // In the record window the rule gives B the width 0, yet its entry stays, so the indexes
        // of the other tabs do not shift. The designer ignores the rule, which keeps the sheet
        // within reach for editing.
        EXPECT_EQ(l.Width[1] > 0, kind == FormHostKind::Designer);
    }
}

TEST_F(Sheets, TabsAreLaidOutOnlyForSheetsThatExist)
{
    const int32_t f = AddForm({El(1, 2, "a")}, 6000, 4000, {{11, "A", {}}, {12, "B", {}}});
    // A count beyond the sheets the form holds.
    Model().Forms[f].SheetCount = 5;
    HostWindow w;
    frSet(w.Host, f, false);
    LayoutSheetTabs(w.Host, Model().RecordNow);
    const SheetTabLayout& l = SheetTabsOf(f);
    EXPECT_EQ(l.Width.size(), 2u);
    // Left[2] is the end of the two real tabs, so 5 pixels further on a third tab would lie if
    // SheetCount were believed. Neither the hit test nor a click may find one.
    EXPECT_EQ(SheetTabAt(l, l.Left[2] + 5, 10), -1);
    UpdateFormsSwitch(w.Host, Model().RecordNow, l.Left[2] + 5, 10, true);
    EXPECT_EQ(w.Host.FormFormPart, 0);
}

TEST_F(Sheets, ATabColourOfItsOwn)
{
    const int32_t f = AddForm({El(1, 2, "a")}, 6000, 4000, {{11, "A", {}}, {12, "B", {}}});
    SetPar(Model().Forms[f].Params, "sheet_col_use1", "1");
    SetPar(Model().Forms[f].Params, "sheet_col1", QString::number(0x00FF00));
    EXPECT_EQ(GetSheetTabColor(f, 1, 7), 0x00FF00);
    // The last argument is the fallback: sheet 0 has no colour of its own and gets the 7 back.
    EXPECT_EQ(GetSheetTabColor(f, 0, 7), 7);
    HostWindow w;
    frSet(w.Host, f, false);
    LayoutSheetTabs(w.Host, Model().RecordNow);
    const SheetTabLayout& l = SheetTabsOf(f);
    const QImage& bar = w.Host.FormsSwitch.Image();
    // The mask drops the alpha byte. 0x00FF00 reads the same with red and blue swapped, so the
    // byte order of the colour does not matter.
    EXPECT_EQ(bar.pixel(l.Left[1] + 3, 20) & 0xFFFFFF, 0x00FF00u);
}

struct Background : FormTest {
    // Reads a pixel of the painted form at a position in twips, at 15 twips to the pixel: (1500,
    // 750) is pixel (100, 50). The alpha byte is dropped so that the result compares with plain
    // colours.
    QRgb At(HostWindow& w, double xTwips, double yTwips)
    {
        return w.Host.MainPic.Image().pixel(static_cast<int>(xTwips / 15), static_cast<int>(yTwips / 15)) &
               0xFFFFFF;
    }
};

TEST_F(Background, ColoursFrameAndShadow)
{
    struct Case {
        const char* what;
        bool system;
        int16_t frame, shadow, placement;
        bool framed, shadowed;
    } cases[] = {
        {"frame and shadow", false, 1, 1, 0, true, true},
        {"placement 2 draws neither", false, 2, 1, 2, false, false},
        {"no shadow", false, 1, 0, 0, true, false},
    };
    for (const Case& c : cases) {
        // The rows share one model, so it is emptied before each form is built.
        ResetModelState();
        const int32_t f = AddForm({}, 3000, 1500);
        FormDef& form = Model().Forms[f];
        form.FormBackColor = 0xFFFFFF;
        form.FormFlag1 = c.system;
        form.FormInt1 = c.frame;
        form.FormInt2 = c.shadow;
        form.FormInt3 = c.placement;
        HostWindow w;
        w.Host.BackPic.SetBackColor(0x808080);
        frSet(w.Host, f, false);
        // The shadow pushes the right frame line inwards. On a form of 3000 twips, or 200 pixels,
        // the line is at pixel 195 with a shadow and at 199, the last column, without.
        const double inset = c.shadow == 1 ? 5 * 15 : 15;
        EXPECT_EQ(At(w, 1500, 750), 0xFFFFFFu) << c.what;
        EXPECT_EQ(At(w, 0, 750) == 0, c.framed) << c.what;
        EXPECT_EQ(At(w, 3000 - inset, 750) == 0, c.framed) << c.what;
        // Pixel 197 lies between the shifted frame line and the edge, so it is white only when no
        // shadow is drawn.
        EXPECT_EQ(At(w, 3000 - 3 * 15, 750) != 0xFFFFFF, c.shadowed) << c.what;
    }
}

TEST_F(Background, TheSystemColourWinsOverTheFormsAndASheetColourOverBoth)
{
    const int32_t f = AddForm({}, 3000, 1500, {{11, "A", {}}, {12, "B", {}}});
    // Three sources compete: this flag for the system colour, the form's own colour and picture,
    // and the colour of sheet B. A has no colour of its own, so the system colour has to return
    // when it is chosen again.
    Model().Forms[f].FormFlag1 = true;
    Model().Forms[f].FormBackColor = 0x0000FF;
    Model().Forms[f].BackPicture = "anything";
    SetPar(Model().Forms[f].Params, "sheet_col_use1", "1");
    SetPar(Model().Forms[f].Params, "sheet_col1", QString::number(0x00FF00));
    HostWindow w;
    frSet(w.Host, f, false);
    EXPECT_EQ(w.Host.MainPic.BackColor(), ui::vbButtonFace);
    SetFormPart(w.Host, Model().RecordNow, 1, false);
    EXPECT_EQ(At(w, 1500, 750), 0x00FF00u);
    SetFormPart(w.Host, Model().RecordNow, 0, false);
    EXPECT_EQ(w.Host.MainPic.BackColor(), ui::vbButtonFace);
}

TEST_F(Background, ASurfaceThatCannotBeDrawnShrinksToItsSmallestAndStops)
{
    const int32_t f = AddForm({}, 5000, 4000);
    HostWindow w;
    frSet(w.Host, f, false);
    // Emptied after frSet, so the single entry counted below comes from DrawFormBackground alone.
    shown.clear();
    CanDrawOnPictureHook() = [](ui::PictureBox&) { return false; };
    DrawFormBackground(w.Host);
    // The hook outlives this test, so it has to be taken out again or later drawing would be
    // refused too.
    CanDrawOnPictureHook() = nullptr;
    // The surface goes from 5000 x 4000 down to 10 x 10, and drawing gives up there instead of
    // trying for ever.
    EXPECT_DOUBLE_EQ(w.Host.MainPic.Width(), 10);
    EXPECT_DOUBLE_EQ(w.Host.MainPic.Height(), 10);
    EXPECT_EQ(shown.size(), 1u);
}

}  // namespace
