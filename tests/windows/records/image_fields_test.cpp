/*
 * Drives an image field through drops, its menu, pasting, converting, deleting, opening, saving,
 * choosing and downloading, and checks the field's value against the bytes in the file store. The
 * fixture replaces the message box, the menu, the file dialogs and the desktop opener with hooks
 * that record the call and give a prepared answer, so no test waits for a user. A test sets
 * answer_ or command_ first, then acts through ImageFieldMenu, Command or a simulated drop. The
 * hooks, the clipboard and the product mode are shared by the whole process, so TearDown has to
 * put them back for the next test.
 */
#include "windows/records/record_show_fixture.h"

#include "windows/records/file_fields.h"
#include "windows/records/image_fields.h"
#include "windows/records/picture_import.h"

#include "windows/common/picture_files.h"
#include "data/attachments.h"
#include "engine/engine_hooks.h"
#include "engine/model/form_lookups.h"
#include "engine/records/stored_files.h"
#include "net/canned_server.h"
#include "net/web_download.h"
#include "platform/storage/storage_library.h"
#include "platform/uitest/ui_driver.h"
#include "startup/message_box.h"
#include "startup/product_definition.h"
#include "startup/text_table.h"
#include "support/full_disk.h"
#include "support/temp_files.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>

using namespace recordtest;

namespace {

class ImageFieldsTest : public RecordShowTest {
protected:
    void SetUp() override
    {
        RecordShowTest::SetUp();
        // Tests change answer_ after SetUp and rely on the next message box giving the new answer.
        NoteMessageBoxes(messages_, answer_);
        // The conversion hook does nothing and reports false, so the JPEGs the tests find were
        // made without it.
        PictureImportCalls().ConvertToJpeg = [] { return false; };
        // Returns command_ as the user's choice. It is read when the menu opens, so a test must
        // set it before calling ImageFieldMenu.
        ImageFieldCalls().PopupImageMenu = [this](FormHost&, int16_t, const ImageMenuState& state,
                                                  const QString& where) {
            menus_ << where;
            lastState_ = state;
            return command_;
        };
        // Reports success without starting a program; the recorded path lets a test inspect the
        // file that would have been opened.
        AttachmentCalls().OpenWithDesktop = [this](const QString& path) {
            opened_ << path;
            return true;
        };
        formID_ = MakeForm();
        buffer_ = std::make_unique<ui::PictureBox>(window_.get(), "BuffPic");
        SetPictureBufferBox([this] { return buffer_.get(); });
        record_ = NewRecord(folder_, {{kText, "Ada"}}, formID_);
        ASSERT_TRUE(Show(record_));
    }
    void TearDown() override
    {
        QGuiApplication::clipboard()->clear();
        // The getter is taken away before the box it returns, and the box goes before the base
        // fixture, on whose window_ it was created.
        SetPictureBufferBox(nullptr);
        buffer_.reset();
        // TheMenuOffersWhatTheFieldAllows ends on its engine mode case and leaves this true, so it
        // is put back here.
        Product().EngineMode = false;
        ResetImageFieldHooks();
        ResetPictureImportCalls();
        ResetAttachmentHooks();
        ResetEngineHooks();
        ResetWebDownload();
        ResetMessageBoxHooks();
        ResetTextTable();
        RecordShowTest::TearDown();
    }

    QString PictureFile(const QString& name, int width = 40, int height = 30)
    {
        QImage picture(width, height, QImage::Format_RGB32);
        picture.fill(Qt::red);
        const QString path = dir_.filePath(name);
        EXPECT_TRUE(picture.save(path));
        return path;
    }
    // Name and content are independent, which lets a test give a script the name of a picture.
    QString FileWith(const QString& name, const QByteArray& content)
    {
        return testfiles::WriteFile(dir_, name, content);
    }
    RecordData& Rec() { return Model().RecordNow; }
    QString Value() { return zqGetData(Rec(), kImage); }
    int32_t FileID() { return GetParLong(Value(), "file_id"); }
    // An ID of 0 or less counts as not stored without asking the storage library.
    static bool StoredFileExists(int32_t id)
    {
        QByteArray content;
        return id > 0 && StorageReadStoredFile(id, content);
    }
    // Decodes the bytes in the store and not the control's picture, so a stale display cannot pass
    // for a stored image. Bytes that are no picture give a null image of size 0 x 0.
    QImage StoredImage() { return QImage::fromData(GetFileRecordBytes(Value())); }
    int16_t ImageIndex() const { return GetElementIndex(kImage, Model().Forms[formIndex_]); }
    ui::ImageBox& Control() { return Host().SomeImage(C(kImage)); }
    // Runs the command word directly, without building the menu state or calling the menu hook.
    void Command(const char* word)
    {
        RunImageFieldCommand(QString::fromLatin1(word), C(kImage), Host(), Rec());
    }

