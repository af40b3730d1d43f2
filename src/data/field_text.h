#pragma once
// The text of a field of a record: the text users see, or a comparable value. Computed
// system fields, related records, attachments, images and the field's format resolved;
// calculated fields computed (or taken from the batch cache).
#include "engine/model/model_types.h"

#include <QString>

#include <cstdint>
#include <utility>
#include <vector>

struct FieldTextState {
    // (record ID, field ID) of the calls in progress: a relation that shows itself ends here.
    std::vector<std::pair<int32_t, int32_t>> DisplayGuard;
    int16_t DisplayGuardCount = 0;
    int32_t PositionHint = 0;          // where GetRecordPosition looks first
    bool MaskNextPassword = false;     // the next password text comes out as "*"
    bool ConditionEvaluation = false;  // raised by the evaluator: dates keep "YYYY-MM-DD"
};
FieldTextState& FieldTextModule();
void ResetFieldTextState();
// Empties the display guard (when the record module is set up).
void ClearDisplayGuard();

// valueForm: the comparable value (dates and times as numbers, folders as IDs, numbers
// cleaned and bounded), else the display text. noFormat: the display text without the
// element's format string and without the short date. outputTemplate: non-empty while text
// output is rendered (pictures give a marker, related-record lists a table).
QString GetFieldText(RecordData& record, int32_t fieldID, bool valueForm, bool noFormat,
                     const QString& outputTemplate);
// True when GetFieldText of the field, for a record of the form, reads no value of that
// record but the field's own (it may read other records): a reader may then hand it a
// record that holds that one value only.
bool FieldTextReadsOwnValueOnly(int32_t formID, int32_t fieldID);
// True when every record of the form that holds the same value of the field gets the same
// text while nothing changes: the text reads no other value, and no other record (a function
// field may read related records, which may lead back to this one).
bool FieldTextOfValueAlone(int32_t formID, int32_t fieldID);
// 1-based position of the record in the current folder's list; 0 when it is not there.
int32_t GetRecordPosition(RecordData& record);
