#pragma once
// Selections run by the storage library: the compiled conditions go to it as its query
// text, and each stored record it meets is judged by the program's own evaluator.
#include "data/condition_eval.h"

#include <QString>

#include <cstdint>
#include <vector>

struct ActionContext;

struct LibraryQueryState {
    bool Disabled = false;  // every selection is tested by the program (tests compare the two)
    int32_t Runs = 0;       // selections the library ran
};
LibraryQueryState& LibraryQueryModule();
void ResetLibraryQueryState();

// The query text of the compiled conditions over the folders.
QString BuildLibraryQueryText(const std::vector<int32_t>& folders, const RuleEvalState& state);

// Runs the selection through the library when the folders hold more than ten records and
// some condition can be tested on stored values; the matching IDs in the folders' order,
// duplicates of the distinct field left out. False when the program must test the records
// itself.
bool SelectThroughLibrary(const std::vector<int32_t>& folders, RuleEvalState& state,
                          const ActionContext* context, int32_t distinctField, int32_t& count,
                          std::vector<int32_t>& ids);
