#include "engine/report_model/report_model.h"
#include "platform/vb/module_reset.h"

namespace {
ReportTablesState g_tables;

// Between tests and databases the tables start empty; ResetReportTables is the engine's own
// reset, which also prepares slot 0.
void ClearReportTables()
{
    g_tables = ReportTablesState{};
}
}  // namespace

ReportTablesState& ReportTables()
{
    return g_tables;
}

ZYM_REGISTER_RESET(kResetEngine, ClearReportTables)
