// Operations of this folder that other parts call before they are built here. Each reports
// that it is not available yet and answers with its failure value.
#include "startup/event_report.h"

#include "exchange/database_import.h"

void ImportToolbar(const QString& sourcePath, bool)
{
    ReportEvent(QStringLiteral("Importing a button bar is not available yet: ") + sourcePath,
                QStringLiteral("log"));
}

int32_t RunImportExportDialog(bool import, const QString& preset, int32_t, bool)
{
    ReportEvent(QStringLiteral("The ") + QLatin1String(import ? "import" : "export") +
                    QStringLiteral(" dialog is not available yet: ") + preset,
                QStringLiteral("warning"));
    return 0;
}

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

#include "exchange/import_steps.h"

namespace {
bool ImportStepNotBuilt(const char* what, const QString& sourcePath)
{
    ReportEvent(QStringLiteral("Importing ") + QLatin1String(what) +
                    QStringLiteral(" is not available yet: ") + sourcePath,
                QStringLiteral("warning"));
    return false;
}
}  // namespace

bool ImportReportStyles(const QString& sourcePath, int32_t, bool, bool)
{
    return ImportStepNotBuilt("a report style", sourcePath);
}
bool ImportAllReportStyles(const QString& sourcePath, bool)
{
    return ImportStepNotBuilt("all report styles", sourcePath);
}
bool ImportOutputTemplates(const QString& sourcePath)
{
    return ImportStepNotBuilt("a text-output template", sourcePath);
}
bool ImportQueries(const QString& sourcePath)
{
    return ImportStepNotBuilt("a query", sourcePath);
}
bool ImportParseTemplates(const QString& sourcePath, int32_t)
{
    return ImportStepNotBuilt("a parse template", sourcePath);
}
bool ImportExchangeDefinitions(const QString& sourcePath, bool)
{
    return ImportStepNotBuilt("a definition", sourcePath);
}
bool ImportTimers(const QString& sourcePath, int32_t&)
{
    return ImportStepNotBuilt("a timer", sourcePath);
}
bool ImportUserFunctions(const QString& sourcePath, int32_t&)
{
    return ImportStepNotBuilt("a user function", sourcePath);
}
bool ImportAllQueries(const QString& sourcePath, bool)
{
    return ImportStepNotBuilt("all queries", sourcePath);
}
bool ImportAllUserFunctions(const QString& sourcePath, bool)
{
    return ImportStepNotBuilt("all user functions", sourcePath);
}
bool ImportGlobalVariables(const QString& sourcePath, bool)
{
    return ImportStepNotBuilt("the global variables", sourcePath);
}
void ImportRootSettings(const QString& sourcePath)
{
    ImportStepNotBuilt("folder settings", sourcePath);
}
void ImportRootTree(const QString& sourcePath, int32_t&, int32_t&)
{
    ImportStepNotBuilt("a folder tree", sourcePath);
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
