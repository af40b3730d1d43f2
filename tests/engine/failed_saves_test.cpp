// A disk that refuses a write: the engine tells the user, and nothing looks saved that was not.
#include "engine/model/element_lookups.h"
#include "engine/model/forms_element.h"
#include "engine/model/head_element.h"
#include "engine/record_db_fixture.h"
#include "engine/records/stored_files.h"
#include "startup/event_report.h"
#include "startup/text_table.h"
#include "support/fault_vfs.h"

#include <QFile>

#include <functional>
#include <vector>

namespace {

// Runs the record database over a fault-injecting VFS and gathers the engine's error lines. A test
// arms DiskFull() for one block, tries a save inside it, then asks OneFailureReported() and
// compares memory or file with what should be there.
class FailedSaves : public RecordDbTest {
protected:
    void SetUp() override
    {
        // Installed before the base SetUp, so that the fixture's database already goes through the
        // faulty file layer.
        faultvfs::Install();
        RecordDbTest::SetUp();
        EventHooks().AddLine = [this](const QString& text, const QString& kind) {
            if (kind == QLatin1String("error"))
                errors_ << text;
        };
    }
    void TearDown() override
    {
        // Disarmed first, so that closing down the fixture meets no injected fault.
        faultvfs::Disarm();
        RecordDbTest::TearDown();
        // The hook set in SetUp holds this, so it must be gone before the object is destroyed.
        ResetEventReport();
    }

    // True when exactly one failed save was reported since the last look.
    bool OneFailureReported()
    {
        // The list is emptied whatever the answer, so the next look counts from zero; two errors,
        // or one with another opening text, give false.
        const bool one = errors_.size() == 1 && errors_[0].startsWith(GetText(536, 0));
        errors_.clear();
        return one;
    }

    static faultvfs::Plan DiskFull()
    {
        // SQLITE_FULL is the code SQLite gives when a write finds no room.
        return {faultvfs::Op::Write, 0, SQLITE_FULL, false, true, false, false};
    }

    QStringList errors_;
};

TEST_F(FailedSaves, ARecordThatCannotBeWrittenStaysChangedAndIsWrittenNextTime)
{
    const int32_t id = NewRecord(4, {{1, "a"}});
    RecordData r;
    neLoadZqRec(id, r, false, false);
    ASSERT_TRUE(SetFieldData(r, 1, "b", true, false));
    {
        // The fault lasts as long as this object, so the inner block ends it before the checks and
        // the second save.
        faultvfs::Armed full(DiskFull());
        SaveRecord(r, false, true);
    }
    EXPECT_TRUE(OneFailureReported());
    EXPECT_TRUE(r.Changed) << "an unsaved record shows as saved";
    RecordData stored;
    // Without this the read could be answered from memory and say nothing about the file.
    ResetRecordCache();
    neLoadZqRec(id, stored, true, true);
    EXPECT_EQ(zqGetData(stored, 1), "a");

    // Once the disk takes writes again, saving the record writes it.
    IdListAddAll(EditLockModule().HeldForEdit, QString::number(id));
    SaveRecord(r, false, true);
    EXPECT_TRUE(errors_.isEmpty());
    EXPECT_FALSE(r.Changed);
    ResetRecordStore();
    RecordData back;
    neLoadZqRec(id, back, true, true);
    EXPECT_EQ(zqGetData(back, 1), "b");
}

// The folder cache once took the new folder before the write, so saving the same change again
// found nothing to write and the file kept the old folder.
TEST_F(FailedSaves, AFolderTheFileRefusedIsWrittenWhenSavedAgain)
{
    RootData root;
    LoadRootEl(4, root, 0, false);
    root.Name = QStringLiteral("Renamed");
    {
        faultvfs::Armed full(DiskFull());
        EXPECT_FALSE(SaveRootEl(4, root, true));
    }
    EXPECT_TRUE(OneFailureReported());
    // Asserted and not just expected, because the next line dereferences the pointer.
    ASSERT_NE(CachedRoot(4), nullptr);
    EXPECT_EQ(CachedRoot(4)->Name, QStringLiteral("Fixed 4")) << "memory holds what the file does not";

    EXPECT_TRUE(SaveRootEl(4, root, true));
    EXPECT_TRUE(errors_.isEmpty());
    ResetRootCache();
    RootData back;
    LoadRootEl(4, back, 0, true);
    EXPECT_EQ(back.Name, QStringLiteral("Renamed"));
}

TEST_F(FailedSaves, AFailedDeleteLeavesTheIdMapsAsTheFileIs)
{
    const int32_t id = NewRecord(4, {{1, "a"}});
    // The three maps get values that differ from those of a forgotten ID, which are -1, -1 and 0,
    // so an entry dropped by the failed delete would show.
    SetElementSlot(id, 3);
    SetElementType(id, kRecordTag);
    SetRecordInfo(id, 2);
    {
        faultvfs::Armed full(DiskFull());
        EXPECT_FALSE(DeleteEl(id));
    }
    EXPECT_TRUE(OneFailureReported());
    EXPECT_EQ(ElementSlotOf(id), 3);
    EXPECT_EQ(ElementTypeOf(id), kRecordTag);
    EXPECT_EQ(RecordInfoOf(id), 2);
    RecordData still;
    neLoadZqRec(id, still, true, true);
    EXPECT_EQ(zqGetData(still, 1), "a");

    // Once the file lets it go, the maps forget it.
    EXPECT_TRUE(DeleteEl(id));
    EXPECT_EQ(ElementSlotOf(id), -1);
    EXPECT_EQ(ElementTypeOf(id), -1);
    EXPECT_EQ(RecordInfoOf(id), 0);
}

TEST_F(FailedSaves, EveryWriteOfTheEngineReportsItsFailure)
{
    const QString picture = QDir(QDir::tempPath()).filePath(QStringLiteral("zym-failed-save.bin"));
    {
        QFile f(picture);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("picture");
    }
    const int32_t record = NewRecord(4, {{1, "a"}});
    struct Case {
        const char* name;
        std::function<bool()> save;  // false when the save said it failed (where it says)
    };
    const std::vector<Case> cases = {
        {"head", [] { return SaveHeadEl(Model().DatabaseNow); }},
        {"forms",
         [] {
             // The outcome of SaveFormsEl is not read here, so the case returns a fixed false and
             // the error report is what tests it.
             SaveFormsEl();
             return false;
         }},
        {"folder",
         [] {
             RootData root;
             root.ID = 4;
             root.ParentID = 3;
             root.Name = QStringLiteral("Renamed");
             return SaveRootEl(4, root, true);
         }},
        {"stored file",
         [&picture] {
             int32_t id = 0;
             return StoreFileEl(kStoreFileAdd, picture, id, false);
         }},
        {"deleted element",
         [record] {
             DeleteEl(record);
             return false;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops lines left by an earlier case, so the count of one belongs to this save.
        errors_.clear();
        bool saved = true;
        {
            faultvfs::Armed full(DiskFull());
            saved = c.save();
        }
        EXPECT_FALSE(saved);
        EXPECT_TRUE(OneFailureReported());
    }
    // Read from storage after the delete case has run: DeleteEl's result is ignored there, so this
    // is what proves the element survived.
    EXPECT_FALSE(Body(record).isEmpty()) << "the element whose delete failed is gone";
    QFile::remove(picture);
}

}  // namespace
