// Operations of this folder that other parts call before they are built here. Each reports
// that it is not available yet and answers with its failure value.
#include "engine/database_builder.h"
#include "engine/report_model.h"
#include "startup/event_report.h"

#include <algorithm>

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
