#pragma once
// What the reads of a few values of many records keep of the file: for each field read, the
// stored value of every record read whole, with the record's form and folder, equal ones held
// once. Reading the same values again finds them here instead of in the file for as long as
// the storage library's change marks say the record's body is as it was read. Only what a
// reader who may see every record is given is kept or handed out.
#include "engine/records/stored_record_values.h"

#include <cstdint>
#include <vector>

// One walk over records that uses the memo for the wanted fields (ascending): on its start,
// what the file no longer holds is forgotten (the records whose bodies changed since the last
// walk, or everything when that cannot be told). A walk started inside another uses nothing.
class StoredValueWalk {
public:
    explicit StoredValueWalk(const std::vector<int32_t>& wanted);
    ~StoredValueWalk();
    StoredValueWalk(const StoredValueWalk&) = delete;
    StoredValueWalk& operator=(const StoredValueWalk&) = delete;
    // The record's head and wanted values as kept, with their keys; false when one is not kept.
    bool Find(int32_t id, StoredRecordValues& out) const;
    // Keeps the wanted values of a record read whole from the file during the walk, and sets
    // their keys (0 for a value the memo has no room for).
    void Keep(StoredRecordValues& values);

private:
    std::vector<size_t> fields_;  // the memo of each wanted field; empty when unused
    bool active_ = false;
};

// The bytes the memo holds.
int64_t StoredValueMemoBytes();
void ResetStoredValueMemo();
