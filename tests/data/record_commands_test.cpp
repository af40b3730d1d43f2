/*
 * Checks the commands on selected records: deleting, editing, changing access, moving back from
 * the recycle bin and making defaults, and then the decisions behind the record menu. The fixture
 * stores records in folders and replaces the main window, the server link and the notice listeners
 * by hooks that supply the selection or note what was asked. Tests then compare three things: the
 * command's result, what the hooks noted and what is stored after caches are dropped. The menu
 * tests need no database, as those decisions depend on their input and the loaded texts. NetMode
 * is global and decides whether a command acts itself, asks the server or tells the clients.
 */
#include "engine/record_db_fixture.h"

#include "common/param_string.h"
#include "data/record_commands.h"
#include "data/record_operations.h"
#include "engine/model/element_lookups.h"
#include "engine/engine_notices.h"
#include "engine/server_link.h"
#include "startup/startup_hooks.h"
#include "startup/text_table.h"
#include "support/english_texts.h"

#include <set>

namespace {

constexpr int32_t kForm = 7, kOtherForm = 8;
// The user's group; its ID also selects the field that holds a record's access level for that
// group.
constexpr int32_t kGroup = 2;

// Records in one folder, hooks that record what the commands asked of the main window.
class RecordCommandsTest : public RecordDbTest {
protected:
    void SetUp() override
    {
        RecordDbTest::SetUp();
        ASSERT_TRUE(LoadEnglishTexts());
        LogInUser(20, kGroup, 3);
        ModelState& m = Model();
        m.DatabaseNow.FormCount = 2;
        m.Forms[0].ID = kForm;
        m.Forms[1].ID = kOtherForm;
        m.FormIndexNow = 0;
        StartupCalls().ShowProgress = [](const QString&, const QString&, bool) {};
        EngineCalls().GetRecordTitleByID = [](int32_t id) { return QStringLiteral("R%1").arg(id); };
        EngineCalls().frSetRoot = [this](int32_t root, int32_t record, bool) { shownRoot = {root, record}; };
        ClientNoticeListeners().Mute();
        ClientNoticeListeners().Add([this](int32_t, const QString& code, const QString&) { sent << code; });
        // The hooks read the fixture's fields when they are called, so a test can change selected,
        // onlyOne or accessAnswer between two commands.
        RecordCommandHooks& h = RecordCommandCalls();
        h.SelectedRecordIds = [this] { return selected; };
        h.OnlyOneMarked = [this] { return onlyOne; };
        // Notes the target and reports success without moving anything, so records stay where they
        // were.
        h.DropSelectedRecordsOnRoot = [this](int32_t target) {
            droppedOn = target;
            return true;
        };
        h.RemoveRecordRows = [this](int32_t id) { rowsRemoved.push_back(id); };
        ServerLink link;
        // Reports the request as accepted but carries nothing out, so a client's deletion leaves
        // the file unchanged in these tests.
        link.RequestAction = [this](const QString& request) {
            requests << request;
            return true;
        };
        OpenServerLink(link);
        // An empty accessAnswer plays a cancelled dialog: false is returned and the options stay
        // as they were.
        h.ShowOptionsAccess = [this](QString& options, const QString&, const QString&) {
            if (!accessAnswer.isEmpty())
                options = accessAnswer;
            return !accessAnswer.isEmpty();
        };
    }
    // The record command hooks refer to this object and must not outlive it.
    void TearDown() override
    {
        ResetRecordCommandHooks();
        ResetTextTable();
        RecordDbTest::TearDown();
    }

    // A folder with n records of the form; fields per record from make.
    int32_t FolderWith(int n, std::vector<int32_t>& ids,
                       const std::function<std::vector<std::pair<int32_t, QString>>(int)>& make = {})
    {
        // The IDs go both to the caller and into the folder's own list, which is then saved. They
        // are appended to ids, so the caller passes an empty vector if it wants indexes to match
        // the record numbers.
        const int32_t folder = NewFolder();
        RootData root;
        LoadRootData(folder, root);
        for (int k = 0; k < n; ++k) {
            const int32_t id =
                NewRecord(folder, make ? make(k) : std::vector<std::pair<int32_t, QString>>{{1, "v"}});
            ids.push_back(id);
            root.RecordIDs.push_back(id);
        }
        root.RecordCount = n;
        SaveRootEl(folder, root, true);
        return folder;
    }
    // Drops the cached folders first; otherwise a list changed in memory but not saved would pass
    // as stored.
    static RootData Stored(int32_t id)
    {
        ResetRootCache();
        RootData root;
        LoadRootData(id, root);
        return root;
    }
    // A record without a stored body counts as deleted.
    static bool Exists(int32_t id) { return !Body(id).isEmpty(); }

