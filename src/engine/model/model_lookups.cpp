/*
 * Scans the open database's timers and forms, and sizes a folder's list of record IDs.
 */
#include "engine/model/model_lookups.h"

#include <algorithm>

int16_t GetTimerIndex(int32_t timerID)
{
    const ModelState& m = Model();
    for (int16_t i = 0; i < m.TimerCount && static_cast<size_t>(i) < m.Timers.size(); ++i)
        if (m.Timers[static_cast<size_t>(i)].ID == timerID)
            return i;
    return -1;
}

int16_t CountListedForms()
{
    const ModelState& m = Model();
    int16_t n = 0;
    for (int i = 0; i < m.DatabaseNow.FormCount; ++i)
        if (m.Forms[i].Hidden == 0)
            ++n;
    return n;
}

void GrowRootIdArray(RootData& root, int32_t n)
{
    // A negative size would become huge as size_t, so n = -10 gives an empty list.
    root.RecordIDs.resize(static_cast<size_t>(std::max(0, n + 6)));
}
