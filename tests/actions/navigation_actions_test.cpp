#include "actions/arm_fixture.h"
#include "data/folder_commands.h"
#include "engine/engine_hooks.h"
#include "engine/database/view_state.h"
#include "platform/vb/vb_error.h"
#include "startup/dialog_results.h"

namespace {

class NavigationActions : public ArmTest {
protected:
    void SetUp() override
    {
        ArmTest::SetUp();
        LoadCodes({"firstrec", "prevrec", "nextrec", "lastrec", "navrec", "root_layout", "layout", "topmost",
                   "nameroot", "historyb", "historyf"});
        ViewArmHooks& h = ViewArmCalls();
        h.NavRecords = [this](QWidget*, int16_t direction) {
            calls_ << QStringLiteral("move %1").arg(direction);
            return hostMoves_;
        };
        h.SetReportView = [this](bool shown, bool noRedraw) {
            calls_ << QStringLiteral("report %1 %2").arg(shown).arg(noRedraw);
        };
        h.ClearQueryResults = [this] { calls_ << "clear results"; };
        h.UpdateViewMenu = [this] { calls_ << "view menu"; };
        h.RefreshRootView = [this](bool noRedraw) { calls_ << QStringLiteral("refresh %1").arg(noRedraw); };
        h.KeepClientFolderStyle = [this](int32_t root, int32_t style) {
            calls_ << QStringLiteral("client style %1 %2").arg(root).arg(style);
        };
        // The window's state toggles first, then the forcing flags apply.
        h.SetTopMost = [this](bool forceOff, bool forceOn) {
            topMost_ = !topMost_;
            if (forceOff)
                topMost_ = false;
            if (forceOn)
                topMost_ = true;
        };
        EngineCalls().frSetRoot = [this](int32_t root, int32_t, bool) {
            calls_ << QStringLiteral("show folder %1").arg(root);
        };
        WatchHistory();
    }
    void TearDown() override
    {
        ResetEngineHooks();
        ArmTest::TearDown();
    }

