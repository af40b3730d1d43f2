/*
 * Collects a chart's points and orders them for drawing. The two-argument SetDataSize comes first,
 * since it drops old points and sets how many series AddDataPoint copies. Adding does not move the
 * point count, which stays as announced until the three-argument call sets it against what
 * arrived.
 */
#include "reports/report_chart.h"

#include <algorithm>

void ReportChart::LoadSettings(const QString& settings)
{
    settings_ = settings;
}

void ReportChart::SetDataSize(int seriesCount, int32_t pointCount)
{
    // Bounds the copying loop in AddDataPoint, so that it stays inside the point's four values.
    series_ = std::clamp(seriesCount, 0, kChartSeries);
    pointCount_ = std::max<int32_t>(pointCount, 0);
    complete_ = false;
    points_.clear();
    // Room for the points to come, not more than a run can bring.
    points_.reserve(static_cast<size_t>(std::min<int32_t>(pointCount_, 1 << 20)));
}

void ReportChart::SetDataSize(int seriesCount, int32_t pointCount, bool complete)
{
    series_ = std::clamp(seriesCount, 0, kChartSeries);
    // The count can only shrink the list: 100 asked with 80 added gives 80, never blank points.
    pointCount_ = std::clamp<int32_t>(pointCount, 0, static_cast<int32_t>(points_.size()));
    complete_ = complete;
    points_.resize(static_cast<size_t>(pointCount_));
}

void ReportChart::AddDataPoint(const QString& argument, const QString& sortKey,
                               const std::array<double, kChartValueSlots>& values)
{
    ChartPoint p;
    // Neighbouring points often share their argument (records in groups): they share its text.
    if (!points_.empty() && points_.back().Argument == argument && points_.back().SortKey == sortKey) {
        p.Argument = points_.back().Argument;
        p.SortKey = points_.back().SortKey;
    } else {
        p.Argument = argument;
        p.SortKey = sortKey;
    }
    for (int s = 0; s < series_; ++s)
        p.Values[static_cast<size_t>(s)] = values[static_cast<size_t>(s)];
    points_.push_back(std::move(p));
}

void ReportChart::SortData(int slot, bool descending)
{
    if (slot >= 0 && slot < series_) {
        const auto s = static_cast<size_t>(slot);
        std::stable_sort(points_.begin(), points_.end(),
                         [s, descending](const ChartPoint& a, const ChartPoint& b) {
                             // Descending swaps the comparison instead of reversing the result,
                             // which would turn ties round.
                             return descending ? a.Values[s] > b.Values[s] : a.Values[s] < b.Values[s];
                         });
        return;
    }
    std::stable_sort(points_.begin(), points_.end(), [descending](const ChartPoint& a, const ChartPoint& b) {
        // Keys compare as text, where "10" comes before "9"; numbers need keys written to sort
        // rightly.
        return descending ? a.SortKey > b.SortKey : a.SortKey < b.SortKey;
    });
}
