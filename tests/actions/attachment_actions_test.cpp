#include "actions/arm_fixture.h"
#include "actions/arm_window_calls.h"
#include "common/param_string.h"
#include "data/attachments.h"
#include "data/record_drops.h"
#include "engine/database/storage_doors.h"
#include "engine/records/edit_locks.h"
#include "engine/records/record_fields.h"
#include "engine/records/record_store.h"
#include "startup/event_report.h"
#include "startup/file_paths.h"
#include "startup/program_folders.h"
#include "support/full_disk.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

class AttachmentActions : public ArmTest {
protected:
    void SetUp() override
    {
        ArmTest::SetUp();
        LoadCodes({"links", "attach", "attach_create", "attach_del", "attach_save"});
        LogInUser(20, 2, 3);
        // The user allows the database's file actions.
        MessageBoxes().Show = [](const QString&, int32_t, const QString&) { return int32_t{kMsgYes}; };
        AttachmentCalls().GetFileTypeIcon = [](const QString&) {};
        AttachmentCalls().CurrentRecordFilesChanged = [] {};
        ArmWindowCalls().RecordFilesChanged = [this](QWidget*, RecordData&, bool links) {
            refreshed_ << (links ? "links" : "files");
        };
        const int32_t folder = NewFolder();
        id_ = NewRecord(folder, {{1, "a"}});
        neLoadZqRec(id_, Model().RecordNow, true, false);
        ASSERT_TRUE(files_.isValid());
        ASSERT_TRUE(out_.isValid());
    }
    void TearDown() override
    {
        ResetArmWindowHooks();
        ResetAttachmentHooks();
        ResetRecordDropHooks();
        ArmTest::TearDown();
    }
    QString Write(const QString& name, const QByteArray& bytes)
    {
        const QString path = QDir(files_.path()).filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    static QString List() { return zqGetData(Model().RecordNow, -10); }
    static QString Entry(int i, const char* key)
    {
        return GetPar(List(), QStringLiteral("file%1%2").arg(i).arg(key));
    }
    static int32_t StoredID(int i) { return Entry(i, "id").toInt(); }
    // A read-only user, who holds nothing for editing.
    static void BecomeReadOnly()
    {
        ReleaseHeldForEdit(Model().RecordNow.ID);
        LogInUser(20, 2, 1);
    }

    int32_t id_ = 0;
    QTemporaryDir files_;
    QTemporaryDir out_;
    QStringList refreshed_;
};

TEST_F(AttachmentActions, AttachTakesEveryFileOfAFolderForAnEmptyMask)
{
    Write("one.txt", "1");
    Write("two", "2");
    Write("three.csv", "3");
    EXPECT_EQ(RunCode("attach", {files_.path(), " ", ""}), "3");
    EXPECT_EQ(GetParLong(List(), "filen"), 3);
    EXPECT_EQ(refreshed_, QStringList{"files"});
    EXPECT_EQ(RunCode("attach", {files_.path(), "*.csv", ""}), "1");
    EXPECT_EQ(RunCode("attach", {QDir(files_.path()).filePath("none"), "", ""}), "0");
}

TEST_F(AttachmentActions, ReplaceByDateSwapsOnlyAnOlderVersion)
{
    const QString file = Write("doc.txt", "new");
    EXPECT_EQ(RunCode("attach", {file, "", "replace_by_date"}), "0") << "never attached: nothing";
    ASSERT_EQ(RunCode("attach", {file, "", ""}), "1");
    EXPECT_EQ(RunCode("attach", {file, "", "replace_by_date"}), "0") << "as new: nothing";
    QString list = List();
    SetPar(list, "file0modified", "2000-01-01 00:00:00");
    SetFieldData(Model().RecordNow, -10, list, true, false);
    const int32_t old = StoredID(0);
    EXPECT_EQ(RunCode("attach", {file, "", "replace_by_date"}), "1");
    EXPECT_EQ(GetParLong(List(), "filen"), 1);
    EXPECT_NE(StoredID(0), old);
    EXPECT_TRUE(ReadStoredFileBytes(old).isEmpty());
    EXPECT_EQ(ReadStoredFileBytes(StoredID(0)), "new");
}

// A refused change keeps the old version and its stored file.
TEST_F(AttachmentActions, ReplaceByDateRefusedDeletesNothing)
{
    const QString file = Write("doc.txt", "new");
    ASSERT_EQ(RunCode("attach", {file, "", ""}), "1");
    QString list = List();
    SetPar(list, "file0modified", "2000-01-01 00:00:00");
    SetFieldData(Model().RecordNow, -10, list, true, false);
    const int32_t old = StoredID(0);
    BecomeReadOnly();
    EXPECT_EQ(RunCode("attach", {file, "", "replace_by_date"}), "0");
    EXPECT_EQ(StoredID(0), old);
    EXPECT_EQ(ReadStoredFileBytes(old), "new");
}

TEST_F(AttachmentActions, ParseAttachesNothing)
{
    QString parsed;
    RecordDropCalls().ParseTextAuto = [&](const QString& text, RecordData&) {
        parsed = text;
        return true;
    };
    EXPECT_EQ(RunCode("attach", {Write("mail.txt", "a\nb"), "", "parse"}), "0");
    EXPECT_EQ(parsed, "a\r\nb");
    EXPECT_TRUE(List().isEmpty());
}

TEST_F(AttachmentActions, DeleteByPatternOnlyWhenTheChangeIsAllowed)
{
    Write("a.txt", "a");
    Write("b.log", "b");
    Write("c.txt", "c");
    ASSERT_EQ(RunCode("attach", {files_.path(), "", ""}), "3");
    EXPECT_EQ(RunCode("attach_del", {"nothing*"}), "0");
    std::vector<int32_t> stored = {StoredID(0), StoredID(1), StoredID(2)};
    for (const bool readOnly : {true, false}) {
        SCOPED_TRACE(readOnly);
        if (readOnly)
            BecomeReadOnly();
        else
            LockForAnotherUser(Model().RecordNow.ID);  // may edit, but the lock is refused
        EXPECT_EQ(RunCode("attach_del", {"*.txt"}), "0");
        EXPECT_EQ(GetParLong(List(), "filen"), 3);
        for (const int32_t id : stored)
            EXPECT_FALSE(ReadStoredFileBytes(id).isEmpty()) << id;
        LogInUser(20, 2, 3);
    }
    RemoveEditLock(Model().RecordNow.ID);
    EXPECT_EQ(RunCode("attach_del", {"*.txt"}), "2");
    EXPECT_EQ(GetParLong(List(), "filen"), 1);
    EXPECT_EQ(GetFileName(Entry(0, "addedfrom")), "b.log");
    EXPECT_TRUE(ReadStoredFileBytes(stored[0]).isEmpty());
    EXPECT_EQ(RunCode("attach_del", {""}), "1");
    EXPECT_EQ(GetParLong(List(), "filen"), 0);
}

// A made attachment that cannot be written whole (a full disk) is a script error, and no
// short file is left to be attached; with room it is attached.
TEST_F(AttachmentActions, AMadeAttachmentThatCannotBeWrittenWholeIsAnError)
{
    QStringList events;
    EventHooks().AddLine = [&events](const QString& text, const QString& kind) {
        events << kind + ": " + text;
    };
    const QString made = QDir(GetTempFolder()).filePath("note.txt");
    {
        testfiles::FullDisk full;
        RunCode("attach_create", {"note.txt", "a note longer than the room"});
    }
    ResetEventReport();
    ASSERT_EQ(events.size(), 1) << events.join(u'\n').toStdString();
    EXPECT_TRUE(events[0].startsWith("error: ") && events[0].contains("creating attachment"))
        << events[0].toStdString();
    EXPECT_FALSE(QFile::exists(made));
    EXPECT_EQ(Entry(0, "id"), QString());
    RunCode("attach_create", {"note.txt", "a note"});
    EXPECT_EQ(ReadStoredFileBytes(StoredID(0)), "a note\r\n");
}

TEST_F(AttachmentActions, SaveNumbersTakenNamesAndStaysInTheFolder)
{
    ASSERT_EQ(RunCode("attach", {Write("a.txt", "A"), "", ""}), "1");
    ASSERT_EQ(RunCode("attach", {Write("b.log", "B"), "", ""}), "1");
    const QDir out(out_.path());
    EXPECT_EQ(RunCode("attach_save", {out_.path(), "*.txt"}), "a.txt");
    EXPECT_EQ(RunCode("attach_save", {out_.path(), ""}), "a (2).txt\r\nb.log");
    // A link in the folder is never written through.
    const QString outside = QDir(files_.path()).filePath("outside.txt");
    QFile(outside).open(QIODevice::WriteOnly);
    QFile::link(outside, out.filePath("b (2).log"));
    EXPECT_EQ(RunCode("attach_save", {out_.path(), "b*"}), "b (3).log");
    EXPECT_EQ(QFile(outside).size(), 0);
    EXPECT_FALSE(QFileInfo(out.filePath("a.txt")).permissions() & QFileDevice::ExeOwner);
}

TEST_F(AttachmentActions, SaveOfUnsafeStoredNamesWritesAttachmentInTheFolder)
{
    ASSERT_EQ(RunCode("attach", {Write("a.txt", "A"), "", ""}), "1");
    for (const QString& stored : {QString("C:\\x\\.."), QString("/x/"), QString("bad\x01name")}) {
        SCOPED_TRACE(stored.toStdString());
        QString list = List();
        SetPar(list, "file0addedfrom", stored);
        SetFieldData(Model().RecordNow, -10, list, true, false);
        const QString saved = RunCode("attach_save", {out_.path(), ""});
        EXPECT_TRUE(saved.startsWith("attachment")) << saved.toStdString();
    }
    EXPECT_EQ(QDir(out_.path()).entryList(QDir::Files).size(), 3);
}

TEST_F(AttachmentActions, LinksAddDeleteAllAndGet)
{
    SetVariable(ctx_, "L", "11 12");
    EXPECT_EQ(RunCode("links", {"add", "L"}), "11 12");
    SetVariable(ctx_, "L", "12 13");
    EXPECT_EQ(RunCode("links", {"", "L"}), "13") << "a link made before is not told again";
    EXPECT_EQ(zqGetData(Model().RecordNow, -20), "11 12 13");
    SetVariable(ctx_, "L", "12 99");
    EXPECT_EQ(RunCode("links", {"del", "L"}), "12");
    EXPECT_EQ(RunCode("links", {"get"}), "11 13");
    EXPECT_EQ(zqGetData(Model().RecordNow, -20), "11 13");
    EXPECT_EQ(RunCode("links", {"dea"}), "11 13");
    EXPECT_EQ(zqGetData(Model().RecordNow, -20), "");
    EXPECT_EQ(RunCode("links", {"xyz"}), "");
}

TEST_F(AttachmentActions, LinksRefusedTellNothingLinked)
{
    BecomeReadOnly();
    refreshed_.clear();
    SetVariable(ctx_, "L", "11");
    EXPECT_EQ(RunCode("links", {"add", "L"}), "");
    EXPECT_EQ(zqGetData(Model().RecordNow, -20), "");
    EXPECT_TRUE(refreshed_.isEmpty());
}

}  // namespace
