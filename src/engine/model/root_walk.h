#pragma once
// Walks over the folder tree one step per call, reading one folder at a time: records of a
// folder and its sub-folders, or the folders below a folder. Depth-first, a folder before
// its sub-folders; folders hidden from the current user are skipped.
#include "engine/model/model_types.h"

#include <cstdint>

// A folder plus the state of one record walk; the caller owns it, so walks can overlap.
struct RootDataEx {
    RootData Root;
    int32_t WalkRecordIndex = -3;  // next record index, counting down; -1 used up; -3 finished
    int16_t WalkChildIndex = 0;
    int32_t WalkStartRoot = 0;
    bool WalkRecursive = false;
};

// With startRoot != 0 starts a walk and returns an empty record (ID 0); with 0 returns the
// next record, or a record with ID -1 at the end. startRoot is set to 0 when a record the
// user may not see is skipped.
RecordData RootWalkNext(RootDataEx& walk, int32_t& startRoot, bool& recursive);

// The same over folders, one walk at a time: the result is left in RootAlt(); its ID is -1
// at the end. The start folder itself is never yielded.
void RootWalkNextGlobal(int32_t& startRoot);
RootData& RootAlt();
void ResetRootWalkState();
