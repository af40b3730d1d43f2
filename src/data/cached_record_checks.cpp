// The records held open are checked as records about to be stored before an operation
// moves, clones or deletes them.
#include "data/record_operations.h"

#include "engine/records/record_cache.h"

#include <algorithm>

bool CheckCachedRecords(int32_t count, const std::vector<int32_t>& ids)
{
    RecordCacheState& cache = RecordCacheModule();
    const auto end = ids.begin() + std::min<size_t>(static_cast<size_t>(std::max(count, 0)), ids.size());
    for (int32_t slot = 0; slot < cache.RecordCacheCount; ++slot) {
        RecordCacheEntry& entry = cache.RecordCache[static_cast<size_t>(slot)];
        if (!entry.InUse || std::find(ids.begin(), end, entry.Record.ID) == end)
            continue;
        if (!CheckRecordBeforeSave(entry.Record))
            return false;
    }
    return true;
}
