#include "exchange/exchange_install.h"

#include "actions/action_executor.h"
#include "actions/action_hooks.h"
#include "exchange/outside_databases.h"
#include "exchange/template_export.h"

void InstallExchangeServices()
{
    InstallActionArm(QStringLiteral("exportto"), RunTemplateExportAction);
    ActionHooks& calls = ActionCalls();
    calls.OutsideConnectionOpen = [] { return ExternalDbConnection().Connected; };
    calls.RunOutsideQuery = RunExternalQuery;
}
