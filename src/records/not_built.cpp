// Element operations other parts call before they are built here. Each reports that it is
// not available yet and answers with its failure value.
#include "records/file_fields.h"

#include "startup/event_report.h"

bool SetFieldFile(FormHost&, RecordData&, int16_t, const QString&, bool)
{
    ReportEvent(QStringLiteral("Storing a file into a field is not available yet"), QStringLiteral("log"));
    return false;
}
