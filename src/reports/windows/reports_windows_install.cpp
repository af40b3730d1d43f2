/*
 * Connects the printer functions to the report hooks; the run hooks are copied first so the others
 * survive the reinstall.
 */
#include "reports/windows/reports_windows_install.h"

#include "engine/report_model.h"
#include "reports/report_run.h"
#include "reports/windows/printer_setup.h"

void InstallReportWindows()
{
    ReportPrinterHooks printer;
    printer.PrinterToPars = PrinterToPars;
    InstallReportPrinterHooks(printer);
    ReportRunHooks run = ReportRunCalls();
    run.ApplyPrinterSettings = ApplyPrinterSettings;
    InstallReportRunHooks(run);
}
