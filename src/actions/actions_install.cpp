#include "actions/actions_install.h"

#include "actions/action_context.h"
#include "formula/formula_services.h"

void InstallActionServices()
{
    FormulaServices formulas = Services();
    formulas.SystemValue = [](const ActionContext* context, const QString& name, bool byKey, bool asNumber) {
        return GetSystemValue(context, name, byKey, asNumber);
    };
    InstallFormulaServices(formulas);
}
