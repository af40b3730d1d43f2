#pragma once
// The record element body: ID, form, folder, the field count, the field IDs, the end offset
// of each value, then the values' bytes back to back (UTF-8, no count before each).
#include "engine/model/model_types.h"

#include <QByteArray>

#include <cstdint>
#include <vector>

// True when the reader will take the record back whole with extraValues more values (the
// stamps a write adds): no more values than the model's limit and a value block that its
// 32-bit offsets can address.
bool RecordFitsBody(const RecordData& record, int32_t extraValues);

// Moves the body after its type tag in the serializer's direction (reading true). With an
// expected ID of 1 or more, a body of another record stops after its ID. True when the
// whole body was moved. A record that does not fit is not written at all.
bool SerializeRecord(bool reading, RecordData& record, int32_t expectedID);
// Reads a body as SerializeRecord does, and gives wire the record's wire form made from the
// body's bytes where that is sure to be what RecordToWire would make (else wire is empty).
bool ReadRecordAndWire(RecordData& record, int32_t expectedID, QByteArray& wire);
// Reads a body as SerializeRecord does, into a copy of the record of its own (no cache
// entry, no flags), but gives values only to the fields in wanted (null for all); every other
// value is left empty. For a reader that looks at those fields alone, where turning every
// value into text would cost more than the look. The record may be one used before: its
// lists keep their room.
bool ReadRecordFields(RecordData& record, int32_t expectedID, const std::vector<int32_t>* wanted);

// An empty record: ID 0, folder 3, form 0, no values, no cache entry.
void InitRecordData(RecordData& record);

// True when both hold the same ID, folder, form and values (case counts).
bool RecordsEqual(const RecordData& a, const RecordData& b);
