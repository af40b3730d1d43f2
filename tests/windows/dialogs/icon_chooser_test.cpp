/*
 * Checks the icon chooser at two levels: the functions that lay out the grid and turn clicks and
 * keys into a selection, and the modal window SelectIcon opens over a test database. The window
 * tests share a library of five icons, and the order in which these are stored fixes the indexes
 * the tests expect. They queue the user's actions with While first and call SelectIcon after it,
 * because that call comes back only when the queued body has pressed OK or Cancel.
 */
#include "windows/dialogs/record_db_window_fixture.h"

#include "windows/dialogs/choosers/icon_chooser.h"
#include "common/system_helpers.h"
#include "engine/model/head_element.h"
#include "engine/records/stored_files.h"
#include "platform/ui/ui_core.h"
#include "platform/uitest/ui_driver.h"
#include "startup/startup_hooks.h"
#include "startup/text_table.h"

#include <QFile>

#include <optional>

namespace {

TEST(IconGrid, RowsAndScrollBar)
{
    struct Case {
        int32_t icons;
        bool scroll;
        int32_t scrollMax;
    };
    // The counts sit on the boundary: 77 icons still fit without a scroll bar, the 78th brings one
    // with a single step, and 96 icons need two.
    const Case cases[] = {{4, false, 0}, {77, false, 0}, {78, true, 1}, {96, true, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.icons);
        const IconGridLayout g = LayOutIconGrid(c.icons, 0);
        EXPECT_EQ(g.MaxIndex, c.icons - 1);
        EXPECT_EQ(g.ScrollShown, c.scroll);
        EXPECT_EQ(g.ScrollMax, c.scrollMax);
    }
}

TEST(IconGrid, ClicksAndKeys)
{
    const double cell = 19 * 15;
    struct Click {
        const char* name;
        double x, y;
        int offset;
        int32_t current, expected;
    };
    // The index is row times 19 plus column, less the offset that the no-icon cell takes up.
    // Column 2 of the second row with offset 0 gives 19 + 2 = 21; column 1 of the first row with
    // offset 1 gives 0.
    const Click clicks[] = {
        {"the no-icon cell", 10, 10, 1, 5, -1},
        {"the first icon behind the no-icon cell", cell + 10, 10, 1, 5, 0},
        {"past the last icon with no icon allowed", 10, 3 * cell + 10, 1, 5, -1},
        {"past the last icon keeps the selection", 10, 3 * cell + 10, 0, 5, 5},
        {"second row", 2 * cell + 10, cell + 10, 0, 0, 21},
    };
    for (const Click& c : clicks) {
        SCOPED_TRACE(c.name);
        const int32_t cellIndex = IconCellAt(c.x, c.y, cell, 0, c.offset);
        // The last index is 24, so a click in row 3 hits cell 57 and lies past the end. With a
        // no-icon cell it selects -1, without one the current 5 stays.
        EXPECT_EQ(IconClickSelection(cellIndex, c.current, 24, c.offset), c.expected);
    }
    // Codes 37 to 40 are the arrow keys left, up, right and down. Moves stop at both ends: 10 + 19
    // = 29 is cut to 24, and the lower end is 0, or -1 when there is a no-icon cell.
    EXPECT_EQ(IconKeySelection(10, 40, 24, 0), 24);  // down from the last row lands on the last icon
    EXPECT_EQ(IconKeySelection(0, 37, 24, 0), 0);
    EXPECT_EQ(IconKeySelection(0, 37, 24, 1), -1);
    EXPECT_EQ(IconKeySelection(-1, 38, 24, 1), -1);
    EXPECT_EQ(IconKeySelection(23, 39, 24, 0), 24);
    EXPECT_EQ(IconKeySelection(24, 39, 24, 0), 24);
}

// A library of the four built-in icons and one added, and a folder using the added one.
class IconChooserTest : public RecordDbWindowTest {
protected:
    void SetUp() override
    {
        RecordDbWindowTest::SetUp();
        // However full the test machine's disk, the guard lets the pictures in.
        FreeSpaceQuery() = [](const QString&) { return std::optional<int64_t>(); };
        // The storing order gives the indexes used below: "<ico>doc" is 2 and "mine" is 4. The
        // angle brackets are dropped for the file name only, as Windows does not allow them there.
        for (const char* name : {"<ico>root", "<ico>rec", "<ico>doc", "<ico>x", "mine"})
            StorePictureFile(File(QString::fromLatin1(name).remove('<').remove('>') + ".gif"),
                             QString::fromLatin1(name));
        ASSERT_EQ(Model().DatabaseNow.IconCount, 5);
        folder = NewFolder();
        RootData r;
        LoadRootData(folder, r);
        r.Icon = QStringLiteral("mine");
        r.Name = QStringLiteral("Uses mine");
        r.ParentID = kTopRootID;
        SaveRootEl(folder, r, true);
        RootData top;
        LoadRootData(kTopRootID, top);
        // The link is kept on both sides: the folder names its parent, and the parent lists the
        // folder and counts it.
        top.SubRootID[static_cast<size_t>(top.SubRootCount++)] = folder;
        SaveRootEl(kTopRootID, top, true);
    }
    void TearDown() override
    {
        ResetFreeSpaceQuery();
        RecordDbWindowTest::TearDown();
    }
    // Writes just the six-byte GIF signature, with no picture data after it, and gives back the
    // full path.
    QString File(const QString& name)
    {
        const QString path = dir_.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write("GIF89a");
        return path;
    }
    // Queues body to run while the chooser is shown, so it has to be called before SelectIcon. The
    // body must end with OK or Cancel, or the modal window stays open and the test hangs.
    static void While(std::function<void(InputIcoForm&)> body)
    {
        uitest::Later([body] {
            uitest::Pump();
            body(ui::Default<InputIcoForm>());
        });
    }
    int32_t folder = 0;
};

TEST_F(IconChooserTest, ChoiceAndCancel)
{
    struct Case {
        const char* name;
        QString current;
        bool allowNone;
        int32_t selectedAtStart;
        bool cancel;
        QString result;
    };
    const Case cases[] = {
        {"current icon preselected, OK", "mine", false, 4, false, "mine"},
        {"unknown name selects the first", "nothing", false, 0, false, "<ico>root"},
        {"no icon allowed and none given", "", true, -1, false, ""},
        {"cancel gives the current name", "<ico>doc", false, 2, true, "<ico>doc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // No selection can be -5, as -1 already means no icon, so a body that never ran fails the
        // check after the call.
        int32_t atStart = -5;
        While([&](InputIcoForm& f) {
            atStart = f.SelIndex;
            EXPECT_EQ(f.NoIconPic.Visible(), f.SelIndex < 0);
            if (c.cancel)
                uitest::Click(f.CancelButt);
            else
                uitest::Click(f.OkButt);
        });
        EXPECT_EQ(SelectIcon(c.current, c.allowNone), c.result);
        EXPECT_EQ(atStart, c.selectedAtStart);
    }
}

TEST_F(IconChooserTest, ClickingInTheGrid)
{
    While([&](InputIcoForm& f) {
        const double cell = f.CellSize();
        // With no icon allowed the first cell is the no-icon one, so the cell at column 3 holds
        // icon 3 - 1 = 2.
        uitest::MouseDown(f.Picture1, ui::vbLeftButton, 0, 3 * cell + 5, 5);
        EXPECT_EQ(f.SelIndex, 2);
        EXPECT_EQ(f.IDText.Text(), QStringLiteral("<ico>doc"));
        EXPECT_FALSE(uitest::Capture(f, QStringLiteral("icon_chooser")).isEmpty());
        uitest::Click(f.OkButt);
    });
    EXPECT_EQ(SelectIcon(QStringLiteral("mine"), true), QStringLiteral("<ico>doc"));
}

TEST_F(IconChooserTest, DeletingAsksAndNamesTheUsers)
{
    // The fixture's boxes answer No.
    While([&](InputIcoForm& f) {
        uitest::Click(f.DelIconButt);
        uitest::Click(f.CancelButt);
    });
    SelectIcon(QStringLiteral("mine"), false);
    ASSERT_EQ(messages_.size(), 1);
    EXPECT_TRUE(messages_[0].contains(QStringLiteral("Uses mine")));
    EXPECT_EQ(Model().DatabaseNow.IconCount, 5);
    MessageBoxes().Show = [this](const QString& text, int32_t, const QString&) {
        messages_ << text;
        return static_cast<int32_t>(kMsgYes);
    };
    While([&](InputIcoForm& f) {
        uitest::Click(f.DelIconButt);
        // The deleted icon was the selected one at index 4, which no longer exists, so the
        // selection goes back to the first.
        EXPECT_EQ(f.SelIndex, 0);
        // Cancel gives up the choice but not the deletion: the count below is 4 all the same.
        uitest::Click(f.CancelButt);
    });
    // Read after the body is queued but before SelectIcon runs it, so this is still the state with
    // five icons.
    const QByteArray headBefore = Body(kHeadElementID);
    SelectIcon(QStringLiteral("mine"), false);
    EXPECT_EQ(Model().DatabaseNow.IconCount, 4);
    // The head on file changed with the library.
    EXPECT_NE(Body(kHeadElementID), headBefore);
}

// A built-in icon is refused with a single message, and the library keeps its five icons.
TEST_F(IconChooserTest, BuiltInIconsStay)
{
    While([&](InputIcoForm& f) {
        uitest::Click(f.DelIconButt);
        uitest::Click(f.CancelButt);
    });
    SelectIcon(QStringLiteral("<ico>rec"), false);
    ASSERT_EQ(messages_.size(), 1);
    EXPECT_EQ(messages_[0], GetText(1011, 2));
    EXPECT_EQ(Model().DatabaseNow.IconCount, 5);
}

TEST_F(IconChooserTest, LibraryImportedOnlyWhenAlone)
{
    // Index 4 is "mine", so just the four built-in icons are left to count from.
    DeleteIcon(4);
    ASSERT_EQ(Model().DatabaseNow.IconCount, 4);
    QDir(dir_.path()).mkpath(QStringLiteral("icons/lib"));
    // Two real pictures and a file that only claims to be one, which adds nothing.
    for (const char* name : {"icons/lib/a.gif", "icons/lib/b.gif"}) {
        QFile f(dir_.filePath(QString::fromLatin1(name)));
        f.open(QIODevice::WriteOnly);
        f.write(
            QByteArray::fromHex("47494638396101000100800000ffffff00000021f90401000000002c000000000100010000"
                                "02024401003b"));
    }
    File(QStringLiteral("icons/lib/c.gif"));
    Globals().AppPath = dir_.path() + QLatin1Char('/');
    // The same files are offered in both runs and only the net mode differs: as a server the count
    // stays 4, standing alone it becomes 4 + 2 = 6.
    Model().NetMode = kNetServer;
    While([](InputIcoForm& f) { uitest::Click(f.CancelButt); });
    SelectIcon(QString(), false);
    EXPECT_EQ(Model().DatabaseNow.IconCount, 4);
    Model().NetMode = kNetStandAlone;
    While([](InputIcoForm& f) { uitest::Click(f.CancelButt); });
    SelectIcon(QString(), false);
    EXPECT_EQ(Model().DatabaseNow.IconCount, 6);
}

}  // namespace
