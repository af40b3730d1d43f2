/*
 * Checks how the permission functions combine the product's ability table, the flags of the
 * logged-in group and the network role of the database, and how the record cache is left. The
 * rights tests work through global state: they fill `EngineAbilities`, install one group through
 * `LogIn` where a login matters, call a decision function and compare what it returns. That state
 * outlives a test, so the fixture resets model, logins and product definition both before and
 * after. The cache tests run on the record database fixture instead and replace the confirm hook,
 * so the test itself chooses whether a record may be left.
 */
#include "engine/record_db_fixture.h"

#include "engine/records/record_cache.h"
#include "engine/users/abilities.h"
#include "engine/database/database_close.h"
#include "engine/users/users_login.h"
#include "engine/database/work_mode_state.h"
#include "engine/records/record_fields.h"
#include "engine/records/record_store.h"
#include "common/param_string.h"
#include "startup/product_definition.h"
#include "startup/text_table.h"
#include "support/english_texts.h"

namespace {

// Rights with a product that allows everything, and one logged-in group.
class RightsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetModelState();
        ResetLoginState();
        ResetProductDefinition();
        // Filled after the reset, so that a test starts with every ability allowed and switches
        // off just what it examines.
        Product().EngineAbilities.fill(1);
        LoadEnglishTexts();
    }
    void TearDown() override
    {
        ResetModelState();
        ResetLoginState();
        ResetProductDefinition();
        ResetTextTable();
    }
    // Replaces the groups by a single one and points the group and user indexes at entry 0. It
    // neither creates a user nor touches the loaded ability flags: a test writes `GroupAbilities`
    // itself or calls `LoadGroupAbilities` afterwards.
    static void LogIn(int16_t accessLevel, const QString& groupParams = QString())
    {
        ModelState& m = Model();
        m.Groups.assign(1, GroupDef{});
        m.Groups[0].AccessLevel = accessLevel;
        m.Groups[0].Params = groupParams;
        m.GroupCount = 1;
        m.GroupIndexNow = 0;
        m.UserIndexNow = 0;
    }
};

