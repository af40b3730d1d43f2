// Operations of this folder that other parts call before they are built here. Each reports
// that it is not available yet and answers with its failure value.
#include "reports/report_model.h"
#include "startup/event_report.h"

int16_t GetElementValue(const ReportArea&, int)
{
    ReportEvent(QStringLiteral("GetElementValue is not available yet"), QStringLiteral("debug"));
    return 0;
}
