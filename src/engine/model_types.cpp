#include "engine/model_types.h"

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
