/*
 * Checks how an element's definition is carried over to its control, from captions, limits and
 * locks to pointers, lists and shapes, on the designer and on run-time forms. Apply adds a
 * one-element form, points the host at it, fetches the control and runs frSetEl on it. Tests that
 * need several elements, or have to act between these steps, go through them by hand in the same
 * order. The control comes back as a plain ui::Control and is cast to the type that belongs to the
 * element's kind.
 */
#include "windows/render/element_apply.h"

#include "common/internal_change.h"
#include "windows/render/element_controls.h"
#include "windows/render/form_fixture.h"

#include "support/qt_printers.h"

#include <gtest/gtest.h>

using namespace formtest;

namespace {

// The designer flag goes to frSetEl separately from the kind of the host window, so a test for the
// designer has to set both alike.
struct ApplyElement : FormTest {
    // Lays element 0 of a one-element form out on a fresh host and hands back its control.
    ui::Control& Apply(HostWindow& w, const ElementDef& el, bool designer)
    {
        const int32_t f = AddForm({el});
        // GetElementControl gets just the host and a position, so the host has to know its form
        // first.
        w.Host.FormFormI = static_cast<int16_t>(f);
        ui::Control* c = GetElementControl(w.Host, 0);
        // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and do not
        // compile in a function that returns a reference.
        EXPECT_NE(c, nullptr);
        frSetEl(w.Host, static_cast<int16_t>(f), *c, 0, designer);
        return *c;
    }
};

// The line break after the name is there even when mlinetext is empty. Spaces around the tip are
// trimmed, and Transparent turns into a BackStyle of 0.
TEST_F(ApplyElement, LabelsTakeTheirNameAndFurtherLines)
{
    struct Case {
        QString more;
        QString caption;
    } cases[] = {{"", "Title\r\n"}, {"second", "Title\r\nsecond"}};
    for (const Case& c : cases) {
        HostWindow w;
        ElementDef el = El(1, 1, "Title", 0, 0, 1200, 300, Pars({{"mlinetext", c.more}, {"tip", "  hint "}}));
        el.Transparent = true;
        auto& label = static_cast<ui::Label&>(Apply(w, el, false));
        EXPECT_EQ(label.Caption(), c.caption);
        EXPECT_EQ(label.BackStyle(), 0);
        EXPECT_EQ(label.ToolTipText(), "hint");
    }
}

// With no ttype the length of the format is the limit, 5 for "##-##", or 32700 if there is no
// format. With initdatetime at 1, tsize takes over and is held between 0 and 32700: 50000 becomes
// 32700 and -3 becomes 0. A ttype of 1 or 5 gives 32000, and for 5 the two-character format does
// not count.
TEST_F(ApplyElement, TextLimitsByTypeFormatAndSize)
{
    struct Case {
        const char* what;
        QString params;
        int maxLength;
        QString password;
    } cases[] = {
        {"five-character format", Pars({{"tformat", "##-##"}}), 5, ""},
        {"no format", QString(), 32700, ""},
        {"size 50000 bounded", Pars({{"initdatetime", "1"}, {"tsize", "50000"}}), 32700, ""},
        {"size -3 bounded", Pars({{"initdatetime", "1"}, {"tsize", "-3"}}), 0, ""},
        {"size beats the format", Pars({{"tformat", "####"}, {"initdatetime", "1"}, {"tsize", "12"}}), 12,
         ""},
        {"password", Pars({{"ttype", "1"}}), 32000, "*"},
        {"number", Pars({{"ttype", "5"}, {"tformat", "##"}}), 32000, ""},
    };
    for (const Case& c : cases) {
        HostWindow w;
        auto& text = static_cast<ui::TextBox&>(Apply(w, El(1, 2, "Field", 0, 0, 1200, 300, c.params), false));
        EXPECT_EQ(text.MaxLength(), c.maxLength) << c.what;
        EXPECT_EQ(text.PasswordChar(), c.password) << c.what;
        // The name stands in the box on run-time forms too, until a record fills it.
        EXPECT_EQ(text.Text(), "Field") << c.what;
        EXPECT_FALSE(text.Locked()) << c.what;
    }
}

// Apply does not serve here: the Change handler has to be attached after the control is fetched
// and before the element is applied.
TEST_F(ApplyElement, TextChangesMadeHereAreInternal)
{
    HostWindow w;
    const int32_t f = AddForm({El(1, 2, "Field")});
    w.Host.FormFormI = static_cast<int16_t>(f);
    ui::TextBox& text = static_cast<ui::TextBox&>(*GetElementControl(w.Host, 0));
    std::vector<bool> seen;
    // Notes the flag at the moment of the change, because it is down again once frSetEl has
    // returned.
    text.Change = [&] { seen.push_back(InternalChange()); };
    frSetEl(w.Host, static_cast<int16_t>(f), text, 0, false);
    // This has to stop the test if it fails, as back() on an empty vector is undefined.
    ASSERT_FALSE(seen.empty());
    EXPECT_TRUE(seen.back());
    EXPECT_FALSE(InternalChange());
}

// Kinds 2, 6 and 10 all end in a text box, which the designer locks and gives pointer 1. Kind 10
// shows its name on the designer only, whereas kind 2 keeps it at run time too.
TEST_F(ApplyElement, TheDesignerLocksAndPointsWithTheArrow)
{
    struct Case {
        int16_t kind;
        bool designer;
        int pointer;
    } cases[] = {{2, true, 1}, {2, false, 0}, {6, true, 1}, {10, true, 1}, {10, false, 0}};
    for (const Case& c : cases) {
        HostWindow w(c.designer ? FormHostKind::Designer : FormHostKind::RecordWindow);
        auto& box = static_cast<ui::TextBox&>(Apply(w, El(1, c.kind, "Name"), c.designer));
        EXPECT_EQ(box.Locked(), c.designer) << c.kind;
        EXPECT_EQ(box.MousePointer(), c.pointer) << c.kind;
        if (c.kind == 10)
            EXPECT_EQ(box.Text(), c.designer ? "Name" : "") << c.kind;
    }
}

// At run time the pointer is 99 for an empty doing and for 1, but 0 for 4. On the designer it is 1
// whatever doing says, and the Tag carries the name there only.
TEST_F(ApplyElement, FunctionFieldPointers)
{
    struct Case {
        bool designer;
        QString doing;
        int pointer;
    } cases[] = {{false, "", 99}, {false, "4", 0}, {false, "1", 99}, {true, "", 1}, {true, "4", 1}};
    for (const Case& c : cases) {
        HostWindow w(c.designer ? FormHostKind::Designer : FormHostKind::RecordWindow);
        ui::Control& face =
            Apply(w, El(1, 3, "Link", 0, 0, 1200, 300, Pars({{"doing", c.doing}})), c.designer);
        EXPECT_EQ(face.MousePointer(), c.pointer) << c.designer << c.doing.toStdString();
        EXPECT_EQ(face.Tag(), c.designer ? "Link" : "");
    }
}

// A line break separates two items, so a trailing one yields an empty last item: "one\r\ntwo\r\n"
// gives three. An empty text gives no item at all, not a single empty one.
TEST_F(ApplyElement, ListItemsComeFromTheListText)
{
    struct Case {
        QString list;
        QStringList items;
    } cases[] = {{"one\r\ntwo\r\n", {"one", "two", ""}}, {"", {}}, {"solo", {"solo"}}};
    for (const Case& c : cases) {
        HostWindow w;
        auto& list = static_cast<ui::ListBox&>(
            Apply(w, El(1, 7, "L", 0, 0, 1200, 900, Pars({{"liststr", c.list}})), false));
        QStringList got;
        for (int i = 0; i < list.ListCount(); ++i)
            got << list.List(i);
        EXPECT_EQ(got, c.items);
    }
}

// Controls are numbered by type and not by element: the combos at positions 1 and 2 are
// SomeCombo(0) and SomeCombo(1), and the buttons at 3 and 4 are SomeRB(0) and SomeRB(1).
TEST_F(ApplyElement, FlagsCombosAndButtons)
{
    HostWindow w;
    const int32_t f = AddForm({
        El(1, 5, "Done", 0, 0, 1200, 300, Pars({{"fstyle", "0"}, {"boxalign", "1"}})),
        El(2, 4, "Pick", 0, 400, 1200, 300, Pars({{"liststr", "x\r\ny"}})),
        El(3, 4, "Later", 0, 800, 1200, 300, Pars({{"combo_type", "1"}, {"liststr", "x"}})),
        El(4, 8, "Go", 0, 1200, 1200, 300),
        El(5, 8, "Silent", 0, 1600, 1200, 300, Pars({{"hide_caption", "1"}})),
    });
    w.Host.FormFormI = static_cast<int16_t>(f);
    for (int16_t i = 0; i < 5; ++i)
        frSetEl(w.Host, static_cast<int16_t>(f), *GetElementControl(w.Host, i), i, false);
    EXPECT_EQ(w.Host.SomeFlag(0).Caption(), "Done");
    EXPECT_EQ(w.Host.SomeFlag(0).Appearance(), 0);
    EXPECT_EQ(w.Host.SomeFlag(0).Alignment(), 1);
    EXPECT_EQ(w.Host.SomeCombo(0).ListCount(), 2);
    // A list chosen by another field is filled with the record, not here.
    EXPECT_EQ(w.Host.SomeCombo(1).ListCount(), 0);
    EXPECT_EQ(w.Host.SomeRB(0).Caption(), "Go");
    EXPECT_EQ(w.Host.SomeRB(0).PictureAlignment(), ui::PictureCentred);
    // hide_caption leaves the caption empty although the element has a name.
    EXPECT_EQ(w.Host.SomeRB(1).Caption(), "");
}

// On the designer the control of a combo is the picture that stands in for it, so Apply returns
// ComboPic. The combo itself stays empty despite its liststr, and the picture has to match its
// height.
TEST_F(ApplyElement, ADesignerComboPrintsItsNameOnItsPicture)
{
    HostWindow w(FormHostKind::Designer);
    ui::Control& pic =
        Apply(w, El(1, 4, "Pick", 0, 0, 1500, 300, Pars({{"canedit", "1"}, {"liststr", "a"}})), true);
    EXPECT_EQ(pic.Name(), "ComboPic");
    EXPECT_EQ(w.Host.SomeCombo(0).ListCount(), 0);
    EXPECT_DOUBLE_EQ(pic.Height(), w.Host.SomeCombo(0).Height());
}

// The border comes out one wider than gr_borderwidth: 3 gives 4, while 0 and an empty text both
// give 1.
TEST_F(ApplyElement, Shapes)
{
    struct Case {
        QString width;
        int borderWidth;
    } cases[] = {{"0", 1}, {"", 1}, {"3", 4}};
    for (const Case& c : cases) {
        HostWindow w;
        ElementDef el =
            El(1, 11, "Box", 0, 0, 1200, 900, Pars({{"gr_borderwidth", c.width}, {"gr_shape", "2"}}));
        el.ForeColor = 0x0000FF;
        auto& shape = static_cast<ui::Shape&>(Apply(w, el, false));
        EXPECT_EQ(shape.BorderWidth(), c.borderWidth);
        EXPECT_EQ(shape.ShapeKind(), 2);
        EXPECT_EQ(shape.BorderColor(), 0x0000FFu);
    }
}

// On the designer the border width goes to the overlay SomeGrR(0), as 2 + 1 = 3, while the shape
// itself has a width of 1.
TEST_F(ApplyElement, ADesignerShapeStylesItsOverlayAndFollowsTheRule)
{
    HostWindow w(FormHostKind::Designer);
    ElementDef el = El(1, 11, "Box", 300, 400, 1200, 900, Pars({{"gr_borderwidth", "2"}}));
    ui::Control& shape = Apply(w, el, true);
    shape.Move(300, 400, 1200, 900);
    // Applied a second time after the move, so that the overlay has a new place to follow. The
    // call relies on FormFormI, which Apply has set.
    frSetEl(w.Host, w.Host.FormFormI, shape, 0, true);
    ui::Shape& over = w.Host.SomeGrR(0);
    EXPECT_EQ(over.BorderWidth(), 3);
    EXPECT_EQ(static_cast<ui::Shape&>(shape).BorderWidth(), 1);
    EXPECT_DOUBLE_EQ(over.Left(), 300);
    EXPECT_DOUBLE_EQ(over.Width(), 1200);
}

// The font is checked on the run-time box, which is empty: its selection must carry bold and size
// 14 even with no text to select.
TEST_F(ApplyElement, RichTextIsNamedAndLockedOnTheDesignerAndEmptiedOtherwise)
{
    for (bool designer : {true, false}) {
        HostWindow w(designer ? FormHostKind::Designer : FormHostKind::RecordWindow);
        ElementDef el = El(1, 13, "Notes", 0, 0, 2000, 1000);
        el.Font.Bold = true;
        el.Font.Size = 14;
        auto& box = static_cast<ui::RichTextBox&>(Apply(w, el, designer));
        EXPECT_EQ(box.Locked(), designer);
        EXPECT_EQ(box.Text(), designer ? "Notes" : "");
        if (!designer) {
            EXPECT_TRUE(box.SelBold());
            EXPECT_EQ(box.SelFontSize(), 14);
        }
    }
}

// The same imsize of 1 ends as Mode 1 with CanFocused 0 on the designer, and as Mode 0 with
// CanFocused 1 at run time. Stretch is on in both.
TEST_F(ApplyElement, ImageBoxesSwitchModeOnTheDesigner)
{
    for (bool designer : {true, false}) {
        HostWindow w(designer ? FormHostKind::Designer : FormHostKind::RecordWindow);
        auto& box = static_cast<ui::ImageBox&>(
            Apply(w, El(1, 0, "Photo", 0, 0, 1200, 900, Pars({{"imsize", "1"}})), designer));
        EXPECT_EQ(box.Mode(), designer ? 1 : 0);
        EXPECT_EQ(box.CanFocused(), designer ? 0 : 1);
        EXPECT_TRUE(box.Stretch());
    }
}

// Hidden has to be set before frSetEl, which then leaves the control as it was. The label can
// still be fetched, and its empty caption shows that the name was not written.
TEST_F(ApplyElement, NothingHappensWhileTheMainWindowLeavesItsFormOut)
{
    MainHostWindow w;
    w.Host.Hidden = true;
    const int32_t f = AddForm({El(1, 1, "Title")});
    w.Host.FormFormI = static_cast<int16_t>(f);
    auto& label = static_cast<ui::Label&>(*GetElementControl(w.Host, 0));
    frSetEl(w.Host, static_cast<int16_t>(f), label, 0, false);
    EXPECT_EQ(label.Caption(), "");
}

}  // namespace
