/*
 * Builds a chart's numbers from a settings text in steps that each advance state.Stage: set up,
 * pick records, mark those that pass, sum them per argument, sort, and cut to what is drawn.
 * ChartPrepareData runs the steps needed, and those after the first refuse to work while ErrorText
 * is set or an earlier step is missing. The series share one Args table by index, so once summing
 * starts their Values and Counts stay as long as Args. Order is a permutation of that table, and
 * the output is read through it. When a run ends with an error, generated sample values take the
 * same sorting and cutting path.
 */
#include "grids/chart_data.h"

#include "actions/record_sources.h"
#include "common/number_text.h"
#include "common/number_text_helpers.h"
#include "common/param_string.h"
#include "common/sort_keys.h"
#include "common/sort_tables.h"
#include "data/condition_eval.h"
#include "data/field_text.h"
#include "engine/model/form_lookups.h"
#include "engine/model/model_types.h"
#include "engine/records/record_store.h"
#include "engine/model/rule_sets.h"
#include "grids/chart_draw.h"
#include "platform/vb/vb_date.h"
#include "platform/vb/vb_format.h"
#include "startup/date_time_text.h"
#include "startup/text_table.h"

#include <algorithm>
#include <cmath>

namespace {

QString Key(const char* name, int32_t i)
{
    return QLatin1String(name) + QString::number(i);
}

int32_t ParLong(const QString& pars, const char* name)
{
    return GetParLong(pars, QLatin1String(name));
}

int32_t SeriesCountOf(const QString& pars)
{
    return std::max<int32_t>(0, ParLong(pars, "cd_ds_n"));
}

double Today()
{
    return std::floor(vb::Date());
}

// Halves to even, as the platform's rounding.
double RoundTo(double v, int decimals)
{
    // With 2 decimals, 0.125 gives 12.5, then 12, then 0.12, while 0.375 gives 37.5, then 38, then
    // 0.38. nearbyint follows the current rounding mode, which is to even by default.
    const double f = std::pow(10.0, decimals);
    return std::nearbyint(v * f) / f;
}

// A stage runs when no error is pending and the stage before it was reached; else it says
// which stage is missing.
bool StageReady(ChartState& state, int16_t before, const char* missing)
{
    // An earlier error wins: the text of the first failure stays, and the stages after it return
    // without overwriting it.
    if (!state.ErrorText.isEmpty())
        return false;
    if (state.Stage < before) {
        state.ErrorText = QLatin1String(missing);
        return false;
    }
    return true;
}

QString DateKey(double d, const char* pattern)
{
    return vb::FormatDate(d, QLatin1String(pattern));
}

}  // namespace

bool IsDateChart(const QString& pars)
{
    const int32_t type = ParLong(pars, "cd_type");
    return ParLong(pars, "cd_date") == 1 && type != 1 && type != 4;
}

QString ChartDateText(double date)
{
    return vb::Format(date, QStringLiteral("Short Date"));
}

bool ReadChartDate(const QString& text, double& date)
{
    QDate d;
    if (text.trimmed().isEmpty() || !ParseLenientDate(text, d))
        return false;
    date = vb::DateSerial(d.year(), d.month(), d.day());
    return true;
}

void InitChartData(const QString& pars, ChartState& state, const ActionContext* context)
{
    const int32_t n = SeriesCountOf(pars);
    state.ErrorText.clear();
    state.SavedError.clear();
    state.SeriesCount = std::min(n, kMaxChartSeries);
    state.Series.assign(std::size_t(state.SeriesCount), ChartSeriesDef{});
    state.Context = context ? *context : ActionContext{};
    state.UserRange = false;
    state.SampleShown = false;
    state.RangeEmpty = false;
    // Dates already present are kept, so a chosen range outlives a restart from the first stage.
    // The default runs from 30 days ago to today.
    if (state.DateFrom.isEmpty())
        state.DateFrom = ChartDateText(Today() - 30);
    if (state.DateTo.isEmpty())
        state.DateTo = ChartDateText(Today());
    state.Stage = 1;
    // Settings from any database: a chart of more data sets than the painter keeps apart.
    if (n > kMaxChartSeries)
        state.ErrorText = ReplaceStar(GetText(3420, 4), double(kMaxChartSeries));
}

