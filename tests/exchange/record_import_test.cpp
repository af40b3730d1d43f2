/*
 * Imports records from a source database into a target and checks what arrives: values, stored
 * files, links, scripts and the closing message. A test builds both files with MakeBoth, prepares
 * the answers to the folder prompts and calls ImportRecords with the mode "recs", "root" or
 * "sync". ImportNow() holds the maps from source IDs to target IDs, which tests use to find the
 * copies. zymImportRestoreRelations runs after the imports and turns links and folder numbers in
 * scripts over to those copies. The reading helpers look at whichever database is open, so a test
 * has to open the right file first.
 */
#include "import_fixture.h"

#include "actions/action_catalogue.h"
#include "actions/arm_window_calls.h"
#include "common/action_string.h"
#include "data/record_relations.h"
#include "engine/model/form_lookups.h"
#include "exchange/import_restore.h"
#include "common/param_string.h"
#include "common/number_text_helpers.h"
#include "data/record_operations.h"
#include "engine/model/root_element.h"
#include "engine/model/icon_names.h"
#include "engine/model/picture_library.h"
#include "engine/records/record_fields.h"
#include "engine/records/record_store.h"
#include "engine/records/stored_files.h"
#include "startup/program_folders.h"
#include "startup/text_table.h"
#include "support/fault_vfs.h"

#include <QDir>
#include <QFile>

#include <memory>

namespace {

// The first number of an entry is the field ID that PutFieldData and zqGetData take: 1 for the
// name, 2 for the photo. Forms are paired by their layout, so source and target may name the form
// differently and still match.
const std::vector<std::tuple<int32_t, int16_t, QString>> kPhotoForm = {{1, 2, QStringLiteral("Name")},
                                                                       {2, 0, QStringLiteral("Photo")}};

// Replaces the folder prompt with a queue of prepared answers and offers helpers that store files,
// build records and read them back. IDs belong to the database they were made in; the same number
// can mean something else in the other one.
class RecordImportTest : public ImportTest {
protected:
    void SetUp() override
    {
        ImportTest::SetUp();
        // Changing one member of the hooks already in place keeps the others, so the base SetUp
        // has to run before this.
        ArmWindowHooks arm = ArmWindowCalls();
        arm.SelectRoot = [this](int32_t, const QString&) {
            // The import takes -1 as a cancelled prompt, so a test that queues too few folders
            // ends with nothing imported.
            if (folders_.empty())
                return -1;
            const int32_t id = folders_.front();
            folders_.pop_front();
            return id;
        };
        InstallArmWindowHooks(arm);
    }

    // Writes the bytes to a numbered file, stores that file in the open database and returns the
    // text a file field holds, from which "file_id" can be read. The file name matters too: the
    // first call in a test makes in1.dat, and the import quotes such a name when the stored file
    // is missing.
    QString StoreBytes(const QByteArray& bytes)
    {
        const QString file = Path(QStringLiteral("in%1.dat").arg(++files_));
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        // ffOutFile gets the file by its name, so the bytes must be flushed and the file closed
        // before that call.
        f.close();
        int32_t id = 0;
        EXPECT_TRUE(ffOutFile(id, file));
        return SetFileRecordInfo(file, id);
    }

    // Gives an empty array when the ID cannot be read, which lets tests check that a stored file
    // is gone. A fresh output name for each call keeps bytes of an earlier call from being read
    // again.
    QByteArray StoredBytes(int32_t id)
    {
        const QString out = Path(QStringLiteral("out%1.dat").arg(++files_));
        if (!ffInFile(id, out))
            return {};
        QFile f(out);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }

    // A record of form 1 in the single folder with a name, a photo and two attachments.
    int32_t AddRecord(const QString& name, const QByteArray& photo, bool attachments)
    {
        RecordData r = NewRecord(kSingleRootID, 1, Model().UserIndexNow, true, false, QString(), false);
        EXPECT_GT(r.ID, 0);
        PutFieldData(r, 1, name, -2);
        PutFieldData(r, 2, StoreBytes(photo), -2);
        if (attachments) {
            // The attachment list is a parameter string: "filen" holds the count, and the stored
            // files are numbered from 0, here "file0id" and "file1id".
            QString list;
            SetPar(list, QStringLiteral("filen"), QStringLiteral("2"));
            for (int i = 0; i < 2; ++i) {
                const QString file = StoreBytes(QByteArray("attachment ") + QByteArray::number(i));
                SetPar(list, QStringLiteral("file%1id").arg(i),
                       QString::number(GetParLong(file, QStringLiteral("file_id"))));
            }
            PutFieldData(r, kFieldAttachments, list, -2);
        }
        // The code here sets Changed by hand before each SaveRecEl; new helpers that edit a record
        // should do the same.
        r.Changed = true;
        EXPECT_TRUE(SaveRecEl(r, -1));
        return r.ID;
    }

