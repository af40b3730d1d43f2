#include "session/database_fixture.h"

#include "session/database_session.h"
#include "engine/model/forms_element.h"
#include "platform/storage/storage_tools.h"
#include "common/param_string.h"

#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

namespace {

using DatabaseOpenTest = DatabaseTest;

void FirstDifference(const QByteArray& a, const QByteArray& b)
{
    for (qsizetype i = 0; i < std::min(a.size(), b.size()); ++i)
        if (a[i] != b[i]) {
            ADD_FAILURE() << "at " << i << ": " << a.mid(i - 40, 80).toHex().toStdString() << " / "
                          << b.mid(i - 40, 80).toHex().toStdString();
            return;
        }
    if (a.size() != b.size())
        ADD_FAILURE() << "sizes " << a.size() << " " << b.size();
}

// Every kind of element, a second sheet, a timer, a user function, a button and settings:
// enough that a save touches every table of the head and the forms.
void FillDatabase()
{
    ModelState& m = Model();
    int32_t f = 0;
    FormDef& form = m.Forms[f];
    for (int16_t kind = 0; kind <= 14; ++kind) {
        InitFormFields(f, form.ElementCount, kind);
        ++form.ElementCount;
    }
    InitSheetEntry(form, form.SheetCount);
    ++form.SheetCount;
    m.DatabaseNow.TableStyleCount = 1;
    m.DatabaseNow.TableStyles[0] = QStringLiteral("ts_id\x07"
                                                  "1");
    m.Timers.resize(1);
    m.TimerCount = 1;
    m.Timers[0].ID = 1;
    m.Timers[0].Title = QStringLiteral("tick");
    m.Timers[0].Script = QStringLiteral("script");
    m.UserFunctions.resize(1);
    m.UserFunctionCount = 1;
    m.UserFunctions[0].Name = QStringLiteral("fn");
    MakeDefaultButtonScript(m.DatabaseNow.Toolbar.Buttons[0]);
    SetUserPassword(m.Users[1], QStringLiteral("secret"));
    SetPar(m.DatabaseNow.Params, QStringLiteral("login_greeting"), QStringLiteral("Hello"));
}

void WriteOldLayoutFile(const QString& path)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "PRAGMA application_id = 1515801905; PRAGMA user_version = 1;"
                           "CREATE TABLE zym_head (b1 INTEGER, b2 INTEGER, b3 INTEGER, b4 INTEGER);"
                           "INSERT INTO zym_head VALUES (200, 101, 100, 123);"
                           "CREATE TABLE zym_store (id INTEGER PRIMARY KEY, body BLOB NOT NULL);"
                           "CREATE TABLE zym_counter (next_id INTEGER NOT NULL);"
                           "INSERT INTO zym_counter VALUES (6);"
                           "INSERT INTO zym_store VALUES (1, x'16000010');",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
}

TEST_F(DatabaseOpenTest, ANewFileHoldsTheFiveFixedElements)
{
    const QString path = NewDatabase();
    ModelState& m = Model();
    EXPECT_EQ(Tag(1), kHeadTag);
    EXPECT_EQ(Tag(2), kFormsTag);
    for (int32_t id = 3; id <= 5; ++id)
        EXPECT_EQ(Tag(id), kRootTag) << id;
    RootData top, single, bin;
    ASSERT_TRUE(LoadRootData(3, top));
    ASSERT_TRUE(LoadRootData(4, single));
    ASSERT_TRUE(LoadRootData(5, bin));
    EXPECT_EQ(top.SubRootCount, 2);
    EXPECT_EQ(top.SubRootID[0], 4);
    EXPECT_EQ(top.SubRootID[1], 5);
    EXPECT_EQ(single.ParentID, 3);
    EXPECT_EQ(bin.ParentID, 3);
    EXPECT_EQ(bin.Name, QStringLiteral("Recycle Bin"));
    EXPECT_EQ(bin.Icon, QStringLiteral("<ico>recycle"));
    // Made with nobody logged in: no owner, and nobody is logged in afterwards.
    EXPECT_EQ(GetPar(bin.Params, QStringLiteral("!o")), QString());
    EXPECT_EQ(m.UserIndexNow, -1);

    const FormDef& form = m.Forms[0];
    EXPECT_EQ(form.ID, 1);
    EXPECT_EQ(m.DatabaseNow.NextFormID, 2);
    ASSERT_EQ(form.ElementCount, 1);
    EXPECT_EQ(form.Elements[0].ID, 1);
    EXPECT_EQ(form.Elements[0].Kind, 2);
    EXPECT_EQ(GetPar(form.Params, QStringLiteral("just_created")), QStringLiteral("1"));
    EXPECT_EQ(m.DatabaseNow.Queries[0].FormID, 1);
    EXPECT_EQ(m.DatabaseNow.RecycleRootID, 5);
    EXPECT_EQ(m.DatabaseNow.IconCount, 4);
    EXPECT_EQ(m.DatabaseNow.PictureCount, 1);
    EXPECT_EQ(HeadBytes(), (std::array<int32_t, 4>{200, 101, 100, 123}));
    EXPECT_EQ(Options().RecentFiles[0], path);
}

