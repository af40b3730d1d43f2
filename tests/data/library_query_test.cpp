#include "relations_fixture.h"

#include "condition_builders.h"

#include "data/library_query.h"
#include "data/record_select.h"
#include "engine/rule_sets.h"
#include "platform/storage/storage_query.h"

#include <QRandomGenerator>

namespace {

class LibraryQueryTest : public RelationsDbTest {
protected:
    void SetUp() override
    {
        RelationsDbTest::SetUp();
        ResetLibraryQueryState();
        ResetRecordSelectState();
    }
    void TearDown() override
    {
        ResetLibraryQueryState();
        RelationsDbTest::TearDown();
    }
    std::vector<int32_t> Select(int32_t folder, bool sub, const RuleSet& list, bool library,
                                int32_t distinct = 0)
    {
        LibraryQueryModule().Disabled = !library;
        int32_t count = 0;
        std::vector<int32_t> ids;
        RecordData none;
        none.ID = -1;
        EXPECT_TRUE(SelectRecords(folder, sub, list, none, QStringList(), count, ids, nullptr, true, false,
                                  distinct));
        ids.resize(static_cast<size_t>(count));
        return ids;
    }
};

TEST_F(LibraryQueryTest, TheQueryTextNamesFoldersFormAndUser)
{
    RuleEvalState state;
    state.FormIndex = 0;
    const QString text = BuildLibraryQueryText({12, 14}, state);
    StorageQueryText query;
    ASSERT_TRUE(ParseStorageQuery(text, query));
    EXPECT_EQ(query.Folders, (std::vector<int32_t>{12, 14}));
    EXPECT_EQ(query.FormID, kPeople);
    // A user of a full-access group is sent as nobody in particular.
    EXPECT_EQ(query.UserID, 0);
    EXPECT_TRUE(text.startsWith(QStringLiteral("12 14 ") + kStorageQuerySep));
    EXPECT_TRUE(text.endsWith(QLatin1Char(' ')));
}

TEST_F(LibraryQueryTest, SmallFoldersAndProgramOnlyConditionsStayWithTheProgram)
{
    const int32_t ten = FolderOf({"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"});
    const RuleSet byName = ListOfForm(kPeople, {Cond(kName, 3, "1c")});
    EXPECT_EQ(Select(ten, false, byName, true).size(), 1u);
    EXPECT_EQ(LibraryQueryModule().Runs, 0);
    const int32_t eleven = FolderOf({"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k"});
    EXPECT_EQ(Select(eleven, false, byName, true).size(), 1u);
    EXPECT_EQ(LibraryQueryModule().Runs, 1);
    // A formula on the left is the program's to compute.
    RuleCondition formula = Cond(kCondFormulaField, 1, "10");
    formula.FieldText = QStringLiteral("1+1");
    Select(eleven, false, ListOfForm(kPeople, {formula}), true);
    EXPECT_EQ(LibraryQueryModule().Runs, 1);
}

TEST_F(LibraryQueryTest, LibraryAndProgramSelectTheSameRecordsOnRandomData)
{
    QRandomGenerator random(1227);
    const QStringList names = {"ann", "Ann", "bob", "annie", "", "zed", "b", "10", "9"};
    const int32_t top = FolderOf({});
    std::vector<int32_t> folders = {top, FolderOf({}, kPeople, top), FolderOf({}, kPeople, top)};
    for (int i = 0; i < 60; ++i) {
        const int32_t folder = folders[static_cast<size_t>(random.bounded(3))];
        const int32_t id = NewRecord(folder,
                                     {{kName, names[random.bounded(static_cast<int>(names.size()))]},
                                      {kAge, QString::number(random.bounded(-5, 40))}},
                                     random.bounded(6) == 0 ? kTeams : kPeople);
        RootData root;
        LoadRootEl(folder, root, 0, true);
        root.RecordIDs.resize(static_cast<size_t>(root.RecordCount));
        root.RecordIDs.push_back(id);
        root.RecordCount = static_cast<int32_t>(root.RecordIDs.size());
        SaveRootEl(folder, root, true);
    }
    int compared = 0;
    for (int round = 0; round < 150; ++round) {
        std::vector<RuleCondition> conds;
        const int n = random.bounded(1, 4);
        for (int k = 0; k < n; ++k) {
            const bool byName = random.bounded(2) == 0;
            int16_t op = static_cast<int16_t>(random.bounded(1, 7));
            if (random.bounded(4) == 0)
                op = static_cast<int16_t>(-op);
            const QString value = byName ? names[random.bounded(static_cast<int>(names.size()))]
                                         : QString::number(random.bounded(-5, 40));
            conds.push_back(Cond(byName ? kName : kAge, op, QLatin1Char('1') + value));
        }
        const RuleSet list = ListOfForm(kPeople, conds);
        const bool sub = random.bounded(2) == 0;
        const int32_t distinct = random.bounded(4) == 0 ? kName : 0;
        SCOPED_TRACE(round);
        const auto program = Select(top, sub, list, false, distinct);
        const int32_t before = LibraryQueryModule().Runs;
        const auto library = Select(top, sub, list, true, distinct);
        EXPECT_EQ(library, program);
        compared += LibraryQueryModule().Runs - before;
    }
    // Most lists reached the library: the comparison is not between two program runs.
    EXPECT_GT(compared, 100);
}

}  // namespace
