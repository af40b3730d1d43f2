// Operations of this folder that other parts call before they are built here. Each reports
// that it is not available yet, draws nothing and leaves the size at (0, 0).
#include "reports/chart_elements.h"
#include "startup/event_report.h"

namespace {
void NotYet(const char* what, ElementDrawing& element)
{
    element.Result = ElementSize();
    ReportEvent(QLatin1String(what) + QStringLiteral(" of report elements are not available yet"),
                QStringLiteral("log"));
}
}  // namespace

void DrawChartElement(ElementDrawing& element)
{
    NotYet("Charts", element);
}
