// Databases of older layouts, written through the storage layer as older versions left
// them, opened through the engine's own load with the conversions in place.
#include "actions/script_text.h"
#include "session/database_session.h"
#include "common/action_string.h"
#include "common/id_list.h"
#include "common/param_string.h"
#include "data/record_relations.h"
#include "engine/database/database_builder.h"
#include "session/database_fixture.h"
#include "engine/record_db_fixture.h"
#include "engine/model/form_lookups.h"
#include "engine/model/forms_element.h"
#include "engine/database/old_upgrades.h"
#include "engine/records/stored_files.h"
#include "common/number_text_helpers.h"
#include "engine/records/record_fields.h"
#include "engine/model/rule_sets.h"
#include "exchange/database_import.h"
#include "exchange/old_layout.h"
#include "exchange/script_scan.h"

#include <QFile>
#include <QFileInfo>

#include <stdexcept>

namespace {

// Opens the packed values of the oldest layout, with "*name:value" pairs after it, as in
// "*d:5*m:11*y:1999".
const QByteArray k8("\x08");

ElementDef Element(int32_t id, int16_t kind, const QString& pars)
{
    ElementDef e;
    e.ID = id;
    e.Kind = kind;
    e.Name = QStringLiteral("E%1").arg(id);
    e.Params = pars;
    return e;
}

// The pairs go through SetPar one by one, so the tests depend on the order of the keys but not on
// how a parameter string is written.
QString Pars(const std::vector<std::pair<QString, QString>>& pairs)
{
    QString p;
    for (const auto& [k, v] : pairs)
        SetPar(p, k, v);
    return p;
}

// Fields of the old form's elements.
enum : int32_t { kDate = 1, kTime = 2, kLink = 3, kPlain = 4, kFile = 5, kGone = 99 };

// The tests build a current database, close it, and write old records, folder keys and head values
// straight through the storage layer. OpenDatabase then finds an old file and runs the two
// conversion passes installed in SetUp, first ConvertToVersion6 and then ConvertOldRecords. Tests
// replace one of the passes to make it fail, and compare stored fields, head values or the whole
// file afterwards. Files are opened with DllOpenFile where a test must look at them or change them
// without starting a conversion.
class OldConversionTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // Both passes are installed anew for each test, since some tests put failing ones in their
        // place.
        SessionCalls().ConvertToVersion6 = ConvertToVersion6;
        SessionCalls().ConvertOldRecords = ConvertOldRecords;
    }

    // The rule text of a script line in the format before version 6.
    static QString OldRule() { return QStringLiteral("1") + QChar(5) + QStringLiteral("old rule"); }

    // The old rule is wrapped three times: in a script line, in a script text, and in the first
    // parameter of an action string. The conversion has to reach it through all of these layers,
    // and the first test unwraps the result in the same order.
    static QString RuleScript()
    {
        ScriptLine line;
        line.Kind = kLineIf;
        line.ActionText = OldRule();
        ActionCall call;
        call.Code = QStringLiteral("script");
        call.Params[0] = BuildScriptText(1, ScriptLines{line});
        return BuildActionStr(call);
    }

    // A database of format version 110 whose head is of an older version: a form of dated,
    // timed, linked and plain fields, a folder with the old access keys, a query with a
    // script of old rules, and records of the oldest layout.
    QString OldDatabase(const std::function<void()>& more = {})
    {
        const QString path = NewDatabase(QStringLiteral("old.zym"));
        ModelState& m = Model();
        // Runs while the new database is open, so what it changes in the model is saved by the
        // CloseDB below. The form count is read after it and would include forms added here.
        if (more)
            more();
        const int n = m.DatabaseNow.FormCount;
        FormDef& form = m.Forms[n];
        form.ID = 300;
        form.Name = QStringLiteral("Old");
        // The element's kind and parameters decide how its old value is converted: ttype 3 is the
        // date, ttype 4 the time, and kind 3 the link. The rules are stored under their old names,
        // rule_visible and rule_edit.
        form.Elements = {Element(kDate, 2, Pars({{"ttype", "3"}, {"rule_visible", "vis"}})),
                         Element(kTime, 2, Pars({{"ttype", "4"}, {"rule_edit", "ed"}, {"block_edit", "1"}})),
                         Element(kLink, 3, Pars({{"doing", "3"}})), Element(kPlain, 2, QString()),
                         Element(kFile, 0, QString())};
        form.ElementCount = static_cast<int16_t>(form.Elements.size());
        FormDef& other = m.Forms[n + 1];
        other.ID = 301;
        other.Name = QStringLiteral("Other");
        // The two forms go behind those a new database already has, and the count is raised by two
        // to take them in.
        m.DatabaseNow.FormCount = n + 2;
        // The old count is the index of the free slot, and raising it makes the query the last
        // one, which is where the first test looks for it.
        QueryDef& q = m.DatabaseNow.Queries[static_cast<size_t>(m.DatabaseNow.QueryCount++)];
        q.Name = QStringLiteral("Q");
        q.ID = 77;
        SetPar(q.Params, QStringLiteral("actionss"), RuleScript());
        folder_ = AddFolder(kTopRootID, QStringLiteral("Old folder"));
        ownerID_ = m.Users[0].ID;
        EXPECT_TRUE(CloseDB());

        // Opened through the storage layer alone: a normal open would run the load and its
        // conversions, while the records below must be written as they are.
        DllOpenFile(path);
        const QString source = Path(QStringLiteral("note.txt"));
        QFile note(source);
        EXPECT_TRUE(note.open(QIODevice::WriteOnly));
        note.write("attached");
        note.close();
        // The file has to be stored first, because its new ID becomes part of the attachment text
        // that follows.
        ffOutFile(fileID_, source);
        const QByteArray file = k8 +
                                "*comment:c*addedfrom:/a/note.txt*fileid:" + QByteArray::number(fileID_) +
                                "*modified:2001-02-03 04:05:06";
        // Points to ID 99999, which has no stored file behind it. The conversion must leave this
        // attachment out without using up a number for it.
        const QByteArray missingFile = k8 + "*comment:*addedfrom:/a/gone.txt*fileid:99999*modified:x";
        // The first record mixes good values with those that must vanish: fields 99 and 0, a
        // missing attachment, the same link twice, and a relation list with an unreadable entry
        // and one for form 999, which this database does not define. The second has a date with
        // day 0, a time that is plain words and a link with an empty recid.
        records_ = {
            WriteOldRecord(300, folder_,
                           {{kDate, k8 + "*d:5*m:11*y:1999"},
                            {kTime, k8 + "*h:0*m:15*s:0"},
                            {kLink, k8 + "*recid:42*realid:7*name:Ann"},
                            {kPlain, "plain"},
                            {kGone, "no element"},
                            {0, "no field"},
                            {-10, missingFile},
                            {-10, file},
                            {-20, k8 + "*recid:8*realid:9"},
                            {-20, k8 + "*recid:8*realid:9"},
                            {-30, "12-300*15-300*7-301*bad*3-999"},
                            {kFile, file}}),
            WriteOldRecord(300, folder_,
                           {{kDate, k8 + "*d:0*m:3*y:2001"},
                            {kTime, "not a time"},
                            {kLink, k8 + "*recid:*realid:7"},
                            {kPlain, k8 + "*d:40000*m:1*y:1"}}),
        };
        RootData root;
        EXPECT_TRUE(LoadRootData(folder_, root));
        // An access key of the old kind, which the conversion has to turn into the "!c" and "!g"
        // keys.
        SetPar(root.Params, QStringLiteral("access0"), QStringLiteral("1"));
        root.RecordIDs = records_;
        // The count is stored beside the list and must agree with it, or the folder would not
        // account for its records.
        root.RecordCount = static_cast<int32_t>(records_.size());
        SaveRootEl(folder_, root, true);
        // The tag and the head bytes together make the file old. The last of the four bytes, 110,
        // is the format version that tests read back as HeadBytes()[3].
        RetagHead(0x10000015);
        ffWriteHeadBytes(200, 101, 100, 110);
        ffClose();
        // The folder was changed beneath the engine's cache, so a cached copy must not answer for
        // it at the next open.
        ResetRootCache();
        return path;
    }

    RecordData Stored(int32_t id)
    {
        RecordData r;
        neLoadZqRec(id, r, true, true);
        return r;
    }

    int32_t folder_ = 0;
    int32_t fileID_ = 0;
    int32_t ownerID_ = 0;
    // The record at index 0 has the convertible values and the one at index 1 the unreadable ones;
    // tests rely on this order.
    std::vector<int32_t> records_;
};