TEST_F(DatabaseOpenTest, NewOpenSaveAndCloseGiveTheSameBodies)
{
    const QString path = NewDatabase();
    FillDatabase();
    // The activity log gains a line at every open and close; the rest must come back as it
    // was. A multi-record list takes its sort setting at its first load.
    const QString alog = QStringLiteral("alog");
    auto reopenAndSave = [&] {
        EXPECT_TRUE(CloseDB());
        EXPECT_TRUE(Globals().NoDatabase);
        EXPECT_FALSE(StorageIsOpen());
        EXPECT_TRUE(OpenDatabase(path, false, QString(), QString()));
        EXPECT_TRUE(GetPar(Model().DatabaseNow.Params, alog).contains(GetText(6220, 1)));
        SetPar(Model().DatabaseNow.Params, alog, QString());
        EXPECT_TRUE(SaveDB());
    };
    ASSERT_TRUE(SaveDB());
    reopenAndSave();
    const QByteArray head = Body(1), forms = Body(2);
    ASSERT_FALSE(head.isEmpty());
    reopenAndSave();
    EXPECT_EQ(Model().UserIndexNow, 0);  // the first user has no password
    EXPECT_EQ(Model().Forms[0].ElementCount, 16);
    EXPECT_EQ(Model().Forms[0].SheetCount, 2);
    FirstDifference(Body(1), head);
    FirstDifference(Body(2), forms);
    ASSERT_TRUE(SaveDB());
    EXPECT_EQ(Body(1), head);
    EXPECT_EQ(Body(2), forms);
    ASSERT_TRUE(CloseDB());
}

TEST_F(DatabaseOpenTest, AServerAddressConnectsInsteadOfOpening)
{
    struct Case {
        QString address;
        QString host;
        int32_t port;
    };
    const std::vector<Case> cases = {
        {QStringLiteral("server.lan::6420"), QStringLiteral("server.lan"), 6420},
        {QStringLiteral("10.0.0.2::6420::extra"), QStringLiteral("10.0.0.2"), 6420},
        {QStringLiteral("host::6420.6"), QStringLiteral("host"), 6421},
    };
    for (const Case& c : cases) {
        QString host, user;
        int32_t port = 0;
        SessionCalls().Connect = [&](const QString& h, int32_t p, const QString& u, const QString&) {
            host = h;
            port = p;
            user = u;
        };
        EXPECT_TRUE(OpenDatabase(c.address, false, QStringLiteral("ann"), QStringLiteral("pw")));
        EXPECT_EQ(host, c.host);
        EXPECT_EQ(port, c.port);
        EXPECT_EQ(user, QStringLiteral("ann"));
        EXPECT_FALSE(StorageIsOpen());
    }
}

