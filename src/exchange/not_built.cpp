// Operations of this folder that other parts call before they are built here. Each reports
// that it is not available yet and answers with its failure value.
#include "exchange/dialog_answers.h"
#include "startup/event_report.h"

bool ReplayDialogAnswer(const QString& key)
{
    ReportEvent(QStringLiteral("ReplayDialogAnswer is not available yet (") + key + QStringLiteral(")"),
                QStringLiteral("log"));
    return false;
}

QString ReplayCurrentReply()
{
    ReportEvent(QStringLiteral("ReplayCurrentReply is not available yet"), QStringLiteral("log"));
    return QString();
}

void RecordDialogAnswer(const QString& key, const QString&, const QString&)
{
    ReportEvent(QStringLiteral("RecordDialogAnswer is not available yet (") + key + QStringLiteral(")"),
                QStringLiteral("log"));
}

#include "exchange/date_time_text.h"

void NormalizeDateText(const QString&, QString& result)
{
    ReportEvent(QStringLiteral("NormalizeDateText is not available yet"), QStringLiteral("warning"));
    result.clear();
}

void NormalizeTimeText(const QString&, QString& result)
{
    ReportEvent(QStringLiteral("NormalizeTimeText is not available yet"), QStringLiteral("warning"));
    result.clear();
}

#include "exchange/script_scan.h"

void ForEachScript(const QString& operation)
{
    ReportEvent(QStringLiteral("Converting scripts (") + operation + QStringLiteral(") is not available yet"),
                QStringLiteral("warning"));
}

#include "exchange/database_import.h"

bool OldDataConversionsAvailable()
{
    ReportEvent(QStringLiteral("Converting the data of an older version is not available yet"),
                QStringLiteral("warning"));
    return false;
}

void ConvertToVersion6()
{
    ReportEvent(QStringLiteral("Converting the data of an older version is not available yet"),
                QStringLiteral("warning"));
}

void ConvertOldRecords()
{
    ReportEvent(QStringLiteral("Converting the records of an older version is not available yet"),
                QStringLiteral("warning"));
}

void ImportToolbar(const QString& sourcePath, bool)
{
    ReportEvent(QStringLiteral("Importing a button bar is not available yet: ") + sourcePath,
                QStringLiteral("log"));
}

#include "exchange/output_template.h"

// Not filled: the template comes back as it was, so no placeholder passes for a value.
QString FillOutputTemplate(const QString& templateText, RecordData&, const QString&, const QString&,
                           const QString&, int32_t, int32_t, int32_t)
{
    ReportEvent(QStringLiteral("FillOutputTemplate is not available yet"), QStringLiteral("warning"));
    return templateText;
}
