#pragma once
// The column filters of the main window's record list: one rule set per folder, found by
// the folder's ID, each condition on one column's field.
#include "engine/model/rule_sets.h"

#include <cstdint>

// The folder's filter; null when it has none.
RuleSet* FolderColumnFilter(int32_t rootID);
// The position of the filter's condition on the field (from 1); -1 when it has none.
int ColumnConditionIndex(const RuleSet& filter, int32_t fieldID);
// Keeps the filter for the folder; the folder's filter from then on.
RuleSet& AddFolderColumnFilter(int32_t rootID, const RuleSet& filter);
// Drops the folder's filter; every other folder keeps its own.
void RemoveFolderColumnFilter(int32_t rootID);
