/*
 * Runs DoLogin, the password hashing and the group rights against the global model state, with the
 * login window and message boxes replaced by hooks. LoginTest resets that state and creates three
 * groups; a test then adds users, fills script and calls DoLogin. Afterwards shown and messages
 * tell how many windows and boxes came up, and the indexes in Model() tell who is logged in. The
 * hooks capture the fixture, so they have to be taken out before it is destroyed. The plain tests
 * have no fixture and put back what they changed themselves.
 */
#include "engine/engine_install.h"
#include "engine/model/model_types.h"
#include "engine/users/password_hash.h"
#include "engine/users/users_login.h"

#include "platform/vb/module_reset.h"
#include "startup/globals.h"
#include "startup/message_box.h"
#include "startup/message_setting.h"
#include "startup/options_file.h"
#include "common/param_string.h"
#include "startup/text_table.h"

#include "support/qt_printers.h"
#include "support/english_texts.h"

#include <gtest/gtest.h>

namespace {

GroupDef Group(int32_t id, const QString& name, int16_t level)
{
    GroupDef g;
    g.ID = id;
    g.Name = name;
    g.AccessLevel = level;
    return g;
}

// A scripted login window: each pass answers with the next entry (user, password), or
// cancels when the script is used up.
struct LoginTest : ::testing::Test {
    // SetUp does not clear script, shown or messages; a test that calls SetUp again in a loop has
    // to renew them itself.
    std::vector<std::pair<QString, QString>> script;
    std::vector<LoginWindowRequest> shown;
    QStringList messages;

    void SetUp() override
    {
        ResetModelState();
        ResetLoginState();
        ResetOptions();
        // The round count outlives the fixture, so TearDown has to reset it.
        PasswordHashRounds() = 10;
        MessageBoxes().Show = [this](const QString& t, int32_t, const QString&) {
            messages << t;
            return int32_t{kMsgOk};
        };
        MessageBoxes().Beep = [] {};
        // The request is stored before the answer is written into it, so shown holds what DoLogin
        // prefilled. A cancelled window is counted too: with an empty script the first call makes
        // shown.size() 1, which is above 0, and returns false.
        LoginWindow() = [this](LoginWindowRequest& r) {
            shown.push_back(r);
            if (shown.size() > script.size())
                return false;
            r.User = script[shown.size() - 1].first;
            r.Password = script[shown.size() - 1].second;
            return true;
        };
        ModelState& m = Model();
        // Group IDs 1 to 3 sit at indexes 0 to 2, so an expected GroupIndexNow is the ID minus
        // one. Level 0 is what gets a member of "Locked" refused in DecisionTable.
        m.Groups = {Group(1, "Admins", 3), Group(2, "Staff", 1), Group(3, "Locked", 0)};
        m.GroupCount = 3;
    }
    // The Show and window hooks hold this; left installed, they would point at a destroyed
    // fixture.
    void TearDown() override
    {
        ResetMessageBoxHooks();
        ResetLoginWindow();
        ResetPasswordHashRounds();
        ResetModelState();
        ResetLoginState();
        ResetOptions();
    }
    // Users are found by position, so the order of the calls sets the expected UserIndexNow: the
    // user added second has index 1. UserCount has to follow the vector's size, and the groups are
    // relinked once the new user is in the list.
    void AddUser(int32_t id, const QString& login, const QString& password, int32_t group, int32_t active = 1)
    {
        UserDef u;
        u.ID = id;
        u.Login = login;
        u.Active = active;
        u.GroupID = group;
        SetUserPassword(u, password);
        Model().Users.push_back(u);
        Model().UserCount = static_cast<int32_t>(Model().Users.size());
        RelinkUserGroups();
    }
};

}  // namespace

