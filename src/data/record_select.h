#pragma once
// Collecting the records of a folder (and, when asked, of the folders below it) that satisfy
// a condition list: for queries and reports, folder views and actions. Also the guard
// against a rule set that selects through itself and the repair of a query's conditions
// before it runs.
#include "engine/model/rule_sets.h"
#include "engine/model/model_types.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

struct ActionContext;

// Matches collected at most; the rest are left out with a message.
inline constexpr int32_t kMaxSelectedRecords = 200000;

struct RecordSelectState {
    QString RunningRuleSets;  // rule-set ID -> "1" while a selection by it runs
    bool StopFlag = false;    // a rule set was found selecting through itself
};
RecordSelectState& RecordSelectModule();
void ResetRecordSelectState();

// ids holds count matching record IDs (the vector may be longer). answers are the given
// answers of prompts, taken in order without ask. distinctField above 0 keeps only the first
// record of each value of that field. False when the conditions did not compile.
bool SelectRecords(int32_t folderID, bool includeSubFolders, const RuleSet& conditions, RecordData& current,
                   const QStringList& answers, int32_t& count, std::vector<int32_t>& ids,
                   const ActionContext* context, bool noProgress, bool ask, int32_t distinctField);
// No given answers, prompts not asked, progress shown.
bool SelectRootRecords(int32_t folderID, bool includeSubFolders, const RuleSet& conditions,
                       RecordData& current, int32_t& count, std::vector<int32_t>& ids,
                       const ActionContext* context, int32_t distinctField);
bool SelectRuleSetRecords(int32_t folderID, bool includeSubFolders, int32_t ruleSetID, RecordData& current,
                          const QStringList& answers, int32_t& count, std::vector<int32_t>& ids,
                          const ActionContext* context, bool noProgress, bool ask, int32_t distinctField);

// True when the record's value of fieldID is in list already; else it is added.
bool IsDistinctDuplicate(QString& list, RecordData& record, int32_t fieldID);

// A query whose form is gone gets the first form; its conditions on fields that are gone
// test the form's title field instead.
void PrepareQuery(int16_t slot);
void RepairRuleSetFields(int16_t ruleSetIndex);
