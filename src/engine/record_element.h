#pragma once
// The record element body: ID, form, folder, the field count, the field IDs, the end offset
// of each value, then the values' bytes back to back (UTF-8, no count before each).
#include "engine/model_types.h"

#include <cstdint>

// True when the reader will take the record back whole with extraValues more values (the
// stamps a write adds): no more values than the model's limit and a value block that its
// 32-bit offsets can address.
bool RecordFitsBody(const RecordData& record, int32_t extraValues);

// Moves the body after its type tag in the serializer's direction (reading true). With an
// expected ID of 1 or more, a body of another record stops after its ID. True when the
// whole body was moved. A record that does not fit is not written at all.
bool SerializeRecord(bool reading, RecordData& record, int32_t expectedID);

// An empty record: ID 0, folder 3, form 0, no values, no cache entry.
void InitRecordData(RecordData& record);

// True when both hold the same ID, folder, form and values (case counts).
bool RecordsEqual(const RecordData& a, const RecordData& b);