    // Loads the folder and then its records in the order the folder lists them, so tests can take
    // records[0] as the one added first. The result has one entry for each listed ID.
    static std::vector<RecordData> RecordsIn(int32_t folder)
    {
        RootData root;
        LoadRootEl(folder, root, 0, true);
        std::vector<RecordData> records;
        for (int32_t i = 0; i < root.RecordCount; ++i) {
            RecordData r;
            neLoadZqRec(root.RecordIDs[static_cast<size_t>(i)], r, true, true);
            records.push_back(r);
        }
        return records;
    }

    // Counts the import's working files in the temporary folder. Tests expect 0 after an import,
    // also when some files could not be fetched.
    static int ImportTempFiles()
    {
        return static_cast<int>(
            QDir(GetTempFolder()).entryList({QStringLiteral("imdata*")}, QDir::Files).size());
    }

    // The target made a copy of the source, open, in which the record was changed since: its
    // old name and old photo. Gives the old photo's stored file.
    int32_t CopySourceAndChange(int32_t id, const std::function<void(RecordData&)>& more = {})
    {
        // The target has to be closed before its file is replaced. Copying the source file,
        // instead of building a second one, gives both databases the same record IDs, and those
        // are what "sync" matches on.
        CloseDBFile();
        ResetDBState();
        EXPECT_TRUE(QFile::remove(target_));
        EXPECT_TRUE(QFile::copy(source_, target_));
        OpenDatabase(target_);
        RecordData old;
        neLoadZqRec(id, old, true, true);
        PutFieldData(old, 1, QStringLiteral("Old name"), -2);
        PutFieldData(old, 2, StoreBytes("old photo"), -2);
        // Further edits by the caller go in before the save, so they land in the same stored
        // record as the old name and photo.
        if (more)
            more(old);
        old.Changed = true;
        EXPECT_TRUE(SaveRecEl(old, -1));
        EXPECT_TRUE(SaveDB());
        return GetParLong(zqGetData(old, 2), QStringLiteral("file_id"));
    }