// The message boxes read the open database's "nomessages" setting, as the engine holds it now.
TEST(DatabaseMessages, TheSettingIsTheOpenDatabases)
{
    ResetAllModuleState();
    InstallEngineServices();
    // The setting belongs to an open database, so the state has to count as having one.
    Globals().NoDatabase = false;
    int shown = 0;
    MessageBoxes().Show = [&](const QString&, int32_t, const QString&) {
        ++shown;
        return static_cast<int32_t>(kMsgOk);
    };
    MessageBoxes().Beep = [] {};
    // The setting written after the install still counts; a load replacing the whole head too.
    struct Case {
        int setting;
        bool wholeHead;
        bool shown;
    } cases[] = {{0, false, true}, {1, false, false}, {2, false, false}, {1, true, false}, {0, true, true}};
    // The rows run on one shared state, so each starts from the value the row before left. The
    // last row replaces a head holding 1 with one holding 0; the box appears only if the setting
    // is read anew from the new head.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        shown = 0;
        if (c.wholeHead) {
            DatabaseDef loaded;
            SetPar(loaded.Params, QStringLiteral("nomessages"), QString::number(c.setting));
            Model().DatabaseNow = loaded;
        } else {
            SetPar(Model().DatabaseNow.Params, QStringLiteral("nomessages"), QString::number(c.setting));
        }
        ShowMessage(QStringLiteral("Saved."));
        EXPECT_EQ(shown, c.shown ? 1 : 0);
    }
    InstallDatabaseParams(nullptr);
    ResetAllModuleState();
}

TEST(PasswordHash, StoresNoClearTextAndMatchesIgnoringCase)
{
    // No fixture resets the round count here, so the last line does. The checks are EXPECTs, which
    // let the test run on to that line after a failure.
    PasswordHashRounds() = 10;
    const QString stored = HashPassword("Secret");
    EXPECT_TRUE(IsPasswordHash(stored));
    EXPECT_FALSE(stored.contains("ecret", Qt::CaseInsensitive));
    // Two hashes of one password differ, so a stored value can be checked through PasswordMatches
    // but not by comparing strings.
    EXPECT_NE(stored, HashPassword("Secret"));  // salted
    EXPECT_TRUE(PasswordMatches(stored, "SECRET"));
    EXPECT_FALSE(PasswordMatches(stored, "Secret2"));
    EXPECT_FALSE(PasswordMatches(stored, ""));
    EXPECT_TRUE(HashPassword("").isEmpty());
    // A plain password from an older file still matches, ignoring case.
    EXPECT_TRUE(PasswordMatches("oldpass", "OLDPASS"));
    // The cost is read from the stored value, so raising it later keeps old hashes valid.
    PasswordHashRounds() = 20;
    EXPECT_TRUE(PasswordMatches(stored, "secret"));
    ResetPasswordHashRounds();
}

// Hashes kept in earlier files were made with PBKDF2-HMAC-SHA-256; published and
// independently computed keys of it must keep matching.
TEST(PasswordHash, KeysOfTheStandardDerivationMatch)
{
    // The stored text has four parts divided by "$": the scheme, the rounds, the salt and the key.
    // The rounds differ between the rows, so they have to be taken from the text and not from
    // PasswordHashRounds().
    struct Case {
        const char* secret;
        const char* stored;
    } cases[] = {
        {"password", "pbkdf2-sha256$1$c2FsdA==$Eg+2z/z4syxD5yJSVsT4N6hlSMkszDVICAWYfLcL4Xs="},
        {"password", "pbkdf2-sha256$2$c2FsdA==$rk0Mla9rRtMtCt/5KPBt0CowP47zwlHf1uLYWpVHTEM="},
        {"password", "pbkdf2-sha256$4096$c2FsdA==$xeR41ZKIyEGqUw22hFxMjZYok6ABzk4RpJY4c6qYE0o="},
        {"passwordPASSWORDpassword", "pbkdf2-sha256$4096$c2FsdFNBTFRzYWx0U0FMVHNhbHRTQUxUc2FsdFNBTFRzYWx0$"
                                     "NIyJ28vTKy8y2BS4EW6EzysXNH68GAAYHE4qH7jdU+E="},
        {"p\u00e4ssw\u00f6rd", "pbkdf2-sha256$3$AP9zYWx0$IR18JYxQMpkvYPAAmIyflAmDFYbLUTspIopgag1E8os="},
    };
    for (const Case& c : cases) {
        const QString secret = QString::fromUtf8(c.secret);
        // The fourth secret mixes upper and lower case, so its key matches only if SecretMatches
        // derives from the text as given, unlike PasswordMatches, which ignores case.
        EXPECT_TRUE(SecretMatches(QString::fromLatin1(c.stored), secret)) << c.stored;
        EXPECT_FALSE(SecretMatches(QString::fromLatin1(c.stored), secret + QLatin1Char('x'))) << c.stored;
    }
}

