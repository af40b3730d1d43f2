// Operations of this folder that other parts call before they are built here. Each reports
// that it is not available yet and answers with its failure value.
#include "actions/action_executor.h"
#include "startup/event_report.h"

QString RunActionStr(const QString& action, RecordData*, QWidget*, const QString&)
{
    ReportEvent(QStringLiteral("RunActionStr is not available yet: ") + action, QStringLiteral("error"));
    return QString();
}
