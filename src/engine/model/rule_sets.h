#pragma once
// Saved queries and rule sets: the in-memory query table of the open database, the list of
// rule sets that queries name by ID, and the condition lists inside rule sets with their
// stored text form.
#include "engine/model/model_types.h"

#include <QString>

#include <cstdint>
#include <vector>

// Special field IDs of a condition.
inline constexpr int32_t kCondFormulaField = -101;   // a formula value in FieldText
inline constexpr int32_t kCondVariableField = -102;  // a system or script variable named in FieldText
inline constexpr int32_t kCondNestedList = -103;     // an older nested list, its text in FieldText
inline constexpr int32_t kCondHeadField = 0;
inline constexpr int32_t kCondNotChosen = -1;

// Conditions a list edited by hand may hold, the head entry included.
inline constexpr int kMaxEditedConditions = 32;
// Room the conversion of older lists may grow into.
inline constexpr int kMaxConvertedConditions = 257;

// One condition: a field, an operator (1 >, 2 <, 3 =, 4 contains, 5 starts, 6 ends; negative
// negates) and a value whose first character names its kind.
struct RuleCondition {
    int16_t Operator = 0;
    int32_t FieldID = 0;
    QString FieldText;
    QString Value;
    QString Params;
    bool operator==(const RuleCondition&) const = default;
};

// One condition list with an identity. Entry 0 is the head: only its bracket keys count.
struct RuleSet {
    int32_t ID = 0;
    int32_t FormID = 0;
    QString Name;
    bool Flag = false;
    int16_t Count = 0;
    std::vector<RuleCondition> Conditions;  // capacity at least Count + 1
    QString Params;
};

// The rule-set list of the open database. Count and next ID come with the database head.
struct RuleSetState {
    std::vector<RuleSet> RuleSets = std::vector<RuleSet>(3);
    int16_t RuleSetCount = 0;
    int32_t RuleSetNextID = 1;
};
RuleSetState& RuleSetTable();
void ResetRuleSetState();

// --- The query table and the rule-set list ---

// Slot of the query with ID; when absent -1 with minusOne, else 0 (the first query).
int16_t FindQueryIndex(int32_t id, bool minusOne);
// Removes the query in slot with its rule set; without force the last query is kept.
void DeleteQuery(int16_t slot, bool force);
int16_t FindRuleSetIndex(int32_t id);
void InitRuleSet(RuleSet& set, int32_t formID, int32_t id);
void NewRuleSetEntry(int16_t index, int32_t formID);
int32_t AddRuleSet(int32_t formID);
void DeleteRuleSet(int32_t id);
void DeleteTableStyle(int16_t slot);

// --- Condition lists ---

// The stored text form: fields of a condition apart by character 5, skipped entries marked
// by character 8, and the format number of the current form.
inline const QChar kConditionFieldSep(5);
inline const QChar kConditionSkipMark(8);
inline constexpr int kConditionsCurrentFormat = -10;
// A number of the text form as a Long (clamped, never raising).
int32_t ConditionLong(const QString& text);
// Room for size conditions; entry i of the list.
void EnsureConditionCapacity(RuleSet& set, int size);
inline RuleCondition& ConditionAt(RuleSet& set, int i)
{
    return set.Conditions[static_cast<size_t>(i)];
}

QString ConditionsToString(const RuleSet& set);
RuleSet ConditionsFromString(const QString& text, bool innerList);
void ConvertOldConditions(RuleSet& set, bool orFlag, bool innerList);
