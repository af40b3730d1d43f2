// The designer window on forms of the in-memory model: the forms tree, choosing the form or
// an element, the handles, the guide lines, the edit buttons, the geometry written back, and
// what a damaged form may hold.
#include "windows/designer/designer_form.h"
#include "windows/designer/designer_state.h"
#include "windows/designer/selection.h"
#include "windows/designer/surface_grid.h"

#include "engine/model/element_kinds.h"
#include "platform/uitest/ui_driver.h"
#include "windows/render/element_controls.h"
#include "windows/render/form_layout.h"
#include "startup/globals.h"
#include "startup/options_file.h"

#include "windows/render/form_fixture.h"
#include "support/english_texts.h"

#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace formtest;

namespace {

// Every test below runs on this fixture. The designer state, the window and the program options
// are shared by the whole process, so SetUp starts from a fresh state and TearDown undoes what a
// test left behind.
struct Designing : FormTest {
    void SetUp() override
    {
        FormTest::SetUp();
        ResetDesignerState();
        // One test sets this flag and does not clear it. While it is set SetFormsList leaves the
        // tree alone, so a later test would not find the nodes of its own forms.
        Globals().NoDatabase = false;
        saved = Options();
    }
    void TearDown() override
    {
        // Teardown goes the other way round from SetUp: the designer's own window and state first,
        // the base fixture last.
        ResetDesignerWindow();
        ResetDesignerState();
        Options() = saved;
        FormTest::TearDown();
    }
    // Lays the form out on the designer and chooses the form itself, as a click on its node.
    static DesignerForm& Design(int32_t form)
    {
        DesignerForm& w = DesignerWindow();
        w.SetFormsList();
        // Node keys hold the index of the form in the model, not its ID: the form at index 3 is
        // "form3". SetFormsList has to run first, as it makes the node that is looked up here.
        w.FormsList_NodeClick(w.FormsList.Node(QStringLiteral("form") + QString::number(form)));
        return w;
    }
    static bool Enabled(const char* key)
    {
        // The key names a button of the edit bar, which is bar 4: "copy", "cut", "del" or "paste".
        return DesignerWindow().EditorBar(4).Button(QString::fromLatin1(key))->Enabled();
    }
    // The options as they were before the test. Some tests switch the grid on or change its steps,
    // and without this copy the next test would start with those values.
    ProgramOptions saved;
};

TEST_F(Designing, ADatabaseWithoutFormsHasOnlyTheRootNode)
{
    DesignerForm& w = DesignerWindow();
    w.SetFormsList();
    ASSERT_EQ(w.FormsList.NodeCount(), 1);
    ui::TreeNode* root = w.FormsList.Node(QStringLiteral("xxxx0"));
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(root->Expanded());
}

// Twelve forms give keys of two digits. Sorted as text, "form10" would come before "form2", so the
// test fails if the list is ordered by key instead of by index.
TEST_F(Designing, TwelveFormsAreListedInTableOrder)
{
    for (int i = 0; i < 12; ++i)
        AddForm({El(1, 2, "a")});
    DesignerForm& w = DesignerWindow();
    w.SetFormsList();
    // The root comes first, so form i stands at position i + 1 and the twelve forms make 13 nodes.
    const std::vector<ui::TreeNode*> nodes = w.FormsList.Nodes();
    ASSERT_EQ(nodes.size(), 13u);
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(nodes[static_cast<size_t>(i + 1)]->Key(), QStringLiteral("form%1").arg(i));
        EXPECT_EQ(nodes[static_cast<size_t>(i + 1)]->Text(), QStringLiteral("Form%1").arg(i));
        EXPECT_EQ(nodes[static_cast<size_t>(i + 1)]->Parent(), nodes[0]);
    }
}

TEST_F(Designing, WithoutADatabaseTheTreeKeepsItsNodes)
{
    AddForm({El(1, 2, "a")});
    DesignerForm& w = DesignerWindow();
    w.SetFormsList();
    Globals().NoDatabase = true;
    // The name is changed only after the first fill. A second fill that still read the model would
    // show "Renamed" instead of "Form0".
    Model().Forms[0].Name = QStringLiteral("Renamed");
    w.SetFormsList();
    EXPECT_EQ(w.FormsList.Node(QStringLiteral("form0"))->Text(), "Form0");
}

