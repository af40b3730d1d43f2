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
    m.ElementSlotMap.Clear();
    SortedIdSetClear(m.ElementTypeMap);
    SortedIdSetClear(m.RecordInfoMap);
}

ZYM_REGISTER_RESET(kResetEngine, ResetElementIdMaps)
