/*
 * Clicks folders and grid rows in the running program and checks that the model's current folder
 * and record, the record grid and the record pane agree afterwards. A folder with records shows
 * the grid and its first record; one without shows a drawn page in the grid's place. Each test
 * starts the program on a database made anew, so none depends on values typed in another.
 */
#include "folder_view_fixture.h"

#include "engine/records/record_cache.h"
#include "grids/table_style_apply.h"
#include "engine/records/record_fields.h"
#include "windows/render/record_show.h"

TEST_F(FolderViewTest, ClickingAFolderListsItsRecordsAndShowsTheFirstInItsForm)
{
    ASSERT_TRUE(Start(MakeFolderDatabase()));
    MainForm& w = MainWindow();
    ASSERT_TRUE(ClickFolder(QStringLiteral("Customers")));
    EXPECT_EQ(Model().RootNow.ID, folders["Customers"]);
    EXPECT_EQ(GridRecords(w.MainGrid), customers);
    // The folder's table style: its name column after the hidden system columns.
    EXPECT_GE(w.MainGrid.ColumnNumber(QString::number(nameField)), kFirstStyleColumn);
    EXPECT_EQ(uitest::CellText(w.MainGrid, 1, w.MainGrid.ColumnNumber(QString::number(nameField))),
              QStringLiteral("Ann"));
    EXPECT_TRUE(w.MainGrid.Visible());
    EXPECT_FALSE(w.RootsPic.Visible());
    EXPECT_EQ(Model().RecordNow.ID, customers[0]);
    EXPECT_EQ(w.Pane.FormRecordID, customers[0]);
    ASSERT_TRUE(w.Pane.SomeText.Exists(0));
    EXPECT_EQ(w.Pane.SomeText(0).Text(), QStringLiteral("Ann"));
    EXPECT_TRUE(w.Pane.SomeText(0).Visible());
    EXPECT_EQ(w.MainGrid.CurrentRow(), FindGridRowByRecordId(w.MainGrid, customers[0]));
    EXPECT_FALSE(uitest::Capture(w, QStringLiteral("folder_view_records")).isEmpty());
}

TEST_F(FolderViewTest, TypingIntoTheShownRecordStoresTheValue)
{
    ASSERT_TRUE(Start(MakeFolderDatabase()));
    MainForm& w = MainWindow();
    ASSERT_TRUE(ClickFolder(QStringLiteral("Customers")));
    ASSERT_TRUE(w.Pane.SomeText.Exists(0));
    uitest::Focus(w.Pane.SomeText(0));
    uitest::Type(w.Pane.SomeText(0), QStringLiteral("ie"));
    // The first record held Ann, so the exact value shows that typing replaced the text instead of
    // making Annie. It is read from the current record with no step in between that leaves the
    // field or saves.
    EXPECT_EQ(zqGetData(Model().RecordNow, nameField), QStringLiteral("ie"));
}

TEST_F(FolderViewTest, AFolderWithoutRecordsShowsItsPageAndNoRecord)
{
    ASSERT_TRUE(Start(MakeFolderDatabase()));
    MainForm& w = MainWindow();
    ASSERT_TRUE(ClickFolder(QStringLiteral("Empty")));
    EXPECT_EQ(Model().RootNow.ID, folders["Empty"]);
    EXPECT_TRUE(Model().RootNow.PageOnly);
    // Zero rows means that even the heading row is gone, and -1 below stands for no record and no
    // form.
    EXPECT_EQ(w.MainGrid.RowCount(), 0);
    EXPECT_EQ(w.MainGrid.ColumnCount(), 0);
    EXPECT_EQ(w.Pane.FormRecordID, -1);
    EXPECT_EQ(w.Pane.FormFormI, -1);
    EXPECT_EQ(Model().RecordNow.ID, -1);
    EXPECT_TRUE(w.RootsPic.Visible());
    EXPECT_FALSE(w.MainGrid.Visible());
    EXPECT_FALSE(w.BackPic.Visible());
    EXPECT_FALSE(uitest::Capture(w, QStringLiteral("folder_view_empty")).isEmpty());
}

// The page's text is drawn when the page shows, in the middle of the page as it then is,
// and again in the middle after the window grows.
TEST_F(FolderViewTest, TheEmptyFolderPageTextStandsInTheMiddleOfThePageAsItShows)
{
    ASSERT_TRUE(Start(MakeFolderDatabase()));
    MainForm& w = MainWindow();
    ASSERT_TRUE(ClickFolder(QStringLiteral("Empty")));
    // The box around every pixel unlike the page's corner.
    auto ink = [&] {
        const QImage& page = w.RootsPic.Image();
        const QRgb back = page.pixel(0, 0);
        // Uniting with a null QRect gives the other rectangle, so the box begins at the first
        // differing pixel and grows from there. A page of one colour leaves it null, which the
        // ASSERT on box catches.
        QRect box;
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x)
                if (page.pixel(x, y) != back)
                    box |= QRect(x, y, 1, 1);
        return std::make_pair(box, page.size());
    };
    for (const double grow : {0.0, 3000.0}) {
        w.Move(w.Left(), w.Top(), w.Width() + grow, w.Height() + grow / 2);
        ASSERT_FALSE(uitest::Capture(w, QStringLiteral("folder_view_empty_page")).isEmpty());
        const auto [box, size] = ink();
        ASSERT_FALSE(box.isEmpty()) << "grown by " << grow;
        // An image still drawn at the former size would fail here after the window grows.
        EXPECT_EQ(size, w.RootsPic.Canvas()->size()) << "grown by " << grow;
        // On a page 800 pixels wide the middle is 400, so a centre from 397 to 403 passes; the
        // height is given more room, 20 pixels either way.
        EXPECT_NEAR(box.center().x(), size.width() / 2, 3) << "grown by " << grow;
        EXPECT_NEAR(box.center().y(), size.height() / 2, 20) << "grown by " << grow;
    }
}

TEST_F(FolderViewTest, ChoosingARowOfTheRecordGridShowsItsRecordInThePane)
{
    ASSERT_TRUE(Start(MakeFolderDatabase()));
    MainForm& w = MainWindow();
    ASSERT_TRUE(ClickFolder(QStringLiteral("Customers")));
    ASSERT_GE(customers.size(), 2u);
    // The second record is chosen because the click on the folder already shows the first, so a
    // row click that did nothing would be noticed.
    const int position = FindGridRowByRecordId(w.MainGrid, customers[1]);
    uitest::ClickCell(w.MainGrid, position, w.MainGrid.ColumnNumber(QString::number(nameField)));
    EXPECT_EQ(Model().RecordNow.ID, customers[1]);
    EXPECT_EQ(w.Pane.FormRecordID, customers[1]);
    EXPECT_EQ(w.Pane.SomeText(0).Text(), zqGetData(Model().RecordNow, nameField));
    EXPECT_TRUE(w.RecordBarPic.Visible());
}