TEST_F(Designing, ChoosingTheFormShowsItsIDAndDisablesTheElementCommands)
{
    const int32_t f = AddForm({El(1, 2, "a", 300, 300)});
    DesignerForm& w = Design(f);
    EXPECT_EQ(w.Host.FormFormI, f);
    EXPECT_EQ(Designer().EdKindNow, kElementForm);
    EXPECT_EQ(Designer().EdControlNow, &w.Host.MainPic);
    EXPECT_EQ(w.WEKedId.Caption(), QStringLiteral("Form:%1").arg(Model().Forms[f].ID));
    EXPECT_EQ(Designer().EdPropElementID, -Model().Forms[f].ID);  // the sign tells the form
    EXPECT_EQ(Designer().EdSelKind, kElementForm);
    for (const char* key : {"copy", "cut", "del"})
        EXPECT_FALSE(Enabled(key)) << key;
    // Entries 0, 1 and 3 of this menu depend on a chosen element. Entry 2 is paste, which depends
    // on an earlier copy and is checked apart.
    for (int i : {0, 1, 3})
        EXPECT_FALSE(w.mnuFrEdit2(i).Enabled()) << i;
    // Nothing was copied: no paste either.
    EXPECT_FALSE(Enabled("paste"));
    EXPECT_FALSE(w.mnuFrEdit2(2).Enabled());
}

TEST_F(Designing, ChoosingAnElementPutsTheHandlesAroundItsControl)
{
    const int32_t f = AddForm({El(1, 2, "a", 300, 300), El(2, 5, "flag", 1200, 900, 900, 450)});
    DesignerForm& w = Design(f);
    // The index counts the controls of one kind, not the elements of the form. Flag 0 is the
    // second element, so the element index becomes 1 and the ID 2.
    SelectElementControl(kElementFlag, 0);
    const DesignerState& d = Designer();
    EXPECT_EQ(d.EdKindNow, kElementFlag);
    EXPECT_EQ(d.EdElementIndexNow, 1);
    EXPECT_EQ(d.EdSelElementID, 2);
    EXPECT_EQ(d.EdPropElementID, 2);
    ASSERT_EQ(d.EdControlNow, &w.Host.SomeFlag(0));
    for (const char* key : {"copy", "cut", "del"})
        EXPECT_TRUE(Enabled(key)) << key;
    // The element's position is relative to the surface, while the handles are placed relative to
    // what holds the surface. So the surface's own offset is added, and 20 more for its border
    // when BorderStyle is 1.
    const double x0 = 1200 + w.Host.MainPic.Left() + 20 * w.Host.MainPic.BorderStyle();
    const double y0 = 900 + w.Host.MainPic.Top() + 20 * w.Host.MainPic.BorderStyle();
    const auto places = HandlePlaces(x0, y0, 900, 450);
    for (int k = 0; k < 8; ++k) {
        EXPECT_TRUE(w.SelPic(k).Visible()) << k;
        EXPECT_DOUBLE_EQ(w.SelPic(k).Left(), places[static_cast<size_t>(k)].Left) << k;
        EXPECT_DOUBLE_EQ(w.SelPic(k).Top(), places[static_cast<size_t>(k)].Top) << k;
    }
    // A single element shows its property list and no group picture. For a group it is the other
    // way round.
    EXPECT_TRUE(w.ElPropList2.Visible());
    EXPECT_FALSE(w.msSelPic.Visible());
}

