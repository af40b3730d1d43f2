/*
 * Opens database files and checks what the load refuses, asks, runs and converts. Most tests
 * follow one path: create a database, change the model, close it so that the change reaches the
 * file, open it again and look at the model, the globals and the recorded messages. The login
 * window, the script runner and work mode are reached through replaceable hooks, which the tests
 * fill or reset to steer a load. Whether an open succeeded is mostly read from `NoDatabase` and
 * `StorageIsOpen` together, since a refused file must leave neither an open storage nor a database
 * marked as present.
 */
#include "database_fixture.h"

#include "common/number_text_helpers.h"
#include "engine/forms_element.h"
#include "common/param_string.h"
#include "startup/product_definition.h"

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
    // Closing writes the passwords and the access level to the file; the login cases see them only
    // because they open that file again.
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
    // The letter case of a password does not matter, `PW0` opens with the password `pw0`, and a
    // typed name or password may have spaces around it. A wrong command-line password costs one
    // message and then brings up the window. The user without access gives the right password, so
    // that row expects a refusal without the wrong-password message.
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
            // An empty name stands for cancel, and so does running out of answers. A load that
            // asks more often than planned therefore ends and shows up in `windows` instead of
            // looping.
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
        // Runs after refused opens too: closing with nothing open must also report success.
        EXPECT_TRUE(CloseDB());
        // The marks of a login stay in the model, so they are cleared before the next row logs in.
        for (UserDef& u : Model().Users)
            u.LoggedIn = false;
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
    // The upgrade test below writes 200, 101, 100 and a version as head bytes. Here only the third
    // byte differs, so it is the type that is refused and not the version 123.
    ffWriteHeadBytes(200, 101, 77, 123);
    // Forty small elements bring the file to the 300 bytes asserted below, which sets it apart
    // from the short link file above.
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
    // The second argument makes the open quiet: the file is refused all the same, but no box
    // appears.
    EXPECT_FALSE(OpenDatabase(other, true, QString(), QString()));
    EXPECT_TRUE(shown_.empty());
}

TEST_F(DatabaseLoadTest, AnUpdatePackageIsNotOpened)
{
    const QString path = NewDatabase();
    // The mark travels in the database parameters, so it takes effect only once the database has
    // been closed and is loaded again.
    SetPar(Model().DatabaseNow.Params, QStringLiteral("update_is"), QStringLiteral("1"));
    ASSERT_TRUE(CloseDB());
    shown_.clear();
    // The path is passed in quotes, as on a command line, and the outcome is read from the
    // globals. Exactly one message may appear.
    neLoadDB(QLatin1Char('"') + path + QLatin1Char('"'), false, QString(), QString());
    EXPECT_TRUE(Globals().NoDatabase);
    EXPECT_FALSE(StorageIsOpen());
    EXPECT_EQ(Texts(), QStringList{GetText(2857, 0)});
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
    // The switch alone disables scripts, `dontdisablescripts` = 1 in the database overrules the
    // switch, and without the switch nothing is disabled.
    const std::vector<Case> cases = {
        {QStringLiteral("-noscripts "), QString(), true},
        {QStringLiteral("-noscripts "), QStringLiteral("1"), false},
        {QString(), QString(), false},
    };
    for (const Case& c : cases) {
        Globals().CommandLine = c.commandLine;
        // This first open serves only to store the row's parameter in the file. The load being
        // tested is the `neLoadDB` call after the close, which has to strip the quotes from the
        // path.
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
    // Variable names are listed one to a line. The value of a saved variable lies apart from its
    // name, in the parameters under `svar_` plus the name: `s1` is found as `svar_s1` and gives
    // "kept".
    m.DatabaseNow.GlobalVarNames = QStringLiteral("g1\r\ng2");
    m.DatabaseNow.SavedVars = QStringLiteral("s1");
    SetPar(m.DatabaseNow.Params, QStringLiteral("svar_s1"), QStringLiteral("kept"));
    m.Timers.resize(3);
    m.TimerCount = 3;
    // Timer 0 is enabled with `per` 0, timer 1 is enabled with 4, and timer 2 has 0 but is
    // disabled. Only timer 0 meets both conditions, so it alone runs at the open.
    const char* per[] = {"0", "4", "0"};
    for (int i = 0; i < 3; ++i) {
        m.Timers[i].Enabled = i != 2;
        m.Timers[i].Script = QStringLiteral("timer%1").arg(i);
        SetPar(m.Timers[i].Params, QStringLiteral("per"), QLatin1String(per[i]));
    }
    ASSERT_TRUE(CloseDB());
    QStringList ran;
    LoadCalls().RunScript = [&](const QString& s) { ran << s; };
    CloseCalls().RunCloseTimer = [](const QString&, QString&) {};
    ASSERT_TRUE(OpenDatabase(path, false, QString(), QString()));
    EXPECT_EQ(ran, QStringList{QStringLiteral("timer0")});
    const DatabaseLoadState& load = DatabaseLoad();
    ASSERT_EQ(load.GlobalVars.size(), 2u);
    EXPECT_EQ(load.GlobalVars[1].first, QStringLiteral("g2"));
    ASSERT_EQ(load.SavedVarValues.size(), 1u);
    EXPECT_EQ(load.SavedVarValues[0].second, QStringLiteral("kept"));
    // With the parameters emptied a second read would find no value. That "kept" survives proves
    // the call returned without reading again.
    Model().DatabaseNow.Params.clear();
    LoadSavedVars();  // already loaded: nothing changes
    EXPECT_EQ(load.SavedVarValues[0].second, QStringLiteral("kept"));
}

TEST_F(DatabaseLoadTest, TheSetupScriptOfAPackagedApplicationRunsOncePerProfile)
{
    const QString path = NewDatabase();
    ASSERT_TRUE(CloseDB());
    SetPar(Product().EngineSettings, QStringLiteral("sdk_soft_setup_script"), QStringLiteral("setup"));
    QStringList ran;
    LoadCalls().RunScript = [&](const QString& s) { ran << s; };
    // Two opens give one run, because the first leaves a marker file behind. Once that file is
    // removed the next open runs the script again, and `ran` grows from one entry to two.
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(OpenDatabase(path, false, QString(), QString()));
        ASSERT_TRUE(CloseDB());
    }
    EXPECT_EQ(ran, QStringList{QStringLiteral("setup")});
    QFile::remove(RunOnceMarkerPath());
    ASSERT_TRUE(OpenDatabase(path, false, QString(), QString()));
    EXPECT_EQ(ran.size(), 2);
    // The product definition is global, so the script has to be taken out again before another
    // test opens a database.
    ResetProductDefinition();
}

