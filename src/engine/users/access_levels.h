#pragma once
// Access levels of the logged-in user to folders and records: 0 hidden, 1 read-only,
// 2 may edit, 3 full control. Computed from the access options kept with folders (`!o`,
// `!c`, `!g` + group ID) and records (fields -200, -201, -100000 - group ID).
#include "engine/model/model_types.h"

#include <cstdint>
#include <utility>
#include <vector>

// userIndex -1 = the current user; askedLevel 0 = no message when the level is lower.
int16_t GetRootAccessLevel(RootData& root, int32_t userIndex, int16_t askedLevel);
int16_t GetRootAccess(int32_t rootID, int32_t userIndex, int16_t askedLevel);
// The level of the user at userIndex to the folder, as its group's rights give it, without
// touching the current user's cache: for the clients of a server.
int16_t RootLevelOfUser(int32_t rootID, int32_t userIndex);
// Recomputes a folder's level after its access options changed, and its sub-folders'.
void ResetRootAccess(int32_t rootID);
// folderLevel -1 = compute the level of the record's folder.
int16_t GetRecordAccessLevel(RecordData& record, bool showMessage, int32_t userIndex, int16_t folderLevel);
int16_t GetRecordAccessLevelByID(int32_t recordID, bool showMessage, int32_t userIndex);
// The level the user would have were the record not held by another user.
int16_t RecordRightsLevelByID(int32_t recordID, int32_t userIndex);
bool CanEditRecord(RecordData& record, bool quiet);
// Adds the IDs of the fields GetRecordAccessLevel reads from a record for the current user
// (none for a user of a full-access group).
void AddRecordLevelFields(std::vector<int32_t>& fields);

// The current user's levels of folders (GetRootAccess without a message), each worked out
// once, for a pass over many records in which no folder changes.
class FolderLevelMemo {
public:
    int16_t Level(int32_t rootID);

private:
    std::vector<std::pair<int32_t, int16_t>> known_;
};

struct AccessLevelState {
    // Folder ID to the last level computed for it; absent reads as -1.
    std::vector<std::pair<int32_t, int16_t>> LevelCache;
};
AccessLevelState& AccessLevelModule();
void ResetAccessLevels();