TEST_F(Designing, GuideLinesFollowTheArgumentsButNotForTheForm)
{
    const int32_t f = AddForm({El(1, 2, "a", 300, 300)});
    DesignerForm& w = Design(f);
    // Gives the eight lines as one string, four horizontal ones and then four vertical ones.
    // "HH------" means that only the first two horizontal lines are visible.
    auto shown = [&] {
        QString s;
        for (int k = 0; k < 4; ++k)
            s += w.HLinePic(k).Visible() ? QLatin1Char('H') : QLatin1Char('-');
        for (int k = 0; k < 4; ++k)
            s += w.VLinePic(k).Visible() ? QLatin1Char('V') : QLatin1Char('-');
        return s;
    };
    // All three arguments are on, yet no line may appear while the form itself is chosen.
    ShowSelectionLines(true, true, true);
    EXPECT_EQ(shown(), "----"
                       "----");  // the form is chosen
    SelectElementControl(kElementText, 0);
    // The first argument shows the first two horizontal lines, the second the first two vertical
    // ones. The third shows nothing alone or with only the first; with both others on, all eight
    // lines appear.
    struct Case {
        bool first, second, extra;
        const char* lines;
    } cases[] = {
        {true, false, false,
         "HH--"
         "----"},
        {false, true, false,
         "----"
         "VV--"},
        {true, true, true,
         "HHHH"
         "VVVV"},
        {false, false, true,
         "----"
         "----"},
        {true, false, true,
         "HH--"
         "----"},
    };
    // The cases run on one window without a reset, so each call must also hide what the call
    // before it showed: the fourth case expects no lines right after all eight were visible.
    for (const Case& c : cases) {
        ShowSelectionLines(c.first, c.second, c.extra);
        EXPECT_EQ(shown(), c.lines) << c.first << c.second << c.extra;
    }
}

TEST_F(Designing, AGroupOfTwoShowsItsPictureOnTheBoxSnappedOut)
{
    Options().GridSnap = true;
    Options().GridX = 120;
    Options().GridY = 120;
    const int32_t f = AddForm({El(1, 2, "a", 100, 200, 1000, 300), El(2, 2, "b", 1500, 600, 600, 300)});
    DesignerForm& w = Design(f);
    // The members span 100 to 2100 across and 200 to 900 down. With a step of 120 the left edge
    // goes down to 0 and the top to 120, the right edge up to 2160 and the bottom to 960, which
    // gives a width of 2160 and a height of 840.
    SelectElements({Model().Forms[f].Elements[0], Model().Forms[f].Elements[1]});
    EXPECT_TRUE(w.msSelPic.Visible());
    // Out to the grid lines around the members, the handles around it.
    EXPECT_DOUBLE_EQ(w.msSelPic.Left(), 0);
    EXPECT_DOUBLE_EQ(w.msSelPic.Top(), 120);
    EXPECT_DOUBLE_EQ(w.msSelPic.Width(), 2160);
    EXPECT_DOUBLE_EQ(w.msSelPic.Height(), 840);
    EXPECT_TRUE(w.SelPic(0).Visible());
    // Handle 0 sits at the right edge of the box: left 0 plus width 2160, moved by the surface's
    // offset and border as for a single element.
    EXPECT_DOUBLE_EQ(w.SelPic(0).Left(), w.Host.MainPic.Left() + 20 * w.Host.MainPic.BorderStyle() + 2160);
    EXPECT_TRUE(IsGroupMember(0));
    EXPECT_TRUE(IsGroupMember(1));
    EXPECT_EQ(w.msList.ListCount(), 2);
    EXPECT_TRUE(w.MultiElFrame.Visible());
    EXPECT_FALSE(w.ElPropList2.Visible());
    for (const char* key : {"copy", "cut", "del"})
        EXPECT_TRUE(Enabled(key)) << key;
    // Choosing one element leaves the group.
    SelectElements({Model().Forms[f].Elements[1]});
    EXPECT_FALSE(w.msSelPic.Visible());
    EXPECT_EQ(Designer().EdElementIndexNow, 1);
    // None is the form.
    SelectElements({});
    EXPECT_EQ(Designer().EdKindNow, kElementForm);
}

