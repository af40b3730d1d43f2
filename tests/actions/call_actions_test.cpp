#include "actions/arm_fixture.h"
#include "actions/call_actions.h"
#include "startup/globals.h"
#include "startup/ipc_channel.h"
#include "startup/program_folders.h"

#include <QDir>
#include <QFile>

namespace {

class CallActions : public ArmTest {
protected:
    void SetUp() override
    {
        ArmTest::SetUp();
        LoadCodes(
            {"dll", "sendmsg", "notify", "vbscript", "regexp", "parse", "ufunction", "t_sum", "t_none"});
        // Sets the function's result from its two parameters.
        ActionArms().push_back({"t_sum", [](ArmCall& c) {
                                    SetVariable(c.Ctx, "result",
                                                GetSystemValue(&c.Ctx, "a") + "+" +
                                                    GetSystemValue(&c.Ctx, "b"));
                                }});
        ActionArms().push_back({"t_none", [](ArmCall&) {}});
        SendToOtherCopy() = [this](const IpcMessage& m) {
            sent_.push_back(m);
            return true;
        };
        MessageBoxes().Show = [this](const QString& text, int32_t, const QString&) {
            boxes_ << text;
            return answer_;
        };
    }
    void TearDown() override
    {
        ResetSendToOtherCopy();
        ArmTest::TearDown();
    }

