#include "engine/engine_notices.h"
#include "relations_fixture.h"

#include "data/field_text.h"
#include "data/formula_host.h"
#include "data/record_links.h"
#include "data/record_op_hooks.h"
#include "data/record_relations.h"
#include "engine/edit_locks.h"
#include "engine/engine_hooks.h"
#include "formula/formula_compiler.h"
#include "formula/function_table.h"

namespace {

class RelationsTest : public RelationsDbTest {
protected:
    void SetUp() override
    {
        RelationsDbTest::SetUp();
        RecordOpCalls().RunAction = [this](const QString& script, RecordData* record, QString& context) {
            actions_ << QStringLiteral("%1:%2:%3")
                            .arg(script)
                            .arg(record->ID)
                            .arg(GetPar(context, QStringLiteral("SYS:rel_is_add")));
            if (record->ID == cancelFor_)
                SetPar(context, QStringLiteral("SYS:rel_op_cancel"), QStringLiteral("1"));
        };
        FieldViewListeners().Mute();
        FolderOf({"Ann", "Bob"}, kPeople);
        people_ = folderRecords_;
        FolderOf({"Red", "Blue", "Green"}, kTeams);
        teams_ = folderRecords_;
    }
    void TearDown() override
    {
        ResetRecordOpHooks();
        RelationsDbTest::TearDown();
    }

    // The IDs of relation 1 kept in the record as stored in the file, in their order.
    static std::vector<int32_t> Stored(int32_t id, int32_t otherForm)
    {
        RecordData r = Load(id);
        int32_t count = 0;
        std::vector<int32_t> ids;
        GetLinkIds(r, 1, otherForm, count, ids, 0);
        ids.resize(static_cast<size_t>(count));
        return ids;
    }

    bool Link(bool add, int32_t person, std::vector<int32_t> teams, bool oneWay = false)
    {
        RecordData r = Load(person);
        return ApplyRecRelation(add, r, static_cast<int32_t>(teams.size()), teams, 1, oneWay);
    }