TEST_F(Designing, AnElementOfTheFirstSheetIsShownWhenChosenFromAnother)
{
    SheetDef first{11, QStringLiteral("One"), QString()};
    SheetDef second{12, QStringLiteral("Two"), QString()};
    ElementDef onFirst = El(1, 2, "first", 300, 300);
    onFirst.SheetID = 11;
    ElementDef onSecond = El(2, 2, "second", 300, 900);
    onSecond.SheetID = 12;
    const int32_t f = AddForm({onFirst, onSecond}, 6000, 4000, {first, second});
    DesignerForm& w = Design(f);
    // The second sheet is brought up first, so that choosing text 0 afterwards has to switch back.
    // Text controls are numbered across the sheets: the text on the second sheet is number 1.
    SelectElementControl(kElementText, 1);
    // FormFormPart is the position of the sheet in the form's list, not its ID: the sheet with ID
    // 12 gives 1.
    EXPECT_EQ(w.Host.FormFormPart, 1);
    SelectElementControl(kElementText, 0);
    EXPECT_EQ(w.Host.FormFormPart, 0);
    EXPECT_TRUE(w.Host.SomeText(0).Visible());
    EXPECT_EQ(Designer().EdElementIndexNow, 0);
}

TEST_F(Designing, TheGeometryOfOtherSheetsIsLeftAsStored)
{
    SheetDef first{11, QStringLiteral("One"), QString()};
    SheetDef second{12, QStringLiteral("Two"), QString()};
    // This element keeps the SheetID that El gives it and counts as present on the sheet shown, so
    // its geometry is written back like that of the first sheet's element.
    ElementDef everywhere = El(1, 2, "all", 300, 300);
    ElementDef onFirst = El(2, 2, "first", 300, 900);
    onFirst.SheetID = 11;
    ElementDef onSecond = El(3, 2, "second", 300, 1500);
    onSecond.SheetID = 12;
    const int32_t f = AddForm({everywhere, onFirst, onSecond}, 6000, 4000, {first, second});
    DesignerForm& w = Design(f);
    // All three controls are moved, also the one whose sheet is not shown. If the store did not
    // skip that sheet, element 2 would end at 1002, 2002 instead of 300, 1500.
    for (int16_t i = 0; i < 3; ++i)
        GetElementControl(w.Host, i)->Move(1000 + i, 2000 + i, 700, 350);
    w.Host.MainPic.Move(w.Host.MainPic.Left(), w.Host.MainPic.Top(), 7000, 5000);
    StoreDesignedGeometry(w.Host);
    const FormDef& form = Model().Forms[f];
    EXPECT_EQ(form.Width, 7000);
    EXPECT_EQ(form.Height, 5000);
    EXPECT_EQ(form.Elements[0].Left, 1000);
    EXPECT_EQ(form.Elements[0].Width, 700);
    EXPECT_EQ(form.Elements[1].Left, 1001);
    EXPECT_EQ(form.Elements[1].Top, 2001);
    EXPECT_EQ(form.Elements[2].Left, 300);  // on the sheet not shown
    EXPECT_EQ(form.Elements[2].Top, 1500);
}