TEST_F(LoginTest, FirstUserWithoutPasswordLogsInWithoutAWindow)
{
    AddUser(1, "admin", "", 1);
    QString user, pass;
    EXPECT_TRUE(DoLogin("/db/a.zym", user, pass));
    EXPECT_TRUE(shown.empty());
    // Both values are positions in Users and Groups, not IDs: user 1 and group 1 are at index 0.
    EXPECT_EQ(Model().UserIndexNow, 0);
    EXPECT_EQ(Model().GroupIndexNow, 0);
    EXPECT_TRUE(Model().Users[0].LoggedIn);
}

TEST_F(LoginTest, WindowIsShownWhenAskedOrForced)
{
    for (int variant = 0; variant < 2; ++variant) {
        // Clears the users and the flag or parameter of the variant before, so that each reason to
        // show the window is tested alone.
        SetUp();
        AddUser(1, "admin", "", 1);
        if (variant == 0)
            SetPar(Model().DatabaseNow.Params, "login_show_always", "1");
        else
            Logins().LoginForced = true;
        script = {{"admin", ""}};
        QString user, pass;
        EXPECT_TRUE(DoLogin("/db/a.zym", user, pass));
        EXPECT_EQ(shown.size(), 1u) << variant;
        shown.clear();
    }
}

TEST_F(LoginTest, ATableWithoutAnActiveUserEndsTheLoginWithItsReason)
{
    // The expected message is compared with the text table, which TearDown does not reset; the
    // test does so at its end.
    ASSERT_TRUE(LoadEnglishTexts());
    AddUser(1, "admin", "first", 1, 0);
    AddUser(2, "anna", "secret", 2, 0);
    // The script holds the right passwords, so if a window did open, the login would be tried and
    // shown would not stay empty.
    script = {{"admin", "first"}, {"anna", "secret"}, {"admin", "first"}};
    QString user, pass;
    EXPECT_FALSE(DoLogin("/db/a.zym", user, pass));
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(messages, QStringList{GetText(2479, 1)});
    EXPECT_EQ(Model().UserIndexNow, -1);
    ResetTextTable();
}

TEST_F(LoginTest, NamesAndPasswordsMatchIgnoringCaseAndBlanks)
{
    AddUser(1, "admin", "first", 1);
    AddUser(2, "anna", "secret", 2);
    script = {{"  ANNA ", " SECRET  "}};
    QString user, pass;
    EXPECT_TRUE(DoLogin("/db/a.zym", user, pass));
    EXPECT_EQ(Model().UserIndexNow, 1);
    // The name handed back is trimmed but keeps the case typed, while the options remember the
    // login as the user table spells it, under "*log" plus the database path.
    EXPECT_EQ(user, "ANNA");
    EXPECT_EQ(GetPar(OptionsModule().OptionsParams, "*log/db/a.zym"), "anna");
}

