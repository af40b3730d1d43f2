// Operations of this folder that other parts call before they are built here. Each reports
// that it is not available yet and answers with its failure value.
#include "engine/database_builder.h"
#include "engine/report_model.h"
#include "startup/event_report.h"

#include <algorithm>

#include "engine/old_upgrades.h"

void BuildDefaultReportStyles()
{
    ReportEvent(QStringLiteral("BuildDefaultReportStyles is not available yet"), QStringLiteral("warning"));
}

void MoveFormTextLists()
{
    ReportEvent(QStringLiteral("MoveFormTextLists is not available yet"), QStringLiteral("warning"));
}

void UpgradeReportStyles()
{
    ReportEvent(QStringLiteral("UpgradeReportStyles is not available yet"), QStringLiteral("log"));
}

#include "engine/record_sort.h"

QString GetRelatedRecordsText(RecordData&, int32_t, const QString&, bool, int32_t, int32_t, bool)
{
    ReportEvent(QStringLiteral("GetRelatedRecordsText is not available yet"), QStringLiteral("warning"));
    return QString();
}

void SortRecs(std::vector<int32_t>&, int32_t count, const QString& sort, std::vector<int32_t>& order, bool&)
{
    // Unsorted: the records keep the order they were collected in.
    if (!sort.isEmpty())
        ReportEvent(QStringLiteral("SortRecs is not available yet"), QStringLiteral("warning"));
    order.assign(static_cast<size_t>(std::max(count, 0)), 0);
    for (int32_t i = 0; i < count; ++i)
        order[static_cast<size_t>(i)] = i;
}

void EmptyOpenDatabase()
{
    // Emptying walks every folder and record through the engine's element calls, which come
    // with the engine.
    ReportEvent(QStringLiteral("-empty is not available yet"), QStringLiteral("error"));
}

int16_t GetElementValue(const ReportArea&, int)
{
    ReportEvent(QStringLiteral("GetElementValue is not available yet"), QStringLiteral("log"));
    return 0;
}