void SelectChartRecords(const QString& pars, ChartState& state)
{
    if (!StageReady(state, 1, "Data for chart not inited"))
        return;
    for (int32_t i = 0; i < state.SeriesCount; ++i) {
        ChartSeriesDef& s = state.Series[std::size_t(i)];
        s.FormId = ParLong(pars, "cd_ds_form" + QByteArray::number(i));
        s.FormIndex = GetFormIndex(s.FormId);
        if (s.FormIndex < 0) {
            state.ErrorText = ReplaceStar(GetText(3420, 0), double(i + 1));
            return;
        }
        const QString source = GetPar(pars, Key("cd_ds_src", i));
        // Only the direct neighbour is compared, and its SourceSeries is copied instead of using i
        // - 1, so a row of equal sources points at the one series that holds the ids. For sources
        // A, A, A, B, A, SourceSeries is 0, 0, 0, 3, 4: the last A is fetched again.
        if (i >= 1 && source == GetPar(pars, Key("cd_ds_src", i - 1))) {
            const ChartSeriesDef& before = state.Series[std::size_t(i - 1)];
            s.SourceSeries = before.SourceSeries;
            s.RecordCount = before.RecordCount;
            s.NoRecords = before.NoRecords;
            s.RecordIds.clear();
            continue;
        }
        s.SourceSeries = int16_t(i);
        s.RecordIds = GetRecordsOfSource(source, Model().RecordNow, &state.Context);
        s.RecordCount = int32_t(s.RecordIds.size());
        s.NoRecords = s.RecordCount < 1;
    }
    state.Stage = 2;
}

namespace {

// The argument and value fields of data set i, and whether a record holding only their values
// gives their texts.
struct SeriesFields {
    int32_t Arg = 0, Val = 0;
    bool IsDate = false;
    std::vector<int32_t> Wanted;  // ascending
    bool Partial = true;
};

// Collects the fields to load. A field number of 0 or less means none is set and is left out; one
// field used as both argument and value appears once, so 7 and 7 give just 7. Partial stays true
// only while each field's text depends on its own value alone; one field that needs more makes
// loading whole records necessary.
SeriesFields FieldsOfSeries(const QString& pars, int32_t i, int32_t formId)
{
    SeriesFields f;
    f.Arg = ParLong(pars, "cd_ds_arg" + QByteArray::number(i));
    f.Val = ParLong(pars, "cd_ds_val" + QByteArray::number(i));
    f.IsDate = IsDateChart(pars);
    for (const int32_t field : {f.Arg, f.Val})
        if (field > 0) {
            f.Wanted.push_back(field);
            f.Partial = f.Partial && FieldTextReadsOwnValueOnly(formId, field);
        }
    std::sort(f.Wanted.begin(), f.Wanted.end());
    f.Wanted.erase(std::unique(f.Wanted.begin(), f.Wanted.end()), f.Wanted.end());
    return f;
}

QString ArgumentOf(RecordData& record, const SeriesFields& f)
{
    return f.Arg > 0 ? GetFieldText(record, f.Arg, false, f.IsDate, QString()) : QString();
}

double ValueOf(RecordData& record, const SeriesFields& f)
{
    // Without a value field each record counts as 1, so a sum becomes the number of records.
    return f.Val > 0 ? ValD(GetFieldText(record, f.Val, true, true, QString())) : 1;
}

}  // namespace

