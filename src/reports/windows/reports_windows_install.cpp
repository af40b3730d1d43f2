#include "reports/windows/reports_windows_install.h"

#include "engine/report_model.h"
#include "reports/report_run.h"
#include "reports/windows/printer_setup.h"

void InstallReportWindows()
{
    ReportPrinterHooks printer;
    printer.PrinterToPars = PrinterToPars;
    InstallReportPrinterHooks(printer);
    // The report run's printer setup comes with the print dialog, which installs its
    // ApplyPrinterSettings here; until then a run prints on the printer as it is set.
    InstallReportRunHooks(ReportRunCalls());
}
