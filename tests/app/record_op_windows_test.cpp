/*
 * Creates, moves, deletes and sorts through the data functions while the main window is open, and
 * checks that the window follows: the folder tree, the record list and the current record. Each
 * test starts the program on a fresh folder database and opens "Customers", whose records the
 * fixture keeps in customers in their original order. Changes are checked on two sides, in the
 * data loaded again and in the nodes or rows on screen. One test switches to the network client
 * mode for a single call to see that nothing is written locally.
 */
#include "folder_view_fixture.h"

#include "data/folder_moves.h"
#include "data/record_operations.h"
#include "windows/mainwin/record_op_windows.h"
#include "windows/records/record_form.h"

namespace {

class RecordOpWindowsTest : public FolderViewTest {
protected:
    std::vector<int32_t> FolderRecords(const QString& name)
    {
        RootData root;
        LoadRootEl(folders[name], root, 0, false);
        // The array may be longer than the folder's list, so it is cut at RecordCount.
        return std::vector<int32_t>(root.RecordIDs.begin(), root.RecordIDs.begin() + root.RecordCount);
    }
    // The user answers the new-record window with one of its buttons once it is shown.
    static void AnswerRecordWindow(bool ok)
    {
        // This has to be called before NewRecord, which does not return until its window is
        // answered. The answer waits in the event queue; if no record window is visible when its
        // turn comes, it queues itself again and looks once more later.
        uitest::Later([ok] {
            for (ui::Window* f : std::vector<ui::Window*>(ui::Forms()))
                if (auto* r = dynamic_cast<RecordForm*>(f); r && r->Visible()) {
                    uitest::Click(ok ? r->OkButt : r->CancelButt);
                    return;
                }
            AnswerRecordWindow(ok);
        });
    }
};

TEST_F(RecordOpWindowsTest, ANewRecordEnteredInItsWindowStaysAndACancelledOneIsGone)
{
    ASSERT_TRUE(Start(MakeFolderDatabase()));
    ASSERT_TRUE(ClickFolder(QStringLiteral("Customers")));
    const int32_t formID = Model().Forms[0].ID;
    struct Case {
        bool ok;
        bool kept;
    };
    // The cancelled case comes first and must leave the folder exactly as it was, so the second
    // case can still count from the original number of customers.
    for (const Case& c : {Case{false, false}, Case{true, true}}) {
        SCOPED_TRACE(c.ok);
        AnswerRecordWindow(c.ok);
        const RecordData made =
            NewRecord(folders["Customers"], formID, Model().UserIndexNow, false, false, QString(), true);
        const std::vector<int32_t> in = FolderRecords(QStringLiteral("Customers"));
        if (c.kept) {
            ASSERT_GT(made.ID, 0);
            EXPECT_EQ(in.size(), customers.size() + 1);
            // A kept record is added at the end of the folder's list.
            EXPECT_EQ(in.back(), made.ID);
        } else {
            // A cancelled window is reported as a record with the ID -1.
            EXPECT_EQ(made.ID, -1);
            EXPECT_EQ(in, customers);
        }
    }
}

TEST_F(RecordOpWindowsTest, FolderNodesFollowNewMovedAndDeletedFolders)
{
    ASSERT_TRUE(Start(MakeFolderDatabase()));
    MainForm& w = MainWindow();
    ASSERT_TRUE(ClickFolder(QStringLiteral("Customers")));
    QString name = QStringLiteral("Archive");
    bool noShow = true;
    QString icon;
    const int32_t archive = NewRoot(folders["Customers"], Model().UserIndexNow, 0, name, noShow, icon);
    ASSERT_GT(archive, 0);
    // The new folder's node sits under its parent; the parent keeps being shown.
    ui::TreeNode* node = w.MainList.Node(Key(archive));
    ASSERT_NE(node, nullptr);
    ASSERT_NE(node->Parent(), nullptr);
    EXPECT_EQ(node->Parent()->Key(), Key(folders["Customers"]));

    int32_t moved = archive;
    int32_t into = folders["Empty"];
    ASSERT_TRUE(MoveRoot(moved, into, -1, Model().UserIndexNow));
    // The node is asked for again by key, since a move may replace it and the pointer from before
    // would then no longer be good.
    node = w.MainList.Node(Key(archive));
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->Parent()->Key(), Key(folders["Empty"]));

    ASSERT_TRUE(DeleteRoot(archive));
    EXPECT_EQ(w.MainList.Node(Key(archive)), nullptr);
}

