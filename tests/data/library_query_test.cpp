/*
 * Runs record selections twice, once through the library's query path and once through the
 * program's own loop, and expects the same record IDs in the same order. The fixture's Select
 * helper picks the way by setting a module-wide switch, and the module's run counter shows whether
 * the library really answered, since equal results alone would not prove it. Tests therefore read
 * the counter just before a library call and compare the difference afterwards. The remaining
 * tests check the query text itself and which lists are left to the program.
 */
#include "relations_fixture.h"

#include "condition_builders.h"

#include "data/formula_host.h"
#include "data/library_query.h"
#include "data/record_select.h"
#include "engine/model/rule_sets.h"
#include "formula/function_table.h"
#include "platform/storage/storage_query.h"

#include <QRandomGenerator>

namespace {

// Holds the switch between the two ways and clears the shared query state around each test,
// because the counter and the switch live in module state that outlasts a fixture object.
class LibraryQueryTest : public RelationsDbTest {
protected:
    void SetUp() override
    {
        // The base fixture is set up first and torn down last, so the resets here run while its
        // data is in place.
        RelationsDbTest::SetUp();
        ResetLibraryQueryState();
        ResetRecordSelectState();
    }
    void TearDown() override
    {
        ResetLibraryQueryState();
        RelationsDbTest::TearDown();
    }
    // Returns the IDs in the order the selection gave them; callers compare whole vectors, so a
    // different order fails as well. A selection that reports failure is recorded by EXPECT_TRUE
    // but does not stop the test.
    std::vector<int32_t> Select(int32_t folder, bool sub, const RuleSet& list, bool library,
                                int32_t distinct = 0)
    {
        // The switch is written on each call and stays as set afterwards, so a call with library
        // false cannot leak into a later one made through this helper.
        LibraryQueryModule().Disabled = !library;
        int32_t count = 0;
        std::vector<int32_t> ids;
        RecordData none;
        none.ID = -1;
        EXPECT_TRUE(SelectRecords(folder, sub, list, none, QStringList(), count, ids, nullptr, true, false,
                                  distinct));
        // The selection reports its length in count, and the vector is cut to it so that entries
        // beyond count do not take part in comparisons.
        ids.resize(static_cast<size_t>(count));
        return ids;
    }
};

TEST_F(LibraryQueryTest, TheQueryTextNamesFoldersFormAndUser)
{
    RuleEvalState state;
    // Form index 0 must come out of the parsed text as the ID kPeople, not as the index.
    state.FormIndex = 0;
    const QString text = BuildLibraryQueryText({12, 14}, state);
    // Parsing the built text back ties writer and reader together; the raw checks below then pin
    // the layout, with a blank after each folder ID, the last one included.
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
    // Ten records leave the run counter at 0 and eleven raise it to 1, so the limit lies between
    // them. The same condition finds the one record named c in both folders, so only the way
    // differs.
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
    // The result is ignored on purpose: the folder is large enough for the library, so an
    // unchanged counter shows that the formula kept the list with the program.
    Select(eleven, false, ListOfForm(kPeople, {formula}), true);
    EXPECT_EQ(LibraryQueryModule().Runs, 1);
}

TEST_F(LibraryQueryTest, TheTitleAndTheRecordIDSelectTheSameThroughTheLibrary)
{
    const int32_t folder = FolderOf(
        {"apple", "pear", "grape", "plum", "fig", "lime", "kiwi", "apricot", "date", "sloe", "peach"});
    const std::vector<int32_t> all = folderRecords_;
    // Expects IDs to rise in the order the records were made: the condition "above all[4]" must
    // then give the records from index 5 on.
    const std::vector<int32_t> later(all.begin() + 5, all.end());
    struct Case {
        const char* what;
        std::vector<RuleCondition> conds;
        std::vector<int32_t> want;
    };
    // The first character of a condition's value tells how to read the rest, and 1 marks plain
    // text: "1AP" looks for AP. It finds apple, grape and apricot, so case does not count. Joined
    // with an ID above all[4], only apricot at index 7 is left.
    const std::vector<Case> cases = {
        {"title contains ap", {Cond(-2, 4, "1AP")}, {all[0], all[2], all[7]}},
        {"ID above the fifth", {Cond(-7, 1, "1" + QString::number(all[4]))}, later},
        {"both", {Cond(-2, 4, "1ap"), Cond(-7, 1, "1" + QString::number(all[4]))}, {all[7]}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const RuleSet list = ListOfForm(kPeople, c.conds);
        // The counter adds up over the cases, so each one is measured against its own starting
        // value.
        const int runs = LibraryQueryModule().Runs;
        EXPECT_EQ(Select(folder, false, list, true), c.want);
        EXPECT_EQ(LibraryQueryModule().Runs, runs + 1);
        EXPECT_EQ(Select(folder, false, list, false), c.want);
    }
}

TEST_F(LibraryQueryTest, LibraryAndProgramSelectTheSameRecordsOnRandomData)
{
    // A fixed seed repeats the draws from run to run, so a failing round can be found again by its
    // traced number.
    QRandomGenerator random(1227);
    const QStringList names = {"ann", "Ann", "bob", "annie", "", "zed", "b", "10", "9"};
    const int32_t top = FolderOf({});
    std::vector<int32_t> folders = {top, FolderOf({}, kPeople, top), FolderOf({}, kPeople, top)};
    for (int i = 0; i < 60; ++i) {
        const int32_t folder = folders[static_cast<size_t>(random.bounded(3))];
        // About one record in six belongs to another form, which gives both ways records that a
        // list of kPeople has to pass over.
        const int32_t id = NewRecord(folder,
                                     {{kName, names[random.bounded(static_cast<int>(names.size()))]},
                                      {kAge, QString::number(random.bounded(-5, 40))}},
                                     random.bounded(6) == 0 ? kTeams : kPeople);
        RootData root;
        LoadRootEl(folder, root, 0, true);
        // The vector may be longer than RecordCount. Without the cut, the new ID would land behind
        // the counted part, and the count set from size() would take in the extra entries.
        root.RecordIDs.resize(static_cast<size_t>(root.RecordCount));
        root.RecordIDs.push_back(id);
        root.RecordCount = static_cast<int32_t>(root.RecordIDs.size());
        SaveRootEl(folder, root, true);
    }
    int compared = 0;
    for (int round = 0; round < 150; ++round) {
        std::vector<RuleCondition> conds;
        // The upper bound is exclusive: one to three conditions, operators 1 to 6, and numbers
        // from -5 to 39.
        const int n = random.bounded(1, 4);
        for (int k = 0; k < n; ++k) {
            const bool byName = random.bounded(2) == 0;
            int16_t op = static_cast<int16_t>(random.bounded(1, 7));
            // A negative operator is the negation of the positive one, so about a quarter of the
            // conditions are negated.
            if (random.bounded(4) == 0)
                op = static_cast<int16_t>(-op);
            const QString value = byName ? names[random.bounded(static_cast<int>(names.size()))]
                                         : QString::number(random.bounded(-5, 40));
            conds.push_back(Cond(byName ? kName : kAge, op, QLatin1Char('1') + value));
        }
        const RuleSet list = ListOfForm(kPeople, conds);
        const bool sub = random.bounded(2) == 0;
        // About one round in four also asks for distinct names, where the two ways must agree on
        // which record stands for each name.
        const int32_t distinct = random.bounded(4) == 0 ? kName : 0;
        SCOPED_TRACE(round);
        const auto program = Select(top, sub, list, false, distinct);
        // Read after the program's selection, so that only the library's call can add to compared.
        const int32_t before = LibraryQueryModule().Runs;
        const auto library = Select(top, sub, list, true, distinct);
        EXPECT_EQ(library, program);
        compared += LibraryQueryModule().Runs - before;
    }
    // Most lists reached the library: the comparison is not between two program runs.
    EXPECT_GT(compared, 100);
}

// The library turns into text only the values its conditions read, and tests the conditions
// before the record's visibility: cases where that could part from the program's answer.
TEST_F(LibraryQueryTest, ConditionsOnFewFieldsSelectWhatTheProgramSelects)
{
    // The last case computes a formula, so the host and the function table have to be in place
    // before any selection.
    InstallFormulaHost();
    ASSERT_TRUE(LoadFunctionTableFrom(QStringLiteral(ZYM_PROGRAM_DIR), QStringLiteral("eng")));
    const int32_t folder = FolderOf({});
    // Twelve records, above the limit at which the library takes over. Missing fields, leading
    // zeros, a leading blank, a decimal comma and text in a number field are the values on which
    // two comparisons could differ.
    const std::vector<std::vector<std::pair<int32_t, QString>>> records = {
        {{kName, "ann"}, {kAge, "30"}, {kBorn, "1990-05-01"}, {kFieldCreated, "2026-01-02 10:00:00"}},
        {{kName, "Ann"}},
        {{kName, "10"}, {kAge, "10"}},
        {{kName, "9"}, {kAge, "9"}},
        {{kName, "1,5"}, {kAge, "1,5"}},
        {{kAge, "0"}},
        {{kName, "007"}, {kAge, "7"}},
        {{kName, " 7"}, {kAge, "-3"}},
        {{kName, "annie"}, {kAge, "40"}, {kBorn, "2001-12-31"}, {kFieldCreated, "2000-01-01 00:00:00"}},
        {{kName, "zed"}, {kAge, "abc"}},
        {{kName, "b"}, {kFieldCreated, "2025-12-31 23:59:59"}},
        {{kName, "10.0"}, {kAge, "10.0"}},
    };
    RootData root;
    LoadRootEl(folder, root, 0, true);
    root.RecordIDs.clear();
    for (const auto& fields : records)
        root.RecordIDs.push_back(NewRecord(folder, fields));
    root.RecordCount = static_cast<int32_t>(root.RecordIDs.size());
    SaveRootEl(folder, root, true);

    // A formula that reads a field no plain condition names: the whole record is needed.
    RuleCondition ageFormula = Cond(kCondFormulaField, 1, "120");
    ageFormula.FieldText = EncodedFormula(QStringLiteral("Field(2)"));
    struct Case {
        const char* what;
        std::vector<RuleCondition> conds;
        size_t selected;
    };
    // Each expected count guards against both ways being wrong alike. Age equal to the empty text
    // gives 4: two records without an age, one with 0 and one with abc, all read as zero. Name
    // against age gives 9, since Ann without an age and zed with abc compare as 0 and 0, while ann
    // with 30, " 7" with -3 and annie with 40 differ.
    const std::vector<Case> cases = {
        {"a text field equal to a number text", {Cond(kName, 3, "110")}, 2},
        {"a text field above a number", {Cond(kName, 1, "19")}, 2},
        {"a number field equal to the empty text", {Cond(kAge, 3, "1")}, 4},
        {"a number field not above a negative number", {Cond(kAge, -1, "1-1")}, 1},
        {"contains a comma", {Cond(kName, 4, "1,")}, 1},
        {"two fields, both read", {Cond(kName, 5, "1a"), Cond(kAge, 2, "135")}, 2},
        {"a text field equal to a number field, read as numbers", {Cond(kName, 3, "32")}, 9},
        {"a date against the stored creation stamp", {Cond(kBorn, 2, "3-250")}, 2},
        {"the title against the name", {Cond(kName, 3, "3-2")}, 12},            // every title is its name
        {"the record ID against a number field", {Cond(kAge, -3, "3-7")}, 12},  // no age is its ID
        {"a formula over another field with a plain condition", {Cond(kName, 5, "1a"), ageFormula}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const RuleSet list = ListOfForm(kPeople, c.conds);
        const int32_t before = LibraryQueryModule().Runs;
        const auto library = Select(folder, false, list, true);
        EXPECT_EQ(LibraryQueryModule().Runs, before + 1);
        EXPECT_EQ(library, Select(folder, false, list, false));
        EXPECT_EQ(library.size(), c.selected);
    }
}

TEST_F(LibraryQueryTest, RecordLevelsHideTheSameRecordsFromBothWays)
{
    constexpr int32_t kUser = 21, kGroup = 4;
    LogInUser(kUser, kGroup, 2);
    const int32_t folder = FolderOf({});
    struct Level {
        const char* owner;
        const char* ownLevels;
        const char* groupLevel;
        bool seen;
    };
    // Each row is one mix of owner, own-levels switch and group level, seen from user 21 in group
    // 4.
    const std::vector<Level> levels = {
        {"", "", "", true},       // the folder decides
        {"", "1", "0", false},    // its own level for the group hides it
        {"", "1", "1", true},     // its own level lets the group read it
        {"21", "1", "0", true},   // the owner sees it
        {"22", "1", "0", false},  // another owner's
        {"", "0", "0", true},     // own levels switched off
        {"21 ", "1", "", true},   // the owner, written with a blank
        {"", "1", "", false},     // own levels without one for the group
    };
    RootData root;
    LoadRootEl(folder, root, 0, true);
    root.RecordIDs.clear();
    std::vector<int32_t> seen, seenOwned;
    // Two rounds over the eight rows make sixteen records, enough for the library to take the
    // list; one round would stay with the program.
    for (int copy = 0; copy < 2; ++copy) {
        for (const Level& l : levels) {
            std::vector<std::pair<int32_t, QString>> fields = {{kName, "ann"}};
            for (const auto& [field, value] :
                 {std::pair{kFieldOwner, l.owner}, std::pair{kFieldOwnLevels, l.ownLevels},
                  std::pair{kFieldGroupLevelBase - kGroup, l.groupLevel}})
                fields.push_back({field, QString::fromLatin1(value)});
            root.RecordIDs.push_back(NewRecord(folder, fields));
            if (l.seen)
                seen.push_back(root.RecordIDs.back());
            // Collects the visible records with a non-empty owner, here the rows "21" and "21 ",
            // for the second list below. The row of owner 22 is hidden and stays out.
            if (l.seen && *l.owner != 0)
                seenOwned.push_back(root.RecordIDs.back());
        }
    }
    root.RecordCount = static_cast<int32_t>(root.RecordIDs.size());
    SaveRootEl(folder, root, true);
    // A sub-folder the group may not see, with records that match.
    RootData hidden;
    // Both records here match the name condition, so with sub-folders included they would show up
    // in the result if either way ignored the folder's level for group 4. That is why the same IDs
    // are expected for both values of sub.
    LoadRootEl(FolderOf({"ann", "ann"}, kPeople, folder), hidden, 0, true);
    SetPar(hidden.Params, "!c", "1");
    SetPar(hidden.Params, "!g4", "0");
    SaveRootEl(hidden.ID, hidden, true);

    const std::vector<std::pair<RuleSet, std::vector<int32_t>>> lists = {
        {ListOfForm(kPeople, {Cond(kName, 5, "1an")}), seen},
        // The owner's field in a condition, read for the condition and for the level: an
        // empty age equals an empty owner as numbers.
        {ListOfForm(kPeople, {Cond(kName, 5, "1an"), Cond(kAge, -3, "3" + QString::number(kFieldOwner))}),
         seenOwned},
    };
    for (const auto& [list, selected] : lists) {
        for (const bool sub : {false, true}) {
            SCOPED_TRACE(sub);
            // Each way works out the records' visibility for itself.
            ClearRecordVisibility();
            const int32_t before = LibraryQueryModule().Runs;
            const auto library = Select(folder, sub, list, true);
            EXPECT_EQ(LibraryQueryModule().Runs, before + 1);
            ClearRecordVisibility();
            EXPECT_EQ(library, Select(folder, sub, list, false));
            EXPECT_EQ(library, selected);
        }
    }
}

}  // namespace
