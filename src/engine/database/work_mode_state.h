#pragma once
// What work mode resets and reads of the database before the main window is laid out:
// the record cache left without dropping a held record, and the per-database flags.
#include <cstdint>

struct WorkModeState {
    int16_t TextLockStyle = 0;
    bool FolderEditAllowed = true;
    int16_t CallCount = 0;  // work modes entered in this run
};
WorkModeState& WorkMode();
void ResetWorkModeState();

// Leaves the current record (its checks and save) and releases every slot in use with its
// save; only then the cache starts again from slot 0. False when the current record refused
// to be left: the cache is then left as it was.
bool LeaveRecordCache();
// "text_lock_style" of the database and "block_root" of the current group.
void ReadWorkModeFlags();
