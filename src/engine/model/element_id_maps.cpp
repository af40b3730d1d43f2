#include "engine/model/element_id_maps.h"
#include "platform/vb/module_reset.h"

namespace {

ElementIdMaps& Instance()
{
    static ElementIdMaps maps;
    return maps;
}

}  // namespace

ElementIdMaps& IdMaps()
{
    return Instance();
}

void ResetElementIdMaps()
{
    ElementIdMaps& m = Instance();
    SortedIdSetClear(m.ElementSlotMap);
    SortedIdSetClear(m.ElementTypeMap);
    SortedIdSetClear(m.RecordInfoMap);
}

ZYM_REGISTER_RESET(kResetEngine, ResetElementIdMaps)