TEST_F(Designing, APressSelectsTheTopmostElementUnderItOrTheForm)
{
    const int32_t f = AddForm({El(1, 2, "under", 300, 300, 1500, 600), El(2, 1, "over", 600, 450, 600, 300),
                               El(3, 5, "flag", 3000, 300, 900, 300)});
    DesignerForm& w = Design(f);
    w.Show();
    uitest::Pump();
    // The point 750, 500 lies in both the text (300 to 1800 by 300 to 900) and the label (600 to
    // 1200 by 450 to 750), and the label, later in the list, wins. The point 450, 350 lies in the
    // text alone. An element of -1 stands for the form, where no index is checked.
    struct Case {
        double x, y;
        int16_t kind;
        int16_t element;
    } cases[] = {{450, 350, kElementText, 0},
                 {750, 500, kElementLabel, 1},
                 {3300, 450, kElementFlag, 2},
                 {5000, 3000, kElementForm, -1}};
    for (const Case& c : cases) {
        w.MainPic_MouseDown(ui::vbLeftButton, 0, c.x, c.y);
        EXPECT_EQ(Designer().EdKindNow, c.kind) << c.x << "," << c.y;
        if (c.element >= 0)
            EXPECT_EQ(Designer().EdElementIndexNow, c.element) << c.x << "," << c.y;
    }
    // The element controls let the press through to the surface and take no focus.
    EXPECT_TRUE(w.Host.SomeText(0).Widget()->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(w.Host.SomeText(0).Widget()->focusPolicy(), Qt::NoFocus);
    w.Hide();
}

TEST_F(Designing, ElementsOfUnknownKindsKeepTheirDefinitionAndAreNeverChosen)
{
    ElementDef odd = El(9, 17, "odd", 100, 100, 500, 300);
    const int32_t f = AddForm({El(1, 2, "a", 300, 300), odd});
    DesignerForm& w = Design(f);
    // A choice by a kind without a control must change nothing: the form stays chosen, as Design
    // left it.
    SelectElementControl(17, 0);
    EXPECT_EQ(Designer().EdKindNow, kElementForm);
    w.Host.MainPic.Move(w.Host.MainPic.Left(), w.Host.MainPic.Top(), 6000, 4000);
    // The store goes over the whole form, so it also meets the element that has no control to read
    // from. Its stored position and size have to survive that.
    StoreDesignedGeometry(w.Host);
    const ElementDef& kept = Model().Forms[f].Elements[1];
    EXPECT_EQ(kept.Kind, 17);
    EXPECT_EQ(kept.Left, 100);
    EXPECT_EQ(kept.Width, 500);
}

TEST_F(Designing, ALayoutWritesNoTitleFieldButReplacesAMissingOne)
{
    // The title field is the second element: the layout leaves it, though the list starts
    // with a label.
    const int32_t kept = AddForm({El(1, 1, "label"), El(2, 2, "title"), El(3, 2, "other")});
    Model().Forms[kept].TitleFieldID = 2;
    // The title field names no element: the first text field takes its place.
    const int32_t lost = AddForm({El(1, 1, "label"), El(2, 5, "flag"), El(3, 2, "text")});
    Model().Forms[lost].TitleFieldID = 77;
    DesignerForm& w = Design(kept);
    EXPECT_EQ(Model().Forms[kept].TitleFieldID, 2);
    // The combo lists elements of every kind in form order, so the field with ID 2 is entry 1,
    // after the label.
    EXPECT_EQ(w.FormTitleCombo.ListIndex(), 1);
    Design(lost);
    EXPECT_EQ(Model().Forms[lost].TitleFieldID, 3);
    EXPECT_EQ(w.FormTitleCombo.ItemData(w.FormTitleCombo.ListIndex()), 3);
    // The user's choice is written.
    w.FormTitleCombo.SetListIndex(1);
    w.FormTitleCombo_Click();
    EXPECT_EQ(Model().Forms[lost].TitleFieldID, 2);
}

TEST_F(Designing, TheGridIsDrawnOnlyWithTheSwitchAndAStep)
{
    // The menu tick follows the switch alone, while the dots also need a step above zero: with the
    // switch on and a step of 0 the entry is ticked and nothing is drawn.
    struct Case {
        bool on;
        int32_t step;
        bool ticked;
        bool dots;
    } cases[] = {{true, 120, true, true}, {false, 120, false, false}, {true, 0, true, false}};
    for (const Case& c : cases) {
        // The options are set before the form is laid out, and each case lays out a new form, so
        // the surface is drawn with the values of that case.
        Options().GridSnap = c.on;
        Options().GridX = c.step;
        Options().GridY = c.step;
        const int32_t f = AddForm({});
        DesignerForm& w = Design(f);
        EXPECT_EQ(w.mnuGrid.Checked(), c.ticked) << c.on << c.step;
        // The form is white: dots are black.
        const QImage& image = w.Host.MainPic.Image();
        // At 15 units to the pixel a step of 120 is 8 pixels, so a dot falls on pixel 8, 8. Pixel
        // 3, 3 lies between the grid points and must never be black.
        EXPECT_EQ(image.pixel(8, 8) == qRgb(0, 0, 0), c.dots) << c.on << c.step;
        EXPECT_NE(image.pixel(3, 3), qRgb(0, 0, 0)) << c.on << c.step;
    }
}

TEST_F(Designing, ClosingReordersEveryFormAndEmptiesTheSurface)
{
    // The list order is the reverse of the "tabo" order: the first element has 1 and the second 0.
    // After closing, the element with ID 2 has to come first.
    ElementDef late = El(1, 2, "late");
    SetPar(late.Params, QStringLiteral("tabo"), QStringLiteral("1"));
    ElementDef early = El(2, 2, "early");
    SetPar(early.Params, QStringLiteral("tabo"), QStringLiteral("0"));
    const int32_t designed = AddForm({late, early});
    // This form is never laid out on the designer. Closing must reorder it too, not just the form
    // on the surface.
    const int32_t other = AddForm({late, early});
    DesignerForm& w = Design(designed);
    w.RunClosingSteps();
    // An index of -1 means that the surface holds no form.
    EXPECT_EQ(w.Host.FormFormI, -1);
    EXPECT_EQ(Model().Forms[designed].Elements[0].ID, 2);
    EXPECT_EQ(Model().Forms[other].Elements[0].ID, 2);
    EXPECT_FALSE(w.SelPic(0).Visible());
}

}  // namespace

