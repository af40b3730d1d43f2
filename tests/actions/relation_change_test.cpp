#include "actions/relation_change.h"

#include "actions/action_catalogue.h"
#include "actions/action_context.h"
#include "actions/action_executor.h"
#include "actions/action_hooks.h"
#include "common/action_string.h"
#include "common/param_string.h"
#include "data/relations_fixture.h"
#include "engine/records/edit_locks.h"
#include "engine/engine_notices.h"

namespace {

// Two forms linked through relation 1; the teams' form may run a script of one action that
// notes the record it ran for and, for one record, cancels the change.
class RelationChangeTest : public RelationsDbTest {
protected:
    void SetUp() override
    {
        RelationsDbTest::SetUp();
        ASSERT_TRUE(LoadActionCatalogueText("test catalogue\r\n***\r\n0,b,help_note,note,\"SCR: Note\",0"));
        ActionArms() = {{QStringLiteral("note"), [this](ArmCall& c) {
                             actions_ << QStringLiteral("%1:%2:%3")
                                             .arg(c.Code)
                                             .arg(c.Rec.ID)
                                             .arg(GetSystemValue(&c.Ctx, QStringLiteral("SYS:rel_is_add")));
                             // A script may write the name in any letter case.
                             if (c.Rec.ID == cancelFor_)
                                 SetVariable(c.Ctx, QStringLiteral("sys:Rel_Op_Cancel"), QStringLiteral("1"));
                         }}};
        ActionCalls().MainFormHost = [] { return nullptr; };
        FieldViewListeners().Mute();
        FolderOf({"Ann", "Bob"}, kPeople);
        people_ = folderRecords_;
        FolderOf({"Red", "Blue", "Green"}, kTeams);
        teams_ = folderRecords_;
    }
    void TearDown() override
    {
        ResetActionArms();
        ResetActionHooks();
        RelationsDbTest::TearDown();
    }

    static QString NoteScript()
    {
        ActionCall call;
        call.Code = QStringLiteral("note");
        return BuildActionStr(call);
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

TEST_F(RelationChangeTest, LinkingStoresBothSidesAndARepeatChangesNothing)
{
    SetPar(FormOf(kTeams).Params, "mmr_relset_onchange1", NoteScript());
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

TEST_F(RelationChangeTest, RemovingTheFirstOfThreeMovesTheLastIntoItsPlace)
{
    ASSERT_TRUE(Link(true, people_[0], teams_));
    ASSERT_TRUE(Link(false, people_[0], {teams_[0]}));
    EXPECT_EQ(Stored(people_[0], kTeams), (std::vector<int32_t>{teams_[2], teams_[1]}));
    EXPECT_TRUE(Stored(teams_[0], kPeople).empty());
    EXPECT_EQ(Stored(teams_[1], kPeople), std::vector<int32_t>{people_[0]});
}

TEST_F(RelationChangeTest, OneWayRelationChangesOnlyTheRecordItself)
{
    ASSERT_TRUE(Link(true, people_[0], {teams_[1]}, true));
    EXPECT_EQ(Stored(people_[0], kTeams), std::vector<int32_t>{teams_[1]});
    EXPECT_TRUE(Stored(teams_[1], kPeople).empty());
}

TEST_F(RelationChangeTest, CancelledLinkIsUndoneOnBothSidesAndReleased)
{
    SetPar(FormOf(kTeams).Params, "mmr_relset_onchange1", NoteScript());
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

TEST_F(RelationChangeTest, TheInputRecordCannotBeLinkedFromTheOtherSide)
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

TEST_F(RelationChangeTest, RefusedChangeRightChangesNothing)
{
    LockForAnotherUser(people_[0]);
    EXPECT_FALSE(Link(true, people_[0], {teams_[0]}));
    EXPECT_TRUE(Stored(people_[0], kTeams).empty());
}

}  // namespace
