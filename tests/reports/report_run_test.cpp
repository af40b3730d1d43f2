// Collecting the records of a report run, keeping those of the style's form, and loading the
// style into the run.
#include "report_fixture.h"

#include "actions/action_context.h"
#include "common/sort_tables.h"

namespace {

using ReportRunTest = ReportTest;

// Checks the two record lists behind a report: the collected one, filled record by record or from
// a context string, and the run's own, which filtering derives from it for one form. Loading a
// style then sorts the run's list if asked, copies the style and its areas, and numbers the
// elements with colour rules. The state is shared, so tests that collect directly clear it first.
// The run's arrays can be longer than its count, so just the counted part is compared here.
std::vector<int32_t> RunIDs()
{
    const ReportRunState& run = ReportRun().Run;
    return std::vector<int32_t>(run.RecordIDs.begin(), run.RecordIDs.begin() + run.RecordCount);
}

// The same ID is added over and over, and each addition counts: duplicates are not merged. Five
// additions go past the limit, yet one message appears, and clearing the collection arms the
// message again.
TEST_F(ReportRunTest, PastTheLimitTheRecordsAreLeftOutWithOneMessage)
{
    const int32_t id = Orders({{{kName, "Ann"}}})[0];
    ClearReportRecords();
    for (int32_t i = 0; i < kMaxReportRecords + 5; ++i)
        AddReportRecord(id);
    EXPECT_EQ(ReportRun().ReportRecordCount, kMaxReportRecords);
    ASSERT_EQ(messages_.size(), 1);
    EXPECT_TRUE(messages_[0].contains(QStringLiteral("200000"))) << messages_[0].toStdString();
    // The collected arrays kept room ahead, not one slot per record.
    EXPECT_GE(ReportRun().ReportRecordIDs.size(), static_cast<size_t>(kMaxReportRecords));
    // A new collection tells it again.
    ClearReportRecords();
    EXPECT_EQ(ReportRun().ReportRecordCount, 0);
    EXPECT_EQ(ReportRun().ReportRecordIDs.size(), 11u);
    for (int32_t i = 0; i < kMaxReportRecords + 1; ++i)
        AddReportRecord(id);
    EXPECT_EQ(messages_.size(), 2);
}

TEST_F(ReportRunTest, ARecordTheUserMayNotSeeLeavesNoGap)
{
    // The middle record carries its own levels, with a 0 at kFieldGroupLevelBase - 1, which hides
    // it from the test's user. Cy must then move up to position 1, without any message.
    const std::vector<int32_t> ids =
        Orders({{{kName, "Ann"}},
                {{kName, "Hidden"}, {kFieldOwnLevels, "1"}, {kFieldGroupLevelBase - 1, "0"}},
                {{kName, "Cy"}}});
    ClearReportRecords();
    for (const int32_t id : ids)
        AddReportRecord(id);
    const ReportRunModule& m = ReportRun();
    ASSERT_EQ(m.ReportRecordCount, 2);
    EXPECT_EQ(m.ReportRecordIDs[0], ids[0]);
    EXPECT_EQ(m.ReportRecordIDs[1], ids[2]);
    EXPECT_TRUE(messages_.isEmpty());
    // A record that does not exist is left out too.
    AddReportRecord(987654);
    EXPECT_EQ(m.ReportRecordCount, 2);
}

TEST_F(ReportRunTest, TheRunKeepsTheRecordsOfItsFormInCollectedOrder)
{
    const std::vector<int32_t> a = Orders({{{kName, "a1"}}, {{kName, "a2"}}}, 11);
    const std::vector<int32_t> b = Orders({{{kName, "b1"}}, {{kName, "b2"}}, {{kName, "b3"}}}, kOrdersForm);
    const std::vector<int32_t> c = Orders({{{kName, "c1"}}}, kItemsForm);
    const int32_t hidden =
        Orders({{{kName, "Hidden"}, {kFieldOwnLevels, "1"}, {kFieldGroupLevelBase - 1, "0"}}})[0];
    // Eight IDs go in with the three forms mixed. The hidden record and the unknown 424242 fall
    // out, leaving 6; of those the orders form owns b[2], b[0] and b[1], in that order and not in
    // order of creation.
    const std::vector<int32_t> order = {b[2], a[0], c[0], hidden, b[0], a[1], 424242, b[1]};
    QStringList set;
    for (const int32_t id : order)
        set << QString::number(id);
    // The context string names a variable, so the ID list has to be in the run's context before
    // collecting starts.
    SetVariable(ReportRun().Run.ReportContext, QStringLiteral("chosen"), set.join(QLatin1Char(' ')));
    RecordData context;
    CollectReportRecords(QStringLiteral("5 - chosen"), context);
    EXPECT_EQ(ReportRun().ReportRecordCount, 6);
    FilterReportRecords(kOrdersForm);
    EXPECT_EQ(RunIDs(), (std::vector<int32_t>{b[2], b[0], b[1]}));
    // The collected count stays; the run's count is that of the chosen form.
    EXPECT_EQ(ReportRun().ReportRecordCount, 6);
    EXPECT_EQ(ReportRun().Run.RecordCount, 3);
    // Three records and one spare slot: the arrays are sized to the count plus one.
    EXPECT_EQ(ReportRun().Run.RecordIDs.size(), 4u);
    EXPECT_EQ(ReportRun().Run.ColumnFirstRecord.size(), 4u);
    // Filtered again for another form without collecting anew.
    FilterReportRecords(11);
    // Filtering starts from the collected list each time, not from the previous result, which held
    // no record of form 11.
    EXPECT_EQ(RunIDs(), a);
    ClearReportRecords();
    FilterReportRecords(kOrdersForm);
    EXPECT_EQ(ReportRun().Run.RecordCount, 0);
}

TEST_F(ReportRunTest, TheStyleSortsTheRecordsOnlyWhenItsSortIsOn)
{
    const std::vector<int32_t> ids = Orders({{{kName, "Cy"}}, {{kName, "Ann"}}, {{kName, "Bob"}}});
    SetStyleKey("sort", QStringLiteral("7;1"));
    struct Case {
        const char* sortOn;
        std::vector<int32_t> order;
    };
    const Case cases[] = {
        {nullptr, ids},
        {"0", ids},
        {"1", {ids[1], ids[2], ids[0]}},
    };
    // The order of the cases matters: the absent key is tried first, because once set, sort_on
    // stays in the style for the later passes.
    for (const Case& c : cases) {
        if (c.sortOn)
            SetStyleKey("sort_on", QString::fromLatin1(c.sortOn));
        // Collecting afresh gives each case the unsorted order to start from. The style is loaded
        // after filtering, since loading is what sorts the run's records.
        ClearReportRecords();
        for (const int32_t id : ids)
            AddReportRecord(id);
        FilterReportRecords(kOrdersForm);
        ASSERT_TRUE(LoadCurrentRS(style_));
        EXPECT_EQ(RunIDs(), c.order) << (c.sortOn ? c.sortOn : "absent");
    }
}

TEST_F(ReportRunTest, ElementsWithColourRulesAreNumberedPerArea)
{
    const int a = AddTo(kRecordArea, kReportField, {{"cr_1_n", "0"}});
    const int b = AddTo(kRecordArea, kReportField, {{"cr_1_n", "2"}});
    const int c = AddTo(kRecordArea, kReportText, {});
    const int d = AddTo(kRecordArea, kReportField, {{"cr_1_n", "1"}});
    const int f = AddTo(kPageHeader, kReportField, {{"cr_1_n", "1"}});
    ASSERT_TRUE(LoadCurrentRS(style_));
    const ReportRunModule& m = ReportRun();
    const ReportArea& area = m.CurrentAreas[kRecordArea];
    const SortedIdSet& rules = m.Run.AreaRuleSets[kRecordArea];
    // A rule count of 0 is treated like a missing key, so a and c are not found (-1). The others
    // are numbered in element order without gaps: b gets 0 and d gets 1. The page header starts
    // again from 0.
    const std::vector<std::pair<int, int32_t>> want = {{a, -1}, {b, 0}, {c, -1}, {d, 1}};
    for (const auto& [index, value] : want)
        EXPECT_EQ(SortedIdSetFind(rules, area.Elements[static_cast<size_t>(index)].ID, false), value)
            << index;
    EXPECT_EQ(SortedIdSetFind(m.Run.AreaRuleSets[kPageHeader],
                              m.CurrentAreas[kPageHeader].Elements[static_cast<size_t>(f)].ID, false),
              0);
}

TEST_F(ReportRunTest, LoadingCopiesTheStyleAndAppliesItsPrinterSetup)
{
    SetStyleKey("prn_name", QStringLiteral("Office"));
    const int32_t footer = Style().AreaIDs[kPageFooter];
    DeleteArea(footer);
    StyleArea(kTitleArea).Name = QStringLiteral("Title of the run");
    ASSERT_TRUE(LoadCurrentRS(style_));
    const ReportRunModule& m = ReportRun();
    // A deleted area: the role is absent from the run, the table's style keeps its ID.
    EXPECT_FALSE(HasRunArea(kPageFooter));
    // The missing area is marked with -1 in the run's copy alone; loading does not repair or alter
    // the stored style.
    EXPECT_EQ(m.CurrentStyle.AreaIDs[kPageFooter], -1);
    EXPECT_EQ(Style().AreaIDs[kPageFooter], footer);
    EXPECT_TRUE(HasRunArea(kRecordArea));
    EXPECT_EQ(m.CurrentAreas[kTitleArea].Name, QStringLiteral("Title of the run"));
    ASSERT_EQ(applied_.size(), 1);
    EXPECT_EQ(GetPar(applied_[0], QStringLiteral("prn_name")), QStringLiteral("Office"));
    // The run works on its copies.
    StyleArea(kTitleArea).Name = QStringLiteral("Changed");
    EXPECT_EQ(m.CurrentAreas[kTitleArea].Name, QStringLiteral("Title of the run"));

    // A style index not in use loads a run of no areas.
    EXPECT_FALSE(LoadCurrentRS(5));
    EXPECT_FALSE(LoadCurrentRS(-1));
    for (int r = 0; r < kAreaRoles; ++r)
        EXPECT_FALSE(HasRunArea(r)) << r;
}

TEST_F(ReportRunTest, WithoutThePrinterSetupTheRunGoesOn)
{
    // Removes the hook that notes applied setups in applied_, so the list stays empty while the
    // run still gets its record.
    ResetReportRunHooks();
    const std::vector<int32_t> ids = Orders({{{kName, "Ann"}}});
    Run(ids);
    EXPECT_EQ(ReportRun().Run.RecordCount, 1);
    EXPECT_TRUE(applied_.isEmpty());
}

}  // namespace