namespace {

// Each element breaks a different rule, and one pass of choosing, grouping, storing and closing
// has to get through all of them.
TEST_F(Designing, ADamagedFormIsDesignedWithoutAFault)
{
    // An unknown sheet, a negative size, a repeated ID, an odd tab order, a kind outside the
    // table and a missing icon.
    SheetDef only{11, QStringLiteral("One"), QString()};
    ElementDef lost = El(1, 2, "lost sheet", 300, 300);
    lost.SheetID = 999;
    ElementDef negative = El(2, 1, "negative", 600, 600, -500, -200);
    ElementDef twin = El(2, 5, "twin", 900, 900);
    // The tab order "-7x" is negative and not a clean number. It is read when closing puts the
    // elements in order.
    ElementDef odd = El(4, 2, "odd tab", 1200, 1200, 900, 300, Pars({{"tabo", "-7x"}}));
    ElementDef unknown = El(5, 20, "unknown", 1500, 1500);
    const int32_t f = AddForm({lost, negative, twin, odd, unknown}, 6000, 4000, {only});
    Model().Forms[f].Icon = QStringLiteral("<ico>nowhere");
    DesignerForm& w = Design(f);
    for (int16_t kind : {kElementText, kElementLabel, kElementFlag})
        SelectElementControl(kind, 0);
    // The text controls are elements 0 and 3, as a label and a flag lie between them. Text 1 is
    // therefore element index 3.
    SelectElementControl(kElementText, 1);
    EXPECT_EQ(Designer().EdElementIndexNow, 3);
    EXPECT_EQ(w.Host.FormFormPart, 0);  // no sheet holds the lost element: the sheet stays
    // The last of the three has kind 20. The other two are enough for a group, so the group
    // picture shows while that element is left out.
    SelectElements(
        {Model().Forms[f].Elements[0], Model().Forms[f].Elements[1], Model().Forms[f].Elements[4]});
    EXPECT_TRUE(w.msSelPic.Visible());
    EXPECT_FALSE(IsGroupMember(4)) << "a kind outside the table joins no group";
    StoreDesignedGeometry(w.Host);
    w.RunClosingSteps();
    // Storing and reordering may change values and places, but no element may be dropped, not even
    // the one with a repeated ID or an unknown kind.
    EXPECT_EQ(Model().Forms[f].ElementCount, 5);
}

TEST_F(Designing, TheGroupFlagsCoverFormsOfMoreThan8001Elements)
{
    // The flags are sized by the count passed in, so valid indexes run from 0 to 8999.
    ClearGroupFlags(9000);
    EXPECT_EQ(Designer().EdSelFlags.size(), 9000u);
    Designer().EdSelFlags[8500] = -1;
    EXPECT_TRUE(IsGroupMember(8500));
    // Index 9000 is one past the end and -1 lies before the start. Both must answer false instead
    // of reading outside the list.
    EXPECT_FALSE(IsGroupMember(9000));
    EXPECT_FALSE(IsGroupMember(-1));
}

}  // namespace

