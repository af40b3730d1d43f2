// The data step of a run: group flags, value texts and the points of the charts.
#include "report_fixture.h"
#include "formula/formula_test_host.h"

#include "data/field_text.h"
#include "data/formula_host.h"
#include "engine/records/math_value.h"
#include "engine/model/rule_sets.h"
#include "data/output_template.h"
#include "formula/formula_check.h"
#include "reports/reports_install.h"
#include "support/qt_printers.h"

namespace {

using ChartDataTest = ReportTest;

// The value holds the source text together with its compiled form, and both are made from the same
// string. AddTo takes it as its last argument, apart from the element's keys.
QString Formula(const char* text)
{
    CompiledFormula compiled;
    CheckFormula(QString::fromLatin1(text), compiled);
    return MakeMathValue(QString::fromLatin1(text), compiled);
}

// A stored-file description, as attaching a file leaves it in a field.
QString StoredFile(int32_t id)
{
    // SetPar builds the description up inside one string, so a whole stored file travels as plain
    // text. That is why a test can put the same text into a field of another kind.
    QString pars;
    SetPar(pars, QStringLiteral("file_id"), QString::number(id));
    SetPar(pars, QStringLiteral("file_addedfrom"), QStringLiteral("/home/ann/photo.jpg"));
    return pars;
}

// The group marks depend on the order in which the records reach the run: neighbouring records
// with equal values form a group. The test reads the run's flags directly, without asking for a
// record's texts.
TEST_F(ChartDataTest, GroupFlagsMarkTheFirstAndLastRecordOfEachGroup)
{
    struct Case {
        std::vector<const char*> groups;
        // Null stands for no grouping. It is written to the style as an empty value below.
        const char* groupBy;
        std::vector<int32_t> flags;
        // Record indexes counted from zero: in A A A B B the last group runs from 3 to 4. The pair
        // bounds a group only when there are records and a grouping, since an empty run gives -1
        // and 0 and three ungrouped records give 2 and 0.
        int32_t lastStart, lastEnd;
    };
    // In the expected flags 2 marks a group's first record, 4 its last and 1 a record in between.
    // A group of one is first and last at once, so it gets 2 + 4 = 6. Without grouping the flags
    // are 0, but there is still one for each record.
    const Case cases[] = {
        {{"A", "A", "B"}, "2", {2, 4, 6}, 2, 2},
        {{"A"}, "2", {6}, 0, 0},
        {{"A", "A", "A", "B", "B"}, "2", {2, 1, 4, 2, 4}, 3, 4},
        {{"a", "A"}, "2", {6, 6}, 1, 1},  // letter case counts
        {{"A", "A", "B"}, nullptr, {0, 0, 0}, 2, 0},
        // A field that is not on the form: one group.
        {{"A", "B", "C"}, "77", {2, 1, 4}, 0, 2},
        {{}, "2", {}, -1, 0},
    };
    for (const Case& c : cases) {
        std::vector<std::vector<std::pair<int32_t, QString>>> rows;
        for (const char* g : c.groups)
            rows.push_back({{kGroup, QString::fromLatin1(g)}});
        // The style lives on from one case to the next, so the key is written even when there is
        // no grouping. Otherwise the case with null would still group by the field of the case
        // before it.
        SetStyleKey("group_by", c.groupBy ? QString::fromLatin1(c.groupBy) : QString());
        Run(Orders(rows));
        const ReportRunState& run = ReportRun().Run;
        EXPECT_EQ(run.GroupFlags, c.flags) << c.groups.size() << (c.groupBy ? c.groupBy : "-");
        EXPECT_EQ(run.LastGroupStart, c.lastStart) << c.groups.size();
        EXPECT_EQ(run.LastGroupEnd, c.lastEnd) << c.groups.size();
    }
}

// Texts are kept by value element, not by element index. The label and the image take no slot, so
// the eleven elements here give nine values, and one empty slot closes the list. The field with
// source record 999999, for instance, is text 5 although it is element 6.
TEST_F(ChartDataTest, ValueTextsOfTheRecordAreaComeWhenFirstAskedFor)
{
    TestHost().FillTemplate = FillTemplateForCurrentRecord;
    // This record is stored but never added to the run. Its name can reach a text only through an
    // element that names it as its source record.
    const int32_t other = Orders({{{kName, "Other record"}}})[0];
    AddTo(kRecordArea, kReportText, {{"text", "Label"}});
    AddTo(kRecordArea, kReportField, {{"field", "1"}});
    AddTo(kRecordArea, kReportFormula, {}, Formula("2+3"));
    AddTo(kRecordArea, kReportSpecial, {{"spec", "2"}});
    // The template is filled for the printed record, not for the element's source record.
    AddTo(kRecordArea, kReportSpecial,
          {{"spec", "14"},
           {"specvar", "Dear [Name]"},
           {"rec_source", "1"},
           {"rec_source_id", QString::number(other)}});
    AddTo(kRecordArea, kReportField,
          {{"field", "1"}, {"rec_source", "1"}, {"rec_source_id", QString::number(other)}});
    AddTo(kRecordArea, kReportField, {{"field", "1"}, {"rec_source", "1"}, {"rec_source_id", "999999"}});
    // A source of 0.5 does not fall back to the printed record: the expected text in slot 6 is
    // empty, not Ann.
    AddTo(kRecordArea, kReportField, {{"field", "1"}, {"rec_source", "0.5"}});
    AddTo(kRecordArea, kReportField, {{"field", "5"}});
    AddTo(kRecordArea, kReportImage, {});
    // Here the source record comes from a variable: rec_source_var names it, and its value is the
    // record's id written as text. The variable is set before the charts are filled, and its
    // record's name is expected in slot 8.
    AddTo(kRecordArea, kReportField, {{"field", "1"}, {"rec_source", "2"}, {"rec_source_var", "picked"}});
    SetVariable(ReportRun().Run.ReportContext, QStringLiteral("picked"), QString::number(other));

    const std::vector<int32_t> ids =
        Orders({{{kName, "Ann"}, {kNotes, QStringLiteral("plain") + QChar(8) + "{\\rtf1 Ann}"}},
                {{kName, "Bob"}, {kNotes, "no rich text"}}});
    // The run is built step by step here, because the state between filling the charts and the
    // first request for a text has to be seen. The records are in place before the style is
    // loaded, and the style before the charts are filled.
    ClearReportRecords();
    for (const int32_t id : ids)
        AddReportRecord(id);
    FilterReportRecords(kOrdersForm);
    ASSERT_TRUE(LoadCurrentRS(style_));
    EXPECT_EQ(CountValueElements(ReportRun().CurrentAreas[kRecordArea]), 9);
    FillReportCharts(false);
    const ReportRunState& run = ReportRun().Run;
    // Filling the charts sizes the ready marks to one for each record but computes no record's
    // texts. The first request for a record then sets its mark alone, so record 1 is still 0 after
    // record 0 has been read.
    EXPECT_EQ(run.RecordTextsReady, (std::vector<uint8_t>{0, 0}));
    const std::vector<QString> ann = {
        "Ann",          "5", "", "Dear Ann", "Other record", "Incorrect Record", "", "{\\rtf1 Ann}",
        "Other record", ""};
    // The slots follow the order of the elements. The template gives Dear Ann although its element
    // names the other record as source, while the field element after it does show the other
    // record.
    EXPECT_EQ(TextsOf(0), ann);
    EXPECT_EQ(run.RecordTextsReady, (std::vector<uint8_t>{1, 0}));
    EXPECT_EQ(RecordTextsOf(1)[0], QStringLiteral("Bob"));
    EXPECT_EQ(RecordTextsOf(1)[7], QString());  // a rich-text value without character 8
    EXPECT_EQ(RecordTextsOf(1).size(), 10u);
    // A record once computed keeps its texts for the run.
    RecordData bob;
    // The stored record is changed behind the run's back, after its texts were computed. If the
    // texts were read again from the store, the next check would see Robert.
    neLoadZqRec(ids[1], bob, false, true);
    PutFieldData(bob, kName, QStringLiteral("Robert"), -1);
    bob.Changed = true;
    SaveRecEl(bob, -1);
    EXPECT_EQ(RecordTextsOf(1)[0], QStringLiteral("Bob"));
    // Beyond the run: one empty slot.
    EXPECT_EQ(TextsOf(2), std::vector<QString>(1));
    // An index below the first record is answered like one past the last: a list holding one empty
    // text, not an empty list, so reading its first entry stays valid.
    EXPECT_EQ(TextsOf(-1), std::vector<QString>(1));
}

// The amounts are 5 and 9 in group g, 2 in h, then 4 and 1 in i. The last record of g therefore
// shows 14 for 2 records, and the summary 5 + 9 + 2 + 4 + 1 = 21 for 5.
TEST_F(ChartDataTest, GroupAndReportCalculationsSeeTheRecordsOfTheRun)
{
    InstallFormulaHost();
    InstallReportServices();
    SetStyleKey("group_by", QString::number(kGroup));
    SetStyleKey("formid", QString::number(kOrdersForm));
    AddTo(kRecordArea, kReportFormula, {}, Formula("GroupCalc(3, 0)"));
    AddTo(kRecordArea, kReportFormula, {}, Formula("GroupCount()"));
    AddTo(kSummaryArea, kReportFormula, {}, Formula("ReportCalc(3, 0)"));
    AddTo(kSummaryArea, kReportFormula, {}, Formula("ReportCount()"));
    // A record of another form is not the report's.
    Orders({{{kName, "Item"}}}, kItemsForm);
    Run(Orders({{{kName, "Ann"}, {kGroup, "g"}, {kAmount, "5"}},
                {{kName, "Bob"}, {kGroup, "g"}, {kAmount, "9"}},
                {{kName, "Cy"}, {kGroup, "h"}, {kAmount, "2"}},
                {{kName, "Di"}, {kGroup, "i"}, {kAmount, "4"}},
                {{kName, "Ed"}, {kGroup, "i"}, {kAmount, "1"}}}));
    // The value of a group's last record holds its group's sum; a group's first record sees
    // no group yet. Texts are asked for out of order, as pages drawn out of order ask.
    struct Case {
        int32_t record;
        const char* sum;
        const char* count;
    };
    // Record 3 opens group i and is asked for first, so it must give 0 although its group's end
    // lies ahead. Record 2 is the whole of group h: being also the last, it already shows its sum
    // of 2 and its count of 1. The third text is the closing empty slot.
    for (const Case& c : {Case{3, "0", "0"}, Case{1, "14", "2"}, Case{2, "2", "1"}, Case{4, "5", "2"}})
        EXPECT_EQ(TextsOf(c.record), (std::vector<QString>{c.sum, c.count, ""})) << c.record;
    // The summary sees the whole report, and the last group.
    EXPECT_EQ(ReportRun().Run.AreaTexts[kSummaryArea], (std::vector<QString>{"21", "5", ""}));
}

// Passing true to Run leaves the record texts out while the rest of the run is still filled. The
// slots stay, one for the field and one to close the list, so the lists keep their length with
// empty texts.
TEST_F(ChartDataTest, SkippedRecordTextsLeaveChartsAndFlagsFilled)
{
    AddTo(kRecordArea, kReportField, {{"field", "1"}});
    AddTo(kPageHeader, kReportChart, {{"chart_arg", "1"}, {"chart_val0", "3"}});
    AddTo(kPageHeader, kReportField, {{"field", "1"}});
    SetStyleKey("group_by", QStringLiteral("2"));
    Run(Orders({{{kName, "Ann"}, {kGroup, "x"}, {kAmount, "4"}},
                {{kName, "Bob"}, {kGroup, "y"}, {kAmount, "6"}}}),
        true);
    EXPECT_EQ(TextsOf(0), (std::vector<QString>{"", ""}));
    EXPECT_EQ(TextsOf(1), (std::vector<QString>{"", ""}));
    // The groups x and y have one record each, so both flags are 2 + 4.
    EXPECT_EQ(ReportRun().Run.GroupFlags, (std::vector<int32_t>{6, 6}));
    ASSERT_EQ(ChartData().ChartsInRun, 1);
    EXPECT_EQ(ChartData().Charts[0].PointCount(), 2);
    // Areas 1 to 5 still get their texts, from the first record.
    EXPECT_EQ(ReportRun().Run.AreaTexts[kPageHeader], (std::vector<QString>{"Ann", ""}));
}

// A rule's colours travel inside the value text, behind a mark made of character 7, the letters
// col and character 7 again. The two numbers follow in the order of the keys, cola0 and then
// colb0, with a blank between them. A record that does not meet the rule gets its bare text.
TEST_F(ChartDataTest, ColourRulesAddTheirColoursToTheValueText)
{
    RuleSet list;
    list.ID = -1;
    list.FormID = kOrdersForm;
    // The condition in use sits at index 1, and index 0 keeps its defaults. Count is therefore 2
    // for a single condition.
    list.Count = 2;
    list.Conditions.resize(3);
    list.Conditions[1].FieldID = kName;
    list.Conditions[1].Operator = 3;
    list.Conditions[1].Value = QStringLiteral("1Ann");
    AddTo(kRecordArea, kReportField,
          {{"field", "1"},
           {"cr_1_n", "1"},
           {"cr_1_rule0", ConditionsToString(list)},
           {"cr_1_cola0", "255"},
           {"cr_1_colb0", "16711680"}});
    AddTo(kRecordArea, kReportField,
          {{"field", "1"},
           {"rec_source", "1"},
           {"rec_source_id", "999999"},
           {"cr_1_n", "1"},
           {"cr_1_rule0", ConditionsToString(list)}});
    Run(Orders({{{kName, "Ann"}}, {{kName, "Bob"}}}));
    EXPECT_EQ(RecordTextsOf(0)[0], QStringLiteral("Ann") + QChar(7) + "col" + QChar(7) + "255 16711680");
    EXPECT_EQ(RecordTextsOf(1)[0], QStringLiteral("Bob"));
    // A missing source record has no colours.
    EXPECT_EQ(RecordTextsOf(0)[1], QStringLiteral("Incorrect Record"));
}

TEST_F(ChartDataTest, OnlyImageAndFileFieldsPassAStoredFileOn)
{
    const QString file = StoredFile(42);
    AddTo(kRecordArea, kReportField, {{"field", "4"}});  // image field
    AddTo(kRecordArea, kReportField, {{"field", "6"}});  // file field
    AddTo(kRecordArea, kReportField, {{"field", "9"}});  // text field
    const std::vector<int32_t> ids = Orders({{{kPhoto, file}, {kFile, file}, {kCode, file}}});
    Run(ids);
    const std::vector<QString> texts = TextsOf(0);
    EXPECT_EQ(texts[0], file);
    EXPECT_EQ(texts[1], file);
    // In a text field the same text is the field's text, and its element shows no file.
    RecordData record;
    // The expected text is computed from the stored record with the element's own parameters, so
    // this check holds the element to the field's normal text and does not depend on how that text
    // is formatted.
    neLoadZqRec(ids[0], record, false, false);
    EXPECT_EQ(texts[2],
              GetFieldText(record, kCode, false, false, ReportRun().CurrentAreas[0].Elements[2].Pars));
    const ReportArea& area = ReportRun().CurrentAreas[kRecordArea];
    EXPECT_TRUE(IsStoredFileField(area.Elements[0], area.FormID));
    EXPECT_TRUE(IsStoredFileField(area.Elements[1], area.FormID));
    EXPECT_FALSE(IsStoredFileField(area.Elements[2], area.FormID));
}

// Series are packed: values that name no usable field are dropped and the rest move up. chart_sort
// names a value key by its number, while ocx_sort holds the packed slot, or -1 when that value is
// not in use.
TEST_F(ChartDataTest, ChartsGetNumbersSeriesSlotsAndSortSlots)
{
    struct Case {
        Keys keys;
        int series;
        const char* sortSlot;
    };
    // In the fifth case -4 is dropped, so chart_val3 becomes slot 0 and a sort by 3 turns into 0.
    // A missing chart_sort counts as 0, which gives -1 in the first case, where chart_val0 is
    // empty. In the last case 2147483648 is one more than a 32-bit signed integer can hold; the
    // chart keeps its number and its point but has no series.
    const Case cases[] = {
        {{{"chart_val0", ""}, {"chart_val1", "3"}}, 1, "-1"},
        {{{"chart_val0", "3"}, {"chart_val1", "1"}, {"chart_sort", "1"}}, 2, "1"},
        {{{"chart_val0", "3"}, {"chart_val2", "1"}}, 2, "0"},
        {{{"chart_val1", "3"}, {"chart_sort", "3"}}, 1, "-1"},
        {{{"chart_val0", "-4"}, {"chart_val3", "3"}, {"chart_sort", "3"}}, 1, "0"},
        {{{"chart_val0", "garbage"}, {"chart_val1", "2147483648"}}, 0, "-1"},
    };
    std::vector<int> indexes;
    for (const Case& c : cases) {
        Keys keys = c.keys;
        keys.emplace_back("chart_arg", QStringLiteral("1"));
        indexes.push_back(AddTo(kSummaryArea, kReportChart, keys));
    }
    // Not numbered: an argument that is not on the form, and a chart of the record area.
    const int stray = AddTo(kSummaryArea, kReportChart, {{"chart_arg", "77"}, {"chart_val0", "3"}});
    const int inRecords = AddTo(kRecordArea, kReportChart, {{"chart_arg", "1"}, {"chart_val0", "3"}});
    AddTo(kRecordArea, kReportField, {{"field", "1"}});
    Run(Orders({{{kName, "Ann"}, {kAmount, "4"}}}));
    for (size_t i = 0; i < std::size(cases); ++i) {
        // The stored number counts from 1, while the list of charts counts from 0: chart number 1
        // is Charts[0].
        EXPECT_EQ(ChartKey("ocx_index", kSummaryArea, indexes[i]), QString::number(i + 1)) << i;
        EXPECT_EQ(ChartKey("ocx_sort", kSummaryArea, indexes[i]), QString::fromLatin1(cases[i].sortSlot))
            << i;
        EXPECT_EQ(ChartData().Charts[i].SeriesCount(), cases[i].series) << i;
        EXPECT_EQ(ChartData().Charts[i].PointCount(), 1) << i;
    }
    EXPECT_EQ(ChartKey("ocx_index", kSummaryArea, stray), QString());
    // The key is made of the name, the area's id, an underscore and the element's index. The id
    // comes from the run's current style.
    EXPECT_TRUE(ChartData().ReportChartPars.contains(
        QStringLiteral("ocx_index") + QString::number(ReportRun().CurrentStyle.AreaIDs[kSummaryArea]) +
        QStringLiteral("_") + QString::number(stray)));
    EXPECT_FALSE(ChartData().ReportChartPars.contains(
        QStringLiteral("ocx_index") + QString::number(ReportRun().CurrentStyle.AreaIDs[kRecordArea]) +
        QStringLiteral("_") + QString::number(inRecords)));
    EXPECT_EQ(ChartData().ChartsInRun, static_cast<int32_t>(std::size(cases)));
}

TEST_F(ChartDataTest, PointsAreTheRecordsValuesAndPiesSkipThoseOfNoValue)
{
    // A bar chart of the amounts by name, a pie of the same, a count of records by group.
    AddTo(kPageFooter, kReportChart, {{"chart_arg", "1"}, {"chart_val0", "3"}});
    QString pie;
    // The chart's look is a parameter string of its own and goes in as the last argument of AddTo.
    // The keys say only where argument and values come from, which is why the bars and the pie can
    // share them.
    SetPar(pie, QStringLiteral("type"), QStringLiteral("pie"));
    SetPar(pie, QStringLiteral("cd_type"), QStringLiteral("4"));
    AddTo(kPageFooter, kReportChart, {{"chart_arg", "1"}, {"chart_val0", "3"}}, pie);
    AddTo(kPageFooter, kReportChart, {{"chart_arg", "2"}, {"chart_val0", "1"}});
    Run(Orders({{{kName, "Ann"}, {kGroup, "g"}, {kAmount, "5"}},
                {{kName, "Bob"}, {kGroup, "g"}, {kAmount, "0"}},
                {{kName, "Cy"}, {kGroup, "h"}, {kAmount, "-2"}},
                {{kName, "Di"}, {kGroup, "h"}, {kAmount, "7"}}}));
    ASSERT_EQ(ChartData().ChartsInRun, 3);
    const ReportChart& bars = ChartData().Charts[0];
    const ReportChart& pies = ChartData().Charts[1];
    const ReportChart& counts = ChartData().Charts[2];
    EXPECT_EQ(bars.PointCount(), 4);
    EXPECT_TRUE(bars.Complete());
    // Of 5, 0, -2 and 7 the pie keeps the two above zero. Its points close up, so point 1 is Di,
    // the fourth record: a point's index in a pie is not a record index.
    ASSERT_EQ(pies.PointCount(), 2);
    EXPECT_EQ(pies.Points()[0].Argument, QStringLiteral("Ann"));
    EXPECT_EQ(pies.Points()[0].Values[0], 5);
    EXPECT_EQ(pies.Points()[1].Argument, QStringLiteral("Di"));
    EXPECT_EQ(pies.Points()[1].Values[0], 7);
    EXPECT_EQ(bars.Points()[2].Values[0], -2);
    // A series of a field that is not a number counts the records.
    ASSERT_EQ(counts.PointCount(), 4);
    EXPECT_EQ(counts.Points()[3].Argument, QStringLiteral("h"));
    EXPECT_EQ(counts.Points()[3].Values[0], 1);
    // The chart orders its points by a series or by their arguments.
    ReportChart sorted = bars;
    // Slot 0 in descending order gives 7, 5, 0, -2, so Di comes first and Cy last. Slot -1 stands
    // for the arguments, here in ascending order.
    sorted.SortData(0, true);
    EXPECT_EQ(sorted.Points()[0].Argument, QStringLiteral("Di"));
    EXPECT_EQ(sorted.Points()[3].Argument, QStringLiteral("Cy"));
    sorted.SortData(-1, false);
    EXPECT_EQ(sorted.Points()[0].Argument, QStringLiteral("Ann"));
}

TEST_F(ChartDataTest, ARunBindsAtMost33ChartsAndSaysSoOnce)
{
    for (int i = 0; i < 35; ++i)
        AddTo(kTitleArea, kReportChart, {{"chart_arg", "1"}, {"chart_val0", "3"}});
    Run(Orders({{{kName, "Ann"}, {kAmount, "4"}}}));
    // Elements 0 to 32 get the numbers 1 to 33. The two after them stay in the area without a
    // number.
    EXPECT_EQ(ChartData().ChartsInRun, 33);
    EXPECT_EQ(ChartKey("ocx_index", kTitleArea, 32), QStringLiteral("33"));
    EXPECT_EQ(ChartKey("ocx_index", kTitleArea, 33), QString());
    EXPECT_EQ(ChartKey("ocx_index", kTitleArea, 34), QString());
    // The pool keeps its charts for the next run.
    Run(Orders({{{kName, "Bob"}, {kAmount, "4"}}}));
    // The second run takes the same 33 charts again instead of adding to them. Its only point is
    // Bob, so the points of the run before are gone.
    EXPECT_EQ(ChartData().Charts.size(), 33u);
    EXPECT_EQ(ChartData().Charts[0].PointCount(), 1);
    EXPECT_EQ(ChartData().Charts[0].Points()[0].Argument, QStringLiteral("Bob"));
}

// A chart is still bound when there are no records. It expects no points and has none, so it
// counts as complete. The template stays empty too, although its text names no field.
TEST_F(ChartDataTest, ARunOfNoRecordsGivesEmptyChartsAndTexts)
{
    AddTo(kPageHeader, kReportChart, {{"chart_arg", "1"}, {"chart_val0", "3"}});
    AddTo(kPageHeader, kReportField, {{"field", "1"}});
    AddTo(kPageHeader, kReportSpecial, {{"spec", "14"}, {"specvar", "text"}});
    Run({});
    ASSERT_EQ(ChartData().ChartsInRun, 1);
    EXPECT_EQ(ChartData().Charts[0].PointCount(), 0);
    EXPECT_TRUE(ChartData().Charts[0].Complete());
    EXPECT_EQ(ReportRun().Run.AreaTexts[kPageHeader], (std::vector<QString>{"", "", ""}));
}

TEST_F(ChartDataTest, AStyleWithoutARecordAreaFeedsNoChart)
{
    AddTo(kPageHeader, kReportChart, {{"chart_arg", "1"}, {"chart_val0", "3"}});
    AddTo(kPageHeader, kReportField, {{"field", "1"}});
    // With -1 as its id the record area is missing from the style. The chart is still bound and
    // sized for two points, but no point arrives: PointCount tells the size asked for, Points what
    // came, and Complete compares the two.
    Style().AreaIDs[kRecordArea] = -1;
    Run(Orders({{{kName, "Ann"}, {kAmount, "3"}}, {{kName, "Bob"}, {kAmount, "4"}}}));
    ASSERT_EQ(ChartData().ChartsInRun, 1);
    EXPECT_EQ(ChartData().Charts[0].PointCount(), 2);  // the size asked before the records
    EXPECT_TRUE(ChartData().Charts[0].Points().empty());
    EXPECT_FALSE(ChartData().Charts[0].Complete());
    EXPECT_EQ(ReportRun().Run.AreaTexts[kPageHeader], (std::vector<QString>{"Ann", ""}));
}

// Counts of 3000 and -5 stand against two elements and one. The element of unknown kind takes no
// text slot, so the list is Ann and the closing empty text, and the area with the negative count
// binds no chart.
TEST_F(ChartDataTest, DamagedElementsReadNothingPastTheirArrays)
{
    AddTo(kRecordArea, kReportField, {{"field", "1"}});
    AddTo(kRecordArea, 77, {{"field", "1"}});
    AddTo(kPageHeader, kReportChart, {{"chart_arg", "1e400"}, {"chart_val0", "-1e400"}});
    StyleArea(kRecordArea).ElementCount = 3000;
    StyleArea(kPageHeader).ElementCount = -5;
    SetStyleKey("group_by", QStringLiteral("nonsense"));
    const QString before = StyleArea(kRecordArea).Elements[0].Pars;
    Run(Orders({{{kName, "Ann"}}}));
    EXPECT_EQ(TextsOf(0), (std::vector<QString>{"Ann", ""}));
    EXPECT_EQ(ChartData().ChartsInRun, 0);
    // The style keeps its wrong count and its element's parameters: a run works around them
    // without writing a correction back.
    EXPECT_EQ(StyleArea(kRecordArea).ElementCount, 3000);
    EXPECT_EQ(StyleArea(kRecordArea).Elements[0].Pars, before);
}

}  // namespace
