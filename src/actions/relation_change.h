#pragma once
// Linking and unlinking records through a relation: both sides' link fields change, and the
// linked record's form may run a script for each change that cancels it (the script runs with
// the main window as its host).
#include "engine/model/model_types.h"

#include <cstdint>
#include <vector>

// Links (add) or unlinks the record with the records ids[0 .. count - 1] through the relation
// element of the record's form; true when at least one link changed.
bool SetRecRelation(bool add, RecordData& record, int32_t count, const std::vector<int32_t>& ids,
                    int32_t relationElementID);
bool ApplyRecRelation(bool add, RecordData& record, int32_t count, const std::vector<int32_t>& ids,
                      int32_t number, bool oneWay);
