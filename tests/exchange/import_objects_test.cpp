/*
 * Exercises the import of report styles, output templates, queries, parse templates, exchange
 * definitions, timers, user functions and global variables from one database into another. A test
 * fills a source and a target database, pairs their forms, sets the answers the windows should
 * give and calls one or more import functions with source_. After the setup the model and the
 * tables hold the target, so the results are read there, while messages_ and prompts_ tell what
 * the user was told or asked. chosen_ and chosenRef_ stand for the picked object, choice_ for the
 * reply to a same-ID question and answers_ for replies to messages.
 */
#include "import_fixture.h"

#include "common/number_text_helpers.h"
#include "common/param_string.h"
#include "data/record_module.h"
#include "engine/database/database_load.h"
#include "engine/model/element_lookups.h"
#include "engine/model/icon_names.h"
#include "engine/model/picture_library.h"
#include "startup/program_folders.h"
#include "engine/model/rule_sets.h"
#include "engine/report_model/report_model.h"
#include "exchange/import_restore.h"
#include "exchange/import_steps.h"
#include "exchange/text_outputs.h"
#include "startup/text_table.h"

#include <QDir>

namespace {

using Elements = std::vector<std::tuple<int32_t, int16_t, QString>>;

// Forms 1 and 7 are both built from this list, which is what lets them pair. kCar has other names
// and a third element, so form 2 finds no partner in the target.
const Elements kContact = {{1, 2, QStringLiteral("Name")}, {2, 4, QStringLiteral("City")}};
const Elements kCar = {
    {1, 2, QStringLiteral("Make")}, {2, 2, QStringLiteral("Model")}, {3, 5, QStringLiteral("Sold")}};

class ImportObjectsTest : public ImportTest {
protected:
    // The base SetUp runs first because the hooks are then copied, changed and installed again;
    // the hooks not set here stay as they were. The lambdas read chosen_ and chosenRef_ when they
    // are called, so a test can set another answer between two imports.
    void SetUp() override
    {
        ImportTest::SetUp();
        ImportWindowHooks win = ImportWindowCalls();
        win.ChooseReportStyle = [this](int32_t) { return chosen_; };
        win.ChooseQuery = [this](int32_t) { return chosen_; };
        win.ChooseParseTemplate = [this] { return chosen_; };
        win.ChooseImportDefinition = [this](bool) { return chosen_; };
        win.ChooseTimer = [this](int32_t) { return chosen_; };
        win.SelectScript = [this](int32_t) { return chosen_; };
        win.ChooseOutputTemplate = [this] { return chosenRef_; };
        win.BuildQueryMenu = [this] { ++queryMenus_; };
        InstallImportWindowHooks(win);
    }

    // Source form 1 (contacts) pairs with own form 7 of the same layout; source form 2 (cars)
    // has no partner here.
    void MakePairedDatabases(const std::function<void()>& fillSource,
                             const std::function<void()>& fillTarget = {})
    {
        // The fillers run while their own database is the one being built, so whatever they add
        // ends up in that database. Values they hand out through captured variables, such as a
        // style ID, can be used once this returns.
        MakeBoth(
            [&] {
                SetForm(0, 1, QStringLiteral("Contacts"), kContact);
                SetForm(1, 2, QStringLiteral("Cars"), kCar);
                if (fillSource)
                    fillSource();
            },
            [&] {
                SetForm(0, 7, QStringLiteral("People"), kContact);
                if (fillTarget)
                    fillTarget();
            });
        // ASSERT_TRUE needs a function without a return value, and when it fails it leaves this
        // helper and not the calling test.
        ASSERT_TRUE(MatchImportForms(source_));
    }

    // Takes a position in the table, not a style ID. For an ID, go through FindRSIndex first.
    static ReportStyle& StyleAt(int32_t index) { return ReportTables().Styles[static_cast<size_t>(index)]; }
    // Takes an area ID, unlike StyleAt. The search result is dereferenced unchecked, so the area
    // must exist in the database that is open now.
    static ReportArea& Area(int32_t id)
    {
        return ReportTables().Areas[static_cast<size_t>(*FindAreaIndex(id))];
    }

    // A style of the form whose record area has a table element of tableForm showing a picture.
    static int32_t AddStyle(int32_t formID, const QString& name, int32_t tableForm,
                            const QString& picture = {})
    {
        // CreateRS gives back a position, whereas AddStyle returns the ID, because the import
        // functions and the chooser hook work with IDs.
        const int32_t index = CreateRS(formID, name);
        ReportArea& area = Area(StyleAt(index).AreaIDs[kRecordArea]);
        AddElement(area, 0);
        // The count is set by hand after AddElement; tests that add a second element have to raise
        // it to 2 in the same way.
        area.ElementCount = 1;
        SetPar(area.Elements[0].Pars, QStringLiteral("ts_form_id"), QString::number(tableForm));
        if (!picture.isEmpty())
            SetPar(area.Elements[0].Pars, QStringLiteral("pic"), picture);
        return StyleAt(index).ID;
    }

