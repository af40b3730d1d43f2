// Shared helpers called before they are built: each reports that it is not available yet
// and returns its failure value.
#include "common/help.h"
#include "startup/event_report.h"

void ShowHelp(const QString& page)
{
    ReportEvent(QStringLiteral("The help is not available yet: ") + page, QStringLiteral("warning"));
}

#include "common/system_helpers.h"

void HookCopyDataWindow()
{
    ReportEvent(QStringLiteral("Receiving copied data is not available yet"), QStringLiteral("debug"));
}

void UnhookCopyDataWindow()
{
    ReportEvent(QStringLiteral("Receiving copied data is not available yet"), QStringLiteral("debug"));
}
