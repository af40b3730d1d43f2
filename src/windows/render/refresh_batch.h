#pragma once
// Every view of a changed record follows it: the record lists, the related-record lists on
// every window that shows a form, the record's own controls, the calculated fields that read
// the changed field, the elements whose rules look at it, the combos based on it and the
// record bar. Requests made in a burst (a script, a relation change) are queued while a
// batch is open and applied once, each (record, field) at most once, when it closes.
//
// The views themselves belong to the windows: they install RefreshViewCalls(). An entry left
// empty is skipped, as is a view that is not there. The engine's record and field notices and
// the actions' batches (ViewBatchListeners) reach the refresh through InstallRefreshBatch.
#include "engine/model/model_types.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

class RecordCacheHost;

// Field IDs from -1299998 to -200000 stand for a relation of the record:
// -200000 - 100000 x link_id - rel_rectype.
inline constexpr int32_t kFirstRelationFieldID = -1299998;
inline constexpr int32_t kLastRelationFieldID = -200000;
inline bool IsRelationFieldID(int32_t fieldID)
{
    return fieldID >= kFirstRelationFieldID && fieldID <= kLastRelationFieldID;
}

// One queued record: its latest copy and what of it is to be refreshed.
struct QueuedChange {
    RecordData Rec;
    bool WholeRecord = false;
    std::vector<int32_t> FieldIDs;
    std::vector<bool> FieldFlags;  // also write the value into the field's control
    bool UpdateForms = false;
    int32_t FieldCount = 0;
};

// One record's fields refreshed during the current application.
struct ChangeIndex {
    int32_t RecordID = 0;
    std::vector<int32_t> FieldIDs;
    std::vector<bool> FieldFlags;  // the value was written into the host's control
    int32_t FieldCount = 0;
};

struct RefreshBatchState {
    std::vector<QueuedChange> RefreshQueue = std::vector<QueuedChange>(1);
    int32_t RefreshQueueCount = 0;
    int32_t RefreshBatchDepth = 0;
    bool RefreshApplying = false;
    std::vector<ChangeIndex> AppliedChanges;
    int32_t AppliedChangesCount = 0;
};
RefreshBatchState& RefreshBatch();
void ResetRefreshBatch();

void BeginRefreshBatch();
// Closes one level; the outermost applies the queue. With no level open it does nothing.
void EndRefreshBatch();
// Applies the queue now, whatever the depth; asked while the queue is being applied it is
// ignored (the application under way carries the requests).
void FlushRefreshBatch();
// fieldID -1: the whole record.
void QueueRecordRefresh(const RecordData& record, int32_t fieldID, bool writeControl, bool updateForms);

// Everything that shows or depends on one field of the record; queued while a batch is open.
void RefreshFieldViews(RecordData& record, int32_t fieldID, bool writeControl);
// Everything that shows the whole record; with updateForms the windows showing it show it again.
void RefreshRecordViews(RecordData& record, bool updateForms);

// The views, as the windows show them.
struct RefreshViewHooks {
    // The main window's record lists: the rows of the record (fieldID -1: whole rows).
    std::function<void(RecordData& record, int32_t fieldID)> UpdateListGridRows;
    // The main window's record lists: the group rows around the record's rows.
    std::function<void(int32_t recordID)> UpdateListGridGroups;
    // The multi-record list of element elementIndex on the host's form: its rows of the
    // record; true when it has one.
    std::function<bool(RecordCacheHost& host, int16_t elementIndex, RecordData& record, int32_t fieldID)>
        UpdateRelationListRows;
    std::function<void(RecordCacheHost& host, int16_t elementIndex, int32_t recordID)>
        UpdateRelationListGroups;
    // Writes the field into its control on the host; answers a combo's selected text.
    std::function<QString(RecordCacheHost& host, RecordData& record, int16_t formIndex, int32_t fieldID)>
        WriteFieldControl;
    // The visibility and edit rule of element elementIndex on the host, for the record.
    std::function<void(RecordCacheHost& host, RecordData& record, int16_t formIndex, int16_t elementIndex)>
        ApplyElementRules;
    std::function<void(RecordData& record)> UpdateRecordBar;
};
RefreshViewHooks& RefreshViewCalls();
void ResetRefreshViewHooks();

// The refresh follows the engine's notices of changed records and fields and the batches the
// actions start and end.
void InstallRefreshBatch();