    // Appends a query and returns the ID of its rule set. The table must have a free slot, as the
    // entry at QueryCount is written in place.
    static int32_t AddQuery(int32_t id, int32_t formID, const QString& name, const QString& setName)
    {
        DatabaseDef& db = Model().DatabaseNow;
        QueryDef& q = db.Queries[static_cast<size_t>(db.QueryCount++)];
        q.ID = id;
        q.Name = name;
        q.FormID = formID;
        // Without a set name no rule set is created, and the query points at 999, which stands for
        // a reference that leads nowhere.
        q.RuleSetID = setName.isEmpty() ? 999 : AddRuleSet(formID);
        if (!setName.isEmpty())
            RuleSetTable().RuleSets[static_cast<size_t>(FindRuleSetIndex(q.RuleSetID))].Name = setName;
        // Keeps the next ID above every ID added here: adding query 30 raises it to at least 31,
        // and a lower ID added later does not pull it back.
        db.NextQueryID = std::max(db.NextQueryID, id + 1);
        return q.RuleSetID;
    }

    // Serves parse templates and exchange definitions alike, since both are kept as parameter
    // strings in a list with a separate count. The slot at count must already exist, for nothing
    // is appended to the vector. A formID of 0 leaves the form_id parameter out.
    static void AddEntry(std::vector<QString>& list, int16_t& count, int32_t id, const QString& name,
                         int32_t formID = 0)
    {
        QString p;
        SetPar(p, QStringLiteral("id"), QString::number(id));
        SetPar(p, QStringLiteral("name"), name);
        if (formID != 0)
            SetPar(p, QStringLiteral("form_id"), QString::number(formID));
        list[static_cast<size_t>(count++)] = p;
    }

