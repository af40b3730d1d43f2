// The "special" action's sub-actions through the executor, on the fixture database, with the
// windows and the layers above answered by the test.
#include "actions/action_hooks.h"
#include "actions/arm_fixture.h"
#include "actions/arm_window_calls.h"
#include "engine/records/record_cache.h"
#include "engine/records/record_fields.h"
#include "engine/records/record_store.h"
#include "startup/globals.h"
#include "startup/product_definition.h"
#include "startup/startup_hooks.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Hooks that the sub-actions reach are replaced by lambdas that log into calls_ or progress_, so a
// test can compare the exact calls, their order and the text after expansion.
class SpecialActions : public ArmTest {
protected:
    void SetUp() override
    {
        ArmTest::SetUp();
        LoadCodes({"special"});
        // A copy of the present hooks is changed and then installed as a whole, so hooks not set
        // here keep their present value.
        ActionHooks a = ActionCalls();
        a.ReadDocumentText = [this](const QString& path) {
            calls_ << "read " + path;
            return QStringLiteral("line one\r\nline two");
        };
        a.MakeScriptVarsGlobal = [this] { calls_ << "vars global"; };
        a.ResendFailedMails = [this] { calls_ << "resend all"; };
        a.DistListAddresses = [this](const QString& title) {
            calls_ << "dist list " + title;
            return QStringLiteral("a@x.org;b@x.org");
        };
        a.MailImportKeepInPlace = [this](const QString& id) { calls_ << "keep " + id; };
        a.MailImportAttachments = [this](int32_t what) {
            calls_ << QStringLiteral("attachments %1").arg(what);
        };
        InstallActionHooks(a);
        // This is a reference, so the assignments below take effect at once and need no install
        // step.
        ViewArmHooks& v = ViewArmCalls();
        v.ClearQueryResults = [this] { calls_ << "clear results"; };
        v.ReviewPause = [this](const QString& text) {
            calls_ << "review " + text;
            return reviewAnswer_;
        };
        v.QueueEngineCommand = [this](const QString& command) { calls_ << "queued " + command; };
        StartupCalls().ShowProgress = [this](const QString& value, const QString& text, bool) {
            progress_ << value + " " + text;
        };
    }
    // The lambdas capture this fixture, so the hooks must be reset before it is destroyed; a later
    // call would otherwise run on a dead object.
    void TearDown() override
    {
        ResetActionHooks();
        ResetArmWindowHooks();
        ResetStartupHooks();
        ArmTest::TearDown();
    }
    QString Special(const QStringList& pars) { return RunCode("special", pars); }

    // Read when ReviewPause is called, so a test can change the answer between two runs.
    QString reviewAnswer_ = QStringLiteral("0");
    QStringList progress_;
};

TEST_F(SpecialActions, EachSubActionReachesItsPlaceWithItsExpandedText)
{
    // "[$x]" must arrive as "filled", so "/tmp/[$x].doc" is read as "/tmp/filled.doc". The three
    // attachment commands share one hook and differ by the number they hand it: 0, 1 or 2. The
    // last row shows that the case of a name matters: "Vars_to_global" makes no call, yet still
    // answers "0" without an error.
    const struct {
        QStringList pars;
        const char* result;
        QStringList calls;
    } cases[] = {
        {{"get_doc_content", "/tmp/[$x].doc"}, "line one\r\nline two", {"read /tmp/filled.doc"}},
        {{"clear_query_res_window"}, "0", {"clear results"}},
        {{"vars_to_global"}, "0", {"vars global"}},
        {{"outlook_mail_move_cancel", "id-[$x]"}, "0", {"keep id-filled"}},
        {{"outlook_mail_attachments_delete"}, "0", {"attachments 0"}},
        {{"outlook_mail_attachments_move_to_record"}, "0", {"attachments 1"}},
        {{"outlook_mail_attachments_copy_to_record"}, "0", {"attachments 2"}},
        {{"import_distr_list"}, "a@x.org;b@x.org", {"dist list Select distr list"}},
        {{"mapi_resend"}, "0", {"resend all"}},
        // The commands that replace the database wait for the chain to end; the others run.
        {{"newdb"}, "0", {"queued newdb"}},
        {{"opendb"}, "0", {"queued opendb"}},
        {{"Pause"}, "0", {}},
        {{"Vars_to_global"}, "0", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pars.join(',').toStdString());
        calls_.clear();
        EXPECT_EQ(Special(c.pars), c.result);
        EXPECT_EQ(calls_, c.calls);
        EXPECT_TRUE(Errors().isEmpty()) << events_.join('\n').toStdString();
    }
}

