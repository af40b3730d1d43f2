// Window helpers called before they are built: each reports that it is not available yet.
#include "common/windows/window_helpers.h"
#include "startup/event_report.h"

void HookCopyDataWindow()
{
    ReportEvent(QStringLiteral("Receiving copied data is not available yet"), QStringLiteral("log"));
}

void UnhookCopyDataWindow()
{
    ReportEvent(QStringLiteral("Receiving copied data is not available yet"), QStringLiteral("log"));
}
