#include "reports/reports_install.h"

#include "formula/formula_host.h"
#include "reports/report_pages.h"
#include "reports/report_run.h"

void InstallReportServices()
{
    // The report run's printer setup (ApplyPrinterSettings) belongs to the windows tier,
    // which installs it over this table.
    InstallReportRunHooks(ReportRunCalls());
    // The print dialog's wait panel replaces its entry when that dialog is there.
    InstallReportPagesHooks(ReportPagesCalls());
    // Report and group calculations of formulas read the running report.
    FormulaHooks formulas = FormulaCalls();
    formulas.ReportRun = RunningReportList;
    InstallFormulaHooks(formulas);
}
