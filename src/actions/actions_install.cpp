#include "actions/actions_install.h"

#include "actions/action_context.h"
#include "actions/library_calls.h"
#include "actions/script_bridges.h"
#include "engine/engine_notices.h"
#include "formula/formula_host.h"

void InstallActionServices()
{
    FormulaHooks formulas = FormulaCalls();
    formulas.SystemValue = [](const ActionContext* context, const QString& name, bool byKey, bool asNumber) {
        return GetSystemValue(context, name, byKey, asNumber);
    };
    InstallFormulaHooks(formulas);
    // A database's libraries go with it, so that the next database loads its own.
    DatabaseStateResetListeners().Subscribe(FreeLoadedLibraries);
    InstallVBScriptBridge();
}