// A product flag of 0 refuses whatever the group says. With the product flag at 1 the group flag
// counts only for a logged-in group, and there 1 grants while 2 refuses just as 0 does.
TEST_F(RightsTest, HasRightAsksTheProductFirstAndThenTheGroup)
{
    struct Case {
        const char* name;
        bool productAllows;
        bool loggedIn;
        uint8_t groupFlag;
        int32_t ability;
        bool expected;
    };
    const Case cases[] = {
        {"nobody logged in: every allowed ability", true, false, 0, 5, true},
        {"product switches it off, also for nobody", false, false, 1, 5, false},
        {"group flag 1 grants", true, true, 1, 5, true},
        {"group flag 2 does not grant", true, true, 2, 5, false},
        {"group flag 0 refuses", true, true, 0, 5, false},
        {"ability 100 for nobody", true, false, 0, 100, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Logs out the group of the row before. Without this the last row, which expects true with
        // group flag 0, would be judged as the refused row above it.
        ResetModelState();
        Product().EngineAbilities.fill(1);
        Product().EngineAbilities[static_cast<size_t>(c.ability)] = c.productAllows ? 1 : 0;
        Logins().GroupAbilities.fill(0);
        Logins().GroupAbilities[static_cast<size_t>(c.ability)] = c.groupFlag;
        if (c.loggedIn)
            LogIn(1);
        EXPECT_EQ(HasRight(c.ability), c.expected);
    }
    // Index 100 is still answered in the table above; its neighbour 101 and the negative -1 must
    // throw instead of reading outside the array.
    EXPECT_THROW(HasRight(101), std::out_of_range);
    EXPECT_THROW(HasRight(-1), std::out_of_range);
}

TEST_F(RightsTest, GroupFlagsAreReadFromTheKeysAbilityN)
{
    LogIn(1, QString());
    // The keys have to be in the group's parameters before `LoadGroupAbilities` copies them into
    // the flags that `HasRight` reads. `ability6` = 2 shows that a value other than 0 is not
    // enough to grant.
    SetPar(Model().Groups[0].Params, QStringLiteral("ability5"), QStringLiteral("1"));
    SetPar(Model().Groups[0].Params, QStringLiteral("ability6"), QStringLiteral("2"));
    LoadGroupAbilities();
    EXPECT_TRUE(HasRight(5));
    EXPECT_FALSE(HasRight(6));
    EXPECT_FALSE(HasRight(100));  // no group flag fills index 100
}

TEST_F(RightsTest, DatabaseItemsByNetworkRoleAndAccess)
{
    struct Case {
        const char* name;
        int16_t net;
        int16_t level;
        const char* allowChange;
        bool dbOpt0Enabled, saveAs, share, importExport, switchUser, security;
        int captionGroup;
    };
    // Client and server both lose save-as, import and export, user switching and the security
    // item; the server alone keeps share. Caption group 2560 appears for the stand-alone row with
    // level 3, the other rows get 2561. With level 1 the first database item depends on
    // `login_allow_change_password`.
    const Case cases[] = {
        {"full access, stand-alone", kNetStandAlone, 3, "0", true, true, true, true, true, true, 2560},
        {"client", kNetClient, 3, "0", true, false, false, false, false, false, 2561},
        {"server keeps share (to stop it)", kNetServer, 3, "0", true, false, true, false, false, false, 2561},
        {"user who may change the password", kNetStandAlone, 1, "1", true, true, true, true, true, true,
         2561},
        {"user who may not", kNetStandAlone, 1, "0", false, true, true, true, true, true, 2561},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogIn(c.level);
        Model().NetMode = c.net;
        Model().DatabaseNow.Params.clear();
        SetPar(Model().DatabaseNow.Params, QStringLiteral("login_allow_change_password"),
               QString::fromLatin1(c.allowChange));
        const WorkMenuState s = DecideWorkMenus(true);
        EXPECT_EQ(s.DbOpt0Caption, GetText(c.captionGroup, 0));
        EXPECT_EQ(s.DbOpt0Enabled, c.dbOpt0Enabled);
        EXPECT_EQ(s.File6Enabled, c.saveAs);
        EXPECT_EQ(s.File4Enabled, c.share);
        EXPECT_EQ(s.ImEx0Enabled, c.importExport);
        EXPECT_EQ(s.ImEx1Enabled, c.importExport);
        EXPECT_EQ(s.Quit0Enabled, c.switchUser);
        EXPECT_EQ(s.DbOpt1Enabled, c.security);
        // These items stay enabled in every row, whatever the role or level; the call with false
        // after the loop shows that three of them go off with the argument.
        EXPECT_TRUE(s.File3Enabled && s.Quit1Enabled && s.PrintEnabled && s.UpdateEnabled);
    }
    const WorkMenuState off = DecideWorkMenus(false);
    EXPECT_FALSE(off.DbOpt0Enabled || off.File3Enabled || off.PrintEnabled || off.Quit1Enabled);
}

TEST_F(RightsTest, ReadOnlyProductHidesRecordMenuDatabaseItemsAndReportEditing)
{
    ProductDefinition& p = Product();
    // The abilities are still all 1 here, so what disappears is hidden by these four locks and not
    // by a missing right. The Folder menu stays although the folder lock is among them.
    p.ProductLockRecords = p.ProductLockFolders = p.ProductLockFonts = p.ProductLockSaving = true;
    const TopMenuState top = DecideTopMenus(QString());
    EXPECT_FALSE(top.Record);
    EXPECT_FALSE(top.RepM4);
    EXPECT_TRUE(top.Folder);
    const WorkMenuState work = DecideWorkMenus(true);
    EXPECT_FALSE(work.DbOpt0Visible);
    EXPECT_FALSE(work.DbOpt1Visible);
}

// The tag "no_items" hides the Reports menu through the rights until work mode clears it;
// when work mode finds items it shows the menu by its right, whatever tag was left.
TEST_F(RightsTest, ReportsMenuFollowsItsItemsAndItsRight)
{
    EXPECT_FALSE(DecideTopMenus(kReportsNoItemsTag).Reports);
    EXPECT_TRUE(DecideTopMenus(QString()).Reports);

    struct Case {
        const char* name;
        bool queries, repM4, right45, right46, right11;
        bool noItems, visible, separator;
    };
    // Queries alone give the menu an item but no separator, while right 45 alone gives both. Right
    // 11 decides the visibility only: in the last row the menu is hidden and `ReportsNoItems` is
    // still false.
    const Case cases[] = {
        {"nothing to show", false, false, false, false, true, true, false, false},
        {"queries only", true, false, false, false, true, false, true, false},
        {"result window item", false, false, true, false, true, false, true, true},
        {"items but no right to the menu", true, true, true, true, false, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Product().EngineAbilities.fill(1);
        Product().EngineAbilities[45] = c.right45;
        Product().EngineAbilities[46] = c.right46;
        Product().EngineAbilities[11] = c.right11;
        const WorkModeGates g = DecideWorkModeGates(c.queries, c.repM4);
        EXPECT_EQ(g.ReportsNoItems, c.noItems);
        EXPECT_EQ(g.ReportsVisible, c.visible);
        EXPECT_EQ(g.RepM3, c.separator);
    }
}

TEST_F(RightsTest, BlockRootForbidsFolderEditing)
{
    for (const auto& [params, allowed] : std::vector<std::pair<QString, bool>>{
             {QString(), true}, {QStringLiteral("0"), true}, {QStringLiteral("1"), false}}) {
        QString group;
        // The empty entry leaves the key out altogether, which must count the same as "0".
        if (!params.isEmpty())
            SetPar(group, QStringLiteral("block_root"), params);
        LogIn(1, group);
        ReadWorkModeFlags();
        EXPECT_EQ(WorkMode().FolderEditAllowed, allowed) << params.toStdString();
    }
}

class WorkModeCacheTest : public RecordDbTest {};

// Work mode starts the record cache over; a record a window still holds is left and saved
// first, never dropped.
TEST_F(WorkModeCacheTest, HeldRecordsAreSavedBeforeTheCacheStartsOver)
{
    const int32_t id = NewRecord(4, {{1, "before"}});
    RecordData held;
    neLoadZqRec(id, held, false, false);
    RecordCacheGet(held, SplashHost());
    ASSERT_TRUE(SetFieldData(held, 1, "edited", true, false));
    // The test never saves the edit itself, so "edited" can reach the file only through
    // `LeaveRecordCache`. The hook just counts and agrees.
    int confirmed = 0;
    CloseCalls().ConfirmCurrentRecord = [&](bool) {
        ++confirmed;
        return true;
    };
    ASSERT_TRUE(LeaveRecordCache());
    EXPECT_EQ(confirmed, 1);
    EXPECT_EQ(RecordCacheModule().RecordCacheCount, 0);
    // The slots are checked besides the count, because a count of 0 could hide entries still
    // marked as used.
    for (const RecordCacheEntry& e : RecordCacheModule().RecordCache)
        EXPECT_FALSE(e.InUse);
    // The store starts over before the record is read back, so that the check does not lean on
    // state left from the edit.
    ResetRecordStore();
    RecordData back;
    neLoadZqRec(id, back, true, false);
    EXPECT_EQ(zqGetData(back, 1), "edited");
    ResetCloseHooks();
}

TEST_F(WorkModeCacheTest, ARecordThatRefusesToBeLeftKeepsTheCache)
{
    const int32_t id = NewRecord(4, {{1, "before"}});
    RecordData held;
    neLoadZqRec(id, held, false, false);
    RecordCacheGet(held, SplashHost());
    // Slot and count are noted before the attempt: a refused leave must change neither, so the
    // window's cache index stays valid.
    const int32_t slot = held.CacheIndex;
    const int32_t count = RecordCacheModule().RecordCacheCount;
    CloseCalls().ConfirmCurrentRecord = [](bool) { return false; };
    EXPECT_FALSE(LeaveRecordCache());
    EXPECT_TRUE(RecordCacheModule().RecordCache[static_cast<size_t>(slot)].InUse);
    EXPECT_EQ(RecordCacheModule().RecordCacheCount, count);
    ResetCloseHooks();
}

}  // namespace