TEST_F(OldConversionTest, AnOldDatabaseOpensWithItsValuesRulesAndScriptsConverted)
{
    const QString path = OldDatabase();
    answers_ = {kMsgYes};
    ASSERT_TRUE(OpenDatabase(path, false, QString(), QString()));
    EXPECT_TRUE(Texts().contains(GetText(2610, 0)));
    EXPECT_TRUE(QFileInfo::exists(PrevVersionBackupName(path)));
    EXPECT_EQ(HeadBytes()[3], kFormatVersion);
    EXPECT_EQ(Tag(kHeadElementID), kHeadTag);

    RecordData first = Stored(records_[0]);
    int32_t fileSize = 0, spare = 0, freeSlot = 0, freeKind = 0, present = 0;
    // The expected attachment text includes the stored size, so it is taken from the storage
    // layer. A size of 0 would mean that the file itself was lost.
    ffProGetLayoutEl(fileID_, fileSize, spare, freeSlot, freeKind, present);
    ASSERT_GT(fileSize, 0);
    struct Expect {
        int32_t field;
        QString value;
    };
    QString attached;
    // The result is compared as one string, so the keys are set in the order in which the
    // conversion writes them. Although the missing file came first in the old record, the stored
    // one is number 0 and filen is 1.
    for (const auto& [k, v] :
         std::vector<std::pair<QString, QString>>{{"file0id", QString::number(fileID_)},
                                                  {"file0addedfrom", "/a/note.txt"},
                                                  {"file0modified", "2001-02-03 04:05:06"},
                                                  {"file0size", QString::number(fileSize)},
                                                  {"filen", "1"}})
        SetPar(attached, k, v);
    // Day 5, month 11, year 1999 becomes 1999-11-05, and 0:15:0 becomes 00:15:00. The doubled link
    // to record 8 is kept once. The relation list "12-300*15-300*7-301*bad*3-999" is split by
    // form: 12 and 15 go to the field for form 300 and 7 to the one for 301, with no place in
    // either for "bad" or the 3.
    for (const Expect& e : std::vector<Expect>{
             {kDate, QStringLiteral("1999-11-05")},
             {kTime, QStringLiteral("00:15:00")},
             {kLink, QStringLiteral("42")},
             {kPlain, QStringLiteral("plain")},
             {kGone, QString()},
             {kFile, SetFileRecordInfo(QStringLiteral("/a/note.txt"), fileID_)},
             {kFieldAttachments, attached},
             {kFieldLinks, QStringLiteral("8")},
             {kFieldOwner, QStringLiteral("1")},
             {-25, QString()},
             {-30, QString()},
             {LinkFieldID(0, 300), EncodeLinks({12, 15}, 2)},
             {LinkFieldID(0, 301), EncodeLinks({7}, 1)},
         })
        EXPECT_EQ(zqGetData(first, e.field), e.value) << e.field;
    // An absent field and an empty one can both read as an empty string, so the index is asked to
    // show that the field is gone.
    EXPECT_EQ(FindFieldIndex(first, 0), -1);

    // Unreadable old values are dropped, not stored empty; a plain field keeps its text.
    RecordData second = Stored(records_[1]);
    for (int32_t gone : {kDate, kTime, kLink})
        EXPECT_EQ(FindFieldIndex(second, gone), -1) << gone;
    // The text looks like a packed date, but its element is a plain one. The element decides about
    // the conversion, not the look of the value.
    EXPECT_EQ(zqGetData(second, kPlain), k8 + "*d:40000*m:1*y:1");

    RootData root;
    ASSERT_TRUE(LoadRootData(folder_, root));
    EXPECT_EQ(GetPar(root.Params, QStringLiteral("!c")), QStringLiteral("1"));
    EXPECT_EQ(GetPar(root.Params, QStringLiteral("!g2")), QStringLiteral("0"));
    EXPECT_EQ(root.RecordCount, 2);

    const FormDef& form = Model().Forms[GetFormIndex(300)];
    // The rules move to new names, from rule_visible to visible_rule and from rule_edit to
    // edit_rule, and each gets a companion key ending in "_i".
    EXPECT_EQ(GetPar(form.Elements[0].Params, QStringLiteral("visible_rule")), QStringLiteral("vis"));
    EXPECT_EQ(GetPar(form.Elements[0].Params, QStringLiteral("visible_i")), QStringLiteral("2"));
    EXPECT_EQ(GetPar(form.Elements[1].Params, QStringLiteral("edit_rule")), QStringLiteral("ed"));
    EXPECT_EQ(GetPar(form.Elements[1].Params, QStringLiteral("edit_i")), QStringLiteral("1"));

    const QueryDef& query =
        Model().DatabaseNow.Queries[static_cast<size_t>(Model().DatabaseNow.QueryCount - 1)];
    ASSERT_EQ(query.Name, QStringLiteral("Q"));
    const ActionCall script = ParseActionStr(GetPar(query.Params, QStringLiteral("actionss")));
    ScriptLines lines;
    ASSERT_TRUE(ParseScriptText(script.Params[0], lines));
    ASSERT_EQ(lines.size(), 1u);
    // The expected text is made by reading the old rule and writing it again with the engine's own
    // functions, so the test does not fix the new format itself.
    EXPECT_EQ(lines[0].ActionText, ConditionsToString(ConditionsFromString(OldRule(), false)));
    ASSERT_TRUE(CloseDB());

    // Stamped current: the next open converts nothing again.
    shown_.clear();
    ASSERT_TRUE(OpenDatabase(path, false, QString(), QString()));
    EXPECT_FALSE(Texts().contains(GetText(2610, 0)));
    // The record is loaded again inside the call; the old copy in first would only repeat what the
    // earlier open had read.
    EXPECT_EQ(zqGetData(first = Stored(records_[0]), kDate), QStringLiteral("1999-11-05"));
}

