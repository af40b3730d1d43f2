#include "windows/records/record_show_fixture.h"

#include "windows/common/picture_files.h"
#include "engine/records/stored_files.h"
#include "windows/mainwin/image_menu.h"
#include "windows/mainwin/main_form.h"
#include "windows/mainwin/record_bar.h"
#include "windows/mainwin/record_grid_events.h"
#include "windows/mainwin/record_pane_events.h"
#include "platform/storage/storage_library.h"
#include "platform/ui/grid.h"
#include "platform/ui/menu.h"
#include "platform/uitest/ui_driver.h"
#include "windows/records/image_fields.h"
#include "windows/records/picture_import.h"

#include <QImage>
#include <QTableView>
#include <QTemporaryDir>

using namespace recordtest;

namespace {

// An image field's cell in a record list of the main window: its button and its keys open
// the picture menu of the field, as the record pane's image does.
class GridImageCellTest : public RecordShowTest {
protected:
    void SetUp() override
    {
        RecordShowTest::SetUp();
        NoteMessageBoxes(messages_, answer_);
        InstallMainRecordShowHooks();
        InstallImageMenu();
        PictureImportCalls().ConvertToJpeg = [] { return false; };
        w = &MainWindow();
        formID_ = MakeForm();
        window_.reset();
        SetMainFormHost(&w->Pane);
        SetPictureBufferBox([this] { return &w->RealBufferPic; });
        w->Show();
        w->DoFormResize();
        id_ = NewRecord(folder_, {{kText, "Ann"}}, formID_);
        ASSERT_TRUE(Show(id_));
        grid_ = std::make_unique<ui::Grid>(w, QStringLiteral("ImageList"));
        grid_->Move(0, 0, 6000, 2000);
        grid_->SetTag(Pars({{"ts_form_id", QString::number(formID_)}}));
        grid_->SetEditAllowed(true);
        for (int32_t key : {int32_t(-1), int32_t(-5), int32_t(kImage)})
            grid_->AddColumn(QString::number(key));
        grid_->EditColumn(3, [](ui::GridColumn& c) {
            c.ReadOnly = false;
            c.CellType = ui::sgCellButton;
        });
        grid_->AddRow(QStringLiteral("%1;1;").arg(id_));
        WireRecordGrid(*grid_, nullptr);
        grid_->SetVisible(true);
        uitest::Pump();
    }
    void TearDown() override
    {
        ui::SetPopupChooser(nullptr);
        grid_.reset();
        RecordCacheRelease(Model().RecordNow, false, true);
        Model().RecordNow = RecordData();
        SetPictureBufferBox(nullptr);
        DiscardMainWindow();
        ResetImageFieldHooks();
        ResetPictureImportCalls();
        ResetRecordPaneHooks();
        ResetMessageBoxHooks();
        RecordShowTest::TearDown();
    }
    // A picture dropped on the pane's image, kept in the file; the stored file's ID.
    int32_t StorePicture()
    {
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        const QString path = dir_.filePath(QStringLiteral("photo.png"));
        EXPECT_TRUE(picture.save(path));
        uitest::DropFiles(w->Pane.SomeImage(C(kImage)), {path}, 100, 100);
        return GetParLong(zqGetData(Model().RecordNow, kImage), QStringLiteral("file_id"));
    }
    QString StoredValue()
    {
        RecordData back;
        neLoadZqRec(id_, back, true, false);
        return zqGetData(back, kImage);
    }

    MainForm* w = nullptr;
    std::unique_ptr<ui::Grid> grid_;
    QTemporaryDir dir_;
    int32_t formID_ = 0;
    int32_t id_ = 0;
    int32_t answer_ = kMsgYes;
    QStringList messages_;
};

TEST_F(GridImageCellTest, TheCellButtonAndKeysOpenThePictureMenuOfTheField)
{
    struct Case {
        const char* gesture;
        std::function<void()> act;
    };
    const Case cases[] = {
        {"click on the cell's button",
         [&] {
             const QPointF centre = uitest::CellPoint(*grid_, grid_->HeaderRows(), 3);
             const QRect cell = grid_->View()->visualRect(grid_->View()->model()->index(0, 2));
             // The button sits at the cell's right edge.
             uitest::ClickAt(*grid_, centre.x() + (cell.width() / 2.0 - 6) * 15, centre.y());
         }},
        {"space on the cell",
         [&] {
             uitest::ClickCell(*grid_, grid_->HeaderRows(), 3);
             uitest::PressGridKey(*grid_, Qt::Key_Space);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gesture);
        const int32_t file = StorePicture();
        ASSERT_GT(file, 0);
        uitest::PopupAnswers popups({{QStringLiteral("mnuPicDelete"), -1}});
        c.act();
        uitest::Pump();
        EXPECT_EQ(popups.Shown(), std::vector<QString>{QStringLiteral("mnPic")});
        // The menu's delete ran on the row's record: the field is empty and its file gone.
        EXPECT_TRUE(StoredValue().isEmpty()) << StoredValue().toStdString();
        QByteArray content;
        EXPECT_FALSE(StorageReadStoredFile(file, content));
    }
}

// Without a picture the menu still opens, offering nothing that needs one.
TEST_F(GridImageCellTest, AnEmptyCellOffersOnlyWhatNeedsNoPicture)
{
    uitest::PopupAnswers popups;
    uitest::ClickCell(*grid_, grid_->HeaderRows(), 3);
    uitest::PressGridKey(*grid_, Qt::Key_Space);
    uitest::Pump();
    EXPECT_EQ(popups.Shown(), std::vector<QString>{QStringLiteral("mnPic")});
    EXPECT_TRUE(w->mnuPicChange.Visible());
    EXPECT_FALSE(w->mnuPicDelete.Enabled());
    EXPECT_FALSE(w->mnuPicClipTo.Enabled());
    EXPECT_TRUE(StoredValue().isEmpty());
}

}  // namespace
