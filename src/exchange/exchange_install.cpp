#include "exchange/exchange_install.h"

#include "engine/engine_hooks.h"
#include "exchange/output_template.h"
#include "exchange/script_scan.h"

void InstallExchangeServices()
{
    EngineHooks h = EngineCalls();
    h.ForEachScript = [](const QString& operation) { ForEachScript(operation); };
    InstallEngineHooks(h);
    InstallTemplateHooks();
}
