#pragma once
// Compiling a condition list once and testing records against it. Compiling resolves what
// does not depend on the record (prompts, system values, fields of the current record,
// formulas), decides how each comparison is made, folds conditions whose result is known and
// turns brackets and AND/OR links into a tree of groups. Testing walks that tree.
#include "engine/model/rule_sets.h"
#include "formula/compiled_formula.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <vector>

struct ActionContext;

inline constexpr int kMaxReferencedFields = 65;

// What an operand of a compiled condition is.
enum RuleOperandKinds : int16_t {
    kOperandNone = 0,      // nothing chosen: an empty text
    kOperandNumber = 1,    // a numeric constant
    kOperandText = 2,      // a text constant
    kOperandFormula = 3,   // a formula computed for each record
    kOperandField = 4,     // a field of the tested record
    kOperandTemplate = 5,  // a template filled for each record
};

// One compiled condition; index 0 of the pairs is the left operand, 1 the right one.
struct RuleItem {
    std::array<int32_t, 2> FieldID{};
    std::array<QString, 2> Text{};
    std::array<CompiledFormula, 2> Formula{};
    std::array<bool, 2> Derived{};  // read through the field's value text, not its stored value
    std::array<int16_t, 2> Kind{};
    int16_t CompareMode = 2;  // 1 numeric, 2 text
    int16_t Operator = 0;
    int16_t GroupRef = 0;  // above 0: the item stands for that group
    QString Options;       // the condition's parameter string
    bool AlwaysTrue = false;
    bool AlwaysFalse = false;
    int16_t BracketMark = 0;        // while compiling: 1 opening, -1 closing bracket
    bool EngineFlag = false;        // constants and plain fields only
    bool DateFlag = false;          // the item compares dates
    bool LeftDateEachTime = false;  // a date formula on the right met a left that is no date field
};

struct RuleGroup {
    int16_t Mode = 0;  // 0 AND, 1 OR
    int16_t ItemCount = 0;
    std::vector<RuleItem> Items;
};

// The compiled list.
struct RuleEvalState {
    int16_t FormIndex = -1;  // -1: the form is gone, records of any form are tested
    int32_t GroupCount = 1;
    std::vector<RuleGroup> Groups = std::vector<RuleGroup>(1);  // group 0 is the root
    bool Failed = false;
    QString ErrorText;
    std::vector<int32_t> ReferencedFields;  // each field the conditions test, once
    int16_t ReferencedFieldCount = 0;
    bool Ready = false;
};

// fieldsOfThisRecord: the list is a rule of the record being tested, so references to fields
// of the current record mean fields of the tested record. context may be null.
RuleEvalState EvalQueryConditions(const RuleSet& conditions, RecordData& current, const QStringList& answers,
                                  bool ask, const ActionContext* context, bool& fieldsOfThisRecord);
bool RecordMatchesFilter(RecordData& record, RuleEvalState& state, const ActionContext* context);
bool EvalRuleGroup(RecordData& record, RuleEvalState& state, int32_t group, const ActionContext* context);
bool EvalRuleItem(RecordData& record, RuleEvalState& state, RuleItem& item, const ActionContext* context);
// The fields a test of the compiled list reads from a record (sorted, each once), when it
// reads nothing else of it: false when a formula, a template or a field's value text needs
// the whole record.
bool FieldsReadByConditions(const RuleEvalState& state, std::vector<int32_t>& fields);
void BuildRuleGroups(RuleEvalState& state, int32_t group);
bool SimplifyRuleGroups(RuleEvalState& state);
void RemoveRuleItem(RuleGroup& group, int32_t index);
// The state of a list for the rule-list editor, compiled against the current record.
QString GetRuleStateText(const RuleSet& conditions, int32_t& colour);

// Raised while a list is compiled or an item is evaluated, so that stored dates keep their
// form "YYYY-MM-DD" in field texts.
struct ConditionEvalFlag {
    ConditionEvalFlag();
    ~ConditionEvalFlag();
    ConditionEvalFlag(const ConditionEvalFlag&) = delete;
    ConditionEvalFlag& operator=(const ConditionEvalFlag&) = delete;

private:
    bool before_ = false;
};
