// The import and export of outside tables without the dialog: the data formats, the saved
// definitions, and runs between CSV and SQLite files made here and a database of the program.
#include "exchange/im_ex.h"

#include "import_fixture.h"
#include "support/fault_vfs.h"
#include "support/log_in.h"

#include "common/number_text_helpers.h"
#include "common/param_string.h"
#include "common/system_helpers.h"
#include "data/field_text.h"
#include "data/new_records.h"
#include "data/record_operations.h"
#include "engine/database/disk_guard.h"
#include "engine/model/root_element.h"
#include "engine/users/access_levels.h"
#include "engine/records/record_fields.h"
#include "engine/records/record_store.h"
#include "exchange/outside_db.h"
#include "startup/event_report.h"
#include "startup/text_table.h"

#include <QFile>

#include <sqlite3.h>
#include <xlsxwriter.h>

namespace {

// Text, number, date, time and yes/no fields.
const std::vector<std::tuple<int32_t, int16_t, QString>> kPeople = {{1, 2, QStringLiteral("Name")},
                                                                    {2, 2, QStringLiteral("Age")},
                                                                    {3, 2, QStringLiteral("Born")},
                                                                    {4, 2, QStringLiteral("Wakes")},
                                                                    {5, 5, QStringLiteral("Member")}};

// Elements are addressed by position, one less than the field ID: positions 1, 2 and 3 are Age,
// Born and Wakes. Types 5, 3 and 4 make them number, date and time; Name stays text. The
// conversions tested below depend on this.
void TypeFields(FormDef& form)
{
    SetPar(form.Elements[1].Params, QStringLiteral("ttype"), QStringLiteral("5"));
    SetPar(form.Elements[2].Params, QStringLiteral("ttype"), QStringLiteral("3"));
    SetPar(form.Elements[3].Params, QStringLiteral("ttype"), QStringLiteral("4"));
}

// Adds an open target with one form, "People", to the import fixture, and helpers that run an
// import or export the way the dialog would set it up.
class ImExTest : public ImportTest {
protected:
    void SetUp() override
    {
        // The base class has to be set up first, as MakeDatabase and messages_ belong to it.
        ImportTest::SetUp();
        target_ = MakeDatabase(QStringLiteral("people.zym"),
                               [] { TypeFields(SetForm(0, 1, QStringLiteral("People"), kPeople)); });
        // Tests count the messages, so those from making the database are dropped.
        messages_.clear();
    }

