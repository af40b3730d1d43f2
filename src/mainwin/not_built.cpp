// Operations of this folder that other parts call before they are built here. Each reports
// that it is not available yet and answers with its failure value.
#include "mainwin/main_window.h"
#include "startup/event_report.h"

void CloseSoftware()
{
    ReportEvent(QStringLiteral("CloseSoftware is not available yet"), QStringLiteral("error"));
}