// The head bytes and the answers decide: go on (1), refused (0) or not opened (-1).
TEST_F(DatabaseOpenTest, HeadBytesDecideWhetherTheFileOpens)
{
    struct Case {
        const char* name;
        std::array<int32_t, 4> bytes;
        bool quiet;
        QString commandLine;
        std::deque<int32_t> answers;
        int16_t result;
        std::array<int32_t, 4> after;  // the head bytes left (when the file stays open)
        bool convertAfterLoad;
        bool backup;
        int16_t importSourceOld;
    };
    const std::vector<Case> cases = {
        {"current", {200, 101, 100, 123}, false, {}, {}, 1, {200, 101, 100, 123}, false, false, 0},
        {"foreign signature", {201, 101, 100, 123}, false, {}, {}, -1, {201, 101, 100, 123}, false, false, 0},
        {"unknown file type", {200, 101, 77, 123}, false, {}, {}, 0, {200, 101, 77, 123}, false, false, 0},
        {"too old", {200, 101, 100, 100}, false, {}, {}, -1, {200, 101, 100, 100}, false, false, 0},
        {"too new", {200, 101, 100, 124}, false, {}, {}, -1, {200, 101, 100, 124}, false, false, 0},
        {"117 upgraded", {200, 101, 100, 117}, false, {}, {kMsgYes}, 1, {200, 101, 300, 123}, false, true, 0},
        // Its data is converted by the loader, which stamps the file once that succeeded.
        {"116 converted later",
         {200, 101, 50, 116},
         false,
         {},
         {kMsgYes},
         1,
         {200, 101, 50, 116},
         true,
         true,
         0},
        {"101 converted later",
         {200, 101, 100, 101},
         false,
         {},
         {kMsgYes},
         1,
         {200, 101, 100, 101},
         true,
         true,
         0},
        // Without a question there is no copy here either: the loader takes it.
        {"-convert of 110",
         {200, 101, 100, 110},
         false,
         QStringLiteral("x -convert "),
         {},
         1,
         {200, 101, 100, 110},
         true,
         false,
         0},
        {"upgrade refused", {200, 101, 100, 118}, false, {}, {kMsgNo}, -1, {0, 0, 0, 0}, false, false, 0},
        {"-convert asks nothing",
         {200, 101, 100, 122},
         false,
         QStringLiteral("x -convert "),
         {},
         1,
         {200, 101, 300, 123},
         false,
         false,
         0},
        {"quiet current", {200, 101, 300, 123}, true, {}, {}, 1, {200, 101, 300, 123}, false, false, 0},
        {"quiet older", {200, 101, 100, 110}, true, {}, {}, 0, {200, 101, 100, 110}, false, false, 1},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = Path(QStringLiteral("h%1.zym").arg(n++));
        ffCreate(path);
        ffWriteHeadBytes(c.bytes[0], c.bytes[1], c.bytes[2], c.bytes[3]);
        ffClose();
        Globals().CommandLine = c.commandLine;
        answers_ = c.answers;
        OpenDBFile(path);
        EXPECT_EQ(OpenAndConvertDB(c.quiet, path), c.result);
        EXPECT_EQ(HeadBytes(), c.after);
        EXPECT_EQ(DatabaseOpen().ConvertAfterLoad, c.convertAfterLoad);
        EXPECT_EQ(DatabaseOpen().ImportSourceOld, c.importSourceOld);
        EXPECT_EQ(QFileInfo::exists(PrevVersionBackupName(path)), c.backup);
        CloseDBFile();
        if (c.result == -1) {
            // Whatever was refused keeps its head bytes.
            DllOpenFile(path);
            EXPECT_EQ(HeadBytes(), c.bytes);
            ffClose();
        }
    }
}

TEST_F(DatabaseOpenTest, AFailedBackupCopyStopsTheUpgrade)
{
    const QString path = Path(QStringLiteral("old.zym"));
    ffCreate(path);
    ffWriteHeadBytes(200, 101, 100, 120);
    ffClose();
    OpenCalls().BackupCopy = [](const QString&) { return false; };
    answers_ = {kMsgYes};
    OpenDBFile(path);
    EXPECT_EQ(OpenAndConvertDB(false, path), -1);
    EXPECT_FALSE(StorageIsOpen());
    DllOpenFile(path);
    EXPECT_EQ(HeadBytes()[3], 120);  // not stamped
}

TEST_F(DatabaseOpenTest, StampKeepsOtherFileTypes)
{
    for (const auto& [type, stamped] :
         std::vector<std::pair<int32_t, int32_t>>{{100, 300}, {50, 50}, {300, 300}}) {
        ffCreate(Path(QStringLiteral("s.zym")));
        ffWriteHeadBytes(200, 101, type, 119);
        StampHeadBytes();
        EXPECT_EQ(HeadBytes(), (std::array<int32_t, 4>{200, 101, stamped, 123})) << type;
        ffClose();
    }
}

TEST_F(DatabaseOpenTest, BackupNamesNeverHitTheFileOrAnExistingOne)
{
    QFile(Path(QStringLiteral("taken.zyo"))).open(QIODevice::WriteOnly);
    struct Case {
        QString path;
        QString backup;
    };
    const std::vector<Case> cases = {
        {Path(QStringLiteral("db.zym")), Path(QStringLiteral("db.zyo"))},
        {Path(QStringLiteral("db.zyo")), Path(QStringLiteral("db.zyo_1"))},
        {Path(QStringLiteral("taken.zym")), Path(QStringLiteral("taken.zyo_1"))},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OldFormatBackupName(c.path), c.backup) << c.path.toStdString();
    EXPECT_EQ(PrevVersionBackupName(QStringLiteral("/a.b/db.zym")), QStringLiteral("/a.b/db-prev_ver.zym"));
    EXPECT_EQ(PrevVersionBackupName(QStringLiteral("/a.b/db")), QStringLiteral("/a.b/db-prev_ver"));
}