    std::vector<IpcMessage> sent_;
    QStringList boxes_;
    int32_t answer_ = kMsgNo;
};

TEST_F(CallActions, RegExpAnswersTheFirstGroupOrOne)
{
    struct Case {
        QString text;
        QString pattern;
        QString result;
    };
    const std::vector<Case> cases = {
        {"Order 1234 is due", "(\\d+)", "1234"},
        {"Order 1234 is due", "order \\d+", "1"},  // no group; case ignored
        {"Order 1234 is due", "x{3}", ""},
        {"first\nsecond line", "^s(\\w+)", "econd"},
        // The text is expanded, the pattern read as stored.
        {"[$x]", "^filled$", "1"},
        {"[$x]", "[$x]", ""},
        {"little", "^[Title]+$", "1"},  // brackets keep their meaning in the pattern
    };
    for (const Case& c : cases)
        EXPECT_EQ(RunCode("regexp", {c.text, c.pattern}), c.result) << c.pattern.toStdString();
    EXPECT_TRUE(Errors().isEmpty());
}

TEST_F(CallActions, RegExpReportsBadAndRunawayPatterns)
{
    EXPECT_EQ(RunCode("regexp", {"abc", "(open"}), "");
    EXPECT_EQ(RunCode("regexp", {QString(40, 'a') + "!", "^(a+)+$"}), "");
    EXPECT_EQ(Errors().size(), 2);
}

TEST_F(CallActions, SendMsgReachesTheOtherCopy)
{
    RunCode("sendmsg", {"12.6", "copy", "7", "hello [$x]"});
    RunCode("sendmsg", {"12", "", "3", "4.5"});
    RunCode("sendmsg", {"12", "co", "3", "4"});
    RunCode("sendmsg", {"0", "", "1", "2"});
    RunCode("sendmsg", {"99999999999", "", "1", "2"});  // beyond 32 bits: no window
    ASSERT_EQ(sent_.size(), 3u);
    EXPECT_EQ(sent_[0].Kind, IpcMessage::CopyData);
    EXPECT_EQ(sent_[0].DwData, 7);
    EXPECT_EQ(sent_[0].Data, QByteArray("hello filled", 13));
    EXPECT_EQ(sent_[1].Kind, IpcMessage::User);
    EXPECT_EQ(sent_[1].WParam, 3);
    EXPECT_EQ(sent_[1].LParam, 4);  // halves go to the even number
    EXPECT_EQ(sent_[2].Kind, IpcMessage::User);
}

TEST_F(CallActions, NotifyRaisesAScriptNotification)
{
    QStringList shown;
    EventHooks().ShowNotification = [&](const QString& text, const QString& kind, const QString& link,
                                        const QString& pars, bool quiet) {
        shown << QStringList{text, kind, link, pars, quiet ? "quiet" : "logged"}.join("|");
    };
    EXPECT_EQ(RunCode("notify", {"Done [$x]", "Open [$x]", "id [$x]"}), "0");
    EXPECT_EQ(shown, QStringList{"Done filled|script|Open filled|id filled|logged"});
}

TEST_F(CallActions, UserFunctionGetsItsParametersAndAnswersItsResult)
{
    UserFunction sum{8, "Sum", ActStr("t_sum"), QString()};
    SetPar(sum.Params, "parn", "2");
    SetPar(sum.Params, "parname0", "a");
    SetPar(sum.Params, "parname1", "b");
    UserFunction silent{9, "Silent", ActStr("t_none"), QString()};
    Model().UserFunctions = {sum, silent};
    Model().UserFunctionCount = 2;
    SetVariable(ctx_, "a", "caller's");
    EXPECT_EQ(RunCode("ufunction", {"8", "one [$x]", "two", "three", "four"}), "one filled+two");
    EXPECT_EQ(RunCode("ufunction", {"8.4", "1", "2"}), "1+2");
    EXPECT_EQ(RunCode("ufunction", {"9"}), "0");
    // The caller's variables are its own.
    EXPECT_EQ(GetSystemValue(&ctx_, "a"), "caller's");
    EXPECT_EQ(RunCode("ufunction", {"77"}), "0");
    ASSERT_EQ(Errors().size(), 1);
    EXPECT_TRUE(Errors()[0].contains("User function with ID=77 was not found"));
}

class LibraryCalls : public CallActions {
protected:
    void SetUp() override
    {
        CallActions::SetUp();
        Globals().AppPath = dir_.filePath("program/");
        ProgramFolders().UserDataFolder = dir_.filePath("user/");
        QDir(dir_.path()).mkpath("user/plugins");
        QDir(dir_.path()).mkpath("program/plugins");
        Make("user/plugins/libmine.so");
        Make("program/plugins/libshipped.so");
        Make("outside.so");
        Model().DatabaseNow.FilePath = path_;
    }
    void Make(const QString& name)
    {
        QFile f(dir_.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
};

TEST_F(LibraryCalls, OnlyFromThePluginFolders)
{
    struct Case {
        QString library;
        QString found;
    };
    const std::vector<Case> cases = {
        {"libmine.so", dir_.filePath("user/plugins/libmine.so")},
        {"libshipped.so", dir_.filePath("program/plugins/libshipped.so")},
        {"../../outside.so", ""},
        {dir_.filePath("outside.so"), ""},
        {dir_.filePath("user/plugins/libmine.so"), ""},
        {"/usr/lib/x.so", ""},
        {"x/../../y", ""},
        {"sub\\libmine.so", ""},
        {"..libmine.so", ""},
        {"mine.dll", dir_.filePath("user/plugins/libmine.so")},
        {"shipped.DLL", dir_.filePath("program/plugins/libshipped.so")},
        {"libnone.so", ""},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindPluginLibrary(c.library),
                  c.found.isEmpty() ? QString() : QFileInfo(c.found).canonicalFilePath())
            << c.library.toStdString();
}

TEST_F(LibraryCalls, RefusedOutsideAndAskedOncePerDatabase)
{
    EXPECT_EQ(RunCode("dll", {"../outside.so", "f"}), "");
    EXPECT_EQ(Errors().size(), 1);
    EXPECT_TRUE(boxes_.isEmpty());

    answer_ = kMsgNo;
    EXPECT_EQ(RunCode("dll", {"libmine.so", "f"}), "");
    EXPECT_EQ(boxes_.size(), 1);

    // Asked once; the empty files are no libraries, which the user is told.
    answer_ = kMsgYes;
    RunCode("dll", {"libmine.so", "f"});
    RunCode("dll", {"libshipped.so", "g"});
    EXPECT_EQ(boxes_,
              (QStringList{boxes_[0], boxes_[0], "Library DLL not Found.", "Library DLL not Found."}));
}

TEST_F(CallActions, VbScriptRunsAndParseReachesItsNotBuiltPart)
{
    EXPECT_EQ(RunCode("vbscript", {"x = x & 1"}), "");
    EXPECT_EQ(*FindContextValue(ctx_, "x"), "filled1");

    QStringList imported;
    int chosen = 0;
    QStringList hints;
    ViewArmCalls().ChooseParseTemplate = [&](int32_t type, int32_t, const QString& hint) {
        hints << QString::number(type) + hint;
        return ++chosen == 1 ? 0 : 3;
    };
    ViewArmCalls().RunImportSource = [&](ActionContext&, RecordData& r, QString& parser) {
        imported << QString::number(&r == &Model().RecordNow) + GetPar(parser, "name");
        return true;
    };
    DatabaseDef& db = Model().DatabaseNow;
    SetPar(db.Parsers[0], "id", "3");
    SetPar(db.Parsers[0], "name", "Mail");
    db.ParserCount = 1;
    RunCode("parse", {"5"});  // no such template; the choice is cancelled
    RunCode("parse", {"5"});  // the chosen one runs
    RecordData other;
    ActionContext context;
    RunAction(ActStr("parse", {"3"}), other, nullptr, context, false, false);
    // Always into the current record, not the action's.
    EXPECT_EQ(imported, (QStringList{"1Mail", "1Mail"}));
    // The choice offers every source type, with the import's hint.
    EXPECT_EQ(hints, (QStringList{"-1" + GetText(3755, 1), "-1" + GetText(3755, 1)}));
}

}  // namespace