void FilterChartRecords(const QString& pars, ChartState& state)
{
    if (!StageReady(state, 2, "Records not inited"))
        return;
    RecordData record;
    for (int32_t i = 0; i < state.SeriesCount; ++i) {
        ChartSeriesDef& s = state.Series[std::size_t(i)];
        if (s.NoRecords)
            continue;
        const ChartSeriesDef& src = state.Series[std::size_t(s.SourceSeries)];
        s.Passes.assign(std::size_t(s.RecordCount) + 1, 0);
        const RuleSet conditions = ConditionsFromString(GetPar(pars, Key("cd_ds_filter", i)), false);
        RuleEvalState prepared;
        const bool filtered = conditions.Count > 1;
        const int32_t n = std::min<int32_t>(s.RecordCount, int32_t(src.RecordIds.size()));
        s.FetchedArgs.clear();
        s.FetchedValues.clear();
        s.Fetched = false;
        if (!filtered) {
            // The form and the user's right to see it need no other field; the texts the next
            // stage sums come in the same read, so the records are read once for both.
            const SeriesFields f = FieldsOfSeries(pars, i, s.FormId);
            if (f.Partial) {
                s.FetchedArgs.assign(std::size_t(n), QString());
                s.FetchedValues.assign(std::size_t(n), 0);
                s.FetchedArg = f.Arg;
                s.FetchedVal = f.Val;
                s.FetchedDate = f.IsDate;
                s.Fetched = true;
            }
            LoadRecordFields(src.RecordIds, n, s.Fetched ? f.Wanted : std::vector<int32_t>(),
                             [&](const std::vector<int32_t>& places, RecordData& record) {
                                 const uint8_t pass = record.FormID == s.FormId && !record.Hidden ? 1 : 0;
                                 QString argument;
                                 double value = 0;
                                 if (pass && s.Fetched) {
                                     argument = ArgumentOf(record, f);
                                     value = ValueOf(record, f);
                                 }
                                 // One record may stand at several places in the list, so its
                                 // texts are worked out once and stored for each place.
                                 for (const int32_t j : places) {
                                     s.Passes[std::size_t(j)] = pass;
                                     if (pass && s.Fetched) {
                                         s.FetchedArgs[std::size_t(j)] = argument;
                                         s.FetchedValues[std::size_t(j)] = value;
                                     }
                                 }
                             });
            continue;
        }
        bool ofThisRecord = false;
        prepared = EvalQueryConditions(conditions, Model().RecordNow, QStringList(), false, &state.Context,
                                       ofThisRecord);
        if (prepared.Failed) {
            state.ErrorText = ReplaceStar(GetText(3420, 3), double(i + 1));
            return;
        }
        // A condition may read any field of the record, so filtered records are read whole.
        for (int32_t j = 0; j < n; ++j) {
            neLoadZqRec(src.RecordIds[std::size_t(j)], record, false, false);
            bool pass = record.FormID == s.FormId && !record.Hidden;
            if (pass)
                pass = RecordMatchesFilter(record, prepared, &state.Context);
            s.Passes[std::size_t(j)] = pass ? 1 : 0;
        }
    }
    state.Stage = 3;
}

// Must run before AddChartValue: it empties the shared tables and fixes the operation, interval
// and date format used there. DateKeys has to go as well, because its cached keys were built with
// the previous interval and format. The record ids and Passes are left alone, so sums can be
// redone without selecting or filtering again.
void ResetChartValues(const QString& pars, ChartState& state)
{
    state.ArgCount = 0;
    state.MaxValue = 0;
    state.Args.clear();
    state.ArgIndex.clear();
    state.DateKeys.clear();
    state.Order.clear();
    for (int32_t i = 0; i < state.SeriesCount; ++i) {
        ChartSeriesDef& s = state.Series[std::size_t(i)];
        s.Values.clear();
        s.Counts.clear();
        s.Operation = int16_t(ParLong(pars, "cd_ds_op" + QByteArray::number(i)));
    }
    state.ChartType = int16_t(ParLong(pars, "cd_type"));
    state.IsDate = IsDateChart(pars);
    state.DateInterval = int16_t(ParLong(pars, "cd_date_interval"));
    QString format = GetPar(pars, QStringLiteral("cd_date_format"));
    switch (state.DateInterval) {
    case 0:
        if (format.isEmpty())
            format = QStringLiteral("yyyy-mm-dd");
        break;
    case 1:
        if (format.isEmpty())
            format = QStringLiteral("mmm, yyyy");
        // The label is part of the bucket key, so a day in it would split a month. With "d mmm", 3
        // January 2024 would give "202401153 Jan" and 20 January 2024 "2024011520 Jan", two
        // buckets instead of one. Years lose the month below for the same reason.
        format.remove(QLatin1Char('d'), Qt::CaseInsensitive);
        break;
    case 2:
        if (format.isEmpty())
            format = QStringLiteral("yyyy");
        format.remove(QLatin1Char('d'), Qt::CaseInsensitive);
        format.remove(QLatin1Char('m'), Qt::CaseInsensitive);
        break;
    case 3:
        if (format.isEmpty())
            format = QStringLiteral("dddd");
        break;
    default:
        break;
    }
    state.DateFormat = format;
}