TEST_F(OldConversionTest, AFailedConversionLeavesTheFileAsItWasAndTheOpenFails)
{
    const QString path = OldDatabase();
    // The whole file is kept byte by byte, so a changed head, a half-converted record or a
    // leftover of a pass all show up.
    const QByteArray before = ReadAll(path);
    struct Case {
        const char* name;
        std::function<bool()> secondPass;
    };
    for (const Case& c : std::vector<Case>{
             {"a pass that fails", [] { return ConvertOldRecords() && false; }},
             {"a pass interrupted", []() -> bool { throw std::runtime_error("interrupted"); }},
         }) {
        SCOPED_TRACE(c.name);
        SessionCalls().ConvertOldRecords = c.secondPass;
        answers_ = {kMsgYes};
        shown_.clear();
        EXPECT_FALSE(OpenDatabase(path, false, QString(), QString()));
        EXPECT_TRUE(Globals().NoDatabase);
        EXPECT_FALSE(StorageIsOpen());
        EXPECT_EQ(ReadAll(path), before);
        // Nothing was optimised either.
        EXPECT_TRUE(OptimiseBackups(path).isEmpty());
    }

    // Opened again with the conversions whole, the records are converted once, from their
    // old values.
    SessionCalls().ConvertOldRecords = ConvertOldRecords;
    answers_ = {kMsgYes};
    // A leftover of the failed attempts would be converted a second time here, so the right date
    // and the single link also show that the old values were still in place.
    ASSERT_TRUE(OpenDatabase(path, false, QString(), QString()));
    RecordData first = Stored(records_[0]);
    EXPECT_EQ(zqGetData(first, kDate), QStringLiteral("1999-11-05"));
    EXPECT_EQ(zqGetData(first, kFieldLinks), QStringLiteral("8"));
}

