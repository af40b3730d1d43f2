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

#include "exchange/outside_db.h"
#include "startup/text_table.h"
#include "common/number_text_helpers.h"

std::unique_ptr<OutsideDatabase> OpenOdbcSource(const QString&, OutsideError* error)
{
    // The connect text may hold a password: it is named nowhere.
    if (error)
        *error = {kOutsideNotBuilt, ReplaceStar(GetText(3610, 14), QStringLiteral("ODBC"))};
    return nullptr;
}

std::unique_ptr<OutsideDatabase> OpenOutsideFileNotBuilt(const QString& path, const QString& format,
                                                         OutsideError* error)
{
    if (error)
        *error = {kOutsideNotBuilt, path + QStringLiteral(": ") + ReplaceStar(GetText(3610, 14), format)};
    return nullptr;
}