namespace {

// The bucket key of a date text: a sortable date, then the label; null for a text that is no
// date.
QString DateBucketKey(const ChartState& state, const QString& argument)
{
    double d = 0;
    if (!vb::TryCDate(argument, d))
        return QString();
    d = std::floor(d);
    // For intervals 0 to 3 the key starts with eight digits that put the buckets in order, and the
    // label begins at position 8, where BuildChartOutput cuts. 5 March 2024 starts with 20240305
    // by day, 20240315 by month and 20240615 by year.
    switch (state.DateInterval) {
    case 0:
        return DateKey(d, "yyyymmdd") + vb::FormatDate(d, state.DateFormat);
    case 1:
        return DateKey(d, "yyyymm") + QStringLiteral("15") + vb::FormatDate(d, state.DateFormat);
    case 2:
        return DateKey(d, "yyyy") + QStringLiteral("0615") + vb::FormatDate(d, state.DateFormat);
    case 3:
        // One weekday digit and seven zeros fill the eight places, so the same weekday of
        // different weeks shares a bucket.
        return QString::number(vb::Weekday(d)) + QStringLiteral("0000000") + DateKey(d, "dddd");
    default:
        return argument;
    }
}

}  // namespace

// Adds one value to the bucket of its argument and creates the bucket on first sight.
// ResetChartValues must have run for the current settings. A series number out of range is
// ignored, and so is a text that is no date in a date chart. For an average only the running sum
// is kept here; FillChartValues divides it later.
void AddChartValue(ChartState& state, int32_t series, const QString& argument, double value)
{
    if (series < 0 || series >= state.SeriesCount)
        return;
    QString arg = argument;
    if (state.IsDate) {
        // Many records share a date: each distinct text is read and formatted once.
        auto known = state.DateKeys.constFind(argument);
        if (known != state.DateKeys.constEnd()) {
            if (known.value().isNull())
                return;
            arg = known.value();
        } else {
            arg = DateBucketKey(state, argument);
            state.DateKeys.insert(argument, arg);
            if (arg.isNull())
                return;
        }
    }
    // The tables grow as needed; the index answers what a backward search would.
    auto it = state.ArgIndex.constFind(arg);
    int32_t k = 0;
    if (it == state.ArgIndex.constEnd()) {
        k = state.ArgCount++;
        state.Args.append(arg);
        state.ArgIndex.insert(arg, k);
        // Each series gets a slot, not just this one, so index k means the same argument
        // everywhere. If series 0 has added A and B and series 1 then adds C, k is 2 and series 0
        // holds the value 0 with a count of 0 there.
        for (ChartSeriesDef& s : state.Series) {
            s.Values.push_back(0);
            s.Counts.push_back(0);
        }
    } else {
        k = it.value();
    }
    ChartSeriesDef& s = state.Series[std::size_t(series)];
    // Taken after the push_back calls above, which may move the vector's storage and would leave
    // an earlier reference dangling.
    double& v = s.Values[std::size_t(k)];
    // New slots hold 0, so the first value must replace it. For the minimum of 5 and 3 the slot
    // goes to 5, then 3; comparing with the initial 0 would keep 0.
    const bool first = s.Counts[std::size_t(k)] == 0;
    switch (s.Operation) {
    case 0:
    case 3:
        v += value;
        break;
    case 1:
        if (first || value < v)
            v = value;
        break;
    case 2:
        if (first || value > v)
            v = value;
        break;
    default:
        break;
    }
    s.Counts[std::size_t(k)] += 1;
    if (v > state.MaxValue)
        state.MaxValue = v;
}

