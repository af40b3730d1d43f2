#include "engine/records/record_cache.h"

#include "engine/records/record_store.h"
#include "platform/vb/module_reset.h"
#include "platform/vb/zym_assert.h"

#include <utility>

namespace {

RecordCacheState& State()
{
    static RecordCacheState state;
    return state;
}

bool CacheableID(int32_t id)
{
    return id >= 1 || id == kInputRecordID;
}

// A handle whose slot is free or holds another record is stale; it must not touch the slot.
bool HandleValid(const RecordData& handle)
{
    const RecordCacheState& s = State();
    if (handle.CacheIndex < 0 || handle.CacheIndex >= static_cast<int32_t>(s.RecordCache.size()))
        return false;
    const RecordCacheEntry& e = s.RecordCache[static_cast<size_t>(handle.CacheIndex)];
    return e.InUse && e.Record.ID == handle.ID;
}

}  // namespace

RecordCacheHost* SplashHost()
{
    static RecordCacheHost splash;
    return &splash;
}

RecordCacheState& RecordCacheModule()
{
    return State();
}

void ResetRecordCache()
{
    State() = RecordCacheState{};
}

void RecordCacheGet(RecordData& record, RecordCacheHost* owner)
{
    if (!CacheableID(record.ID))
        return;
    RecordCacheState& s = State();
    int32_t f = s.RecordCacheCount;
    for (int32_t i = 0; i < s.RecordCacheCount; ++i) {
        RecordCacheEntry& e = s.RecordCache[static_cast<size_t>(i)];
        if (e.InUse && e.Record.ID == record.ID) {
            ++e.UseCount;
            record.CacheIndex = i;
            return;
        }
        if (f == s.RecordCacheCount && !e.InUse)
            f = i;
    }
    if (static_cast<int32_t>(s.RecordCache.size()) - 1 < s.RecordCacheCount + 3)
        s.RecordCache.resize(static_cast<size_t>(s.RecordCacheCount + 21));

    RecordCacheEntry& e = s.RecordCache[static_cast<size_t>(f)];
    e.InUse = true;
    if (record.CacheIndex < 0) {
        // The record becomes the handle: its lists move into the slot instead of being copied,
        // and the handle keeps none (it reads through the slot).
        e.Record = std::move(record);
        record.FieldCount = 0;
        record.FieldIDs.clear();
        record.ValueTexts.clear();
        record.ValueAt.clear();
        record.ValueSource.clear();
    } else {
        // A handle passed in stands for another slot's copy; the new slot copies what it shows.
        e.Record = RecordTarget(record);
    }
    e.Record.CacheIndex = -1;
    e.Record.CacheSlot = f;
    e.Owner = owner;
    e.ShownByOwner = owner != nullptr && owner != SplashHost();
    e.UseCount = 1;
    e.DependencyCellCount = 0;
    // A slot used before keeps its cells' room: emptied in place, not made again.
    e.DependencyCells.resize(17);
    for (DependencyCell& cell : e.DependencyCells) {
        cell.FieldID = 0;
        cell.DependentIDs.clear();
    }
    record.CacheIndex = f;
    if (f == s.RecordCacheCount)
        ++s.RecordCacheCount;
}

void RecordCacheRelease(RecordData& record, bool keep, bool noSave)
{
    if (record.CacheIndex == -1 || !CacheableID(record.ID))
        return;
    if (!HandleValid(record))
        return;
    RecordCacheState& s = State();
    const size_t slot = static_cast<size_t>(record.CacheIndex);
    if (--s.RecordCache[slot].UseCount != 0)
        return;
    if (keep)
        s.RecordCache[slot].UseCount = 1;
    if (!noSave) {
        // The save may reach other code that grows the table: look the slot up again after.
        SaveRecord(s.RecordCache[slot].Record, false, false);
    }
    if (!keep) {
        RecordCacheEntry& e = s.RecordCache[slot];
        e.InUse = false;
        e.ShownByOwner = false;
        e.DependencyCellCount = 0;
        e.UseCount = 0;
        record.CacheIndex = -1;
        record.ID = -1;
    }
}

RecordData& RecordTarget(RecordData& record)
{
    if (record.CacheIndex < 0)
        return record;
    RecordCacheState& s = State();
    // Slots are only added while handles live; a handle past the table outlived a reset of the
    // cache. It is then read as the record it is.
    if (NEVER(record.CacheIndex >= static_cast<int32_t>(s.RecordCache.size())))
        return record;
    return s.RecordCache[static_cast<size_t>(record.CacheIndex)].Record;
}

const RecordData& RecordTarget(const RecordData& record)
{
    return RecordTarget(const_cast<RecordData&>(record));
}

int32_t FindCachedRecord(int32_t recordID)
{
    const RecordCacheState& s = State();
    for (int32_t i = 0; i < s.RecordCacheCount; ++i) {
        const RecordCacheEntry& e = s.RecordCache[static_cast<size_t>(i)];
        if (e.InUse && e.Record.ID == recordID)
            return i;
    }
    return -1;
}

bool HasUnconfirmedEdits(int32_t recordID)
{
    const int32_t slot = FindCachedRecord(recordID);
    if (slot < 0)
        return false;
    const RecordCacheEntry& e = State().RecordCache[static_cast<size_t>(slot)];
    return e.Record.Changed && e.Owner != nullptr && e.Owner->KeepsEditsUntilConfirmed();
}

void ResizeListRec(RecordData& record, int32_t n)
{
    record.FieldCount = n;
    record.FieldIDs.resize(static_cast<size_t>(n + 3));
    record.ResizeValues(static_cast<size_t>(n + 3));
}

void NoteCalcDependency(const RecordData& record, int32_t readFieldId, int32_t calcFieldId)
{
    const int32_t slot = record.CacheIndex >= 0 ? record.CacheIndex : record.CacheSlot;
    auto& cache = RecordCacheModule().RecordCache;
    if (slot < 0 || slot >= static_cast<int32_t>(cache.size()) || !cache[slot].InUse)
        return;
    RecordCacheEntry& entry = cache[slot];
    int count = entry.DependencyCellCount;
    // The count is the entry's own bookkeeping; past its cells it is a bug, defended against.
    if (NEVER(count < 0 || count > static_cast<int>(entry.DependencyCells.size())))
        count = std::clamp<int>(count, 0, static_cast<int>(entry.DependencyCells.size()));
    for (int i = 0; i < count; ++i) {
        DependencyCell& cell = entry.DependencyCells[i];
        if (cell.FieldID != readFieldId)
            continue;
        if (std::find(cell.DependentIDs.begin(), cell.DependentIDs.end(), calcFieldId) ==
            cell.DependentIDs.end())
            cell.DependentIDs.push_back(calcFieldId);
        return;
    }
    // The table grows in steps of 15 once the count comes near its end.
    if (count + 2 > static_cast<int>(entry.DependencyCells.size()) - 1)
        entry.DependencyCells.resize(static_cast<size_t>(count) + 16);
    entry.DependencyCells[count] = DependencyCell{readFieldId, {calcFieldId}};
    entry.DependencyCellCount = zym::NarrowTo<int16_t>(count + 1);
}

ZYM_REGISTER_RESET(kResetEngine, ResetRecordCache)
