#pragma once
// Where records live and how folders are arranged: moving records between folders, new
// folders, moving and deleting folders, and the path text of a folder. The main entry points
// are declared with the other record operations (data/record_operations.h).
#include "engine/model/model_types.h"

#include <QString>

#include <cstdint>
#include <vector>

// marks gets one flag per entry of the folder's list; true when every ID is in the list.
bool MarkRootRecords(const RootData& root, const std::vector<int32_t>& ids, int32_t count,
                     std::vector<bool>& marks, bool& containsCurrent);
void AppendRootRecords(RootData& root, const std::vector<int32_t>& ids, int32_t count);
void RemoveMarkedRootRecords(RootData& root, const std::vector<bool>& marks, int32_t removed);

void UnlinkRootFromParent(int32_t rootID);
// Deletes the folder with its sub-folders and records, once every one of them may go; the
// recycle bin is emptied and kept (false).
bool DeleteRoot(int32_t rootID);
void MoveRootUp(RootData& parent, int32_t subRootID);
void MoveRootDown(RootData& parent, int32_t subRootID);
// The names from below the top folder down to the folder, each followed by "\"; "Root" for
// the top folder itself.
QString GetRootPath(int32_t rootID, bool noCheck);
