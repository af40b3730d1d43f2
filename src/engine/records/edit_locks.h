#pragma once
// Edit locks of shared databases (which record is locked by which user, and which records
// this copy of the program holds for editing) and the database's activity log.
#include <QHash>
#include <QSet>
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
    // Slot of each locked record, checked against the slot before it is believed: a lock
    // list cut short by its count alone leaves stale entries that must read as unlocked.
    QHash<int32_t, int32_t> LockSlots;
    // Records held for editing: a set, so that releasing each of many held records stays cheap.
    QSet<int32_t> HeldForEdit;
};

EditLockState& EditLockModule();
void ResetEditLocks();    // both lists emptied (database closed)
void ClearRecordLocks();  // only the lock list (sharing starts, client connects)

bool AddEditLock(int32_t ownerID, int32_t recordID);
bool RemoveEditLock(int32_t recordID);
int32_t GetEditLockOwner(int32_t recordID);
void RefreshLockView();
// Adds each ID of a blank-separated list.
void IdListAddAll(QSet<int32_t>& held, const QString& ids);
bool IsHeldForEdit(int32_t recordID);
// Takes the record out of the held list; true when it was there.
bool ReleaseHeldForEdit(int32_t recordID);
// The activity log keeps its newest lines within this many characters.
constexpr qsizetype kMaxActivityLogChars = 32 * 1024;
void AddActivityLog(int32_t userIndex, const QString& text);
