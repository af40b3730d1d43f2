/*
 * Runs the record actions by their codes against real records and then reads the records and
 * folders back from the store. SetUp loads a small action catalogue, registers the arms, logs in a
 * user and replaces the window hooks with ones that only take notes. Most tests put record IDs in
 * the context variable "set" and pass "5 - set" as the argument that names it. Refusals are
 * checked through the returned text, the reported errors and the locks noted in changeAsked_.
 */
#include "actions/action_fixture.h"
#include "actions/arm_window_calls.h"
#include "startup/record_window_calls.h"
#include "common/id_list.h"
#include "data/record_op_hooks.h"
#include "engine/engine_notices.h"
#include "engine/records/record_fields.h"
#include "engine/records/record_store.h"
#include "engine/server_link.h"

#include "support/qt_printers.h"

namespace {

constexpr int32_t kForm = 7;
constexpr int32_t kSales = 2;
constexpr int32_t kStaff = 8;

// The real record arms over records made through the engine, a user of group Sales, and
// a main window that notes what it was asked to do.
class RecordActions : public ActionTest {
protected:
    void SetUp() override
    {
        ActionTest::SetUp();
        QByteArray text = "test catalogue\r\n***\r\n";
        const char* codes[] = {"addrec", "rec_right", "moverec", "clonerec", "delrec", "showrec", "close"};
        // Entries are separated by a line break, with none after the last one. A code that a test
        // runs through this catalogue has to be in this list.
        for (size_t i = 0; i < std::size(codes); ++i)
            text += CatalogueEntry(0, codes[i], "REC: test") + (i + 1 < std::size(codes) ? "\r\n" : "");
        ASSERT_TRUE(LoadActionCatalogueText(text));
        ResetActionArms();
        LogIn(3);
        ModelState& m = Model();
        m.DatabaseNow.FormCount = 1;
        m.Forms[0].ID = kForm;
        m.FormIndexNow = 0;
        RecordOpHooks& h = RecordOpCalls();
        // Counting the questions lets a test tell modes that ask before leaving the current record
        // from those that do not. The answer comes from confirmAnswer_, so a test can refuse.
        h.ConfirmCurrentRecord = [this] {
            ++confirms_;
            runningWhenConfirmed_ = ActionRun().ActionRunning;
            return confirmAnswer_;
        };
        h.ShowRecord = [this](int32_t id) { shown_.push_back(id); };
        h.AddRecordRow = [](int32_t) {};
        h.FocusNewRecord = [] {};
        ArmWindowCalls().SelectRoot = [](int32_t, const QString&) { return int32_t{-1}; };
        // A change request that passes locks its records, and the lock view is told of each lock.
        ClientListListeners().Add([this](bool) {
            // The notice does not say which record was locked, so a new lock is recognised by a
            // grown count and read from the last entry.
            const EditLockState& locks = EditLockModule();
            if (locks.RecordLockCount > locksSeen_)
                changeAsked_ << QString::number(
                    locks.RecordLocks[static_cast<size_t>(locks.RecordLockCount - 1)].RecordID);
            // The count is stored after an unlock too. If it went from 1 to 0 and this were
            // skipped, the next lock would bring it back to 1 and go unnoticed.
            locksSeen_ = locks.RecordLockCount;
        });
    }
    void TearDown() override
    {
        // The hooks set in SetUp capture this fixture, so they are removed before the base class
        // tears down the rest.
        ResetRecordOpHooks();
        ResetActionArms();
        ActionTest::TearDown();
    }

    // A user of group Sales, whose level is that of the group unless a record sets its own.
    static void LogIn(int16_t level)
    {
        // SetUp logs in with level 3. Tests about missing rights call this again with 2, where the
        // user may edit but has full control only of records that grant it.
        LogInUser(20, kSales, level);
        ModelState& m = Model();
        m.Groups[0].Name = "Sales";
        GroupDef staff;
        staff.ID = kStaff;
        staff.Name = "Staff";
        staff.AccessLevel = 1;
        m.Groups.push_back(staff);
        m.GroupCount = 2;
    }

    // A folder holding records made with the given fields, entered in its list.
    int32_t FolderOf(std::vector<int32_t>& ids, int n,
                     const std::vector<std::pair<int32_t, QString>>& fields = {{1, "v"}})
    {
        // The new IDs are added to the caller's list without clearing it, so repeated calls with
        // one list collect records from several folders, in call order.
        const int32_t folder = NewFolder();
        RootData root;
        LoadRootEl(folder, root, 0, false);
        for (int k = 0; k < n; ++k) {
            const int32_t id = NewRecord(folder, fields, kForm);
            ids.push_back(id);
            root.RecordIDs.push_back(id);
        }
        // The count is taken from the list itself, because the two must agree when the folder is
        // saved.
        root.RecordCount = static_cast<int32_t>(root.RecordIDs.size());
        SaveRootEl(folder, root, true);
        return folder;
    }