    // Hides the base fixture's dir_, so files made by the helpers here land in this folder, which
    // is removed with the fixture.
    QTemporaryDir dir_;
    std::unique_ptr<ui::PictureBox> buffer_;
    int32_t formID_ = 0;
    int32_t record_ = 0;
    int32_t answer_ = kMsgYes;
    QString command_;
    QStringList messages_;
    QStringList menus_;
    QStringList opened_;
    ImageMenuState lastState_;
};

TEST_F(ImageFieldsTest, AFileDroppedOnTheImageIsStoredAsAPicture)
{
    uitest::DropFiles(Control(), {PictureFile("photo.png")}, 100, 100);
    ASSERT_GT(FileID(), 0);
    // A PNG becomes a JPEG in the temp folder before it is stored.
    EXPECT_TRUE(GetPar(Value(), "file_addedfrom").endsWith("cphoto.jpg")) << Value().toStdString();
    EXPECT_EQ(StoredImage().size(), QSize(40, 30));
    EXPECT_FALSE(Control().Picture().isNull()) << "the control shows the new picture";
    EXPECT_FALSE(uitest::Capture(*window_, "image_field").isEmpty());

    // A second drop keeps the stored file and replaces its content.
    const int32_t first = FileID();
    uitest::DropFiles(Control(), {PictureFile("other.png", 20, 10)}, 100, 100);
    EXPECT_EQ(FileID(), first);
    EXPECT_EQ(StoredImage().size(), QSize(20, 10));
}

TEST_F(ImageFieldsTest, ConvertingToJpegStoresThePictureOnShowInTheSameFile)
{
    // Unlike a PNG, a dropped BMP is stored as it is and keeps its name, which leaves something
    // for the jpg command to convert.
    uitest::DropFiles(Control(), {PictureFile("photo.bmp", 16, 8)}, 100, 100);
    ASSERT_TRUE(GetPar(Value(), "file_addedfrom").endsWith("/photo.bmp"));
    const int32_t id = FileID();
    command_ = QStringLiteral("jpg");
    ImageFieldMenu(C(kImage), Host(), Rec(), QStringLiteral("mouse"));
    EXPECT_TRUE(lastState_.JpgEnabled);
    EXPECT_EQ(FileID(), id);
    EXPECT_TRUE(GetPar(Value(), "file_addedfrom").endsWith("cphoto.jpg"));
    // JPEG data starts with the bytes FF D8, so this proves that the content was converted and not
    // only the name.
    EXPECT_TRUE(GetFileRecordBytes(Value()).startsWith("\xff\xd8"));
    EXPECT_EQ(StoredImage().size(), QSize(16, 8));
}

TEST_F(ImageFieldsTest, APastedPictureIsStored)
{
    QImage picture(32, 16, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    QGuiApplication::clipboard()->setImage(picture);
    command_ = QStringLiteral("clip");
    ImageFieldMenu(C(kImage), Host(), Rec(), QStringLiteral("image"));
    EXPECT_EQ(menus_, QStringList{"image"});
    EXPECT_TRUE(lastState_.PasteEnabled);
    // The state was built before the chosen command ran, so it still describes the empty field
    // although a picture is stored by now.
    EXPECT_FALSE(lastState_.HasValue);
    ASSERT_GT(FileID(), 0);
    EXPECT_TRUE(GetPar(Value(), "file_addedfrom").endsWith("clip.bmp"));
    EXPECT_EQ(StoredImage().size(), QSize(32, 16));
}

TEST_F(ImageFieldsTest, TheMenuOffersWhatTheFieldAllows)
{
    struct Case {
        const char* what;
        const char* addedFrom;  // "" empty field
        bool locked;
        bool engine;
        ImageMenuState expected;
    } cases[] = {
        {"empty", "", false, false, {false, false, false, false, false}},
        {"a png", "x/photo.png", false, false, {false, false, false, true, true}},
        {"a jpg in capitals", "x/PHOTO.JPG", false, false, {false, false, false, true, false}},
        {"locked", "x/photo.png", true, false, {true, false, false, true, true}},
        {"engine mode", "", false, true, {true, false, false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetPar(Def(kImage).Params, "edit_i", c.locked ? "1" : "0");
        // Comes after the change to edit_i, so that the state below is judged by this case's
        // setting and not by the previous one.
        ResetElementRules();
        Product().EngineMode = c.engine;
        // No file is stored in this test, so the menu state has to come from the value alone. For
        // example, x/PHOTO.JPG gives HasValue true and JpgEnabled false, which shows that the
        // extension is matched whatever its case.
        SetFieldData(Rec(), kImage, *c.addedFrom ? SetFileRecordInfo(c.addedFrom, 77) : QString(), true,
                     false);
        // PasteEnabled is left out of the comparison. A locked field still reports JpgEnabled for
        // a PNG, so the lock has to be read separately.
        const ImageMenuState s = ImageMenuFor(C(kImage), Host(), Rec());
        EXPECT_EQ(s.Locked, c.expected.Locked);
        EXPECT_EQ(s.HasValue, c.expected.HasValue);
        EXPECT_EQ(s.JpgEnabled, c.expected.JpgEnabled);
        EXPECT_FALSE(s.ScanEnabled);
    }
}

TEST_F(ImageFieldsTest, DeletingEmptiesTheFieldFirstAndKeepsTheFileWhenThatIsRefused)
{
    uitest::DropFiles(Control(), {PictureFile("photo.png")}, 100, 100);
    const int32_t id = FileID();
    ASSERT_TRUE(StoredFileExists(id));

    // With the lock held, the field cannot be emptied. Had the file been deleted first, the field
    // would now point at nothing.
    LockForAnotherUser(record_);
    Command("del");
    EXPECT_EQ(FileID(), id) << "the refused change keeps the field";
    EXPECT_TRUE(StoredFileExists(id)) << "and the file it points at";

    RemoveEditLock(record_);
    Command("del");
    EXPECT_TRUE(Value().isEmpty());
    EXPECT_FALSE(StoredFileExists(id));
}

TEST_F(ImageFieldsTest, ShowingAProgramOrScriptAsksFirst)
{
    // The name says picture but the content is a shell script, so the question can only come from
    // looking at the content.
    const QString script = FileWith("holiday.png", "#!/bin/sh\necho hi\n");
    const ElementDef image = Def(kImage);
    ASSERT_TRUE(PutFileIntoField(Host(), Rec(), image, script, false));

    answer_ = kMsgNo;
    Command("show");
    EXPECT_EQ(messages_.size(), 1);
    EXPECT_TRUE(opened_.isEmpty());

    answer_ = kMsgYes;
    Command("show");
    ASSERT_EQ(opened_.size(), 1);
    // Even after a yes, the file handed to the desktop must carry no execute permission.
    EXPECT_FALSE(QFile::permissions(opened_[0]) &
                 (QFile::ExeOwner | QFile::ExeUser | QFile::ExeGroup | QFile::ExeOther));

    // A picture opens without a question.
    messages_.clear();
    ASSERT_TRUE(PutFileIntoField(Host(), Rec(), image, PictureFile("plain.png"), false));
    Command("show");
    EXPECT_TRUE(messages_.isEmpty());
    // opened_ is not cleared above, so 2 means one more opening after the script's.
    EXPECT_EQ(opened_.size(), 2);
}

TEST_F(ImageFieldsTest, ACopySavedToDiskHoldsTheStoredFile)
{
    uitest::DropFiles(Control(), {PictureFile("photo.png")}, 100, 100);
    const QString target = dir_.filePath("copy.jpg");
    QString proposed;
    ImageFieldCalls().AskSaveFile = [&](const QString& name) {
        proposed = name;
        return target;
    };
    Command("edit");
    // The proposed name is the file name in file_addedfrom, which is the converted JPEG's and not
    // that of the dropped photo.png.
    EXPECT_EQ(proposed, "cphoto.jpg");
    QFile copy(target);
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), GetFileRecordBytes(Value()));

    // Without removing the first copy, the check after the cancelled save would find that one.
    QFile::remove(target);
    ImageFieldCalls().AskSaveFile = [](const QString&) { return QStringLiteral("cancel"); };
    Command("edit");
    EXPECT_FALSE(QFile::exists(target));
}

// A picture that cannot be written whole (a full disk) is never stored or left as if it
// were: the field keeps what it held, and the user reads which file could not be written.
TEST_F(ImageFieldsTest, APictureThatCannotBeWrittenWholeSaysSoAndTheFieldKeepsItsValue)
{
    // The clip case runs first, on an empty field. The other two drop a BMP beforehand, so there
    // is a value to keep and a picture to convert or save.
    const struct {
        const char* command;
        bool dropFirst;
        const char* file;  // the end of the path the message names
    } cases[] = {
        {"clip", false, "clip.bmp"},
        {"jpg", true, "cphoto.jpg"},
        {"edit", true, "copy.jpg"},
    };
    QImage pasted(32, 16, QImage::Format_RGB32);
    pasted.fill(Qt::blue);
    const QString target = dir_.filePath("copy.jpg");
    ImageFieldCalls().AskSaveFile = [&](const QString&) { return target; };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        if (c.dropFirst)
            uitest::DropFiles(Control(), {PictureFile("photo.bmp", 16, 8)}, 100, 100);
        QGuiApplication::clipboard()->setImage(pasted);
        // Read after the drop, so the comparison covers the command alone: empty for clip, the
        // photo.bmp value for jpg and edit.
        const QString before = Value();
        messages_.clear();
        {
            // The disk is full only within this block. The drop before it has to succeed, and the
            // checks after it run under normal conditions.
            testfiles::FullDisk full;
            Command(c.command);
        }
        EXPECT_EQ(Value(), before);
        ASSERT_EQ(messages_.size(), 1) << messages_.join(u'\n').toStdString();
        EXPECT_TRUE(messages_[0].startsWith("The file ")) << messages_[0].toStdString();
        EXPECT_TRUE(messages_[0].contains(QLatin1String(c.file))) << messages_[0].toStdString();
        EXPECT_FALSE(QFile::exists(target));
    }
    // A device that takes no bytes is named too, and stays.
    if (QFile::exists("/dev/full")) {
        // The device is found on Linux, where writing to it fails for lack of space; on systems
        // without it this part is skipped.
        messages_.clear();
        ImageFieldCalls().AskSaveFile = [](const QString&) { return QStringLiteral("/dev/full"); };
        Command("edit");
        ASSERT_EQ(messages_.size(), 1);
        EXPECT_TRUE(messages_[0].contains("/dev/full")) << messages_[0].toStdString();
        EXPECT_TRUE(QFile::exists("/dev/full"));
    }
}

TEST_F(ImageFieldsTest, CopyingToTheClipboardTakesTheStoredPictureOfARecordNotShown)
{
    uitest::DropFiles(Control(), {PictureFile("photo.png", 24, 12)}, 100, 100);
    Command("clip_to");
    EXPECT_EQ(QGuiApplication::clipboard()->image().size(), QSize(24, 12));
    // The host shows another record: the control's picture is not the record's.
    QGuiApplication::clipboard()->clear();
    // The control now shows 5 x 5 and the stored picture is 24 x 12, so the size on the clipboard
    // tells which one was copied.
    Control().SetPicture(QImage(5, 5, QImage::Format_RGB32));
    // An ID other than the record's makes the host count as showing another record, so the command
    // must fall back on the stored file.
    Host().FormRecordID = -5;
    Command("clip_to");
    EXPECT_EQ(QGuiApplication::clipboard()->image().size(), QSize(24, 12));
}

TEST_F(ImageFieldsTest, AChosenFileIsStoredAndACancelledChoiceStoresNothing)
{
    QString answer = QStringLiteral("cancel");
    // Captures answer by reference, so the same hook first cancels and then returns the chosen
    // file.
    ImageFieldCalls().AskOpenFile = [&](const QString& filter) {
        EXPECT_EQ(filter, GetText(605, 0));
        return answer;
    };
    Command("change");
    EXPECT_TRUE(Value().isEmpty());
    answer = PictureFile("chosen.png");
    Command("change");
    EXPECT_GT(FileID(), 0);
}

TEST_F(ImageFieldsTest, ADownloadedFileMeetsThePictureCheckTheCallerAskedFor)
{
    nettest::CannedServer server;
    QFile png(PictureFile("web.png"));
    ASSERT_TRUE(png.open(QIODevice::ReadOnly));
    server.Replies["/photo.png"] = nettest::Reply("200 OK", png.readAll());
    server.Replies["/fake.png"] = nettest::Reply("200 OK", "not a picture");
    server.Replies["/missing.png"] = nettest::Reply("404 Not Found", "");
    // Keeps a stalled download from holding up the run for more than a short while.
    WebDownload().Limits.TimeoutMs = 2000;
    struct Case {
        const char* path;
        bool checkPicture;
        bool stored;
    } cases[] = {
        {"/fake.png", true, false},
        {"/fake.png", false, true},
        {"/photo.png", true, true},
        {"/missing.png", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Empties the field between cases, as a file stored by the previous one would make FileID
        // positive even when this download is refused.
        SetFieldData(Rec(), kImage, QString(), true, false);
        // The same bytes at /fake.png are refused with the check and stored without it. The 404
        // reply stores nothing although no check was asked for.
        EXPECT_EQ(SetFieldFile(Host(), Rec(), ImageIndex(), server.Url(c.path), c.checkPicture), c.stored);
        EXPECT_EQ(FileID() > 0, c.stored);
        // The recorded name ends in web.png whatever the address was, /fake.png included, and a
        // downloaded PNG is not turned into a JPEG as a dropped one is.
        if (c.stored)
            EXPECT_TRUE(GetPar(Value(), "file_addedfrom").endsWith("web.png"));
    }
}

}  // namespace
