#include "reports/reports_install.h"

#include "reports/report_run.h"

void InstallReportServices()
{
    // The report run's printer setup comes with the print dialog, which installs its
    // ApplyPrinterSettings here; until then a run prints on the printer as it is set.
    InstallReportRunHooks(ReportRunCalls());
}
