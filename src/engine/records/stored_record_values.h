#pragma once
// Reading a few values of many records without turning them into text: where the values lie
// in a stored record body or a packed image, and the walk over records that hands them out.
#include "engine/model/model_types.h"

#include <QByteArray>
#include <QByteArrayView>

#include <cstdint>
#include <functional>
#include <vector>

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
// tag): out.Values[k] views the stored UTF-8 of wanted[k], null when the record has no such
// value. False where ReadRecordFields would not read it whole.
bool RecordBodyValues(QByteArrayView body, int32_t expectedID, const std::vector<int32_t>& wanted,
                      StoredRecordValues& out);
// The same in a packed image, as WireToRecordFields would find them; false where it would
// find the image damaged.
bool WireRecordValues(const QByteArray& data, const std::vector<int32_t>& wanted, StoredRecordValues& out);

// The records ids[0 .. count - 1] as LoadRecordFields gives them, for a reader that needs only
// the stored text of the wanted values: a record read whole from the file, the packed images
// or what earlier walks kept comes as its head and the UTF-8 bytes of each wanted value
// (stored, record null), valid during the call; every other record (one held in the record
// cache, missing, damaged or hidden from the user) as LoadRecordFields gives it (record set).
// Nothing is turned into text and nothing is allocated per record.
using RecordValuesUse = std::function<void(const std::vector<int32_t>& places,
                                           const StoredRecordValues* stored, RecordData* record)>;
void LoadRecordFieldValues(const std::vector<int32_t>& ids, int32_t count, const std::vector<int32_t>& wanted,
                           const RecordValuesUse& use);
