#include "exchange/exchange_install.h"

#include "actions/action_executor.h"
#include "exchange/template_export.h"

void InstallExchangeServices()
{
    InstallActionArm(QStringLiteral("exportto"), RunTemplateExportAction);
}
