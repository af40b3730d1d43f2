// The chart data pipeline on a small database: grouping, operations, order, buckets of
// dates, the user's date range, failures and the sample that stands in for them.
#include "chart_fixture.h"

#include "grids/chart_draw.h"
#include "platform/vb/vb_format.h"
#include "common/number_text_helpers.h"
#include "engine/model/rule_sets.h"
#include "startup/text_table.h"

#include <algorithm>

namespace {

using ChartPipeline = ChartDbTest;

// Returns a copy, so a vector taken here stays as it was when the same state is prepared again.
// The at() call throws on a data set that is not there, which fails the test instead of reading
// past the end.
std::vector<double> Out(const ChartState& s, int i)
{
    return s.OutSeries.at(std::size_t(i));
}

// All cases read the same folder and differ only in their settings, so a difference in the result
// comes from the settings alone.
TEST_F(ChartPipeline, GroupsOperationsAndOrder)
{
    // Ann has two records so that the operations give different numbers for one group: sum 8,
    // average 4, minimum 3, maximum 5. The small "bea" between capitals tells an order by
    // character code from the order of appearance.
    const int32_t f = SalesFolder({{"Ann", "2025-01-03", "5"},
                                   {"Ann", "2025-01-28", "3"},
                                   {"Bob", "2025-02-01", "7"},
                                   {"bea", "2025-02-02", "2"},
                                   {"Cy", "2025-03-01", "4"}});
    const QString src = Source(f);
    const QString form = QString::number(kSalesForm);
    struct Case {
        const char* name;
        QString pars;
        QStringList labels;
        std::vector<std::vector<double>> values;
    };
    // A label length and a bucket limit of 20 are more than these four short names need, so
    // nothing is cut or gathered unless a case sets its own. With cd_order at -2 the labels come
    // in the order in which the records first name them.
    const QString common = Pars({{"cd_ds_form0", form},
                                 {"cd_ds_src0", src},
                                 {"cd_ds_arg0", "1"},
                                 {"cd_arglen", "20"},
                                 {"cd_maxval", "20"},
                                 {"cd_order", "-2"}});
    // Works on a copy of the common settings, so a case can override a key such as cd_order or
    // cd_maxval without touching the cases after it.
    const auto with = [&](std::initializer_list<std::pair<const char*, QString>> keys) {
        QString p = common;
        for (const auto& [k, v] : keys)
            SetPar(p, QString::fromLatin1(k), v);
        return p;
    };
    // Some numbers traced: "other bucket" keeps Ann's maximum 5 and Bob's 7, then adds bea's 2 and
    // Cy's 4 to make 6. "All gathered" counts 2+1+1+1 = 5. A label length of 2 turns "Ann" into
    // "An." but leaves "Cy" without a dot, as nothing was cut. An empty length leaves only the
    // dot, yet the four groups stay apart, so cutting changes the label and not the grouping.
    const Case cases[] = {
        // No value field: each record counts one.
        {"count", with({{"cd_ds_n", "1"}}), {"Ann", "Bob", "bea", "Cy"}, {{2, 1, 1, 1}}},
        {"sum", with({{"cd_ds_n", "1"}, {"cd_ds_val0", "3"}}), {"Ann", "Bob", "bea", "Cy"}, {{8, 7, 2, 4}}},
        {"average",
         with({{"cd_ds_n", "1"}, {"cd_ds_val0", "3"}, {"cd_ds_op0", "3"}}),
         {"Ann", "Bob", "bea", "Cy"},
         {{4, 7, 2, 4}}},
        // Two data sets of one source: the second's minimum is its own, never the 0 it starts at.
        {"minimum shared",
         with({{"cd_ds_n", "2"},
               {"cd_ds_val0", "3"},
               {"cd_ds_form1", form},
               {"cd_ds_src1", src},
               {"cd_ds_arg1", "1"},
               {"cd_ds_val1", "3"},
               {"cd_ds_op1", "1"}}),
         {"Ann", "Bob", "bea", "Cy"},
         {{8, 7, 2, 4}, {3, 7, 2, 4}}},
        {"maximum",
         with({{"cd_ds_n", "1"}, {"cd_ds_val0", "3"}, {"cd_ds_op0", "2"}}),
         {"Ann", "Bob", "bea", "Cy"},
         {{5, 7, 2, 4}}},
        // By text: character codes, so small letters after every capital.
        {"by text",
         with({{"cd_ds_n", "1"}, {"cd_order", "-1"}}),
         {"Ann", "Bob", "Cy", "bea"},
         {{2, 1, 1, 1}}},
        {"by value descending",
         with({{"cd_ds_n", "1"}, {"cd_ds_val0", "3"}, {"cd_order", "0"}, {"cd_orderza", "1"}}),
         {"Ann", "Bob", "Cy", "bea"},
         {{8, 7, 4, 2}}},
        // An order by a data set the chart does not have: the order of appearance.
        {"order out of range",
         with({{"cd_ds_n", "1"}, {"cd_order", "5"}}),
         {"Ann", "Bob", "bea", "Cy"},
         {{2, 1, 1, 1}}},
        {"order below -2",
         with({{"cd_ds_n", "1"}, {"cd_order", "-3"}}),
         {"Ann", "Bob", "bea", "Cy"},
         {{2, 1, 1, 1}}},
        // Two shown by themselves, the rest summed into one bucket whatever the operation.
        {"other bucket",
         with({{"cd_ds_n", "1"},
               {"cd_ds_val0", "3"},
               {"cd_ds_op0", "2"},
               {"cd_maxval", "2"},
               {"cd_other", "Rest"}}),
         {"Ann", "Bob", "Rest"},
         {{5, 7, 6}}},
        {"all gathered", with({{"cd_ds_n", "1"}, {"cd_maxval", "0"}, {"cd_other", "All"}}), {"All"}, {{5}}},
        {"labels cut",
         with({{"cd_ds_n", "1"}, {"cd_arglen", "2"}}),
         {"An.", "Bo.", "be.", "Cy"},
         {{2, 1, 1, 1}}},
        {"no label length",
         with({{"cd_ds_n", "1"}, {"cd_arglen", ""}}),
         {".", ".", ".", "."},
         {{2, 1, 1, 1}}},
    };
    for (const Case& c : cases) {
        ChartState s;
        ChartPrepareData(c.pars, s, nullptr, 0);
        EXPECT_EQ(s.ErrorText, QString()) << c.name;
        // A run that failed also ends at stage 6 with an empty ErrorText, so this flag is what
        // tells real data from the sample.
        EXPECT_FALSE(s.SampleShown) << c.name;
        EXPECT_EQ(s.Stage, 6) << c.name;
        EXPECT_EQ(s.Labels, c.labels) << c.name;
        // Goes by the expected data sets: one that the state held beyond them would not be noticed
        // here.
        for (std::size_t i = 0; i < c.values.size(); ++i)
            EXPECT_EQ(Out(s, int(i)), c.values[i]) << c.name << " data set " << i;
    }
}

// Looks at the grouped tables in Series, before any order, label cutting or gathering matters, so
// those settings are left out.
TEST_F(ChartPipeline, CountsOfOneArgument)
{
    const int32_t f = SalesFolder({{"A", "", "1"}, {"A", "", "1"}, {"B", "", "1"}});
    ChartState s;
    ChartPrepareData(
        Pars({{"cd_ds_n", "1"}, {"cd_ds_form0", "7"}, {"cd_ds_src0", Source(f)}, {"cd_ds_arg0", "1"}}), s,
        nullptr, 0);
    // Stops the test here if the size is wrong, since the next lines index the first element.
    ASSERT_EQ(s.Series.size(), 1u);
    // Without a value field each record adds one, so the values equal the counts: two records for
    // A, one for B.
    EXPECT_EQ(s.Series[0].Values, (std::vector<double>{2, 1}));
    EXPECT_EQ(s.Series[0].Counts, (std::vector<double>{2, 1}));
    EXPECT_EQ(s.MaxValue, 2);
}

// Checks how dates fall into months, years, days and week days, and that a record without a
// readable date is left out of all of them.
TEST_F(ChartPipeline, DateBuckets)
{
    // The amounts are powers of two, so each sum shows which records went into it: the year 2025
    // gives 1+2+4+16 = 23, and Sunday gives 8+16 = 24. The 32 of "no date" must appear in no sum.
    // The 2024 record stands after later dates, so the expected order cannot come from the order
    // of reading.
    const int32_t f = SalesFolder({{"a", "2025-01-03", "1"},
                                   {"b", "2025-01-28", "2"},
                                   {"c", "2025-02-10", "4"},
                                   {"d", "2024-02-11", "8"},
                                   {"e", "2025-03-02", "16"},
                                   {"f", "no date", "32"}});
    struct Case {
        const char* name;
        const char* interval;
        const char* format;
        const char* count;
        QStringList labels;
        std::vector<double> values;
        // Start of an entry expected somewhere in Args, not always the first one. An entry is
        // eight digits that sort as text, followed by the label: a month is keyed on its 15th, a
        // year on 15 June, and Friday on 6 and zeros.
        QString firstKey;
    };
    // The format loses the parts finer than the bucket but keeps its dots, so "dd.mm.yyyy" gives
    // ".02.2024" for a month and "..2024" for a year. In the case of the newest two days the key
    // looked for is 20240211, which has no label: Args keeps every bucket, and the count limits
    // only what is shown.
    const Case cases[] = {
        // Months keyed on their 15th, the label in the format less its day letters.
        {"months",
         "1",
         "",
         "12",
         {"Feb, 2024", "Jan, 2025", "Feb, 2025", "Mar, 2025"},
         {8, 3, 4, 16},
         "20240215Feb, 2024"},
        {"months dotted",
         "1",
         "dd.mm.yyyy",
         "12",
         {".02.2024", ".01.2025", ".02.2025", ".03.2025"},
         {8, 3, 4, 16},
         "20240215.02.2024"},
        {"years", "2", "dd.mm.yyyy", "12", {"..2024", "..2025"}, {8, 23}, "20240615..2024"},
        {"days, newest two", "0", "", "2", {"2025-02-10", "2025-03-02"}, {4, 16}, "20240211"},
        // Week days: 2025-01-03 is a Friday (6 counted from Sunday).
        {"week days",
         "3",
         "",
         "7",
         {"Sunday", "Monday", "Tuesday", "Friday"},
         {24, 4, 2, 1},
         "60000000Friday"},
    };
    for (const Case& c : cases) {
        ChartState s;
        ChartPrepareData(Pars({{"cd_ds_n", "1"},
                               {"cd_ds_form0", "7"},
                               {"cd_ds_src0", Source(f)},
                               {"cd_ds_arg0", "2"},
                               {"cd_ds_val0", "3"},
                               {"cd_date", "1"},
                               {"cd_date_interval", QString::fromLatin1(c.interval)},
                               {"cd_date_format", QString::fromLatin1(c.format)},
                               {"cd_date_intervaln", QString::fromLatin1(c.count)}}),
                         s, nullptr, 0);
        EXPECT_EQ(s.ErrorText, QString()) << c.name;
        EXPECT_EQ(s.Labels, c.labels) << c.name;
        EXPECT_EQ(Out(s, 0), c.values) << c.name;
        EXPECT_TRUE(std::any_of(s.Args.begin(), s.Args.end(),
                                [&](const QString& a) { return a.startsWith(c.firstKey); }))
            << c.name << ": " << s.Args.join(QLatin1Char('|')).toStdString();
    }
}

// The range is compared with the day a month is keyed on, not with the dates of its records.
TEST_F(ChartPipeline, UserRangeShowsMonthsWhoseFifteenthLiesInIt)
{
    const int32_t f =
        SalesFolder({{"a", "2025-01-03", "1"}, {"b", "2025-02-20", "2"}, {"c", "2025-03-02", "4"}});
    const QString pars = Pars({{"cd_ds_n", "1"},
                               {"cd_ds_form0", "7"},
                               {"cd_ds_src0", Source(f)},
                               {"cd_ds_arg0", "2"},
                               {"cd_date", "1"},
                               {"cd_date_interval", "1"},
                               {"cd_date_user", "1"}});
    ChartState s;
    // The range must be in the state before the run. From 20 January to 28 February only 15
    // February lies inside; 15 January comes before it and 15 March after it.
    s.DateFrom = ChartDateText(vb::DateSerial(2025, 1, 20));
    s.DateTo = ChartDateText(vb::DateSerial(2025, 2, 28));
    ChartPrepareData(pars, s, nullptr, 0);
    EXPECT_TRUE(s.UserRange);
    EXPECT_FALSE(s.RangeEmpty);
    EXPECT_EQ(s.Labels, QStringList{"Feb, 2025"});
    // A new range runs from stage 5 on the records already read.
    s.DateFrom = ChartDateText(vb::DateSerial(2024, 1, 1));
    s.DateTo = ChartDateText(vb::DateSerial(2024, 12, 31));
    ChartPrepareData(pars, s, nullptr, 5);
    // No month of 2024 has a record. The result is still one bucket, with an empty label and the
    // value 0, so the output lists are not empty even when the range is.
    EXPECT_TRUE(s.RangeEmpty);
    EXPECT_EQ(s.Labels, QStringList{QString()});
    EXPECT_EQ(Out(s, 0), std::vector<double>{0});
    s.DateTo = ChartDateText(vb::DateSerial(2025, 12, 31));
    // The empty result before this did not lose the records: widening the range to the end of 2025
    // brings back all three months, again from stage 5.
    ChartPrepareData(pars, s, nullptr, 5);
    EXPECT_EQ(s.Labels, (QStringList{"Jan, 2025", "Feb, 2025", "Mar, 2025"}));
}

// A bucket count of 0 leaves nothing to show, which counts as an empty range and not as a failure:
// no error text, and the same single empty bucket as for a user range that holds nothing.
TEST_F(ChartPipeline, AutomaticRangeOfNoBucketsIsEmpty)
{
    const int32_t f = SalesFolder({{"a", "2025-01-03", "1"}});
    ChartState s;
    ChartPrepareData(Pars({{"cd_ds_n", "1"},
                           {"cd_ds_form0", "7"},
                           {"cd_ds_src0", Source(f)},
                           {"cd_ds_arg0", "2"},
                           {"cd_date", "1"},
                           {"cd_date_intervaln", "0"}}),
                     s, nullptr, 0);
    EXPECT_EQ(s.ErrorText, QString());
    EXPECT_TRUE(s.RangeEmpty);
    EXPECT_EQ(s.Labels, QStringList{QString()});
    EXPECT_EQ(s.OutCount, 1);
}

TEST_F(ChartPipeline, ManyArgumentsGrowTheTablesAndTheNewestAreShown)
{
    std::vector<Sale> sales;
    // Owns the date texts. The records below are built from pointers into these byte arrays, so
    // they must outlive the making of the folder; they also give the expected labels at the end.
    std::vector<QByteArray> dates;
    // Adding a whole number to a date moves it by that many days, so this gives 700 different days
    // in a row, one bucket each.
    for (int d = 0; d < 700; ++d)
        dates.push_back(
            vb::FormatDate(vb::DateSerial(2023, 1, 1) + d, QStringLiteral("yyyy-mm-dd")).toLatin1());
    for (const QByteArray& d : dates)
        sales.push_back({"x", d.constData(), "1"});
    const int32_t f = SalesFolder(sales);
    ChartState s;
    ChartPrepareData(Pars({{"cd_ds_n", "1"},
                           {"cd_ds_form0", "7"},
                           {"cd_ds_src0", Source(f)},
                           {"cd_ds_arg0", "2"},
                           {"cd_date", "1"},
                           {"cd_date_intervaln", "600"}}),
                     s, nullptr, 0);
    // Counts every argument found, not the 600 shown.
    EXPECT_EQ(s.ArgCount, 700);
    // Must hold before last() and first() are called, which need a list that is not empty.
    ASSERT_EQ(s.Labels.size(), 600);
    EXPECT_EQ(s.Labels.last(), QString::fromLatin1(dates.back()));
    // The 600 newest of 700 start at index 700 - 600 = 100.
    EXPECT_EQ(s.Labels.first(), QString::fromLatin1(dates[100]));
}

// Each failure has its own text, yet all leave the state in the same shape: the sample prepared to
// the last stage, with the reason kept beside it.
TEST_F(ChartPipeline, FailuresLeaveTheSampleAndTheirText)
{
    const int32_t f = SalesFolder({{"a", "no date", "1"}});
    const QString src = Source(f);
    struct Case {
        const char* name;
        QString pars;
        QString error;
    };
    // The cases fail at different points: a form that does not exist, a folder without records,
    // records whose argument is no date, and 300 data sets where the text names 256.
    const Case cases[] = {
        {"no such form",
         Pars({{"cd_ds_n", "1"}, {"cd_ds_form0", "99"}, {"cd_ds_src0", src}, {"cd_order", "-2"}}),
         ReplaceStar(GetText(3420, 0), 1.0)},
        {"no records",
         Pars({{"cd_ds_n", "1"},
               {"cd_ds_form0", "7"},
               {"cd_ds_src0", Source(NewFolder())},
               {"cd_order", "-2"}}),
         GetText(3420, 1)},
        {"no dates",
         Pars({{"cd_ds_n", "1"},
               {"cd_ds_form0", "7"},
               {"cd_ds_src0", src},
               {"cd_ds_arg0", "2"},
               {"cd_date", "1"},
               {"cd_order", "-2"}}),
         GetText(3420, 2)},
        {"too many data sets", Pars({{"cd_ds_n", "300"}, {"cd_order", "-2"}}),
         ReplaceStar(GetText(3420, 4), 256.0)},
    };
    for (const Case& c : cases) {
        ChartState s;
        ChartPrepareData(c.pars, s, nullptr, 0);
        EXPECT_TRUE(s.SampleShown) << c.name;
        // The reason is moved here and ErrorText is left empty, so code that wants to know why the
        // sample is shown must read SavedError.
        EXPECT_EQ(s.SavedError, c.error) << c.name;
        EXPECT_EQ(s.ErrorText, QString()) << c.name;
        EXPECT_EQ(s.Stage, 6) << c.name;
    }
}

// The sample brings its own number of data sets: SeriesCount is 2 although the settings ask for
// one, so it cannot be taken from cd_ds_n after a failure.
TEST_F(ChartPipeline, SampleOfOneDataSetHasTwo)
{
    ChartState s;
    ChartPrepareData(Pars({{"cd_ds_n", "1"},
                           {"cd_ds_form0", "99"},
                           {"cd_order", "-2"},
                           {"cd_arglen", "10"},
                           {"cd_maxval", "10"}}),
                     s, nullptr, 0);
    ASSERT_TRUE(s.SampleShown);
    EXPECT_EQ(s.SeriesCount, 2);
    EXPECT_EQ(s.Labels, (QStringList{"Tom", "Bill", "Mary", "Martin"}));
    EXPECT_EQ(Out(s, 0), (std::vector<double>{4, 13, 6, 12}));
    EXPECT_EQ(Out(s, 1), (std::vector<double>{11, 8, 12, 7}));
}

// The range of two days in 1990 holds none of the sample's dates in 2025, so applying it would
// leave an empty chart. The sample still shows three days, as many as cd_date_intervaln asks for.
TEST_F(ChartPipeline, SampleOfAUserRangeChartIsNotCutToTheRange)
{
    ChartState s;
    s.DateFrom = ChartDateText(vb::DateSerial(1990, 1, 1));
    s.DateTo = ChartDateText(vb::DateSerial(1990, 1, 2));
    ChartPrepareData(Pars({{"cd_ds_n", "1"},
                           {"cd_ds_form0", "99"},
                           {"cd_date", "1"},
                           {"cd_date_user", "1"},
                           {"cd_date_intervaln", "3"}}),
                     s, nullptr, 0);
    ASSERT_TRUE(s.SampleShown);
    EXPECT_FALSE(s.RangeEmpty);
    EXPECT_EQ(s.Labels, (QStringList{"2025-03-08", "2025-03-09", "2025-03-10"}));
}

TEST_F(ChartPipeline, AFailureDoesNotStick)
{
    const int32_t f = SalesFolder({{"a", "", "1"}});
    QString pars = Pars({{"cd_ds_n", "1"},
                         {"cd_ds_form0", "99"},
                         {"cd_ds_src0", Source(f)},
                         {"cd_ds_arg0", "1"},
                         {"cd_arglen", "5"},
                         {"cd_maxval", "5"}});
    ChartState s;
    ChartPrepareData(pars, s, nullptr, 0);
    ASSERT_TRUE(s.SampleShown);
    SetPar(pars, QStringLiteral("cd_ds_form0"), QStringLiteral("7"));
    // Asks for stage 5 only, but the failed run had read no records of form 7. The label "a" can
    // appear only if the run goes back to reading, so a failure must not let the later start
    // stand.
    ChartPrepareData(pars, s, nullptr, 5);
    EXPECT_FALSE(s.SampleShown);
    EXPECT_EQ(s.SavedError, QString());
    EXPECT_EQ(s.Labels, QStringList{"a"});
    // A drawing that found the state unprepared makes the next run fall back to the sample.
    s.ErrorText = QStringLiteral("Data not inited");
    ChartPrepareData(pars, s, nullptr, 5);
    EXPECT_TRUE(s.SampleShown);
    // The run before this used up the error text, so the same call now gives the real data again.
    ChartPrepareData(pars, s, nullptr, 5);
    EXPECT_FALSE(s.SampleShown);
}

// Unlike the failures above, this one keeps its text in ErrorText and does not reach stage 6,
// although SampleShown is set. The flag alone therefore does not mean that the state is fully
// prepared.
TEST_F(ChartPipeline, NoDataSetBuildsNothing)
{
    ChartState s;
    ChartPrepareData(QString(), s, nullptr, 0);
    EXPECT_NE(s.ErrorText, QString());
    EXPECT_TRUE(s.SampleShown);
    EXPECT_NE(s.Stage, 6);
}

// A date chart needs cd_date to be exactly 1 and cd_type to be neither 1 nor 4; a missing cd_type
// does not prevent it.
TEST_F(ChartPipeline, DateChartsAreNeitherPiesNorHorizontalBars)
{
    EXPECT_TRUE(IsDateChart(Pars({{"cd_date", "1"}})));
    EXPECT_FALSE(IsDateChart(Pars({{"cd_date", "1"}, {"cd_type", "1"}})));
    EXPECT_FALSE(IsDateChart(Pars({{"cd_date", "1"}, {"cd_type", "4"}})));
    EXPECT_FALSE(IsDateChart(Pars({{"cd_date", "2"}})));
}

}  // namespace

