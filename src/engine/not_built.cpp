// Operations of this folder that other parts call before they are built here. Each reports
// that it is not available yet and answers with its failure value.
#include "engine/database_open.h"
#include "startup/event_report.h"

bool OpenDatabase(const QString& path, bool, const QString&, const QString&)
{
    ReportEvent(QStringLiteral("OpenDatabase is not available yet: ") + path, QStringLiteral("error"));
    return false;
}
