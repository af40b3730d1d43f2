/*
 * Checks the order in which records are sorted, and the text and table built from the records
 * linked to an owner. A sort yields positions into the given ID list, not IDs, and the helpers
 * translate those positions into names or IDs. Short lists are sorted by the program and longer
 * ones by the storage library, so several tests run both ways and demand the same result. A sort
 * string gives the form first, then the fields, with "z" after a descending one.
 */
#include "engine/engine_notices.h"
#include "relations_fixture.h"

#include "data/record_op_hooks.h"
#include "data/record_relations.h"
#include "data/record_sorting.h"
#include "data/template_fill.h"
#include "engine/engine_hooks.h"
#include "engine/records/record_cache.h"
#include "platform/storage/storage_sort.h"
#include "platform/vb/vb_format.h"
#include "startup/date_time_text.h"

#include <QRandomGenerator>

namespace {

class SortingTest : public RelationsDbTest {
protected:
    std::vector<int32_t> Order(std::vector<int32_t>& ids, const QString& sort)
    {
        std::vector<int32_t> order;
        bool progress = false;
        SortRecs(ids, static_cast<int32_t>(ids.size()), sort, order, progress);
        // The positions are cut to the length of the list, so that whole vectors can be compared.
        order.resize(ids.size());
        return order;
    }
    // Records of a new folder: each a name and the value of the third field.
    std::vector<int32_t> NamedRecords(const std::vector<std::pair<const char*, const char*>>& rows)
    {
        const int32_t folder = FolderOf({});
        std::vector<int32_t> ids;
        for (const auto& [name, third] : rows)
            ids.push_back(NewRecord(folder, {{kName, name}, {kBorn, third}}));
        return ids;
    }
    QStringList Names(const std::vector<int32_t>& ids, const std::vector<int32_t>& order)
    {
        QStringList out;
        // Each entry is an index into ids: for cid, ann, bob the order 1, 2, 0 reads ann, bob,
        // cid.
        for (int32_t at : order) {
            RecordData r = Load(ids[static_cast<size_t>(at)]);
            out << zqGetData(r, kName);
        }
        return out;
    }
    // The library's order and the program's over the same list, for sorts by each kind of
    // field, several levels, descending levels and another form.
    void ExpectLibraryOrderIsProgramOrder(const std::vector<int32_t>& ids)
    {
        // Form 7 is people and form 9 is teams, so in a mixed list each sort also meets records of
        // the other form.
        const QStringList sorts = {"7;1",    "7;1z",      "7;2",  "7;2z;1", "7;3", "7;3z;2z;1",
                                   "7;1z;3", "7;2;1z;3z", "7;-2", "9;1;2",  "9;3z"};
        for (const QString& sort : sorts) {
            SCOPED_TRACE(sort.toStdString());
            // Each sort gets its own copy, so whatever it does to that list, the positions are
            // still looked up in the same ids.
            std::vector<int32_t> a = ids, b = ids;
            std::vector<int32_t> library, program;
            bool progress = false;
            SortRecs(a, static_cast<int32_t>(a.size()), sort, library, progress);
            // This call sorts in the program whatever the length. SortRecs above must get a list
            // over the limit, or the two results would come from the same code.
            SortRecsInProgram(b, static_cast<int32_t>(b.size()), sort, program);
            // Equal rows (the same record twice) may come in either order; their IDs may not.
            std::vector<int32_t> libraryIds, programIds;
            for (size_t i = 0; i < ids.size(); ++i) {
                libraryIds.push_back(ids[static_cast<size_t>(library[i])]);
                programIds.push_back(ids[static_cast<size_t>(program[i])]);
            }
            EXPECT_EQ(libraryIds, programIds);
        }
    }
};

TEST_F(SortingTest, SortStringsParse)
{
    // A sort string with only a form falls back to the title field. Moving the title to kBorn
    // shows that the field is read from the form and is not simply the first one.
    FormOf(kPeople).TitleFieldID = kBorn;
    struct Case {
        const char* text;
        int32_t form;
        std::vector<int32_t> fields;
        std::vector<bool> descending;
    };
    // An empty last part still counts as a level, with field 0. A leading blank leaves the form
    // readable but yields no levels, and of seven levels only the first six are kept.
    const std::vector<Case> cases = {
        {"7", kPeople, {kBorn}, {false}},
        {"12;5;7z", 12, {5, 7}, {false, true}},
        {"12;5;", 12, {5, 0}, {false, false}},
        {" 7", kPeople, {}, {}},
        {"", 0, {}, {}},
        {"3;1z;2;3;4;5;6;7", 3, {1, 2, 3, 4, 5, 6}, {true, false, false, false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const SortLevels levels = ParseSortString(QString::fromLatin1(c.text));
        EXPECT_EQ(levels.FormID, c.form);
        ASSERT_EQ(levels.Count, static_cast<int16_t>(c.fields.size()));
        for (size_t k = 0; k < c.fields.size(); ++k) {
            EXPECT_EQ(levels.Fields[k], c.fields[k]);
            EXPECT_EQ(levels.Descending[k], c.descending[k]);
        }
    }
    EXPECT_EQ(SortLevelsToString(ParseSortString(QStringLiteral("12;5;7z"))), QStringLiteral("12;5;7z"));
}

TEST_F(SortingTest, ListsThatAreNotSortedKeepTheirOrder)
{
    FolderOf({"cid", "ann", "bob"});
    std::vector<int32_t> ids = folderRecords_;
    // A sort by form 44 leaves the list as it was, and so does a list of one record. The bare "7"
    // does sort, by the title field, and gives ann, bob, cid.
    EXPECT_EQ(Order(ids, QStringLiteral("44;1")), (std::vector<int32_t>{0, 1, 2}));
    std::vector<int32_t> one{ids[0]};
    EXPECT_EQ(Order(one, QStringLiteral("7;1")), std::vector<int32_t>{0});
    EXPECT_EQ(Order(ids, QStringLiteral("7")), (std::vector<int32_t>{1, 2, 0}));
}

TEST_F(SortingTest, TextNumberAndDateFieldsSortByValue)
{
    const int32_t folder = FolderOf({});
    std::vector<int32_t> ids;
    const std::vector<std::tuple<const char*, const char*, const char*>> rows = {
        {"b", "10", "2024-03-01"}, {"A", "9", "2023-12-31"}, {"c", "-1", "2024-01-15"}};
    for (const auto& [name, age, born] : rows)
        ids.push_back(NewRecord(folder, {{kName, name}, {kAge, age}, {kBorn, born}}));
    EXPECT_EQ(Names(ids, Order(ids, QStringLiteral("7;1"))), (QStringList{"A", "b", "c"}));
    // By value the ages run -1, 9, 10; compared as texts, "10" would come before "9".
    EXPECT_EQ(Names(ids, Order(ids, QStringLiteral("7;2"))), (QStringList{"c", "A", "b"}));
    EXPECT_EQ(Names(ids, Order(ids, QStringLiteral("7;3z"))), (QStringList{"b", "c", "A"}));
}

TEST_F(SortingTest, TypedDatesSortInTheOrderOfTheDateFormat)
{
    // Day first: 3 January, 15 January, 1 February; read month first they would be
    // 1 March, (no date), 2 January.
    std::vector<int32_t> ids = NamedRecords(
        {{"feb", "01/02/2024"}, {"jan3", "03/01/2024"}, {"jan15", "15/01/2024"}, {"stored", "2024-01-10"}});
    struct Case {
        const char* form;
        QStringList order;
    };
    // The stored date is 10 January under both formats. Month first, feb becomes 2 January and
    // jan3 becomes 1 March; jan15 has no month 15, yet it still sorts between 10 January and 1
    // March.
    const std::vector<Case> cases = {
        {"dd/mm/yyyy", {"jan3", "stored", "jan15", "feb"}},
        {"m/d/yyyy", {"feb", "stored", "jan15", "jan3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        SetShortDateForm(QString::fromLatin1(c.form));
        EXPECT_EQ(Names(ids, Order(ids, QStringLiteral("7;3"))), c.order);
    }
    // The date format outlasts the loop and must be reset for later tests. The check in the loop
    // is an EXPECT, so this line is reached even when it fails.
    vb::ResetFormatSettings();
}

TEST_F(SortingTest, TextsInATimeFieldSortAfterTheTimes)
{
    SetPar(FormOf(kPeople).Elements[2].Params, "ttype", "4");  // the third field holds times
    std::vector<int32_t> ids =
        NamedRecords({{"late", "1:05 PM"}, {"word", "soon"}, {"early", "09:30"}, {"empty", ""}});
    // An empty field comes first, then the times by the clock, with 09:30 before 1:05 PM, and last
    // the text that is no time.
    EXPECT_EQ(Names(ids, Order(ids, QStringLiteral("7;3"))), (QStringList{"empty", "early", "late", "word"}));
}

TEST_F(SortingTest, RecordsOfAnotherFormSortAsADash)
{
    const int32_t folder = FolderOf({});
    std::vector<int32_t> ids = {NewRecord(folder, {{kName, "zed"}}),
                                NewRecord(folder, {{kName, "+"}}, kTeams),
                                NewRecord(folder, {{kName, "abe"}})};
    // Three records stay within the program's limit while these fifteen go to the library. The
    // team record is at position 1 in both lists.
    std::vector<int32_t> many = ids;
    for (int i = 0; i < 12; ++i)
        many.push_back(NewRecord(folder, {{kName, "zzz"}}));
    // "-" sorts before letters: the team record comes first however long the list.
    EXPECT_EQ(Order(ids, QStringLiteral("7;1")).front(), 1);
    EXPECT_EQ(Order(many, QStringLiteral("7;1")).front(), 1);
}

TEST_F(SortingTest, LongListsGoToTheLibraryShortOnesNot)
{
    // The library compares what is stored; a change held in memory only shows who sorted.
    const int32_t folder = FolderOf({});
    // The stored names are n10 to n20, with n10 at position 0. Sorted descending, the library puts
    // that record last, while the program reads the changed name "zz" and puts it first.
    std::vector<int32_t> ids;
    for (int i = 0; i < 11; ++i)
        ids.push_back(NewRecord(folder, {{kName, QStringLiteral("n%1").arg(10 + i)}}));
    RecordData first = Load(ids[0]);
    // The change is made while the record is held in the cache, where the program's sort finds it;
    // it is not saved, so the library still sees n10.
    RecordCacheGet(first, SplashHost());
    PutFieldData(first, kName, QStringLiteral("zz"), -2);
    std::vector<int32_t> eleven = ids;
    EXPECT_EQ(Order(eleven, QStringLiteral("7;1z")).back(), 0);
    std::vector<int32_t> ten(ids.begin(), ids.begin() + 10);
    EXPECT_EQ(Order(ten, QStringLiteral("7;1z")).front(), 0);
    RecordCacheRelease(first, false, true);
}

TEST_F(SortingTest, LibraryAndProgramGiveTheSameOrderOnRandomData)
{
    // The fixed seed repeats the same data on each run, so a difference between the two sorts can
    // be reproduced.
    QRandomGenerator random(20261227);
    const int32_t folder = FolderOf({});
    std::vector<int32_t> ids;
    // Texts equal but for case or accents, numbers written as texts or with a unit, and
    // dates before 1900, in other forms or not dates at all.
    const QStringList words = {"",   "a", "A",  "b",   "ab", "Zed",  "zed", "é",  "É",   "e",   "E",
                               "10", "9", "-3", "1.5", " 7", "7 kg", "1e3", "-0", "abc", "Abc", "abc "};
    const QStringList odd = {"1899-12-30", "1899-12-29", "1850-06-01", "0100-01-01", "31.12.1899",
                             "12/31/1850", "not a date", "2024-02-30", "2024-3-5",   "1 March 1901"};
    const auto pick = [&random](const QStringList& list) {
        return list[random.bounded(static_cast<int>(list.size()))];
    };
    for (int i = 0; i < 80; ++i) {
        // About one record in five is a team, which mixes both forms into every sort.
        const int form = random.bounded(5) == 0 ? kTeams : kPeople;
        // The upper bounds are exclusive: years run from 2010 to 2029, months from 01 to 08 and
        // days from 10 to 18, so each of these dates exists.
        const QString date = QStringLiteral("20%1-0%2-1%3")
                                 .arg(random.bounded(10, 30))
                                 .arg(random.bounded(1, 9))
                                 .arg(random.bounded(0, 9));
        // About a quarter of the records have no date, a quarter take one of the odd ones and half
        // a regular one.
        const int dateKind = random.bounded(4);
        ids.push_back(NewRecord(folder,
                                {{kName, pick(words)},
                                 {kAge, pick(words)},
                                 {kBorn, dateKind == 0   ? QString()
                                         : dateKind == 1 ? pick(odd)
                                                         : date}},
                                form));
        // Every new record is followed by an ID drawn from the list so far, possibly its own, so
        // 80 records make 160 entries with repeats.
        ids.push_back(ids[static_cast<size_t>(random.bounded(static_cast<int>(ids.size())))]);
    }
    ExpectLibraryOrderIsProgramOrder(ids);

    // A list far sparser than its ID range is read record by record, not in one pass; IDs
    // of no record sort as records of another form.
    std::vector<int32_t> sparse;
    // Of the 160 entries every ninth is taken, from 0 to 153, which makes 18; the three added
    // below bring the list to 21.
    for (size_t i = 0; i < ids.size(); i += 9)
        sparse.push_back(ids[i]);
    sparse.push_back(ids[0] + 100000);
    sparse.push_back(ids[3]);
    sparse.push_back(ids[0] + 100000);
    // At or below the limit SortRecs would use the program's sort too, and the comparison would
    // prove nothing.
    ASSERT_GT(sparse.size(), static_cast<size_t>(kProgramSortLimit));
    ExpectLibraryOrderIsProgramOrder(sparse);
}

class RelatedTextTest : public RelationsDbTest {
protected:
    void SetUp() override
    {
        RelationsDbTest::SetUp();
        FieldViewListeners().Mute();
    }
    void TearDown() override
    {
        ResetRecordOpHooks();
        RelationsDbTest::TearDown();
    }
    QString TextOf(const std::vector<const char*>& names, const QString& options = QString(),
                   bool plain = true)
    {
        FolderOf({"owner"});
        // The next FolderOf call replaces folderRecords_, so the owner's ID is kept first.
        owner_ = folderRecords_[0];
        FolderOf(names, kTeams);
        // One way: only the owner keeps the links.
        RecordData r = Load(owner_);
        for (const int32_t id : folderRecords_)
            AddLinkId(r, id, 0, kTeams);
        // The links are added only in memory, so the record is saved and loaded again to build the
        // text from what was stored.
        SaveRecord(r, false, false);
        r = Load(owner_);
        return GetRelatedRecordsText(r, kTeams, options, plain, -1, 0, false);
    }
    int32_t owner_ = 0;
};

TEST_F(RelatedTextTest, ATextIsLeftOutOnlyWhenItIsAlreadyAWholeItem)
{
    // The links keep their order: no sort is given.
    struct Case {
        std::vector<const char*> names;
        const char* text;
    };
    // "Ann" is part of "Joanna" but no item of its own, so it must still be added, while the
    // second "Joanna" is dropped. Empty texts leave no stray separators.
    const std::vector<Case> cases = {
        {{"Joanna", "Ann", "Joanna"}, "Joanna, Ann"},
        {{"Ann", "Joanna", "Ann"}, "Ann, Joanna"},
        {{"", "Bo", ""}, "Bo"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TextOf(c.names), QString::fromLatin1(c.text));
    }
}

TEST_F(RelatedTextTest, NoLinkedRecordsGiveAnEmptyText)
{
    FolderOf({"owner"});
    RecordData r = Load(folderRecords_[0]);
    // A null string is asked for, which is stricter than an empty one: in Qt a string can be empty
    // without being null.
    EXPECT_TRUE(GetRelatedRecordsText(r, kTeams, QString(), true, -1, 0, false).isNull());
}

TEST_F(RelatedTextTest, TableOfAnIntervalOfRowsSortedByTheList)
{
    QString options;
    // The names are linked from g down to a and come out from a to g, so this sort applies to the
    // plain text as well as to the table.
    SetPar(options, "ts_sort", "9;1");
    SetPar(options, "ts_col_n", "2");
    SetPar(options, "ts_col_id0", "-1");
    SetPar(options, "ts_col_id1", "1");
    SetPar(options, "ts_col_width1", "1500.5");
    SetPar(options, "ts_recint", "1");
    SetPar(options, "ts_recint0", "5");
    SetPar(options, "ts_recint1", "2");
    const QString text = TextOf({"g", "f", "e", "d", "c", "b", "a"}, options, false);
    const QChar s(8);
    // The plain list of all seven names comes first, then the table parts, each after a character
    // 8. The table holds just one of the names, f, the sixth in sorted order, and the width 1500.5
    // passes through unchanged.
    EXPECT_EQ(text, QStringLiteral("a, b, c, d, e, f, g") + s + "table_data" + s + "1" + s + "2" + s + "0" +
                        s + "6" + s + "1500.5" + s + "f");
}

}  // namespace
