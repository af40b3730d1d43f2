// Operations of this folder that other parts call before they are built here. Each reports
// that it is not available yet and answers with its failure value.
#include "startup/event_report.h"
#include "startup/small_launchers.h"

void ShowNetForm()
{
    ReportEvent(QStringLiteral("ShowNetForm is not available yet"), QStringLiteral("log"));
}
