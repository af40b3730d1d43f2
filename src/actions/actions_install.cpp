#include "actions/actions_install.h"

#include "actions/action_context.h"
#include "actions/record_change.h"
#include "data/data_hooks.h"
#include "engine/engine_hooks.h"
#include "formula/formula_services.h"

void InstallActionServices()
{
    EngineHooks engine = EngineCalls();
    engine.BeginRecordsChange = BeginRecordsChange;
    InstallEngineHooks(engine);

    DataHooks data = DataCalls();
    data.GetSystemValue = [](const ActionContext* context, const QString& name) {
        return GetSystemValue(context, name);
    };
    data.ResolveFolderId = ResolveFolderId;
    InstallDataHooks(data);

    FormulaServices formulas = Services();
    formulas.SystemValue = [](const ActionContext* context, const QString& name, bool byKey, bool asNumber) {
        return GetSystemValue(context, name, byKey, asNumber);
    };
    InstallFormulaServices(formulas);
}
