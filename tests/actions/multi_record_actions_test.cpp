#include "actions/action_catalogue.h"
#include "actions/action_context.h"
#include "actions/action_executor.h"
#include "actions/action_hooks.h"
#include "actions/arm_window_calls.h"
#include "actions/record_sources.h"
#include "common/param_string.h"
#include "data/relations_fixture.h"
#include "engine/engine_notices.h"
#include "engine/records/record_fields.h"
#include "support/action_text.h"

namespace {

constexpr int32_t kList = 40;    // the people's multi-record list of teams
constexpr int32_t kButton = 41;  // a button field holding one team

// People with a list of their teams (relation 1, sorted by name) and a button field of one
// team; the actions run on the first person.
class MultiRecordActions : public RelationsDbTest {
protected:
    void SetUp() override
    {
        RelationsDbTest::SetUp();
        QByteArray text = "test catalogue\r\n***\r\n";
        const char* codes[] = {"mmrcell", "make_mmr", "var_mmr"};
        for (size_t i = 0; i < std::size(codes); ++i)
            text += QByteArray("0,b,help_") + codes[i] + "," + codes[i] + ",\"FLD: test\",0\r\n" +
                    (i + 1 < std::size(codes) ? "\r\n" : "");
        ASSERT_TRUE(LoadActionCatalogueText(text));
        ResetActionArms();
        ActionCalls().MainFormHost = [] { return nullptr; };
        FieldViewListeners().Mute();
        FormDef& people = FormOf(kPeople);
        ElementDef list;
        list.ID = kList;
        list.Kind = 9;
        SetPar(list.Params, "rel_rectype", QString::number(kTeams));
        SetPar(list.Params, "link_id", "1");
        SetPar(list.Params, "ts_sort", QStringLiteral("%1;%2").arg(kTeams).arg(kName));
        ElementDef button;
        button.ID = kButton;
        button.Kind = 3;
        people.Elements.push_back(list);
        people.Elements.push_back(button);
        people.ElementCount = static_cast<int16_t>(people.Elements.size());
        FolderOf({"Ann", "Bob"}, kPeople);
        people_ = folderRecords_;
        FolderOf({"Red", "Blue", "Green"}, kTeams);
        teams_ = folderRecords_;
        Model().RecordNow = Load(people_[0]);
    }
    void TearDown() override
    {
        ResetActionArms();
        ResetActionHooks();
        ResetArmWindowHooks();
        RelationsDbTest::TearDown();
    }
    QString Run(const QString& code, const QStringList& pars)
    {
        return RunAction(Act(code, pars), Model().RecordNow, nullptr, ctx_, false, false);
    }
    static QString Ref(int32_t element) { return QStringLiteral("%1 %2").arg(element).arg(kPeople); }
    QString Var(const QString& name) { return GetSystemValue(&ctx_, name, false, false, true); }
    QString Ids(std::initializer_list<int32_t> ids)
    {
        QStringList parts;
        for (const int32_t id : ids)
            parts << QString::number(id);
        return parts.join(' ');
    }

    std::vector<int32_t> people_, teams_;
    ActionContext ctx_;
};

TEST_F(MultiRecordActions, LinkThenReadInTheListsSortOrder)
{
    SetVariable(ctx_, "L", Ids({teams_[0], teams_[1], teams_[2]}));
    EXPECT_EQ(Run("make_mmr", {Ref(kList), "L", "add"}), "1");
    EXPECT_EQ(Run("make_mmr", {Ref(kList), "L", ""}), "0") << "linked already";
    Run("var_mmr", {"T", Ref(kList), "all"});
    EXPECT_EQ(Var("T"), Ids({teams_[1], teams_[2], teams_[0]}));  // Blue, Green, Red
    Run("var_mmr", {"T", Ref(kList), ""});
    EXPECT_EQ(Var("T"), Ids({teams_[1], teams_[2], teams_[0]}));
    Run("var_mmr", {"T", Ref(kList), "xyz"});
    EXPECT_EQ(Var("T"), "");
    SetVariable(ctx_, "L", Ids({teams_[1]}));
    EXPECT_EQ(Run("make_mmr", {Ref(kList), "L", "delete them"}), "1");
    Run("var_mmr", {"T", Ref(kList), "all"});
    EXPECT_EQ(Var("T"), Ids({teams_[2], teams_[0]}));
}

TEST_F(MultiRecordActions, SelectedRowsComeFromTheHostsGrid)
{
    std::vector<int32_t> selected;
    ArmWindowCalls().SelectedListRecords = [&](QWidget*, int32_t, int16_t) { return selected; };
    SetVariable(ctx_, "T", "before");
    Run("var_mmr", {"T", Ref(kList), "sel"});
    EXPECT_EQ(Var("T"), "");
    selected = {teams_[2], teams_[0]};
    Run("var_mmr", {"T", Ref(kList), "sel"});
    EXPECT_EQ(Var("T"), Ids({teams_[2], teams_[0]}));
}

TEST_F(MultiRecordActions, ButtonHoldsOneRecord)
{
    struct Step {
        const char* what;
        int32_t id;
        const char* mode;
        const char* result;
        bool holdsAfter;
    };
    const Step steps[] = {
        {"link the first listed", 0, "", "1", true},
        {"the same again", 0, "", "0", true},
        {"unlink one it does not hold", 1, "del", "0", true},
        {"unlink the one it holds", 0, "del", "1", false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        SetVariable(ctx_, "L", Ids({teams_[static_cast<size_t>(s.id)], teams_[2]}));
        EXPECT_EQ(Run("make_mmr", {Ref(kButton), "L", s.mode}), s.result);
        EXPECT_EQ(zqGetData(Model().RecordNow, kButton),
                  s.holdsAfter ? QString::number(teams_[0]) : QString());
    }
    SetFieldData(Model().RecordNow, kButton, QString::number(teams_[1]), true, false);
    Run("var_mmr", {"T", Ref(kButton), ""});
    EXPECT_EQ(Var("T"), QString::number(teams_[1]));
    SetFieldData(Model().RecordNow, kButton, "987654", true, false);
    Run("var_mmr", {"T", Ref(kButton), ""});
    EXPECT_EQ(Var("T"), "") << "a record that is gone";
}

TEST_F(MultiRecordActions, CellEditingNamesWhereAndTheColumn)
{
    QStringList asked;
    ArmWindowCalls().EditListCell = [&](int32_t, int16_t e, const QString& where, int32_t column) {
        asked << QStringLiteral("%1 %2 %3").arg(e).arg(where).arg(column);
    };
    for (const char* mode : {"fst", "lst", "lstx", "", "first"})
        Run("mmrcell", {Ref(kList), QStringLiteral("%1 %2").arg(kName).arg(kTeams), mode});
    EXPECT_EQ(asked, (QStringList{"3 fst 1", "3 lst 1", "3 lst 1", "3  1", "3 fir 1"}));
    asked.clear();
    Run("mmrcell", {Ref(kButton), "1 9", "fst"});
    EXPECT_TRUE(asked.isEmpty()) << "only a list has cells";
}

TEST(FillFormComboTest, NoRecordsGiveTheEntryThatSaysSo)
{
    ASSERT_TRUE(LoadEnglishTexts());
    const auto items = FillFormCombo({}, 0);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].first, GetText(507, 0));
    EXPECT_EQ(items[0].second, -1);
    ResetTextTable();
}

}  // namespace
