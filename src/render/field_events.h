#pragma once
// A field's value changed on a host form, an element event, and the checks a record must
// pass before it is stored.
#include "render/form_host.h"

#include <QString>

#include <cstdint>
#include <functional>

struct RecordData;

// Enforces the field's uniqueness option and runs its change action, which sees the value
// before the change as "old_value"; then the host's sheet is drawn again.
void FieldOnChange(FormHost& host, RecordData& record, int16_t fieldID, const QString& context);
// Runs the element's action for event eventNumber; true when the element has one set for
// that number (also when what is set is no action string).
bool RunElementOnEvent(FormHost& host, RecordData& record, int16_t elementID, int32_t eventNumber,
                       const QString& context);

// The unique and mandatory checks of the record's form; false (after telling the user, and
// with the focus on the field when the host shows the record) when the record may not be
// stored. An unchanged record passes at once.
bool CheckRecordBeforeSave(FormHost& host, RecordData& record);

struct RecordCheckState {
    int32_t FailedElementID = -1;     // the field that failed the last check, -1 none
    int32_t CheckFailedRecordID = 0;  // the record whose failing field got the focus
};
RecordCheckState& RecordCheckModule();
void ResetRecordCheckState();

// The in-place editing of a record grid row, which the main window's grid code owns.
struct GridRowEditHooks {
    // The ID of the record whose grid row is being edited, 0 when none is.
    std::function<int32_t()> EditedRecordID;
    // True when the edited grid shows the field as a column.
    std::function<bool(int32_t fieldID)> GridShowsField;
};
GridRowEditHooks& GridRowEditCalls();
void ResetGridRowEditHooks();
