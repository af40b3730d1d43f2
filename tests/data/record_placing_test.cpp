#include "relations_fixture.h"

#include "file_checker.h"

#include "data/folder_moves.h"
#include "data/new_records.h"
#include "data/record_op_hooks.h"
#include "data/record_commands.h"
#include "data/record_operations.h"
#include "data/record_relations.h"
#include "engine/records/edit_locks.h"
#include "engine/engine_hooks.h"
#include "engine/engine_notices.h"
#include "engine/report_model/save_report.h"
#include "engine/server_link.h"
#include "startup/product_definition.h"
#include "startup/text_services.h"

#include <QFile>

namespace {

// Sets up the operations without any windows and holds the helpers for looking into folders and
// stored files. The relations fixture below it supplies the forms, FolderOf and folderRecords_,
// which holds the records of the folder made last.
class PlacingTest : public RelationsDbTest {
protected:
    void SetUp() override
    {
        RelationsDbTest::SetUp();
        // Answers as if the record being edited may be left, so no operation stops to ask.
        RecordOpCalls().ConfirmCurrentRecord = [] { return true; };
        RecordOpCalls().ShowRecord = [this](int32_t id) { shownRecords_ << id; };
        RecordOpCalls().AddRecordRow = [](int32_t) {};
        RecordOpCalls().FocusNewRecord = [] {};
        RecordOpCalls().AddRootNode = [](int32_t) {};
        RecordOpCalls().RemoveRootNode = [](int32_t) {};
        RecordOpCalls().SelectRootNode = [](int32_t) {};
        EngineCalls().frSetRoot = [](int32_t, int32_t, bool) {};
        FieldViewListeners().Mute();
        RecordViewListeners().Mute();
        // A title that follows from the ID alone, so tests can work out the expected message:
        // record 12 is called "rec12".
        EngineCalls().GetRecordTitleByID = [](int32_t id) { return QStringLiteral("rec%1").arg(id); };
        // No folder is current at the start; a test that depends on the current folder loads it
        // into RootNow itself.
        Model().RootNow.ID = -1;
    }
    void TearDown() override
    {
        // Lifted first, so that a refusal left armed by a test reaches neither the check below nor
        // the next test.
        SetStorageWriteRefusal(nullptr);
        // Must come before the base class tears down, while the test's file is still in place.
        EXPECT_EQ(CheckFileConsistency().toStdString(), "");
        // Some of the hooks hold a pointer to this test object, so they must be gone before it is.
        ResetRecordOpHooks();
        ResetProductDefinition();
        RelationsDbTest::TearDown();
    }