namespace {

TEST_F(Designing, AMovedGroupTakesAShapesOutlineAlongAndIsWrittenBack)
{
    const int32_t f = AddForm({El(1, 2, "text", 300, 300, 900, 300), El(2, 11, "shape", 1500, 300, 600, 600),
                               El(3, 2, "still", 300, 1500, 900, 300)});
    DesignerForm& w = Design(f);
    SelectElements({Model().Forms[f].Elements[0], Model().Forms[f].Elements[1]});
    // This has to be a copy: Designer() gives the shared state, which the move changes, so a
    // reference would compare the new box with itself.
    const DesignerState before = Designer();
    // The move writes the model itself, with no separate store: the text goes from 300, 300 to
    // 420, 360 and the shape from 1500 to 1620. The third element is not in the group and stays at
    // 300.
    MoveSelectedElements(120, 60);
    const FormDef& form = Model().Forms[f];
    EXPECT_EQ(form.Elements[0].Left, 420);
    EXPECT_EQ(form.Elements[0].Top, 360);
    EXPECT_EQ(form.Elements[1].Left, 1620);
    EXPECT_EQ(form.Elements[2].Left, 300);
    // The shape's outline is a control of its own on the surface and has to follow the shape, or
    // it would stay drawn at the old place.
    EXPECT_DOUBLE_EQ(w.Host.SomeGrR(0).Left(), 1620);
    EXPECT_DOUBLE_EQ(w.Host.SomeGrR(0).Top(), 360);
    EXPECT_EQ(Designer().EdBoxLeft, before.EdBoxLeft + 120);
    EXPECT_EQ(Designer().EdBoxBottom, before.EdBoxBottom + 60);
}

TEST_F(Designing, ARightClickOnANodeOffersTheCommandsOfItsKind)
{
    AddForm({El(1, 2, "a")});
    const int32_t second = AddForm({El(1, 2, "b")});
    // The first form is laid out at the start, so that a right click on the second one has to
    // bring about a real change.
    DesignerForm& w = Design(0);
    // Right-clicks the node with this key and returns the visible menu entries, each as its name
    // followed by its index: "mnuForm21" is entry 1 of mnuForm2.
    auto offered = [&](const QString& key) {
        QStringList items;
        // The chooser stands in for the popup. It notes what would be offered and returns null, so
        // no command is run.
        ui::SetPopupChooser([&](ui::Menu& menu, const QPoint&) -> ui::Menu* {
            for (ui::Menu* item : menu.Items())
                if (item->Visible())
                    items << item->Name() + QString::number(item->Index());
            return nullptr;
        });
        ui::TreeNode* node = w.FormsList.Node(key);
        const QRect r = w.FormsList.Tree()->visualItemRect(node->Item());
        // The rectangle of the node is in pixels and the handler takes units of 15 to the pixel,
        // hence the factor.
        w.FormsList_MouseUp(ui::vbRightButton, 0, r.center().x() * 15.0, r.center().y() * 15.0);
        // The chooser holds a reference to the local list, so it must be taken out before the list
        // goes out of scope.
        ui::SetPopupChooser(nullptr);
        return items;
    };
    w.Show();
    uitest::Pump();
    EXPECT_EQ(offered(QStringLiteral("form1")), QStringList({"mnuForm21", "mnuForm22"}));
    // The clicked form is laid out first: the commands act on it.
    EXPECT_EQ(w.Host.FormFormI, second);
    // The root offers only entry 0, and clicking it leaves the form on the surface as it was.
    EXPECT_EQ(offered(QStringLiteral("xxxx0")), QStringList({"mnuForm20"}));
    EXPECT_EQ(w.Host.FormFormI, second);
    // Entries are hidden only while the popup is open. Afterwards all three must be visible again,
    // though the last click offered just one.
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(w.mnuForm2(i).Visible()) << i;
    w.Hide();
}

}  // namespace