TEST_F(SpecialActions, ReviewPauseNotesOnlyANotOkAnswer)
{
    const struct {
        const char* answer;
        const char* testErrors;
    } cases[] = {{"1", "Error in: check filled"}, {"0", ""}, {"", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        // Cleared for each row, since the text noted for the answer "1" would otherwise still be
        // there when the next two rows expect none.
        Globals().TestResultText.clear();
        reviewAnswer_ = QString::fromLatin1(c.answer);
        calls_.clear();
        EXPECT_EQ(Special({"review_pause", "check [$x]"}), "0");
        EXPECT_EQ(calls_, QStringList{"review check filled"});
        EXPECT_EQ(Globals().TestResultText, c.testErrors);
    }
}

TEST_F(SpecialActions, FileVersionReadsBytesTwelveToFifteen)
{
    QTemporaryDir dir;
    // The file is closed when f goes out of scope, so its bytes are on disk before the sub-action
    // reads them.
    const auto write = [&](const char* name, const QByteArray& bytes) {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    };
    // The number is stored low byte first: 0x40 at byte 12 and 0x01 at byte 13 give 64 + 256 =
    // 320.
    QByteArray v320(16, '\0');
    v320[12] = 0x40;
    v320[13] = 0x01;
    // Four 0xff bytes read as a signed 32-bit number give -1; the bytes after offset 15 play no
    // part.
    QByteArray negative(20, '\xff');
    // A file needs at least 16 bytes to hold a version. One with 15, an empty one, a missing one
    // and a folder answer "0", and the check after the loop shows that none of them logs an error.
    const struct {
        const char* name;
        QString path;
        const char* result;
    } cases[] = {
        {"version 320", write("a.bin", v320), "320"},
        {"all bits set", write("b.bin", negative), "-1"},
        {"15 bytes", write("c.bin", QByteArray(15, 'x')), "0"},
        {"empty", write("d.bin", QByteArray()), "0"},
        {"missing", dir.filePath("none.bin"), "0"},
        {"a folder", dir.path(), "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Special({"get_file_ver", c.path}), c.result);
    }
    EXPECT_TRUE(Errors().isEmpty());
}

TEST_F(SpecialActions, PauseShowsItsProgressLine)
{
    SetVariable(ctx_, "n", "1");
    // A positive total shows the filled-in text at 10, 52.5 and 95, in steps of 42.5, between an
    // opening line at 1 and a closing line at 200 without text. A negative, zero or non-numeric
    // total skips the middle lines but still opens and closes.
    const struct {
        const char* total;
        QStringList lines;
    } cases[] = {
        {"1000", {"1 User Pause", "10 wait 1", "52.5 wait 1", "95 wait 1", "200 "}},
        {"-5", {"1 User Pause", "200 "}},
        {"0", {"1 User Pause", "200 "}},
        {"soon", {"1 User Pause", "200 "}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.total);
        progress_.clear();
        EXPECT_EQ(Special({"pause", c.total, "wait [$n]"}), "0");
        EXPECT_EQ(progress_, c.lines);
    }
}

TEST_F(SpecialActions, CloseFormSetsTheRecordWindowsCloseAndFailsElsewhere)
{
    QStringList asked;
    // The hook captures this by reference, so changing it further down changes the answer of the
    // hook already installed.
    bool isRecordWindow = true;
    ArmWindowCalls().CloseRecordWindowLater = [&](QWidget*, const QString& how) {
        asked << how;
        return isRecordWindow;
    };
    EXPECT_EQ(Special({"close_form_ok"}), "0");
    EXPECT_EQ(Special({"close_form_cancel"}), "0");
    EXPECT_EQ(asked, (QStringList{"ok", "cancel"}));
    EXPECT_TRUE(Errors().isEmpty());

    // Outside a record window the error passes to the caller; the run's entry reports it.
    isRecordWindow = false;
    // The command fails twice here: called directly, its exception reaches the test; run through
    // the entry, it is caught, answered with "0" and logged. Only the second adds an error, which
    // is why exactly one is expected.
    EXPECT_ANY_THROW(Special({"close_form_ok"}));
    EXPECT_EQ(RunActionFromEntry(ActStr("special", {"close_form_ok"}), Model().RecordNow, nullptr, ctx_),
              "0");
    ASSERT_EQ(Errors().size(), 1);
    EXPECT_TRUE(Errors()[0].contains("record window")) << Errors()[0].toStdString();
}

TEST_F(SpecialActions, FindWindowAnswersNoHandleForOtherProgramsWindows)
{
    // A window that is not found is an ordinary result with the answer "0", not a failure.
    for (const QString& title : {QString(), QStringLiteral("Untitled - Notepad"), QStringLiteral("[$e]")}) {
        SCOPED_TRACE(title.toStdString());
        EXPECT_EQ(Special({"find_window", title}), "0");
    }
    // No other copy of ours listens in the test.
    EXPECT_EQ(Special({"find_window", SoftNamePlain()}), "0");
    EXPECT_EQ(Special({"Find_window", SoftNamePlain()}), "0");
}

TEST_F(SpecialActions, RelationCancelSetsItsGlobal)
{
    // The answer "0" says nothing about the effect, so the test looks for the value in the global
    // context.
    EXPECT_EQ(Special({"rel_op_cancel"}), "0");
    const QString* cancel = FindContextValue(GlobalVarContext(), "sys:rel_op_cancel");
    // The lookup gives a null pointer for a name that is not set, so the test must stop here
    // before the value is read.
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(*cancel, "1");
}

// The record of a window is a handle of the cache's copy; a script's own record is not.
TEST_F(SpecialActions, SaveRecordWritesTheRecordEvenWhenAWindowShowsIt)
{
    LogInUser(20, 2, 3);
    ModelState& m = Model();
    m.DatabaseNow.FormCount = 1;
    m.Forms[0].ID = 7;
    const int32_t folder = NewFolder();
    ListSubFolder(kTopRootID, folder);
    for (const bool shown : {false, true}) {
        SCOPED_TRACE(shown ? "shown in a window" : "a script's record");
        // Each pass makes its own record, so the second one also starts from "before" and cannot
        // pass on what the first one saved.
        const int32_t id = NewRecord(folder, {{1, "before"}});
        ListRecords(folder, {id});
        RecordStoreModule() = RecordStoreState{};
        neLoadZqRec(id, m.RecordNow, true, true);
        // Getting the record through the cache turns RecordNow into a handle, which is the case
        // where a save could miss the real data.
        if (shown)
            RecordCacheGet(m.RecordNow, nullptr);
        ASSERT_TRUE(SetFieldData(m.RecordNow, 1, QStringLiteral("after"), true, false));
        EXPECT_EQ(Special({"saverec"}), "0");
        // A save must also clear the changed mark, in both cases.
        EXPECT_FALSE(IsRecordChanged(m.RecordNow));
        // Pairs with the RecordCacheGet above; it comes after the check because the handle is
        // still needed there.
        if (shown)
            RecordCacheRelease(m.RecordNow, false, true);
        // Cache and store state are both dropped, so the load below has to fetch the saved record
        // and cannot answer from a copy in memory.
        ResetRecordCache();
        RecordStoreModule() = RecordStoreState{};
        RecordData stored;
        neLoadZqRec(id, stored, true, true);
        EXPECT_EQ(zqGetData(stored, 1), "after");
    }
}

}  // namespace
