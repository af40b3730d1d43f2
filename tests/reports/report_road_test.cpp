// The whole road of a report run on a database made through the engine, saved and opened
// again: a saved query's records, a stored style, its group flags, value texts and chart.
#include "engine/database_fixture.h"
#include "record_texts.h"

#include "common/param_string.h"
#include "engine/database_builder.h"
#include "engine/element_kinds.h"
#include "engine/forms_element.h"
#include "engine/rule_sets.h"
#include "reports/chart_data.h"
#include "reports/report_run.h"
#include "session/database_session.h"
#include "support/saved_query.h"

namespace {

// Builds one form with three fields and four records, stores a query and a style over them, then
// closes the database and runs the report from what was read back. Fields, query and style refer
// to each other by ID, so IDs are what the test carries across the reopening. The run is a chain
// on shared state: collect the query's records, filter them by form, load the style, which sorts
// and groups them, then fill the charts.
class ReportRoadTest : public DatabaseTest {
protected:
    // The new element takes the slot at ElementCount, and the count is raised last, so the next
    // call gets the following slot. Records, conditions and style keys use the returned ID, not
    // the slot.
    int16_t AddField(const QString& name, bool number)
    {
        int32_t formIndex = 0;
        FormDef& form = Model().Forms[0];
        const int16_t at = form.ElementCount;
        InitFormFields(formIndex, at, kElementText);
        // Fetched anew after InitFormFields rather than through the earlier reference, so nothing
        // here depends on that reference still being valid.
        ElementDef& e = Model().Forms[0].Elements[static_cast<size_t>(at)];
        e.Name = name;
        if (number)
            SetPar(e.Params, QStringLiteral("ttype"), QStringLiteral("5"));
        ++Model().Forms[0].ElementCount;
        return static_cast<int16_t>(e.ID);
    }
};

TEST_F(ReportRoadTest, ASavedQueryRunsThroughAStoredStyle)
{
    const QString path = NewDatabase();
    const int32_t formID = Model().Forms[0].ID;
    const int32_t name = AddField(QStringLiteral("Customer"), false);
    const int32_t region = AddField(QStringLiteral("Region"), false);
    const int32_t amount = AddField(QStringLiteral("Amount"), true);
    const int32_t folder = AddFolder(kTopRootID, QStringLiteral("Orders"));
    const std::vector<int32_t> ids = AddRecords(folder, formID,
                                                {{{name, "Cy"}, {region, "North"}, {amount, "30"}},
                                                 {{name, "Ann"}, {region, "North"}, {amount, "10"}},
                                                 {{name, "Zed"}, {region, "South"}, {amount, "0"}},
                                                 {{name, "Bob"}, {region, "South"}, {amount, "20"}}});
    // Of the amounts 30, 10, 0 and 20 this drops just Zed's 0. Ann's 10 equals the value and still
    // passes, so the bound is inclusive.
    RuleCondition positive;
    positive.FieldID = amount;
    positive.Operator = 1;
    positive.Value = QStringLiteral("10");
    const int32_t queryID =
        AddSavedQuery(977, QStringLiteral("Paid orders"), formID, folder, positive, {name}).ID;

    const int32_t style = CreateRS(formID, QStringLiteral("By region"));
    ReportTablesState& rt = ReportTables();
    const auto area = [&](int role) -> ReportArea& {
        return rt.Areas[static_cast<size_t>(
            *FindAreaIndex(rt.Styles[static_cast<size_t>(style)].AreaIDs[static_cast<size_t>(role)]))];
    };
    const auto add = [&](ReportArea& a, int16_t kind,
                         std::initializer_list<std::pair<const char*, QString>> keys) {
        // AddElement prepares the slot, but the count is raised here; otherwise the next element
        // would land in the same slot.
        AddElement(a, a.ElementCount);
        ReportElement& e = a.Elements[static_cast<size_t>(a.ElementCount++)];
        e.Kind = kind;
        for (const auto& [k, v] : keys)
            SetPar(e.Pars, QString::fromLatin1(k), v);
    };
    add(area(kRecordArea), kReportField, {{"field", QString::number(name)}});
    add(area(kRecordArea), kReportField, {{"field", QString::number(amount)}});
    add(area(kSummaryArea), kReportChart,
        {{"chart_arg", QString::number(region)}, {"chart_val0", QString::number(amount)}});
    add(area(kTitleArea), kReportField, {{"field", QString::number(name)}});
    QString& pars = rt.Styles[static_cast<size_t>(style)].Pars;
    SetPar(pars, QStringLiteral("group_by"), QString::number(region));
    SetPar(pars, QStringLiteral("sort_on"), QStringLiteral("1"));
    // The list starts with the form's ID, then the sort fields. Region comes first so that records
    // of one group stand together; name orders them within it.
    SetPar(pars, QStringLiteral("sort"), QStringLiteral("%1;%2;%3").arg(formID).arg(region).arg(name));
    // The index in style belongs to the tables before the reset, so the ID is kept and turned into
    // an index again after opening.
    const int32_t styleID = rt.Styles[static_cast<size_t>(style)].ID;
    ASSERT_TRUE(SaveDB());
    ASSERT_TRUE(CloseDB());
    ResetDatabaseWorld();
    LoadEnglishTexts();
    SessionCalls().PrepareWorkMode = [](bool) { Globals().NoDatabase = false; };
    ASSERT_TRUE(OpenDatabase(path, true, QString(), QString()));

    const std::optional<int32_t> index = FindRSIndex(styleID);
    ASSERT_TRUE(index.has_value());
    RecordData context;
    CollectReportRecords(QStringLiteral("10 Q %1").arg(queryID), context);
    EXPECT_EQ(ReportRun().ReportRecordCount, 3);
    FilterReportRecords(formID);
    ASSERT_TRUE(LoadCurrentRS(*index));
    FillReportCharts(false);
    const ReportRunState& run = ReportRun().Run;
    ASSERT_EQ(run.RecordCount, 3);
    // North: Ann, Cy; South: Bob.
    EXPECT_EQ(std::vector<int32_t>(run.RecordIDs.begin(), run.RecordIDs.begin() + 3),
              (std::vector<int32_t>{ids[1], ids[0], ids[3]}));
    // Ann opens the North group (2) and Cy closes it (4); Bob is alone in South, so his record
    // does both: 2 + 4 = 6.
    EXPECT_EQ(run.GroupFlags, (std::vector<int32_t>{2, 4, 6}));
    EXPECT_EQ(TextsOf(0), (std::vector<QString>{"Ann", "10", ""}));
    EXPECT_EQ(TextsOf(2), (std::vector<QString>{"Bob", "20", ""}));
    EXPECT_EQ(run.AreaTexts[kTitleArea], (std::vector<QString>{"Ann", ""}));
    ASSERT_EQ(ChartData().ChartsInRun, 1);
    const ReportChart& chart = ChartData().Charts[0];
    // One point per record in sorted order, not one per region: Ann's North 10, Cy's North 30,
    // Bob's South 20. That is why point 1 holds 30 and not the sum 40.
    ASSERT_EQ(chart.PointCount(), 3);
    EXPECT_EQ(chart.Points()[1].Argument, QStringLiteral("North"));
    EXPECT_EQ(chart.Points()[1].Values[0], 30);
    EXPECT_EQ(chart.Points()[2].Argument, QStringLiteral("South"));
}

}  // namespace
