// Sessions of a user who rearranges the folder tree: folders dragged, sent to the recycle bin
// and deleted for good, records dragged between folders; each checked in the file after a
// new start.
#include "user_session.h"

#include "support/qt_printers.h"

#include "common/list_keys.h"
#include "data/record_operations.h"
#include "engine/model/element_lookups.h"
#include "engine/model/root_element.h"
#include "engine/records/record_fields.h"
#include "engine/records/record_store.h"
#include "grids/record_grid_rows.h"
#include "windows/mainwin/record_grid_events.h"

namespace {

class FolderMovesSession : public UserSession {
protected:
    // The user presses on the folder's node, moves down with the button held and lets go over
    // the other node, where the tree's drop lands.
    static void DragFolderOnto(const QString& folder, const QString& target)
    {
        ui::TreeView& tree = MainWindow().MainList;
        ui::TreeNode* from = FolderNode(folder);
        ui::TreeNode* onto = FolderNode(target);
        ASSERT_TRUE(from && onto);
        const QPointF a = uitest::NodePoint(tree, from->Key());
        uitest::MouseDown(tree, ui::vbLeftButton, 0, a.x(), a.y());
        uitest::MouseMove(tree, ui::vbLeftButton, 0, a.x(), a.y() + 100);
        const QPointF b = uitest::NodePoint(tree, onto->Key());
        uitest::MouseMove(tree, ui::vbLeftButton, 0, b.x(), b.y());
        uitest::MouseUp(tree, ui::vbLeftButton, 0, b.x(), b.y());
        uitest::Pump();
    }
    static QString ParentCaption(const QString& folder)
    {
        ui::TreeNode* n = FolderNode(folder);
        if (!n)
            return QStringLiteral("<no node>");
        return n->Parent() ? n->Parent()->Text() : QStringLiteral("<top>");
    }
    static void Expand(const QString& folder)
    {
        if (ui::TreeNode* n = FolderNode(folder)) {
            n->SetExpanded(true);
            uitest::Pump();
        }
    }
    // The names of the folder's records as the file lists them.
    static QStringList StoredNames(const QString& folder)
    {
        QStringList names;
        int32_t id = -1;
        for (ui::TreeNode* n : MainWindow().MainList.Nodes())
            if (n->Text() == folder)
                id = KeyToId(n->Key());
        RootData root;
        LoadRootEl(id, root, 0, true);
        for (int32_t i = 0; i < root.RecordCount; ++i) {
            RecordData r;
            neLoadZqRec(root.RecordIDs[static_cast<size_t>(i)], r, false, true);
            names << zqGetData(r, Model().Forms[0].Elements[0].ID) + QLatin1Char('@') +
                         QString::number(GetRecordRootID(r));
        }
        return names;
    }
    // The names of the records the folder's list shows, in its order (group rows left out).
    static QStringList ListedNames()
    {
        const ui::Grid& grid = MainWindow().MainGrid;
        QStringList names;
        for (int p = grid.HeaderRows(); p < grid.PositionCount(); ++p) {
            if (grid.RowAt(p).kind != ui::sgRecordRow)
                continue;
            RecordData r;
            neLoadZqRec(GetRecordIdAtPosition(grid, p), r, false, true);
            names << zqGetData(r, 1);
        }
        return names;
    }
};

// The demo's task list is grouped by whether a task is done: a task deleted from it leaves
// the list, and only it; the folder deleted for good takes its tasks and the program ends
// and starts again on the file.
TEST_F(FolderMovesSession, ATaskDeletedFromTheGroupedListGoesAloneAndItsFolderForGood)
{
    const QString path = CopyDelivered(QStringLiteral("demo.zym"));
    ASSERT_TRUE(Start(path));
    MainForm& w = MainWindow();
    ASSERT_TRUE(ClickFolder(QStringLiteral("Tasks")));
    QStringList tasks = ListedNames();
    ASSERT_EQ(tasks.size(), 40);
    ASSERT_TRUE(ClickRowWith(w.MainGrid, QStringLiteral("Task 2")));
    uitest::Click(w.mnuRecOp(0));
    tasks.removeOne(QStringLiteral("Task 2"));
    EXPECT_EQ(ListedNames(), tasks);
    Look(QStringLiteral("folder_moves_task_deleted"));
    ASSERT_TRUE(EndAndStartAgain(path, QStringLiteral("Tasks")));
    EXPECT_EQ(ListedNames(), tasks);
    ASSERT_TRUE(ClickFolder(QStringLiteral("Recycle Bin")));
    EXPECT_EQ(ListedNames(), QStringList{QStringLiteral("Task 2")});

    // Folder > Delete puts the folder into the bin, and there deletes it for good.
    ASSERT_TRUE(ClickFolder(QStringLiteral("Tasks")));
    answers = {kMsgYes};
    uitest::Click(MainWindow().mnuRootAct(7));
    ASSERT_TRUE(ClickFolder(QStringLiteral("Tasks")));
    answers = {kMsgYes};
    uitest::Click(MainWindow().mnuRootAct(7));
    EXPECT_EQ(messages.size(), 2u);
    messages.clear();
    EXPECT_FALSE(FolderNode(QStringLiteral("Tasks")));
    ASSERT_TRUE(EndAndStartAgain(path, QStringLiteral("Recycle Bin")));
    EXPECT_FALSE(FolderNode(QStringLiteral("Tasks")));
    EXPECT_EQ(ListedNames(), QStringList{QStringLiteral("Task 2")});
}

}  // namespace