    // The file is closed when f goes out of scope, so the bytes are on disk before the path is
    // used. The check is an EXPECT because an ASSERT cannot stand in a function that returns a
    // value.
    QString WriteFile(const QString& name, const QByteArray& bytes)
    {
        const QString path = Path(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        return path;
    }

    QString MakeSqlite(const QString& name, const char* sql)
    {
        const QString path = Path(name);
        // A file left under this name would make the CREATE TABLE statements fail.
        QFile::remove(path);
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
        // The error text belongs to SQLite and has to be freed through it; a null pointer is
        // allowed. Closing the connection afterwards leaves no lock for the export to meet.
        sqlite3_free(error);
        sqlite3_close(db);
        return path;
    }

    // Reads through a connection of its own, so it sees only what the export has committed.
    // Returns the first column of the first row, or -1 if there is no row or the statement cannot
    // be run.
    static int64_t SqliteCount(const QString& path, const char* sql)
    {
        sqlite3* db = nullptr;
        sqlite3_open(path.toUtf8().constData(), &db);
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
        const int64_t n = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int64(s, 0) : -1;
        // The statement has to be finalized first, as sqlite3_close refuses a connection that
        // still has one.
        sqlite3_finalize(s);
        sqlite3_close(db);
        return n;
    }

    // Keeps the order of the folder's RecordIDs. The tests rely on it when they take records[0]
    // for the first row imported.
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

    static QString Field(RecordData& r, int32_t field)
    {
        return GetFieldText(r, field, false, false, QString());
    }

    // Saves a record of form 1 and returns its ID. Without an age, field 2 is not written at all,
    // which the export test needs to see the column's default.
    static int32_t AddPerson(int32_t folder, const QString& name, const QString& age = QString())
    {
        RecordData r = NewRecord(folder, 1, Model().UserIndexNow, true, false, QString(), false);
        EXPECT_GT(r.ID, 0);
        PutFieldData(r, 1, name, -2);
        if (!age.isEmpty())
            PutFieldData(r, 2, age, -2);
        r.Changed = true;
        EXPECT_TRUE(SaveRecEl(r, -1));
        return r.ID;
    }

    // Runs an import of the file's first table into the folder with the map.
    ImExResult Import(const QString& file, int32_t folder, std::vector<int32_t> map, bool clear = false)
    {
        OutsideError e;
        auto db = OpenOutsideDatabase(file, &e);
        EXPECT_TRUE(db) << e.Description.toStdString();
        // The EXPECT above reports the failure but does not stop, so the null pointer must not be
        // reached.
        if (!db)
            return {};
        ImExSetup s;
        s.File = file;
        // The first table will do, as the files used here have one; a CSV file's table carries the
        // file's name without its ending.
        s.Table = db->TableNames().value(0);
        s.FormID = 1;
        // One entry for each column, holding the ID of the field it goes to; 0 leaves the column
        // out. {1, 2, 0} fills Name and Age and ignores the third column.
        s.FieldMap = std::move(map);
        s.Where = QString::number(folder);
        s.Clear = clear;
        auto table = db->OpenTable(s.Table);
        EXPECT_TRUE(table);
        // The table was opened from db and is declared after it, so it is destroyed before the
        // connection.
        return RunImport(*db, *table, s, -1);
    }

    ImExResult Export(const QString& file, const QString& where, std::vector<int32_t> map, bool clear = false)
    {
        OutsideError e;
        auto db = OpenOutsideDatabase(file, &e);
        EXPECT_TRUE(db) << e.Description.toStdString();
        if (!db)
            return {};
        ImExSetup s;
        // A setup is an import unless told otherwise, which is why Import does not set this.
        s.IsImport = false;
        s.File = file;
        s.Table = db->TableNames().value(0);
        s.FormID = 1;
        s.FieldMap = std::move(map);
        // Here Where names the folder the records come from, while in an import it is the folder
        // they go to.
        s.Where = where;
        s.Clear = clear;
        auto table = db->OpenTable(s.Table);
        EXPECT_TRUE(table);
        return RunExport(*db, *table, s);
    }
};

// ---- Data formats ----

struct FormatsCase {
    const char* name;
    // A null array means that no file is written at all, which isNull() tells apart from an empty
    // file.
    QByteArray file;
    int formats;
    bool warned;
};

class DataFormatsTest : public ImExTest, public ::testing::WithParamInterface<FormatsCase> {};

TEST_P(DataFormatsTest, ReadsWhatTheFileHolds)
{
    const FormatsCase& c = GetParam();
    QDir().mkpath(Globals().AppPath + QStringLiteral("data"));
    const QString path = Globals().AppPath + QStringLiteral("data/dataformats.ini");
    // Removes a file an earlier case may have left, which the missing-file case would otherwise
    // read.
    QFile::remove(path);
    if (!c.file.isNull()) {
        // The file is closed at the end of this block, before LoadDataFormats reads it.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.file);
    }
    QStringList warnings;
    EventHooks().AddLine = [&](const QString& text, const QString& kind) {
        if (kind == QLatin1String("warning"))
            warnings << text;
    };
    LoadDataFormats();
    EXPECT_EQ(static_cast<int>(DataFormats().ExternalDbFormats.size()), c.formats);
    EXPECT_EQ(!warnings.isEmpty(), c.warned) << warnings.join(u'|').toStdString();
}

// A format takes four lines, the last of them blank. Eight lines give two formats. The cut file
// ends after the fifth line, so its second group is dropped with a warning. Seven lines lack just
// the blank one, and the last group still counts without a warning.
INSTANTIATE_TEST_SUITE_P(
    Files, DataFormatsTest,
    ::testing::Values(
        FormatsCase{"EightLinesTwoFormats", "CSV\ncsv\n*.csv\n\nSQLite\nsqlite\n*.db\n\n", 2, false},
        FormatsCase{"MissingFile", QByteArray(), 0, true},
        FormatsCase{"CutInsideAGroup", "CSV\ncsv\n*.csv\n\nSQLite\n", 1, true},
        FormatsCase{"LastGroupWithoutItsFourthLine", "CSV\ncsv\n*.csv\n\nSQLite\nsqlite\n*.db", 2, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ImExTest, TheLastFormatWhoseEndMatchesWinsAndNoMatchTakesTheFirst)
{
    DataFormats().ExternalDbFormats = {
        {QStringLiteral("SQLite"), QStringLiteral("a"), QStringLiteral("*.db")},
        {QStringLiteral("Text"), QStringLiteral("b"), QStringLiteral("*.csv")},
        {QStringLiteral("Old"), QStringLiteral("c"), QStringLiteral("*.CSV")}};
    // The case of the ending does not matter: "people.csv" fits "*.csv" at index 1 and "*.CSV" at
    // index 2, and the later one is taken.
    EXPECT_EQ(DataFormatIndexFor(QStringLiteral("/x/people.csv")), 2);
    EXPECT_EQ(DataFormatIndexFor(QStringLiteral("/x/people.xyz")), 0);
    // Name and pattern are joined in the form of a file dialog's filter, with the pattern repeated
    // after the bar.
    EXPECT_EQ(DataFormatFilter(), QStringLiteral("SQLite (*.db)|*.db|Text (*.csv)|*.csv|Old (*.CSV)|*.CSV"));
}

// ---- Definitions ----

TEST_F(ImExTest, OnlyTrueMarksAnImportDefinitionAndDeletingTwoKeepsTheOthersInOrder)
{
    DatabaseDef& db = Model().DatabaseNow;
    db.ImExCount = 0;
    // The comparison is exact, so the second entry, "true", is listed with the exports.
    const char* marks[] = {"True", "true", "True", "False", "True"};
    for (int i = 0; i < 5; ++i) {
        QString p;
        SetPar(p, QStringLiteral("isimport"), QLatin1String(marks[i]));
        SetPar(p, QStringLiteral("id"), QString::number(10 + i));
        SetPar(p, QStringLiteral("name"), QStringLiteral("d%1").arg(i));
        db.ImExDefs[static_cast<size_t>(i)] = p;
    }
    // The slots are filled by hand, so the count has to be set to match before anything is listed.
    db.ImExCount = 5;
    QStringList keys, names;
    ListImportDefinitions(true, keys, names);
    // A key is "ffff" followed by the definition's ID, here 10, 12 and 14.
    EXPECT_EQ(keys, (QStringList{"ffff10", "ffff12", "ffff14"}));
    keys.clear();
    names.clear();
    ListImportDefinitions(false, keys, names);
    EXPECT_EQ(names, (QStringList{"d1", "d3"}));
    // The list is divided by line ends and may mix imports (10) with exports (13); 99 does not
    // exist and is passed over.
    RemoveImportDefinitions(QStringLiteral("ffff10\r\nffff13\r\nffff99"));
    EXPECT_EQ(db.ImExCount, 3);
    // The definitions left over close up: 11, 12 and 14 move to slots 0, 1 and 2. An index found
    // before a deletion is therefore no longer good after it.
    EXPECT_EQ(FindImportDefinition(11), 0);
    EXPECT_EQ(FindImportDefinition(12), 1);
    EXPECT_EQ(FindImportDefinition(14), 2);
    EXPECT_EQ(FindImportDefinition(10), -1);
}

TEST_F(ImExTest, ADefinitionKeepsEveryColumnsFieldAndTheFullListTakesNoMore)
{
    ImExSetup s;
    s.File = QStringLiteral("/data/people.csv");
    s.Table = QStringLiteral("people");
    s.FormID = 1;
    // The zeros stand for columns left out. They have to be stored too, or the entries after them
    // would move to the wrong columns.
    s.FieldMap = {0, 3, 1, 0, 2};
    s.Where = QStringLiteral("4");
    s.Clear = true;
    DatabaseDef& db = Model().DatabaseNow;
    db.ImExCount = 0;
    const int32_t id = AddImportDefinition(s, QStringLiteral("People in"), 5);
    ASSERT_GT(id, 0);
    const QString def = db.ImExDefs[0];
    EXPECT_EQ(GetPar(def, QStringLiteral("isimport")), QStringLiteral("True"));
    EXPECT_EQ(GetPar(def, QStringLiteral("clear")), QStringLiteral("1"));
    EXPECT_EQ(DefinitionFieldMap(def), (std::vector<int32_t>{0, 3, 1, 0, 2}));
    // Only the count is raised to the limit, as the check looks at it and not at the slots. The
    // refusal returns 0, which is no valid ID.
    db.ImExCount = kMaxImExDefs;
    EXPECT_EQ(AddImportDefinition(s, QStringLiteral("one too many"), 5), 0);
    EXPECT_TRUE(messages_.contains(GetText(353, 3)));
}

// ---- Import ----

TEST_F(ImExTest, ImportFillsTheMappedFieldsAndLeavesTheRestToTheDefaults)
{
    // Longer than the 32,000 characters a cell may bring, so the cut can be seen.
    const QByteArray longCell(40000, 'x');
    const QString csv = WriteFile(QStringLiteral("people.csv"),
                                  "name,age,note\nAnn,41,a\n\"Bob\",,b\n" + longCell + ",7,c\nCy,old,d\n");
    const ImExResult r = Import(csv, kSingleRootID, {1, 2, 0});
    // The row with the bad number counts as well: just its age is lost, not the record.
    EXPECT_EQ(r.Count, 4);
    EXPECT_FALSE(r.Stopped) << r.Error.Description.toStdString();
    std::vector<RecordData> records = RecordsIn(kSingleRootID);
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(Field(records[0], 1), QStringLiteral("Ann"));
    EXPECT_EQ(Field(records[0], 2), QStringLiteral("41"));
    // An empty cell leaves the field out.
    EXPECT_EQ(FindFieldIndex(records[1], 2), -1);
    // A cell is cut to 32,000 characters.
    EXPECT_EQ(Field(records[2], 1).size(), 32000);
    // A value that is no number leaves the number field empty, and the run goes on.
    EXPECT_EQ(Field(records[3], 2), QString());
}

// "1,5" is a number written with a decimal comma: it comes in as 1.5, as the field's conversion
// reads it, not left out. A text that is no number is left out, the run goes on, and the value
// is named for its closing message.
TEST_F(ImExTest, ADecimalCommaComesInAndATextThatIsNoNumberIsNamed)
{
    const QString csv =
        WriteFile(QStringLiteral("ages.csv"), "name,age\nAnn,\"1,5\"\nBob,2.5\nCy,\"1.234,5\"\nDi,-3\n");
    const ImExResult r = Import(csv, kSingleRootID, {1, 2});
    EXPECT_EQ(r.Count, 4);
    EXPECT_FALSE(r.Stopped);
    // An error number beside Stopped == false is a remark for the closing message; the import
    // itself went through.
    EXPECT_EQ(r.Error.Number, 13);
    // The 3 is the number of the data row, with the line of names not counted: Cy is in the third.
    // "1.234,5" has both a point and a comma and is not read as a number.
    EXPECT_EQ(r.Error.Description, GetText(357, 11)
                                       .replace(QStringLiteral("[*3]"), QStringLiteral("1.234,5"))
                                       .replace(QStringLiteral("[*2]"), QStringLiteral("age"))
                                       .replace(QStringLiteral("[*]"), QStringLiteral("3")));
    std::vector<RecordData> records = RecordsIn(kSingleRootID);
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(Field(records[0], 2), QStringLiteral("1.5"));
    EXPECT_EQ(Field(records[1], 2), QStringLiteral("2.5"));
    // The refused value leaves no field behind, not even an empty one.
    EXPECT_EQ(FindFieldIndex(records[2], 2), -1);
    EXPECT_EQ(Field(records[3], 2), QStringLiteral("-3"));
}

TEST_F(ImExTest, ImportIntoTheTopFolderGoesIntoANewFolderNamedAfterTheTable)
{
    const QString csv = WriteFile(QStringLiteral("guests.csv"), "name\nAnn\nBob\n");
    const ImExResult r = Import(csv, kTopRootID, {1});
    EXPECT_EQ(r.Count, 2);
    // The folder made by the run is given back by ID, the only way for the caller to find it.
    ASSERT_EQ(r.NewFolders.size(), 1u);
    RootData folder;
    LoadRootEl(r.NewFolders[0], folder, 0, true);
    // The table is named after the file, and a number is added to it.
    EXPECT_EQ(folder.Name, QStringLiteral("guests-1"));
    EXPECT_EQ(folder.RecordCount, 2);
}

TEST_F(ImExTest, AnUnreadableRowRollsTheWholeImportBackWithTheClearIncluded)
{
    // The ID is kept to tell the old record from a copy: after the rollback it must be the same
    // record.
    const int32_t kept = AddPerson(kSingleRootID, QStringLiteral("Old"));
    // The quote opened on line 4 never closes.
    const QString csv = WriteFile(QStringLiteral("cut.csv"), "name\nAnn\nBob\n\"Cy\n");
    const ImExResult r = Import(csv, kSingleRootID, {1}, true);
    EXPECT_TRUE(r.Stopped);
    EXPECT_EQ(r.Count, 0);
    EXPECT_TRUE(r.Error.Description.contains(QLatin1String("cut.csv"))) << r.Error.Description.toStdString();
    // The line of names is not counted, so the fourth line of the file is row 3.
    EXPECT_TRUE(r.Error.Description.contains(QLatin1String("row 3"))) << r.Error.Description.toStdString();
    std::vector<RecordData> records = RecordsIn(kSingleRootID);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].ID, kept);
}

TEST_F(ImExTest, AFailedStorageWriteKeepsNothingAndNamesTheRow)
{
    // The layer sees the connections opened after it.
    faultvfs::Install();
    // SetUp opened the target before the layer was in, so that connection would not see the fault.
    OpenDatabase(target_);
    AddPerson(kSingleRootID, QStringLiteral("Old"));
    const QString csv = WriteFile(QStringLiteral("people.csv"), "name\nAnn\nBob\n");
    ImExResult r;
    {
        // The fault lasts to the end of this block, so the records can be read normally below. The
        // import runs with the clear, and the old record has to come back along with the rollback.
        faultvfs::Armed full(faultvfs::Plan{faultvfs::Op::Write, 0, SQLITE_FULL, false, true, false, false});
        r = Import(csv, kSingleRootID, {1}, true);
    }
    EXPECT_TRUE(r.Stopped);
    EXPECT_EQ(r.Count, 0);
    EXPECT_TRUE(r.Error.Description.contains(QLatin1String("people.csv")))
        << r.Error.Description.toStdString();
    std::vector<RecordData> records = RecordsIn(kSingleRootID);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(Field(records[0], 1), QStringLiteral("Old"));
}

TEST_F(ImExTest, ATableWithColumnsButNoRowsImportsNothing)
{
    const QString csv = WriteFile(QStringLiteral("empty.csv"), "name\n");
    const ImExResult r = Import(csv, kSingleRootID, {1});
    EXPECT_EQ(r.Count, 0);
    // A table without rows is no failure, unlike the unreadable row above; the count alone tells
    // that nothing came.
    EXPECT_FALSE(r.Stopped);
    EXPECT_TRUE(RecordsIn(kSingleRootID).empty());
}

TEST_F(ImExTest, ARefusalForWantOfDiskSpaceStopsTheImportWithItsReason)
{
    const QString csv = WriteFile(QStringLiteral("people.csv"), "name\nAnn\n");
    // Reports 1000 free bytes, less than the guard asks for, which brings up the question answered
    // with No here.
    FreeSpaceQuery() = [](const QString&) { return std::optional<int64_t>(1000); };
    answers_ = {kMsgNo};
    const ImExResult r = Import(csv, kSingleRootID, {1});
    // Put back at once, before any ASSERT could leave the test with the false figure in place.
    ResetFreeSpaceQuery();
    EXPECT_TRUE(r.Stopped);
    EXPECT_EQ(r.Count, 0);
    ASSERT_EQ(messages_.size(), 1);
    // The text gives the limit in millions of bytes.
    EXPECT_EQ(messages_[0], ReplaceStar(GetText(525, 1), QString::number(kDiskGuardBytes / 1000000)));
    EXPECT_TRUE(RecordsIn(kSingleRootID).empty());
}

TEST_F(ImExTest, ImportNeedsTheRightToEditTheTargetFolder)
{
    const QString csv = WriteFile(QStringLiteral("people.csv"), "name\nAnn\n");
    LogInGroupUser(20, 2, 1);
    // Levels worked out for the user before must not be used for the one just logged in.
    ResetAccessLevels();
    const ImExResult r = Import(csv, kSingleRootID, {1});
    EXPECT_TRUE(r.Stopped);
    EXPECT_EQ(r.Count, 0);
    // Just the first ten characters are compared, as the rest of the text may be filled in.
    EXPECT_TRUE(r.Error.Description.startsWith(GetText(357, 3).left(10)))
        << r.Error.Description.toStdString();
    EXPECT_TRUE(RecordsIn(kSingleRootID).empty());
}

// ---- Export ----

TEST_F(ImExTest, ExportFromAFolderLeavesOutWhatTheUserMayNotSee)
{
    AddPerson(kSingleRootID, QStringLiteral("Ann"));
    // The folder shut to every group but the third.
    RootData folder;
    LoadRootEl(kSingleRootID, folder, 0, true);
    SetPar(folder.Params, QStringLiteral("!c"), QStringLiteral("1"));
    SetPar(folder.Params, QStringLiteral("!g3"), QStringLiteral("3"));
    // The rights are read from the stored folder, so they have to be saved before they count.
    ASSERT_TRUE(SaveRootEl(kSingleRootID, folder, true));
    ImExSetup s;
    s.Where = QString::number(kSingleRootID);
    s.FormID = 1;
    // Shows that the record can be exported at all, so that the empty list below is due to the
    // rights.
    EXPECT_EQ(ExportRecords(s).size(), 1u) << "a full-access group sees it";
    LogInGroupUser(20, 2, 2);
    ResetAccessLevels();
    EXPECT_TRUE(ExportRecords(s).empty());
}

TEST_F(ImExTest, ExportWritesDisplayTextsAndSkipsRowsTheTableRefuses)
{
    AddPerson(kSingleRootID, QStringLiteral("Ann"), QStringLiteral("41"));
    // Has the same name as the record before, which the UNIQUE column refuses.
    const int32_t twin = AddPerson(kSingleRootID, QStringLiteral("Ann"));
    AddPerson(kSingleRootID, QStringLiteral("Bob"));
    const QString file = MakeSqlite(QStringLiteral("out.sqlite"),
                                    "CREATE TABLE people (name TEXT UNIQUE, age TEXT DEFAULT 'n/a');"
                                    "INSERT INTO people VALUES ('gone', '1');");
    const ImExResult r = Export(file, QString::number(kSingleRootID), {1, 2}, true);
    EXPECT_FALSE(r.Stopped) << r.Error.Description.toStdString();
    // Three records go in: the first Ann and Bob are written and the second Ann is skipped. A
    // refused row does not stop the export.
    EXPECT_EQ(r.Count, 2);
    EXPECT_EQ(r.SkippedRows, 1);
    // A skipped record is named by its ID, which is the one way to tell the two Anns apart.
    EXPECT_EQ(r.SkippedNames, QStringList{QString::number(twin)});
    // "clear" emptied the table by its one statement; an empty field keeps the column's default.
    EXPECT_EQ(SqliteCount(file, "SELECT count(*) FROM people WHERE name = 'gone'"), 0);
    EXPECT_EQ(SqliteCount(file, "SELECT count(*) FROM people WHERE name = 'Bob' AND age = 'n/a'"), 1);
}

TEST_F(ImExTest, ACsvExportAppendsAndClearKeepsTheLineOfNames)
{
    AddPerson(kSingleRootID, QStringLiteral("Ann, the first"), QStringLiteral("41"));
    const QString csv = WriteFile(QStringLiteral("out.csv"), "name,age\nold,1\n");
    // Without the clear the rows already in the file stay and the new one follows them. The name
    // holds a comma, so it has to be put in quotes.
    ImExResult r = Export(csv, QString::number(kSingleRootID), {1, 2});
    EXPECT_EQ(r.Count, 1);
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("name,age\nold,1\n\"Ann, the first\",41\n"));
    // The file is closed so that the second export can rewrite it and the next open reads the new
    // content.
    f.close();
    r = Export(csv, QString::number(kSingleRootID), {1, 2}, true);
    EXPECT_EQ(r.Count, 1);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The clear takes away both the old row and the one the first export added; the column names
    // are still needed to map the fields.
    EXPECT_EQ(f.readAll(), QByteArray("name,age\n\"Ann, the first\",41\n"));
}

TEST_F(ImExTest, AClearThatTheTableRefusesIsToldAtTheEndAndTheRowsStillGoOut)
{
    AddPerson(kSingleRootID, QStringLiteral("Ann"));
    // A workbook takes new rows only: its old rows cannot be deleted.
    const QString file = Path(QStringLiteral("out.xlsx"));
    lxw_workbook* wb = workbook_new(QFile::encodeName(file).constData());
    // Row 0 holds the column names and row 1 the first record.
    lxw_worksheet* sheet = workbook_add_worksheet(wb, "people");
    worksheet_write_string(sheet, 0, 0, "name", nullptr);
    worksheet_write_string(sheet, 1, 0, "old", nullptr);
    // The workbook is written to disk only when it is closed, and wb must not be used after this.
    ASSERT_EQ(workbook_close(wb), LXW_NO_ERROR);
    const ImExResult r = Export(file, QString::number(kSingleRootID), {1}, true);
    EXPECT_FALSE(r.Stopped);
    EXPECT_EQ(r.Count, 1);
    // The refused clear is kept as an error number while Stopped stays false, so the caller can
    // report it at the end.
    EXPECT_EQ(r.Error.Number, kOutsideReadOnly) << r.Error.Description.toStdString();
    OutsideError e;
    auto db = OpenOutsideDatabase(file, &e);
    // Guards against a null db, so that a failed open ends at the ASSERT below and not in a crash.
    auto t = db ? db->OpenTable(QStringLiteral("people")) : nullptr;
    ASSERT_TRUE(t);
    QStringList names;
    for (bool at = t->MoveFirst(); at && !t->Eof(); at = t->MoveNext())
        names << t->Cell(0).value_or(QString());
    // The old row is still there and comes first, which shows that the export appended.
    EXPECT_EQ(names, (QStringList{"old", "Ann"}));
}

TEST_F(ImExTest, AnExportWhoseCommitFailsLeavesTheSqliteFileAsItWasAndCountsNothing)
{
    // The outside file is opened later, by Export, so its writes pass through the layer.
    faultvfs::Install();
    AddPerson(kSingleRootID, QStringLiteral("Ann"));
    AddPerson(kSingleRootID, QStringLiteral("Bob"));
    const QString file = MakeSqlite(QStringLiteral("out.sqlite"),
                                    "CREATE TABLE people (name TEXT); INSERT INTO people VALUES ('old');");
    ImExResult r;
    {
        // The disk fills up for every write: the outside file's commit fails.
        faultvfs::Armed full(faultvfs::Plan{faultvfs::Op::Write, 0, SQLITE_FULL, false, true, false, false});
        r = Export(file, QString::number(kSingleRootID), {1}, true);
    }
    EXPECT_TRUE(r.Stopped);
    // Both rows were sent before the commit failed, but a row counts only once it is committed.
    EXPECT_EQ(r.Count, 0);
    EXPECT_TRUE(r.Error.Description.contains(QLatin1String("out.sqlite")))
        << r.Error.Description.toStdString();
    // The clear belongs to the same transaction as the rows, so the old row has to be back, and
    // the next check shows it is alone.
    EXPECT_EQ(SqliteCount(file, "SELECT count(*) FROM people WHERE name = 'old'"), 1);
    EXPECT_EQ(SqliteCount(file, "SELECT count(*) FROM people"), 1);
}

TEST_F(ImExTest, ARowATriggerRefusesIsLeftOutAndTheOthersAreKept)
{
    AddPerson(kSingleRootID, QStringLiteral("Ann"));
    AddPerson(kSingleRootID, QStringLiteral("Bob"));
    const QString file = MakeSqlite(QStringLiteral("out.sqlite"),
                                    "CREATE TABLE people (name TEXT); INSERT INTO people VALUES ('old');"
                                    "CREATE TRIGGER stop AFTER INSERT ON people WHEN NEW.name = 'Bob' "
                                    "BEGIN SELECT RAISE(ABORT, 'no Bob'); END;");
    const ImExResult r = Export(file, QString::number(kSingleRootID), {1}, true);
    // RAISE(ABORT) is a constraint failure: the row alone is left out.
    EXPECT_EQ(r.Count, 1);
    // ABORT undoes the one INSERT and leaves the transaction open, so Ann can still be committed.
    EXPECT_EQ(r.SkippedRows, 1);
    // The one row is Ann: "old" went with the clear and Bob was refused.
    EXPECT_EQ(SqliteCount(file, "SELECT count(*) FROM people"), 1);
}

TEST_F(ImExTest, AnExportThatRunsItsScriptWritesNoRowItself)
{
    AddPerson(kSingleRootID, QStringLiteral("Ann"));
    const QString file = MakeSqlite(QStringLiteral("out.sqlite"), "CREATE TABLE people (name TEXT);");
    OutsideError e;
    auto db = OpenOutsideDatabase(file, &e);
    ASSERT_TRUE(db);
    auto table = db->OpenTable(QStringLiteral("people"));
    ImExSetup s;
    s.IsImport = false;
    s.File = file;
    s.Table = QStringLiteral("people");
    s.FormID = 1;
    s.FieldMap = {1};
    s.Where = QString::number(kSingleRootID);
    // With this set the rows are left to the script, so RunExport writes none and counts 0 without
    // being stopped.
    s.UseScript = true;
    const ImExResult r = RunExport(*db, *table, s);
    EXPECT_EQ(r.Count, 0);
    EXPECT_FALSE(r.Stopped);
    // The table goes before the connection it came from, and both before SqliteCount opens the
    // file.
    table.reset();
    db.reset();
    EXPECT_EQ(SqliteCount(file, "SELECT count(*) FROM people"), 0);
}

TEST_F(ImExTest, ExportLeavesOutOtherRecordTypes)
{
    AddPerson(kSingleRootID, QStringLiteral("Ann"));
    // Has no field filled in, yet it is a record of form 1 and therefore has to be exported with
    // Ann.
    RecordData other = NewRecord(kSingleRootID, 1, Model().UserIndexNow, true, false, QString(), false);
    const QString file = MakeSqlite(QStringLiteral("out.sqlite"), "CREATE TABLE people (name TEXT);");
    ImExSetup s;
    s.Where = QString::number(kSingleRootID);
    s.FormID = 2;  // no record of that type
    EXPECT_TRUE(ExportRecords(s).empty());
    s.FormID = 1;
    EXPECT_EQ(ExportRecords(s).size(), 2u);
    (void)other;
}

// ---- Round trip ----

TEST_F(ImExTest, AThousandRecordsGoOutAndComeBackFieldByField)
{
    for (int i = 0; i < 1000; ++i) {
        RecordData r = NewRecord(kSingleRootID, 1, Model().UserIndexNow, true, false, QString(), false);
        // The comma and the quotes check that a CSV cell is quoted on the way out and read back
        // whole.
        PutFieldData(r, 1, QStringLiteral("Person %1, \"quoted\"").arg(i), -2);
        QString v = QString::number(i * 1.5);
        // Brings the text into the stored form of its field, as the import does, so that both
        // sides can be compared.
        ConvertToFieldType(Model().Forms[0], 2, v);
        PutFieldData(r, 2, v, -2);
        // Days stay at 28 or below, so each month has them: i = 13 gives 2024-02-14.
        v = QStringLiteral("2024-%1-%2")
                .arg(1 + i % 12, 2, 10, QLatin1Char('0'))
                .arg(1 + i % 28, 2, 10, QLatin1Char('0'));
        ConvertToFieldType(Model().Forms[0], 3, v);
        PutFieldData(r, 3, v, -2);
        // i = 61 gives 13:01:00, from 61 % 24 and 61 % 60.
        v = QStringLiteral("%1:%2:00")
                .arg(i % 24, 2, 10, QLatin1Char('0'))
                .arg(i % 60, 2, 10, QLatin1Char('0'));
        ConvertToFieldType(Model().Forms[0], 4, v);
        PutFieldData(r, 4, v, -2);
        // Even records have no field 5 at all, so a missing yes/no value makes the round trip too.
        if (i % 2)
            PutFieldData(r, 5, QStringLiteral("1"), -2);
        r.Changed = true;
        ASSERT_TRUE(SaveRecEl(r, -1));
    }
    // Read back from the folder, so both sides of the comparison have been through storage.
    std::vector<RecordData> before = RecordsIn(kSingleRootID);
    const QString sqlite = MakeSqlite(QStringLiteral("round.sqlite"),
                                      "CREATE TABLE t (a TEXT, b TEXT, c TEXT, d TEXT, e TEXT);");
    const QString csv = WriteFile(QStringLiteral("round.csv"), "a,b,c,d,e\n");
    const std::vector<int32_t> map = {1, 2, 3, 4, 5};
    for (const QString& file : {sqlite, csv}) {
        SCOPED_TRACE(file.toStdString());
        ASSERT_EQ(Export(file, QString::number(kSingleRootID), map).Count, 1000);
        RootData folder;
        QString name = QFileInfo(file).suffix();
        bool noShow = true;
        QString icon;
        // Each file gets a folder of its own beside the original; importing into the original
        // would mix the copies with the records they are compared with.
        const int32_t into = NewRoot(kTopRootID, Model().UserIndexNow, 0, name, noShow, icon);
        ASSERT_GT(into, 0);
        ASSERT_EQ(Import(file, into, map).Count, 1000);
        std::vector<RecordData> after = RecordsIn(into);
        ASSERT_EQ(after.size(), 1000u);
        // Records are compared by position, so the test also requires that export and import keep
        // their order.
        for (size_t i = 0; i < after.size(); ++i)
            for (int32_t f = 1; f <= 5; ++f)
                ASSERT_EQ(Field(after[i], f), Field(before[i], f)) << "record " << i << " field " << f;
    }
}

}  // namespace
