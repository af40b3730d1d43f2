#pragma once
// The record cache: every holder of a record being shown or edited shares one live copy.
// The first holder puts a copy in a slot; later holders get a handle (CacheIndex) to it.
// When the last holder lets go the record is saved, unless that holder discards it.
#include "engine/model/model_types.h"

#include <cstdint>
#include <vector>

// A window that takes records from the cache. The view refresh asks it which form it
// shows and has it show the cached record again.
class RecordCacheHost {
public:
    virtual ~RecordCacheHost() = default;
    virtual int16_t FormFormI() const { return -1; }
    virtual void UpdateFormRecord() {}
    // A window whose edits wait for its OK or Cancel, unlike the main window's pane, which
    // stores them when the record is left.
    virtual bool KeepsEditsUntilConfirmed() const { return false; }
};

// The owner passed by holders that show the record in no window (grid editor, scripts):
// it stands for the splash window, so their slots are never refreshed as windows.
RecordCacheHost* SplashHost();

// One source field of a calculated field, with the fields that read it.
struct DependencyCell {
    int32_t FieldID = 0;
    std::vector<int32_t> DependentIDs;
};

struct RecordCacheEntry {
    bool InUse = false;
    RecordData Record;  // CacheIndex -1, CacheSlot = this slot
    bool ShownByOwner = false;
    RecordCacheHost* Owner = nullptr;
    int32_t UseCount = 0;
    std::vector<DependencyCell> DependencyCells;
    int16_t DependencyCellCount = 0;
};

struct RecordCacheState {
    std::vector<RecordCacheEntry> RecordCache = std::vector<RecordCacheEntry>(11);
    int32_t RecordCacheCount = 0;  // high-water mark: slots below it are searched
};

RecordCacheState& RecordCacheModule();

// Counts one more holder and turns the record into a handle.
void RecordCacheGet(RecordData& record, RecordCacheHost* owner);

// Counts one holder less; the last one saves (unless noSave) and frees the slot (unless keep).
void RecordCacheRelease(RecordData& record, bool keep, bool noSave);

// Renews the table as 11 free slots; nothing is saved.
void ResetRecordCache();

// The record whose values a record stands for: the cached copy for a handle, else itself.
RecordData& RecordTarget(RecordData& record);
const RecordData& RecordTarget(const RecordData& record);

// The in-use slot holding this record ID, or -1.
int32_t FindCachedRecord(int32_t recordID);
// The record is held by a window that keeps its edits until confirmed, and it has edits
// there not yet stored: what others store in it would carry them along.
bool HasUnconfirmedEdits(int32_t recordID);

// Sets the record's field count to n and sizes both lists to n + 3 entries (upper bound
// n + 2), keeping their contents.
void ResizeListRec(RecordData& record, int32_t n);

// Notes in the record cache entry of the record (when it is cached) that calculated field
// calcFieldId reads field readFieldId, so that a change of the one recalculates the other.
void NoteCalcDependency(const RecordData& record, int32_t readFieldId, int32_t calcFieldId);
