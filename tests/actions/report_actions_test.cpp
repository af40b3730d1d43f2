#include "actions/arm_fixture.h"
#include "actions/param_prompts.h"
#include "actions/query_runner.h"
#include "common/param_string.h"
#include "engine/model/element_lookups.h"
#include "engine/model/rule_sets.h"
#include "engine/records/record_store.h"

namespace {

constexpr int32_t kForm = 7;

class ReportActions : public ArmTest {
protected:
    void SetUp() override
    {
        ArmTest::SetUp();
        LoadCodes(
            {"report", "reporte", "editrep", "editbar", "editto", "edittoar", "design", "help", "editor"});
        LogInUser(20, 2, 3);
        ModelState& m = Model();
        m.DatabaseNow.FormCount = 1;
        m.Forms[0].ID = kForm;
        m.Forms[0].Templates.resize(1);
        m.Forms[0].Templates[0].ID = 4;
        m.Forms[0].TemplateCount = 1;
        folder_ = NewFolder();
        ListSubFolder(kTopRootID, folder_);
        std::vector<int32_t> ids;
        for (const char* name : {"a", "b", "c"})
            ids.push_back(NewRecord(folder_, {{1, QString::fromLatin1(name)}}));
        ListRecords(folder_, ids);
        // The records were written straight to the file: the store reads them afresh.
        RecordStoreModule() = RecordStoreState{};
        ViewArmHooks& h = ViewArmCalls();
        h.ShowNewReportDialog = [this] { calls_ << "report dialog"; };
        h.OpenReportStyleDesigner = [this] { calls_ << "style designer"; };
        h.OpenButtonBarEditor = [this] { calls_ << "button-bar editor"; };
        h.OpenTextOutputEditor = [this] { calls_ << "text-output editor"; };
        // The form designer's own action stands for "editor".
        ActionArms().insert(ActionArms().begin(),
                            {"editor", [this](ArmCall&) { calls_ << "form designer"; }});
        QueryRunCalls().RunAction = [](const QString&, RecordData&, ActionContext&) {};
        QueryRunCalls().ShowResults = [this](const QueryResultView& v) {
            calls_ << QStringLiteral("results %1").arg(v.Count);
        };
    }
    void TearDown() override
    {
        ResetQueryRunHooks();
        ResetParamPromptHooks();
        ArmTest::TearDown();
    }
    int32_t AddQuery()
    {
        DatabaseDef& db = Model().DatabaseNow;
        QueryDef& q = db.Queries[static_cast<size_t>(db.QueryCount++)];
        q.ID = 300 + db.QueryCount;
        q.Name = QStringLiteral("All");
        q.FormID = kForm;
        q.RuleSetID = AddRuleSet(kForm);
        SetPar(q.Params, QStringLiteral("folder"), QString::number(folder_));
        return q.ID;
    }
    QString Area(int i) const { return Model().Forms[0].Templates[0].Areas[static_cast<size_t>(i)]; }
    int32_t folder_ = 0;
};

TEST_F(ReportActions, ASavedQueryRunsByItsIdOrTheUsersChoice)
{
    const int32_t query = AddQuery();
    int chooserShown = 0;
    int32_t chosen = 0;
    ParamPrompts().ChooseQuery = [&](int32_t) {
        ++chooserShown;
        return chosen;
    };
    const struct {
        const char* name;
        QString par;
        int32_t chosen;
        const char* result;
        int shown;
    } cases[] = {
        {"by its ID", QString::number(query), 0, "3", 0},
        {"chosen", QString(), query, "3", 1},
        {"choice cancelled", QString(), 0, "0", 1},
        {"no number", QStringLiteral("abc"), 0, "0", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        chooserShown = 0;
        chosen = c.chosen;
        calls_.clear();
        EXPECT_EQ(RunCode("report", {c.par}), c.result) << events_.join("\n").toStdString();
        EXPECT_EQ(chooserShown, c.shown);
        EXPECT_EQ(calls_.filter("results").size(), QString::fromLatin1(c.result) == "3" ? 1 : 0)
            << calls_.join(",").toStdString();
    }
}

TEST_F(ReportActions, DesignRunsTheEditorOfItsChoiceNested)
{
    const struct {
        const char* choice;
        const char* call;  // nothing: no visible effect
    } cases[] = {{"", "form designer"},
                 {"de1", "form designer"},
                 {"de2 new report", "report dialog"},
                 {"de3", "button-bar editor"},
                 {"de4", "style designer"},
                 {"de5", "text-output editor"},
                 {"de9", nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.choice);
        calls_.clear();
        EXPECT_EQ(RunCode("design", {QString::fromLatin1(c.choice)}), "0");
        EXPECT_EQ(calls_, c.call ? QStringList{QString::fromLatin1(c.call)} : QStringList());
        EXPECT_EQ(ActionRun().StackN, 0);
    }
    const std::pair<const char*, const char*> editors[] = {{"reporte", "report dialog"},
                                                           {"editrep", "style designer"},
                                                           {"editbar", "button-bar editor"},
                                                           {"editto", "text-output editor"}};
    for (const auto& [code, call] : editors) {
        calls_.clear();
        EXPECT_EQ(RunCode(code), "0");
        EXPECT_EQ(calls_, QStringList{QString::fromLatin1(call)}) << code;
    }
}

// The area's current text is offered; whatever comes back is stored. An area outside the
// nine fails the action with a script error, and a reference to no template changes nothing.
TEST_F(ReportActions, ATemplateAreaIsAskedForAndStored)
{
    Model().Forms[0].Templates[0].Areas[8] = QStringLiteral("old");
    QString offered, prompt;
    ParamPrompts().InputText = [&](const QString& p, const QString& value, const QString&, bool& ok) {
        prompt = p;
        offered = value;
        ok = true;
        return QStringLiteral("new text");
    };
    const QString ref = MakeFormItemRef(kForm, 4);
    EXPECT_EQ(RunCode("edittoar", {ref, "8", "Your text"}), "0");
    EXPECT_EQ(prompt, "Your text");
    EXPECT_EQ(offered, "old");
    EXPECT_EQ(Area(8), "new text");
    EXPECT_TRUE(Errors().isEmpty());

    prompt.clear();
    EXPECT_ANY_THROW(RunCode("edittoar", {ref, "9", "Your text"}));
    EXPECT_EQ(
        RunActionFromEntry(ActStr("edittoar", {ref, "9", "Your text"}), Model().RecordNow, nullptr, ctx_),
        "0");
    EXPECT_TRUE(prompt.isEmpty());
    ASSERT_EQ(Errors().size(), 1);
    EXPECT_EQ(ActionRun().StackN, 0);

    for (const QString& bad :
         {MakeFormItemRef(kForm, 99), MakeFormItemRef(55, 4), QStringLiteral("nothing")}) {
        SCOPED_TRACE(bad.toStdString());
        EXPECT_EQ(RunCode("edittoar", {bad, "0", "p"}), "0");
        EXPECT_TRUE(prompt.isEmpty());
    }
    EXPECT_EQ(Area(8), "new text");
}

}  // namespace
