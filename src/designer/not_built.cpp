// Designer operations other parts call before they are built here. Each reports that it is
// not available yet and answers with its failure value.
#include "designer/surface_commands.h"

#include "startup/event_report.h"

namespace {
void ReportDesignerOperationMissing(const char* what)
{
    ReportEvent(QLatin1String(what) + QStringLiteral(" is not available yet"), QStringLiteral("log"));
}
}  // namespace

void EditorBar_ButtonClick(int16_t, const QString&)
{
    ReportDesignerOperationMissing("EditorBar_ButtonClick");
}

void TryCreateEl(double, double, bool& created)
{
    created = false;
    ReportDesignerOperationMissing("TryCreateEl");
}
