/*
 * Runs the menu commands of the main window against the shared model and checks what they leave in
 * the current folder, the style list and the menus. Dialogs, message boxes and the redrawing of a
 * folder are replaced by hooks that give fixed answers or count calls. The commands read the
 * current folder and form from the model, so each test fills these before it clicks. The drop
 * measurement at the start needs no window, only a function that tells the label at a point.
 */
#include "main_window_fixture.h"

#include "common/param_string.h"
#include "engine/engine_hooks.h"
#include "engine/model/model_types.h"
#include "grids/table_styles.h"
#include "net/sharing.h"
#include "windows/mainwin/command_menus.h"
#include "windows/mainwin/main_window.h"
#include "platform/ui/menu.h"
#include "startup/message_box.h"
#include "startup/startup_hooks.h"
#include "support/log_in.h"

namespace {

// Rows of 240 twips; the label of row k runs from x 300 to 1500.
QString RowLabelAt(double x, double y)
{
    // Three rows exist, root10 to root12. A point beside a label gives an empty key even inside a
    // row, so MeasureTreeDrop cannot find the row by asking at the mouse position alone.
    if (y < 0 || y >= 3 * 240 || x < 300 || x >= 1500)
        return QString();
    return QStringLiteral("root%1").arg(10 + static_cast<int>(y / 240));
}

TEST(TreeDrop, InsertionLineBesideARow)
{
    struct Case {
        const char* name;
        double x, y;
        bool onLabel, rowFound;
        QString key;
        int16_t below;
    };
    // Row 1 covers y from 240 up to 480. At 250 the mouse is in its upper part, so Below is 1 and
    // the line goes to the top edge; at 470 it is in the lower part, with -1 and the bottom edge.
    const Case cases[] = {
        {"on a label: into that folder", 600, 250, true, false, "root11", 0},
        {"right of a label, upper part: before", 2000, 250, false, true, "root11", 1},
        {"right of a label, lower part: after", 2000, 470, false, true, "root11", -1},
        {"below every row: nothing", 2000, 2000, false, false, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TreeDropPlace p = MeasureTreeDrop(RowLabelAt, c.x, c.y, 3000, 15);
        EXPECT_EQ(p.OnLabel, c.onLabel);
        EXPECT_EQ(p.RowFound, c.rowFound);
        EXPECT_EQ(p.Key, c.key);
        EXPECT_EQ(p.Below, c.below);
        if (c.rowFound) {
            // The line spans the label and stands on the row's edge.
            EXPECT_LE(p.LineLeft, 300);
            EXPECT_GE(p.LineLeft + p.LineWidth, 1500);
            // The tolerance of 15 allows 240 to 270 for the line at the upper edge and 480 to 510
            // for the one at the lower edge.
            EXPECT_NEAR(p.LineTop, c.below == 1 ? 240 + 30 - 15 : 480 + 15, 15);
        }
    }
}

// Base for the command tests. After the window is set up, it replaces the call that shows a folder
// and the message box, so that neither needs a user.
class CommandMenusTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        EngineCalls().frSetRoot = [this](int32_t root, int32_t record, bool) {
            ++shows;
            shown = {root, record};
        };
        MessageBoxes().Show = [this](const QString& text, int32_t, const QString&) {
            messages << text;
            // Every question is answered No, and its text is kept so that a test can tell whether
            // it was asked.
            return static_cast<int32_t>(kMsgNo);
        };
        // The folder id becomes part of a parameter name later: the client's remembered style is
        // looked up as root_vs40.
        Model().RootNow.ID = 40;
    }
    int shows = 0;
    std::pair<int32_t, int32_t> shown{0, 0};
    QStringList messages;
};

