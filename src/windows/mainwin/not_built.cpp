// Operations of this folder that its menus call before they are built here. Each reports
// that it is not available yet.
#include "windows/mainwin/main_life.h"
#include "windows/mainwin/main_menus.h"
#include "startup/event_report.h"

void EditToolbar(int16_t, int16_t)
{
    ReportEvent(QStringLiteral("The button-bar editor is not available yet"), QStringLiteral("warning"));
}

void SwapViews()
{
    ReportEvent(QStringLiteral("Swapping the list and the record is not available yet"),
                QStringLiteral("warning"));
}