    std::vector<int32_t> selected;
    bool onlyOne = false;
    int32_t droppedOn = 0;
    QStringList requests, sent;
    std::vector<int32_t> rowsRemoved;
    std::pair<int32_t, int32_t> shownRoot{0, 0};
    QString accessAnswer;
};

TEST_F(RecordCommandsTest, DeleteRecordsChecksAllBeforeChangingAny)
{
    // The fifth record is only editable for a group of level 2, not fully accessible.
    LogInUser(20, kGroup, 2);
    std::vector<int32_t> ids;
    const int32_t folder = FolderWith(6, ids, [](int k) {
        std::vector<std::pair<int32_t, QString>> f{{1, "v"}};
        // A group's level sits in the field kFieldGroupLevelBase minus the group's ID. Level 3
        // permits the deletion and 2 does not, so just the record with k = 4 blocks it.
        if (k == 4)
            f = {{kFieldOwnLevels, "1"}, {kFieldGroupLevelBase - kGroup, "2"}};
        else
            f = {{kFieldOwnLevels, "1"}, {kFieldGroupLevelBase - kGroup, "3"}};
        return f;
    });
    RootData root = Stored(folder);
    RecordData none;
    EXPECT_FALSE(DeleteRecords(none, root, 6, ids, false, false, true));
    ASSERT_EQ(messages_.size(), 1);
    // The message names the blocking record by its title, here R followed by its ID.
    EXPECT_TRUE(messages_[0].contains(QStringLiteral("R%1").arg(ids[4])));
    // The four records before the blocking one had passed their check; they must still exist,
    // which shows that checking ends before deleting begins.
    for (int32_t id : ids)
        EXPECT_TRUE(Exists(id)) << id;
    EXPECT_EQ(Stored(folder).RecordCount, 6);
}

TEST_F(RecordCommandsTest, DeleteRecordsCases)
{
    struct Case {
        const char* name;
        int16_t netMode;
        bool remote;
        bool missing;  // one listed ID names no record
        bool result;
        bool gone;  // the elements left the file
        bool listUpdated;
        int requests, notices;
    };
    // A client's own deletion succeeds once the request is sent, with file and list untouched.
    // When the deletion comes from the server, the client updates its list but leaves the elements
    // in the file.
    const Case cases[] = {
        {"alone", kNetStandAlone, false, false, true, true, true, 0, 0},
        {"server tells the clients", kNetServer, false, false, true, true, true, 0, 1},
        {"client asks the server", kNetClient, false, false, true, false, false, 1, 0},
        {"client applies the server's notice", kNetClient, true, false, true, false, true, 0, 0},
        {"a missing record stops it silently", kNetStandAlone, false, true, false, false, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        requests.clear();
        sent.clear();
        messages_.clear();
        // The folder is built in stand-alone mode and the mode of the case is set afterwards, so
        // that requests and notices stem from the deletion alone.
        Model().NetMode = kNetStandAlone;
        std::vector<int32_t> ids;
        const int32_t folder = FolderWith(3, ids);
        // The middle record is left out, so each case also shows that an unlisted record survives.
        std::vector<int32_t> list = {ids[0], ids[2]};
        if (c.missing)
            list.push_back(99999);
        Model().NetMode = c.netMode;
        // DeleteRecords changes this copy of the folder, so both it and the stored folder are
        // compared: two of three records gone leaves 1.
        RootData root = Stored(folder);
        RecordData none;
        EXPECT_EQ(DeleteRecords(none, root, static_cast<int32_t>(list.size()), list, false, c.remote, true),
                  c.result);
        EXPECT_EQ(Exists(ids[0]), !c.gone);
        EXPECT_EQ(Exists(ids[2]), !c.gone);
        EXPECT_TRUE(Exists(ids[1]));
        EXPECT_EQ(root.RecordCount, c.listUpdated ? 1 : 3);
        if (!c.remote)
            EXPECT_EQ(Stored(folder).RecordCount, c.listUpdated ? 1 : 3);
        EXPECT_EQ(requests.size(), c.requests);
        if (c.requests)
            EXPECT_EQ(requests[0], DeleteRequestBody(folder, list));
        // One notice covers the whole list, not one per record, and repeats the request's body
        // behind DONE.
        EXPECT_EQ(sent.size(), c.notices);
        if (c.notices)
            EXPECT_EQ(sent[0], QStringLiteral("DONE") + DeleteRequestBody(folder, list));
        EXPECT_TRUE(messages_.isEmpty());
    }
    Model().NetMode = kNetStandAlone;
}

TEST_F(RecordCommandsTest, RequestBodyIsTheWireFormat)
{
    // Character 8 separates the parts: command, folder, number of records, then the IDs. An empty
    // list ends with the number 0 and no separator after it.
    const QChar s(8);
    EXPECT_EQ(DeleteRequestBody(12, {7, 9}),
              QStringLiteral("del_recs") + s + "12" + s + "2" + s + "7" + s + "9");
    EXPECT_EQ(DeleteRequestBody(12, {}), QStringLiteral("del_recs") + s + "12" + s + "0");
}

TEST_F(RecordCommandsTest, EmptyListStillSavesAndSucceeds)
{
    std::vector<int32_t> ids;
    const int32_t folder = FolderWith(1, ids);
    RootData root = Stored(folder);
    RecordData none;
    // Nothing to delete counts as success, and the record in the folder stays.
    EXPECT_TRUE(DeleteRecords(none, root, 0, {}, false, false, true));
    EXPECT_TRUE(Exists(ids[0]));
}

TEST_F(RecordCommandsTest, ServerRechecksTheClientsUser)
{
    // Two users: the server's own (full) and the client's (group of level 1).
    ModelState& m = Model();
    std::vector<int32_t> ids;
    const int32_t folder = FolderWith(2, ids, [](int) {
        return std::vector<std::pair<int32_t, QString>>{{kFieldOwnLevels, "1"},
                                                        {kFieldGroupLevelBase - 9, "1"}};
    });
    GroupDef reader;
    reader.ID = 9;
    reader.AccessLevel = 1;
    // The client's GroupIndex 1 is the position this group gets here, behind the logged-in user's
    // group. The counts are kept beside the vectors and must be raised with them.
    m.Groups.push_back(reader);
    m.GroupCount = 2;
    UserDef client;
    client.ID = 30;
    client.GroupID = 9;
    client.GroupIndex = 1;
    m.Users.push_back(client);
    m.UserCount = 2;
    m.NetMode = kNetServer;
    // The last argument is the position in Users of the one who asks. The same body is refused for
    // user 1, whose group has level 1 on these records, and carried out for user 0, so the
    // server's own rights do not stand in for the client's.
    EXPECT_FALSE(DeleteRecordsForClient(DeleteRequestBody(folder, ids), 1));
    EXPECT_TRUE(Exists(ids[0]));
    EXPECT_TRUE(Exists(ids[1]));
    EXPECT_TRUE(DeleteRecordsForClient(DeleteRequestBody(folder, ids), 0));
    EXPECT_FALSE(Exists(ids[0]));
    EXPECT_EQ(Stored(folder).RecordCount, 0);
    m.NetMode = kNetStandAlone;
}

TEST_F(RecordCommandsTest, DeleteSelectedRecordsUsesTheDatabasesRecycleBin)
{
    ModelState& m = Model();
    std::vector<int32_t> ids;
    const int32_t bin = FolderWith(3, ids);
    m.DatabaseNow.RecycleRootID = bin;
    const int32_t other = NewFolder();
    // The current folder decides between moving and deleting. It is not the bin here, so the
    // selection is dropped on the bin and the record still exists.
    LoadRootData(other, m.RootNow);
    selected = {ids[0]};
    // Outside the bin: the selection moves into the database's bin, whatever its ID.
    EXPECT_TRUE(DeleteSelectedRecords(false));
    EXPECT_EQ(droppedOn, bin);
    EXPECT_TRUE(Exists(ids[0]));

    struct Case {
        const char* name;
        bool noConfirm, onlyOne;
        std::set<int> gone;  // indexes of ids
        bool result;
    };
    // The cases share the same three records, so their order matters: the two that delete nothing
    // come first, then the current record goes, then the other two.
    const Case cases[] = {
        {"asked, answered No", false, false, {}, false},
        {"a record gone meanwhile: what the deletion said", true, false, {}, false},
        {"only the current record", true, true, {2}, true},
        {"the selection", true, false, {0, 1}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reloaded for each case, since an earlier case may have shortened the bin's list.
        LoadRootData(bin, m.RootNow);
        m.RecordNow.ID = ids[2];
        selected = {ids[0], ids[1]};
        // An ID without a record makes the deletion fail although no question is asked, and the
        // two real records beside it must stay.
        if (!c.result && c.noConfirm)
            selected.push_back(99999);
        onlyOne = c.onlyOne;
        EXPECT_EQ(DeleteSelectedRecords(c.noConfirm), c.result);
        // Checks the records that must be gone; that the others survive is checked when the case
        // deletes nothing.
        for (int k = 0; k < 3; ++k)
            if (c.gone.count(k))
                EXPECT_FALSE(Exists(ids[static_cast<size_t>(k)])) << k;
        if (c.gone.empty())
            for (int32_t id : ids)
                EXPECT_TRUE(Exists(id));
    }
}

TEST_F(RecordCommandsTest, NetworkedBinRefusesForGood)
{
    ModelState& m = Model();
    std::vector<int32_t> ids;
    const int32_t bin = FolderWith(1, ids);
    m.DatabaseNow.RecycleRootID = bin;
    LoadRootData(bin, m.RootNow);
    selected = ids;
    m.NetMode = kNetServer;
    // Even without the confirmation question, emptying records from the bin is refused in server
    // mode and the record stays.
    EXPECT_FALSE(DeleteSelectedRecords(true));
    EXPECT_TRUE(Exists(ids[0]));
    m.NetMode = kNetStandAlone;
}

TEST_F(RecordCommandsTest, RecordsForEditRefuseMixedForms)
{
    std::vector<int32_t> ids;
    const int32_t folder = FolderWith(2, ids);
    const int32_t other = NewRecord(folder, {{1, "x"}}, kOtherForm);
    // The record of the other form stands between two of the first form, so comparing just the
    // first and last would miss it. One mismatch gives an empty list and one message.
    selected = {ids[0], other, ids[1]};
    EXPECT_TRUE(GetRecordsForEdit().empty());
    ASSERT_EQ(messages_.size(), 1);
    EXPECT_EQ(messages_[0], GetText(1801, 0));
    selected = ids;
    EXPECT_EQ(GetRecordsForEdit(), ids);
    // With onlyOne set, the current record is returned and the selection, still holding both, is
    // ignored.
    onlyOne = true;
    Model().RecordNow.ID = ids[1];
    EXPECT_EQ(GetRecordsForEdit(), std::vector<int32_t>{ids[1]});
}

TEST_F(RecordCommandsTest, AccessOfSelectedRecords)
{
    struct Case {
        const char* name;
        QString answer;  // empty: the dialog is cancelled
        bool onlyOne;
        std::vector<QString> owners;  // field -200 of the two records afterwards
    };
    // The string literals are split after \x07 because a hex escape takes every hex digit that
    // follows: "\x0777" would be read as one character. An empty owner answer means cancel.
    const Case cases[] = {
        {"cancel writes nothing", QString(), false, {"41", "42"}},
        {"confirmed: every record",
         "\x07\x06!o\x07"
         "77\x07",
         false,
         {"77", "77"}},
        {"only the current record",
         "\x07\x06!o\x07"
         "77\x07",
         true,
         {"41", "77"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int32_t> ids;
        FolderWith(2, ids, [](int k) {
            // The owners start as 41 and 42, so an unchanged record can be told from one set to
            // 77.
            return std::vector<std::pair<int32_t, QString>>{{kFieldOwner, QString::number(41 + k)}};
        });
        selected = ids;
        onlyOne = c.onlyOne;
        Model().RecordNow.ID = ids[1];
        QString answer;
        // Of c.answer just its emptiness is used; the options handed to the dialog hook are built
        // here with SetPar.
        if (!c.answer.isEmpty())
            SetPar(answer, QStringLiteral("!o"), QStringLiteral("77"));
        accessAnswer = answer;
        SetAccessOfSelectedRecords();
        for (size_t k = 0; k < 2; ++k) {
            // The record store is cleared so that the owner is read from the file and not from a
            // record still in memory.
            ResetRecordStore();
            RecordData r;
            neLoadZqRec(ids[k], r, true, true);
            EXPECT_EQ(zqGetData(r, kFieldOwner), c.owners[k]) << k;
        }
    }
}

TEST_F(RecordCommandsTest, MoveBackHonoursTheCurrentRecordAlone)
{
    ModelState& m = Model();
    std::vector<int32_t> origin;
    // The origin folder starts empty, and each record in the bin names it in kFieldMovedFrom. The
    // way back is read from the record, so records need no common origin.
    const int32_t from = FolderWith(0, origin);
    std::vector<int32_t> ids;
    const int32_t bin = FolderWith(2, ids, [from](int) {
        return std::vector<std::pair<int32_t, QString>>{{kFieldMovedFrom, QString::number(from)}};
    });
    LoadRootData(bin, m.RootNow);
    selected = ids;
    onlyOne = true;
    m.RecordNow.ID = ids[1];
    // Both records are selected, but onlyOne limits the move to the current one: each folder then
    // lists one record.
    MoveSelectedRecordsBack();
    EXPECT_EQ(Stored(from).RecordCount, 1);
    EXPECT_EQ(Stored(bin).RecordCount, 1);
    onlyOne = false;
    // The first move changed the bin's stored list, so it is loaded again before the second move
    // brings the counts to 2 and 0.
    LoadRootData(bin, m.RootNow);
    selected = {ids[0]};
    MoveSelectedRecordsBack();
    EXPECT_EQ(Stored(from).RecordCount, 2);
    EXPECT_EQ(Stored(bin).RecordCount, 0);
}

TEST_F(RecordCommandsTest, DefaultsLeaveOutFilesAndSystemFields)
{
    ModelState& m = Model();
    RecordData r;
    r.ID = 50;
    r.FormID = kForm;
    // Field 9 is put in before field 2, while the defaults are expected in ascending order. The
    // negative field and the one holding a file are dropped, which leaves two of four.
    PutFieldData(r, 9, QStringLiteral("nine"), -1);
    PutFieldData(r, 2, QStringLiteral("two"), -1);
    PutFieldData(r, -250, QStringLiteral("2024-01-01"), -1);
    QString file;
    SetPar(file, QStringLiteral("file_addedfrom"), QStringLiteral("/tmp/a.txt"));
    SetPar(file, QStringLiteral("file_id"), QStringLiteral("12"));
    PutFieldData(r, 5, file, -1);
    m.RecordNow = r;
    MakeRecordDefaults();
    const FormDef& f = m.Forms[0];
    ASSERT_EQ(f.ListCount, 2);
    EXPECT_EQ(f.ListIDs[0], 2);
    EXPECT_EQ(f.ListTexts[0], QStringLiteral("two"));
    EXPECT_EQ(f.ListIDs[1], 9);
    // An empty record clears the earlier defaults; the count drops to 0 instead of staying at 2.
    m.RecordNow = RecordData();
    MakeRecordDefaults();
    EXPECT_EQ(m.Forms[0].ListCount, 0);
}

TEST(RecordMenuCaptions, OneRecordOrTheSelection)
{
    // This test runs without the fixture, so it loads the texts itself and resets them at the end.
    LoadEnglishTexts();
    const RecordMenuCaptions one = DecideRecordMenuCaptions(false, 1, QStringLiteral("Ann"), false);
    EXPECT_TRUE(one.Single);
    EXPECT_EQ(one.Delete, GetText(62, 0) + " Ann");
    EXPECT_FALSE(one.CopyFieldEnabled);
    const RecordMenuCaptions two = DecideRecordMenuCaptions(false, 2, QStringLiteral("Ann"), false);
    EXPECT_FALSE(two.Single);
    EXPECT_EQ(two.Clone, GetText(63, 0) + " " + GetText(65, 0));
    EXPECT_TRUE(two.CopyFieldEnabled);
    // The first argument forces the wording for one record even with three selected: the caption
    // carries the title, and copying a field is disabled as for a single record.
    const RecordMenuCaptions forced = DecideRecordMenuCaptions(true, 3, QStringLiteral("Ann"), false);
    EXPECT_EQ(forced.ChangeForm, GetText(63, 3) + " Ann");
    EXPECT_FALSE(forced.CopyFieldEnabled);
    EXPECT_TRUE(forced.Defaults.contains(QStringLiteral(" Ann")));
    ResetTextTable();
}

// The record menu's items for rights, folder and selection.
TEST(RecordMenu, ItemsFollowRightsAndState)
{
    const std::set<int32_t> all = {2, 3, 4, 7, 9, 18, 19, 28, 35, 48};
    struct Case {
        const char* name;
        std::set<int32_t> rights;
        QString params;
        int32_t root;
        int32_t selected;
        bool fromPane, prepareOnly, mainGrid;
        const char* recOp;  // items 0..7 shown: '1' or '0'
        bool multi, popUp;
        bool atts;
    };
    // Split after \x07 so that the digit 1 is not taken into the hex escape.
    const QString blockClone = "\x07\x06root_block_clone\x07"
                               "1\x07";
    const QString blockDelete = "\x07\x06root_block_delete\x07"
                                "1\x07";
    // In recOp, the string's position is the item's number. Blocking clones hides items 1 to 5,
    // blocking deletion hides item 0, and the bin, folder 77, leaves 0 and 7. Called from the
    // record pane, three selected rows count as one record; prepareOnly gives the list for several
    // even with one row.
    const Case cases[] = {
        {"one record, every right", all, {}, 10, 1, false, false, true, "11111110", false, true, true},
        {"three rows in the main list", all, {}, 10, 3, false, false, true, "11100110", true, true, false},
        {"three rows in a report list", all, {}, 10, 3, false, false, false, "00100110", true, true, false},
        {"from the record pane with three rows",
         all,
         {},
         10,
         3,
         true,
         false,
         true,
         "11111110",
         false,
         true,
         true},
        {"in the recycle bin", all, {}, 77, 1, false, false, true, "10000001", false, true, true},
        {"clone blocked", all, blockClone, 10, 1, false, false, true, "10000010", false, true, true},
        {"delete blocked", all, blockDelete, 10, 1, false, false, true, "01111110", false, true, true},
        {"no pop-up right", {2, 18}, {}, 10, 1, false, false, true, "01000000", false, false, true},
        {"prepare only", all, {}, 10, 1, false, true, true, "11100110", true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordMenuInput in;
        in.HasRight = [&](int32_t n) { return c.rights.count(n) > 0; };
        in.RootParams = c.params;
        in.RootID = c.root;
        in.RecycleRootID = 77;
        in.SelectedCount = c.selected;
        in.FromRecordPane = c.fromPane;
        in.PrepareOnly = c.prepareOnly;
        in.ActiveGridIsMain = c.mainGrid;
        const RecordMenuDecision d = DecideRecordMenu(in);
        QString shown;
        // The items are optional values, and one that was left undecided counts as hidden here.
        for (const auto& item : d.AtPopUp.RecOp)
            shown += item.value_or(false) ? '1' : '0';
        EXPECT_EQ(shown, QString::fromLatin1(c.recOp));
        EXPECT_EQ(d.AtPopUp.Multi, c.multi);
        EXPECT_EQ(d.AtPopUp.PopUp, c.popUp);
        EXPECT_EQ(d.AtPopUp.Atts.value_or(false), c.atts);
        // A menu for several records comes in two steps: the attachment item is off when the menu
        // pops up and on again afterwards. The defaults given to value_or for Afterwards are the
        // opposite of what is expected, so an undecided item fails the check.
        if (c.multi) {
            EXPECT_EQ(d.AtPopUp.CopyFieldCaptionIsMulti.value_or(false), true);
            EXPECT_FALSE(d.Afterwards.MainField.value_or(true));
            EXPECT_TRUE(d.Afterwards.Line6302.value_or(false));
            EXPECT_TRUE(d.Afterwards.Atts.value_or(false));
        }
    }
}

TEST(RecordMenu, EngineModeWithoutFileOrLinkRightsStopsEarly)
{
    RecordMenuInput in;
    in.HasRight = [](int32_t n) { return n == 28; };
    in.EngineMode = true;
    const RecordMenuDecision d = DecideRecordMenu(in);
    // Right 28 alone lets the menu begin, then Stop ends the decision. Items 0 and 1 are
    // explicitly off, for value_or(true) would turn an undecided one into a failure, while item 7
    // is left without any value.
    EXPECT_TRUE(d.AtPopUp.Stop);
    EXPECT_FALSE(d.AtPopUp.RecOp[0].value_or(true));
    EXPECT_FALSE(d.AtPopUp.RecOp[1].value_or(true));
    EXPECT_FALSE(d.AtPopUp.RecOp[7].has_value());
}

}  // namespace
