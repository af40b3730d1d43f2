#include "data/data_install.h"

#include "data/formula_host.h"
#include "data/refresh_batch.h"
#include "data/record_module.h"
#include "engine/engine_hooks.h"
#include "engine/engine_notices.h"

void InstallDataServices()
{
    FieldViewListeners().Subscribe(RefreshFieldViews);
    RecordViewListeners().Subscribe(RefreshRecordViews);
    InstallFormulaHost();
    EngineHooks engine = EngineCalls();
    engine.CheckDiskSpace = CheckDiskSpace;
    InstallEngineHooks(engine);
}
