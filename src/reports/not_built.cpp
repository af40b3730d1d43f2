// Operations of this folder that other parts call before they are built here. Each reports
// that it is not available yet, draws nothing and leaves the size at (0, 0).
#include "reports/chart_elements.h"
#include "reports/design_marks.h"
#include "reports/element_pictures.h"
#include "reports/table_elements.h"
#include "reports/value_elements.h"
#include "startup/event_report.h"

namespace {
void NotYet(const char* what, ElementDrawing& element)
{
    element.Result = ElementSize();
    ReportEvent(QLatin1String(what) + QStringLiteral(" of report elements are not available yet"),
                QStringLiteral("log"));
}
}  // namespace

void DrawFieldElement(ElementDrawing& element)
{
    NotYet("Field values", element);
}

void DrawSpecialElement(ElementDrawing& element)
{
    NotYet("Special values", element);
}

void DrawElementBackgroundPicture(ElementDrawing& element)
{
    NotYet("Background pictures", element);
}

void DrawImageElement(ElementDrawing& element)
{
    NotYet("Pictures", element);
}

void DrawTableElement(ElementDrawing& element)
{
    NotYet("Tables", element);
}

void DrawChartElement(ElementDrawing& element)
{
    NotYet("Charts", element);
}

void DrawDesignMarks(ElementDrawing& element)
{
    NotYet("Design marks", element);
}
