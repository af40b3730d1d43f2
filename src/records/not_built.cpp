// Element operations other parts call before they are built here. Each reports that it is
// not available yet and answers with its failure value.
#include "records/image_fields.h"

#include "startup/event_report.h"

void StartScan(int16_t, FormHost&, int32_t)
{
    ReportEvent(QStringLiteral("Scanning into an image field is not available yet"),
                QStringLiteral("warning"));
}
