/*
 * Ties the report windows to the layers below through their hook tables: printer settings, report
 * runs, print progress, print actions and the query chooser. The tables after the first are
 * fetched with their present calls, changed in a few fields and installed again, so the other
 * calls in them are kept.
 */
#include "windows/reports/reports_windows_install.h"

#include "actions/print_actions.h"
#include "engine/report_model/report_model.h"
#include "reports/report_pages.h"
#include "reports/report_run.h"
#include "windows/dialogs/choosers/object_choosers.h"
#include "windows/reports/printer_form.h"
#include "windows/reports/report_form.h"
#include "windows/reports/print_launcher.h"
#include "windows/reports/printer_setup.h"
#include "windows/reports/slide_form.h"

void InstallReportWindows()
{
    ReportPrinterHooks printer;
    printer.PrinterToPars = PrinterToPars;
    InstallReportPrinterHooks(printer);
    ReportRunHooks run = ReportRunCalls();
    run.ApplyPrinterSettings = ApplyPrinterSettings;
    InstallReportRunHooks(run);
    ReportPagesHooks pages = ReportPagesCalls();
    // The panel follows every build and print; the main window's progress line is told too
    // while the dialog is not shown (a print at once).
    pages.ShowPrintProgress = [](int32_t percent) {
        // With no dialog loaded there is no panel to update, so the answer is false at once.
        if (!PrinterFormLoaded())
            return false;
        PrinterForm& form = PrinterFormWindow();
        form.ShowPrintProgress(percent);
        return form.Visible();
    };
    InstallReportPagesHooks(pages);
    PrintArmHooks print = PrintArmCalls();
    print.PrintAutomatic = [](ActionContext& context, RecordData& record, const QString& source,
                              int32_t styleID, int32_t printNow, bool hideChoices) {
        PrintAutomatic(context, record, source, styleID, printNow, hideChoices);
    };
    print.ShowQueryResults = ShowQueryResultsWindow;
    InstallPrintArmHooks(print);
    ChooserWindowHooks choosers = ChooserWindowCalls();
    // The true opens the report dialog as a chooser, with its OK button; the result is the ID of
    // the query chosen.
    choosers.ChooseInReportDialog = [](int32_t queryID, const QString& caption, int32_t formID) {
        return ShowReportDialog(queryID, true, caption, formID);
    };
    InstallChooserWindowHooks(choosers);
}
