#pragma once
// The data of a chart: the records of each data set picked, filtered, summed per argument
// (or per date bucket), ordered and cut to the labels drawn. Six stages on a state that
// lives between runs, so that a caller restarts from the first stage a change affects (a new
// date range runs from stage 5). A failed run leaves sample data and the failure's text.
#include "actions/action_context.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

struct RecordData;
struct ChartData;

// One data set.
struct ChartSeriesDef {
    int32_t FormIndex = -1;
    int32_t FormId = 0;
    int32_t RecordCount = 0;
    int16_t SourceSeries = 0;        // the data set whose records this one reads
    std::vector<int32_t> RecordIds;  // the records of the source (the record cache holds them)
    std::vector<uint8_t> Passes;     // the record counts for this data set
    std::vector<double> Values;      // per argument, indexed like Args
    std::vector<double> Counts;
    bool NoRecords = true;
    int16_t Operation = 0;  // 0 sum, 1 minimum, 2 maximum, 3 average
    // The argument texts and values the filter stage read with the records, for the next
    // stage of the same run only (dropped once summed); by place in RecordIds.
    bool Fetched = false;
    int32_t FetchedArg = 0, FetchedVal = 0;
    bool FetchedDate = false;
    std::vector<QString> FetchedArgs;
    std::vector<double> FetchedValues;
};

struct ChartState {
    int16_t Stage = 0;  // last stage completed: 0 or less nothing, 1..6
    bool SampleShown = false;
    QString ErrorText;
    QString SavedError;  // the failure that made the sample be shown
    int32_t SeriesCount = 0;
    int32_t ArgLen = 0;
    int16_t ChartType = 0;
    int32_t MaxCount = 0;
    QString OtherText;
    std::vector<ChartSeriesDef> Series;
    QStringList Args;  // distinct arguments in order of first appearance
    QHash<QString, int32_t> ArgIndex;
    QHash<QString, QString> DateKeys;  // date texts read so far and their bucket keys (null: no date)
    int32_t ArgCount = 0;
    double MaxValue = 0;
    QString ValueSample;
    QString LongestLabel;
    ActionContext Context;
    bool IsDate = false;
    int16_t DateInterval = 0;
    int32_t IntervalCount = 0;
    std::vector<int32_t> Order;
    int32_t OutCount = 0;
    std::vector<std::vector<double>> OutSeries;  // output values per data set
    QStringList Labels;
    bool UserRange = false;
    QString DateFrom, DateTo;  // short date texts
    QString DateFormat;
    bool RangeEmpty = false;
};

// Data sets a chart may have; more make the run fail (the sample is shown).
inline constexpr int32_t kMaxChartSeries = 256;

// True when cd_date is 1 and the type is neither horizontal bars nor pie.
bool IsDateChart(const QString& pars);

// Runs stage k (1..6) when fromStage < k or the state's Stage < k. context may be null.
// After a failure the sample data stand in (SampleShown, SavedError).
void ChartPrepareData(const QString& pars, ChartState& state, const ActionContext* context,
                      int16_t fromStage);

// The stages and their inner steps, for callers that run one.
void InitChartData(const QString& pars, ChartState& state, const ActionContext* context);
void SelectChartRecords(const QString& pars, ChartState& state);
void FilterChartRecords(const QString& pars, ChartState& state);
void FillChartValues(const QString& pars, ChartState& state);
void OrderChartArgs(const QString& pars, ChartState& state);
void BuildChartOutput(const QString& pars, ChartState& state);
void ResetChartValues(const QString& pars, ChartState& state);
void AddChartValue(ChartState& state, int32_t series, const QString& argument, double value);
void MakeSampleData(const QString& pars, ChartState& state);

// The state's output as the painter takes it.
ChartData ChartDataOfState(const ChartState& state);

// Today's date as the date boxes write it, and a typed date read back (false: no date).
QString ChartDateText(double date);
bool ReadChartDate(const QString& text, double& date);