void FillChartValues(const QString& pars, ChartState& state)
{
    if (!StageReady(state, 3, "Records not filled"))
        return;
    ResetChartValues(pars, state);
    int64_t passed = 0;
    RecordData record;
    for (int32_t i = 0; i < state.SeriesCount; ++i) {
        ChartSeriesDef& s = state.Series[std::size_t(i)];
        if (s.NoRecords)
            continue;
        const ChartSeriesDef& src = state.Series[std::size_t(s.SourceSeries)];
        const SeriesFields f = FieldsOfSeries(pars, i, s.FormId);
        const int32_t n =
            std::min<int32_t>({s.RecordCount, int32_t(src.RecordIds.size()), int32_t(s.Passes.size())});
        // The texts read with the filter stage, when they are of the same fields.
        if (s.Fetched && s.FetchedArg == f.Arg && s.FetchedVal == f.Val && s.FetchedDate == f.IsDate &&
            int32_t(s.FetchedArgs.size()) >= n) {
            for (int32_t j = 0; j < n; ++j)
                if (s.Passes[std::size_t(j)]) {
                    ++passed;
                    AddChartValue(state, i, s.FetchedArgs[std::size_t(j)], s.FetchedValues[std::size_t(j)]);
                }
        } else {
            // Reached when the filter stage kept no texts that fit: the data set has conditions, a
            // field's text needs other fields, or the run restarts at this stage after the texts
            // were dropped. Passes still says which records count.
            std::vector<int32_t> ids;
            for (int32_t j = 0; j < n; ++j)
                if (s.Passes[std::size_t(j)])
                    ids.push_back(src.RecordIds[std::size_t(j)]);
            passed += int64_t(ids.size());
            // The two texts of every record first, then summed in the records' order, so that the
            // order of first appearance and the sums are those of one pass over the records.
            std::vector<QString> arguments(ids.size());
            std::vector<double> values(ids.size(), 1);
            const auto take = [&](const std::vector<int32_t>& places, RecordData& record) {
                const QString argument = ArgumentOf(record, f);
                const double value = ValueOf(record, f);
                for (const int32_t k : places) {
                    arguments[std::size_t(k)] = argument;
                    values[std::size_t(k)] = value;
                }
            };
            if (f.Partial) {
                LoadRecordFields(ids, int32_t(ids.size()), f.Wanted, take);
            } else {
                std::vector<int32_t> place(1);
                for (std::size_t k = 0; k < ids.size(); ++k) {
                    neLoadZqRec(ids[k], record, false, false);
                    place[0] = int32_t(k);
                    take(place, record);
                }
            }
            for (std::size_t k = 0; k < ids.size(); ++k)
                AddChartValue(state, i, arguments[k], values[k]);
        }
        // Divides once this series is complete; later series change only their own sums. A sum of
        // 12 over 4 values becomes 3. Arguments that only other series have carry a count of 0 and
        // are skipped, which avoids dividing by zero.
        if (s.Operation == 3)
            for (int32_t k = 0; k < state.ArgCount; ++k)
                if (s.Counts[std::size_t(k)] > 0)
                    s.Values[std::size_t(k)] /= s.Counts[std::size_t(k)];
    }
    // The texts served this run; the state keeps no copy of the records' values.
    for (ChartSeriesDef& s : state.Series) {
        s.FetchedArgs = {};
        s.FetchedValues = {};
        s.Fetched = false;
    }
    state.Stage = 4;
    // Text 2 is chosen when records passed but none gave an argument, as when a date chart finds
    // no readable date; text 1 when no record passed at all.
    if (state.ArgCount == 0)
        state.ErrorText = GetText(3420, passed > 0 ? 2 : 1);
    state.MaxValue = RoundTo(state.MaxValue, 2);
}

void OrderChartArgs(const QString& pars, ChartState& state)
{
    if (!state.ErrorText.isEmpty())
        return;
    if (state.Stage < 4 || state.ArgCount == 0) {
        state.ErrorText = QStringLiteral("Records not filtered");
        return;
    }
    // cd_order -2 keeps the order of appearance, whatever cd_orderza says; -1 sorts by argument; 0
    // and above sorts by the values of that data set. With 3 data sets, 3 is out of range and
    // becomes -2.
    bool descending = ParLong(pars, "cd_orderza") == 1;
    int32_t how = ParLong(pars, "cd_order");
    // An order by a data set the chart does not have reads as the order of appearance.
    if (how < -2 || how >= state.SeriesCount)
        how = -2;
    if (state.IsDate) {
        // Date charts are always sorted ascending by key, because BuildChartOutput takes the last
        // entries as the latest and stops at the first key past the end date.
        how = -1;
        descending = false;
    }
    const int32_t n = state.ArgCount;
    if (how == -2) {
        state.Order.resize(std::size_t(n));
        for (int32_t k = 0; k < n; ++k)
            state.Order[std::size_t(k)] = k;
    } else {
        QStringList keys;
        keys.reserve(n);
        const ChartSeriesDef* by = how >= 0 ? &state.Series[std::size_t(how)] : nullptr;
        for (int32_t k = 0; k < n; ++k)
            keys.append(by ? MakeSortKey(QString::number(by->Values[std::size_t(k)], 'g', 15), kSortNumber)
                           : state.Args[k]);
        SortRowsMultiKey({keys}, n, state.Order, 1, {descending});
        state.Order.resize(std::size_t(n));
    }
    state.UserRange = ParLong(pars, "cd_date_user") == 1 && !state.SampleShown && state.IsDate;
    state.Stage = 5;
}