// The second pass ends by optimising the file without a word: the converted file's
// elements are all there under their IDs, and the file as it was before stays beside it.
TEST_F(OldConversionTest, TheConvertedFileIsOptimisedQuietlyWithItsElementsKept)
{
    const QString path = OldDatabase();
    answers_ = {kMsgYes};
    ASSERT_TRUE(OpenDatabase(path, false, QString(), QString()));
    EXPECT_FALSE(Texts().contains(GetText(432, 0)));
    const QStringList backups = OptimiseBackups(path);
    ASSERT_EQ(backups.size(), 1);
    const std::map<int32_t, QByteArray> converted = LiveElements();
    for (int32_t id : records_)
        EXPECT_EQ(converted.count(id), 1u) << id;
    RecordData first = Stored(records_[0]);
    EXPECT_EQ(zqGetData(first, kDate), QStringLiteral("1999-11-05"));
    ASSERT_TRUE(CloseDB());
    // Opened through the storage layer, so the backup is read without being upgraded. It was made
    // after the conversion and before the rewrite, hence it has the converted elements rather than
    // those of the old layout.
    DllOpenFile(backups[0]);
    EXPECT_EQ(LiveElements(), converted);
    ffClose();
}

TEST_F(OldConversionTest, AFailedPassIsReportedWithThePath)
{
    const QString path = OldDatabase();
    SessionCalls().ConvertToVersion6 = [] { return false; };
    answers_ = {kMsgYes};
    shown_.clear();
    EXPECT_FALSE(OpenDatabase(path, false, QString(), QString()));
    EXPECT_TRUE(Texts().contains(ReplaceStar(GetText(1068, 3), path)));
    // The head is read through the storage layer, since another normal open would start the
    // upgrade again. The old version and tag must remain, so that a later open still sees a file
    // to convert.
    DllOpenFile(path);
    EXPECT_EQ(HeadBytes()[3], 110);
    EXPECT_EQ(Tag(kHeadElementID), 0x10000015);
    ffClose();
}