    // Answers to the folder prompt, used up from the front. One import takes two: first the source
    // folder, then the destination.
    std::deque<int32_t> folders_;
    // Shared by the in and out files, so a number is not used twice within a test.
    int files_ = 0;
};

TEST_F(RecordImportTest, RecordsComeIntoAChosenFolderWithTheirFilesAndAttachments)
{
    int32_t sourceAnn = 0;
    // The first function fills the source and the second the target. Record IDs made in the first
    // are kept in outer variables, because the maps are searched by source ID later.
    MakeBoth(
        [&] {
            SetForm(0, 1, QStringLiteral("People"), kPhotoForm);
            sourceAnn = AddRecord(QStringLiteral("Ann"), "ann's photo", true);
            AddRecord(QStringLiteral("Bob"), "bob's photo", false);
        },
        [] { SetForm(0, 1, QStringLiteral("People here"), kPhotoForm); });
    folders_ = {kSingleRootID, kSingleRootID};
    // Clearing here leaves only the import's own messages for the comparison.
    messages_.clear();
    ImportRecords(source_, QStringLiteral("recs"));
    EXPECT_EQ(messages_, QStringList{ReplaceStar(GetText(2885, 0), QStringLiteral("2"))});
    OpenDatabase(target_);
    const std::vector<RecordData> records = RecordsIn(kSingleRootID);
    ASSERT_EQ(records.size(), 2u);
    RecordData ann = records[0];
    EXPECT_EQ(zqGetData(ann, 1), QStringLiteral("Ann"));
    EXPECT_EQ(StoredBytes(GetParLong(zqGetData(ann, 2), QStringLiteral("file_id"))),
              QByteArray("ann's photo"));
    const QString list = zqGetData(ann, kFieldAttachments);
    EXPECT_EQ(StoredBytes(GetParLong(list, QStringLiteral("file0id"))), QByteArray("attachment 0"));
    EXPECT_EQ(StoredBytes(GetParLong(list, QStringLiteral("file1id"))), QByteArray("attachment 1"));
    EXPECT_EQ(ImportTempFiles(), 0);
    // The map leads from the source's ID for Ann to the ID of her copy; the two need not be equal.
    EXPECT_EQ(SortedIdSetFind(ImportNow().ImportRecordMap, sourceAnn, false), ann.ID);
}

TEST_F(RecordImportTest, ModeRootMakesANewFolderNamedAsTheSourceFolder)
{
    MakeBoth(
        [this] {
            SetForm(0, 1, QStringLiteral("People"), kPhotoForm);
            AddRecord(QStringLiteral("Ann"), "photo", false);
        },
        [] { SetForm(0, 1, QStringLiteral("People here"), kPhotoForm); });
    // In "root" mode the second answer is the parent under which the new folder is made, not the
    // folder that receives the records.
    folders_ = {kSingleRootID, kTopRootID};
    ImportRecords(source_, QStringLiteral("root"));
    // ImportRootMap pairs the source folder with the folder made for it. The target has a folder
    // with the source's number as well, so the checks below make sure that one was neither reused
    // nor filled.
    const int32_t made = SortedIdSetFind(ImportNow().ImportRootMap, kSingleRootID, false);
    ASSERT_GT(made, 0);
    EXPECT_NE(made, kSingleRootID);
    EXPECT_EQ(RecordsIn(made).size(), 1u);
    EXPECT_TRUE(RecordsIn(kSingleRootID).empty());
}

TEST_F(RecordImportTest, ACancelOrNoMatchingFormImportsNothing)
{
    struct Case {
        const char* name;
        std::deque<int32_t> folders;
        bool sameLayout;
        QStringList want;
    };
    // With no answers the first prompt is cancelled, with one answer the second is. In the last
    // case both prompts are answered, but the target's form has no fields, so the missing form is
    // reported by its name before the general message.
    const std::vector<Case> cases = {
        {"source folder cancelled", {}, true, {GetText(2885, 2)}},
        {"destination cancelled", {kSingleRootID}, true, {GetText(2885, 2)}},
        {"no form of that layout",
         {kSingleRootID, kSingleRootID},
         false,
         {ReplaceStar(GetText(348, 1), QStringLiteral("People")), GetText(2885, 2)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one test body, so each starts from closed databases and reset state.
        // SetUp comes after the reset because it installs the folder hook again.
        CloseDBFile();
        ResetAllModuleState();
        SetUp();
        MakeBoth(
            [this] {
                SetForm(0, 1, QStringLiteral("People"), kPhotoForm);
                AddRecord(QStringLiteral("Ann"), "photo", false);
            },
            [&] {
                SetForm(0, 1, QStringLiteral("Other"), c.sameLayout ? kPhotoForm : decltype(kPhotoForm){});
            });
        folders_ = c.folders;
        messages_.clear();
        ImportRecords(source_, QStringLiteral("recs"));
        EXPECT_EQ(messages_, c.want);
        // The source folder has the same number and holds Ann, so this check also fails if the
        // import ends with the source still open.
        EXPECT_TRUE(RecordsIn(kSingleRootID).empty());
    }
}

TEST_F(RecordImportTest, SyncOverwritesRecordsOfEqualIdAndStoresTheNewFilesFirst)
{
    int32_t ann = 0;
    MakeBoth([&] {
        SetForm(0, 1, QStringLiteral("People"), kPhotoForm);
        ann = AddRecord(QStringLiteral("Ann"), "new photo", true);
    });
    // Ann now exists in both files under one ID, with different values and with a different photo.
    const int32_t oldPhoto = CopySourceAndChange(ann);
    folders_ = {kSingleRootID, kSingleRootID};
    messages_.clear();
    ImportRecords(source_, QStringLiteral("sync"));
    EXPECT_EQ(messages_, QStringList{ReplaceStar(GetText(2885, 1), QStringLiteral("1"))});
    const std::vector<RecordData> records = RecordsIn(kSingleRootID);
    // One record, not two: the existing one was overwritten and no copy was added beside it.
    ASSERT_EQ(records.size(), 1u);
    RecordData now = records[0];
    EXPECT_EQ(now.ID, ann);
    EXPECT_EQ(zqGetData(now, 1), QStringLiteral("Ann"));
    EXPECT_EQ(StoredBytes(GetParLong(zqGetData(now, 2), QStringLiteral("file_id"))), QByteArray("new photo"));
    // The replaced photo's stored file is deleted, so its ID no longer yields any bytes.
    EXPECT_TRUE(StoredBytes(oldPhoto).isEmpty());
    EXPECT_EQ(ImportTempFiles(), 0);
}

TEST_F(RecordImportTest, SyncLeavesARecordOfAnotherFormAsItIsAndCountsIt)
{
    int32_t ann = 0;
    int32_t bob = 0;
    MakeBoth([&] {
        SetForm(0, 1, QStringLiteral("People"), kPhotoForm);
        ann = AddRecord(QStringLiteral("Ann"), "ann", false);
        bob = AddRecord(QStringLiteral("Bob"), "bob", false);
    });
    CloseDBFile();
    ResetDBState();
    ASSERT_TRUE(QFile::remove(target_));
    ASSERT_TRUE(QFile::copy(source_, target_));
    OpenDatabase(target_);
    // Here Bob's record came to belong to another form, whose field 1 means something else.
    SetForm(1, 2, QStringLiteral("Cars"), {{1, 5, QStringLiteral("Sold")}});
    RecordData other;
    neLoadZqRec(bob, other, true, true);
    // Moves Bob to form 2 in the target only. Field count, field IDs and values are emptied
    // together so that they stay in step before field 1 is written anew.
    other.FormID = 2;
    other.FieldCount = 0;
    other.FieldIDs.clear();
    other.ResizeValues(0);
    PutFieldData(other, 1, QStringLiteral("1"), -2);
    other.Changed = true;
    ASSERT_TRUE(SaveRecEl(other, -1));
    ASSERT_TRUE(SaveDB());
    folders_ = {kSingleRootID, kSingleRootID};
    messages_.clear();
    ImportRecords(source_, QStringLiteral("sync"));
    // Of the two records with equal IDs one is overwritten and one left alone, so the message has
    // two lines, each with the number 1.
    EXPECT_EQ(messages_,
              QStringList{ReplaceStar(GetText(2885, 1), QStringLiteral("1")) + QStringLiteral("\r\n") +
                          ReplaceStar(GetText(2885, 5), QStringLiteral("1"))});
    RecordData now;
    neLoadZqRec(bob, now, true, true);
    EXPECT_EQ(now.FormID, 2);
    EXPECT_EQ(zqGetData(now, 1), QStringLiteral("1"));
    neLoadZqRec(ann, now, true, true);
    EXPECT_EQ(zqGetData(now, 1), QStringLiteral("Ann"));
}

// An overwrite whose new photo and attachment did not come over keeps the record's own photo
// and attachments instead of deleting them for nothing.
TEST_F(RecordImportTest, SyncKeepsTheOwnFileOfAFieldWhoseNewFileDidNotComeOver)
{
    int32_t ann = 0;
    MakeBoth([&] {
        SetForm(0, 1, QStringLiteral("People"), kPhotoForm);
        ann = AddRecord(QStringLiteral("Ann"), "new photo", true);
    });
    QString ownList;
    // The list is kept outside the function so that the text after the import can be compared with
    // it as a whole.
    const int32_t oldPhoto = CopySourceAndChange(ann, [&](RecordData& old) {
        const QString ownFile = StoreBytes("own attachment");
        SetPar(ownList, QStringLiteral("filen"), QStringLiteral("1"));
        SetPar(ownList, QStringLiteral("file0id"),
               QString::number(GetParLong(ownFile, QStringLiteral("file_id"))));
        PutFieldData(old, kFieldAttachments, ownList, -2);
    });
    // The source lost Ann's photo and her first attachment since.
    OpenDatabase(source_);
    RecordData gone;
    neLoadZqRec(ann, gone, true, true);
    // Only the stored files go; Ann's record in the source still names their IDs, so the import
    // finds the references and fails on fetching the files.
    ASSERT_TRUE(ffDeleteEl(GetParLong(zqGetData(gone, 2), QStringLiteral("file_id"))));
    ASSERT_TRUE(ffDeleteEl(GetParLong(zqGetData(gone, kFieldAttachments), QStringLiteral("file0id"))));
    ASSERT_TRUE(SaveDB());
    // The source was opened for the deletions above, and the import has to start from the target.
    OpenDatabase(target_);
    folders_ = {kSingleRootID, kSingleRootID};
    messages_.clear();
    ImportRecords(source_, QStringLiteral("sync"));
    ASSERT_EQ(messages_.size(), 1);
    // Two files are missing, the photo and the first attachment. The text is compared only up to
    // the placeholder [*2], where the file names begin.
    EXPECT_TRUE(messages_[0].startsWith(
        ReplaceStar(GetText(2885, 1), QStringLiteral("1")) + QStringLiteral("\r\n") +
        ReplaceStar(GetText(2885, 6), QStringLiteral("2")).section(QStringLiteral("[*2]"), 0, 0)))
        << messages_[0].toStdString();
    RecordData now;
    neLoadZqRec(ann, now, true, true);
    EXPECT_EQ(zqGetData(now, 1), QStringLiteral("Ann")) << "what came over is written";
    EXPECT_EQ(GetParLong(zqGetData(now, 2), QStringLiteral("file_id")), oldPhoto);
    EXPECT_EQ(StoredBytes(oldPhoto), QByteArray("old photo"));
    const QString list = zqGetData(now, kFieldAttachments);
    // The attachment field is kept or replaced as a whole: the source could still give "attachment
    // 1", yet it is not mixed into the record's own list.
    EXPECT_EQ(list, ownList);
    EXPECT_EQ(StoredBytes(GetParLong(list, QStringLiteral("file0id"))), QByteArray("own attachment"));
    EXPECT_EQ(ImportTempFiles(), 0);
}

TEST_F(RecordImportTest, SyncWithNoRecordOfEqualIdChangesNothing)
{
    // The two databases are built separately and the target gets no record, so Ann's ID has no
    // counterpart there.
    MakeBoth(
        [this] {
            SetForm(0, 1, QStringLiteral("People"), kPhotoForm);
            AddRecord(QStringLiteral("Ann"), "photo", false);
        },
        [] { SetForm(0, 1, QStringLiteral("People here"), kPhotoForm); });
    folders_ = {kSingleRootID, kSingleRootID};
    messages_.clear();
    ImportRecords(source_, QStringLiteral("sync"));
    EXPECT_EQ(messages_, QStringList{GetText(2885, 2)});
    EXPECT_TRUE(RecordsIn(kSingleRootID).empty());
}

}  // namespace

namespace {

// Returns the linked record's ID if there is exactly one link to that form, and otherwise the
// negated count: 0 for none, -2 for two. A wrong number of links can therefore not pass for a
// record ID.
int32_t Linked(int32_t recordID, int32_t form)
{
    RecordData r;
    neLoadZqRec(recordID, r, true, true);
    int32_t count = 0;
    std::vector<int32_t> ids;
    GetLinkIds(r, 0, form, count, ids, 0);
    return count == 1 ? ids[0] : -count;
}

TEST_F(RecordImportTest, AfterTheRestoreLinksNameTheCopiesAndLinksToNothingGo)
{
    int32_t ann = 0;
    int32_t bob = 0;
    MakeBoth(
        [&] {
            SetForm(0, 1, QStringLiteral("People"), kPhotoForm);
            ann = AddRecord(QStringLiteral("Ann"), "a", false);
            bob = AddRecord(QStringLiteral("Bob"), "b", false);
            RecordData r;
            neLoadZqRec(ann, r, true, true);
            AddLinkId(r, bob, 0, 1);
            AddLinkId(r, 99999, 0, 1);  // no record anywhere
            r.Changed = true;
            ASSERT_TRUE(SaveRecEl(r, -1));
        },
        [] { SetForm(0, 1, QStringLiteral("People here"), kPhotoForm); });
    folders_ = {kSingleRootID, kSingleRootID};
    ImportRecords(source_, QStringLiteral("recs"));
    const int32_t annCopy = SortedIdSetFind(ImportNow().ImportRecordMap, ann, false);
    const int32_t bobCopy = SortedIdSetFind(ImportNow().ImportRecordMap, bob, false);
    ASSERT_GT(annCopy, 0);
    ASSERT_GT(bobCopy, 0);
    // The restore comes after the import because a link can only be translated once the copy of
    // its target has an ID.
    zymImportRestoreRelations();
    // Ann had two links. Linked gives Bob's copy only if the link to 99999 is gone, as two
    // remaining links would give -2.
    EXPECT_EQ(Linked(annCopy, 1), bobCopy);
}

TEST_F(RecordImportTest, TheRestoreRePointsAnImportedFormsScriptAndLeavesAnOwnOneAlone)
{
    // An action whose first parameter is a folder number. Both databases use the same number, so
    // after the restore the parameter shows which form's script was touched.
    const auto script = [] {
        ActionCall call;
        call.Code = QStringLiteral("probe");
        call.Params[0] = QString::number(kSingleRootID);
        return BuildActionStr(call);
    };
    MakeBoth(
        [&] {
            SetForm(0, 1, QStringLiteral("People"), kPhotoForm);
            SetForm(1, 30, QStringLiteral("Cars"), {{1, 2, QStringLiteral("Plate")}});
            SetPar(Model().Forms[1].Params, QStringLiteral("onsel"), script());
            AddRecord(QStringLiteral("Ann"), "a", false);
        },
        [&] {
            SetForm(0, 1, QStringLiteral("People here"), kPhotoForm);
            SetPar(Model().Forms[0].Params, QStringLiteral("onsel"), script());
        });
    // The action must be in the catalogue before the restore runs; its definition tells what kind
    // of value Params[0] is. With the type set here the number is expected to be handled as a
    // folder.
    ActionCatalogueState& cat = ActionCatalogue();
    cat.ActionDefs[1].Code = QStringLiteral("probe");
    cat.ActionDefs[1].ParamCount = 1;
    cat.ActionDefs[1].ParamType[0] = 101;
    // Slot 1 counts only if the count is at least 2; taking the maximum avoids shortening a longer
    // catalogue.
    cat.ActionDefCount = std::max<int16_t>(cat.ActionDefCount, 2);
    ASSERT_TRUE(ImportForms(source_, 30, true, false, false, false));
    folders_ = {kSingleRootID, kTopRootID};
    ImportRecords(source_, QStringLiteral("root"));
    const int32_t made = SortedIdSetFind(ImportNow().ImportRootMap, kSingleRootID, false);
    ASSERT_GT(made, 0);
    zymImportRestoreRelations();
    // Form 30 keeps its ID on import, but its place in Forms may differ from the one it had in the
    // source, so it is looked up.
    const int32_t cars = GetFormIndex(30);
    ASSERT_GE(cars, 0);
    EXPECT_EQ(ParseActionStr(GetPar(Model().Forms[cars].Params, QStringLiteral("onsel"))).Params[0],
              QString::number(made));
    // This form belongs to the target, so its script must go on naming the target's own folder
    // although the map has an entry for that number.
    EXPECT_EQ(ParseActionStr(GetPar(Model().Forms[0].Params, QStringLiteral("onsel"))).Params[0],
              QString::number(kSingleRootID));
}

}  // namespace

namespace {

QByteArray FileBytes(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

TEST_F(RecordImportTest, AWholeImportWritesNothingToTheSource)
{
    MakeBoth(
        [this] {
            SetForm(0, 1, QStringLiteral("People"), kPhotoForm);
            SetForm(1, 30, QStringLiteral("Cars"), {{1, 2, QStringLiteral("Plate")}});
            AddRecord(QStringLiteral("Ann"), "a", true);
        },
        [] { SetForm(0, 1, QStringLiteral("People here"), kPhotoForm); });
    // Taken after MakeBoth has finished with the source, so that a difference can only come from
    // the steps below.
    const QByteArray before = FileBytes(source_);
    ASSERT_TRUE(MatchImportForms(source_));
    ImportForms(source_, 30, true, false, false, false);
    // Two imports follow, and each takes two answers: the first pair serves "recs", the second
    // "root" with the top folder as parent.
    folders_ = {kSingleRootID, kSingleRootID, kSingleRootID, kTopRootID};
    ImportRecords(source_, QStringLiteral("recs"));
    ImportRecords(source_, QStringLiteral("root"));
    zymImportRestoreRelations();
    EXPECT_EQ(FileBytes(source_), before);
}

}  // namespace

namespace {

TEST_F(RecordImportTest, AFailedWriteKeepsNoneOfTheRecordsAndSaysSo)
{
    // SQLite ties a file to its VFS when the file is opened, so the fault layer has to be in place
    // before MakeBoth opens the databases.
    faultvfs::Install();
    MakeBoth(
        [this] {
            SetForm(0, 1, QStringLiteral("People"), kPhotoForm);
            AddRecord(QStringLiteral("Ann"), "a", false);
            AddRecord(QStringLiteral("Bob"), "b", false);
        },
        [] { SetForm(0, 1, QStringLiteral("People here"), kPhotoForm); });
    // The disk fills up once the destination is chosen, after the switch back.
    std::unique_ptr<faultvfs::Armed> full;
    int asked = 0;
    ArmWindowHooks arm = ArmWindowCalls();
    // Takes the place of the fixture's queue, because the fault must start exactly at the second
    // question. Until then reading the source works as usual.
    arm.SelectRoot = [&](int32_t, const QString&) {
        if (++asked == 2)
            full = std::make_unique<faultvfs::Armed>(
                faultvfs::Plan{faultvfs::Op::Write, 0, SQLITE_FULL, false, true, false, false});
        return kSingleRootID;
    };
    InstallArmWindowHooks(arm);
    messages_.clear();
    ImportRecords(source_, QStringLiteral("recs"));
    // Lifts the fault before the checks, which read the folder and open the target again.
    full.reset();
    EXPECT_TRUE(messages_.contains(GetText(2885, 4))) << messages_.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(messages_.contains(ReplaceStar(GetText(2885, 0), QStringLiteral("2"))));
    EXPECT_TRUE(RecordsIn(kSingleRootID).empty());
    // SortedIdSetFind gives -1 for an ID without an entry; records that were not kept must not
    // stay in the map, or a later restore could point links at them.
    EXPECT_EQ(SortedIdSetFind(ImportNow().ImportRecordMap, 6, false), -1);
    // The folder is checked twice: once in the state the import left, and once after the target is
    // opened again from disk.
    OpenDatabase(target_);
    EXPECT_TRUE(RecordsIn(kSingleRootID).empty());
}

}  // namespace

namespace {

TEST_F(RecordImportTest, ALinkListOfASourceFormMovesToItsPairedForm)
{
    int32_t ann = 0;
    int32_t car = 0;
    MakeBoth(
        [&] {
            SetForm(0, 1, QStringLiteral("People"), kPhotoForm);
            SetForm(1, 30, QStringLiteral("Cars"), {{1, 2, QStringLiteral("Plate")}});
            // The car needs no field values, only an ID that Ann can link to.
            car = NewRecord(kSingleRootID, 30, Model().UserIndexNow, true, false, QString(), false).ID;
            ann = AddRecord(QStringLiteral("Ann"), "a", false);
            RecordData r;
            neLoadZqRec(ann, r, true, true);
            // Links are kept in a list for each form, here the one for form 30. In the target that
            // form's partner has the ID 8.
            AddLinkId(r, car, 0, 30);
            r.Changed = true;
            ASSERT_TRUE(SaveRecEl(r, -1));
        },
        [] {
            SetForm(0, 1, QStringLiteral("People here"), kPhotoForm);
            SetForm(1, 8, QStringLiteral("Cars here"), {{1, 2, QStringLiteral("Plate")}});
        });
    ASSERT_TRUE(MatchImportForms(source_));
    // Only the pairing makes form 30 stand for form 8; the forms are matched, not imported, in
    // this test.
    ASSERT_EQ(SortedIdSetFind(ImportNow().ImportFormMap, 30, false), 8);
    // The source folder holds records of both forms: first the cars are taken, then the people.
    folders_ = {kSingleRootID, kSingleRootID, kSingleRootID, kSingleRootID};
    int calls = 0;
    // Receives the form the import proposes and returns the one to take: the first call accepts
    // the proposal, the second asks for form 1. Each import is expected to ask once.
    chooseForm_ = [&calls](int32_t current) { return ++calls == 1 ? current : 1; };
    ImportRecords(source_, QStringLiteral("recs"));
    ImportRecords(source_, QStringLiteral("recs"));
    EXPECT_EQ(calls, 2);
    const int32_t annCopy = SortedIdSetFind(ImportNow().ImportRecordMap, ann, false);
    const int32_t carCopy = SortedIdSetFind(ImportNow().ImportRecordMap, car, false);
    ASSERT_GT(annCopy, 0);
    ASSERT_GT(carCopy, 0);
    zymImportRestoreRelations();
    EXPECT_EQ(Linked(annCopy, 8), carCopy);
    // The list was moved and not duplicated, so nothing is left under the source's form ID.
    EXPECT_EQ(Linked(annCopy, 30), 0);
}

}  // namespace

namespace {

TEST_F(RecordImportTest, ARecordThatCannotBeMadeEndsTheStepWithAMessage)
{
    MakeBoth(
        [this] {
            SetForm(0, 1, QStringLiteral("People"), kPhotoForm);
            AddRecord(QStringLiteral("Ann"), "a", false);
        },
        [] {
            SetForm(0, 1, QStringLiteral("People here"), kPhotoForm);
            // The folder takes records of another form only.
            RootData root;
            LoadRootEl(kSingleRootID, root, 0, true);
            SetPar(root.Params, QStringLiteral("root_rectype"), QStringLiteral("77"));
            SaveRootEl(kSingleRootID, root, true);
        });
    folders_ = {kSingleRootID, kSingleRootID};
    messages_.clear();
    ImportRecords(source_, QStringLiteral("recs"));
    // The very first record cannot be made, so both numbers in the message are 0. The placeholder
    // [*] does not occur inside [*2], so the first replacement leaves the second one intact.
    const QString stop = GetText(2885, 3)
                             .replace(QStringLiteral("[*]"), QStringLiteral("0"))
                             .replace(QStringLiteral("[*2]"), QStringLiteral("0"));
    EXPECT_TRUE(messages_.contains(stop)) << messages_.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(RecordsIn(kSingleRootID).empty());
}

}  // namespace

namespace {

// The source's file IDs name other files here: a file that cannot be copied must not leave
// its record pointing at one of them.
TEST_F(RecordImportTest, AStoredFileThatCannotBeCopiedIsLeftOutAndNamed)
{
    int32_t photo = 0;
    int32_t firstAttachment = 0;
    MakeBoth(
        [&] {
            SetForm(0, 1, QStringLiteral("People"), kPhotoForm);
            const int32_t ann = AddRecord(QStringLiteral("Ann"), "ann's photo", true);
            AddRecord(QStringLiteral("Bob"), "bob's photo", false);
            RecordData r;
            neLoadZqRec(ann, r, true, true);
            photo = GetParLong(zqGetData(r, 2), QStringLiteral("file_id"));
            QString list = zqGetData(r, kFieldAttachments);
            firstAttachment = GetParLong(list, QStringLiteral("file0id"));
            // The import names a missing attachment by the last part of this path, so the message
            // is expected to say notes.txt.
            SetPar(list, QStringLiteral("file0addedfrom"), QStringLiteral("/home/ann/notes.txt"));
            PutFieldData(r, kFieldAttachments, list, -2);
            r.Changed = true;
            ASSERT_TRUE(SaveRecEl(r, -1));
            // Ann's photo and her first attachment are gone from the source file.
            ASSERT_TRUE(ffDeleteEl(photo));
            ASSERT_TRUE(ffDeleteEl(firstAttachment));
        },
        [this] {
            SetForm(0, 1, QStringLiteral("People here"), kPhotoForm);
            // Fills the target with enough stored files for the source's two lost IDs to exist
            // here too, with other contents.
            for (int i = 0; i < 8; ++i)
                StoreBytes("a file of this database");
        });
    // Checks the precondition: if these IDs were free in the target, a wrongly kept reference
    // would go unnoticed.
    ASSERT_EQ(StoredBytes(photo), QByteArray("a file of this database"));
    ASSERT_EQ(StoredBytes(firstAttachment), QByteArray("a file of this database"));
    folders_ = {kSingleRootID, kSingleRootID};
    messages_.clear();
    ImportRecords(source_, QStringLiteral("recs"));
    ASSERT_EQ(messages_.size(), 1);
    // Both records count as imported although two files are missing. The photo is called in1.dat
    // because AddRecord stores Ann's photo before her attachments, which makes it the first file
    // of the test.
    EXPECT_EQ(messages_[0], ReplaceStar(GetText(2885, 0), QStringLiteral("2")) + QStringLiteral("\r\n") +
                                ReplaceStar(GetText(2885, 6), QStringLiteral("2"))
                                    .replace(QStringLiteral("[*2]"), QStringLiteral("notes.txt, in1.dat")))
        << messages_[0].toStdString();
    OpenDatabase(target_);
    const std::vector<RecordData> records = RecordsIn(kSingleRootID);
    ASSERT_EQ(records.size(), 2u);
    RecordData ann = records[0];
    RecordData bob = records[1];
    EXPECT_EQ(zqGetData(ann, 1), QStringLiteral("Ann"));
    // The field is emptied instead of keeping the source's ID, which would show a foreign file
    // here.
    EXPECT_EQ(zqGetData(ann, 2), QString()) << "the photo that did not come over";
    const QString list = zqGetData(ann, kFieldAttachments);
    // The list closes up: the second attachment moves to number 0 and the count drops from 2 to 1.
    EXPECT_EQ(GetParLong(list, QStringLiteral("filen")), 1);
    EXPECT_EQ(StoredBytes(GetParLong(list, QStringLiteral("file0id"))), QByteArray("attachment 1"));
    EXPECT_EQ(StoredBytes(GetParLong(zqGetData(bob, 2), QStringLiteral("file_id"))),
              QByteArray("bob's photo"));
    EXPECT_EQ(ImportTempFiles(), 0);
}

}  // namespace

namespace {

// The source folder's icon whose stored file the source lost is named with the files that
// did not come over.
TEST_F(RecordImportTest, AFolderIconTheSourceCannotGiveIsNamedInTheEndMessage)
{
    MakeBoth(
        [this] {
            SetForm(0, 1, QStringLiteral("People"), kPhotoForm);
            AddRecord(QStringLiteral("Ann"), "a", false);
            const QString bitmap = Path(QStringLiteral("flag.bmp"));
            Bitmap(bitmap);
            AddIconToLibrary(bitmap, QStringLiteral("flag"));
            RootData root;
            LoadRootEl(kSingleRootID, root, 0, true);
            // The folder refers to its icon by library name, and the message is expected to give
            // that same name.
            root.Icon = QStringLiteral("flag");
            ASSERT_TRUE(SaveRootEl(kSingleRootID, root, false));
            // The icon's number is also the ID of its stored file. It is deleted after the folder
            // is saved, so the folder still asks for an icon that is no longer there.
            ASSERT_TRUE(ffDeleteEl(FindIconNumber(QStringLiteral("flag"))));
        },
        [] { SetForm(0, 1, QStringLiteral("People here"), kPhotoForm); });
    folders_ = {kSingleRootID, kSingleRootID};
    messages_.clear();
    ImportRecords(source_, QStringLiteral("recs"));
    EXPECT_EQ(messages_,
              QStringList{ReplaceStar(GetText(2885, 0), QStringLiteral("1")) + QStringLiteral("\r\n") +
                          ReplaceStar(GetText(2885, 6), QStringLiteral("1"))
                              .replace(QStringLiteral("[*2]"), QStringLiteral("flag"))})
        << messages_.join(QLatin1Char('|')).toStdString();
    // A lost icon does not stop the import; Ann still arrives.
    EXPECT_EQ(RecordsIn(kSingleRootID).size(), 1u);
}

// A record the source folder lists but the source file no longer holds is not passed over in
// silence.
TEST_F(RecordImportTest, ARecordTheSourceCannotGiveIsCountedInTheEndMessage)
{
    MakeBoth(
        [this] {
            SetForm(0, 1, QStringLiteral("People"), kPhotoForm);
            AddRecord(QStringLiteral("Ann"), "a", false);
            const int32_t bob = AddRecord(QStringLiteral("Bob"), "b", false);
            // Records are removed by ID in the same way as stored files. The folder was not saved
            // again, so its list still has two entries.
            ASSERT_TRUE(ffDeleteEl(bob));
        },
        [] { SetForm(0, 1, QStringLiteral("People here"), kPhotoForm); });
    folders_ = {kSingleRootID, kSingleRootID};
    messages_.clear();
    ImportRecords(source_, QStringLiteral("recs"));
    // One record came over and one is counted as lost, which together make up the two the folder
    // lists.
    EXPECT_EQ(messages_,
              QStringList{ReplaceStar(GetText(2885, 0), QStringLiteral("1")) + QStringLiteral("\r\n") +
                          ReplaceStar(GetText(2885, 7), QStringLiteral("1"))})
        << messages_.join(QLatin1Char('|')).toStdString();
    std::vector<RecordData> records = RecordsIn(kSingleRootID);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(zqGetData(records[0], 1), QStringLiteral("Ann"));
}

}  // namespace