namespace {

// Gives one blank label and one zero per data set instead of empty lists. The callers set count to
// 1 to match, and RangeEmpty tells this apart from a real zero.
void EmptyOutput(ChartState& state)
{
    state.Labels = QStringList{QString()};
    state.OutSeries.assign(std::size_t(state.SeriesCount), std::vector<double>(1, 0.0));
    state.RangeEmpty = true;
}

}  // namespace

void BuildChartOutput(const QString& pars, ChartState& state)
{
    if (!StageReady(state, 5, "Records not sorted"))
        return;
    if (state.ArgCount == 0) {
        state.Stage = 5;
        return;
    }
    const std::size_t sets = std::size_t(state.SeriesCount);
    state.OutSeries.assign(sets, {});
    state.Labels.clear();
    state.LongestLabel.clear();
    state.OtherText = GetPar(pars, QStringLiteral("cd_other"));
    state.RangeEmpty = false;
    // Both helpers go through Order, so n is a place in the sorted sequence and not an index into
    // Args.
    const auto label = [&](int32_t n) { return state.Args[state.Order[std::size_t(n)]]; };
    const auto value = [&](std::size_t i, int32_t n) {
        return state.Series[i].Values[std::size_t(state.Order[std::size_t(n)])];
    };
    int32_t count = 0;
    if (!state.IsDate) {
        state.ArgLen = ParLong(pars, "cd_arglen");
        state.MaxCount = std::max<int32_t>(0, ParLong(pars, "cd_maxval"));
        // Arguments past MaxCount are folded into one extra slot. With 10 arguments and MaxCount
        // 4, count is 5: places 0 to 3 stay apart, and places 4 to 9 are added up in slot 4 under
        // OtherText. With MaxCount 10 nothing is folded.
        count = state.ArgCount > state.MaxCount ? state.MaxCount + 1 : state.ArgCount;
        for (std::size_t i = 0; i < sets; ++i) {
            std::vector<double>& out = state.OutSeries[i];
            out.resize(std::size_t(count));
            for (int32_t n = 0; n < state.ArgCount; ++n)
                out[std::size_t(std::min(n, count - 1))] += value(i, n);
        }
        for (int32_t n = 0; n < count; ++n) {
            QString text = n >= state.MaxCount ? state.OtherText : label(n);
            if (text.size() > state.ArgLen)
                text = SafeLeft(text, state.ArgLen) + QLatin1Char('.');
            state.Labels.append(text);
        }
    } else if (ParLong(pars, "cd_date_user") != 1 || !state.UserRange) {
        state.IntervalCount = ParLong(pars, "cd_date_intervaln");
        state.ArgLen = state.MaxCount = 1000;
        if (state.IntervalCount <= 0) {
            EmptyOutput(state);
            count = 1;
        } else {
            // Keeps the latest buckets: 12 buckets and IntervalCount 5 give first 7 and count 5,
            // so places 7 to 11. With fewer buckets than asked for, first is 0 and all are taken.
            // Buckets exist only for dates that occur, so gaps are not filled.
            const int32_t first = std::max<int32_t>(0, state.ArgCount - state.IntervalCount);
            count = state.ArgCount - first;
            for (std::size_t i = 0; i < sets; ++i)
                for (int32_t n = 0; n < count; ++n)
                    state.OutSeries[i].push_back(value(i, first + n));
            for (int32_t n = 0; n < count; ++n)
                state.Labels.append(label(first + n).mid(8));
        }
    } else {
        double from = 0, to = 0;
        const QString fromKey = ReadChartDate(state.DateFrom, from) ? DateKey(from, "yyyymmdd") : QString();
        const QString toKey = ReadChartDate(state.DateTo, to) ? DateKey(to, "yyyymmdd") : QString();
        state.ArgLen = state.MaxCount = 1000;
        for (int32_t n = 0; n < state.ArgCount; ++n) {
            const QString key = label(n).left(8);
            // Eight-digit keys compare as text in date order. A month is judged by its 15th and a
            // year by 15 June: for 20 January to 10 March 2024, 20240215 is in, while 20240115 and
            // 20240315 are out. Weekday keys hold no date, so they skip the test.
            if ((fromKey <= key && key <= toKey) || state.DateInterval == 3) {
                state.Labels.append(label(n).mid(8));
                for (std::size_t i = 0; i < sets; ++i)
                    state.OutSeries[i].push_back(value(i, n));
                ++count;
            } else if (key > toKey) {
                // Keys ascend, so nothing after this one can fall in the range.
                break;
            }
        }
        if (count == 0) {
            EmptyOutput(state);
            count = 1;
        }
        state.IntervalCount = count;
    }
    for (const QString& l : state.Labels)
        if (l.size() > state.LongestLabel.size())
            state.LongestLabel = l;
    state.OutCount = count;
    state.SampleShown = false;
    state.Stage = 6;
}