    std::vector<int32_t> people_, teams_;
    QStringList actions_;
    int32_t cancelFor_ = 0;
};

TEST_F(RelationsTest, LinkFieldIdEncodesNumberAndForm)
{
    EXPECT_EQ(LinkFieldID(0, 5), -200005);
    EXPECT_EQ(LinkFieldID(1, 5), -300005);
}

TEST_F(RelationsTest, LinkingStoresBothSidesAndARepeatChangesNothing)
{
    SetPar(FormOf(kTeams).Params, "mmr_relset_onchange1", QStringLiteral("\bACTnote"));
    ASSERT_TRUE(Link(true, people_[0], {teams_[0], teams_[2]}));
    EXPECT_EQ(Stored(people_[0], kTeams), (std::vector<int32_t>{teams_[0], teams_[2]}));
    EXPECT_EQ(Stored(teams_[0], kPeople), std::vector<int32_t>{people_[0]});
    EXPECT_EQ(Stored(teams_[2], kPeople), std::vector<int32_t>{people_[0]});
    EXPECT_EQ(actions_.size(), 2);
    EXPECT_TRUE(actions_[0].endsWith(QStringLiteral(":1")));

    actions_.clear();
    EXPECT_FALSE(Link(true, people_[0], {teams_[0]}));
    EXPECT_TRUE(actions_.isEmpty());
    EXPECT_EQ(Stored(people_[0], kTeams), (std::vector<int32_t>{teams_[0], teams_[2]}));
    // The linked record that was not changed is not left held for editing.
    EXPECT_FALSE(IsHeldForEdit(teams_[0]));
}

TEST_F(RelationsTest, RemovingTheFirstOfThreeMovesTheLastIntoItsPlace)
{
    ASSERT_TRUE(Link(true, people_[0], teams_));
    ASSERT_TRUE(Link(false, people_[0], {teams_[0]}));
    EXPECT_EQ(Stored(people_[0], kTeams), (std::vector<int32_t>{teams_[2], teams_[1]}));
    EXPECT_TRUE(Stored(teams_[0], kPeople).empty());
    EXPECT_EQ(Stored(teams_[1], kPeople), std::vector<int32_t>{people_[0]});
}

TEST_F(RelationsTest, OneWayRelationChangesOnlyTheRecordItself)
{
    ASSERT_TRUE(Link(true, people_[0], {teams_[1]}, true));
    EXPECT_EQ(Stored(people_[0], kTeams), std::vector<int32_t>{teams_[1]});
    EXPECT_TRUE(Stored(teams_[1], kPeople).empty());
}

TEST_F(RelationsTest, CancelledLinkIsUndoneOnBothSidesAndReleased)
{
    SetPar(FormOf(kTeams).Params, "mmr_relset_onchange1", QStringLiteral("\bACTnote"));
    cancelFor_ = teams_[1];
    ASSERT_TRUE(Link(true, people_[0], {teams_[0], teams_[1]}));
    EXPECT_EQ(Stored(people_[0], kTeams), std::vector<int32_t>{teams_[0]});
    EXPECT_TRUE(Stored(teams_[1], kPeople).empty());
    EXPECT_FALSE(IsHeldForEdit(teams_[1]));
    EXPECT_EQ(GetEditLockOwner(teams_[1]), -1);

    // Only the cancelled one: nothing changed, nothing is left one-sided.
    cancelFor_ = teams_[2];
    EXPECT_FALSE(Link(true, people_[1], {teams_[2]}));
    EXPECT_TRUE(Stored(people_[1], kTeams).empty());
    EXPECT_TRUE(Stored(teams_[2], kPeople).empty());
}

TEST_F(RelationsTest, TheInputRecordCannotBeLinkedFromTheOtherSide)
{
    struct Case {
        const char* name;
        int32_t record;
        std::vector<int32_t> others;
        bool oneWay;
    };
    const std::vector<Case> cases = {
        {"input among the others", 0, {kInputRecordID}, false},
        {"input record, two-way", kInputRecordID, {0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages_.clear();
        RecordData r = c.record == kInputRecordID ? RecordData{} : Load(people_[0]);
        if (c.record == kInputRecordID) {
            r.ID = kInputRecordID;
            r.FormID = kPeople;
        }
        std::vector<int32_t> others = c.others;
        for (int32_t& o : others)
            if (o == 0)
                o = teams_[0];
        EXPECT_FALSE(ApplyRecRelation(true, r, 1, others, 1, c.oneWay));
        EXPECT_EQ(messages_, QStringList{GetText(2595, 0)});
    }
    EXPECT_TRUE(Stored(teams_[0], kPeople).empty());
}

TEST_F(RelationsTest, RefusedChangeRightChangesNothing)
{
    EngineCalls().BeginRecordsChange = [](const QString&) { return false; };
    EXPECT_FALSE(Link(true, people_[0], {teams_[0]}));
    EXPECT_TRUE(Stored(people_[0], kTeams).empty());
}

TEST_F(RelationsTest, LinkedRecordsOfEveryFormComeInFormTableOrder)
{
    // A person linked to a team and to another person through the same relation number.
    ASSERT_TRUE(Link(true, people_[0], {teams_[2], people_[1]}));
    RecordData r = Load(people_[0]);
    int32_t count = 0;
    std::vector<int32_t> ids;
    GetLinkedRecIds(r, 0, count, ids, 1, false);
    ids.resize(static_cast<size_t>(count));
    EXPECT_EQ(ids, (std::vector<int32_t>{people_[1], teams_[2]}));
    GetLinkedRecIds(r, kTeams, count, ids, 1, false);
    ids.resize(static_cast<size_t>(count));
    EXPECT_EQ(ids, std::vector<int32_t>{teams_[2]});
}

TEST_F(RelationsTest, UnavailableLinkedRecordsAreLeftOut)
{
    ASSERT_TRUE(Link(true, people_[0], teams_));
    ffDeleteEl(teams_[0]);
    ForgetRecordVisibility(teams_[0]);
    RecordData r = Load(people_[0]);
    int32_t count = 0;
    std::vector<int32_t> ids;
    GetLinkedRecIds(r, kTeams, count, ids, 1, true);
    EXPECT_EQ(count, 3);
    GetLinkedRecIds(r, kTeams, count, ids, 1, false);
    ids.resize(static_cast<size_t>(count));
    EXPECT_EQ(ids, (std::vector<int32_t>{teams_[2], teams_[1]}));
}

TEST_F(RelationsTest, LinkedRecordsOfARelationElement)
{
    ElementDef list;
    list.ID = 40;
    list.Kind = 9;
    SetPar(list.Params, "rel_rectype", "9");
    SetPar(list.Params, "link_id", "1");
    FormOf(kPeople).Elements.push_back(list);
    FormOf(kPeople).ElementCount++;
    ASSERT_TRUE(Link(true, people_[0], {teams_[1]}));
    const RecordData r = Load(people_[0]);
    std::vector<int32_t> ids;
    int32_t form = 0;
    ASSERT_TRUE(GetLinkedRecIds(r, 40, ids, form));
    EXPECT_EQ(form, kTeams);
    EXPECT_EQ(ids, std::vector<int32_t>{teams_[1]});
    // A field that is no relation element links nothing.
    EXPECT_FALSE(GetLinkedRecIds(r, kName, ids, form));
    EXPECT_TRUE(ids.empty());
}

TEST_F(RelationsTest, FormulasCountTheLinkedRecordsOfARelationField)
{
    InstallFormulaHost();
    ASSERT_TRUE(LoadFunctionTableFrom(QStringLiteral(ZYM_PROGRAM_DIR), QStringLiteral("eng")));
    ElementDef list;
    list.ID = 40;
    list.Kind = 9;
    SetPar(list.Params, "rel_rectype", "9");
    SetPar(list.Params, "link_id", "1");
    ElementDef count;
    count.ID = 41;
    count.Kind = 2;
    count.ValueType = 2;
    count.StaticFormula = 1;
    NamedLong error;
    CompileFormula(QStringLiteral("LinkCount(40)"), count.Compiled, error);
    for (const ElementDef& e : {list, count})
        FormOf(kPeople).Elements.push_back(e);
    FormOf(kPeople).ElementCount += 2;
    ASSERT_TRUE(Link(true, people_[0], {teams_[0], teams_[2]}));
    RecordData r = Load(people_[0]);
    EXPECT_EQ(GetFieldText(r, 41, true, false, QString()), QStringLiteral("2"));
}

TEST_F(RelationsTest, RelationSetNamesLiveWithTheLowerForm)
{
    SetRelSetName(kTeams, kPeople, 2, QStringLiteral(" Members "));
    EXPECT_EQ(GetPar(FormOf(kPeople).Params, QStringLiteral("relset_name9-2")), QStringLiteral(" Members "));
    EXPECT_EQ(GetRelSetName(kPeople, kTeams, 2), QStringLiteral("Members"));
    EXPECT_EQ(GetRelSetName(kTeams, kPeople, 2), QStringLiteral("Members"));
    EXPECT_EQ(GetRelSetName(kPeople, kTeams, 3), GetText(1453, 3));
}

}  // namespace
