#include "session/database_fixture.h"
#include "session/database_session.h"
#include "engine/first_version_head.h"

#include "common/number_text_helpers.h"
#include "engine/records/record_fields.h"
#include "engine/database/database_builder.h"
#include "engine/engine_hooks.h"
#include "engine/model/forms_element.h"
#include "common/param_string.h"
#include "startup/product_definition.h"
#include "support/fault_vfs.h"

#include <QFile>
#include <QFileInfo>

namespace {

using DatabaseLoadTest = DatabaseTest;

// The first user gets a password, so that opening asks.
QString DatabaseWithPasswords(DatabaseTest& t)
{
    QString path = t.Path(QStringLiteral("login.zym"));
    CreateNewDB(path);
    ModelState& m = Model();
    SetUserPassword(m.Users[0], QStringLiteral("pw0"));
    SetUserPassword(m.Users[1], QStringLiteral("pw1"));
    m.Groups[1].AccessLevel = 0;  // user 2 of group 2 may not enter
    SetUserPassword(m.Users[2], QStringLiteral("pw2"));
    EXPECT_TRUE(CloseDB());
    return path;
}

TEST_F(DatabaseLoadTest, LoginDecidesWhetherTheDatabaseOpens)
{
    const QString path = DatabaseWithPasswords(*this);
    struct Case {
        const char* name;
        QString user, password;                          // given on the command line
        std::vector<std::pair<QString, QString>> typed;  // window answers; empty pair = cancel
        bool opens;
        int32_t userIndex;
        int windows;  // how often the window was shown
        int wrongMessages;
    };
    const std::vector<Case> cases = {
        {"command line login", GetText(2477, 0), QStringLiteral("PW0"), {}, true, 0, 0, 0},
        {"typed after a wrong command-line password",
         GetText(2477, 0),
         QStringLiteral("bad"),
         {{QStringLiteral("  ") + GetText(2477, 0).toUpper(), QStringLiteral(" pw0 ")}},
         true,
         0,
         1,
         1},
        {"cancelled window", QString(), QString(), {{QString(), QString()}}, false, -1, 1, 0},
        {"group without access",
         QString(),
         QString(),
         {{GetText(2477, 1) + QStringLiteral(" 2"), QStringLiteral("pw2")}},
         false,
         -1,
         1,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shown_.clear();
        int windows = 0;
        size_t next = 0;
        LoginWindow() = [&](LoginWindowRequest& request) {
            ++windows;
            if (next >= c.typed.size() || c.typed[next].first.isEmpty())
                return false;
            request.User = c.typed[next].first;
            request.Password = c.typed[next].second;
            ++next;
            return true;
        };
        EXPECT_EQ(OpenDatabase(path, false, c.user, c.password), c.opens);
        EXPECT_EQ(windows, c.windows);
        EXPECT_EQ(Texts().count(GetText(2479, 0)), c.wrongMessages);
        EXPECT_EQ(Globals().NoDatabase, !c.opens);
        EXPECT_EQ(StorageIsOpen(), c.opens);
        if (c.opens)
            EXPECT_EQ(Model().UserIndexNow, c.userIndex);
        EXPECT_TRUE(CloseDB());
        for (UserDef& u : Model().Users)
            u.LoggedIn = false;
    }
}

// A database with a database password asks for it once as it loads, hidden as it is typed: a
// cancel or a wrong password refuses the file and leaves it closed, the right one opens it.
TEST_F(DatabaseLoadTest, TheDatabasePasswordIsAskedAsTheDatabaseLoads)
{
    const QString path = NewDatabase();
    SetDatabasePassword(Model().DatabaseNow, QStringLiteral("Sesame"));
    ASSERT_TRUE(CloseDB());
    struct Case {
        const char* name;
        bool answered;
        QString typed;
        bool opens;
    };
    const Case cases[] = {{"cancelled", false, QString(), false},
                          {"a wrong one", true, QStringLiteral("sesame"), false},
                          {"the right one", true, QStringLiteral("Sesame"), true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shown_.clear();
        QStringList prompts;
        bool hidden = false;
        StartupCalls().InputText = [&](const QString& prompt, const QString&, bool password, bool& ok) {
            prompts << prompt;
            hidden = password;
            ok = c.answered;
            return c.typed;
        };
        EXPECT_EQ(OpenDatabase(path, false, QString(), QString()), c.opens);
        EXPECT_EQ(prompts, QStringList{GetText(680, 0)});
        EXPECT_TRUE(hidden);
        EXPECT_EQ(Globals().NoDatabase, !c.opens);
        EXPECT_EQ(StorageIsOpen(), c.opens);
        EXPECT_EQ(Texts().contains(GetText(730, 0)), !c.opens);
        if (c.opens)
            EXPECT_EQ(Model().DatabaseNow.Password, QStringLiteral("Sesame"));
        EXPECT_TRUE(CloseDB());
    }
}

TEST_F(DatabaseLoadTest, FilesThatAreNotDatabasesAreNotOpened)
{
    // A link to a server is a short text file.
    const QString link = Path(QStringLiteral("link.zym"));
    QFile f(link);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("network host::6420\r\n");
    f.close();
    EXPECT_FALSE(OpenDatabase(link, false, QString(), QString()));
    EXPECT_FALSE(StorageIsOpen());

    // A file of an unknown type is refused with its path, unless quiet.
    const QString other = Path(QStringLiteral("other.zym"));
    ffCreate(other);
    ffWriteHeadBytes(200, 101, 77, 123);
    for (int i = 0; i < 40; ++i) {
        int32_t id = 0;
        ffCreateElBegin();
        ffOut4(i);
        ffCreateElEnd(id);
    }
    ffClose();
    ASSERT_GE(QFileInfo(other).size(), 300);
    shown_.clear();
    EXPECT_FALSE(OpenDatabase(other, false, QString(), QString()));
    EXPECT_EQ(Texts(), QStringList{ReplaceStar(GetText(1066, 0), other)});
    EXPECT_FALSE(StorageIsOpen());
    shown_.clear();
    EXPECT_FALSE(OpenDatabase(other, true, QString(), QString()));
    EXPECT_TRUE(shown_.empty());
}

TEST_F(DatabaseLoadTest, AnUpdatePackageIsNotOpened)
{
    const QString path = NewDatabase();
    SetPar(Model().DatabaseNow.Params, QStringLiteral("update_is"), QStringLiteral("1"));
    ASSERT_TRUE(CloseDB());
    shown_.clear();
    neLoadDB(QLatin1Char('"') + path + QLatin1Char('"'), false, QString(), QString());
    EXPECT_TRUE(Globals().NoDatabase);
    EXPECT_FALSE(StorageIsOpen());
    EXPECT_EQ(Texts(), QStringList{GetText(2857, 0)});
}

// An open once waited for the disk several times over the marks and defaults it writes; an
// open of a file that it leaves as it was waits for nothing, and the close that follows
// still reaches the disk.
TEST_F(DatabaseLoadTest, AnOpenThatChangesNothingWaitsForNoDiskSync)
{
    faultvfs::Install();
    const QString path = NewDatabase();
    ASSERT_TRUE(CloseDB());
    // The first open after the build may still fill in defaults; the next finds them.
    ASSERT_TRUE(OpenDatabase(path, false, QString(), QString()));
    ASSERT_TRUE(CloseDB());
    faultvfs::Disarm();
    ASSERT_TRUE(OpenDatabase(path, false, QString(), QString()));
    EXPECT_EQ(faultvfs::Calls(faultvfs::Op::Sync), 0);
    ASSERT_TRUE(CloseDB());
    EXPECT_GT(faultvfs::Calls(faultvfs::Op::Sync), 0);
}

TEST_F(DatabaseLoadTest, AQuotedPathOpensAndScriptsAreDisabledOnlyForFullAccess)
{
    const QString path = NewDatabase();
    ASSERT_TRUE(CloseDB());
    struct Case {
        QString commandLine;
        QString dont;  // "dontdisablescripts"
        bool disabled;
    };
    const std::vector<Case> cases = {
        {QStringLiteral("-noscripts "), QString(), true},
        {QStringLiteral("-noscripts "), QStringLiteral("1"), false},
        {QString(), QString(), false},
    };
    for (const Case& c : cases) {
        Globals().CommandLine = c.commandLine;
        ASSERT_TRUE(OpenDatabase(path, false, QString(), QString()));
        SetPar(Model().DatabaseNow.Params, QStringLiteral("dontdisablescripts"), c.dont);
        ASSERT_TRUE(CloseDB());
        neLoadDB(QLatin1Char('"') + path + QLatin1Char('"'), false, QString(), QString());
        ASSERT_FALSE(Globals().NoDatabase);
        EXPECT_EQ(Model().DatabaseNow.FilePath, path);
        EXPECT_EQ(DatabaseLoad().ScriptsDisabled, c.disabled)
            << c.commandLine.toStdString() << c.dont.toStdString();
        ASSERT_TRUE(CloseDB());
    }
}

TEST_F(DatabaseLoadTest, OpenTimersAndVariablesRunOnce)
{
    const QString path = NewDatabase();
    ModelState& m = Model();
    m.DatabaseNow.GlobalVarNames = QStringLiteral("g1\r\ng2");
    m.DatabaseNow.SavedVars = QStringLiteral("s1");
    SetPar(m.DatabaseNow.Params, QStringLiteral("svar_s1"), QStringLiteral("kept"));
    m.Timers.resize(3);
    m.TimerCount = 3;
    const char* per[] = {"0", "4", "0"};
    for (int i = 0; i < 3; ++i) {
        m.Timers[i].Enabled = i != 2;
        m.Timers[i].Script = QStringLiteral("timer%1").arg(i);
        SetPar(m.Timers[i].Params, QStringLiteral("per"), QLatin1String(per[i]));
    }
    ASSERT_TRUE(CloseDB());
    QStringList ran;
    SessionCalls().RunScript = [&](const QString& s) { ran << s; };
    SessionCalls().RunCloseTimer = [](const QString&, QString&) {};
    ASSERT_TRUE(OpenDatabase(path, false, QString(), QString()));
    EXPECT_EQ(ran, QStringList{QStringLiteral("timer0")});
    const DatabaseLoadState& load = DatabaseLoad();
    ASSERT_EQ(load.GlobalVars.size(), 2u);
    EXPECT_EQ(load.GlobalVars[1].first, QStringLiteral("g2"));
    ASSERT_EQ(load.SavedVarValues.size(), 1u);
    EXPECT_EQ(load.SavedVarValues[0].second, QStringLiteral("kept"));
    Model().DatabaseNow.Params.clear();
    LoadSavedVars();  // already loaded: nothing changes
    EXPECT_EQ(load.SavedVarValues[0].second, QStringLiteral("kept"));
}

// The first timer run at opening waits while the user opens another database: that one runs
// its own opening timers, once each; the walk of the first database ends with it and runs
// neither its own second timer nor the other database's timers again.
TEST_F(DatabaseLoadTest, OpeningTimersEndWithTheDatabaseTheyBeganOn)
{
    QStringList paths;
    for (const char* name : {"a", "b"}) {
        paths << NewDatabase(QLatin1String(name) + QStringLiteral(".zym"));
        ModelState& m = Model();
        m.Timers.resize(2);
        m.TimerCount = 2;
        for (int i = 0; i < 2; ++i) {
            m.Timers[i].Enabled = true;
            m.Timers[i].Script = QLatin1String(name) + QString::number(i);
            SetPar(m.Timers[i].Params, QStringLiteral("per"), QStringLiteral("0"));
        }
        ASSERT_TRUE(CloseDB());
    }
    QStringList ran;
    SessionCalls().RunScript = [&](const QString& s) {
        ran << s;
        if (s == QLatin1String("a0"))
            OpenDatabase(paths[1], false, QString(), QString());
    };
    SessionCalls().RunCloseTimer = [](const QString&, QString&) {};
    ASSERT_TRUE(OpenDatabase(paths[0], false, QString(), QString()));
    EXPECT_EQ(ran, (QStringList{"a0", "b0", "b1"}));
    EXPECT_EQ(Model().DatabaseNow.FilePath, paths[1]);
}

TEST_F(DatabaseLoadTest, TheSetupScriptOfAPackagedApplicationRunsOncePerProfile)
{
    const QString path = NewDatabase();
    ASSERT_TRUE(CloseDB());
    SetPar(Product().EngineSettings, QStringLiteral("sdk_soft_setup_script"), QStringLiteral("setup"));
    QStringList ran;
    SessionCalls().RunScript = [&](const QString& s) { ran << s; };
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(OpenDatabase(path, false, QString(), QString()));
        ASSERT_TRUE(CloseDB());
    }
    EXPECT_EQ(ran, QStringList{QStringLiteral("setup")});
    QFile::remove(RunOnceMarkerPath());
    ASSERT_TRUE(OpenDatabase(path, false, QString(), QString()));
    EXPECT_EQ(ran.size(), 2);
    ResetProductDefinition();
}

TEST_F(DatabaseLoadTest, WithoutWorkModeNothingStaysHalfOpen)
{
    const QString path = NewDatabase();
    ASSERT_TRUE(CloseDB());
    SessionCalls().PrepareWorkMode = [](bool) {};  // a work mode that never makes the database open
    EXPECT_FALSE(OpenDatabase(path, false, QString(), QString()));
    EXPECT_TRUE(Globals().NoDatabase);
    EXPECT_FALSE(StorageIsOpen());
}

TEST_F(DatabaseLoadTest, OldFormatVersionsAreUpgradedWhileLoading)
{
    const QString path = NewDatabase();
    const int32_t folder = AddFolder(kTopRootID, QStringLiteral("Kept"));
    const int32_t form = Model().Forms[0].ID;
    const std::vector<int32_t> ids =
        AddRecords(folder, form, {{{1, QStringLiteral("first")}}, {{1, QStringLiteral("second")}}});
    ASSERT_EQ(ids.size(), 2u);
    const QString formName = Model().Forms[0].Name;
    const int16_t elementCount = Model().Forms[0].ElementCount;
    ASSERT_TRUE(CloseDB());
    struct Case {
        int32_t version;
        bool opens;  // else refused, the file untouched
    };
    // From 117 on an upgrade only stamps; the data of older versions is converted (the
    // conversion's own tests write such files in the older layout).
    for (const Case& c : std::vector<Case>{{117, true}, {121, true}}) {
        SCOPED_TRACE(c.version);
        const QString copy = Path(QStringLiteral("v%1.zym").arg(c.version));
        ASSERT_TRUE(QFile::copy(path, copy));
        DllOpenFile(copy);
        ffWriteHeadBytes(200, 101, 100, c.version);
        ffClose();
        const QByteArray before = ReadAll(copy);
        answers_ = {kMsgYes};
        shown_.clear();
        ASSERT_EQ(OpenDatabase(copy, false, QString(), QString()), c.opens);
        EXPECT_EQ(QFileInfo::exists(PrevVersionBackupName(copy)), c.opens);
        if (!c.opens) {
            EXPECT_FALSE(StorageIsOpen());
            EXPECT_EQ(Texts(), QStringList{ReplaceStar(GetText(1068, 3), copy)});
            EXPECT_EQ(ReadAll(copy), before);
            continue;
        }
        EXPECT_EQ(HeadBytes()[3], kFormatVersion);
        // What the file held comes through the upgrade as it was.
        ASSERT_GE(Model().DatabaseNow.FormCount, 1);
        EXPECT_EQ(Model().Forms[0].Name, formName);
        EXPECT_EQ(Model().Forms[0].ElementCount, elementCount);
        RootData root;
        ASSERT_TRUE(LoadRootData(folder, root));
        EXPECT_EQ(root.Name, QStringLiteral("Kept"));
        ASSERT_EQ(root.RecordCount, 2);
        for (size_t i = 0; i < ids.size(); ++i) {
            RecordData record;
            neLoadZqRec(ids[i], record, false, false);
            EXPECT_EQ(record.FormID, form);
            EXPECT_EQ(zqGetData(record, 1), i == 0 ? QStringLiteral("first") : QStringLiteral("second"));
        }
        ASSERT_TRUE(CloseDB());
    }
}

// A head of the first version with no forms.
TEST_F(DatabaseLoadTest, AHeadOfTheFirstVersionOpensUpgradedOnlyWhenItsConversionsSucceed)
{
    const QString path = NewDatabase();
    BeginFirstVersionHead(1);  // one query of the old kind
    int32_t l = 0;
    int16_t i = 0;
    bool b = false;
    SerializeBool(b);
    l = 3;
    SerializeLong(l);
    l = 1;
    SerializeLong(l);
    QString name = QStringLiteral("Q");
    SerializeStr(name);
    SerializeBool(b);
    SerializeBool(b);
    l = 0;
    SerializeLong(l);
    SerializeLong(l);
    SerializeBool(b);
    i = 0;
    SerializeInt(i);
    ffUpdateElEnd(kHeadElementID);
    ffUpdateElBegin();
    ffOut4(kFormsTag);
    BeginSerialize(false);
    QString empty;
    l = 0;
    SerializeStr(empty);
    SerializeLong(l);
    SerializeLong(l);
    SerializeStr(empty);
    ffUpdateElEnd(kFormsElementID);
    // Closed without saving, as the older program left it.
    CloseDBFile();
    Globals().NoDatabase = true;

    // A conversion that fails leaves it as it was and the open refused.
    const QByteArray before = ReadAll(path);
    const auto convert = SessionCalls().ConvertOldRecords;
    SessionCalls().ConvertOldRecords = [] { return false; };
    shown_.clear();
    EXPECT_FALSE(OpenDatabase(path, false, QString(), QString()));
    EXPECT_EQ(Texts(), QStringList{ReplaceStar(GetText(1068, 3), path)});
    EXPECT_FALSE(StorageIsOpen());
    EXPECT_TRUE(Globals().NoDatabase);
    EXPECT_EQ(ReadAll(path), before);
    DllOpenFile(path);
    EXPECT_EQ(Tag(1), 0x10000001);
    ffClose();

    // With its conversions it opens upgraded, its query kept, and is stamped current.
    SessionCalls().ConvertOldRecords = convert;
    shown_.clear();
    ASSERT_TRUE(OpenDatabase(path, false, QString(), QString()));
    ASSERT_EQ(Model().DatabaseNow.QueryCount, 1);
    EXPECT_EQ(Model().DatabaseNow.Queries[0].Name, QStringLiteral("Q"));
    EXPECT_EQ(Tag(1), kHeadTag);
}

}  // namespace

namespace {

// Hostile files made through the engine: each is refused with its damaged text, the file is
// let go (a second open finds it closed properly), no login is asked for, nothing is left open.
TEST_F(DatabaseLoadTest, DamagedFilesAreRefusedAndLetGo)
{
    const QString headDamaged = QStringLiteral("ERROR: Database Head is damaged.");
    const QString formsDamaged = QStringLiteral("ERROR: Database Forms is damaged.");
    auto addElement = [](int16_t kind, const QString& params) {
        FormDef& form = Model().Forms[0];
        ElementDef e;
        e.ID = form.NextElementID++;
        e.Kind = kind;
        e.Params = params;
        form.Elements.resize(static_cast<size_t>(form.ElementCount));
        form.Elements.push_back(e);
        ++form.ElementCount;
    };
    auto costlyHash = [](const char* rounds) {
        return QStringLiteral("pbkdf2-sha256$") + QLatin1String(rounds) + QStringLiteral("$c2FsdA==$a2V5");
    };
    struct Case {
        const char* name;
        std::function<void()> damage;
        QString text;
    };
    const std::vector<Case> cases = {
        {"element kind past the last", [&] { addElement(21, QString()); }, formsDamaged},
        {"negative element kind", [&] { addElement(-1, QString()); }, formsDamaged},
        {"relation key out of range",
         [&] {
             QString params;
             SetPar(params, QStringLiteral("link_id"), QStringLiteral("100000"));
             addElement(9, params);
         },
         formsDamaged},
        {"empty users table",
         [] {
             Model().Users.clear();
             Model().UserCount = 0;
         },
         headDamaged},
        {"user hash cost above the ceiling", [&] { Model().Users[0].Password = costlyHash("6000000"); },
         headDamaged},
        {"user hash cost near 2^31", [&] { Model().Users[0].Password = costlyHash("2147483647"); },
         headDamaged},
        {"database password cost above the ceiling",
         [&] {
             DatabaseDef& db = Model().DatabaseNow;
             db.PasswordSet = true;
             SetPar(db.Params, QStringLiteral("db_password_hash"), costlyHash("99999999999"));
         },
         formsDamaged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = NewDatabase(
            QString::fromLatin1(c.name).replace(QLatin1Char(' '), QLatin1Char('_')) + QStringLiteral(".zym"));
        c.damage();
        // A damage that the file refuses to take asks before the close goes on (the forms of
        // a database password without its text are refused first, with a box of their own).
        answers_ = {kMsgYes, kMsgYes};
        ASSERT_TRUE(CloseDB());
        answers_.clear();
        int windows = 0;
        LoginWindow() = [&windows](LoginWindowRequest&) {
            ++windows;
            return false;
        };
        shown_.clear();
        EXPECT_NO_THROW(EXPECT_FALSE(OpenDatabase(path, false, QString(), QString())));
        EXPECT_EQ(Texts(), QStringList{c.text});
        EXPECT_EQ(windows, 0);
        EXPECT_TRUE(Globals().NoDatabase);
        EXPECT_FALSE(StorageIsOpen());
        DllOpenFile(path);
        EXPECT_EQ(Serializer().OpenStatus, kOpenStatusNormal);
        ffClose();
    }
}

}  // namespace