TEST_F(LoginTest, DecisionTable)
{
    // cmdUser and cmdPass go in through DoLogin's two reference arguments; a wantIndex of -1 means
    // that nobody is logged in.
    struct Case {
        const char* what;
        std::vector<std::pair<QString, QString>> script;
        QString cmdUser, cmdPass;
        bool want;
        int32_t wantIndex;
        int windows;
        int messages;
    };
    // A refused user is asked again, so "disabled user" counts two windows: the scripted one with
    // its message, then one that cancels because the script is used up. "locked group" ends after
    // its first window instead. A wrong command line costs one message before the window opens.
    const std::vector<Case> cases = {
        {"wrong then right", {{"anna", "x"}, {"anna", "secret"}}, "", "", true, 1, 2, 1},
        {"cancel", {}, "", "", false, -1, 1, 0},
        {"disabled user", {{"bob", "pw"}}, "", "", false, -1, 2, 1},
        {"locked group", {{"lock", "pw"}}, "", "", false, -1, 1, 1},
        {"command line right", {}, "anna", "secret", true, 1, 0, 0},
        {"command line wrong then window", {{"anna", "secret"}}, "anna", "bad", true, 1, 1, 1},
        {"duplicate name picks the first active", {{"twin", "pw"}}, "", "", true, 4, 1, 0},
    };
    for (const Case& c : cases) {
        SetUp();
        AddUser(1, "admin", "first", 1);
        AddUser(2, "anna", "secret", 2);
        AddUser(3, "bob", "pw", 2, 0);
        AddUser(4, "lock", "pw", 3);
        AddUser(5, "twin", "pw", 2);
        // Both twins have the same password and are active; the expected index 4 is that of user
        // 5, the earlier one.
        AddUser(6, "twin", "pw", 1);
        script = c.script;
        // Copies are passed because DoLogin may write to both arguments and the table is const.
        QString user = c.cmdUser, pass = c.cmdPass;
        EXPECT_EQ(DoLogin("/db/a.zym", user, pass), c.want) << c.what;
        EXPECT_EQ(Model().UserIndexNow, c.wantIndex) << c.what;
        EXPECT_EQ(static_cast<int>(shown.size()), c.windows) << c.what;
        EXPECT_EQ(messages.size(), c.messages) << c.what;
        shown.clear();
        messages.clear();
    }
}

TEST_F(LoginTest, AUserLoggedInCannotLogInTwice)
{
    AddUser(1, "admin", "first", 1);
    // The password in the script is right, so the refusal can come only from this flag.
    Model().Users[0].LoggedIn = true;
    script = {{"admin", "first"}};
    QString user, pass;
    EXPECT_FALSE(DoLogin("/db/a.zym", user, pass));
    EXPECT_EQ(messages.size(), 1);
}

TEST_F(LoginTest, HiddenListAndRememberedName)
{
    AddUser(1, "admin", "first", 1);
    SetPar(Model().DatabaseNow.Params, "login_hide_list", "1");
    SetPar(OptionsModule().OptionsParams, "*log/db/a.zym", "admin");
    QString user, pass;
    EXPECT_FALSE(DoLogin("/db/a.zym", user, pass));
    // Stops here if no window came up, as shown[0] would be read past the end.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].Users.isEmpty());
    EXPECT_EQ(shown[0].User, "admin");
}

TEST_F(LoginTest, ImportSourceAsksOnlyOnce)
{
    AddUser(1, "admin", "first", 1);
    AddUser(2, "anna", "secret", 2);
    Model().ImportSourceOpen = true;
    script = {{"anna", "secret"}};
    QString user, pass;
    EXPECT_TRUE(DoLogin("/src.zym", user, pass));
    // Without this the second login would be refused as a double one. The script has one entry, so
    // a second window would cancel; success shows that the first answer was used again.
    Model().Users[1].LoggedIn = false;
    EXPECT_TRUE(DoLogin("/src.zym", user, pass));
    EXPECT_EQ(shown.size(), 1u);
    EXPECT_EQ(Model().UserIndexNow, 1);
}