// A folder moved to a place among the top folders: every top folder's node stays, in the new
// order, an open folder keeps its sub-folders' nodes and the current folder stays chosen.
TEST_F(RecordOpWindowsTest, TopFoldersReorderedKeepTheirNodesAndTheOpenBranch)
{
    // "Archive" is made under "Customers" to give the open branch something to lose. Then "Empty",
    // already a top folder, is moved to the first place among its neighbours.
    ASSERT_TRUE(Start(MakeFolderDatabase()));
    MainForm& w = MainWindow();
    ASSERT_TRUE(ClickFolder(QStringLiteral("Customers")));
    QString name = QStringLiteral("Archive");
    bool noShow = true;
    QString icon;
    const int32_t archive = NewRoot(folders["Customers"], Model().UserIndexNow, 0, name, noShow, icon);
    ASSERT_NE(w.MainList.Node(Key(archive)), nullptr);
    w.MainList.Node(Key(folders["Customers"]))->SetExpanded(true);
    // The keys of the nodes without a parent, in the order of the tree.
    const auto topOrder = [&w] {
        QStringList keys;
        for (ui::TreeNode* n : w.MainList.Nodes())
            if (n->Parent() == nullptr)
                keys << n->Key();
        return keys;
    };
    const QStringList before = topOrder();
    ASSERT_GE(before.size(), 2);
    int32_t moved = folders["Empty"];
    int32_t into = kTopRootID;
    // Cleared so that the check for errors at the end concerns the move alone.
    events.clear();
    // The place is counted from 0, so "Empty" must come out in front.
    ASSERT_TRUE(MoveRoot(moved, into, 0, Model().UserIndexNow));
    const QStringList after = topOrder();
    EXPECT_EQ(after.size(), before.size());
    ASSERT_FALSE(after.isEmpty());
    EXPECT_EQ(after.front(), Key(folders["Empty"]));
    // The branch is checked through its sub-folder: if the nodes of the top folders were made anew
    // without their children, "Archive" would be missing here.
    ui::TreeNode* kept = w.MainList.Node(Key(archive));
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->Parent()->Key(), Key(folders["Customers"]));
    ASSERT_NE(w.MainList.SelectedItem(), nullptr);
    EXPECT_EQ(w.MainList.SelectedItem()->Key(), Key(folders["Customers"]));
    for (const auto& [kind, text] : events)
        EXPECT_NE(kind, QStringLiteral("error")) << text.toStdString();
}

TEST_F(RecordOpWindowsTest, TheSelectedNodesFolderIsShown)
{
    ASSERT_TRUE(Start(MakeFolderDatabase()));
    MainForm& w = MainWindow();
    ASSERT_TRUE(ClickFolder(QStringLiteral("Customers")));
    // Selecting the node in code stands for the user's choice in the tree; ShowSelectedRoot then
    // makes the folder of that node the current one.
    w.MainList.SetSelectedItem(w.MainList.Node(Key(folders["Empty"])));
    ShowSelectedRoot();
    EXPECT_EQ(Model().RootNow.ID, folders["Empty"]);
}

TEST_F(RecordOpWindowsTest, SortingTheFolderRefillsTheListWithTheCurrentRecordChosen)
{
    ASSERT_TRUE(Start(MakeFolderDatabase()));
    MainForm& w = MainWindow();
    ASSERT_TRUE(ClickFolder(QStringLiteral("Customers")));
    // The click on the second customer makes it the current record, which the sort below must not
    // change.
    uitest::ClickCell(w.MainGrid, FindGridRowByRecordId(w.MainGrid, customers[1]),
                      w.MainGrid.ColumnNumber(QString::number(nameField)));
    ASSERT_EQ(Model().RecordNow.ID, customers[1]);
    // The sort is given as text: form ID, semicolon, field ID and a "z". Form 3 and field 7 would
    // give "3;7z". The three customers must then stand in reverse order.
    SortRootRecords(QString::number(Model().Forms[0].ID) + QLatin1Char(';') + QString::number(nameField) +
                        QLatin1Char('z'),
                    false);
    EXPECT_EQ(GridRecords(w.MainGrid), (std::vector<int32_t>{customers[2], customers[1], customers[0]}));
    // The refilled list and the model each have their own idea of the current record, and both
    // must still name the second customer.
    EXPECT_EQ(GetGridCurrentRecordId(w.MainGrid), customers[1]);
    EXPECT_EQ(Model().RecordNow.ID, customers[1]);
}

}  // namespace

namespace {

TEST_F(RecordOpWindowsTest, AClientAsksTheServerForItsNewRecordAndWritesNothing)
{
    ASSERT_TRUE(Start(MakeFolderDatabase()));
    ASSERT_TRUE(ClickFolder(QStringLiteral("Customers")));
    // The client mode lasts for this one call. It is set back before the folder is read, so the
    // check sees the local data in the same way as in the other tests.
    Model().NetMode = kNetClient;
    events.clear();
    const RecordData made = NewRecord(folders["Customers"], Model().Forms[0].ID, Model().UserIndexNow, false,
                                      false, QString(), false);
    Model().NetMode = kNetStandAlone;
    // Without a network there is no server to answer: no record, and the folder unchanged.
    EXPECT_LE(made.ID, 0);
    EXPECT_EQ(FolderRecords(QStringLiteral("Customers")), customers);
    // The request went to the network side, which found no server to answer it.
    bool asked = false;
    // The events were cleared before the call, so a match can only come from this request.
    for (const auto& [kind, text] : events)
        asked = asked || text == GetText(1863, 0);
    EXPECT_TRUE(asked);
}

}  // namespace
