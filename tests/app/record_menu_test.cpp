/*
 * Pops up the record menu through the main window and checks which items it offers, then runs its
 * commands and checks what the folders hold. A popup chooser stands in for the user: it is called
 * when a menu opens, can look at the items at that moment, and returns the item to choose or null
 * for none. The tests of commands reset the folder cache before loading a folder, so that the
 * counts come from the database and not from memory.
 */
#include "folder_view_fixture.h"

#include "windows/mainwin/command_menus.h"
#include "platform/ui/menu.h"
#include "windows/render/record_views.h"

namespace {

// The record menu of the running program: its items for one record and for a selection,
// as seen at the moment it pops up.
class RecordMenuTest : public FolderViewTest {
protected:
    void TearDown() override
    {
        // PopUp leaves its chooser installed, and that chooser refers to variables of the finished
        // call, so it is removed before the base class closes the program.
        ui::SetPopupChooser(nullptr);
        FolderViewTest::TearDown();
    }
    // Which items of mnuRecOp 0..7 were visible when the menu popped up.
    QString PopUp(MainForm& w, bool fromRecordPane)
    {
        QString shown;
        // The items are read inside the chooser because their visibility can change again once the
        // menu has closed. Digit k stands for mnuRecOp(k): "11100110" means that 0, 1, 2, 5 and 6
        // were visible. If the record menu never opens, the result stays empty and matches none of
        // the expected texts.
        ui::SetPopupChooser([&](ui::Menu& menu, const QPoint&) -> ui::Menu* {
            if (&menu == &w.mnuRecord)
                for (int k = 0; k < 8; ++k)
                    shown += w.mnuRecOp(k).Visible() ? '1' : '0';
            return nullptr;
        });
        PopUpRecordMenuNow(w, fromRecordPane, false);
        return shown;
    }
};

TEST_F(RecordMenuTest, OneRecordAndThreeSelected)
{
    ASSERT_TRUE(Start(MakeFolderDatabase()));
    MainForm& w = MainWindow();
    ASSERT_TRUE(ClickFolder(QStringLiteral("Customers")));
    w.MainGrid.ClearSelection();
    w.MainGrid.AddSelectedRange(1, 1);
    EXPECT_EQ(PopUp(w, false), QStringLiteral("11111110"));
    EXPECT_EQ(w.mnuRecord.Tag(), QString());
    // The range is added to the selection, so rows 1 to 3 are now selected. Items 3 and 4 must
    // disappear for several records.
    w.MainGrid.AddSelectedRange(1, 3);
    EXPECT_EQ(PopUp(w, false), QStringLiteral("11100110"));
    EXPECT_EQ(w.mnuRecOp(5).Caption(), GetText(63, 4));
    // From the record pane: the one record, and afterwards the menu bar's several-record state.
    EXPECT_EQ(PopUp(w, true), QStringLiteral("11111110"));
    // The three rows are still selected in the grid. The pane's menu showed item 3 for its one
    // record, but once it has closed the item must be hidden again.
    EXPECT_FALSE(w.mnuRecOp(3).Visible());
    EXPECT_FALSE(w.mnuMainField.Visible());
}

TEST_F(RecordMenuTest, TheRecycleBinOffersOnlyRestore)
{
    ASSERT_TRUE(Start(MakeFolderDatabase()));
    MainForm& w = MainWindow();
    ASSERT_TRUE(ClickFolder(QStringLiteral("Customers")));
    // The bin is whatever folder the database names.
    Model().DatabaseNow.RecycleRootID = folders["Customers"];
    w.MainGrid.ClearSelection();
    w.MainGrid.AddSelectedRange(1, 1);
    // Of the eight items, 0 and 7 remain; 7 is the one that brings records back from the bin.
    EXPECT_EQ(PopUp(w, false), QStringLiteral("10000001"));
}

TEST_F(RecordMenuTest, DeleteKeyOnTheRecycleBinSaysSo)
{
    ASSERT_TRUE(Start(MakeFolderDatabase()));
    MainForm& w = MainWindow();
    ASSERT_TRUE(ClickFolder(QStringLiteral("Customers")));
    Model().DatabaseNow.RecycleRootID = folders["Customers"];
    QStringList shown;
    // Takes the place of the message box: it notes the text and answers OK at once, so the key
    // press below does not wait for a user.
    MessageBoxes().Show = [&](const QString& text, int32_t, const QString&) {
        shown << text;
        return static_cast<int32_t>(kMsgOk);
    };
    uitest::PressKey(w.MainList, 46);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0], GetText(520, 0));
    // The folder shown must still be the same one, as the key led to a message and not to a
    // deletion.
    EXPECT_EQ(Model().RootNow.ID, folders["Customers"]);
}

