/*
 * Checks the menus and the combo that are filled from the model: query items, field items and the
 * list of output templates. The fixture points the global MainMenus() at the menus of its own
 * window, each test fills the model, calls a build function and reads the items back. Building a
 * second time with less data shows what becomes of items that are no longer needed.
 */
#include "windows/render/form_menus.h"

#include "windows/render/form_fixture.h"
#include "windows/render/form_layout.h"
#include "startup/text_table.h"

#include "support/qt_printers.h"
#include "support/english_texts.h"

#include <gtest/gtest.h>

using namespace formtest;

namespace {

// The parent menus are declared before their arrays, because each array takes the address of its
// parent when it is built.
struct MenuWindow : ui::Window {
    MenuWindow() : ui::Window("MainForm") {}
    ui::Menu mnuRep{this, "mnuRep", "Reports"};
    ui::MenuArray mnuRep2{&mnuRep, "mnuRep2", "q"};
    ui::MenuArray mnuRepM{&mnuRep, "mnuRepM", "-"};
    ui::Menu mnuMainField{this, "mnuMainField", "Fields"};
    ui::MenuArray mnuMainField2{&mnuMainField, "mnuMainField2", "f"};
};

struct FormMenus : FormTest {
    void SetUp() override
    {
        FormTest::SetUp();
        MainMenus() = {&w.mnuRep2, &w.mnuRepM, &w.mnuMainField2};
    }
    void TearDown() override
    {
        // MainMenus() points into w, so it is reset here, while w still exists.
        ResetMainMenus();
        FormTest::TearDown();
    }
    // Gives query i the ID 40 + i; a true flag marks it "nomenu". Entries past the new count keep
    // their old contents, so a shorter list is told apart by QueryCount.
    void SetQueries(std::vector<std::pair<QString, bool>> queries)
    {
        DatabaseDef& db = Model().DatabaseNow;
        db.QueryCount = static_cast<int16_t>(queries.size());
        for (size_t i = 0; i < queries.size(); ++i) {
            db.Queries[i].Name = queries[i].first;
            db.Queries[i].ID = static_cast<int32_t>(40 + i);
            db.Queries[i].Params = queries[i].second ? Pars({{"nomenu", "1"}}) : QString();
        }
    }
    MenuWindow w;
};

// A query marked "nomenu" keeps its place as a hidden item, so item index and query index stay
// equal: item 2 carries ID 42. The mnuRepM item shows while at least one query does.
TEST_F(FormMenus, QueryItemsFollowTheTableAndStayLoaded)
{
    SetQueries({{"All", false}, {"Secret", true}, {"Late", false}});
    BuildQueryMenu();
    ASSERT_EQ(w.mnuRep2.Count(), 3);
    EXPECT_EQ(w.mnuRep2(2).Caption(), "Late");
    EXPECT_EQ(w.mnuRep2(2).Tag(), "42");
    EXPECT_FALSE(w.mnuRep2(1).Visible());
    EXPECT_TRUE(w.mnuRepM(0).Visible());

    SetQueries({{"Secret", true}});
    BuildQueryMenu();
    EXPECT_EQ(w.mnuRep2.Count(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(w.mnuRep2(i).Visible()) << i;
    EXPECT_FALSE(w.mnuRepM(0).Visible());

    SetQueries({});
    BuildQueryMenu();
    EXPECT_FALSE(w.mnuRepM(0).Visible());
}

// The label and the button (kinds 1 and 8) get no item. Tags hold element IDs, and the tick goes
// to the one equal to TitleFieldID. Unlike the query items, surplus field items are unloaded, so
// the count drops to 1.
TEST_F(FormMenus, FieldItemsListValueFieldsAndTickTheTitle)
{
    const int32_t f = AddForm({El(1, 1, "Caption"), El(2, 2, "Name"), El(3, 8, "Go"), El(4, 5, "Done")});
    Model().Forms[f].TitleFieldID = 2;
    Model().FormIndexNow = static_cast<int16_t>(f);
    BuildFieldMenu();
    ASSERT_EQ(w.mnuMainField2.Count(), 2);
    EXPECT_EQ(w.mnuMainField2(0).Caption(), "Name");
    EXPECT_TRUE(w.mnuMainField2(0).Checked());
    EXPECT_EQ(w.mnuMainField2(1).Tag(), "4");
    EXPECT_FALSE(w.mnuMainField2(1).Checked());
    const int32_t g = AddForm({El(9, 2, "Only")});
    Model().FormIndexNow = static_cast<int16_t>(g);
    BuildFieldMenu();
    EXPECT_EQ(w.mnuMainField2.Count(), 1);
    EXPECT_EQ(w.mnuMainField2(0).Caption(), "Only");
}

// Kind 7 is filtered out, so combo row 1 holds template index 2. Its item data 2102 must unpack to
// form 3 and template 2 again.
TEST_F(FormMenus, TemplateComboValuesEncodeFormAndTemplate)
{
    LoadEnglishTexts();
    for (int i = 0; i < 4; ++i)
        AddForm({});
    FormDef& form = Model().Forms[3];
    form.Name = "Letters";
    for (int16_t kind : {1, 7, 2}) {
        TextOutTemplate t;
        t.Name = QStringLiteral("kind %1").arg(kind);
        t.Kind = kind;
        form.Templates.push_back(t);
    }
    form.TemplateCount = 3;
    ui::ComboBox combo(&w);
    // Filter item 1 names kinds 0, 1 and 2.
    FillTemplateCombo(combo, 3, 1, 3, 2);
    ASSERT_EQ(combo.ListCount(), 2);
    EXPECT_EQ(combo.List(1), "Letters::kind 2");
    EXPECT_EQ(combo.ItemData(1), 2102);
    EXPECT_EQ(combo.ListIndex(), 1);
    int16_t fi = -1, ti = -1;
    GetComboFieldPair(combo, fi, ti);
    EXPECT_EQ(fi, 3);
    EXPECT_EQ(ti, 2);
    ResetTextTable();
}

}  // namespace
