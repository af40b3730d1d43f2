#pragma once
// The record element body: ID, form, folder, the field count, the field IDs, the end offset
// of each value, then the values' bytes back to back (UTF-8, no count before each).
#include "engine/model_types.h"

#include <QByteArrayView>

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
// Reads a body as SerializeRecord does, into a copy of the record of its own (no cache
// entry, no flags), but gives values only to the fields in wanted (null for all); every other
// value is left empty. For a reader that looks at those fields alone, where turning every
// value into text would cost more than the look. The record may be one used before: its
// lists keep their room.
bool ReadRecordFields(RecordData& record, int32_t expectedID, const std::vector<int32_t>* wanted);

// A record's head and where some of its values lie in a stored image of it.
struct StoredRecordValues {
    int32_t ID = 0;
    int32_t FormID = 0;
    int32_t RootID = 0;
    std::vector<QByteArrayView> Values;
    // Per value, a number that records of the same form, folder and value share while a walk
    // over records lasts (see StoredValueWalk); 0 when it has none.
    std::vector<uint32_t> Keys;
};

// Where the values of the wanted fields lie in a body as ReadRecordFields reads it (after its
// tag), with no value turned into text: out.Values[k] views the stored UTF-8 of wanted[k], empty
// when the record has no such value. False where ReadRecordFields would not read it whole.
bool RecordBodyValues(QByteArrayView body, int32_t expectedID, const std::vector<int32_t>& wanted,
                      StoredRecordValues& out);

// An empty record: ID 0, folder 3, form 0, no values, no cache entry.
void InitRecordData(RecordData& record);

// True when both hold the same ID, folder, form and values (case counts).
bool RecordsEqual(const RecordData& a, const RecordData& b);
