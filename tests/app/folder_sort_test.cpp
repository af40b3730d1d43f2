#include "folder_view_fixture.h"

#include "windows/dialogs/progress_line.h"
#include "engine/model/rule_sets.h"
#include "windows/mainwin/main_form.h"
#include "platform/ui/menu.h"
#include "windows/records/column_filters.h"

namespace {

// Sorting the current folder's records from the record list's column heading, as the user
// does it in the running program.
class FolderSortTest : public FolderViewTest {
protected:
    void SetUp() override
    {
        FolderViewTest::SetUp();
        ASSERT_TRUE(Start(MakeFolderDatabase()));
        w = &MainWindow();
    }
    void TearDown() override
    {
        // Filters are kept by folder ID, and the next test's database has the same IDs.
        RemoveFolderColumnFilter(folders[QStringLiteral("Customers")]);
        ResetProgressLine();
        ui::SetPopupChooser(nullptr);
        FolderViewTest::TearDown();
    }
    // Right-clicks the name column's heading and chooses the descending sort.
    void SortByNameDescending()
    {
        uitest::PopupAnswers popups({{QStringLiteral("mnuCombo"), 5}});
        uitest::ClickColumnHeader(w->MainGrid, w->MainGrid.ColumnNumber(QString::number(nameField)),
                                  ui::vbRightButton);
        uitest::Pump();
    }
    // A record filter on the current folder that leaves out the record named name.
    void FilterOut(const QString& name)
    {
        RuleSet filter;
        InitRuleSet(filter, Model().Forms[0].ID, -1);
        filter.Count = 2;
        filter.Conditions.resize(3);
        filter.Conditions[1].FieldID = nameField;
        filter.Conditions[1].Operator = -3;
        filter.Conditions[1].Value = QStringLiteral("1") + name;
        AddFolderColumnFilter(Model().RootNow.ID, filter);
    }
    std::vector<int32_t> StoredRecords(const QString& name)
    {
        RootData root;
        LoadRootEl(folders[name], root, 0, false);
        return std::vector<int32_t>(root.RecordIDs.begin(), root.RecordIDs.begin() + root.RecordCount);
    }
    static std::vector<int32_t> CurrentFolderRecords()
    {
        const RootData& root = Model().RootNow;
        return std::vector<int32_t>(root.RecordIDs.begin(), root.RecordIDs.begin() + root.RecordCount);
    }

    MainForm* w = nullptr;
};

// The filter reads the folder from the file: the new order is written first, and the list
// holds only the filter's records, in that order.
TEST_F(FolderSortTest, AFilteredFolderShowsItsFilteredRecordsInTheNewOrder)
{
    ASSERT_TRUE(ClickFolder(QStringLiteral("Customers")));
    FilterOut(QStringLiteral("Bob"));
    ASSERT_TRUE(ClickFolder(QStringLiteral("Empty")));
    ASSERT_TRUE(ClickFolder(QStringLiteral("Customers")));
    ASSERT_EQ(GridRecords(w->MainGrid), (std::vector<int32_t>{customers[0], customers[2]}));
    uitest::ClickCell(w->MainGrid, FindGridRowByRecordId(w->MainGrid, customers[0]),
                      w->MainGrid.ColumnNumber(QString::number(nameField)));
    ASSERT_EQ(Model().RecordNow.ID, customers[0]);
    SortByNameDescending();
    const std::vector<int32_t> sorted{customers[2], customers[1], customers[0]};
    EXPECT_EQ(CurrentFolderRecords(), sorted);
    EXPECT_EQ(StoredRecords(QStringLiteral("Customers")), sorted);
    EXPECT_EQ(GridRecords(w->MainGrid), (std::vector<int32_t>{customers[2], customers[0]}));
    EXPECT_EQ(GetGridCurrentRecordId(w->MainGrid), customers[0]);
    EXPECT_EQ(Model().RecordNow.ID, customers[0]);
    EXPECT_FALSE(ProgressLine().ProgressState);
}

// The record count showed the current record's old place until the folder was shown again.
TEST_F(FolderSortTest, TheRecordCountShowsTheCurrentRecordsNewPlace)
{
    ASSERT_TRUE(ClickFolder(QStringLiteral("Customers")));
    uitest::ClickCell(w->MainGrid, FindGridRowByRecordId(w->MainGrid, customers[0]),
                      w->MainGrid.ColumnNumber(QString::number(nameField)));
    ASSERT_EQ(Model().RecordNow.ID, customers[0]);
    EXPECT_TRUE(w->RecNLab.Caption().contains(QStringLiteral("1/3"))) << w->RecNLab.Caption().toStdString();
    SortByNameDescending();
    EXPECT_TRUE(w->RecNLab.Caption().contains(QStringLiteral("3/3"))) << w->RecNLab.Caption().toStdString();
}

TEST_F(FolderSortTest, NothingIsSortedWhileTheProgressLineShows)
{
    ASSERT_TRUE(ClickFolder(QStringLiteral("Customers")));
    ProgressLine().ProgressState = true;
    SortByNameDescending();
    EXPECT_EQ(CurrentFolderRecords(), customers);
    EXPECT_EQ(GridRecords(w->MainGrid), customers);
    // The operation under way still owns the line.
    EXPECT_TRUE(ProgressLine().ProgressState);
    ProgressLine().ProgressState = false;
    SortByNameDescending();
    EXPECT_EQ(GridRecords(w->MainGrid), (std::vector<int32_t>{customers[2], customers[1], customers[0]}));
}

}  // namespace
