// Operations of this folder that other parts call before they are built here. Each reports
// that it is not available yet and answers with its failure value.
#include "engine/report_model.h"
#include "startup/event_report.h"

#include <algorithm>

int16_t GetElementValue(const ReportArea&, int)
{
    ReportEvent(QStringLiteral("GetElementValue is not available yet"), QStringLiteral("log"));
    return 0;
}