TEST_F(LoginTest, GroupTests)
{
    AddUser(1, "admin", "", 1);
    AddUser(2, "anna", "", 2);
    // The names come in the order of the list, and ID 9, which no group has, is passed over.
    EXPECT_EQ(GroupNamesFromList("2 9 1"), "Staff, Admins");

    RootData hidden;
    // "!hide" lists group IDs: Staff has ID 2 and does not see this folder, Admins with ID 1 does.
    // The "root_hide_sdk" folder stays hidden from both.
    SetPar(hidden.Params, "!hide", "3 2");
    RootData sdk;
    SetPar(sdk.Params, "root_hide_sdk", "1");
    Model().UserIndexNow = 1;
    Model().GroupIndexNow = 1;  // Staff, level 1
    EXPECT_FALSE(IsRootVisible(hidden));
    EXPECT_FALSE(IsRootVisible(sdk));
    EXPECT_FALSE(CheckFullAccess(true));
    EXPECT_EQ(messages.size(), 1);
    Model().GroupIndexNow = 0;  // Admins, level 3
    EXPECT_TRUE(IsRootVisible(hidden));
    EXPECT_FALSE(IsRootVisible(sdk));

    QString item;
    SetPar(item, "only_for_groups", "1");
    EXPECT_TRUE(IsAllowedForGroups(item, false));
    // The item is restricted but names no groups yet, so with the second argument true even the
    // Admins group is refused; with false the restriction is not applied.
    EXPECT_FALSE(IsAllowedForGroups(item, true));
    SetPar(item, "groups", "1");
    Model().UserIndexNow = 0;
    EXPECT_TRUE(IsAllowedForGroups(item, true));
}

TEST_F(LoginTest, AbilitiesOfTheGroup)
{
    AddUser(1, "admin", "", 1);
    QString& params = Model().Groups[0].Params;
    SetPar(params, "ability5", "1");
    SetPar(params, "ability6", "0");
    // Set before the login to show that loading the abilities leaves index 100 alone while it
    // fills 5 and 6.
    Logins().GroupAbilities[100] = 7;
    QString user, pass;
    ASSERT_TRUE(DoLogin("/db", user, pass));
    EXPECT_EQ(Logins().GroupAbilities[5], 1);
    EXPECT_EQ(Logins().GroupAbilities[6], 0);
    EXPECT_EQ(Logins().GroupAbilities[100], 7);  // never loaded from a group
}

TEST_F(LoginTest, AbilityGridFollowsTheTextsAndStopsAtTheEndMark)
{
    ASSERT_TRUE(LoadEnglishTexts());
    const QStringList sections = FillAbilitySections();
    ASSERT_EQ(sections.size(), 6);
    EXPECT_FALSE(sections[0].isEmpty());
    QString group;
    SetPar(group, "ability1", "1");
    std::vector<AbilityRow> rows = FillAbilitiesGrid(0, group);
    ASSERT_FALSE(rows.empty());
    bool sawImport = false;
    for (const AbilityRow& r : rows) {
        EXPECT_LT(r.Key, 53);  // nothing past the end mark
        EXPECT_FALSE(r.Name.startsWith('*'));
        if (r.Key == 1) {
            sawImport = true;
            EXPECT_EQ(r.Check, 1);
        }
        // These two keys may be among the rows but have to carry the Hidden mark.
        if (r.Key == 40 || r.Key == 41)
            EXPECT_TRUE(r.Hidden);
    }
    EXPECT_TRUE(sawImport);
    // Turning the check over makes the stored value differ from the one read, so the comparison
    // below fails if StoreAbilitiesGrid writes nothing.
    rows[0].Check = rows[0].Check ? 0 : 1;
    StoreAbilitiesGrid(rows, group);
    EXPECT_EQ(GetParLong(group, "ability" + QString::number(rows[0].Key)), rows[0].Check);
    ResetTextTable();
}