TEST_F(OldConversionTest, TheDatabasePasswordBecomesEveryUsersOwnAsAHash)
{
    // The old database's own password, asked when it opens.
    bool asked = false;
    // Stands in for the password prompt: asked records that it was shown, and ok tells the caller
    // that an answer was given.
    StartupCalls().InputText = [&asked](const QString&, const QString&, bool, bool& ok) {
        asked = ok = true;
        return QStringLiteral("secret");
    };
    const QString path =
        OldDatabase([] { SetDatabasePassword(Model().DatabaseNow, QStringLiteral("secret")); });
    answers_ = {kMsgYes};
    ASSERT_TRUE(OpenDatabase(path, false, QString(), QString()));
    EXPECT_TRUE(asked);
    const ModelState& m = Model();
    EXPECT_FALSE(m.DatabaseNow.PasswordSet);
    EXPECT_TRUE(m.DatabaseNow.Password.isEmpty());
    ASSERT_GT(m.UserCount, 0);
    for (int32_t u = 0; u < m.UserCount; ++u) {
        const QString& stored = m.Users[static_cast<size_t>(u)].Password;
        // Two checks are needed: the first rules out a password stored as plain text, the second
        // shows that the hash was made from the old database password.
        EXPECT_TRUE(IsPasswordHash(stored)) << u;
        EXPECT_TRUE(PasswordMatches(stored, QStringLiteral("secret"))) << u;
    }
}

// Records of the current layout in a file whose head is older: only the second pass runs.
TEST_F(OldConversionTest, AccessOptionsAndOwnersOfTheSecondPass)
{
    const QString path = NewDatabase(QStringLiteral("second.zym"));
    ModelState& m = Model();
    const int32_t form = m.Forms[0].ID;
    const int32_t group = m.Groups[1].ID;
    const int32_t folder = AddFolder(kTopRootID, QStringLiteral("F"));
    // The key of a group's level ends in the group's ID, "!g2" for group 2 for instance.
    const QString g = QStringLiteral("!g") + QString::number(group);
    struct Case {
        const char* name;
        std::vector<std::pair<int32_t, QString>> fields;
        QString owner, ownLevels, groupLevel;
    };
    // Field -25 holds the old options in one string, and the pass spreads them over separate
    // fields: "!o" gives the owner, "!c" the own levels, "!g" with a group ID that group's level.
    // So 3, 1 and 2 come out as three fields, while "!c" of 2 and a group level of 0 leave theirs
    // empty. "first" is a marker for the first user's ID, which is known only at run time.
    const std::vector<Case> cases = {
        {"options with an owner, own levels and a group level",
         {{-25, Pars({{"!o", "3"}, {"!c", "1"}, {g, "2"}})}},
         "3",
         "1",
         "2"},
        {"owner 0 becomes the first user",
         {{-25, Pars({{"!o", "0"}, {"!c", "2"}, {g, "0"}})}},
         "first",
         "",
         ""},
        {"no owner in the options", {{-25, Pars({{"!c", "1"}})}}, "first", "1", ""},
        {"no options keep the owner there is", {{kFieldOwner, "7"}}, "7", "", ""},
        {"no options and no owner", {{1, "x"}}, "first", "", ""},
    };
    std::vector<FieldValues> rows;
    for (const Case& c : cases)
        rows.push_back(c.fields);
    const std::vector<int32_t> ids = AddRecords(folder, form, rows);
    // The loop below pairs ids[i] with cases[i], so a record that was not added must end the test
    // here.
    ASSERT_EQ(ids.size(), cases.size());
    const QString first = QString::number(m.Users[0].ID);
    ASSERT_TRUE(CloseDB());
    DllOpenFile(path);
    // Only the tag is made older. The head bytes keep the current version, which is why the first
    // pass has nothing to do.
    RetagHead(0x10000015);
    ffClose();

    ASSERT_TRUE(OpenDatabase(path, false, QString(), QString()));
    // Nothing asked and no copy made by the open: the load took its own before converting.
    EXPECT_TRUE(QFileInfo::exists(PrevVersionBackupName(path)));
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        RecordData r = Stored(ids[i]);
        EXPECT_EQ(zqGetData(r, kFieldOwner), c.owner == QLatin1String("first") ? first : c.owner) << c.name;
        EXPECT_EQ(zqGetData(r, kFieldOwnLevels), c.ownLevels) << c.name;
        // Group levels have one field per group, numbered downwards from the base: group 2 has the
        // base minus 2.
        EXPECT_EQ(zqGetData(r, kFieldGroupLevelBase - group), c.groupLevel) << c.name;
        EXPECT_EQ(FindFieldIndex(r, -25), -1) << c.name;
    }
}