TEST_F(CommandMenusTest, LayoutEntries)
{
    struct Case {
        int index;
        QString layout, split;
    };
    // The entries 0 to 2 set the split and put the layout back to 0. The entries 4 and 5 set the
    // layout to 1 and 2 and leave the split at the 2 stored before the click.
    const Case cases[] = {{0, "0", "0"}, {1, "0", "1"}, {2, "0", "2"}, {4, "1", "2"}, {5, "2", "2"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        QString& params = Model().RootNow.Params;
        params.clear();
        SetPar(params, QStringLiteral("root_layout_split"), QStringLiteral("2"));
        mnuFolderLayout2_Click(c.index);
        EXPECT_EQ(GetPar(params, QStringLiteral("root_layout")), c.layout);
        EXPECT_EQ(GetPar(params, QStringLiteral("root_layout_split")), c.split);
    }
    // One for each case: a click shows the folder again exactly once.
    EXPECT_EQ(shows, 5);
}

TEST_F(CommandMenusTest, NewStyleCancelledLeavesTheCount)
{
    ModelState& m = Model();
    m.DatabaseNow.FormCount = 1;
    m.Forms[0].ID = 7;
    m.FormIndexNow = 0;
    QString style;
    InitTableStyle(style, 7, 1001, 1, QStringLiteral("List"));
    m.DatabaseNow.TableStyles[0] = style;
    m.DatabaseNow.TableStyleCount = 1;
    m.RootNow.TableStyleID = 1001;
    // The name prompt is confirmed both times, so only the style editor's answer decides whether
    // the new style stays.
    StartupCalls().InputText = [](const QString&, const QString&, bool, bool& ok) {
        ok = true;
        return QStringLiteral("Mine");
    };
    CommandMenuCalls().EditTableStyle = [](const QString& s, bool& cancelled) {
        cancelled = true;
        return s;
    };
    // Cancelling in the editor must leave no trace in the list, or each abandoned attempt would
    // use up a slot.
    mnuTS_Conf_Click(MainWindow(), 1);
    EXPECT_EQ(m.DatabaseNow.TableStyleCount, 1);
    CommandMenuCalls().EditTableStyle = [](const QString& s, bool& cancelled) {
        cancelled = false;
        return s;
    };
    mnuTS_Conf_Click(MainWindow(), 1);
    EXPECT_EQ(m.DatabaseNow.TableStyleCount, 2);
    // The folder has moved from the style 1001 to the one just made.
    EXPECT_NE(m.RootNow.TableStyleID, 1001);
}

TEST_F(CommandMenusTest, SharedStyleAsksAndAMissingStyleSkips)
{
    ModelState& m = Model();
    m.DatabaseNow.FormCount = 1;
    m.Forms[0].ID = 7;
    m.Forms[0].Name = QStringLiteral("Person");
    m.FormIndexNow = 0;
    QString shared, own;
    // Both styles belong to form 7 and differ in their type, 0 for the shared one and 1 for the
    // other. Only the shared one makes the command ask first.
    InitTableStyle(shared, 7, 1001, 0, QStringLiteral("Shared"));
    InitTableStyle(own, 7, 1005, 1, QStringLiteral("Own"));
    m.DatabaseNow.TableStyles[0] = shared;
    m.DatabaseNow.TableStyles[1] = own;
    m.DatabaseNow.TableStyleCount = 2;
    // A style ID that no style has: nothing is asked or changed.
    m.RootNow.TableStyleID = 999;
    // With the id 999 the look-up fails, and the command has to end before it asks or uses a slot.
    mnuTS_Conf_Click(MainWindow(), 3);
    EXPECT_TRUE(messages.isEmpty());
    // The shared style: the fixture answers No, and the command edits the shared style.
    m.RootNow.TableStyleID = 1001;
    bool chosen = false;
    CommandMenuCalls().ChooseSheetColumns = [&](const QString& s, bool& cancelled) {
        chosen = true;
        cancelled = true;
        return s;
    };
    mnuTS_Conf_Click(MainWindow(), 3);
    // Stops here if nothing was asked, since messages[0] is read next.
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(QStringLiteral("Person")));
    EXPECT_TRUE(chosen);
    // After No the folder keeps the shared style. It does not switch to 1005, although that style
    // fits the same form.
    EXPECT_EQ(m.RootNow.TableStyleID, 1001);
}

