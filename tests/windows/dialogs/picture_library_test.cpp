// The chooser in its picture library mode: the titles, the preview, browsing, renaming,
// replacing, adding and deleting pictures, and what SelectPicture answers.
#include "windows/dialogs/record_db_window_fixture.h"

#include "windows/dialogs/choosers/icon_chooser.h"
#include "windows/dialogs/choosers/input_dialog.h"
#include "engine/database/database_defaults.h"
#include "common/system_helpers.h"
#include "engine/model/element_lookups.h"
#include "engine/model/head_element.h"
#include "platform/storage/storage_library.h"
#include "platform/ui/ui_core.h"
#include "platform/uitest/ui_driver.h"
#include "startup/startup_hooks.h"
#include "startup/text_table.h"
#include "support/fault_vfs.h"

#include <QBuffer>
#include <QFile>
#include <QImage>

#include <optional>

namespace {

class PictureChooser : public RecordDbWindowTest {
protected:
    void SetUp() override
    {
        // SQLite ties a connection to its file layer when it opens, so the fault layer must be in
        // place before the base SetUp can open a database.
        faultvfs::Install();
        RecordDbWindowTest::SetUp();
        // However full the test machine's disk, the guard lets the pictures in.
        FreeSpaceQuery() = [](const QString&) { return std::optional<int64_t>(); };
        MessageBoxes().Beep = [this] { ++beeps; };
        // The tests rely on this order: entry 0 is paper (red), 1 is sky (blue), 2 is paper again
        // (red). Entries 0 and 2 share a name but differ in title.
        red = Picture("red.png", Qt::red);
        blue = Picture("blue.png", Qt::blue);
        AddPictureToLibrary(red, "paper", "Paper");
        AddPictureToLibrary(blue, "sky", "Sky");
        AddPictureToLibrary(red, "paper", "Paper again");
        ASSERT_EQ(Model().DatabaseNow.PictureCount, 3);
    }
    void TearDown() override
    {
        faultvfs::Disarm();
        ResetFreeSpaceQuery();
        RecordDbWindowTest::TearDown();
    }
    // Writes a PNG of one plain colour, 40 by 20 pixels, into the test's directory and returns its
    // path. A single colour lets one pixel tell which picture a preview shows.
    QString Picture(const QString& name, Qt::GlobalColor colour)
    {
        QImage image(40, 20, QImage::Format_RGB32);
        image.fill(colour);
        const QString path = dir_.filePath(name);
        image.save(path, "PNG");
        return path;
    }
    // The file dialog answers with the path.
    static void OpenFileAnswers(const QString& path)
    {
        StartupCalls().AskOpenFile = [path](const QString&, const QString&, bool, const QString&) {
            return path;
        };
    }
    // Queues the body to run while the chooser is open, so it must be called before SelectPicture.
    // The body has to end by clicking OK or Cancel, since that is what lets SelectPicture return.
    // Bodies may capture locals by reference because SelectPicture is called in the same scope.
    static void While(std::function<void(InputIcoForm&)> body)
    {
        // The body is copied into the queued call, as the parameter is gone by the time it runs.
        uitest::Later([body] {
            uitest::Pump();
            body(ui::Default<InputIcoForm>());
        });
    }
    // The colour in the middle of the preview.
    static QRgb PreviewColour(InputIcoForm& f)
    {
        // PreviewRect is in the pixel coordinates of PicPic's image, and its centre lies clear of
        // the frame drawn at its edge.
        const QPoint centre = f.PreviewRect.center();
        return f.PicPic.Image().pixel(centre);
    }
    QString red, blue;
    int beeps = 0;
};

// With gone, no entry matches, so entry 0 is selected: OK then answers paper, while Cancel hands
// back gone unchanged.
TEST_F(PictureChooser, TheNameChoosesTheFirstMatchAndOkGivesTheNameNotTheTitle)
{
    const struct {
        const char* what;
        QString current;
        int selected;
        bool cancel;
        QString result;
    } cases[] = {
        {"a name held twice selects its first picture", "paper", 0, false, "paper"},
        {"another picture", "sky", 1, false, "sky"},
        {"an unknown name selects the first", "gone", 0, false, "paper"},
        {"cancel gives the name given", "gone", 0, true, "gone"},
    };
    for (const auto& c : cases) {
        // No case expects -5, so a body that did not run fails the check after the call.
        int selected = -5;
        While([&](InputIcoForm& f) {
            selected = f.PicCombo.ListIndex();
            EXPECT_TRUE(f.PicPic.Visible());
            EXPECT_FALSE(f.Picture1.Visible());
            EXPECT_FALSE(f.DelIconButt.Visible());
            EXPECT_EQ(f.PicCombo.ListCount(), 3);
            EXPECT_EQ(f.PicCombo.List(1), "Sky");
            uitest::Click(c.cancel ? f.CancelButt : f.OkButt);
        });
        EXPECT_EQ(SelectPicture(c.current), c.result) << c.what;
        EXPECT_EQ(selected, c.selected) << c.what;
    }
}

TEST_F(PictureChooser, ThePreviewShowsTheChosenPictureFramed)
{
    While([&](InputIcoForm& f) {
        EXPECT_EQ(PreviewColour(f), qRgb(0, 0, 255));
        ASSERT_FALSE(f.PreviewRect.isEmpty());
        // The stored picture is fitted into the box of 160 x 100 pixels at (190, 35).
        EXPECT_GE(f.PreviewRect.left(), 190);
        // The box starts at 190 and is 160 wide, which puts its right edge at 350.
        EXPECT_LE(f.PreviewRect.right(), 350);
        // The frame is black and lies on the rectangle's own outermost pixels; one pixel further
        // out the grey background begins.
        EXPECT_EQ(f.PicPic.Image().pixel(f.PreviewRect.topLeft()), qRgb(0, 0, 0));
        EXPECT_EQ(f.PicPic.Image().pixel(f.PreviewRect.topLeft() - QPoint(1, 1)), qRgb(125, 125, 125));
        uitest::Capture(f, QStringLiteral("picture_chooser"));
        uitest::Click(f.CancelButt);
    });
    SelectPicture(QStringLiteral("sky"));
}

// Button 0 steps back and button 1 forward. From entry 0, back beeps and stays; forward goes to 1.
TEST_F(PictureChooser, BrowsingStopsWithABeepAtEitherEnd)
{
    While([&](InputIcoForm& f) {
        uitest::Click(f.PicMovePic(0));
        EXPECT_EQ(f.PicCombo.ListIndex(), 0);
        EXPECT_EQ(beeps, 1);
        uitest::Click(f.PicMovePic(1));
        EXPECT_EQ(f.PicCombo.ListIndex(), 1);
        EXPECT_EQ(PreviewColour(f), qRgb(0, 0, 255));
        // The first click goes from 1 to 2, the last entry; the second has nowhere to go, so it
        // beeps and the index stays 2.
        uitest::Click(f.PicMovePic(1));
        uitest::Click(f.PicMovePic(1));
        EXPECT_EQ(f.PicCombo.ListIndex(), 2);
        EXPECT_EQ(beeps, 2);
        uitest::Click(f.OkButt);
    });
    // The chooser was left on entry 2, not 0, but both carry the name paper.
    EXPECT_EQ(SelectPicture(QStringLiteral("paper")), "paper");
}

TEST_F(PictureChooser, RenamingChangesTheTitleAndACancelKeepsIt)
{
    const struct {
        const char* what;
        bool ok;
        QString typed;
        QString title;
    } cases[] = {
        {"a new title", true, "Blue sky", "Blue sky"},
        {"cancel", false, "ignored", "Blue sky"},
        {"an empty title", true, "", ""},
    };
    // The cases build on one another: the cancel case expects Blue sky because the first case set
    // it. Its answer is filled in even so, to show that text is ignored when the input is
    // cancelled.
    for (const auto& c : cases) {
        SetInputAnswerer([&](const QString&, QString& answer) {
            answer = c.typed;
            return c.ok;
        });
        While([&](InputIcoForm& f) {
            uitest::Click(f.Command1);
            EXPECT_EQ(f.PicCombo.ListIndex(), 1) << c.what;
            EXPECT_EQ(f.PicCombo.List(1), c.title) << c.what;
            uitest::Click(f.OkButt);
        });
        // Renaming touches the title alone, so sky still finds the entry in the next pass.
        EXPECT_EQ(SelectPicture(QStringLiteral("sky")), "sky") << c.what;
        // PictureFiles holds the titles; the names used for lookup are in PictureNames.
        EXPECT_EQ(Model().DatabaseNow.PictureFiles[1], c.title) << c.what;
    }
    // The answerer refers to the loop's variables, so it must not stay installed after the loop.
    ResetInputAnswerer();
}

TEST_F(PictureChooser, TheTitlesReachTheFileWithTheHead)
{
    const QByteArray before = Body(kHeadElementID);
    SetInputAnswerer([](const QString&, QString& answer) {
        answer = "Evening sky";
        return true;
    });
    While([&](InputIcoForm& f) {
        uitest::Click(f.Command1);
        // Cancel drops the choice of picture but not the rename: the new title is expected in the
        // head on file all the same.
        uitest::Click(f.CancelButt);
    });
    SelectPicture(QStringLiteral("sky"));
    ResetInputAnswerer();
    const QByteArray after = Body(kHeadElementID);
    EXPECT_NE(after, before);
    EXPECT_TRUE(after.contains(QStringLiteral("Evening sky").toUtf8()));
}

TEST_F(PictureChooser, ReplacingKeepsTheEntryAndShowsTheNewPicture)
{
    // Taken before the replacement, to show that the new picture goes in under the same id and
    // records that refer to it stay valid.
    const int32_t id = Model().DatabaseNow.PictureIds[1];
    OpenFileAnswers(red);
    While([&](InputIcoForm& f) {
        EXPECT_EQ(PreviewColour(f), qRgb(0, 0, 255));
        uitest::Click(f.Command2);
        // The preview turns from blue to red at once, without the chooser being reopened.
        EXPECT_EQ(PreviewColour(f), qRgb(255, 0, 0));
        uitest::Click(f.OkButt);
    });
    EXPECT_EQ(SelectPicture(QStringLiteral("sky")), "sky");
    EXPECT_EQ(Model().DatabaseNow.PictureIds[1], id);
    EXPECT_EQ(Model().DatabaseNow.PictureNames[1], "sky");
    // A file that holds no picture, or a cancel, changes nothing.
    QFile text(dir_.filePath("note.png"));
    text.open(QIODevice::WriteOnly);
    text.write("no picture");
    text.close();
    // The first path ends in .png but holds plain text, so the content decides, not the extension.
    // Red is the colour left by the replacement above.
    for (const QString& answer : {dir_.filePath("note.png"), QStringLiteral("cancel")}) {
        OpenFileAnswers(answer);
        While([&](InputIcoForm& f) {
            uitest::Click(f.Command2);
            EXPECT_EQ(PreviewColour(f), qRgb(255, 0, 0));
            uitest::Click(f.OkButt);
        });
        SelectPicture(QStringLiteral("sky"));
    }
}

TEST_F(PictureChooser, AddingSelectsTheNewPictureAndDeletingTheFirst)
{
    OpenFileAnswers(blue);
    While([&](InputIcoForm& f) {
        uitest::Click(f.AddIconButt);
        EXPECT_EQ(f.PicCombo.ListCount(), 4);
        EXPECT_EQ(f.PicCombo.ListIndex(), 3);
        // The new picture goes at the end, and its title carries its index, 3.
        EXPECT_EQ(f.PicCombo.List(3), "Pic 3");
        // The first entry goes; the first entry is then selected.
        f.PicCombo.SetListIndex(0);
        uitest::Click(f.Command3);
        // Removing entry 0 moves the others down by one: sky goes from 1 to 0 and the added
        // picture from 3 to 2.
        EXPECT_EQ(f.PicCombo.ListCount(), 3);
        EXPECT_EQ(f.PicCombo.ListIndex(), 0);
        EXPECT_EQ(f.PicCombo.List(0), "Sky");
        uitest::Click(f.OkButt);
    });
    // The call was given paper, but OK answers with the entry now selected, which is sky.
    EXPECT_EQ(SelectPicture(QStringLiteral("paper")), "sky");
    const DatabaseDef& d = Model().DatabaseNow;
    ASSERT_EQ(d.PictureCount, 3);
    EXPECT_EQ(d.PictureNames[0], "sky");
    // An added picture gets a generated name that is separate from its title Pic 3.
    EXPECT_TRUE(d.PictureNames[2].startsWith("pp0"));
}

// The head on file names the library's pictures; a deleted picture's element stays until the
// head no longer names it, so that a head the disk refused never points at a picture gone.
TEST_F(PictureChooser, ADeletedPictureStaysWhileTheDiskRefusesTheHead)
{
    const int32_t sky = Model().DatabaseNow.PictureIds[1];
    const QByteArray headBefore = Body(kHeadElementID);
    const faultvfs::Plan full{faultvfs::Op::Write, 0, SQLITE_FULL, false, true, false, false};
    While([&](InputIcoForm& f) {
        f.PicCombo.SetListIndex(1);
        uitest::Click(f.Command3);
        // Armed between Delete and OK, so the writes made as the chooser closes are the ones that
        // fail with SQLITE_FULL.
        faultvfs::Arm(full);
        uitest::Click(f.OkButt);
    });
    SelectPicture(QStringLiteral("sky"));
    // Disarmed before the second round, whose write of the head has to succeed.
    faultvfs::Disarm();
    ASSERT_EQ(Body(kHeadElementID), headBefore) << "the head was written after all";
    EXPECT_TRUE(IsFileEl(sky)) << "the head on file names a picture that is gone";
    messages_.clear();

    // Once the head is written, the picture goes.
    const int32_t again = Model().DatabaseNow.PictureIds[1];
    While([&](InputIcoForm& f) {
        f.PicCombo.SetListIndex(1);
        uitest::Click(f.Command3);
        uitest::Click(f.OkButt);
    });
    SelectPicture(QStringLiteral("paper"));
    EXPECT_NE(Body(kHeadElementID), headBefore);
    EXPECT_EQ(Model().DatabaseNow.PictureCount, 1);
    EXPECT_FALSE(IsFileEl(again));
}

TEST_F(PictureChooser, TheLastPictureCannotBeDeleted)
{
    // A reference, so the counts read inside the body are the live ones.
    DatabaseDef& d = Model().DatabaseNow;
    While([&](InputIcoForm& f) {
        f.PicCombo.SetListIndex(2);
        uitest::Click(f.Command3);
        // Deleting the last entry selects the first, not its neighbour. The next click therefore
        // removes paper, and sky is left as the single entry with Delete disabled.
        EXPECT_EQ(f.PicCombo.ListIndex(), 0);
        uitest::Click(f.Command3);
        EXPECT_EQ(d.PictureCount, 1);
        EXPECT_FALSE(f.Command3.Enabled());
        EXPECT_EQ(f.PicCombo.List(0), "Sky");
        uitest::Click(f.OkButt);
    });
    EXPECT_EQ(SelectPicture(QStringLiteral("sky")), "sky");
    // Shared with others, Add and Delete change nothing.
    Model().NetMode = kNetServer;
    // The file is a valid picture, so the net mode is what keeps Add from taking it.
    OpenFileAnswers(blue);
    While([&](InputIcoForm& f) {
        uitest::Click(f.AddIconButt);
        uitest::Click(f.CancelButt);
    });
    SelectPicture(QStringLiteral("paper"));
    // Put back before TearDown, so the base fixture closes down in the mode it started with.
    Model().NetMode = kNetStandAlone;
    EXPECT_EQ(d.PictureCount, 1);
}

}  // namespace
