// A form with an element of every kind, two sheets and a background picture, shown on a
// host window of a database made through the engine.
#include "windows/render/element_controls.h"
#include "data/element_prep.h"
#include "windows/render/form_fixture.h"
#include "windows/render/form_layout.h"
#include "windows/render/form_sheets.h"
#include "windows/render/sheet_tabs.h"

#include "session/database_fixture.h"
#include "engine/records/stored_files.h"
#include "platform/uitest/ui_driver.h"

#include <gtest/gtest.h>

using namespace formtest;

namespace {

// Builds on DatabaseTest instead of FormTest because pictures are looked up in a library, which
// needs a database made by the engine. Messages are therefore not recorded here.
class EveryKindForm : public DatabaseTest {};

TEST_F(EveryKindForm, IsShownOnAHostAndSwitchesSheets)
{
    NewDatabase();
    ModelState& m = Model();
    QImage paper(120, 80, QImage::Format_RGB32);
    // The colours vary with the position, so the stretch and placement of the background can be
    // seen in the captures. All values stay within a byte: red runs from 235 down to 216, green
    // from 240 to 229, blue from 225 to 244.
    for (int y = 0; y < paper.height(); ++y)
        for (int x = 0; x < paper.width(); ++x)
            paper.setPixel(x, y, qRgb(235 - y / 4, 240 - x / 10, 225 + (x + y) % 20));
    // The library takes the picture by path, so the file has to be written first.
    ASSERT_TRUE(paper.save(Path("paper.png")));
    AddPictureToLibrary(Path("paper.png"), "paper", "Paper");
    QImage badge(40, 40, QImage::Format_RGB32);
    badge.fill(qRgb(40, 110, 190));
    ASSERT_TRUE(badge.save(Path("badge.png")));
    AddPictureToLibrary(Path("badge.png"), "badge", "Badge");
    FormDef& form = m.Forms[0];
    // The new database already has a form at index 0. Its elements are replaced, so the rows below
    // become the elements 0 to 15 in their order.
    form.Elements.clear();
    form.Sheets = {{form.NextSheetID, "General", {}}, {form.NextSheetID + 1, "Notes and a longer name", {}}};
    form.SheetCount = 2;
    form.Width = 9000;
    form.Height = 6200;
    form.BackPicture = "paper";
    form.FormInt1 = 2;
    form.FormInt2 = 1;
    form.FormInt3 = 0;
    // The rows refer to sheets by ID, while the switch at the end works with the sheet's index. A
    // row with sheet 0 belongs to no single sheet and shows on both.
    const int32_t sheetA = form.Sheets[0].ID, sheetB = form.Sheets[1].ID;
    struct ElementRow {
        int16_t kind;
        const char* name;
        int x, y, w, h;
        int32_t sheet;
        QString params;
    } rows[] = {
        {1, "Every kind", 300, 150, 3000, 400, 0, {}},
        {2, "Text", 300, 700, 2400, 330, sheetA, Pars({{"tip", "a text"}})},
        {2, "Password", 3000, 700, 2400, 330, sheetA, Pars({{"ttype", "1"}})},
        {3, "mail@example.org", 300, 1200, 2400, 330, sheetA, Pars({{"doing", "0"}})},
        {4, "Combo", 3000, 1200, 2400, 330, sheetA, Pars({{"liststr", "one\r\ntwo"}})},
        {5, "Flag", 300, 1700, 2400, 330, sheetA, {}},
        {6, "Multi-line", 3000, 1700, 2400, 900, sheetA, {}},
        {7, "List", 300, 2200, 2400, 900, sheetA, Pars({{"liststr", "first\r\nsecond\r\nthird"}})},
        {8, "Button", 5700, 700, 2400, 450, 0, {}},
        {9, "Related", 300, 3300, 5100, 1200, sheetA, {}},
        {10, "Action text", 5700, 1300, 2400, 330, 0, {}},
        {11, "Shape", 5600, 3300, 2600, 1200, 0, Pars({{"gr_shape", "4"}, {"gr_borderwidth", "1"}})},
        {12, "Static image", 5800, 2200, 1000, 800, 0, Pars({{"stim_pic", "badge"}})},
        {0, "Image", 7000, 2200, 1000, 800, 0, {}},
        {13, "Rich text", 300, 700, 5100, 2000, sheetB, {}},
        {14, "HTML", 300, 2900, 5100, 1500, sheetB, {}},
    };
    for (const ElementRow& s : rows) {
        // Taking the ID from the form's own counter keeps it unique and leaves the counter ready
        // for the next element.
        ElementDef e = El(form.NextElementID++, s.kind, s.name, s.x, s.y, s.w, s.h, s.params);
        e.SheetID = s.sheet;
        e.ForeColor = 0;
        e.BackColor = s.kind == 1 ? 0xF0E0D0 : 0xFFFFFF;
        e.BorderStyle = s.kind == 3 || s.kind == 12 ? 1 : 0;
        form.Elements.push_back(e);
    }
    form.ElementCount = static_cast<int16_t>(form.Elements.size());
    // This form does not come from AddForm, so the control indexes are still missing. The
    // preparation sets them and needs the complete list and its count first.
    PrepareAllElements();

    HostWindow w;
    w.Host.BackPic.SetBackColor(ui::RGB(200, 205, 215));
    w.Host.PlaceFormArea(0, 0, 9600, 7000);
    w.Move(0, 0, 9600 + 300, 7300 + 300);
    w.Show();
    uitest::Pump();
    frSet(w.Host, 0, false);

    struct Expect {
        int16_t element;
        // Elements 0 and 13 have no sheet, 1 and 4 are on the first sheet, and 14 and 15 are on
        // the second, so only the last two are hidden at the start.
        bool visible;
    } onA[] = {{0, true}, {1, true}, {4, true}, {13, true}, {14, false}, {15, false}};
    for (const Expect& e : onA)
        EXPECT_EQ(GetElementControl(w.Host, e.element)->Visible(), e.visible) << e.element;
    EXPECT_EQ(w.Host.SomeText(0).ToolTipText(), "a text");
    // The password row is the second element of kind 2, hence SomeText(1); its ttype of 1 turns on
    // the mask.
    EXPECT_EQ(w.Host.SomeText(1).PasswordChar(), "*");
    EXPECT_EQ(w.Host.SomeCombo(0).ListCount(), 2);
    EXPECT_EQ(w.Host.SomeP(0).ListCount(), 3);
    // Positions are relative to the canvas, so they equal the design values even with the tab bar
    // shown.
    EXPECT_DOUBLE_EQ(w.Host.SomeText(0).Left(), 300);
    EXPECT_DOUBLE_EQ(w.Host.SomeText(0).Top(), 700);
    EXPECT_TRUE(w.Host.FormsSwitch.Visible());
    // The picture is found through the name "badge", which stim_pic shares with the library entry
    // added above.
    EXPECT_FALSE(w.Host.SomeStIm(0).Picture().isNull());
    uitest::Capture(w, "render_every_kind_sheet_a");

    // The tab places exist only after frSet has laid out the form, so they are read here and not
    // earlier.
    const SheetTabLayout& tabs = SheetTabsOf(0);
    // The pointer comes over the tab, which lights up, and presses it (the bar counts pixels).
    const int tabX = tabs.Left[1] + tabs.Width[1] / 2;
    uitest::MouseMove(w.Host.FormsSwitch, 0, 0, tabX, 12);
    // The tag of the bar holds the index of the tab under the pointer, as text; 1 is the second
    // sheet.
    EXPECT_EQ(w.Host.FormsSwitch.Tag(), "1");
    uitest::MouseDown(w.Host.FormsSwitch, ui::vbLeftButton, 0, tabX, 12);
    // The press alone switches the sheet, with no release needed. Controls of the first sheet are
    // then hidden and those of the second shown, on the same host and without another frSet.
    EXPECT_EQ(w.Host.FormFormPart, 1);
    EXPECT_FALSE(w.Host.SomeText(0).Visible());
    EXPECT_TRUE(w.Host.SomeRTF(0).Visible());
    EXPECT_TRUE(w.Host.SomeHTML(0).Visible());
    EXPECT_TRUE(w.Host.SomeRB(0).Visible());
    uitest::Capture(w, "render_every_kind_sheet_b");
    w.Unload();
}

}  // namespace