// Changes the fields between runs on one state and restarts part way, to show that nothing summed
// for the old fields is left over.
TEST_F(ChartPipeline, ARestartFromTheFillingStageReadsTheFieldsNowChosen)
{
    const int32_t f = SalesFolder({{"A", "", "1"}, {"B", "", "2"}, {"A", "", "3"}});
    QString pars = Pars({{"cd_ds_n", "1"},
                         {"cd_ds_form0", "7"},
                         {"cd_ds_src0", Source(f)},
                         {"cd_ds_arg0", "1"},
                         {"cd_ds_val0", "3"},
                         {"cd_order", "-2"}});
    ChartState s;
    ChartPrepareData(pars, s, nullptr, 0);
    EXPECT_EQ(s.Args, (QStringList{"A", "B"}));
    // A sums its two records, 1+3 = 4.
    EXPECT_EQ(s.Series[0].Values, (std::vector<double>{4, 2}));
    // The texts read with the filter are dropped once summed.
    EXPECT_TRUE(s.Series[0].FetchedArgs.empty());
    SetPar(pars, QStringLiteral("cd_ds_arg0"), QStringLiteral("3"));
    // The texts of the old argument were dropped after summing, so starting at stage 3 has to read
    // them again for the new field. The three amounts differ, so the two records of A now fall
    // into groups of their own.
    ChartPrepareData(pars, s, nullptr, 3);
    EXPECT_EQ(s.Args, (QStringList{"1", "2", "3"}));
    EXPECT_EQ(s.Series[0].Values, (std::vector<double>{1, 2, 3}));
    SetPar(pars, QStringLiteral("cd_ds_val0"), QString());
    // With the value field cleared each record counts one. The amounts 1, 2 and 3 left from the
    // last run would show here if they were not read afresh.
    ChartPrepareData(pars, s, nullptr, 2);
    EXPECT_EQ(s.Series[0].Values, (std::vector<double>{1, 1, 1}));
}