void MakeSampleData(const QString& pars, ChartState& state)
{
    // Empty settings are passed because only the clearing is wanted; the series are set up below
    // from pars. Stage 10 then lets OrderChartArgs go ahead although no records were selected or
    // filtered.
    InitChartData(QString(), state, nullptr);
    state.Stage = 10;
    const int32_t n = SeriesCountOf(pars);
    state.SeriesCount = std::min(n == 1 ? 2 : n, kMaxChartSeries);
    state.Series.assign(std::size_t(state.SeriesCount), ChartSeriesDef{});
    ResetChartValues(pars, state);
    const bool date = state.IsDate;
    const int points = date ? int(LimitValue(ParLong(pars, "cd_date_intervaln"), 1, 6)) : 4;
    static const char* const kNames[] = {"Tom", "Bill", "Mary", "Martin"};
    const QString unit = state.DateInterval == 1   ? QStringLiteral("m")
                         : state.DateInterval == 2 ? QStringLiteral("yyyy")
                                                   : QStringLiteral("d");
    for (int32_t i = 0; i < state.SeriesCount; ++i)
        for (int j = 0; j < points; ++j) {
            // Gives whole numbers from 3 to 13 that repeat from run to run. For i = 0, j = 0
            // yields 1.41 + 3, so 4, and j = 1 yields 9.78 + 3, so 13.
            const double v = std::nearbyint(std::fabs(std::sin(2.3 * i + 1.5 * j + 3)) * 10 + 3);
            const QString arg =
                date ? DateKey(vb::DateAdd(unit, -j, Today()), "yyyy-mm-dd") : QString::fromLatin1(kNames[j]);
            AddChartValue(state, i, arg, v);
        }
    OrderChartArgs(pars, state);
    // Sample data are never cut to the user's range, which may hold none of them.
    state.UserRange = false;
    BuildChartOutput(pars, state);
}

// fromStage is the last stage whose results may be kept: 4 repeats sorting and output, 0 or less
// repeats everything. Stage is tested as well, and each stage writes its own number on success, so
// redoing an early stage pulls in the ones after it.
void ChartPrepareData(const QString& pars, ChartState& state, const ActionContext* context, int16_t fromStage)
{
    // The sample left its own sums in the state and a Stage that looks complete, so a full run is
    // forced whatever fromStage says.
    if (state.SampleShown)
        state.Stage = 0;
    // Stage 1 clears a pending error, so one failure never sticks.
    if (fromStage < 1 || state.Stage < 1)
        InitChartData(pars, state, context);
    if (fromStage < 2 || state.Stage < 2)
        SelectChartRecords(pars, state);
    if (fromStage < 3 || state.Stage < 3)
        FilterChartRecords(pars, state);
    if (fromStage < 4 || state.Stage < 4)
        FillChartValues(pars, state);
    if (fromStage < 5 || state.Stage < 5)
        OrderChartArgs(pars, state);
    if (fromStage < 6 || state.Stage < 6)
        BuildChartOutput(pars, state);
    if (!state.ErrorText.isEmpty()) {
        // Copied first, because MakeSampleData clears ErrorText and SavedError by way of
        // InitChartData. It also resets SampleShown, so both members are set only after it
        // returns.
        const QString failure = state.ErrorText;
        MakeSampleData(pars, state);
        state.SavedError = failure;
        state.SampleShown = true;
    }
}

ChartData ChartDataOfState(const ChartState& state)
{
    ChartData d;
    d.Labels = state.Labels;
    d.Values = state.OutSeries;
    d.MaxValue = state.MaxValue;
    d.LongestLabel = state.LongestLabel;
    return d;
}
