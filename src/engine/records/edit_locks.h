#pragma once
// Edit locks of shared databases (which record is locked by which user, and which records
// this copy of the program holds for editing) and the database's activity log.
#include <QString>

#include <cstdint>
#include <vector>

struct RecordLock {
    int32_t RecordID = 0;
    int32_t OwnerID = 0;
};

struct EditLockState {
    std::vector<RecordLock> RecordLocks;  // first RecordLockCount in use, order meaningless
    int32_t RecordLockCount = 0;
    QString HeldForEdit;  // record IDs, single blanks between them
};

EditLockState& EditLockModule();
void ResetEditLocks();    // both lists emptied (database closed)
void ClearRecordLocks();  // only the lock list (sharing starts, client connects)

bool AddEditLock(int32_t ownerID, int32_t recordID);
bool RemoveEditLock(int32_t recordID);
int32_t GetEditLockOwner(int32_t recordID);
void RefreshLockView();
void IdListAddAll(QString& idList, const QString& ids);
// True when the ID is a whole item of the blank-separated list.
bool IsHeldForEdit(int32_t recordID);
// Takes the record out of the held list; true when it was there.
bool ReleaseHeldForEdit(int32_t recordID);
// The activity log keeps its newest lines within this many characters.
constexpr qsizetype kMaxActivityLogChars = 32 * 1024;
void AddActivityLog(int32_t userIndex, const QString& text);
