/*
 * Owns the single set of report tables and resets it to empty defaults.
 */
#include "engine/report_model.h"
#include "platform/vb/module_reset.h"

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

ZYM_REGISTER_RESET(kResetEngine, ResetReportTables)
