/*
 * Starts the program on a made folder database and reads the main window's menus back. One test
 * shows three folders in turn through frSetRoot and compares the folder menu's state after each;
 * the other needs no folder shown and compares the table style and add-record menus with the
 * model's styles and forms. The expected values come from Model() after the start, so a failed
 * Start has to end the test first.
 */
#include "folder_view_fixture.h"

#include "grids/table_styles.h"
#include "windows/render/record_views.h"

namespace {

class FolderMenuTest : public FolderViewTest {};

TEST_F(FolderMenuTest, TheFolderMenuFollowsTheFolderShown)
{
    ASSERT_TRUE(Start(MakeFolderDatabase([this] {
        SetFolderParams(folders["Customers"], {{"root_layout", "0"}, {"root_layout_split", "2"}});
        folders["Single"] = AddFolder(kTopRootID, QStringLiteral("Single"));
        SetFolderParams(folders["Single"], {{"root_layout", "2"}});
        AddRecords(folders["Single"], Model().Forms[0].ID, {{{nameField, QStringLiteral("Dee")}}});
    })));
    MainForm& w = MainWindow();
    struct Case {
        // In layoutChecks the position is the menu entry: Customers, with layout 0 and split 2,
        // expects the check at entry 2, while Single, with layout 2, expects it at entry 5.
        int32_t folder;
        bool binCommand, binEnabled, deleteEnabled, styles;
        std::array<bool, 6> layoutChecks;  // entries 0..5, 3 is the separator
    } cases[] = {
        {folders["Customers"], false, false, true, true, {false, false, true, false, false, false}},
        {folders["Single"], false, false, true, false, {false, false, false, false, false, true}},
        {Model().DatabaseNow.RecycleRootID,
         true,
         false,
         false,
         false,
         {true, false, false, false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        frSetRoot(c.folder, 0, false);
        ASSERT_EQ(Model().RootNow.ID, c.folder);
        EXPECT_EQ(w.mnuRootAct(8).Visible(), c.binCommand);
        // Compared only where the command is shown, so binEnabled counts just for the recycle
        // bin's row.
        if (c.binCommand)
            EXPECT_EQ(w.mnuRootAct(8).Enabled(), c.binEnabled);
        EXPECT_EQ(w.mnuRootAct(7).Enabled(), c.deleteEnabled);
        EXPECT_EQ(w.mnuListView1.Enabled(), c.styles);
        for (int i = 0; i <= 5; ++i)
            if (i != 3)
                EXPECT_EQ(w.mnuFolderLayout2(i).Checked(), c.layoutChecks[static_cast<size_t>(i)])
                    << "entry " << i;
    }
}

TEST_F(FolderMenuTest, EveryFormHasATableStyleAndAnAddEntry)
{
    ASSERT_TRUE(Start(MakeFolderDatabase()));
    MainForm& w = MainWindow();
    const ModelState& m = Model();
    ASSERT_GE(m.DatabaseNow.TableStyleCount, 1);
    EXPECT_EQ(w.mnuLV_TS.Count(), m.DatabaseNow.TableStyleCount);
    // The form's own style, after the built-in lists that belong to no form.
    const int32_t own = FindTableStyleByFormId(m.DatabaseNow.TableStyles, m.Forms[0].ID);
    // Must stop the test on a negative result, which the casts to size_t below would turn into a
    // huge index.
    ASSERT_GE(own, 0);
    EXPECT_EQ(GetParLong(m.DatabaseNow.TableStyles[static_cast<size_t>(own)], QStringLiteral("ts_form_id")),
              m.Forms[0].ID);
    EXPECT_TRUE(w.mnuLV_TS(own).Caption().startsWith(m.Forms[0].Name + QStringLiteral(": ")));
    // The entry at a style's index carries the whole style text in its Tag, whereas an add entry
    // carries just the form's ID as decimal text.
    EXPECT_EQ(w.mnuLV_TS(own).Tag(), m.DatabaseNow.TableStyles[static_cast<size_t>(own)]);
    EXPECT_EQ(w.mnuAddRec2(0).Caption(), m.Forms[0].Name);
    EXPECT_EQ(w.mnuAddRec2(0).Tag(), QString::number(m.Forms[0].ID));
    EXPECT_TRUE(w.mnuAddRec2(0).Visible());
}

}  // namespace
