#include "engine/report_model.h"

namespace {
ReportTablesState g_tables;
}

ReportTablesState& ReportTables()
{
    return g_tables;
}
void ResetReportTables()
{
    g_tables = ReportTablesState{};
}
