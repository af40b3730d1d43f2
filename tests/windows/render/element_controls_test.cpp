/*
 * These tests drive the functions that load a form element's control, fill it, and show or hide
 * it. Forms are built in the in-memory model with AddForm, a HostWindow supplies the control
 * arrays, and the checks read the arrays or the returned control afterwards. Asking for a control
 * is what loads it, so a test calls frGetObj or GetElementControl before it looks at an array
 * member. Tests that go through an element must also set Host.FormFormI, which links the window to
 * its form. The text-splitting and look-up tests need no window.
 */
#include "windows/render/element_controls.h"

#include "windows/render/form_fixture.h"

#include "support/qt_printers.h"

#include <gtest/gtest.h>

using namespace formtest;

namespace {

struct ElementControls : FormTest {};

TEST_F(ElementControls, AFreshHostLoadsAMemberOnceAndCountsIt)
{
    HostWindow w;
    // Nothing is loaded in advance, so the count starts at 0 and the request for index 0 below
    // raises it to 1. Asking again must return the same pointer without loading another member.
    EXPECT_EQ(frGetObjN(w.Host, 2), 0);
    ui::Control* first = frGetObj(w.Host, 2, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(frGetObjN(w.Host, 2), 1);
    EXPECT_EQ(frGetObj(w.Host, 2, 0), first);
    EXPECT_EQ(frGetObjN(w.Host, 2), 1);
    // A newly loaded member is hidden until something shows it. The template sits in the same
    // array under its own index and is not part of the frGetObjN count.
    EXPECT_FALSE(first->Visible());
    EXPECT_TRUE(w.Host.SomeText.Exists(kElementTemplateIndex));
}

TEST_F(ElementControls, ACombaIsItsPictureOnTheDesignerOnly)
{
    struct Case {
        FormHostKind kind;
        const char* expect;
    } cases[] = {{FormHostKind::Designer, "ComboPic"},
                 {FormHostKind::RecordWindow, "SomeCombo"},
                 {FormHostKind::MainWindow, "SomeCombo"}};
    for (const Case& c : cases) {
        HostWindow w(c.kind);
        ui::Control* got = frGetObj(w.Host, 4, 0);
        ASSERT_NE(got, nullptr);
        EXPECT_EQ(got->Name(), c.expect);
        // Both members are loaded whichever is answered.
        EXPECT_TRUE(w.Host.ComboPic.Exists(0));
        EXPECT_TRUE(w.Host.SomeCombo.Exists(0));
    }
}

TEST_F(ElementControls, AKindOutsideTheTableTellsTwiceAndGivesNoControl)
{
    HostWindow w;
    // The two values lie just past either end of the kinds 0 to 14. Each gives two messages
    // because the count function and the load function both report the bad kind, the count first.
    for (int16_t kind : {15, -1}) {
        // Only the texts are cleared for each pass. The styles keep growing, which is why the
        // check below looks at the last one.
        shown.clear();
        EXPECT_EQ(frGetObj(w.Host, kind, 0), nullptr);
        EXPECT_EQ(shown, QStringList({"Error: frGetObjN", "Error: frGetObj"}));
        EXPECT_EQ(styles.back(), kMsgExclamation);
    }
}

TEST_F(ElementControls, ShapesGoBackAndGetTheirOverlayOnTheDesigner)
{
    HostWindow designer(FormHostKind::Designer);
    frGetObj(designer.Host, 11, 0);
    EXPECT_TRUE(designer.Host.SomeGrR.Exists(0));
    HostWindow record;
    frGetObj(record.Host, 11, 0);
    EXPECT_FALSE(record.Host.SomeGrR.Exists(0));
}

TEST_F(ElementControls, UnloadKeepsMemberZeroAndTheTemplate)
{
    // On the designer, combos load ComboPic as well as SomeCombo, and shapes load SomeGrR, so the
    // unload has to empty these companion arrays too.
    HostWindow w(FormHostKind::Designer);
    for (int16_t i = 0; i < 3; ++i) {
        frGetObj(w.Host, 4, i);
        frGetObj(w.Host, 11, i);
        frGetObj(w.Host, 2, i);
    }
    // A valid form index is set first, so that the -1 after the unload can only come from the
    // unload itself.
    w.Host.FormFormI = 0;
    UnloadFormControls(w.Host);
    EXPECT_EQ(w.Host.FormFormI, -1);
    for (int16_t kind : {2, 4, 11})
        EXPECT_EQ(frGetObjN(w.Host, kind), 1);
    // Two members remain, index 0 and the template. frGetObjN reports 1 for the same state because
    // it leaves the template out.
    EXPECT_EQ(w.Host.ComboPic.Count(), 2);
    EXPECT_EQ(w.Host.SomeGrR.Count(), 2);
}

TEST_F(ElementControls, ListTextsSplitAtLineEnds)
{
    // Mode 0 sorts upwards with "A" and "a" next to each other before "b", mode 1 gives the exact
    // reverse, and mode 2 keeps the stored order. Only CR LF separates items: "x\ny" stays one
    // item. A line end at the close of the text yields a last empty item, while an empty text
    // yields no item.
    struct Case {
        QString text;
        int16_t sort;
        QStringList items;
    } cases[] = {
        {"a\r\nb\r\n", 2, {"a", "b", ""}},
        {"", 2, {}},
        {"b\r\nA\r\na", 0, {"A", "a", "b"}},
        {"b\r\nA\r\na", 1, {"b", "a", "A"}},
        {"one", 2, {"one"}},
        {"x\ny", 2, {"x\ny"}},
        // A mode outside 0..2 keeps the stored order and copies the items.
        {"c\r\na\r\nb", 7, {"c", "a", "b"}},
        {"c\r\na\r\nb", -1, {"c", "a", "b"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SplitComboLines(c.text, c.sort), c.items) << c.text.toStdString() << " mode " << c.sort;
}

TEST_F(ElementControls, ListTextsStopTakingSeparatorsAtTheLimit)
{
    // The text holds 9000 line ends, of which 8991 are used as separators. They cut off the items
    // 0 to 8990, and everything after them stays together as item 8991, line ends included, which
    // makes 8992 items.
    QString text;
    for (int i = 0; i < 9000; ++i)
        text += QStringLiteral("%1\r\n").arg(i);
    const QStringList items = SplitComboLines(text, 2);
    ASSERT_EQ(items.size(), 8992);
    EXPECT_EQ(items[8990], "8990");
    EXPECT_TRUE(items.last().startsWith("8991\r\n"));
}

TEST_F(ElementControls, ComboItemsByTypeAndSortSetting)
{
    // The record holds "red" in field 7. For an element of combo_type 1 whose base_on is 7, that
    // value selects the list stored under "liststr_red".
    RecordData r;
    r.ID = 5;
    r.FieldIDs = {7};
    r.ValueTexts = {"red"};
    r.FieldCount = 1;
    const int32_t f = AddForm({
        El(1, 4, "plain", 0, 0, 1200, 300, Pars({{"liststr", "b\r\na"}, {"combo_sort", "0"}})),
        El(2, 4, "by field", 0, 0, 1200, 300,
           Pars({{"combo_type", "1"}, {"base_on", "7"}, {"liststr_red", "r1\r\nr2"}, {"combo_sort", "2"}})),
        El(3, 4, "no list", 0, 0, 1200, 300, Pars({{"combo_type", "1"}, {"base_on", "8"}})),
        El(4, 4, "odd sort", 0, 0, 1200, 300, Pars({{"liststr", "z\r\ny"}, {"combo_sort", "9"}})),
        El(5, 4, "other type", 0, 0, 1200, 300, Pars({{"combo_type", "5"}, {"liststr", "q"}})),
    });
    EXPECT_EQ(GetComboItems(f, 0, r), QStringList({"a", "b"}));
    EXPECT_EQ(GetComboItems(f, 1, r), QStringList({"r1", "r2"}));
    // Field 8 is not in the record, so there is no value to pick a list by and the result is
    // empty.
    EXPECT_EQ(GetComboItems(f, 2, r), QStringList());
    EXPECT_EQ(GetComboItems(f, 3, r), QStringList({"z", "y"}));
    // A combo_type of 5 gives no items even though a liststr is present.
    EXPECT_EQ(GetComboItems(f, 4, r), QStringList());
}

TEST_F(ElementControls, FilledCombosGetAnEmptyItemAndTheEditItem)
{
    const int32_t f = AddForm({
        El(1, 4, "editable", 0, 0, 1200, 300, Pars({{"canedit", "1"}})),
        El(2, 4, "values", 0, 0, 1200, 300, Pars({{"liststr", "a"}, {"canedit", "1"}, {"combo_type", "2"}})),
        El(3, 4, "fixed", 0, 0, 1200, 300, Pars({{"liststr", "a\r\nb"}})),
    });
    HostWindow w;
    w.Host.FormFormI = static_cast<int16_t>(f);
    RecordData r;
    // AddForm numbers the three combos 0, 1 and 2 within their kind, so element i and SomeCombo(i)
    // belong together here.
    for (int16_t i = 0; i < 3; ++i)
        GetElementControl(w.Host, i);
    FillComboElement(w.Host, static_cast<int16_t>(f), 0, r);
    ui::ComboBox& c0 = w.Host.SomeCombo(0);
    // With no list but canedit set, two items remain: an empty text with item data 0, and the edit
    // item, which is told apart by its item data 1.
    ASSERT_EQ(c0.ListCount(), 2);
    EXPECT_EQ(c0.List(0), "");
    EXPECT_EQ(c0.ItemData(0), 0);
    EXPECT_EQ(c0.ItemData(1), 1);
    FillComboElement(w.Host, static_cast<int16_t>(f), 1, r);
    // Values from records without a record source: the empty item, then the edit item.
    ASSERT_EQ(w.Host.SomeCombo(1).ListCount(), 2);
    EXPECT_EQ(w.Host.SomeCombo(1).ItemData(1), 1);
    FillComboElement(w.Host, static_cast<int16_t>(f), 2, r);
    EXPECT_EQ(w.Host.SomeCombo(2).ListCount(), 2);
    // Filling again replaces the items.
    FillComboElement(w.Host, static_cast<int16_t>(f), 2, r);
    EXPECT_EQ(w.Host.SomeCombo(2).ListCount(), 2);
}

TEST_F(ElementControls, TheSheetAndTheRuleDecideVisibility)
{
    std::vector<SheetDef> sheets = {{11, "A", {}}, {12, "B", {}}};
    const int32_t f = AddForm(
        {
            El(1, 2, "every sheet"),
            El(2, 2, "on A", 0, 0, 1200, 300, QString()),
            El(3, 2, "on B"),
            El(4, 2, "hidden by rule", 0, 0, 1200, 300, Pars({{"visible_i", "1"}})),
            El(5, 2, "odd mode", 0, 0, 1200, 300, Pars({{"visible_i", "4"}})),
        },
        6000, 4000, sheets);
    // El takes no sheet, so the IDs are assigned after the form exists. Element 0 keeps the
    // default and therefore shows on every sheet.
    Model().Forms[f].Elements[1].SheetID = 11;
    Model().Forms[f].Elements[2].SheetID = 12;
    struct Case {
        FormHostKind kind;
        std::vector<bool> shown;
    } cases[] = {
        {FormHostKind::RecordWindow, {true, true, false, false, false}},
        // The designer evaluates no rule: only the sheet decides.
        {FormHostKind::Designer, {true, true, false, true, true}},
    };
    for (const Case& c : cases) {
        HostWindow w(c.kind);
        w.Host.FormFormI = static_cast<int16_t>(f);
        // FormFormPart is an index into the form's sheets, not a sheet ID. Index 0 is the sheet
        // with ID 11, so the element on sheet 12 is hidden in both cases.
        w.Host.FormFormPart = 0;
        RecordData r;
        for (int16_t i = 0; i < 5; ++i) {
            ui::Control* ctl = GetElementControl(w.Host, i);
            EXPECT_EQ(ApplyElementVisibility(w.Host, r, *ctl, i), c.shown[static_cast<size_t>(i)]) << i;
            EXPECT_EQ(ctl->Visible(), c.shown[static_cast<size_t>(i)]) << i;
        }
    }
}

TEST_F(ElementControls, AHiddenGridIsParkedAboveTheCanvasOnce)
{
    const int32_t f = AddForm({El(1, 9, "list", 100, 700, 3000, 1500)});
    HostWindow w;
    w.Host.FormFormI = static_cast<int16_t>(f);
    RecordData r;
    ui::Control* grid = GetElementControl(w.Host, 0);
    grid->Move(100, 700, 3000, 1500);
    grid->SetVisible(true);
    ElementDef& el = Model().Forms[f].Elements[0];

    el.Params = Pars({{"visible_i", "1"}});
    // A hidden grid keeps Visible true and is moved out of sight instead: -1600 is its height of
    // 1500 plus another 100 above the canvas. The return value still says hidden.
    EXPECT_FALSE(ApplyElementVisibility(w.Host, r, *grid, 0));
    EXPECT_EQ(grid->Top(), -1600);
    EXPECT_TRUE(grid->Visible());
    grid->SetTop(-1700);  // a second hide must not take the parked place as the true one
    EXPECT_FALSE(ApplyElementVisibility(w.Host, r, *grid, 0));
    EXPECT_EQ(grid->Top(), -1700);

    el.Params.clear();
    EXPECT_TRUE(ApplyElementVisibility(w.Host, r, *grid, 0));
    // The top of 700 that the grid had before the first hide comes back, although the grid was
    // moved while parked.
    EXPECT_EQ(grid->Top(), 700);
    // The stored top is used up by that one return. Applying the visibility again to a grid that
    // is not parked must leave a later move to 900 alone.
    grid->SetTop(900);
    EXPECT_TRUE(ApplyElementVisibility(w.Host, r, *grid, 0));
    EXPECT_EQ(grid->Top(), 900);
}

TEST_F(ElementControls, LinesOfACrLfText)
{
    // Lines count from 0. An empty line in the middle and a number past the last line both give an
    // empty text, so a caller cannot tell them apart by the result.
    struct Case {
        QString text;
        int n;
        QString line;
    } cases[] = {
        {"a\r\nbc\r\nd", 0, "a"}, {"a\r\nbc\r\nd", 1, "bc"}, {"a\r\nbc\r\nd", 2, "d"},
        {"a\r\nbc\r\nd", 3, ""},  {"a\r\n\r\nc", 1, ""},     {"", 0, ""},
        {"solo", 0, "solo"},      {"x\r\n", 0, "x"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetTextLine(c.text, c.n), c.line) << c.text.toStdString() << " " << c.n;
}

TEST_F(ElementControls, LookUpsByKind)
{
    const int32_t f = AddForm({El(1, 2, "t0"), El(2, 1, "l0"), El(3, 2, "t1"), El(4, 2, "t2")});
    EXPECT_EQ(CountElementsOfType(f, 2), 3);
    EXPECT_EQ(CountElementsOfType(f, 9), 0);
    // The result is an index into the form's elements, and the last argument counts from 0 within
    // the kind. Kind 2 sits at 0, 2 and 3, so its number 1 is element 2.
    EXPECT_EQ(FindElementOfType(f, 2, 1), 2);
    EXPECT_EQ(FindElementOfType(f, 1, 0), 1);
    // Beyond the last of the kind: 0, the same as a match on the first element.
    EXPECT_EQ(FindElementOfType(f, 2, 5), 0);
}

TEST_F(ElementControls, AnEmptyImageValueLeavesThePicture)
{
    HostWindow w;
    ui::ImageBox& box = static_cast<ui::ImageBox&>(*frGetObj(w.Host, 0, 0));
    QImage pic(4, 4, QImage::Format_RGB32);
    // A new QImage has uninitialised pixels. Filling it gives the comparisons below, which go by
    // content, something definite to match.
    pic.fill(Qt::red);
    box.SetPicture(pic);
    SetElementPicture(box, QString());
    EXPECT_EQ(box.Picture(), pic);
    SetElementPicture(box, Pars({{"file_id", "999"}}));
    EXPECT_EQ(box.Picture(), pic);
}

}  // namespace
