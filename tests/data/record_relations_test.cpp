/*
 * Checks that links stored on a record come back filtered by form, by availability or by relation
 * element, and that formulas and relation names work with them. SetUp makes one folder of people
 * and one of teams; the link tests tie people_[0] to some of these, load it again and read the
 * links from the loaded copy. Elements a test needs are added to the form before that load.
 */
#include "engine/engine_notices.h"
#include "relations_fixture.h"

#include "data/field_text.h"
#include "data/formula_host.h"
#include "data/record_links.h"
#include "data/record_relations.h"
#include "formula/formula_compiler.h"
#include "formula/function_table.h"

namespace {

class RelationsTest : public RelationsDbTest {
protected:
    void SetUp() override
    {
        RelationsDbTest::SetUp();
        FieldViewListeners().Mute();
        // FolderOf replaces folderRecords_, so the people must be copied out before the teams are
        // made.
        FolderOf({"Ann", "Bob"}, kPeople);
        people_ = folderRecords_;
        FolderOf({"Red", "Blue", "Green"}, kTeams);
        teams_ = folderRecords_;
    }
    std::vector<int32_t> people_, teams_;
};

TEST_F(RelationsTest, LinkFieldIdEncodesNumberAndForm)
{
    EXPECT_EQ(LinkFieldID(0, 5), -200005);
    EXPECT_EQ(LinkFieldID(1, 5), -300005);
}

TEST_F(RelationsTest, LinkedRecordsOfEveryFormComeInFormTableOrder)
{
    // A person linked to a team and to another person through the same relation number.
    StoreLinks(people_[0], {teams_[2], people_[1]});
    RecordData r = Load(people_[0]);
    int32_t count = 0;
    std::vector<int32_t> ids;
    // The count is returned apart from the vector, which is therefore cut to that size before
    // comparing. Form 0 sets no form filter, and people (form 7) precede teams (form 9) although
    // the team was stored first.
    GetLinkedRecIds(r, 0, count, ids, 1, false);
    ids.resize(static_cast<size_t>(count));
    EXPECT_EQ(ids, (std::vector<int32_t>{people_[1], teams_[2]}));
    GetLinkedRecIds(r, kTeams, count, ids, 1, false);
    ids.resize(static_cast<size_t>(count));
    EXPECT_EQ(ids, std::vector<int32_t>{teams_[2]});
}

TEST_F(RelationsTest, UnavailableLinkedRecordsAreLeftOut)
{
    StoreLinks(people_[0], teams_);
    ffDeleteEl(teams_[0]);
    ForgetRecordVisibility(teams_[0]);
    RecordData r = Load(people_[0]);
    int32_t count = 0;
    std::vector<int32_t> ids;
    // With the last argument true the deleted team still counts, giving 3; with false only the
    // other two remain.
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
    StoreLinks(people_[0], {teams_[1]});
    const RecordData r = Load(people_[0]);
    std::vector<int32_t> ids;
    int32_t form = 0;
    ASSERT_TRUE(GetLinkedRecIds(r, 40, ids, form));
    EXPECT_EQ(form, kTeams);
    EXPECT_EQ(ids, std::vector<int32_t>{teams_[1]});
    // A field that is no relation element links nothing.
    EXPECT_FALSE(GetLinkedRecIds(r, kName, ids, form));
    // The failed call must also clear the team ID that the call above left in ids.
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
    // Compiling fills count.Compiled, and the loop below stores copies of both elements, so this
    // has to come first.
    CompileFormula(QStringLiteral("LinkCount(40)"), count.Compiled, error);
    for (const ElementDef& e : {list, count})
        FormOf(kPeople).Elements.push_back(e);
    FormOf(kPeople).ElementCount += 2;
    StoreLinks(people_[0], {teams_[0], teams_[2]});
    RecordData r = Load(people_[0]);
    EXPECT_EQ(GetFieldText(r, 41, true, false, QString()), QStringLiteral("2"));
}

TEST_F(RelationsTest, RelationSetNamesLiveWithTheLowerForm)
{
    // Forms 9 and 7 give the key relset_name9-2 in the parameters of form 7. The blanks are stored
    // and trimmed only on reading; relation 3, which was given no name, falls back to a numbered
    // text.
    SetRelSetName(kTeams, kPeople, 2, QStringLiteral(" Members "));
    EXPECT_EQ(GetPar(FormOf(kPeople).Params, QStringLiteral("relset_name9-2")), QStringLiteral(" Members "));
    EXPECT_EQ(GetRelSetName(kPeople, kTeams, 2), QStringLiteral("Members"));
    EXPECT_EQ(GetRelSetName(kTeams, kPeople, 2), QStringLiteral("Members"));
    EXPECT_EQ(GetRelSetName(kPeople, kTeams, 3), GetText(1453, 3));
}

}  // namespace
