// Element operations other parts call before they are built here. Each reports that it is
// not available yet and answers with its failure value.
#include "windows/records/image_fields.h"

#include "startup/event_report.h"

void StartScan(int16_t, FormHost&, int32_t)
{
    ReportEvent(QStringLiteral("Scanning into an image field is not available yet"),
                QStringLiteral("warning"));
}

#include "windows/records/element_operations.h"

namespace {
void ReportElementOperationMissing(const char* what)
{
    ReportEvent(QLatin1String(what) + QStringLiteral(" is not available yet"), QStringLiteral("log"));
}
}  // namespace

void PollScanner()
{
    // Polled ten times a second from the window's load on: said once, not every tick.
    static bool reported = false;
    if (!reported)
        ReportElementOperationMissing("PollScanner");
    reported = true;
}
