#pragma once
// Small look-ups and list growth over the open database in memory.
#include "engine/model/model_types.h"

#include <cstdint>

// The first timer with the ID, -1 when none has it.
int16_t GetTimerIndex(int32_t timerID);
// The forms that form lists show (those not hidden).
int16_t CountListedForms();
// Room for n + 6 record IDs in the folder, its IDs kept.
void GrowRootIdArray(RootData& root, int32_t n);
