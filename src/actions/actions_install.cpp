#include "actions/actions_install.h"

#include "actions/action_context.h"
#include "formula/formula_host.h"

void InstallActionServices()
{
    FormulaHooks formulas = FormulaCalls();
    formulas.SystemValue = [](const ActionContext* context, const QString& name, bool byKey, bool asNumber) {
        return GetSystemValue(context, name, byKey, asNumber);
    };
    InstallFormulaHooks(formulas);
}