    // Record fields that give group Sales full control of the record.
    static std::vector<std::pair<int32_t, QString>> FullControl()
    {
        // The first field makes the record's own levels count in place of the group's. The level
        // of a group is kept in the field numbered base minus group ID, so Sales, with ID 2, uses
        // base minus 2.
        return {{kFieldOwnLevels, "1"}, {kFieldGroupLevelBase - kSales, "3"}};
    }

    static QString Field(int32_t id, int32_t field)
    {
        // Loading a separate copy checks what was stored, not what the action left in the current
        // record.
        RecordData r;
        neLoadZqRec(id, r, true, false);
        return zqGetData(r, field);
    }

    static QString Ids(const std::vector<int32_t>& ids)
    {
        QStringList parts;
        for (int32_t id : ids)
            parts << QString::number(id);
        return parts.join(' ');
    }

    int confirms_ = 0;
    // Set to false, it means that the current record may not be left.
    bool confirmAnswer_ = true;
    bool runningWhenConfirmed_ = false;
    std::vector<int32_t> shown_;
    QStringList changeAsked_;
    // The lock count at the last notice, against which the listener measures growth.
    int32_t locksSeen_ = 0;
};

TEST_F(RecordActions, RightsNeedFullControlAndAChangeRequest)
{
    // Sales may edit; the first and third records give it full control.
    LogIn(2);
    const auto full = FullControl();
    std::vector<int32_t> ids;
    FolderOf(ids, 1, full);
    FolderOf(ids, 1);
    FolderOf(ids, 1, full);
    SetVariable(ctx_, "set", Ids(ids));
    events_.clear();
    // Group names are trimmed and matched without regard to case, and the unknown "nobody" is
    // passed over. The level given as "25" ends up stored as "2". The result is "0" although two
    // records were changed, so success has to be read from the fields.
    EXPECT_EQ(Run(ActStr("rec_right", {"5 - set", "25", " staff ,nobody, SALES"})), "0");
    struct Case {
        int32_t id;
        QString own, staff, sales;
    };
    const std::vector<Case> cases = {
        {ids[0], "1", "2", "2"},
        {ids[1], "", "", ""},  // unchanged: the user has no full control
        {ids[2], "1", "2", "2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(Field(c.id, kFieldOwnLevels), c.own);
        EXPECT_EQ(Field(c.id, kFieldGroupLevelBase - kStaff), c.staff);
        EXPECT_EQ(Field(c.id, kFieldGroupLevelBase - kSales), c.sales);
    }
    // The record without full control is not even asked for.
    EXPECT_FALSE(changeAsked_.contains(QString::number(ids[1])));
    const QStringList errors = Errors();
    ASSERT_EQ(errors.size(), 1) << errors.join("\n").toStdString();
    EXPECT_TRUE(errors[0].contains("records " + QString::number(ids[1]) + " could"))
        << errors[0].toStdString();
}

// On a client the server may refuse the change of a record: that record is skipped and named
// in the one report, the others go on.
TEST_F(RecordActions, RightsSkipARecordWhoseChangeIsRefused)
{
    LogIn(2);
    const auto full = FullControl();
    std::vector<int32_t> ids;
    FolderOf(ids, 2, full);
    SetVariable(ctx_, "set", Ids(ids));
    QStringList requests;
    ServerLink link;
    // A request is a command followed by its arguments, separated by character 8, so the part
    // after the first separator is the record ID. Only the lock for the second record is refused.
    link.RequestLock = [&](const QString& request, bool, bool) {
        if (!request.startsWith("rec_change_begin"))
            return true;  // the saves that follow
        requests << request.section(QChar(8), 1);
        return request.section(QChar(8), 1) != QString::number(ids[1]);
    };
    OpenServerLink(link);
    ClientNoticeListeners().Mute();
    ServerNoticeListeners().Mute();
    Model().NetMode = kNetClient;
    events_.clear();
    Run(ActStr("rec_right", {"5 - set", "1", "Staff"}));
    // The link's handler refers to local variables of this test, so it is closed before they go
    // out of scope, and the model returns to stand-alone mode for whatever follows.
    CloseServerLink();
    Model().NetMode = kNetStandAlone;
    // Both records were asked for, in list order, so the second one was skipped by the server's
    // answer and not by a check of rights.
    EXPECT_EQ(requests, (QStringList{QString::number(ids[0]), QString::number(ids[1])}));
    const QStringList errors = Errors();
    ASSERT_EQ(errors.size(), 1) << errors.join("\n").toStdString();
    EXPECT_TRUE(errors[0].contains("records " + QString::number(ids[1]) + " could"))
        << errors[0].toStdString();
    ResetActionHooks();
}

TEST_F(RecordActions, RightsWithoutAKnownGroupChangeNothing)
{
    std::vector<int32_t> ids;
    FolderOf(ids, 1);
    SetVariable(ctx_, "set", Ids(ids));
    // The user has full control here, so the missing group alone is what stops the change, before
    // any lock is requested.
    Run(ActStr("rec_right", {"5 - set", "3", "nobody"}));
    EXPECT_EQ(Field(ids[0], kFieldOwnLevels), "");
    EXPECT_TRUE(changeAsked_.isEmpty());
}

TEST_F(RecordActions, AddRecordModes)
{
    std::vector<int32_t> ids;
    const int32_t folder = FolderOf(ids, 0);
    struct Case {
        QString mode;
        bool confirmAnswer;
        int confirms;
        bool created;
        bool shown;
    };
    // The empty mode asks first and then shows the new record. "nop" and "wnd!" create it without
    // asking, so a refusal could not stop them, and neither shows it in the main window.
    const std::vector<Case> cases = {
        {"", true, 1, true, true},
        {"", false, 1, false, false},  // the current record may not be left
        {"nop", true, 0, true, false},
        {"wnd!", true, 0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode.toStdString());
        confirms_ = 0;
        shown_.clear();
        confirmAnswer_ = c.confirmAnswer;
        RecordOpCalls().ShowNewRecordWindow = [](RecordData&) { return false; };
        // The form argument "7.5" still makes a record of form 7. The action returns the new
        // record's ID, or "0" if none was made.
        const QString result =
            Run(ActStr("addrec", {QString::number(kForm) + ".5", QString::number(folder), "", c.mode}));
        EXPECT_EQ(confirms_, c.confirms);
        EXPECT_EQ(result != "0", c.created) << result.toStdString();
        if (c.created) {
            RecordData made;
            neLoadZqRec(result.toInt(), made, true, false);
            EXPECT_EQ(made.FormID, kForm);
            EXPECT_EQ(GetRecordRootID(made), folder);
        }
        EXPECT_EQ(shown_.empty(), !c.shown);
        EXPECT_FALSE(ActionRun().ActionRunning);
    }
}

// A record window opened for the new record may close by script while it is open; once
// NewRecord returned, the action counts as running again until it ends.
TEST_F(RecordActions, AddRecordRestoresActionRunning)
{
    std::vector<int32_t> ids;
    const int32_t folder = FolderOf(ids, 0);
    bool runningInWindow = true;
    // The flag is read while the window is open, where it has to be down so that a script can
    // close the window.
    RecordOpCalls().ShowNewRecordWindow = [&](RecordData&) {
        runningInWindow = ActionRun().ActionRunning;
        return false;
    };
    bool runningAfter = false;
    // This arm runs addrec from inside another action. When the inner call returns the outer one
    // is still at work, so the flag must be up again.
    hook_ = [&](ArmCall& c) {
        ExecuteAction("addrec", {QString::number(kForm), QString::number(folder), "", "wnd", ""}, c.Rec,
                      c.Host, c.Ctx, c.DebugMode, true);
        runningAfter = ActionRun().ActionRunning;
    };
    ActionArms().push_back({"t_hook", [this](ArmCall& c) { hook_(c); }});
    // This catalogue takes the place of the one from SetUp, so it names both the outer and the
    // nested code.
    QByteArray text = "test catalogue\r\n***\r\n" + CatalogueEntry(0, "t_hook", "SCR: Hook") + "\r\n" +
                      CatalogueEntry(0, "addrec", "REC: test");
    ASSERT_TRUE(LoadActionCatalogueText(text));
    Run(ActStr("t_hook"));
    EXPECT_FALSE(runningInWindow);
    EXPECT_TRUE(runningAfter);
}

TEST_F(RecordActions, AddRelatedToARecordThatMayNotBeChanged)
{
    LogIn(2);
    std::vector<int32_t> ids;
    // The record sets its own level 1 for Sales, which overrides the group's level 2 and leaves
    // the user unable to change it.
    const int32_t folder = FolderOf(ids, 1, {{kFieldOwnLevels, "1"}, {kFieldGroupLevelBase - kSales, "1"}});
    RecordData& rec = Model().RecordNow;
    neLoadZqRec(ids[0], rec, true, false);
    events_.clear();
    EXPECT_EQ(Run(ActStr("addrec", {QString::number(kForm), QString::number(folder), "rel", "nop"})), "0");
    EXPECT_EQ(Errors().size(), 1);
    RootData root;
    LoadRootEl(folder, root, 0, true);
    // The folder still holds just the original record: the refusal comes before a new one is
    // created, so no unrelated record is left behind.
    EXPECT_EQ(root.RecordCount, 1);
}

TEST_F(RecordActions, DeleteOnlyTheLeadingRunOfOneFolder)
{
    std::vector<int32_t> a, b;
    FolderOf(a, 2);
    FolderOf(b, 1);
    std::vector<int32_t> all = {a[0], a[1], b[0]};
    SetVariable(ctx_, "set", Ids(all));
    events_.clear();
    // The list runs a[0], a[1], b[0]. Deleting stops where the folder changes, so b[0] stays and
    // is named in one log line, while the result is still "1".
    EXPECT_EQ(Run(ActStr("delrec", {"del", "5 - set"})), "1");
    EXPECT_TRUE(Body(a[0]).isEmpty());
    EXPECT_TRUE(Body(a[1]).isEmpty());
    EXPECT_FALSE(Body(b[0]).isEmpty());
    EXPECT_EQ(events_.filter("log: ").filter(QString::number(b[0])).size(), 1)
        << events_.join("\n").toStdString();
    // Modes are compared as written.
    SetVariable(ctx_, "set", QString::number(b[0]));
    EXPECT_EQ(Run(ActStr("delrec", {"DEL", "5 - set"})), "0");
    EXPECT_FALSE(Body(b[0]).isEmpty());
}

TEST_F(RecordActions, MoveTheActionsOwnRecord)
{
    std::vector<int32_t> ids;
    FolderOf(ids, 2);
    std::vector<int32_t> none;
    const int32_t target = FolderOf(none, 0);
    RecordData& rec = Model().RecordNow;
    neLoadZqRec(ids[0], rec, true, false);
    SetVariable(ctx_, "set", Ids(ids));
    EXPECT_EQ(Run(ActStr("moverec", {QString::number(target), "5 - set"})), "1");
    // The action works on the current record, which is also in the list. Its copy in memory must
    // follow the move, or a later save could put back the old folder.
    EXPECT_EQ(GetRecordRootID(rec), target);
    RootData root;
    LoadRootEl(target, root, 0, true);
    EXPECT_EQ(root.RecordCount, 2);
    // Not a folder: nothing moves.
    EXPECT_EQ(Run(ActStr("moverec", {QString::number(ids[1]), "5 - set"})), "0");
}

TEST_F(RecordActions, CloneInRunsOfOneFolder)
{
    std::vector<int32_t> a, b;
    const int32_t fa = FolderOf(a, 3);
    const int32_t fb = FolderOf(b, 1);
    // The folder changes twice, giving the runs a[0] a[1], then b[0], then a[2]. Unlike deleting,
    // cloning handles all of them, so the folders grow from 3 to 6 and from 1 to 2.
    SetVariable(ctx_, "set", Ids({a[0], a[1], b[0], a[2]}));
    EXPECT_EQ(Run(ActStr("clonerec", {"5 - set", "nop"})), "0");
    RootData ra, rb;
    LoadRootEl(fa, ra, 0, true);
    LoadRootEl(fb, rb, 0, true);
    EXPECT_EQ(ra.RecordCount, 6);
    EXPECT_EQ(rb.RecordCount, 2);
}

TEST_F(RecordActions, AddRecordToAFolderShownWithoutARecord)
{
    std::vector<int32_t> ids;
    const int32_t folder = FolderOf(ids, 0);
    std::vector<std::tuple<int32_t, int32_t, bool>> folderShown;
    EngineCalls().frSetRoot = [&](int32_t root, int32_t record, bool pageOnly) {
        folderShown.emplace_back(root, record, pageOnly);
    };
    // With PageOnly set there is no record pane to fill, so the folder is opened again with the
    // new record, and the plain call to show a record is not used.
    Model().RootNow.PageOnly = true;
    const QString made = Run(ActStr("addrec", {QString::number(kForm), QString::number(folder)}));
    ASSERT_NE(made, "0");
    ASSERT_EQ(folderShown.size(), 1u);
    EXPECT_EQ(folderShown[0], std::make_tuple(folder, made.toInt(), false));
    EXPECT_TRUE(shown_.empty());
    // A folder showing a record gets the new one in its record pane.
    Model().RootNow.PageOnly = false;
    const QString next = Run(ActStr("addrec", {QString::number(kForm), QString::number(folder)}));
    // The count stays at 1 because the second record goes through ShowRecord and the folder is not
    // opened again.
    EXPECT_EQ(folderShown.size(), 1u);
    EXPECT_EQ(shown_, std::vector<int32_t>{next.toInt()});
}

TEST_F(RecordActions, MoveToAFolderFromThePicker)
{
    std::vector<int32_t> ids;
    const int32_t from = FolderOf(ids, 1);
    std::vector<int32_t> none;
    const int32_t target = FolderOf(none, 0);
    // The picker starts at the current folder.
    Model().RootNow.ID = FolderOf(none, 0);
    SetVariable(ctx_, "set", Ids(ids));
    struct Case {
        int32_t picked;
        QString result;
        int32_t folder;
    };
    // Cancelling with -1 or picking a record instead of a folder leaves the record where it is.
    // The successful pick comes last, because it moves the record that the earlier cases expect in
    // its first folder.
    for (const Case& c : std::vector<Case>{{-1, "0", from}, {ids[0], "0", from}, {target, "1", target}}) {
        SCOPED_TRACE(c.picked);
        std::vector<int32_t> startedAt;
        ArmWindowCalls().SelectRoot = [&](int32_t start, const QString&) {
            startedAt.push_back(start);
            return c.picked;
        };
        // The variable "nothing" has no value, so the target is unknown and the picker is asked,
        // once in each case.
        EXPECT_EQ(Run(ActStr("moverec", {"vari nothing", "5 - set"})), c.result);
        EXPECT_EQ(startedAt, std::vector<int32_t>{Model().RootNow.ID});
        RecordData r;
        neLoadZqRec(ids[0], r, true, false);
        EXPECT_EQ(GetRecordRootID(r), c.folder);
    }
    ResetArmWindowHooks();
}

TEST_F(RecordActions, ShowRecordsInARecordWindow)
{
    SetVariable(ctx_, "list", "4 9 12");
    struct Case {
        QString first;  // the value of the variable naming the first record
        QString size;
        int32_t start;
        QString sizeText;
    };
    // The size is trimmed and its backslash becomes a slash. A first record of "9.6" is rounded to
    // 10, even though 10 is not in the list, and a number too large for 32 bits gives 0.
    const std::vector<Case> cases = {
        {"9", " 300\\200 ", 9, "300/200"},
        {"9.6", "", 10, ""},
        {"99999999999", "640/480", 0, "640/480"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first.toStdString());
        SetVariable(ctx_, "first", c.first);
        std::vector<int32_t> opened;
        int32_t start = -1;
        QString sizeText;
        bool runningInWindow = true;
        // The flag is captured inside the call, because the action must already count as finished
        // while the window is open.
        RecordWindowCalls().OpenRecordsEditor = [&](const std::vector<int32_t>& ids, int32_t id,
                                                    const QString& size) {
            opened = ids;
            start = id;
            sizeText = size;
            runningInWindow = ActionRun().ActionRunning;
        };
        EXPECT_EQ(Run(ActStr("showrec", {"list", "first", c.size})), "0");
        EXPECT_EQ(opened, (std::vector<int32_t>{4, 9, 12}));
        EXPECT_EQ(start, c.start);
        EXPECT_EQ(sizeText, c.sizeText);
        EXPECT_FALSE(runningInWindow);
    }
    ResetRecordWindowHooks();
}

TEST_F(RecordActions, CloseReachesOnlyTheHostWindow)
{
    std::vector<QWidget*> asked;
    ArmWindowCalls().CloseRecordWindowLater = [&](QWidget* host, const QString& how) {
        EXPECT_EQ(how, QStringLiteral("ok"));
        asked.push_back(host);
        return false;
    };
    // A made-up address is enough, since the test only compares the pointer. It must not be null,
    // so that it can be told apart from having no host.
    auto* host = reinterpret_cast<QWidget*>(0x10);
    RecordData& rec = Model().RecordNow;
    bool debug = false;
    // The action is started directly so that the host can be passed in. Without an argument the
    // window is asked to close with "ok".
    EXPECT_EQ(ExecuteAction("close", {}, rec, host, ctx_, debug, false), "0");
    EXPECT_EQ(asked, std::vector<QWidget*>{host});
    ResetArmWindowHooks();
}

}  // namespace
