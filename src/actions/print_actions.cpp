// The print actions: "print" hands the records and the style to the print dialog (or the
// main window prints what it shows), "summary" opens the query-results window.
#include "actions/print_actions.h"

#include "actions/action_arms.h"
#include "actions/action_executor.h"
#include "common/hook_table.h"
#include "common/number_text.h"
#include "platform/vb/module_reset.h"
#include "startup/startup_hooks.h"

#include <cmath>

namespace {

// The table is a local static, built on the first call, so code that runs during static
// initialization can use it whatever the order of the source files.
HookTable<PrintArmHooks>& Hooks()
{
    static HookTable<PrintArmHooks> table(
        "PrintArmHooks",
        [] {
            PrintArmHooks h;
            h.PrintShownView = [] { ReportMissingHook("PrintAuto"); };
            h.PrintAutomatic = [](ActionContext&, RecordData&, const QString&, int32_t, int32_t, bool) {
                ReportMissingHook("PrintAutomatic");
            };
            // Answers false after reporting, so ShowResultsWindow tells its caller that no window
            // was shown.
            h.ShowQueryResults = [](int32_t, const QString&, QString&, ActionContext&) {
                ReportMissingHook("SlideForm.InitPrint");
                return false;
            };
            return h;
        }(),
        {ZYM_HOOK(PrintArmHooks, PrintShownView), ZYM_HOOK(PrintArmHooks, PrintAutomatic),
         ZYM_HOOK(PrintArmHooks, ShowQueryResults)});
    return table;
}
ZYM_HOOK_TABLE_AT_START(Hooks)

bool Begins(const QString& par, const char* prefix)
{
    // Compares exactly three characters, so a prefix of any other length would never match; case
    // matters.
    return par.left(3) == QLatin1String(prefix);
}

// A whole number, halves to even; a text that is no number, or one beyond 32 bits, is 0.
int32_t WholeNumber(const QString& text)
{
    const double v = std::nearbyint(ValD(text));
    // The strict comparison also turns 2147483647 itself into 0, and NaN fails it and becomes 0.
    // Before that, 2.5 rounds to 2 and 3.5 to 4.
    return std::abs(v) < 2147483647.0 ? static_cast<int32_t>(v) : 0;
}

void PrintRecords(ArmCall& call)
{
    // Without a record source the main window prints its view, and the mode and style are not
    // read.
    if (call.Pars[1].isEmpty()) {
        PrintArmCalls().PrintShownView();
        return;
    }
    const int32_t style = WholeNumber(call.Pars[2]);
    const QString& mode = call.Pars[0];
    // The mode's first three letters decide: "nop" prints at once, "prb" hides the choices, and
    // other modes do neither.
    const int32_t printNow = Begins(mode, "nop") ? 1 : 0;
    PrintArmCalls().PrintAutomatic(call.Ctx, call.Rec, call.Pars[1], style, printNow, Begins(mode, "prb"));
}

}  // namespace

PrintArmHooks& PrintArmCalls()
{
    return Hooks().Calls();
}
void InstallPrintArmHooks(const PrintArmHooks& calls)
{
    Hooks().Install(calls);
}
void ResetPrintArmHooks()
{
    Hooks().Reset();
}
ZYM_REGISTER_RESET(kResetActions, ResetPrintArmHooks)

bool ShowResultsWindow(int32_t number, const QString& kind, QString& source, int32_t, ActionContext& context)
{
    // An empty or unknown kind falls through to the summary.
    const QString mode = Begins(kind, "rep")   ? QStringLiteral("report")
                         : Begins(kind, "prn") ? QStringLiteral("print")
                                               : QStringLiteral("summary");
    return PrintArmCalls().ShowQueryResults(number, mode, source, context);
}

void RunPrintExportActions(ArmCall& call)
{
    if (call.Code == QLatin1String("print")) {
        PrintRecords(call);
    } else if (call.Code == QLatin1String("summary")) {
        // The hook takes the source by non-const reference, so it gets a copy and the action's own
        // parameter stays as it was.
        QString source = call.Pars[0];
        ShowResultsWindow(WholeNumber(call.Pars[1]), call.Pars[2], source, 0, call.Ctx);
    }
}
