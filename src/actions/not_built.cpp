// Operations of this folder that other parts call before they are built here. Each reports
// that it is not available yet and answers with its failure value.
#include "actions/action_executor.h"
#include "startup/event_report.h"

QString RunActionStr(const QString& action, RecordData*, QWidget*, const QString&)
{
    ReportEvent(QStringLiteral("RunActionStr is not available yet: ") + action, QStringLiteral("error"));
    return QString();
}

#include "actions/record_change.h"

bool BeginRecordsChange(const QString& ids)
{
    ReportEvent(QStringLiteral("BeginRecordsChange is not available yet"), QStringLiteral("warning"));
    return false;
}

void RunAction(const QString& script, RecordData*, QWidget*, QString&)
{
    ReportEvent(QStringLiteral("RunAction is not available yet: ") + script, QStringLiteral("error"));
}

#include "actions/action_context.h"

QString GetSystemValue(const ActionContext*, const QString& name)
{
    ReportEvent(QStringLiteral("GetSystemValue is not available yet: ") + name, QStringLiteral("warning"));
    return QString();
}

int32_t ResolveFolderId(const QString& folderText, const ActionContext* context, bool& fallback)
{
    ReportEvent(QStringLiteral("ResolveFolderId is not available yet: ") + folderText,
                QStringLiteral("warning"));
    return 0;
}

#include "actions/record_sources.h"

std::vector<int32_t> GetRecordsOfSource(const QString& source, RecordData&)
{
    ReportEvent(QStringLiteral("GetRecordsOfSource is not available yet: ") + source, QStringLiteral("log"));
    return {};
}

#include "actions/param_values.h"

QString DescribeParamValue(int32_t parameterType, const QString& value)
{
    ReportEvent(
        QStringLiteral("DescribeParamValue is not available yet: %1 %2").arg(parameterType).arg(value),
        QStringLiteral("warning"));
    return QString();
}
