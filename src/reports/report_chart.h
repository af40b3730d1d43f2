#pragma once
// A chart of a report run: its settings and the data points fed to it, one per record. The
// run owns a pool of them; chart number k of a run is the pool's chart k - 1. Drawing reads
// the points as they are kept here.
#include <QString>

#include <array>
#include <cstdint>
#include <vector>

// Series a chart takes, and the slots of the value array handed with each point.
inline constexpr int kChartSeries = 4;
inline constexpr int kChartValueSlots = 9;
// Charts one run binds at most.
inline constexpr int kMaxRunCharts = 33;

struct ChartPoint {
    QString Argument;  // the category text
    QString SortKey;   // orders the arguments by their value
    std::array<double, kChartSeries> Values{};
};

class ReportChart {
public:
    // The chart's settings text, a parameter string (key "cd_type": 4 for a pie chart).
    void LoadSettings(const QString& settings);
    const QString& Settings() const { return settings_; }
    // Before the points: the series in use and room for that many points; the points are
    // dropped. After them (complete): the number of points the chart holds.
    void SetDataSize(int seriesCount, int32_t pointCount);
    void SetDataSize(int seriesCount, int32_t pointCount, bool complete);
    void AddDataPoint(const QString& argument, const QString& sortKey,
                      const std::array<double, kChartValueSlots>& values);
    // Orders the points by the values of series slot, descending or not; a slot not in use
    // orders them by their arguments. Points of equal value keep their order.
    void SortData(int slot, bool descending);

    int SeriesCount() const { return series_; }
    int32_t PointCount() const { return pointCount_; }
    bool Complete() const { return complete_; }
    const std::vector<ChartPoint>& Points() const { return points_; }

private:
    QString settings_;
    int series_ = 0;
    int32_t pointCount_ = 0;
    bool complete_ = false;
    std::vector<ChartPoint> points_;
};
