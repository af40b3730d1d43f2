/*
 * Drives drops in the main window as a user would and checks what the model and the controls hold
 * afterwards. Records are dragged from the list onto folder nodes, files are dropped on the record
 * pane, and texts are handed straight to the record list's drop handler. The tests start on a
 * fresh folder database, and whatever a test needs in it beforehand, such as a folder setting or a
 * parse template, goes into the callback given to MakeFolderDatabase. In the fixture's customers,
 * index 0 is the record shown once the folder is clicked and index 1 is Bob, the one dragged.
 */
#include "folder_view_fixture.h"
#include "support/temp_files.h"

#include "data/attachments.h"
#include "data/record_drops.h"
#include "exchange/parse_templates.h"
#include "engine/model/element_lookups.h"
#include "engine/records/record_fields.h"
#include "engine/records/stored_files.h"
#include "windows/mainwin/record_drops.h"
#include "windows/mainwin/record_grid_events.h"

#include <QFile>
#include <QMimeData>

namespace {

class RecordDropsTest : public FolderViewTest {
protected:
    // Loads the folder's element anew instead of reading the grid, so a move is checked in the
    // data and not just on screen. The ID array is cut at RecordCount because entries past the
    // count are not part of the folder.
    std::vector<int32_t> FolderRecords(const QString& name)
    {
        RootData root;
        LoadRootEl(folders[name], root, 0, false);
        return std::vector<int32_t>(root.RecordIDs.begin(), root.RecordIDs.begin() + root.RecordCount);
    }

    QString WriteFile(const QString& name, const QByteArray& bytes)
    {
        return testfiles::WriteFile(dir, name, bytes);
    }

    // The user chooses Bob in the record list and drags him onto the folder's node.
    void DragBobOnto(const QString& folder)
    {
        // Bob's row is looked up by record ID, so the drag does not depend on the sort order. The
        // click has to come first: it makes Bob the current record, which the assertion confirms
        // before the drag starts. A failed assertion leaves only this helper, and the calling test
        // runs on.
        MainForm& w = MainWindow();
        ui::Grid& grid = w.MainGrid;
        const int column = grid.ColumnNumber(QString::number(nameField));
        const int bob = FindGridRowByRecordId(grid, customers[1]);
        uitest::ClickCell(grid, bob, column);
        ASSERT_EQ(Model().RecordNow.ID, customers[1]);
        const QPointF target = uitest::NodePoint(w.MainList, Key(folders[folder]));
        uitest::DragCellOnto(grid, bob, column, w.MainList, target.x(), target.y());
    }
};

TEST_F(RecordDropsTest, RecordsDraggedOntoAFolderNodeMoveThere)
{
    ASSERT_TRUE(Start(MakeFolderDatabase()));
    ASSERT_TRUE(ClickFolder(QStringLiteral("Customers")));
    DragBobOnto(QStringLiteral("Empty"));
    EXPECT_EQ(FolderRecords(QStringLiteral("Customers")), (std::vector<int32_t>{customers[0], customers[2]}));
    // Both folders are checked, since a copy would fill the target and still leave Bob in the
    // source.
    EXPECT_EQ(FolderRecords(QStringLiteral("Empty")), (std::vector<int32_t>{customers[1]}));
    // The list shows what stays; the tree keeps the folder the user is in.
    EXPECT_EQ(GridRecords(MainWindow().MainGrid), (std::vector<int32_t>{customers[0], customers[2]}));
    EXPECT_EQ(MainWindow().MainList.SelectedItem()->Key(), Key(folders["Customers"]));
    // A finished drop must let go of its source grid, or the next drop could be taken for a drag
    // of records.
    EXPECT_EQ(RecordDrops().DragSource, nullptr);
}

TEST_F(RecordDropsTest, AFolderThatBlocksDropsTakesNoRecords)
{
    // The block is set on the target folder before the program starts on the database. The drop
    // must then leave both folders unchanged and tell the user why.
    ASSERT_TRUE(Start(MakeFolderDatabase([this] {
        SetFolderParams(folders["Empty"], {{"root_block_drag", "1"}});
    })));
    ASSERT_TRUE(ClickFolder(QStringLiteral("Customers")));
    DragBobOnto(QStringLiteral("Empty"));
    EXPECT_EQ(FolderRecords(QStringLiteral("Customers")), customers);
    EXPECT_TRUE(FolderRecords(QStringLiteral("Empty")).empty());
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back().Text, GetText(3960, 0));
}

