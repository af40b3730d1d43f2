#include "engine/database/work_mode_state.h"

#include "engine/records/record_cache.h"
#include "engine/database/database_close.h"
#include "engine/model/model_types.h"
#include "engine/records/record_store.h"
#include "engine/users/users_login.h"
#include "common/param_string.h"
#include "platform/vb/module_reset.h"

namespace {
WorkModeState g_state;
}

WorkModeState& WorkMode()
{
    return g_state;
}
void ResetWorkModeState()
{
    g_state = WorkModeState{};
}

bool LeaveRecordCache()
{
    if (!CloseCalls().ConfirmCurrentRecord(true))
        return false;
    RecordCacheState& c = RecordCacheModule();
    for (size_t i = 0; i < c.RecordCache.size(); ++i) {
        RecordCacheEntry& e = c.RecordCache[i];
        if (!e.InUse)
            continue;
        // The save may grow the table, so the slot is looked up again after it.
        SaveRecord(c.RecordCache[i].Record, false, false);
        RecordCacheEntry& done = c.RecordCache[i];
        done.InUse = false;
        done.ShownByOwner = false;
        done.UseCount = 0;
        done.DependencyCellCount = 0;
    }
    c.RecordCacheCount = 0;
    return true;
}

void ReadWorkModeFlags()
{
    ModelState& m = Model();
    g_state.TextLockStyle =
        static_cast<int16_t>(GetParLong(m.DatabaseNow.Params, QStringLiteral("text_lock_style")));
    const GroupDef* group = CurrentGroup();
    g_state.FolderEditAllowed =
        GetParLong(group ? group->Params : QString(), QStringLiteral("block_root")) == 0;
}

ZYM_REGISTER_RESET(kResetEngine, ResetWorkModeState)
