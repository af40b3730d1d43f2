#include "data/data_install.h"

#include "data/formula_host.h"
#include "data/output_template.h"
#include "data/refresh_batch.h"
#include "engine/engine_notices.h"

void InstallDataServices()
{
    FieldViewListeners().Subscribe(RefreshFieldViews);
    RecordViewListeners().Subscribe(RefreshRecordViews);
    InstallFormulaHost();
}
