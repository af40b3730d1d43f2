/*
 * Builds a nested branch of folders into a database file, starts the program on it and checks the
 * main window's folder tree: which nodes stand before and after a branch opens, and how renaming,
 * re-adding, a failing node, looping parents and a rebuild turn out. Each test calls Start with
 * path_ before it touches the tree. Nodes are looked up by a key made from the folder's ID, so a
 * null answer tells that the tree holds no such node, whatever the database holds.
 */
#include "folder_view_fixture.h"

#include "windows/mainwin/folder_tree.h"
#include "windows/render/record_views.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include <algorithm>

#include <stdexcept>

namespace {

// Folders: A (A1 with A11, A2) and B beside the fixture's own, A without an icon.
class FolderTreeTest : public FolderViewTest {
protected:
    void SetUp() override
    {
        FolderViewTest::SetUp();
        // The lambda runs before MakeFolderDatabase saves and resets the model, so these folders
        // reach the file, and their IDs outlive the reset in the folders map.
        path_ = MakeFolderDatabase([this] {
            folders["A"] = AddFolder(kTopRootID, QStringLiteral("A"));
            RootData a;
            LoadRootEl(folders["A"], a, 0, false);
            a.Icon.clear();
            SaveRootEl(folders["A"], a, true);
            folders["A1"] = AddFolder(folders["A"], QStringLiteral("A1"), QStringLiteral("<ico>root"));
            folders["A11"] = AddFolder(folders["A1"], QStringLiteral("A11"), QStringLiteral("<ico>root"));
            folders["A2"] = AddFolder(folders["A"], QStringLiteral("A2"), QStringLiteral("<ico>root"));
            folders["B"] = AddFolder(kTopRootID, QStringLiteral("B"), QStringLiteral("<ico>root"));
        });
    }
    void TearDown() override
    {
        // One test installs a node adder that captures its locals by reference. Resetting it here,
        // where a failed ASSERT also leads, keeps it from being called after those locals are
        // gone.
        ResetTreeNodeAdder();
        FolderViewTest::TearDown();
    }
    ui::TreeView& Tree() { return MainWindow().MainList; }
    ui::TreeNode* Node(const char* name) { return Tree().Node(Key(folders[QString::fromLatin1(name)])); }
    bool HasPlaceholder(const char* name)
    {
        return Tree().Node(SubRootPlaceholderKey(folders[QString::fromLatin1(name)])) != nullptr;
    }
    QStringList ChildTexts(ui::TreeNode* node)
    {
        // A null node gives an empty list, the same as a node without children, so a missing
        // folder fails the comparison instead of crashing.
        QStringList texts;
        for (ui::TreeNode* c = node ? node->Child() : nullptr; c; c = c->Next())
            texts << c->Text();
        return texts;
    }
    QString path_;
};

TEST_F(FolderTreeTest, ABranchHoldsOnlyItsPlaceholderUntilItIsOpened)
{
    ASSERT_TRUE(Start(path_));
    EXPECT_EQ(Tree().Node(Key(kTopRootID)), nullptr);
    ASSERT_NE(Node("A"), nullptr);
    ASSERT_NE(Node("B"), nullptr);
    EXPECT_EQ(Node("A")->Parent(), nullptr);
    EXPECT_EQ(ChildTexts(Node("A")), QStringList{QStringLiteral("Content")});
    EXPECT_TRUE(HasPlaceholder("A"));
    // B has no folders inside, so it gets no placeholder.
    EXPECT_FALSE(HasPlaceholder("B"));
    EXPECT_EQ(Node("A1"), nullptr);
    // Every rebuild names the top folder so.
    RootData top;
    LoadRootEl(kTopRootID, top, 0, false);
    EXPECT_EQ(top.Name, QStringLiteral("Root"));
    // A folder without an icon is given one that stands for none, and keeps it.
    RootData a;
    LoadRootEl(folders["A"], a, 0, false);
    EXPECT_EQ(a.Icon, QStringLiteral("xxxxxx"));
}

TEST_F(FolderTreeTest, OpeningABranchAddsItsFoldersInTheirOrder)
{
    ASSERT_TRUE(Start(path_));
    Node("A")->SetExpanded(true);
    uitest::Pump();
    EXPECT_FALSE(HasPlaceholder("A"));
    EXPECT_EQ(ChildTexts(Node("A")), (QStringList{QStringLiteral("A1"), QStringLiteral("A2")}));
    // Opening fills one level: A1 holds A11 and so gets a placeholder of its own, while A2 holds
    // nothing.
    EXPECT_TRUE(HasPlaceholder("A1"));
    EXPECT_FALSE(HasPlaceholder("A2"));
}

TEST_F(FolderTreeTest, AFolderDeepInsideIsMadeReachableByOpeningItsParents)
{
    ASSERT_TRUE(Start(path_));
    // Nothing is open yet, so A11 is two levels out of reach: A must be filled to give A1 a node,
    // then A1 to give A11 one.
    EXPECT_TRUE(EnsureRootNode(folders["A11"]));
    ASSERT_NE(Node("A11"), nullptr);
    EXPECT_EQ(Node("A11")->Parent(), Node("A1"));
    EXPECT_FALSE(HasPlaceholder("A"));
    EXPECT_FALSE(HasPlaceholder("A1"));
    // Showing it selects its node.
    frSetRoot(folders["A11"], 0, false);
    EXPECT_EQ(Tree().SelectedItem(), Node("A11"));
}

// The click that shows a folder leaves its name alone; a click on the folder already shown
// opens its name, and what the user types there renames it.
TEST_F(FolderTreeTest, AClickShowsAFolderAndOnlyAClickOnTheFolderShownOpensItsName)
{
    ASSERT_TRUE(Start(path_));
    QTreeWidget* view = Tree().Tree();
    // The name opens once the time for a double click has gone by.
    const auto openName = [view]() -> QLineEdit* {
        QElapsedTimer clock;
        clock.start();
        // Events are run while waiting, since a plain sleep would also hold up the timers the name
        // may wait for. With an interval of 400 ms the loop lasts 600 ms.
        while (clock.elapsed() < QApplication::doubleClickInterval() + 200)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        auto* editor = view->findChild<QLineEdit*>();
        return editor && editor->isVisible() ? editor : nullptr;
    };
    // With B already shown, the first click would count as the click on the shown folder.
    ASSERT_NE(Model().RootNow.ID, folders["B"]);
    ASSERT_TRUE(ClickFolder(QStringLiteral("B")));
    EXPECT_EQ(Model().RootNow.ID, folders["B"]);
    EXPECT_EQ(openName(), nullptr);
    uitest::Capture(MainWindow(), QStringLiteral("folder_clicked_once"));
    ASSERT_TRUE(ClickFolder(QStringLiteral("B")));
    QLineEdit* editor = openName();
    ASSERT_NE(editor, nullptr);
    uitest::Capture(MainWindow(), QStringLiteral("folder_name_opened"));
    editor->setText(QStringLiteral("Bee"));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(editor, &enter);
    uitest::Pump();
    EXPECT_EQ(Model().RootNow.Name, QStringLiteral("Bee"));
    EXPECT_EQ(Node("B")->Text(), QStringLiteral("Bee"));
}

TEST_F(FolderTreeTest, ANewFolderStandsBeforeItsNextSibling)
{
    ASSERT_TRUE(Start(path_));
    EnsureRootNode(folders["A1"]);
    // A2 is still there when A1 returns, so a node merely added at the end would read A2, A1. When
    // A2 is added again it has no later sibling, and its place is the end.
    RemoveRootNode(folders["A1"]);
    EXPECT_TRUE(AddRootNode(folders["A1"], true));
    EXPECT_EQ(ChildTexts(Node("A")), (QStringList{QStringLiteral("A1"), QStringLiteral("A2")}));
    RemoveRootNode(folders["A2"]);
    EXPECT_TRUE(AddRootNode(folders["A2"], true));
    EXPECT_EQ(ChildTexts(Node("A")), (QStringList{QStringLiteral("A1"), QStringLiteral("A2")}));
}

TEST_F(FolderTreeTest, AFailingNodeIsReportedOnceSkippedAndTheTreeRebuiltOnce)
{
    ASSERT_TRUE(Start(path_));
    const QString bad = Key(folders["A1"]);
    int rebuilds = 0;
    TreeNodeAdder() = [&](ui::TreeView& tree, const QString& relative, int relationship, const QString& key,
                          const QString& text, const QString& image) -> ui::TreeNode* {
        if (key == bad)
            throw std::runtime_error("the node cannot be added");
        // B lies outside the branch being opened, so its node is added again only when the whole
        // tree is built anew; that makes it the rebuild counter.
        if (key == Key(folders["B"]))
            ++rebuilds;
        return relative.isEmpty() ? tree.Add(nullptr, ui::tvwLast, key, text, image)
                                  : tree.Add(relative, relationship, key, text, image);
    };
    messages.clear();
    ExpandRootNode(folders["A"]);
    int shown = 0;
    for (const ShownMessage& m : messages)
        shown += m.Text.startsWith(QStringLiteral("lstAddRoot: ERROR (DEBUG): ")) ? 1 : 0;
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(rebuilds, 1);
    EXPECT_EQ(Node("A1"), nullptr);
    // A2 follows A1 in the branch, so its node shows that the work went on past the failure.
    ASSERT_NE(Node("A2"), nullptr);
    EXPECT_NE(Node("B"), nullptr);
}

TEST_F(FolderTreeTest, AParentChainThatComesBackEndsTheSearch)
{
    ASSERT_TRUE(Start(path_));
    // P and Q name each other as parent and are in no folder's list.
    const int32_t p = folders["A11"];
    const int32_t q = folders["A2"];
    RootData rp, rq;
    LoadRootEl(p, rp, 0, false);
    LoadRootEl(q, rq, 0, false);
    rp.ParentID = q;
    rq.ParentID = p;
    SaveRootEl(p, rp, true);
    SaveRootEl(q, rq, true);
    // Climbing from A11 goes to A2, then back to A11, and never meets the top folder; a search
    // that only looked for the top would not end.
    EXPECT_FALSE(EnsureRootNode(p));
    EXPECT_EQ(Tree().Node(Key(p)), nullptr);
}

TEST_F(FolderTreeTest, OpenBranchesAreKeptWithTheDatabaseAndOpenedAgain)
{
    ASSERT_TRUE(Start(path_));
    EnsureRootNode(folders["A11"]);
    Node("A")->SetExpanded(true);
    Node("A1")->SetExpanded(true);
    DatabaseDef& db = Model().DatabaseNow;
    CollectExpandedRoots(db);
    std::vector<int32_t> kept(db.ExpandedRoots.begin(), db.ExpandedRoots.begin() + db.ExpandedCount);
    EXPECT_NE(std::find(kept.begin(), kept.end(), folders["A"]), kept.end());
    EXPECT_NE(std::find(kept.begin(), kept.end(), folders["A1"]), kept.end());
    BuildRootTree();
    // The rebuild has to drop A1's node first, or the checks below would pass without anything
    // being restored.
    ASSERT_EQ(Node("A1"), nullptr);
    // A1 has a node only once A is filled, so A's branch has to come back before A1's can.
    RestoreExpandedFolders();
    ASSERT_NE(Node("A11"), nullptr);
    EXPECT_TRUE(Node("A")->Expanded());
    EXPECT_TRUE(Node("A1")->Expanded());
}

}  // namespace
