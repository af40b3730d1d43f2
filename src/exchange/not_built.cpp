// Operations of this folder that other parts call before they are built here. Each reports
// that it is not available yet and answers with its failure value.
#include "startup/event_report.h"

#include "exchange/database_import.h"

void RunImportSource(RecordData&, const QString&)
{
    ReportEvent(QStringLiteral("Importing through a parse template is not available yet"),
                QStringLiteral("warning"));
}

#include "exchange/text_parse.h"

void ParseTextAuto(const QString&, int32_t)
{
    ReportEvent(QStringLiteral("Importing a text through the parse templates is not available yet"),
                QStringLiteral("warning"));
}

bool AddParseTemplate(int32_t, QString&)
{
    ReportEvent(QStringLiteral("Adding a parse template is not available yet"), QStringLiteral("warning"));
    return false;
}
