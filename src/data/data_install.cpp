#include "data/data_install.h"

#include "data/field_checks.h"
#include "data/folder_commands.h"
#include "data/formula_host.h"
#include "engine/database/database_close.h"
#include "engine/engine_notices.h"
#include "data/output_template.h"

void InstallDataServices()
{
    InstallFormulaHost();
    // The order names fields of a record type of the database let go.
    DatabaseStateResetListeners().Subscribe([] { LastRecordSort() = LastSortState(); });
    CloseHooks close = CloseCalls();
    close.ForgetUniqueMarks = ResetFieldCheckState;
    InstallCloseHooks(close);
}
