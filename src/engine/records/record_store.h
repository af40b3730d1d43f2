#pragma once
// Reading and writing records. Between the file and the record cache sits the packed-record
// cache: a packed image of every record read or written in this run, so that a record is
// read from the file once and written only when it really changed.
#include "engine/model/model_types.h"

#include <QByteArray>

#include <cstdint>
#include <functional>
#include <vector>

struct RecordStoreState {
    std::vector<QByteArray> PackedRecordCache;  // record wire images
    int32_t PackedCount = 0;                    // slots in use
    int64_t PackedBytes = 0;                    // running total of the images' sizes
    int32_t ReplacePosition = 0;
    bool LastReadFailed = false;  // the last neLoadZqRec found nothing readable
    // From this total on, old images are replaced in turn instead of adding new ones.
    int64_t PackedLimit = 128000000;
};

RecordStoreState& RecordStoreModule();
void ResetRecordStore();

// The record as the current user may see it.
void neLoadZqRec(int32_t id, RecordData& record, bool reload, bool copy);
// neLoadZqRec (not reloaded, not copied) for a record about to be shown: a read from the file
// also remembers whether a full-access user may see the record, as IsRecAvailable would find
// it, so that no look-up of its own follows. An element that is no record is not read: the
// record reads empty and LastReadFailed is set.
void LoadRecordNotingAvailability(int32_t id, RecordData& record);
// The records ids[0 .. count - 1] as neLoadZqRec gives them to the current user, but with
// values only for the fields in wanted (ascending); every other value reads empty. For a
// reader of a few values of many records: no record is decoded whole, and none is kept in
// the packed-record cache. use gets each record with the places of ids that hold it (a
// record of the record cache comes as its handle, once per place).
using RecordFieldsUse = std::function<void(const std::vector<int32_t>& places, RecordData& record)>;
void LoadRecordFields(const std::vector<int32_t>& ids, int32_t count, const std::vector<int32_t>& wanted,
                      const RecordFieldsUse& use);
// Releases the edit hold, stamps, writes and tells peers.
void SaveRecord(RecordData& record, bool noNotice, bool noRefresh);
// Writes the record element when it changed; userID -1 = the current user. False (reported
// to the user) when the write failed.
bool SaveRecEl(RecordData& record, int32_t userID);
bool UpdatePackedRecord(RecordData& record, bool compare, int32_t userID);
// The record's packed image may hold what the file does not (a write that did not reach it):
// the next read takes the record from the file.
void ForgetPackedRecord(int32_t id);
void StampRecordChange(RecordData& record, int32_t userID);
// A peer's change: every cached copy of the record takes it, and its views refresh.
void RefreshCachedRecord(RecordData& record);
// The ID of the logged-in user, 0 with nobody logged in.
int32_t CurrentUserID();