TEST_F(CommandMenusTest, ClientRemembersItsStyleChoice)
{
    ModelState& m = Model();
    MainForm& w = MainWindow();
    QString style;
    InitTableStyle(style, 7, 1007, 1, QStringLiteral("S"));
    // The menu entry carries the whole style string as its tag, and the command takes the id 1007
    // from there; the style is not put in the database list here.
    w.mnuLV_TS(0).SetTag(style);
    for (int16_t mode : {kNetStandAlone, kNetClient}) {
        SCOPED_TRACE(mode);
        m.NetMode = mode;
        // Emptied in each round, so that a value found afterwards was written by this click.
        NetSession().ClientViewStyles.clear();
        mnuLV_TS_Click(w, 0);
        EXPECT_EQ(m.RootNow.TableStyleID, 1007);
        // The folder's style changes in both modes, but only a client also notes the choice in its
        // own session string.
        EXPECT_EQ(GetPar(NetSession().ClientViewStyles, QStringLiteral("root_vs40")),
                  mode == kNetClient ? QStringLiteral("1007") : QString());
    }
    // The mode lives in the shared model and not in this test, so it is put back.
    m.NetMode = kNetStandAlone;
}

TEST_F(CommandMenusTest, LabelRenameNeedsTheRenameChecks)
{
    ModelState& m = Model();
    m.RootNow.Name = QStringLiteral("Old");
    // Nobody logged in: every right and full access.
    EXPECT_TRUE(RenameFolderFromLabel(QStringLiteral("New")));
    EXPECT_EQ(m.RootNow.Name, QStringLiteral("New"));
    // A reader may not rename.
    LogInGroupUser(5, 2, 1);
    // The refusal has to come before the name is written: both the result and the unchanged name
    // are checked.
    EXPECT_FALSE(RenameFolderFromLabel(QStringLiteral("Other")));
    EXPECT_EQ(m.RootNow.Name, QStringLiteral("New"));
}

// The menu is built twice, first for a form with five operations and then for one with two,
// because entries left from the longer menu must not show up in the shorter one.
TEST_F(CommandMenusTest, UserOperationsOnTheMainWindow)
{
    ModelState& m = Model();
    MainForm& w = MainWindow();
    m.DatabaseNow.FormCount = 2;
    m.Forms[0].ID = 7;
    m.Forms[1].ID = 8;
    for (int k = 0; k < 5; ++k) {
        SetPar(m.Forms[0].Params, QStringLiteral("pmenu_%1_name").arg(k), QStringLiteral("Op %1").arg(k));
    }
    SetPar(m.Forms[0].Params, QStringLiteral("pmenu_n"), QStringLiteral("5"));
    SetPar(m.Forms[1].Params, QStringLiteral("pmenu_0_name"), QStringLiteral("A"));
    // The count says two but only operation 0 has a name. The count decides, so entry 1 exists
    // with an empty caption.
    SetPar(m.Forms[1].Params, QStringLiteral("pmenu_n"), QStringLiteral("2"));
    RecordData r;
    r.FormID = 7;
    BuildUserOpMenu(w, r);
    EXPECT_EQ(w.mnuRecUserOp(4).Caption(), QStringLiteral("Op 4"));
    // A separator follows the last operation, so five operations use the entries 0 to 5.
    EXPECT_EQ(w.mnuRecUserOp(5).Caption(), QStringLiteral("-"));
    r.FormID = 8;
    BuildUserOpMenu(w, r);
    EXPECT_EQ(w.mnuRecUserOp(0).Caption(), QStringLiteral("A"));
    EXPECT_EQ(w.mnuRecUserOp(1).Caption(), QString());  // an operation without a name
    EXPECT_EQ(w.mnuRecUserOp(2).Caption(), QStringLiteral("-"));
    // Entry 2 was an operation in the first menu and is the separator now, so it has to be visible
    // with its new caption.
    EXPECT_TRUE(w.mnuRecUserOp(2).Visible());
    for (int k = 3; k <= 5; ++k)
        EXPECT_FALSE(w.mnuRecUserOp(k).Visible()) << k;
    // Surplus entries are hidden and not unloaded, so a later, longer menu can use them again.
    EXPECT_TRUE(w.mnuRecUserOp.Exists(5));
}

