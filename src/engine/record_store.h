#pragma once
// Reading and writing records. Between the file and the record cache sits the packed-record
// cache: a packed image of every record read or written in this run, so that a record is
// read from the file once and written only when it really changed.
#include "engine/model_types.h"

#include <QByteArray>

#include <cstdint>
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
// Releases the edit hold, stamps, writes and tells peers.
void SaveRecord(RecordData& record, bool noNotice, bool noRefresh);
// Writes the record element when it changed; userID -1 = the current user. False (reported
// to the user) when the write failed.
bool SaveRecEl(RecordData& record, int32_t userID);
bool UpdatePackedRecord(RecordData& record, bool compare, int32_t userID);
void StampRecordChange(RecordData& record, int32_t userID);
// A peer's change: every cached copy of the record takes it, and its views refresh.
void RefreshCachedRecord(RecordData& record);
// The ID of the logged-in user, 0 with nobody logged in.
int32_t CurrentUserID();