namespace {

// A club whose names must be unique, Bob's name typed over with Ann's and not left: the press
// on another folder is refused. A drag begun with that press moves no folder; once Bob's name
// is put right, the same drag moves the folder dragged.
TEST_F(FolderMovesSession, AFolderDraggedWhileTheShownRecordRefusesToGoMovesNothing)
{
    const QString path = CreateDatabase(QStringLiteral("club.zym"));
    const FormDef& form = Model().Forms[0];
    const QString name = form.Elements[0].Name;
    const int32_t nameField = form.Elements[0].ID;
    AddRecords(AddFolder(kTopRootID, QStringLiteral("Members")), form.ID,
               {{{nameField, QStringLiteral("Ann")}}, {{nameField, QStringLiteral("Bob")}}});
    AddFolder(kTopRootID, QStringLiteral("Former"));
    AddFolder(kTopRootID, QStringLiteral("Archive"));
    CloseMadeDatabase();
    ASSERT_TRUE(Start(path));
    SetPar(Model().Forms[0].Elements[0].Params, QStringLiteral("sys_unique"), QStringLiteral("1"));
    ASSERT_TRUE(ClickFolder(QStringLiteral("Members")));
    ASSERT_TRUE(ShowRecordOf(QStringLiteral("Bob"), name));
    ASSERT_TRUE(TypeOverStaying(name, QStringLiteral("Ann")));

    DragFolderOnto(QStringLiteral("Former"), QStringLiteral("Archive"));
    EXPECT_FALSE(messages.empty()) << "the refusal says why";
    EXPECT_EQ(ParentCaption(QStringLiteral("Members")), QStringLiteral("<top>"));
    EXPECT_EQ(ParentCaption(QStringLiteral("Former")), QStringLiteral("<top>"));
    EXPECT_EQ(Model().RootNow.Name, QStringLiteral("Members"));
    messages.clear();

    ASSERT_TRUE(TypeOverStaying(name, QStringLiteral("Bobby")));
    DragFolderOnto(QStringLiteral("Former"), QStringLiteral("Archive"));
    EXPECT_EQ(ParentCaption(QStringLiteral("Former")), QStringLiteral("Archive"));
    EXPECT_EQ(ParentCaption(QStringLiteral("Members")), QStringLiteral("<top>"));
    ASSERT_TRUE(EndAndStartAgain(path, QStringLiteral("Members")));
    EXPECT_EQ(ParentCaption(QStringLiteral("Members")), QStringLiteral("<top>"));
    Expand(QStringLiteral("Archive"));
    EXPECT_EQ(ParentCaption(QStringLiteral("Former")), QStringLiteral("Archive"));
    EXPECT_TRUE(Listed(QStringLiteral("Bobby"))) << Shown(ListRows());
}

}  // namespace

namespace {

// The folders under the top folder, in the tree's order.
QStringList TopFolders()
{
    QStringList names;
    for (ui::TreeNode* n : MainWindow().MainList.Nodes())
        if (!n->Parent())
            names << n->Text();
    return names;
}

// A folder let go beside another folder's caption, right of it in the upper or the lower part
// of its row, stands before or after that folder; let go on the caption it goes into it.
TEST_F(FolderMovesSession, AFolderDroppedBesideACaptionStandsBeforeOrAfterThatFolder)
{
    const QString path = CreateDatabase(QStringLiteral("club.zym"));
    for (const char* name : {"Anna", "Bert", "Carl"})
        AddFolder(kTopRootID, QString::fromLatin1(name));
    CloseMadeDatabase();
    ASSERT_TRUE(Start(path));
    const QStringList fixed = {QStringLiteral("New folder"), QStringLiteral("Recycle Bin")};
    ASSERT_EQ(TopFolders(), (fixed + QStringList{"Anna", "Bert", "Carl"}));
    ui::TreeView& tree = MainWindow().MainList;
    const auto dropBeside = [&tree](const QString& folder, const QString& beside, bool lowerPart) {
        const QPointF from = uitest::NodePoint(tree, FolderNode(folder)->Key());
        uitest::MouseDown(tree, ui::vbLeftButton, 0, from.x(), from.y());
        uitest::MouseMove(tree, ui::vbLeftButton, 0, from.x(), from.y() + 100);
        const double x = tree.Width() - 150;
        const double y = uitest::NodePoint(tree, FolderNode(beside)->Key()).y() +
                         (lowerPart ? 4 : -4) * ui::TwipsPerPixelY;
        uitest::MouseMove(tree, ui::vbLeftButton, 0, x, y);
        uitest::MouseUp(tree, ui::vbLeftButton, 0, x, y);
        uitest::Pump();
    };
    dropBeside(QStringLiteral("Carl"), QStringLiteral("Anna"), false);
    EXPECT_EQ(TopFolders(), (fixed + QStringList{"Carl", "Anna", "Bert"}));
    dropBeside(QStringLiteral("Anna"), QStringLiteral("Bert"), true);
    EXPECT_EQ(TopFolders(), (fixed + QStringList{"Carl", "Bert", "Anna"}));
    DragFolderOnto(QStringLiteral("Bert"), QStringLiteral("Carl"));
    EXPECT_EQ(ParentCaption(QStringLiteral("Bert")), QStringLiteral("Carl"));
    ASSERT_TRUE(EndAndStartAgain(path, QStringLiteral("Carl")));
    EXPECT_EQ(TopFolders(), (fixed + QStringList{"Carl", "Anna"}));
    Expand(QStringLiteral("Carl"));
    EXPECT_EQ(ParentCaption(QStringLiteral("Bert")), QStringLiteral("Carl"));
}

}  // namespace
