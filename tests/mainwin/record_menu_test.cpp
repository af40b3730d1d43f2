#include "folder_view_fixture.h"

#include "mainwin/command_menus.h"
#include "platform/ui/menu.h"

namespace {

// The record menu of the running program: its items for one record and for a selection,
// as seen at the moment it pops up.
class RecordMenuTest : public FolderViewTest {
protected:
    void TearDown() override
    {
        ui::SetPopupChooser(nullptr);
        FolderViewTest::TearDown();
    }
    // Which items of mnuRecOp 0..7 were visible when the menu popped up.
    QString PopUp(MainForm& w, bool fromRecordPane)
    {
        QString shown;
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
    w.MainGrid.AddSelectedRange(1, 3);
    EXPECT_EQ(PopUp(w, false), QStringLiteral("11100110"));
    EXPECT_EQ(w.mnuRecOp(5).Caption(), GetText(63, 4));
    // From the record pane: the one record, and afterwards the menu bar's several-record state.
    EXPECT_EQ(PopUp(w, true), QStringLiteral("11111110"));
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
    EXPECT_EQ(PopUp(w, false), QStringLiteral("10000001"));
}

TEST_F(RecordMenuTest, DeleteKeyOnTheRecycleBinSaysSo)
{
    ASSERT_TRUE(Start(MakeFolderDatabase()));
    MainForm& w = MainWindow();
    ASSERT_TRUE(ClickFolder(QStringLiteral("Customers")));
    Model().DatabaseNow.RecycleRootID = folders["Customers"];
    QStringList shown;
    MessageBoxes().Show = [&](const QString& text, int32_t, const QString&) {
        shown << text;
        return static_cast<int32_t>(kMsgOk);
    };
    uitest::PressKey(w.MainList, 46);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0], GetText(520, 0));
    EXPECT_EQ(Model().RootNow.ID, folders["Customers"]);
}

}  // namespace