TEST_F(ChartPipeline, AFilterKeepsTheRecordsItHolds)
{
    const int32_t f = SalesFolder({{"A", "", "1"}, {"B", "", "2"}, {"A", "", "3"}});
    RuleSet rules;
    InitRuleSet(rules, kSalesForm, -1);
    // The condition goes in at index 1, and Count is set to 2, so the entry at index 0 is counted
    // as well.
    rules.Conditions.resize(2);
    rules.Conditions[1].FieldID = kWho;
    rules.Conditions[1].Operator = 3;
    rules.Conditions[1].Value = QStringLiteral("0A");
    rules.Count = 2;
    ChartState s;
    ChartPrepareData(Pars({{"cd_ds_n", "1"},
                           {"cd_ds_form0", "7"},
                           {"cd_ds_src0", Source(f)},
                           {"cd_ds_arg0", "1"},
                           {"cd_ds_val0", "3"},
                           {"cd_ds_filter0", ConditionsToString(rules)}}),
                     s, nullptr, 0);
    // A filter that failed would leave its reason here and the sample in the tables, so this is
    // checked before the data.
    EXPECT_EQ(s.SavedError, QString());
    // B is missing altogether, not present with a value of 0: filtered records form no group.
    EXPECT_EQ(s.Args, (QStringList{"A"}));
    EXPECT_EQ(s.Series[0].Values, (std::vector<double>{4}));
}