    bool hostMoves_ = true;
    bool topMost_ = false;
};

TEST_F(NavigationActions, RecordMovesAndTheirChoices)
{
    struct Case {
        QString code;
        QString choice;
        QStringList calls;
    };
    history_[0] = 40;
    history_[1] = 41;
    const std::vector<Case> cases = {
        {"firstrec", "", {"move 0"}},
        {"prevrec", "", {"move 1"}},
        {"nextrec", "", {"move 2"}},
        {"lastrec", "", {"move 3"}},
        {"navrec", "", {"move 0"}},
        {"navrec", "na1", {"move 0"}},
        {"navrec", "na2: previous", {"move 1"}},
        {"navrec", "na3", {"move 2"}},
        {"navrec", "na4", {"move 3"}},
        {"navrec", "na6", {"show 41"}},  // forward in the history
        {"navrec", "na5", {"show 40"}},  // and back again
        {"navrec", "na", {}},
        {"navrec", "NA1", {}},
    };
    for (const Case& c : cases) {
        calls_.clear();
        EXPECT_EQ(RunCode(c.code, {c.choice}), "0");
        EXPECT_EQ(calls_, c.calls) << c.code.toStdString() << " " << c.choice.toStdString();
    }
}

// A window without record moves fails the call; the error passes the arm and the nested calls
// and the outermost run reports it as a script error.
TEST_F(NavigationActions, HostWithoutMovesFails)
{
    hostMoves_ = false;
    bool debug = false;
    EXPECT_THROW(ExecuteAction("nextrec", {}, Model().RecordNow, nullptr, ctx_, debug, true), vb::VbError);
    EXPECT_EQ(ActionRun().StackN, 0);
    EXPECT_THROW(RunCode("nextrec"), vb::VbError);
    EXPECT_EQ(RunActionFromEntry(ActStr("nextrec", {}), Model().RecordNow, nullptr, ctx_), "0");
    ASSERT_EQ(Errors().size(), 1);
    EXPECT_TRUE(Errors()[0].contains("Object doesn't support this property or method"))
        << Errors()[0].toStdString();
    EXPECT_EQ(ActionRun().StackN, 0);
    EXPECT_FALSE(ActionRun().ActionRunning);
}

TEST_F(NavigationActions, RootLayoutSetsLayoutAndStyle)
{
    ModelState& m = Model();
    SetPar(m.DatabaseNow.TableStyles[0], "ts_id", "9");
    m.DatabaseNow.TableStyleCount = 1;
    m.RootNow.ID = NewFolder();
    struct Case {
        QString layout;
        QString style;
        int16_t netMode;
        QString storedLayout;
        int32_t storedStyle;
        QStringList calls;
    };
    const QString shown = QStringLiteral("show folder %1").arg(m.RootNow.ID);
    const QString client = QStringLiteral("client style %1 9").arg(m.RootNow.ID);
    const std::vector<Case> cases = {
        {"3abc", "", kNetStandAlone, "2", 0, {shown}}, {"0", "", kNetStandAlone, "", 0, {}},
        {"", "77", kNetStandAlone, "", 0, {}},  // no such style
        {"x", "9", kNetStandAlone, "", 9, {shown}},    {"9", "9", kNetClient, "8", 9, {client, shown}},
    };
    for (const Case& c : cases) {
        m.RootNow.Params.clear();
        m.RootNow.TableStyleID = 0;
        m.NetMode = c.netMode;
        calls_.clear();
        EXPECT_EQ(RunCode("root_layout", {c.layout, c.style}), "0");
        EXPECT_EQ(GetPar(m.RootNow.Params, "root_layout"), c.storedLayout) << c.layout.toStdString();
        EXPECT_EQ(m.RootNow.TableStyleID, c.storedStyle) << c.layout.toStdString();
        EXPECT_EQ(calls_, c.calls) << c.layout.toStdString();
    }
    m.NetMode = kNetStandAlone;
}

TEST_F(NavigationActions, LayoutChangesPanesThenUpdatesTheView)
{
    struct Case {
        QString tree;
        QString reports;
        bool treeShown;
        QStringList calls;
    };
    const QStringList after = {"view menu", "refresh 0"};
    const std::vector<Case> cases = {
        {"hhh", "sss", false, QStringList{"report 1 0"} + after},
        {"sss", "hhh", true, QStringList{"report 0 0"} + after},
        {"hhh", "ccc", false, QStringList{"clear results"} + after},
        {"zzz", "zzz", false, after},
        {"ss", "", false, after},
    };
    for (const Case& c : cases) {
        calls_.clear();
        RunCode("layout", {c.tree, c.reports});
        EXPECT_EQ(MainView().FoldersShown, c.treeShown) << c.tree.toStdString();
        EXPECT_EQ(calls_, c.calls) << c.tree.toStdString();
    }
}

TEST_F(NavigationActions, TopMostTogglesOrForces)
{
    struct Case {
        QStringList choices;
        bool onTop;
    };
    const std::vector<Case> cases = {
        {{""}, true},           {{"", ""}, false},       {{"ac1"}, true},
        {{"ac2", "ac2"}, true}, {{"ac2", "ac3"}, false}, {{"ac9"}, false},
    };
    for (const Case& c : cases) {
        topMost_ = false;
        for (const QString& choice : c.choices)
            RunCode("topmost", {choice});
        EXPECT_EQ(topMost_, c.onTop) << c.choices.join(",").toStdString();
    }
}

class FolderNames : public NavigationActions {
protected:
    void SetUp() override
    {
        NavigationActions::SetUp();
        LogInUser(20, 2, 3);
        const int32_t folder = NewFolder();
        LoadRootEl(folder, Model().RootNow, 0, false);
        FolderCommandHooks& f = FolderCommandCalls();
        // As the input dialog: a preset answer is taken without asking.
        f.InputText = [this](const QString&, const QString& defaultText, bool, bool& ok) {
            ok = true;
            DialogResultsState& r = DialogResults();
            if (r.PresetAnswerCount >= 1) {
                --r.PresetAnswerCount;
                return r.PresetAnswerText;
            }
            prompts_ << defaultText;
            return QStringLiteral("typed");
        };
        f.UpdateFolderTreeNode = [](const RootData&) {};
    }
    void TearDown() override
    {
        ResetFolderCommandHooks();
        NavigationActions::TearDown();
    }
    QStringList prompts_;
};

TEST_F(FolderNames, NameRootRenamesWithTheGivenNameOrAsks)
{
    EXPECT_EQ(RunCode("nameroot", {"Name [$x]"}), "1");
    EXPECT_EQ(Model().RootNow.Name, "Name filled");
    EXPECT_TRUE(prompts_.isEmpty());
    // A name that expands to nothing is still given, without asking.
    EXPECT_EQ(RunCode("nameroot", {"[$e]"}), "1");
    EXPECT_EQ(Model().RootNow.Name, "");
    EXPECT_TRUE(prompts_.isEmpty());
    EXPECT_EQ(RunCode("nameroot", {""}), "1");
    EXPECT_EQ(Model().RootNow.Name, "typed");
    EXPECT_EQ(prompts_, QStringList{""});
    // The prompt answers itself only once: the next rename asks again.
    EXPECT_EQ(RunCode("nameroot"), "1");
    EXPECT_EQ(prompts_.size(), 2);
}

TEST_F(FolderNames, NameRootWithoutTheRightChangesNothing)
{
    LogInUser(20, 2, 1);
    const QString old = Model().RootNow.Name;
    EXPECT_EQ(RunCode("nameroot", {"Other"}), "0");
    EXPECT_EQ(Model().RootNow.Name, old);
    // The unused answer is taken back: the next prompt asks.
    EXPECT_EQ(DialogResults().PresetAnswerCount, 0);
}

}  // namespace