// Relation IDs are packed as raw bytes, one character a byte: bytes from 0x80 to 0x9f are
// never turned into the code page's characters for them.
TEST_F(OldConversionTest, PackedRelationListsKeepTheirBytes)
{
    const QString path = NewDatabase(QStringLiteral("bytes.zym"));
    const int32_t form = Model().Forms[0].ID;
    const int32_t folder = AddFolder(kTopRootID, QStringLiteral("F"));
    // The form's ID fills all three places of %2. The record IDs are written in decimal, 128,
    // 40834 and 66051, and are chosen for the bytes they give when packed.
    const QString relation = QStringLiteral("%1-%2*%3-%2*%4-%2").arg(0x80).arg(form).arg(0x9f82).arg(0x10203);
    const std::vector<int32_t> ids = AddRecords(folder, form, {{{-30, relation}}});
    ASSERT_TRUE(CloseDB());
    DllOpenFile(path);
    RetagHead(0x10000015);
    ffClose();
    ASSERT_TRUE(OpenDatabase(path, false, QString(), QString()));
    RecordData r = Stored(ids[0]);
    const QString packed = zqGetData(r, LinkFieldID(0, form));
    // Three IDs of four bytes each make 12 characters, low byte first. The second ID, 0x9f82,
    // therefore begins at index 4 with 0x82 and goes on with 0x9f.
    ASSERT_EQ(packed.size(), 12);
    EXPECT_EQ(packed[0].unicode(), 0x80);
    EXPECT_EQ(packed[4].unicode(), 0x82);
    EXPECT_EQ(packed[5].unicode(), 0x9f);
    EXPECT_EQ(DecodeLinks(packed), (std::vector<int32_t>{0x80, 0x9f82, 0x10203}));
}

// The conversion reaches folders and records whoever is logged in: a folder hidden from the
// user is converted and keeps its records.
TEST_F(OldConversionTest, FoldersHiddenFromTheUserAreConvertedWhole)
{
    const QString path = NewDatabase(QStringLiteral("hidden.zym"));
    ModelState& m = Model();
    const int32_t form = m.Forms[0].ID;
    const int32_t folder = AddFolder(kTopRootID, QStringLiteral("Hidden"));
    const std::vector<int32_t> ids = AddRecords(folder, form, {{{-25, Pars({{"!o", "5"}})}}, {{1, "x"}}});
    RootData root;
    ASSERT_TRUE(LoadRootData(folder, root));
    SetPar(root.Params, QStringLiteral("!c"), QStringLiteral("1"));
    SaveRootEl(folder, root, true);
    // A user of a group that may see nothing of it.
    LogInGroupUser(9, 77, 1);
    RootData seen;
    LoadRootEl(folder, seen, 0, true);
    // Makes sure that the folder really is hidden from this user; otherwise the conversion below
    // would prove nothing.
    ASSERT_EQ(seen.LoadState, 1);

    // The pass is called directly, because closing and opening the database would not keep the
    // restricted login.
    ASSERT_TRUE(ConvertOldRecords());
    // Without this the folder could come from the cache, and the count would not show what the
    // pass has stored.
    ResetRootCache();
    ASSERT_TRUE(LoadRootData(folder, root));
    EXPECT_EQ(root.RecordCount, 2);
    RecordData r;
    ASSERT_TRUE(ReadRecordAsStored(ids[0], r));
    EXPECT_EQ(zqGetData(r, kFieldOwner), QStringLiteral("5"));
    EXPECT_EQ(FindFieldIndex(r, -25), -1);
    ASSERT_TRUE(ReadRecordAsStored(ids[1], r));
    EXPECT_EQ(zqGetData(r, 1), QStringLiteral("x"));
    // The record had no options and no owner, so it falls to user 9, the one logged in above.
    EXPECT_EQ(zqGetData(r, kFieldOwner), QStringLiteral("9"));
}

}  // namespace
