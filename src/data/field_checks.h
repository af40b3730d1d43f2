#pragma once
// Checks of a record's field values before it is stored: whether a field's value is unique
// among records, and the marks of fields whose value was found to be a duplicate when it
// was entered, which keep the record from being stored until the value changes.
#include "engine/model/model_types.h"

#include <QString>

#include <cstdint>
#include <vector>

struct FieldCheckState {
    // Record ID "." field ID -> "1" while that field holds a value another record has.
    QString UniqueViolations;
};
FieldCheckState& FieldCheckModule();
void ResetFieldCheckState();

QString UniqueMarkKey(int32_t recordID, int32_t fieldID);
bool HasUniqueViolation(int32_t recordID, int32_t fieldID);
// The edit of a record was dropped: the field holds its stored value again, no longer the
// duplicate it was marked for.
void ForgetUniqueMark(int32_t recordID, int32_t fieldID);

// True when no other record holds the field's display text: among the records of the
// record's own folder, or with wholeDatabase of every folder. The value is compared as it
// stands: templates or prompts written in it are never expanded.
bool IsFieldValueUnique(RecordData& record, int32_t fieldID, bool wholeDatabase);

// For a field whose element asks for unique values: tests the value, sets or clears the
// record's mark and tells the user of a duplicate. True when the value may stay unmarked
// (also when the field asks for nothing).
bool CheckFieldUnique(RecordData& record, const ElementDef& element);

// The checks of one record held in the record cache (CheckCachedRecords for one ID).
bool CheckCachedRecord(int32_t id);
