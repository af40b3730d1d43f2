#include "exchange/exchange_install.h"

#include "actions/action_executor.h"
#include "exchange/output_template.h"
#include "exchange/template_export.h"

void InstallExchangeServices()
{
    InstallTemplateHooks();
    InstallActionArm(QStringLiteral("exportto"), RunTemplateExportAction);
}
