// Operations of this folder that other parts call before they are built here. Each reports
// that it is not available yet and answers with its failure value.
#include "startup/event_report.h"

#include "mainwin/main_services.h"

namespace {
void ReportMainServiceMissing(const char* what)
{
    ReportEvent(QLatin1String(what) + QStringLiteral(" is not available yet"), QStringLiteral("log"));
}
}  // namespace

void EndGridDrag()
{
    ReportMainServiceMissing("EndGridDrag");
}

void ShowRecordLinks(const QString&)
{
    ReportMainServiceMissing("ShowRecordLinks");
}

#include "mainwin/record_lists.h"

void OpenRecordInWindow(int32_t)
{
    ReportEvent(QStringLiteral("Record windows are not available yet"), QStringLiteral("warning"));
}
