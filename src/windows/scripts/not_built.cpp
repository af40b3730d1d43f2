// The script editor's doors that other parts call before they are built here. Each reports
// that it is not available yet and answers with its failure value.
#include "windows/scripts/script_launchers.h"
#include "startup/event_report.h"

int32_t SelectScript(int32_t, const QString&)
{
    ReportEvent(QStringLiteral("The script chooser is not available yet"), QStringLiteral("warning"));
    return -1;
}