TEST_F(CommandMenusTest, FolderPopUpMirrorsTheAddMenu)
{
    MainForm& w = MainWindow();
    // Loads only the entries that are missing, as the window may have some already.
    for (int k = 1; k <= 2; ++k)
        if (!w.mnuAddRec2.Exists(k))
            w.mnuAddRec2.Load(k);
    for (int k = 0; k <= 2; ++k) {
        w.mnuAddRec2(k).SetCaption(QStringLiteral("Form %1").arg(k));
        // Form 1 is hidden in the Add menu and must therefore be missing from the pop-up's copy
        // too.
        w.mnuAddRec2(k).SetVisible(k != 1);
    }
    bool addShown = true;
    QStringList captions;
    // Stands in for the user while the pop-up is open. The state is recorded here because the Add
    // sub-menu is hidden again once PrepareFolderPopUp returns. Returning null means that nothing
    // was chosen.
    ui::SetPopupChooser([&](ui::Menu& menu, const QPoint&) -> ui::Menu* {
        if (&menu == &w.mnuFolder) {
            addShown = w.mnuFolderAdd.Visible();
            captions.clear();
            for (int i : w.mnuFolderAdd2.Indexes())
                if (w.mnuFolderAdd2(i).Visible())
                    captions << w.mnuFolderAdd2(i).Caption();
        }
        return nullptr;
    });
    w.mnuAdd.SetVisible(true);
    PrepareFolderPopUp(w);
    EXPECT_TRUE(addShown);
    // The first caption is left out of the comparison; the separator and the copied forms come
    // after it.
    EXPECT_EQ(captions.mid(1), (QStringList{"-", "Form 0", "Form 2"}));
    // Fewer forms than before: the surplus entries stay hidden.
    w.mnuAddRec2.Unload(2);
    PrepareFolderPopUp(w);
    EXPECT_EQ(captions.mid(1), (QStringList{"-", "Form 0"}));
    // Without the Add menu there is no Add sub-menu, and afterwards it is hidden again.
    w.mnuAdd.SetVisible(false);
    PrepareFolderPopUp(w);
    EXPECT_FALSE(addShown);
    EXPECT_FALSE(w.mnuFolderAdd.Visible());
    // The chooser refers to local variables of this test, so it must be removed before they go out
    // of scope.
    ui::SetPopupChooser(nullptr);
}

TEST_F(CommandMenusTest, ExpandedFoldersRememberedInTreeOrderAtMost32)
{
    MainForm& w = MainWindow();
    ui::TreeView& tree = w.MainList;
    tree.Clear();
    tree.AddRoot(QStringLiteral("root3"), QStringLiteral("Top"));
    // Every folder gets a child that stays closed. The children stand between the folders in tree
    // order, yet none of them may appear in the list.
    for (int k = 0; k < 40; ++k) {
        const QString key = QStringLiteral("root%1").arg(100 + k);
        tree.Add(QStringLiteral("root3"), ui::tvwChild, key, key);
        tree.Add(key, ui::tvwChild, QStringLiteral("root%1").arg(200 + k), QStringLiteral("child"));
    }
    tree.Node(QStringLiteral("root3"))->SetExpanded(true);
    for (int k = 0; k < 40; ++k)
        tree.Node(QStringLiteral("root%1").arg(100 + k))->SetExpanded(true);
    DatabaseDef db;
    CollectExpandedRoots(db);
    // There are 41 open folders, root3 and root100 to root139. The list takes the first 32 from
    // the top: root3 and then the 31 folders from 100 to 130.
    ASSERT_EQ(db.ExpandedCount, 32);
    EXPECT_EQ(db.ExpandedRoots[0], 3);
    EXPECT_EQ(db.ExpandedRoots[1], 100);
    EXPECT_EQ(db.ExpandedRoots[31], 130);
}

}  // namespace