TEST_F(DatabaseOpenTest, OlderStorageFormatIsConvertedAndTheOriginalKept)
{
    // A name ending in "o" would be its own backup name.
    const QString path = Path(QStringLiteral("old.zyo"));
    WriteOldLayoutFile(path);
    QFile before(path);
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    const QByteArray original = before.readAll();
    before.close();
    answers_ = {kMsgYes};
    OpenDBFile(path);
    ASSERT_EQ(Serializer().OpenStatus, kOpenStatusOldFormat);
    EXPECT_EQ(OpenAndConvertDB(false, path), 1);
    EXPECT_EQ(HeadBytes(), (std::array<int32_t, 4>{200, 101, 100, 123}));
    EXPECT_EQ(Tag(1), kHeadTag);
    QFile kept(Path(QStringLiteral("old.zyo_1")));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), original);
    // The information box names the backup; no question about the version follows.
    ASSERT_EQ(shown_.size(), 2u);
    EXPECT_TRUE(shown_[1].Text.endsWith(Path(QStringLiteral("old.zyo_1"))));
    EXPECT_FALSE(QFileInfo::exists(PrevVersionBackupName(path)));
    // The converted file is the loader's open file, closed the loader's way.
    EXPECT_TRUE(Serializer().DBFileOpen);
    CloseDBFile();
    EXPECT_FALSE(StorageIsOpen());
}

// The elements of a database of ours, written into a file of the older storage layout.
void CopyToOldLayout(const QString& source, const QString& target)
{
    WriteOldLayoutFile(target);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(target.toUtf8().constData(), &db), SQLITE_OK);
    const QByteArray sql =
        QStringLiteral("ATTACH '%1' AS cur; DELETE FROM zym_store;"
                       "INSERT INTO zym_store SELECT id, body FROM cur.zym_elements;"
                       "UPDATE zym_counter SET next_id = (SELECT max(id) + 1 FROM zym_store);")
            .arg(source)
            .toUtf8();
    ASSERT_EQ(sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

TEST_F(DatabaseOpenTest, OpeningAFileOfTheOlderStorageFormatConvertsAndLoadsIt)
{
    const QString made = NewDatabase(QStringLiteral("made.zym"));
    Model().Forms[0].Name = QStringLiteral("Kept form");
    ASSERT_TRUE(CloseDB());
    const QString path = Path(QStringLiteral("older.zym"));
    CopyToOldLayout(made, path);
    answers_ = {kMsgYes};
    ASSERT_TRUE(OpenDatabase(path, false, QString(), QString()));
    EXPECT_EQ(Model().Forms[0].Name, QStringLiteral("Kept form"));
    EXPECT_EQ(Model().DatabaseNow.FilePath, path);
    EXPECT_TRUE(QFileInfo::exists(Path(QStringLiteral("older.zyo"))));
    ASSERT_TRUE(CloseDB());
    // Converted for good: the next open asks nothing.
    answers_.clear();
    shown_.clear();
    ASSERT_TRUE(OpenDatabase(path, false, QString(), QString()));
    EXPECT_TRUE(shown_.empty());
}

TEST_F(DatabaseOpenTest, ConversionRefusedLeavesTheFileAlone)
{
    const QString path = Path(QStringLiteral("old.zym"));
    WriteOldLayoutFile(path);
    answers_ = {kMsgNo};
    OpenDBFile(path);
    EXPECT_EQ(OpenAndConvertDB(false, path), -1);
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("old.zyo"))));
    CloseDBFile();
}

TEST_F(DatabaseOpenTest, ConversionProgressIsReportedAtMostEveryThirdOfASecond)
{
    QStringList captions;
    OpenCalls().SetCaption = [&](const QString& c) { captions << c; };
    DatabaseOpen().LastProgressTime = -1;
    ConversionProgress(0, 10);
    ConversionProgress(0, 20);
    ASSERT_EQ(captions.size(), 1);
    EXPECT_EQ(captions[0], QStringLiteral("Conversion: 10% Complete. Please wait."));
}

}  // namespace
