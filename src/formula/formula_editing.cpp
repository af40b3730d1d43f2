/*
 * Holds the program's one set of formula editor calls: it begins with defaults that report the
 * missing hook, installing passes a new set to the same table, and callers reach the current set
 * by reference.
 */
#include "formula/formula_editing.h"

#include "common/hook_table.h"
#include "platform/vb/module_reset.h"
#include "startup/startup_hooks.h"

namespace {

// Both members get a callable here, because calling an empty std::function throws
// std::bad_function_call.
FormulaEditingHooks DefaultFormulaEditingHooks()
{
    FormulaEditingHooks h;
    h.EditFormula = [](const QString& text, int16_t, int32_t, const QString&, const QString&) {
        ReportMissingHook("EditFormula");
        return text;
    };
    h.EditValueAsFormula = [](const QString& text, int16_t, int32_t, const QString&) {
        ReportMissingHook("EditValueAsFormula");
        return text;
    };
    return h;
}

HookTable<FormulaEditingHooks>& Table()
{
    // Built on the first call, so use during static initialisation does not depend on file order.
    static HookTable<FormulaEditingHooks> table(
        "FormulaEditingHooks", DefaultFormulaEditingHooks(),
        {ZYM_HOOK(FormulaEditingHooks, EditFormula), ZYM_HOOK(FormulaEditingHooks, EditValueAsFormula)});
    return table;
}
ZYM_HOOK_TABLE_AT_START(Table)

}  // namespace

FormulaEditingHooks& FormulaEditingCalls()
{
    return Table().Calls();
}
void InstallFormulaEditingHooks(const FormulaEditingHooks& calls)
{
    Table().Install(calls);
}
void ResetFormulaEditingHooks()
{
    Table().Reset();
}

ZYM_REGISTER_RESET(kResetFormula, ResetFormulaEditingHooks)
