// Record data operations called before they are built: each reports that it is not
// available yet and returns its failure value.
#include "data/record_title.h"
#include "startup/event_report.h"

// An empty title is also a real answer, so the missing one is reported as a warning.
QString GetRecordTitle(const RecordData&)
{
    ReportEvent(QStringLiteral("GetRecordTitle is not available yet"), QStringLiteral("warning"));
    return QString();
}