    // Gives a copy: a test that changes it must write it back with SaveRootEl before the folder
    // itself changes.
    static RootData Folder(int32_t id)
    {
        RootData root;
        LoadRootData(id, root);
        return root;
    }
    // The used entries of the folder's list.
    static std::vector<int32_t> RecordsOf(int32_t id)
    {
        const RootData root = Folder(id);
        // RecordIDs can be longer than the number of records in use; the smaller of the two sizes
        // keeps the range inside the list in either case.
        return {root.RecordIDs.begin(),
                root.RecordIDs.begin() + std::min<size_t>(root.RecordIDs.size(), root.RecordCount)};
    }
    // Makes a record without a window; the test of a cancelled window passes two of the flags the
    // other way round. The leading :: names the free function, whatever members of that name the
    // fixture inherits. When no record could be made, the ID of the result is 0 or less.
    RecordData Make(int32_t folder, const QString& presets = QString(), int32_t form = kPeople)
    {
        return ::NewRecord(folder, form, 0, true, true, presets, false);
    }
    int32_t StoredFile(const QByteArray& content)
    {
        // The running number gives each file a name of its own within the test's folder.
        const QString path = dir_.filePath(QStringLiteral("f%1.txt").arg(++files_));
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(content);
        f.close();
        // Goes in as 0 and comes back as the ID of the stored file.
        int32_t id = 0;
        ffOutFile(id, path);
        return id;
    }
    // The file refuses the n-th record write from now on (counted from 1), and only that one.
    void RefuseRecordWrite(int n)
    {
        SetStorageWriteRefusal(
            [n, seen = 0](int32_t, int32_t tag) mutable { return tag == kRecordTag && ++seen == n; });
    }
    // The stored files the file holds.
    static std::vector<int32_t> StoredFiles()
    {
        // Element IDs run from 1 to n - 1. They are collected in ascending order, so lists taken
        // before and after an operation can be compared directly.
        int32_t n = 0;
        ffProGetElN(n);
        std::vector<int32_t> files;
        for (int32_t id = 1; id < n; ++id) {
            int32_t tag = 0;
            ffProGetElType(id, tag);
            if (tag == kStoredFileTag || tag == kStoredFileTag2)
                files.push_back(id);
        }
        return files;
    }
    QList<int32_t> shownRecords_;
    int files_ = 0;
};

// CanAddRecords judges the folder data it is handed, so the cases need no folder in the file, and
// a count near the limit can simply be written down.
TEST_F(PlacingTest, WhereRecordsMayBeAdded)
{
    struct Case {
        const char* name;
        int32_t folderID;
        QString params;
        int32_t records;
        int32_t n;
        bool quiet;
        bool allowed;
        QString message;
    };
    // The limit is 2000000 records: 1999999 and one more just fits, while two more would make
    // 2000001.
    const QString full = ReplaceStar(GetText(800, 0), 2000000.0);
    QString noRecords;
    SetPar(noRecords, "root_content_type", "2");
    // Quiet silences the message about a full folder, but not the one about the top folder, which
    // is told in both cases.
    const std::vector<Case> cases = {
        {"the top folder", kTopRootID, QString(), 0, 1, false, false, GetText(557, 0)},
        {"the top folder, quietly", kTopRootID, QString(), 0, 1, true, false, GetText(557, 0)},
        {"a folder for pages only", 50, noRecords, 0, 1, false, false, GetText(2397, 0)},
        {"one place left", 50, QString(), 1999999, 1, false, true, QString()},
        {"two records for one place", 50, QString(), 1999999, 2, false, false, full},
        {"two records for one place, quietly", 50, QString(), 1999999, 2, true, false, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages_.clear();
        RootData root;
        root.ID = c.folderID;
        root.Params = c.params;
        root.RecordCount = c.records;
        EXPECT_EQ(CanAddRecords(root, c.n, c.quiet, true), c.allowed);
        EXPECT_EQ(messages_, c.message.isEmpty() ? QStringList() : QStringList{c.message});
    }
}

TEST_F(PlacingTest, TheProductsRecordLimitIsToldAlsoQuietly)
{
    // A reference to the live settings, so the limits hold at once; TearDown resets them.
    QString& product = Product().EngineSettings;
    SetPar(product, "max_rec_limit", "1");
    SetPar(product, "max_rec_limit_n", "10");
    SetPar(product, "max_rec_limit_text", "At most {REC_LIMIT} records.");
    RootData root;
    root.ID = 50;
    root.RecordCount = 10;
    // Ten records and one more would make 11, over the limit of 10. The message comes although
    // quiet is set, with the limit put in for {REC_LIMIT}.
    EXPECT_FALSE(CanAddRecords(root, 1, true, true));
    EXPECT_EQ(messages_, QStringList{"At most 10 records."});
    // Nine and one more reach the limit exactly, which is still allowed.
    root.RecordCount = 9;
    EXPECT_TRUE(CanAddRecords(root, 1, true, true));
}

TEST_F(PlacingTest, ANewRecordIsInItsFolderAndInTheFile)
{
    const int32_t folder = FolderOf({"Ann"});
    const RecordData r = Make(folder);
    ASSERT_GT(r.ID, 0);
    EXPECT_TRUE(NewRecordModule().NewRecordDone);
    EXPECT_EQ(RecordsOf(folder), (std::vector<int32_t>{folderRecords_[0], r.ID}));
    // Read back by its ID, so the form and the stamps checked are those of the record as it was
    // stored.
    RecordData stored = Load(r.ID);
    EXPECT_EQ(stored.FormID, kPeople);
    EXPECT_EQ(zqGetData(stored, kFieldCreatedBy), QStringLiteral("20"));
    EXPECT_EQ(zqGetData(stored, kFieldOwner), QStringLiteral("20"));
    // The answer is a place counted from 0. It is 0 both for the first record and for one that the
    // folder does not list, so 0 alone does not prove that the record is there.
    EXPECT_EQ(FindRecordInRoot(r.ID, Folder(folder)), 1);
    EXPECT_EQ(FindRecordInRoot(folderRecords_[0], Folder(folder)), 0);
    EXPECT_EQ(FindRecordInRoot(9999, Folder(folder)), 0);
}

// A client writes no record itself: it asks the server through the link and takes the record
// the server answered with, or none when the server made none.
TEST_F(PlacingTest, AClientsNewRecordIsTheOneTheServerMade)
{
    const int32_t folder = FolderOf({"Ann"});
    const std::vector<int32_t> before = RecordsOf(folder);
    const QChar sep(8);
    // The request is one text with its parts set apart by character 8: the command, the folder,
    // the form, a flag written as "True", and the presets. The test compares it whole, so the
    // order of the parts counts.
    const QString request = QStringLiteral("new_record") + sep + QString::number(folder) + sep +
                            QString::number(kPeople) + sep + QStringLiteral("True") + sep +
                            QStringLiteral("x");
    for (const bool made : {true, false}) {
        SCOPED_TRACE(made ? "made" : "refused");
        QStringList asked;
        ServerLink link;
        // Its answer decides which way it goes: true makes the client fetch AnsweredRecord, false
        // leaves it with ID 0.
        link.RequestAction = [&asked, made](const QString& text) {
            asked << text;
            return made;
        };
        link.AnsweredRecord = [] {
            RecordData r;
            r.ID = 4242;
            r.FormID = kPeople;
            return r;
        };
        OpenServerLink(link);
        Model().NetMode = kNetClient;
        const RecordData r = Make(folder, QStringLiteral("x"));
        // Back to working alone before anything is checked, because the folder is read below and
        // TearDown examines the file.
        Model().NetMode = kNetStandAlone;
        CloseServerLink();
        EXPECT_EQ(asked, QStringList{request});
        EXPECT_EQ(r.ID, made ? 4242 : 0);
        EXPECT_EQ(NewRecordModule().NewRecordDone, made);
        // The list is the same even when a record was made: entering it in the folder is the
        // server's business, not the client's.
        EXPECT_EQ(RecordsOf(folder), before);
    }
}

TEST_F(PlacingTest, NewRecordValuesFromDefaultsListsPresetsAndNumbers)
{
    // A reference to the form in the model, so the elements added below apply to the records made
    // afterwards.
    FormDef& form = FormOf(kPeople);
    ElementDef combo;
    combo.ID = 20;
    combo.Kind = 4;
    SetPar(combo.Params, "liststr", "Red\r\nBlue");
    // A copy of the first combo, with its own ID and a list of just one line.
    ElementDef single = combo;
    single.ID = 21;
    SetPar(single.Params, "liststr", "Red");
    ElementDef number;
    number.ID = 22;
    number.Kind = 3;
    SetPar(number.Params, "doing", "5");
    // Holds the last number given out, so the next record gets 42.
    SetPar(number.Params, "rec_uid", "41");
    for (const ElementDef& e : {combo, single, number})
        form.Elements.push_back(e);
    // The count is kept apart from the list and must follow it, or the new elements would not be
    // seen.
    form.ElementCount = static_cast<int16_t>(form.Elements.size());
    const int32_t folder = FolderOf({});

    RecordData a = Load(Make(folder).ID);
    // A combo with several lines starts with its first one, while a list of a single line leaves
    // the field empty. The number goes from 41 to 42.
    EXPECT_EQ(zqGetData(a, 20), QStringLiteral("Red"));
    EXPECT_EQ(zqGetData(a, 21), QString());
    EXPECT_EQ(zqGetData(a, 22), QStringLiteral("42"));
    RecordData b = Load(Make(folder).ID);
    EXPECT_EQ(zqGetData(b, 22), QStringLiteral("43"));
    // The form remembers the number just given. The number element was added last, so back() finds
    // it.
    EXPECT_EQ(GetPar(FormOf(kPeople).Elements.back().Params, QStringLiteral("rec_uid")),
              QStringLiteral("43"));

    QString presets;
    // A preset is named "el" and the field's ID, here field 1 for the name, and its value is
    // encoded.
    SetPar(presets, "el1", EncodeText(QStringLiteral("Zoe")));
    RecordData c = Load(Make(folder, presets).ID);
    EXPECT_EQ(zqGetData(c, kName), QStringLiteral("Zoe"));
    // A record made with presets draws no number of its own, so the field stays empty.
    EXPECT_EQ(zqGetData(c, 22), QString());

    // A default of the form wins over the combo's first line.
    FormDef& again = FormOf(kPeople);
    // The defaults are two lists side by side: the text at a place belongs to the field ID at the
    // same place, and ListCount says how many are in use.
    again.ListCount = 1;
    again.ListIDs = {20};
    again.ListTexts = {QStringLiteral("Blue")};
    RecordData d = Load(Make(folder).ID);
    EXPECT_EQ(zqGetData(d, 20), QStringLiteral("Blue"));
}

TEST_F(PlacingTest, AFolderForOneFormRefusesOthers)
{
    QString only;
    SetPar(only, "root_rectype", QString::number(kTeams));
    const int32_t folder = NewFolder(only);
    // The folder is entered in the top folder's list by hand: it takes the first unused place and
    // the count goes up by one.
    RootData top = Folder(kTopRootID);
    top.SubRootID[static_cast<size_t>(top.SubRootCount++)] = folder;
    SaveRootEl(kTopRootID, top, true);
    EXPECT_EQ(Make(folder).ID, 0);
    // The message names the form that the folder does accept, not the one refused.
    EXPECT_EQ(messages_, QStringList{ReplaceStar(GetText(3065, 1), FormOf(kTeams).Name)});
    EXPECT_GT(Make(folder, QString(), kTeams).ID, 0);
}

TEST_F(PlacingTest, TheFirstRecordChoosesATableStyleOfItsForm)
{
    DatabaseDef& db = Model().DatabaseNow;
    db.TableStyleCount = 3;
    SetPar(db.TableStyles[0], "ts_id", "4");
    SetPar(db.TableStyles[0], "ts_form_id", QString::number(kTeams));
    SetPar(db.TableStyles[1], "ts_id", "5");
    SetPar(db.TableStyles[1], "ts_form_id", QString::number(kPeople));
    SetPar(db.TableStyles[2], "ts_id", "6");
    SetPar(db.TableStyles[2], "ts_form_id", QString::number(kPeople));
    const int32_t folder = FolderOf({});
    RootData root = Folder(folder);
    // Style 4 belongs to the other form. When the first record of this form arrives, the folder
    // changes to style 5, the first in the list for its form, and not to 6, which would fit as
    // well.
    root.TableStyleID = 4;
    SaveRootEl(folder, root, true);
    Make(folder);
    EXPECT_EQ(Folder(folder).TableStyleID, 5);
}

TEST_F(PlacingTest, NoElementMeansNoRecordAndTheUserIsTold)
{
    const int32_t folder = FolderOf({"Ann"});
    // Loaded while the file is open, as the folder cannot be read once it is closed.
    LoadRootData(folder, Model().RootNow);
    // With the file closed no element can be made for the record, which is the failure wanted
    // here.
    ffClose();
    const RecordData r = Make(folder);
    EXPECT_LE(r.ID, 0);
    EXPECT_FALSE(NewRecordModule().NewRecordDone);
    EXPECT_TRUE(messages_.contains(GetText(2599, 0)));
    int32_t layout = 0, count = 0, status = 0;
    // Opened again so that the folder can be read below and TearDown can check the file.
    ffOpen(path_, layout, count, status);
    EXPECT_EQ(RecordsOf(folder).size(), 1u);
}

TEST_F(PlacingTest, ARecordCancelledInItsWindowIsGoneAgain)
{
    const int32_t folder = FolderOf({"Ann"});
    int32_t offered = 0;
    // The window gets a record that already has an element in the file, which is why offered is
    // above 0. Answering true here makes NewRecord take the record back and return ID -1.
    RecordOpCalls().ShowNewRecordWindow = [&](RecordData& r) {
        offered = r.ID;
        return true;
    };
    const RecordData r = ::NewRecord(folder, kPeople, 0, true, false, QString(), true);
    EXPECT_EQ(r.ID, -1);
    ASSERT_GT(offered, 0);
    EXPECT_EQ(RecordsOf(folder), std::vector<int32_t>{folderRecords_[0]});
    int32_t tag = 0;
    ffProGetElType(offered, tag);
    // Tag 0 marks a free element: the record was removed from the file, not just from the folder's
    // list.
    EXPECT_EQ(tag, 0);
}

TEST_F(PlacingTest, RecordsOfTwoFoldersMoveInTwoBatches)
{
    const int32_t a = FolderOf({"a1", "a2"});
    const std::vector<int32_t> inA = folderRecords_;
    const int32_t b = FolderOf({"b1"});
    const std::vector<int32_t> inB = folderRecords_;
    const int32_t target = FolderOf({"t1"});
    // The records come from both folders, and those of the first are not in its order; neither may
    // matter.
    std::vector<int32_t> ids = {inA[1], inA[0], inB[0]};
    // With -1 no single source folder is given, so each record's own folder has to be found.
    int32_t source = -1;
    ASSERT_TRUE(MoveRecords(ids, 3, target, -1, source));
    EXPECT_TRUE(RecordsOf(a).empty());
    EXPECT_TRUE(RecordsOf(b).empty());
    // Three records arrive beside the one that was there.
    EXPECT_EQ(RecordsOf(target).size(), 4u);
    RecordData moved = Load(inB[0]);
    EXPECT_EQ(zqGetData(moved, kFieldMovedFrom), QString::number(b));

    // Moved once more, only the latest folder it left is kept.
    std::vector<int32_t> again = {inB[0]};
    int32_t from = target;
    ASSERT_TRUE(MoveRecords(again, 1, a, -1, from));
    moved = Load(inB[0]);
    // The first move had stored folder b here. The second overwrites it with the folder just left,
    // so the field holds one folder ID and not a history.
    EXPECT_EQ(zqGetData(moved, kFieldMovedFrom), QString::number(target));
    EXPECT_EQ(moved.RootID, a);
}

TEST_F(PlacingTest, MovesThatChangeNothingOrMayNotBe)
{
    const int32_t a = FolderOf({"a1"});
    const std::vector<int32_t> inA = folderRecords_;
    QString only;
    SetPar(only, "root_rectype", QString::number(kTeams));
    const int32_t teamsOnly = FolderOf({});
    RootData t = Folder(teamsOnly);
    // The folder is limited to the other form only after it was made, so the change has to be
    // saved before the move looks at it.
    t.Params = only;
    SaveRootEl(teamsOnly, t, true);
    std::vector<int32_t> ids = inA;
    int32_t source = a;
    // Moving into the folder where the records already are does nothing and says nothing: the
    // single message below comes from the next call.
    EXPECT_FALSE(MoveRecords(ids, 1, a, -1, source));
    EXPECT_FALSE(MoveRecords(ids, 1, teamsOnly, -1, source));
    EXPECT_EQ(messages_, QStringList{ReplaceStar(GetText(3065, 0), QStringLiteral("rec%1").arg(inA[0]))});
    // A record the source does not list moves nowhere.
    const int32_t other = FolderOf({"o1"});
    std::vector<int32_t> stranger = folderRecords_;
    EXPECT_FALSE(MoveRecords(stranger, 1, teamsOnly, -1, source));
    // Neither the folder named as the source nor the one that really holds the record has lost
    // anything.
    EXPECT_EQ(RecordsOf(a), inA);
    EXPECT_EQ(RecordsOf(other), stranger);
}

TEST_F(PlacingTest, NewFoldersAndTheirPaths)
{
    QString name = QStringLiteral("Letters");
    QString icon = QStringLiteral("<ico>root");
    bool noShow = true;
    const int32_t letters = NewRoot(kTopRootID, 0, 0, name, noShow, icon);
    ASSERT_GT(letters, 0);
    QString sub = QStringLiteral("2026");
    const int32_t year = NewRoot(letters, 0, 0, sub, noShow, icon);
    ASSERT_GT(year, 0);
    EXPECT_EQ(Folder(year).ParentID, letters);
    // A path lists the folders below the top one, each followed by a backslash, and leaves the top
    // folder out. Asked for itself, the top folder gives its plain name, and an unknown ID gives
    // an empty text.
    EXPECT_EQ(GetRootPath(year, false), QStringLiteral("Letters\\2026\\"));
    EXPECT_EQ(GetRootPath(kTopRootID, false), QStringLiteral("Root"));
    EXPECT_EQ(GetRootPath(999, false), QString());
    // This name stands for a folder not named yet; NewRoot stores the program's own default name
    // instead.
    QString placeholder = QStringLiteral("N-N-M");
    const int32_t unnamed = NewRoot(letters, 0, 0, placeholder, noShow, icon);
    EXPECT_EQ(Folder(unnamed).Name, GetText(12, 0));
}

TEST_F(PlacingTest, FoldersMoveButNeverIntoThemselves)
{
    QString icon;
    bool noShow = true;
    QString n1 = "one", n2 = "two", n3 = "three", nc = "child";
    const int32_t one = NewRoot(kTopRootID, 0, 0, n1, noShow, icon);
    const int32_t two = NewRoot(kTopRootID, 0, 0, n2, noShow, icon);
    const int32_t three = NewRoot(kTopRootID, 0, 0, n3, noShow, icon);
    int32_t child = NewRoot(one, 0, 0, nc, noShow, icon);
    int32_t moving = one;
    // The target lies inside the folder to be moved, so the move would cut both off from the tree.
    // It is refused with a message and the parent stays as it was.
    EXPECT_FALSE(MoveRoot(moving, child, -1, -1));
    EXPECT_EQ(messages_, QStringList{GetText(610, 0)});
    EXPECT_EQ(Folder(child).ParentID, one);

    // Within its parent: from before "two" to the place before "three".
    const RootData top = Folder(kTopRootID);
    // Looks only through the entries in use and gives -1 when the folder is not among them.
    const auto indexOf = [](const RootData& r, int32_t id) {
        for (int32_t s = 0; s < r.SubRootCount; ++s)
            if (r.SubRootID[static_cast<size_t>(s)] == id)
                return s;
        return -1;
    };
    const int32_t at = indexOf(top, one);
    int32_t parent = kTopRootID;
    // The place is counted while "one" is still in the list. If "one" is at 1, then "two" is at 2
    // and "three" at 3; asking for 3 puts "one" before "three", and since its old place closes up
    // it ends at 2.
    ASSERT_TRUE(MoveRoot(moving, parent, static_cast<int16_t>(at + 2), -1));
    const RootData after = Folder(kTopRootID);
    EXPECT_EQ(indexOf(after, two), at);
    EXPECT_EQ(indexOf(after, one), at + 1);
    EXPECT_EQ(indexOf(after, three), at + 2);

    int32_t target = two;
    ASSERT_TRUE(MoveRoot(child, target, -1, -1));
    EXPECT_EQ(Folder(child).ParentID, two);
    // Moving to another parent changes both sides: the child names its new parent, and the old one
    // no longer lists it.
    EXPECT_EQ(Folder(one).SubRootCount, 0);
}

TEST_F(PlacingTest, AFolderIsDeletedOnlyWhenAllOfItMayGo)
{
    QString icon;
    bool noShow = true;
    QString n1 = "outer", n2 = "inner";
    const int32_t outer = NewRoot(kTopRootID, 0, 0, n1, noShow, icon);
    const int32_t inner = NewRoot(outer, 0, 0, n2, noShow, icon);
    const int32_t a = Make(outer).ID;
    const int32_t b = Make(inner).ID;
    // A record of the inner folder that another user is editing.
    AddEditLock(99, b);
    EXPECT_FALSE(DeleteRoot(outer));
    EXPECT_TRUE(messages_.contains(GetText(3980, 1)));
    // The whole tree has to be checked before the first deletion; otherwise record a, which nobody
    // has locked, would be gone by now.
    EXPECT_EQ(RecordsOf(outer), std::vector<int32_t>{a});
    EXPECT_EQ(Folder(outer).SubRootCount, 1);

    RemoveEditLock(b);
    EXPECT_TRUE(DeleteRoot(outer));
    int32_t tag = 0;
    for (const int32_t gone : {outer, inner, a, b}) {
        ffProGetElType(gone, tag);
        // With the lock removed, both folders and both records leave the file as well as the
        // lists.
        EXPECT_EQ(tag, 0) << gone;
    }
}

TEST_F(PlacingTest, TheRecycleBinIsEmptiedAndKept)
{
    const int32_t bin = Model().DatabaseNow.RecycleRootID;
    Make(bin);
    Make(bin);
    // False says that the folder is still there, not that nothing happened: the records in the bin
    // are gone.
    EXPECT_FALSE(DeleteRoot(bin));
    EXPECT_TRUE(RecordsOf(bin).empty());
    int32_t tag = 0;
    ffProGetElType(bin, tag);
    EXPECT_EQ(tag, kRootTag);

    // A tree holding the bin is not deleted at all, and not tried again and again.
    const int32_t folder = FolderOf({"kept"});
    // The bin lies below the top folder, so this deletion is turned down before it touches
    // anything, and even the record in an ordinary folder stays.
    EXPECT_FALSE(DeleteRoot(kTopRootID));
    EXPECT_EQ(RecordsOf(folder).size(), 1u);
    EXPECT_EQ(Folder(kTopRootID).SubRootCount, 3);
}

TEST_F(PlacingTest, ARecordMadeForAnotherUserCarriesThatUsersStamps)
{
    UserDef other;
    other.ID = 30;
    other.GroupID = 2;
    other.GroupIndex = 0;
    Model().Users.push_back(other);
    // Set by hand together with the list, so that the second user counts as present.
    Model().UserCount = 2;
    const int32_t folder = FolderOf({});
    // The third argument is a place in the list of users, not a user ID: 1 means the second user,
    // whose ID is 30.
    RecordData r = Load(::NewRecord(folder, kPeople, 1, true, true, QString(), false).ID);
    EXPECT_EQ(zqGetData(r, kFieldCreatedBy), QStringLiteral("30"));
    EXPECT_EQ(zqGetData(r, kFieldUpdatedBy), QStringLiteral("30"));
}

TEST_F(PlacingTest, ClonesGetTheirOwnFilesAndNumbers)
{
    FormDef& form = FormOf(kPeople);
    ElementDef number;
    number.ID = 22;
    number.Kind = 3;
    SetPar(number.Params, "doing", "5");
    // The source takes number 8, so the clone must get 9 and not a copy of the 8.
    SetPar(number.Params, "rec_uid", "7");
    form.Elements.push_back(number);
    form.ElementCount++;
    const int32_t folder = FolderOf({});
    RecordData source = Load(Make(folder).ID);
    const int32_t picture = StoredFile("pic");
    QString pictureValue;
    SetPar(pictureValue, "file_id", QString::number(picture));
    SetPar(pictureValue, "file_addedfrom", "/photos/p.png");
    QString attachments;
    // "filen" holds the number of attachments, and the entries are numbered from 0.
    SetPar(attachments, "filen", "2");
    SetPar(attachments, "file0id", QString::number(StoredFile("one")));
    SetPar(attachments, "file0addedfrom", "/docs/one.txt");
    SetPar(attachments, "file1id", QString::number(StoredFile("two")));
    PutFieldData(source, 4, pictureValue, -2);
    PutFieldData(source, kFieldAttachments, attachments, -2);
    WriteRecordBody(source);
    // Forgets the records held in memory, so that the clone is made from what was just written to
    // the file.
    RecordStoreModule() = RecordStoreState{};

    std::vector<int32_t> ids = {source.ID};
    ASSERT_TRUE(CloneRecords(1, ids, folder, -1, true, false));
    const std::vector<int32_t> listed = RecordsOf(folder);
    ASSERT_EQ(listed.size(), 2u);
    RecordData clone = Load(listed[1]);
    EXPECT_EQ(LastCloneID(), clone.ID);
    const QString copiedPicture = zqGetData(clone, 4);
    const QString copiedList = zqGetData(clone, kFieldAttachments);
    // The copies in the clone must be stored files of their own; if they shared an ID with the
    // source, deleting one record would take the file from the other.
    QList<int32_t> copies = {GetParLong(copiedPicture, "file_id"), GetParLong(copiedList, "file0id"),
                             GetParLong(copiedList, "file1id")};
    for (int32_t id : copies) {
        EXPECT_GT(id, 0);
        EXPECT_NE(id, picture);
    }
    EXPECT_NE(copies[1], GetParLong(attachments, "file0id"));
    EXPECT_EQ(GetPar(copiedPicture, "file_addedfrom"), QStringLiteral("/photos/p.png"));
    EXPECT_EQ(GetPar(copiedList, "file0addedfrom"), QStringLiteral("/docs/one.txt"));
    QByteArray content;
    // The content shows that the second attachment was really copied, and that it was not mixed up
    // with the first.
    ASSERT_TRUE(StorageReadStoredFile(copies[2], content));
    EXPECT_EQ(content, QByteArray("two"));
    EXPECT_EQ(zqGetData(clone, 22), QStringLiteral("9"));
}

// A stored file that could not be copied once gave the clone file_id 0: the clone named no
// file and the picture was lost without a word.
TEST_F(PlacingTest, AStoredFileThatCannotBeCopiedLeavesTheCloneUnmade)
{
    const int32_t folder = FolderOf({});
    RecordData source = Load(Make(folder).ID);
    const int32_t picture = StoredFile("pic");
    QString damaged;
    // No stored file has this ID, so copying it must fail.
    SetPar(damaged, "file_id", QString::number(picture + 100));
    SetPar(damaged, "file_addedfrom", "/photos/p.png");
    QString good;
    SetPar(good, "file_id", QString::number(picture));
    struct Case {
        const char* name;
        int32_t field;
        QString value;
    };
    QString attachments;
    SetPar(attachments, "filen", "2");
    // The first attachment is good and only the second is missing, so the failure comes after a
    // copy was already made.
    SetPar(attachments, "file0id", QString::number(picture));
    SetPar(attachments, "file1id", QString::number(picture + 100));
    const Case cases[] = {{"picture", 4, damaged}, {"second attachment", kFieldAttachments, attachments}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PutFieldData(source, c.field, c.value, -2);
        WriteRecordBody(source);
        RecordStoreModule() = RecordStoreState{};
        std::vector<int32_t> ids = {source.ID};
        CloneRecords(1, ids, folder, -1, true, false);
        // The folder still lists the source alone: one file that cannot be copied is enough to
        // give up the clone.
        EXPECT_EQ(RecordsOf(folder), std::vector<int32_t>{source.ID});
        // The source as it was, so that the file checks out at the end.
        PutFieldData(source, c.field, c.field == 4 ? good : QString(), -2);
        WriteRecordBody(source);
        RecordStoreModule() = RecordStoreState{};
    }
}

// The file refuses one record write: the new record, clone or move stops at that record and
// says so; what came before it is done, nothing after it, and the file agrees with itself
// (checked at the end of every test).
TEST_F(PlacingTest, ARefusedNewRecordIsNowhere)
{
    const int32_t folder = FolderOf({"Ann"});
    int32_t elements = 0;
    // The element count marks where new IDs begin, so an element left over from the refused record
    // would be found from here on.
    ffProGetElN(elements);
    const int32_t failed = FailedSaveCount();
    // Set only now, since the records made by FolderOf are record writes too and would have used
    // up the refusal.
    RefuseRecordWrite(1);
    const RecordData r = Make(folder);
    EXPECT_EQ(r.ID, 0);
    // The counter may already stand above 0, so only its increase by one is checked.
    EXPECT_EQ(FailedSaveCount(), failed + 1);
    EXPECT_EQ(RecordsOf(folder), folderRecords_);
    // The element made for it is gone again.
    for (int32_t id = elements; id < elements + 2; ++id) {
        int32_t tag = 0;
        ffProGetElType(id, tag);
        EXPECT_NE(tag, kRecordTag) << id;
    }
}

TEST_F(PlacingTest, ACloneRefusedByTheFileStopsTheClonesThere)
{
    const int32_t folder = FolderOf({"Ann", "Bob", "Cy"});
    std::vector<int32_t> ids = folderRecords_;
    const int32_t failed = FailedSaveCount();
    // Ann's clone is written, Bob's is refused, and Cy's is not tried although that write would
    // pass. Three records and one clone make the 4 expected below.
    RefuseRecordWrite(2);
    CloneRecords(3, ids, folder, -1, true, false);
    EXPECT_EQ(FailedSaveCount(), failed + 1);
    const std::vector<int32_t> listed = RecordsOf(folder);
    ASSERT_EQ(listed.size(), 4u) << "the first clone only";
    RecordData clone = Load(listed[3]);
    EXPECT_EQ(zqGetData(clone, kName), QStringLiteral("Ann"));
    // Still names the clone that was made, not the one that failed.
    EXPECT_EQ(LastCloneID(), listed[3]);
}

TEST_F(PlacingTest, AMoveRefusedByTheFileStopsAtThatRecord)
{
    const int32_t from = FolderOf({"Ann", "Bob", "Cy"});
    const std::vector<int32_t> inFrom = folderRecords_;
    const int32_t to = FolderOf({});
    std::vector<int32_t> ids = inFrom;
    int32_t source = from;
    const int32_t failed = FailedSaveCount();
    // The first record moves, the second is refused, and the third stays where it is without being
    // tried.
    RefuseRecordWrite(2);
    EXPECT_FALSE(MoveRecords(ids, 3, to, -1, source));
    EXPECT_EQ(FailedSaveCount(), failed + 1);
    EXPECT_EQ(RecordsOf(to), std::vector<int32_t>{inFrom[0]});
    EXPECT_EQ(RecordsOf(from), (std::vector<int32_t>{inFrom[1], inFrom[2]}));
    // Drops the copies in memory, so that the checks below see what the file holds.
    ResetRecordStore();
    EXPECT_EQ(Load(inFrom[0]).RootID, to);
    RecordData stayed = Load(inFrom[1]);
    EXPECT_EQ(stayed.RootID, from);
    // The refused record must not carry the note of a move that did not take place.
    EXPECT_TRUE(zqGetData(stayed, kFieldMovedFrom).isEmpty());
}

// A clone that could not be made once left its ID in the records it linked to and the copies
// of its first files in the file.
TEST_F(PlacingTest, AnUnmadeCloneLeavesNoLinksAndNoFileCopiesBehind)
{
    const int32_t folder = FolderOf({"Ann"});
    const int32_t person = folderRecords_[0];
    FolderOf({"Red", "Blue"}, kTeams);
    const std::vector<int32_t> teams = folderRecords_;
    StoreLinks(person, teams);
    const int32_t one = StoredFile("one");
    const int32_t two = StoredFile("two");
    struct Case {
        const char* name;
        int32_t secondFile;  // the second attachment
        bool refuseTheRecord;
    };
    // The clone fails at two different points. In the first case both attachments can be copied
    // and the record itself is refused; in the second the first attachment can be copied and the
    // next cannot.
    const Case cases[] = {{"the clone's record write is refused", two, true},
                          {"its second attachment cannot be copied", two + 100, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordData source = Load(person);
        QString attachments;
        SetPar(attachments, "filen", "2");
        SetPar(attachments, "file0id", QString::number(one));
        SetPar(attachments, "file1id", QString::number(c.secondFile));
        PutFieldData(source, kFieldAttachments, attachments, -2);
        WriteRecordBody(source);
        ResetRecordStore();
        // Taken after the source is written and before the clone is tried, so any difference later
        // is a copy left behind.
        const std::vector<int32_t> files = StoredFiles();
        if (c.refuseTheRecord)
            RefuseRecordWrite(1);
        std::vector<int32_t> ids = {person};
        CloneRecords(1, ids, folder, -1, true, true);
        SetStorageWriteRefusal(nullptr);
        EXPECT_EQ(RecordsOf(folder), std::vector<int32_t>{person});
        EXPECT_EQ(StoredFiles(), files) << "a copy of the first attachment stayed";
        // Makes the teams come from the file, where a link back to the failed clone would show.
        ResetRecordStore();
        for (const int32_t team : teams) {
            RecordData t = Load(team);
            int32_t count = 0;
            std::vector<int32_t> back;
            GetLinkIds(t, 1, kPeople, count, back, 0);
            // The list may be longer than the number of links found, so it is cut to that number;
            // a negative count is taken as 0.
            back.resize(static_cast<size_t>(std::max(count, 0)));
            EXPECT_EQ(back, std::vector<int32_t>{person}) << team;
        }
    }
    // The source as the checker expects it: naming only files that are there.
    RecordData source = Load(person);
    PutFieldData(source, kFieldAttachments, QString(), -2);
    WriteRecordBody(source);
    ResetRecordStore();
}

TEST_F(PlacingTest, ClonedLinksReachBackOnlyWhenAsked)
{
    const int32_t folder = FolderOf({"Ann"});
    const int32_t person = folderRecords_[0];
    FolderOf({"Red", "Blue", "Green"}, kTeams);
    const std::vector<int32_t> teams = folderRecords_;
    StoreLinks(person, teams);
    // Relation 0 too: its number and form come from the field ID.
    StoreLinks(person, {teams[0]}, 0);

    std::vector<int32_t> ids = {person};
    // The last argument decides about links. With false the clone has none, and Red still links
    // back to the one person it had before.
    ASSERT_TRUE(CloneRecords(1, ids, folder, -1, true, false));
    RecordData plain = Load(RecordsOf(folder).back());
    EXPECT_TRUE(zqGetData(plain, LinkFieldID(1, kTeams)).isEmpty());
    RecordData red = Load(teams[0]);
    int32_t count = 0;
    std::vector<int32_t> back;
    GetLinkIds(red, 1, kPeople, count, back, 0);
    EXPECT_EQ(count, 1);

    ASSERT_TRUE(CloneRecords(1, ids, folder, -1, true, true));
    const int32_t clone = RecordsOf(folder).back();
    RecordData linked = Load(clone);
    GetLinkIds(linked, 1, kTeams, count, back, 0);
    EXPECT_EQ(count, 3);
    for (const int32_t team : teams) {
        RecordData t = Load(team);
        // GetLinkIds gives the place of the record asked for, so 0 or more means that the clone is
        // among the team's links.
        EXPECT_GE(GetLinkIds(t, 1, kPeople, count, back, clone), 0) << team;
    }
    RecordData redAgain = Load(teams[0]);
    EXPECT_GE(GetLinkIds(redAgain, 0, kPeople, count, back, clone), 0);
    // In relation 0 the source was linked to Red alone, so the clone has one link there against
    // three in relation 1.
    GetLinkIds(linked, 0, kTeams, count, back, 0);
    EXPECT_EQ(count, 1);
}

}  // namespace

namespace {

TEST_F(PlacingTest, EmptyingTheRecycleBinAsksAndKeepsTheBin)
{
    const int32_t bin = Model().DatabaseNow.RecycleRootID;
    Make(bin);
    QString icon;
    bool noShow = true;
    QString name = QStringLiteral("old");
    const int32_t below = NewRoot(bin, 0, 0, name, noShow, icon);
    Make(below);
    // The command works on the current folder, so the bin has to be the one loaded here.
    LoadRootData(bin, Model().RootNow);
    // Notes the question and answers yes, so the deletion goes ahead without a window.
    MessageBoxes().Show = [this](const QString& text, int32_t, const QString&) {
        messages_ << text;
        return static_cast<int32_t>(kMsgYes);
    };
    EmptyRecycleBin();
    // One question covers the whole bin, including the folder below it and that folder's record.
    EXPECT_EQ(messages_, QStringList{GetText(551, 0)});
    EXPECT_TRUE(RecordsOf(bin).empty());
    EXPECT_EQ(Folder(bin).SubRootCount, 0);
    int32_t tag = 0;
    ffProGetElType(below, tag);
    EXPECT_EQ(tag, 0);
    ffProGetElType(bin, tag);
    EXPECT_EQ(tag, kRootTag);
    ResetRecordCommandHooks();
}

TEST_F(PlacingTest, EmptyingTheBinFromAnotherFolderAsksNothingAndDeletesNothing)
{
    const int32_t bin = Model().DatabaseNow.RecycleRootID;
    Make(bin);
    const int32_t folder = FolderOf({"ann"});
    // Another folder is current this time, which is the only thing that holds the command back.
    LoadRootData(folder, Model().RootNow);
    MessageBoxes().Show = [this](const QString& text, int32_t, const QString&) {
        messages_ << text;
        // Yes would allow a deletion, so were the question asked, both the message and the missing
        // records would show it.
        return static_cast<int32_t>(kMsgYes);
    };
    EmptyRecycleBin();
    EXPECT_TRUE(messages_.isEmpty());
    EXPECT_EQ(RecordsOf(bin).size(), 1u);
    EXPECT_EQ(RecordsOf(folder).size(), 1u);
    ResetRecordCommandHooks();
}

TEST_F(PlacingTest, SortingTheCurrentFolderReordersItsList)
{
    const int32_t folder = FolderOf({"cid", "ann", "bob"});
    const std::vector<int32_t> ids = folderRecords_;
    // Sorting works on the current folder, so the list is loaded here and read from RootNow again
    // afterwards.
    LoadRootData(folder, Model().RootNow);
    int refills = 0;
    RecordOpCalls().RefillRecordGrid = [&] { ++refills; };
    SortRootRecords(QStringLiteral("7;1"), false);
    const RootData& now = Model().RootNow;
    // By name the order is ann, bob, cid: the second, third and first of the records as they were
    // made.
    EXPECT_EQ(std::vector<int32_t>(now.RecordIDs.begin(), now.RecordIDs.begin() + now.RecordCount),
              (std::vector<int32_t>{ids[1], ids[2], ids[0]}));
    // The grid is filled again once for the whole sort, not once for each record that changes
    // place.
    EXPECT_EQ(refills, 1);
}

}  // namespace
