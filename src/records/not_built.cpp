// Element operations other parts call before they are built here. Each reports that it is
// not available yet and answers with its failure value.
#include "records/file_fields.h"

#include "startup/event_report.h"

bool DownloadFieldFile(const QString& url, const QString&)
{
    ReportEvent(QStringLiteral("Downloading a file into a field is not available yet: ") + url,
                QStringLiteral("error"));
    return false;
}
