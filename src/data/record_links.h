#pragma once
// Records reached from a record: the records linked through one of its relation fields, and
// the record's place in its folder.
#include "engine/model/model_types.h"

#include <cstdint>
#include <vector>

// The IDs of the records linked to the record through the relation field linkFieldId;
// relatedForm is set to their form. False when the field is no relation field.
bool GetLinkedRecIds(const RecordData& record, int32_t linkFieldId, std::vector<int32_t>& ids,
                     int32_t& relatedForm);
// The 0-based position of the record among the records of its folder.
int32_t FindRecordInRoot(const RecordData& record);