// The commands on the program's own database: what the file holds afterwards.
TEST_F(RecordMenuTest, RecordsGoToTheBinAndBackAgain)
{
    ASSERT_TRUE(Start(MakeFolderDatabase()));
    MainForm& w = MainWindow();
    ASSERT_TRUE(ClickFolder(QStringLiteral("Customers")));
    const int32_t bin = Model().DatabaseNow.RecycleRootID;
    w.MainGrid.ClearSelection();
    w.MainGrid.AddSelectedRange(1, 2);
    // Chooses item 0 in whatever menu opens, which sends the selected records to the bin.
    ui::SetPopupChooser([&](ui::Menu&, const QPoint&) { return &w.mnuRecOp(0); });
    PopUpRecordMenuNow(w, false, false);
    ui::SetPopupChooser(nullptr);
    ResetRootCache();
    RootData stored;
    LoadRootData(bin, stored);
    // Two of the three customers moved, so the bin holds 2 and the folder keeps 1. Restoring them
    // below must give 3 and 0 again.
    EXPECT_EQ(stored.RecordCount, 2);
    LoadRootData(folders["Customers"], stored);
    EXPECT_EQ(stored.RecordCount, 1);
    // In the bin: both records are restored to the folder they came from.
    frSetRoot(bin, 0, false);
    ASSERT_EQ(Model().RootNow.ID, bin);
    w.MainGrid.ClearSelection();
    w.MainGrid.AddSelectedRange(1, 2);
    mnuRecOp_Click(w, 7);
    ResetRootCache();
    LoadRootData(folders["Customers"], stored);
    EXPECT_EQ(stored.RecordCount, 3);
    LoadRootData(bin, stored);
    EXPECT_EQ(stored.RecordCount, 0);
}

TEST_F(RecordMenuTest, DeleteKeyMovesAFolderIntoTheBin)
{
    ASSERT_TRUE(Start(MakeFolderDatabase()));
    MainForm& w = MainWindow();
    ASSERT_TRUE(ClickFolder(QStringLiteral("Empty")));
    ASSERT_EQ(Model().RootNow.ID, folders["Empty"]);
    answers = {kMsgYes};
    uitest::PressKey(w.MainList, 46);
    EXPECT_EQ(messages.size(), 1u);
    ResetRootCache();
    RootData bin;
    LoadRootData(Model().DatabaseNow.RecycleRootID, bin);
    ASSERT_GE(bin.SubRootCount, 1);
    // A folder moved into the bin is put after those already there, so it is looked for in the
    // last place in use.
    EXPECT_EQ(bin.SubRootID[static_cast<size_t>(bin.SubRootCount - 1)], folders["Empty"]);
}

// With the form's script for adding switched on, the entry of the add menu runs the script, which
// adds nothing here, so the folder stays at 3 records. The entry of the folder's pop-up menu adds
// a record without the script, which makes 4.
TEST_F(RecordMenuTest, AddScriptRunsFromTheAddMenuButNotFromThePopUp)
{
    ASSERT_TRUE(Start(MakeFolderDatabase([] {
        FormDef& form = Model().Forms[0];
        SetPar(form.Params, QStringLiteral("onadd_use"), QStringLiteral("1"));
        SetPar(form.Params, QStringLiteral("onadd"), QStringLiteral("nothing"));
    })));
    MainForm& w = MainWindow();
    ASSERT_TRUE(ClickFolder(QStringLiteral("Customers")));
    ASSERT_TRUE(w.mnuAddRec2.Exists(0));
    const auto count = [&] {
        ResetRootCache();
        RootData r;
        LoadRootData(folders["Customers"], r);
        return r.RecordCount;
    };
    uitest::Click(w.mnuAddRec2(0));
    EXPECT_EQ(count(), 3);
    // The pop-up menu's entries are prepared under a chooser that picks nothing, so a menu opening
    // meanwhile has no effect, and the entry is then clicked directly.
    ui::SetPopupChooser([&](ui::Menu&, const QPoint&) -> ui::Menu* { return nullptr; });
    PrepareFolderPopUp(w);
    ui::SetPopupChooser(nullptr);
    uitest::Click(w.mnuFolderAdd2(2));
    EXPECT_EQ(count(), 4);
}

}  // namespace
