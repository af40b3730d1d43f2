/*
 * Checks that clearing an image field takes its stored file away only when the field has really
 * given up its value. Each test stores a file, shows a record whose field names it by ID, clears
 * the field, and compares the field's value with what IsFileEl says of the file. On the fixture's
 * own host the file goes with the clear; on a record window's host it waits for
 * CommitStoredFileEdits.
 */
#include "windows/records/record_show_fixture.h"

#include "engine/model/element_lookups.h"
#include "engine/records/stored_files.h"
#include "windows/records/file_field_clear.h"
#include "windows/records/image_fields.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace recordtest;

namespace {

class FileFieldClearTest : public RecordShowTest {
protected:
    // The shown record's image field holding a stored file; its ID.
    int32_t ShowWithStoredFile()
    {
        const QString path = dir_.filePath(QStringLiteral("held.txt"));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("held");
        f.close();
        int32_t fileID = 0;
        // Storing comes before the record is made, because the field value below is built from the
        // ID filled in here.
        EXPECT_TRUE(StoreFileEl(kStoreFileAdd, path, fileID, false));
        const int32_t formID = MakeForm();
        const int32_t id = NewRecord(folder_, {{kImage, SetFileRecordInfo(path, fileID)}}, formID);
        EXPECT_TRUE(Show(id));
        return fileID;
    }
};

TEST_F(FileFieldClearTest, StoredFileGoesOnlyWithTheValue)
{
    struct Case {
        const char* what;
        bool changeAllowed;
        bool cleared;
    };
    const Case cases[] = {
        {"the record takes the change: field empty, file deleted", true, true},
        {"the change is refused: field and file both kept", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int32_t fileID = ShowWithStoredFile();
        const QString before = zqGetData(Model().RecordNow, kImage);
        // The lock is taken after the record is shown and its value read, so only the clear meets
        // it. A refused clear must return false.
        if (!c.changeAllowed)
            LockForAnotherUser(Model().RecordNow.ID);
        EXPECT_EQ(ClearFileFieldThenDelete(Host(), Model().RecordNow, kImage), c.cleared);
        EXPECT_EQ(zqGetData(Model().RecordNow, kImage), c.cleared ? QString() : before);
        EXPECT_EQ(IsFileEl(fileID), !c.cleared);
        Leave();
    }
}

TEST_F(FileFieldClearTest, EmptyFieldDeletesNothing)
{
    const int32_t fileID = ShowWithStoredFile();
    ASSERT_TRUE(ClearFileFieldThenDelete(Host(), Model().RecordNow, kImage));
    // A second clear finds no file named any more, and other stored files stay.
    int32_t other = 0;
    const QString path = dir_.filePath(QStringLiteral("other.txt"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
    f.close();
    ASSERT_TRUE(StoreFileEl(kStoreFileAdd, path, other, false));
    // Clearing a field that is already empty still counts as success, so true here does not mean
    // that a file was deleted.
    EXPECT_TRUE(ClearFileFieldThenDelete(Host(), Model().RecordNow, kImage));
    EXPECT_FALSE(IsFileEl(fileID));
    EXPECT_TRUE(IsFileEl(other));
    Leave();
}

// In a record window the file stays until the record is saved, so that discarding the edit
// can still give the field its file back.
TEST_F(FileFieldClearTest, ARecordWindowDeletesTheFileWhenTheRecordIsSaved)
{
    const int32_t fileID = ShowWithStoredFile();
    ui::Window window(QStringLiteral("RecordWindowHost"));
    FormHost host(&window, FormHostKind::RecordWindow);
    ASSERT_TRUE(ClearFileFieldThenDelete(host, Model().RecordNow, kImage));
    EXPECT_TRUE(zqGetData(Model().RecordNow, kImage).isEmpty());
    EXPECT_TRUE(IsFileEl(fileID));
    // Takes the same host the clear ran on. Up to this call the field is empty while its file is
    // still stored.
    CommitStoredFileEdits(host);
    EXPECT_FALSE(IsFileEl(fileID));
    Leave();
}

}  // namespace