TEST_F(RecordDropsTest, RecordsDroppedOnTheirOwnFolderStay)
{
    ASSERT_TRUE(Start(MakeFolderDatabase()));
    ASSERT_TRUE(ClickFolder(QStringLiteral("Customers")));
    DragBobOnto(QStringLiteral("Customers"));
    EXPECT_EQ(FolderRecords(QStringLiteral("Customers")), customers);
}

TEST_F(RecordDropsTest, FilesDroppedOnTheRecordPaneBecomeItsAttachments)
{
    ASSERT_TRUE(Start(MakeFolderDatabase()));
    MainForm& w = MainWindow();
    ASSERT_TRUE(ClickFolder(QStringLiteral("Customers")));
    const QString note = WriteFile(QStringLiteral("note.txt"), "hello");
    // Two dots and capitals in one name: only the part after the last dot counts, and its case is
    // kept, so the icon key is "ext:CSV".
    const QString sheet = WriteFile(QStringLiteral("sheet.final.CSV"), "a;b\n1;2\n");
    uitest::DropFiles(w.Pane.BackPic, {note, sheet}, 300, 300);
    RecordData& ann = Model().RecordNow;
    // No record was clicked; opening the folder has already put its first record in the pane, and
    // that record gets the files.
    ASSERT_EQ(ann.ID, customers[0]);
    const QString list = zqGetData(ann, kFieldAttachments);
    ASSERT_EQ(GetParLong(list, QStringLiteral("filen")), 2);
    EXPECT_EQ(GetPar(list, QStringLiteral("file0addedfrom")), note);
    EXPECT_EQ(GetPar(list, QStringLiteral("file1addedfrom")), sheet);
    for (const char* key : {"file0id", "file1id"})
        EXPECT_TRUE(IsFileEl(GetParLong(list, QString::fromLatin1(key)))) << key;
    // Each type's icon is in the window's image list, under the extension as written.
    EXPECT_GT(w.MenuIm.IndexOf(QStringLiteral("ext:txt")), 0);
    EXPECT_GT(w.MenuIm.IndexOf(QStringLiteral("ext:CSV")), 0);
    EXPECT_FALSE(w.MenuIm.Picture(QStringLiteral("ext:txt")).isNull());
    // The record's attachment menu knows them at once.
    EXPECT_TRUE(w.mnuAtts.Enabled());
}

// Each file item of the attachments menu shows its file type's icon, also for files whose
// type the image list has not met yet in this run.
TEST_F(RecordDropsTest, AttachmentMenuItemsShowTheirFileTypeIcons)
{
    ASSERT_TRUE(Start(MakeFolderDatabase()));
    MainForm& w = MainWindow();
    ASSERT_TRUE(ClickFolder(QStringLiteral("Customers")));
    const QStringList files = {WriteFile(QStringLiteral("note.txt"), "hello"),
                               WriteFile(QStringLiteral("readme"), "no extension")};
    uitest::DropFiles(w.Pane.BackPic, files, 300, 300);
    ASSERT_EQ(Model().RecordNow.ID, customers[0]);
    const QStringList keys = {QStringLiteral("ext:txt"), QStringLiteral("ext:")};
    // Run twice: right after the drop, and again once the icons were removed from the image list.
    // Item i of the menu belongs to file i, so keys must stay in the order of files.
    auto expectIcons = [&] {
        for (int i = 0; i < keys.size(); ++i) {
            SCOPED_TRACE(keys[i].toStdString());
            ASSERT_TRUE(w.mnuAtt2.Exists(i));
            const QIcon icon = w.mnuAtt2(i).Icon();
            ASSERT_FALSE(icon.isNull());
            // QImage equality also compares the pixel format, so both pictures are brought to
            // ARGB32 first.
            const QImage expected = w.MenuIm.Picture(keys[i]).convertToFormat(QImage::Format_ARGB32);
            EXPECT_EQ(icon.pixmap(expected.size()).toImage().convertToFormat(QImage::Format_ARGB32),
                      expected);
            EXPECT_EQ(w.mnuAtt2(i).Action()->icon().isNull(), false);
        }
    };
    expectIcons();
    // Another run starts with none of the types in the list: showing the record brings them.
    for (const QString& key : keys)
        w.MenuIm.Remove(key);
    const int column = w.MainGrid.ColumnNumber(QString::number(nameField));
    // Bob has no attachments, so his menu hides its first item. Going to him and back makes the
    // program show the first record anew, which is what must bring the icons back.
    uitest::ClickCell(w.MainGrid, FindGridRowByRecordId(w.MainGrid, customers[1]), column);
    EXPECT_FALSE(w.mnuAtt2(0).Visible());
    uitest::ClickCell(w.MainGrid, FindGridRowByRecordId(w.MainGrid, customers[0]), column);
    ASSERT_EQ(Model().RecordNow.ID, customers[0]);
    for (const QString& key : keys)
        EXPECT_GT(w.MenuIm.IndexOf(key), 0) << key.toStdString();
    expectIcons();
    QMenu* menu = w.mnuAtts.SubMenu();
    ASSERT_NE(menu, nullptr);
    menu->adjustSize();
    EXPECT_TRUE(menu->grab().save(QStringLiteral(ZYM_TEST_OUTPUT_DIR "/attachment_menu_icons.png")));
}