TEST_F(DatabaseLoadTest, WithoutWorkModeNothingStaysHalfOpen)
{
    const QString path = NewDatabase();
    ASSERT_TRUE(CloseDB());
    ResetLoadHooks();  // the real work mode, which needs the main window
    EXPECT_FALSE(OpenDatabase(path, false, QString(), QString()));
    // The same file was created and closed without trouble, so the failure comes from work mode
    // alone. The open must then undo what it had already done.
    EXPECT_TRUE(Globals().NoDatabase);
    EXPECT_FALSE(StorageIsOpen());
}

TEST_F(DatabaseLoadTest, OldFormatVersionsAreUpgradedWhileLoading)
{
    const QString path = NewDatabase();
    ASSERT_TRUE(CloseDB());
    struct Case {
        int32_t version;
        int32_t stampedVersion;  // after the load
        bool backup;
    };
    for (const Case& c : std::vector<Case>{{110, 123, true}, {121, 123, true}}) {
        // Every version gets its own copy, since the load rewrites the file and the backup's name
        // is derived from its path.
        const QString copy = Path(QStringLiteral("v%1.zym").arg(c.version));
        ASSERT_TRUE(QFile::copy(path, copy));
        DllOpenFile(copy);
        // Only the version in the head changes; the elements stay as the current program wrote
        // them. After the load the fourth head byte must read 123 again.
        ffWriteHeadBytes(200, 101, 100, c.version);
        ffClose();
        answers_ = {kMsgYes};
        ASSERT_TRUE(OpenDatabase(copy, false, QString(), QString())) << c.version;
        EXPECT_EQ(HeadBytes()[3], c.stampedVersion);
        EXPECT_EQ(QFileInfo::exists(PrevVersionBackupName(copy)), c.backup);
        ASSERT_TRUE(CloseDB());
    }
}

// A head of the first version with no forms: it is upgraded and written back at once.
TEST_F(DatabaseLoadTest, AHeadOfTheFirstVersionIsWrittenBackAtOnce)
{
    const QString path = NewDatabase();
    ffUpdateElBegin();
    ffOut4(0x10000001);
    // From here each Serialize call writes the present value of its variable into the element. The
    // order and the types of the calls are the format: one call more, less or of another width
    // shifts everything the loader reads after it.
    BeginSerialize(false);
    // The three variables are reused throughout, so the value written is the one assigned last;
    // `l` goes back to 0 after the recycle bin for that reason.
    int32_t l = 0;
    int16_t i = 0;
    bool b = false;
    // A font is two flags, a name and a size. The head holds two of them, each after a long.
    auto font = [] {
        bool x = false;
        SerializeBool(x);
        SerializeBool(x);
        QString n = QStringLiteral("Arial");
        SerializeStr(n);
        int16_t sz = 12;
        SerializeInt(sz);
    };
    SerializeLong(l);
    font();
    SerializeLong(l);
    font();
    l = 5;
    SerializeLong(l);  // recycle bin
    SerializeBool(b);
    l = 0;
    SerializeLong(l);  // password check
    SerializeLong(l);  // no forms
    for (int k = 0; k < 4; ++k)
        SerializeLong(l);
    SerializeInt(i);
    SerializeInt(i);
    i = 1;
    SerializeInt(i);  // one query of the old kind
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
    // The forms element is rewritten to agree with the head, which announces no forms.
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
    // Only the file was closed, not the database, so the flag is set by hand to let the open start
    // as if nothing were loaded.
    Globals().NoDatabase = true;

    ASSERT_TRUE(OpenDatabase(path, false, QString(), QString()));
    EXPECT_EQ(Tag(1), kHeadTag);  // written back before work mode
    EXPECT_EQ(Tag(2), kFormsTag);
    const ModelState& m = Model();
    EXPECT_EQ(m.UserCount, 3);
    EXPECT_EQ(m.UserIndexNow, 0);
    EXPECT_EQ(m.DatabaseNow.PictureCount, 1);  // the default picture joined the library
    ASSERT_EQ(m.DatabaseNow.QueryCount, 1);
    // A query without a table style gets one with the shown field as its column.
    EXPECT_EQ(GetPar(m.DatabaseNow.Queries[0].Params, QStringLiteral("ts_col_n")), QStringLiteral("2"));
    EXPECT_EQ(GetPar(m.DatabaseNow.Queries[0].Params, QStringLiteral("ts_col_id1")), QStringLiteral("0"));
}

}  // namespace