    // An ID from the source database; -1 means that the user picked nothing.
    int32_t chosen_ = -1;
    // Output templates are numbered within their form, so the answer is a reference made of the
    // form ID and the template ID, not a plain number.
    QString chosenRef_;
    // Counts the rebuilds of the query menu, which shows whether an import got that far.
    int queryMenus_ = 0;
};

TEST_F(ImportObjectsTest, AStyleOfAnUnpairedFormIsRefusedUnlessNoMappingIsAsked)
{
    int32_t cars = 0;
    MakePairedDatabases([&] { cars = AddStyle(2, QStringLiteral("Car list"), 0); });
    const int32_t before = ReportTables().StyleCount;
    // The third argument decides here: with false the missing partner of form 2 stops the import,
    // with true the style comes in without a form.
    EXPECT_FALSE(ImportReportStyles(source_, cars, false, true));
    EXPECT_EQ(messages_, QStringList{GetText(1830, 0)});
    EXPECT_EQ(ReportTables().StyleCount, before);
    EXPECT_TRUE(ImportReportStyles(source_, cars, true, true));
    EXPECT_EQ(ReportTables().StyleCount, before + 1);
    // The old count is the position of the style just added. Its formid is 0, not the 2 of the
    // source, as no form was mapped.
    EXPECT_EQ(GetParLong(StyleAt(before).Pars, QStringLiteral("formid")), 0);
}

TEST_F(ImportObjectsTest, AnAddedStylePrintsThePairedFormAndItsTablesAreReLinked)
{
    int32_t style = 0;
    MakePairedDatabases([&] {
        // The picture is put into the library inside the source filler, so the target can have it
        // afterwards only through the import.
        const QString file = Path(QStringLiteral("logo.bmp"));
        Bitmap(file, qRgb(200, 10, 10));
        AddPictureToLibrary(file, QStringLiteral("logo"), QStringLiteral("Logo"));
        style = AddStyle(1, QStringLiteral("Address list"), 1, QStringLiteral("logo"));
        // A second table element naming a form without a partner keeps its number.
        ReportArea& area = Area(StyleAt(*FindRSIndex(style)).AreaIDs[kRecordArea]);
        AddElement(area, 1);
        area.ElementCount = 2;
        SetPar(area.Elements[1].Pars, QStringLiteral("ts_form_id"), QStringLiteral("2"));
    });
    chosen_ = style;
    // With -1 as the ID the style comes from the chooser hook; the tests that pass an ID name the
    // style directly.
    EXPECT_TRUE(ImportReportStyles(source_, -1, false, false));
    // The target has no style of its own, so no ID can clash and nothing is asked.
    EXPECT_TRUE(prompts_.isEmpty());
    const ReportTablesState& rt = ReportTables();
    const ReportStyle& added = rt.Styles[static_cast<size_t>(rt.StyleCount - 1)];
    EXPECT_EQ(added.Name, QStringLiteral("Address list"));
    EXPECT_EQ(GetParLong(added.Pars, QStringLiteral("formid")), 7);
    // The new form number must reach each area and not just the style, and each area must be
    // marked as imported, because the later restore step goes by these marks.
    for (const int32_t id : added.AreaIDs) {
        EXPECT_EQ(Area(id).FormID, 7);
        EXPECT_EQ(ImportNow().ReportAreas.count(id), 1u);
    }
    const ReportArea& records = Area(added.AreaIDs[kRecordArea]);
    EXPECT_EQ(GetParLong(records.Elements[0].Pars, QStringLiteral("ts_form_id")), 7);
    EXPECT_EQ(GetParLong(records.Elements[1].Pars, QStringLiteral("ts_form_id")), 2);
    EXPECT_TRUE(PictureExists(QStringLiteral("logo")));
    // The picture has arrived by now, so nothing may still be waiting to be fetched and no
    // temporary impic file may be left behind.
    EXPECT_TRUE(PendingImportPictures().isEmpty());
    EXPECT_TRUE(QDir(GetTempFolder()).entryList({QStringLiteral("impic*")}, QDir::Files).isEmpty());
}

TEST_F(ImportObjectsTest, TheSameStyleIsReplacedOnTheSecondChoiceWithTheSourceAreasUnchanged)
{
    int32_t style = 0;
    std::array<int32_t, 6> areas{};
    // Runs in both databases. The same steps from an empty start give the same style ID and the
    // same six area IDs, and this match is what makes the import treat the two as one style.
    const auto fill = [&](const QString& name, int32_t tableForm) {
        style = AddStyle(1, name, tableForm);
        areas = StyleAt(*FindRSIndex(style)).AreaIDs;
    };
    MakePairedDatabases([&] { fill(QStringLiteral("Theirs"), 1); }, [&] { fill(QStringLiteral("Ours"), 0); });
    // Choice 1 replaces the own object; choice 0, used in other tests, adds the source object as a
    // copy.
    choice_ = 1;
    const int32_t before = ReportTables().StyleCount;
    EXPECT_TRUE(ImportReportStyles(source_, style, false, false));
    // The question names the style that would be lost, not the one coming in.
    EXPECT_EQ(prompts_, QStringList{ReplaceStar(GetText(1844, 0), QStringLiteral("Ours"))});
    EXPECT_EQ(ReportTables().StyleCount, before);
    const ReportStyle& own = StyleAt(*FindRSIndex(style));
    EXPECT_EQ(own.Name, QStringLiteral("Theirs"));
    EXPECT_EQ(own.AreaIDs, areas);
    // The form references come as the source has them.
    EXPECT_EQ(Area(areas[kRecordArea]).FormID, 1);
    EXPECT_EQ(GetParLong(Area(areas[kRecordArea]).Elements[0].Pars, QStringLiteral("ts_form_id")), 1);
}

TEST_F(ImportObjectsTest, AStyleOfTheSameIdWithOtherAreasIsAddedWithoutAQuestion)
{
    int32_t style = 0;
    MakePairedDatabases([&] { style = AddStyle(1, QStringLiteral("Theirs"), 0); },
                        [&] {
                            AddArea();  // the areas here get other IDs
                            AddStyle(7, QStringLiteral("Ours"), 0);
                        });
    // Makes sure that the ID really is taken here. Otherwise the missing question would prove
    // nothing about the comparison of the areas.
    ASSERT_TRUE(FindRSIndex(style).has_value());
    const int32_t before = ReportTables().StyleCount;
    EXPECT_TRUE(ImportReportStyles(source_, style, false, false));
    EXPECT_TRUE(prompts_.isEmpty());
    EXPECT_EQ(ReportTables().StyleCount, before + 1);
}

TEST_F(ImportObjectsTest, AllStylesComeOverAndThoseOfMissingFormsGo)
{
    // The import of the whole list goes by the form numbers as they stand and not by the pairing.
    // Form 1 is paired with 7, yet neither 1 nor 2 is a form number in the target, so all three
    // styles drop out.
    MakePairedDatabases([&] {
        AddStyle(1, QStringLiteral("Contacts"), 0);
        AddStyle(2, QStringLiteral("Cars"), 0);
        AddStyle(1, QStringLiteral("Contacts again"), 0);
    });
    answers_ = {kMsgYes};
    // With false as second argument the question comes first. The result is false even though Yes
    // replaces the list, so success has to be read from the tables.
    EXPECT_FALSE(ImportAllReportStyles(source_, false));
    EXPECT_EQ(messages_, QStringList{GetText(338, 0)});
    // Form 1 exists here (by its ID); form 2 does not.
    const ReportTablesState& rt = ReportTables();
    ASSERT_EQ(rt.StyleCount, 0) << "form 1 is no form of this database";
}

TEST_F(ImportObjectsTest, AllStylesKeepThoseWhoseFormIsHereAndMarkEveryEntry)
{
    MakePairedDatabases(
        [&] {
            AddStyle(1, QStringLiteral("Contacts"), 0);
            // The target below gets a form numbered 1 but none numbered 2, so of the two styles
            // this one is removed.
            AddStyle(2, QStringLiteral("Cars"), 0);
        },
        [] { SetForm(1, 1, QStringLiteral("Contacts too"), kContact); });
    EXPECT_FALSE(ImportAllReportStyles(source_, true));
    const ReportTablesState& rt = ReportTables();
    ASSERT_EQ(rt.StyleCount, 1);
    EXPECT_EQ(rt.Styles[0].Name, QStringLiteral("Contacts"));
    EXPECT_EQ(ImportNow().ReportStyles.count(rt.Styles[0].ID), 1u);
    for (const int32_t id : rt.Styles[0].AreaIDs)
        EXPECT_EQ(ImportNow().ReportAreas.count(id), 1u);
    // Saved: the file holds the new list.
    OpenDatabase(target_);
    EXPECT_EQ(ReportTables().StyleCount, 1);
}

TEST_F(ImportObjectsTest, NoToTheWholeListQuestionChangesNothing)
{
    MakePairedDatabases([&] { AddStyle(1, QStringLiteral("Contacts"), 0); },
                        [&] { AddStyle(7, QStringLiteral("Ours"), 0); });
    // One No for each of the four imports below; the messages at the end are expected in the order
    // of these calls.
    answers_ = {kMsgNo, kMsgNo, kMsgNo, kMsgNo};
    Model().DatabaseNow.GlobalVarNames = QStringLiteral("a");
    EXPECT_FALSE(ImportAllReportStyles(source_, false));
    EXPECT_FALSE(ImportAllQueries(source_, false));
    EXPECT_FALSE(ImportAllUserFunctions(source_, false));
    EXPECT_FALSE(ImportGlobalVariables(source_, false));
    EXPECT_EQ(ReportTables().StyleCount, 1);
    EXPECT_EQ(StyleAt(0).Name, QStringLiteral("Ours"));
    EXPECT_EQ(Model().DatabaseNow.GlobalVarNames, QStringLiteral("a"));
    EXPECT_EQ(messages_, (QStringList{GetText(338, 0), GetText(338, 1), GetText(1827, 3), GetText(1827, 2)}));
}

TEST_F(ImportObjectsTest, AnOutputTemplateOfAFreeIdKeepsItAndRaisesTheNextId)
{
    MakePairedDatabases([] {
        AddOutputTemplate(0, 2);
        AddOutputTemplate(0, 2);
        FormDef& f = Model().Forms[0];
        // The ID is set far above the running number, so that keeping 40 can be told apart from
        // handing out the next free number.
        f.Templates[1].ID = 40;
        f.Templates[1].Name = QStringLiteral("Letter");
    });
    chosenRef_ = MakeFormItemRef(1, 40);
    // False is also the result when the template has been added; the checks on the own form show
    // what happened.
    EXPECT_FALSE(ImportOutputTemplates(source_));
    const FormDef& own = Model().Forms[0];
    ASSERT_EQ(own.TemplateCount, 1);
    EXPECT_EQ(own.Templates[0].ID, 40);
    EXPECT_EQ(own.Templates[0].Name, QStringLiteral("Letter"));
    EXPECT_EQ(own.NextTemplateID, 41);
    // Again: the same ID is here now; the first choice adds it under a new ID.
    choice_ = 0;
    // Template 40 is now taken by the first import, so this call has to ask.
    EXPECT_FALSE(ImportOutputTemplates(source_));
    ASSERT_EQ(Model().Forms[0].TemplateCount, 2);
    EXPECT_NE(Model().Forms[0].Templates[1].ID, 40);
    EXPECT_EQ(prompts_, QStringList{ReplaceStar(GetText(1836, 0), QStringLiteral("Letter"))});
}

TEST_F(ImportObjectsTest, AnOutputTemplateOfAnUnpairedFormIsRefused)
{
    MakePairedDatabases([] { AddOutputTemplate(1, 0); });
    chosenRef_ = MakeFormItemRef(2, Model().Forms[0].NextTemplateID);
    chosenRef_ = QStringLiteral("2*1");
    EXPECT_FALSE(ImportOutputTemplates(source_));
    EXPECT_EQ(messages_, QStringList{GetText(1835, 0)});
    EXPECT_EQ(Model().Forms[0].TemplateCount, 0);
}

TEST_F(ImportObjectsTest, AQueryKeepsAFreeIdAndACopyGetsOneAboveEveryIdSeen)
{
    MakePairedDatabases([] { AddQuery(30, 1, QStringLiteral("Berlin"), QStringLiteral("city is Berlin")); },
                        [] { AddQuery(5, 7, QStringLiteral("Ours"), QStringLiteral("ours")); });
    chosen_ = 30;
    // A reference to the open database, so the counts read through it follow both imports.
    const DatabaseDef& db = Model().DatabaseNow;
    const int16_t before = db.QueryCount;
    EXPECT_TRUE(ImportQueries(source_));
    ASSERT_EQ(db.QueryCount, before + 1);
    const QueryDef& q = db.Queries[static_cast<size_t>(before)];
    EXPECT_EQ(q.ID, 30);
    EXPECT_EQ(q.FormID, 7);
    // AddQuery sets just the FormID field. The import must also write the paired form into the
    // parameters, so that both places name form 7.
    EXPECT_EQ(GetParLong(q.Params, QStringLiteral("ts_form_id")), 7);
    const int16_t set = FindRuleSetIndex(q.RuleSetID);
    ASSERT_GE(set, 0);
    EXPECT_EQ(RuleSetTable().RuleSets[static_cast<size_t>(set)].Name, QStringLiteral("city is Berlin"));
    // The source ID 30 was free and is kept, so the next ID becomes 30 + 1 = 31. The copy below
    // takes 31 and moves it on to 32.
    EXPECT_EQ(db.NextQueryID, 31);
    choice_ = 0;
    EXPECT_TRUE(ImportQueries(source_));
    ASSERT_EQ(db.QueryCount, before + 2);
    const QueryDef& copy = db.Queries[static_cast<size_t>(before + 1)];
    EXPECT_EQ(copy.ID, 31);
    EXPECT_EQ(db.NextQueryID, 32);
    // The copy needs a rule set of its own; with a shared one a change to either query would alter
    // the other.
    EXPECT_NE(copy.RuleSetID, q.RuleSetID);
    EXPECT_EQ(queryMenus_, 2);
}

// Both databases have a query 5, so choice 1 overwrites it. The old rule set has to go as the new
// one comes: a count one higher would mean an orphan left behind, and the name check shows that
// the remaining set is the source's.
TEST_F(ImportObjectsTest, ReplacingAQueryLeavesExactlyOneRuleSetForIt)
{
    MakePairedDatabases([] { AddQuery(5, 1, QStringLiteral("Theirs"), QStringLiteral("theirs")); },
                        [] { AddQuery(5, 7, QStringLiteral("Ours"), QStringLiteral("ours")); });
    const int16_t sets = RuleSetTable().RuleSetCount;
    const DatabaseDef& db = Model().DatabaseNow;
    const int16_t count = db.QueryCount;
    chosen_ = 5;
    choice_ = 1;
    EXPECT_TRUE(ImportQueries(source_));
    ASSERT_EQ(db.QueryCount, count);
    const QueryDef& q = db.Queries[static_cast<size_t>(FindQueryIndex(5, true))];
    EXPECT_EQ(q.Name, QStringLiteral("Theirs"));
    EXPECT_EQ(RuleSetTable().RuleSetCount, sets);
    const int16_t set = FindRuleSetIndex(q.RuleSetID);
    ASSERT_GE(set, 0);
    EXPECT_EQ(RuleSetTable().RuleSets[static_cast<size_t>(set)].Name, QStringLiteral("theirs"));
}

TEST_F(ImportObjectsTest, AQueryWithoutRuleSetGetsAFreshEmptyOne)
{
    // The empty set name leaves the query pointing at a rule set that does not exist, so there is
    // nothing to copy. The import has to create one, and for form 7, not for the source's form 1.
    MakePairedDatabases([] { AddQuery(30, 1, QStringLiteral("Loose"), QString()); });
    chosen_ = 30;
    EXPECT_TRUE(ImportQueries(source_));
    const QueryDef& q = Model().DatabaseNow.Queries[static_cast<size_t>(FindQueryIndex(30, true))];
    const int16_t set = FindRuleSetIndex(q.RuleSetID);
    ASSERT_GE(set, 0);
    EXPECT_EQ(RuleSetTable().RuleSets[static_cast<size_t>(set)].FormID, 7);
}

TEST_F(ImportObjectsTest, AFullQueryTableGivesAMessageAndChangesNothing)
{
    MakePairedDatabases([] { AddQuery(30, 1, QStringLiteral("Berlin"), QStringLiteral("b")); });
    DatabaseDef& db = Model().DatabaseNow;
    db.QueryCount = kQuerySlots;
    // IDs from 1000 up keep 30 free. A query 30 among them would lead to the question about
    // replacing, which needs no new slot.
    for (int q = 0; q < kQuerySlots; ++q)
        db.Queries[static_cast<size_t>(q)].ID = 1000 + q;
    const int16_t sets = RuleSetTable().RuleSetCount;
    chosen_ = 30;
    EXPECT_FALSE(ImportQueries(source_));
    EXPECT_EQ(messages_, QStringList{ReplaceStar(GetText(1820, 1), QStringLiteral("1025"))});
    EXPECT_EQ(db.QueryCount, kQuerySlots);
    // The refusal must come without a trace in the rule sets too, or each failed attempt would
    // leave one that no query uses.
    EXPECT_EQ(RuleSetTable().RuleSetCount, sets);
}

TEST_F(ImportObjectsTest, AQueryOfAnUnpairedFormGivesItsMessageAndNoMenuRebuild)
{
    MakePairedDatabases([] { AddQuery(30, 2, QStringLiteral("Cars"), QStringLiteral("c")); });
    chosen_ = 30;
    EXPECT_FALSE(ImportQueries(source_));
    EXPECT_EQ(messages_, QStringList{GetText(1820, 0)});
    EXPECT_EQ(queryMenus_, 0);
    // Picking nothing also gives false, but here the menu is rebuilt, while the refusal above
    // returns before that step.
    chosen_ = -1;
    EXPECT_FALSE(ImportQueries(source_));
    EXPECT_EQ(queryMenus_, 1);
}

TEST_F(ImportObjectsTest, AllQueriesReplaceTheListWithTheirRuleSetsAndAreAllMarked)
{
    MakePairedDatabases(
        [] {
            AddQuery(3, 1, QStringLiteral("One"), QStringLiteral("one"));
            AddQuery(4, 1, QStringLiteral("Two"), QStringLiteral("two"));
        },
        [] { AddQuery(9, 7, QStringLiteral("Ours"), QStringLiteral("ours")); });
    EXPECT_FALSE(ImportAllQueries(source_, true));
    const DatabaseDef& db = Model().DatabaseNow;
    // The source's default query and its two.
    ASSERT_EQ(db.QueryCount, 3);
    // Position 0 holds the default query, so the two added ones start at 1.
    EXPECT_EQ(db.Queries[1].Name, QStringLiteral("One"));
    EXPECT_EQ(FindQueryIndex(9, true), -1);
    const int16_t sets = RuleSetTable().RuleSetCount;
    EXPECT_EQ(ImportNow().Queries.count(3), 1u);
    EXPECT_EQ(ImportNow().Queries.count(4), 1u);
    EXPECT_EQ(ImportNow().Queries.size(), 3u);
    // Every rule set now in the table came from the source, so the number of marks equals the
    // number of sets.
    EXPECT_EQ(ImportNow().RuleSets.size(), static_cast<size_t>(sets));
    // The vector has to stay at least two slots longer than the count in use, which leaves room to
    // add sets in place.
    EXPECT_GE(RuleSetTable().RuleSets.size(), static_cast<size_t>(sets) + 2);
    EXPECT_EQ(queryMenus_, 1);
    OpenDatabase(target_);
    EXPECT_EQ(Model().DatabaseNow.QueryCount, 3);
}

TEST_F(ImportObjectsTest, AParseTemplateOfAnUnpairedFormIsRefusedAndAFullListSaysSo)
{
    MakePairedDatabases([] {
        DatabaseDef& db = Model().DatabaseNow;
        AddEntry(db.Parsers, db.ParserCount, 11, QStringLiteral("Mails"), 2);
        AddEntry(db.Parsers, db.ParserCount, 12, QStringLiteral("Orders"), 1);
    });
    chosen_ = 11;
    EXPECT_FALSE(ImportParseTemplates(source_, -1));
    EXPECT_EQ(messages_, QStringList{GetText(1840, 0)});
    // Emptied so that the comparison below sees just the message of the second import.
    messages_.clear();
    // The file keeps one slot spare: 256 templates fill the list.
    DatabaseDef& db = Model().DatabaseNow;
    // The target starts without parse templates, so the new ones get the IDs 500 to 755. None of
    // them is 12, so the import below must add an entry and meets the full list.
    while (db.ParserCount < 256)
        AddEntry(db.Parsers, db.ParserCount, 500 + db.ParserCount, QStringLiteral("x"), 7);
    EXPECT_FALSE(ImportParseTemplates(source_, 12));
    EXPECT_EQ(messages_, QStringList{ReplaceStar(GetText(1840, 1), QStringLiteral("256"))});
    EXPECT_EQ(db.ParserCount, 256);
}

TEST_F(ImportObjectsTest, AParseTemplateOfTheSameIdIsReplacedWithThePairedForm)
{
    MakePairedDatabases(
        [] {
            DatabaseDef& db = Model().DatabaseNow;
            AddEntry(db.Parsers, db.ParserCount, 12, QStringLiteral("Orders"), 1);
        },
        [] {
            DatabaseDef& db = Model().DatabaseNow;
            AddEntry(db.Parsers, db.ParserCount, 12, QStringLiteral("Old orders"), 7);
        });
    choice_ = 1;
    EXPECT_TRUE(ImportParseTemplates(source_, 12));
    const DatabaseDef& db = Model().DatabaseNow;
    ASSERT_EQ(db.ParserCount, 1);
    EXPECT_EQ(GetPar(db.Parsers[0], QStringLiteral("name")), QStringLiteral("Orders"));
    // The source entry names form 1; the stored one must name its partner 7, even when it replaces
    // an entry.
    EXPECT_EQ(GetParLong(db.Parsers[0], QStringLiteral("form_id")), 7);
    EXPECT_EQ(prompts_, QStringList{ReplaceStar(GetText(1841, 0), QStringLiteral("Old orders"))});
    EXPECT_EQ(ImportNow().Parsers, std::set<int32_t>{12});
}

TEST_F(ImportObjectsTest, ADefinitionAlwaysGetsANewIdAndThe257thIsTheLast)
{
    MakePairedDatabases([] {
        DatabaseDef& db = Model().DatabaseNow;
        AddEntry(db.ImExDefs, db.ImExCount, 3, QStringLiteral("CSV in"));
        db.NextImExID = 3;
    });
    DatabaseDef& db = Model().DatabaseNow;
    // NextImExID holds the last ID given, unlike NextQueryID, which holds the next free one. From
    // 10 the import moves it to 11 and uses 11, and the source's own ID 3 plays no part.
    db.NextImExID = 10;
    chosen_ = 3;
    EXPECT_TRUE(ImportExchangeDefinitions(source_, true));
    ASSERT_EQ(db.ImExCount, 1);
    EXPECT_EQ(GetParLong(db.ImExDefs[0], QStringLiteral("id")), 11);
    EXPECT_EQ(db.NextImExID, 11);
    // Just the count is raised and the slots below it stay unfilled. The next import writes
    // position 256 and brings the count to 257, and the one after that is refused.
    db.ImExCount = 256;
    EXPECT_TRUE(ImportExchangeDefinitions(source_, true));
    EXPECT_EQ(db.ImExCount, 257);
    EXPECT_TRUE(messages_.isEmpty());
    EXPECT_FALSE(ImportExchangeDefinitions(source_, true));
    EXPECT_EQ(messages_, QStringList{GetText(353, 3)});
    EXPECT_EQ(db.ImExCount, 257);
}

TEST_F(ImportObjectsTest, ATimerAlwaysGetsANewIdAndACancelledQuestionChangesNothing)
{
    // AddTimer picks an ID of its own, which is then overwritten. TimerLastID is raised along with
    // it so that it never falls below an ID in use.
    const auto addTimer = [](int32_t id, const QString& title) {
        ModelState& m = Model();
        AddTimer();
        m.Timers[static_cast<size_t>(m.TimerCount - 1)].ID = id;
        m.Timers[static_cast<size_t>(m.TimerCount - 1)].Title = title;
        m.TimerLastID = std::max(m.TimerLastID, id);
    };
    MakePairedDatabases([&] { addTimer(2, QStringLiteral("Backup")); });
    int32_t id = -1;
    chosen_ = 2;
    const int32_t last = Model().TimerLastID;
    // id works both ways: -1 asks the chooser, and on return it holds the ID the timer has here,
    // not the source's 2.
    EXPECT_TRUE(ImportTimers(source_, id));
    EXPECT_EQ(id, last + 1);
    ASSERT_EQ(Model().TimerCount, 1);
    EXPECT_EQ(Model().Timers[0].Title, QStringLiteral("Backup"));
    EXPECT_EQ(Model().Timers[0].ID, id);
    // A timer of the same ID here: a cancel keeps everything.
    Model().Timers[0].ID = 2;
    Model().Timers[0].Title = QStringLiteral("Ours");
    // -1 as the reply to the question is a cancel. Passing 2 in id skips the chooser, so the
    // question is the one place to stop.
    choice_ = -1;
    id = 2;
    EXPECT_FALSE(ImportTimers(source_, id));
    EXPECT_EQ(Model().TimerCount, 1);
    EXPECT_EQ(Model().Timers[0].Title, QStringLiteral("Ours"));
    EXPECT_EQ(prompts_, QStringList{ReplaceStar(GetText(1843, 0), QStringLiteral("Ours"))});
}

TEST_F(ImportObjectsTest, AUserFunctionOfAFreeIdKeepsItAndTheNextIdStaysTwoAbove)
{
    const auto addFunction = [](int32_t id, const QString& name) {
        ModelState& m = Model();
        AddUserFunction();
        UserFunction& f = m.UserFunctions[static_cast<size_t>(m.UserFunctionCount - 1)];
        f.ID = id;
        f.Name = name;
    };
    MakePairedDatabases([&] { addFunction(20, QStringLiteral("Greet")); },
                        [&] { addFunction(1, QStringLiteral("Ours")); });
    int32_t id = -1;
    chosen_ = 20;
    EXPECT_TRUE(ImportUserFunctions(source_, id));
    const ModelState& m = Model();
    ASSERT_EQ(m.UserFunctionCount, 2);
    EXPECT_EQ(m.UserFunctions[1].ID, 20);
    EXPECT_EQ(m.UserFunctions[1].Name, QStringLiteral("Greet"));
    // The kept ID 20 gives 20 + 2 = 22 as the next one, and the copy made below takes exactly that
    // 22.
    EXPECT_EQ(m.UserFunctionNextID, 22);
    EXPECT_EQ(id, 20);
    // Again with the first choice: the copy takes the ID the list gives.
    choice_ = 0;
    id = 20;
    EXPECT_TRUE(ImportUserFunctions(source_, id));
    EXPECT_EQ(m.UserFunctions[2].ID, 22);
    EXPECT_EQ(id, 22);
}

TEST_F(ImportObjectsTest, AllUserFunctionsAndGlobalVariablesReplaceTheLists)
{
    MakePairedDatabases(
        [] {
            ModelState& m = Model();
            AddUserFunction();
            m.UserFunctions[0].Name = QStringLiteral("Theirs");
            m.DatabaseNow.GlobalVarNames.clear();
        },
        [] {
            ModelState& m = Model();
            AddUserFunction();
            AddUserFunction();
            m.DatabaseNow.GlobalVarNames = QStringLiteral("total\r\ncount");
        });
    // Builds the working list from the two names in the text. As it starts with two entries,
    // finding it empty at the end shows that the import renewed the list and not just the text.
    PrepareGlobalVars();
    ASSERT_EQ(DatabaseLoad().GlobalVars.size(), 2u);
    EXPECT_FALSE(ImportAllUserFunctions(source_, true));
    EXPECT_EQ(Model().UserFunctionCount, 1);
    EXPECT_EQ(Model().UserFunctions[0].Name, QStringLiteral("Theirs"));
    EXPECT_EQ(ImportNow().UserFunctions.size(), 1u);
    EXPECT_FALSE(ImportGlobalVariables(source_, true));
    EXPECT_TRUE(Model().DatabaseNow.GlobalVarNames.isEmpty());
    EXPECT_TRUE(DatabaseLoad().GlobalVars.empty());
}

TEST_F(ImportObjectsTest, TheRestoreConvertsTheFormulasOfImportedAreasOnly)
{
    int32_t style = 0;
    // The return type is spelled out because a lambda would otherwise return a copy, and the
    // assignments below would be lost. An area without elements first gets one, so there is a
    // formula to refer to.
    const auto formula = [](int32_t areaID) -> QString& {
        ReportArea& area = ReportTables().Areas[static_cast<size_t>(*FindAreaIndex(areaID))];
        if (UsedElements(area) == 0) {
            AddElement(area, 0);
            area.ElementCount = 1;
        }
        return area.Elements[0].Formula;
    };
    int32_t ownArea = 0;
    MakePairedDatabases([&] { style = AddStyle(1, QStringLiteral("Theirs"), 0); },
                        [&] {
                            const int32_t own = AddStyle(7, QStringLiteral("Ours"), 0);
                            ownArea = StyleAt(*FindRSIndex(own)).AreaIDs[kRecordArea];
                            formula(ownArea) = QStringLiteral("f");
                        });
    ASSERT_TRUE(ImportReportStyles(source_, style, false, true));
    const ReportTablesState& rt = ReportTables();
    const int32_t added = rt.Styles[static_cast<size_t>(rt.StyleCount - 1)].AreaIDs[kRecordArea];
    formula(added) = QStringLiteral("f");
    QStringList seen;
    // Starts from the hooks in place, so the answers set up by SetUp go on working and just the
    // conversion is replaced.
    ImportWindowHooks win = ImportWindowCalls();
    win.ConvertImportFormula = [&](const QString& text) {
        seen << text;
        return text + QStringLiteral("'");
    };
    InstallImportWindowHooks(win);
    // The bodies 1 and 2 tell the imported formula from the own one in what the hook records.
    const auto math = [](const QString& body) {
        return QChar(8) + QStringLiteral("*math:") + body + QStringLiteral("*opt:");
    };
    formula(added) = math(QStringLiteral("1"));
    formula(ownArea) = math(QStringLiteral("2"));
    // Both formulas have the same form and both areas are in the open database, so the import mark
    // is what separates them. The hook must be called once, for the area that came with the style,
    // and the own formula stays without the added apostrophe.
    zymImportRestoreRelations();
    EXPECT_EQ(seen, QStringList{math(QStringLiteral("1"))});
    EXPECT_EQ(formula(added), math(QStringLiteral("1")) + QStringLiteral("'"));
    EXPECT_EQ(formula(ownArea), math(QStringLiteral("2")));
}

}  // namespace