TEST_F(RecordDropsTest, TextsDroppedOnTheRecordListGoToTheRecordOrAreTold)
{
    // A template for handed-in texts that fills the name of the record at hand.
    ASSERT_TRUE(Start(MakeFolderDatabase([this] {
        QString t;
        SetPar(t, QStringLiteral("name"), QStringLiteral("Names"));
        SetPar(t, QStringLiteral("kw_good"), QStringLiteral("Name: "));
        // The field takes what follows "Name: ". The texts below hold no "[END]", and the value
        // then runs to the end of the text: "Name: Dora" gives "Dora".
        AddParseField(t, nameField, QStringLiteral("Name: "), QStringLiteral("[END]"));
        ASSERT_TRUE(AddParseTemplate(Model().Forms[0].ID, t));
    })));
    MainForm& w = MainWindow();
    ASSERT_TRUE(ClickFolder(QStringLiteral("Customers")));
    const int column = w.MainGrid.ColumnNumber(QString::number(nameField));
    uitest::ClickCell(w.MainGrid, FindGridRowByRecordId(w.MainGrid, customers[0]), column);
    ASSERT_EQ(Model().RecordNow.ID, customers[0]);
    struct Case {
        QString text;
        QString name;
        bool told;
    };
    // The cases share one record and run in order, so "Dora" from the first must survive the other
    // three. The second has a valid keyword but begins with the marker of a record drag, so it is
    // not parsed. A text without the keyword is passed over silently; only the empty one brings a
    // message.
    const std::vector<Case> cases = {
        {QStringLiteral("Name: Dora"), QStringLiteral("Dora"), false},
        {kRecordDragText + QStringLiteral("\r\nName: Eve"), QStringLiteral("Dora"), false},
        {QStringLiteral("no keyword"), QStringLiteral("Dora"), false},
        {QString(), QStringLiteral("Dora"), true},
    };
    for (const Case& c : cases) {
        messages.clear();
        DroppedData data{c.text, {}};
        RecordsListDrop(data, false, QStringLiteral("mainlist"));
        EXPECT_EQ(zqGetData(Model().RecordNow, nameField), c.name) << c.text.toStdString();
        EXPECT_EQ(!messages.empty() && messages.back().Text == GetText(516, 0), c.told)
            << c.text.toStdString();
    }
    // Without a record nothing is taken.
    Model().RecordNow.ID = -1;
    // Emptied so that the check below sees only what this drop causes; with an ID of -1 even a
    // text that fits the template must raise no event.
    events.clear();
    DroppedData eve{QStringLiteral("Name: Eve"), {}};
    RecordsListDrop(eve, false, QStringLiteral("mainlist"));
    EXPECT_TRUE(events.empty());
}

TEST_F(RecordDropsTest, TheIconKeyIsTheExtensionAsWritten)
{
    // Both kinds of slash end the folder part, so the dot in "dir.x" does not make "x\readme" an
    // extension. A name without a dot and one ending in a dot share the bare key "ext:".
    const std::vector<std::pair<QString, QString>> cases = {
        {QStringLiteral("report.final.PDF"), QStringLiteral("ext:PDF")},
        {QStringLiteral("C:\\dir.x\\readme"), QStringLiteral("ext:")},
        {QStringLiteral("/home/u/dir.x/readme"), QStringLiteral("ext:")},
        {QStringLiteral("photo."), QStringLiteral("ext:")},
    };
    for (const auto& [name, key] : cases)
        EXPECT_EQ(FileTypeIconKey(name), key) << name.toStdString();
}

}  // namespace
