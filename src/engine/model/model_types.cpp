#include "engine/model/model_types.h"
#include "platform/vb/module_reset.h"

namespace {
ModelState& Instance()
{
    static ModelState state;
    return state;
}
}  // namespace

ModelState& Model()
{
    return Instance();
}

void ResetModelState()
{
    Instance() = ModelState{};
    // No record is current until a folder shows one.
    Instance().RecordNow.ID = -1;
}

void LongListAdd(LongList& list, int32_t value)
{
    if (!list.Initialised) {
        list.Items.assign(8, 0);
        list.Count = 0;
        list.Initialised = true;
    }
    if (list.Count >= static_cast<int32_t>(list.Items.size()))
        list.Items.resize(list.Items.size() * 2 + 1);
    list.Items[static_cast<size_t>(list.Count)] = value;
    ++list.Count;
}

ZYM_REGISTER_RESET(kResetEngine, ResetModelState)
