/*
 * Decides whether a rule of an element, such as its edit rule, holds for a record. The element's
 * parameter string gives the rule's mode: fixed answer, conditions on the record, or membership of
 * the current group in a list. Evaluated conditions are cached per element for one record at a
 * time, and the cache is dropped when another record comes or the windows are reset.
 * IsElementEditable puts the record's own edit permission in front of the edit rule.
 */
#include "render/element_rules.h"

#include "common/id_list.h"
#include "engine/access_levels.h"
#include "data/condition_eval.h"
#include "engine/rule_sets.h"
#include "engine/model_types.h"
#include "common/param_string.h"

#include <vector>
#include "platform/vb/module_reset.h"

namespace {

struct RuleEntry {
    RuleEvalState State;
    bool Evaluated = false;
};

// Both lists are indexed by element index. RecordID is the record that the Evaluated marks belong
// to; 0 means that the lists are not set up yet.
struct ElementRuleState {
    std::vector<RuleEntry> Edit;
    std::vector<RuleEntry> Other;
    int32_t RecordID = 0;
};

ElementRuleState& Rules()
{
    static ElementRuleState s;
    return s;
}

}  // namespace

void ResetElementRules()
{
    Rules() = ElementRuleState();
}

bool EvalElementRule(RecordData& record, const QString& elementParams, int32_t elementIndex,
                     const QString& ruleName)
{
    ElementRuleState& s = Rules();
    // Setting -1 makes the comparison in mode 2 see a new record. A record with ID 0 puts the 0
    // back, so its conditions are evaluated again on each call.
    if (s.RecordID == 0) {
        s.RecordID = -1;
        s.Edit.assign(1, RuleEntry());
        s.Other.assign(1, RuleEntry());
    }
    const int32_t mode = GetParLong(elementParams, ruleName + QStringLiteral("_i"));
    switch (mode) {
    case 0:
        return true;
    case 1:
        return false;
    case 2: {
        // Only the marks are cleared; the lists keep their size. Going back and forth between two
        // records therefore evaluates the conditions anew at each change.
        if (s.RecordID != record.ID) {
            for (RuleEntry& e : s.Edit)
                e.Evaluated = false;
            for (RuleEntry& e : s.Other)
                e.Evaluated = false;
            s.RecordID = record.ID;
        }
        std::vector<RuleEntry>& list = ruleName == QLatin1String("edit") ? s.Edit : s.Other;
        if (elementIndex < 0)
            return false;
        // The list grows on demand: element index 5 makes a list of 1 entry grow to 6. Negative
        // indexes were refused before the cast, which would turn them into huge sizes.
        if (list.size() <= static_cast<size_t>(elementIndex))
            list.resize(static_cast<size_t>(elementIndex) + 1);
        RuleEntry& entry = list[static_cast<size_t>(elementIndex)];
        if (!entry.Evaluated) {
            const RuleSet rules =
                ConditionsFromString(GetPar(elementParams, ruleName + QStringLiteral("_rule")), false);
            bool ofThisRecord = true;
            entry.State = EvalQueryConditions(rules, record, {}, false, nullptr, ofThisRecord);
            entry.Evaluated = true;
        }
        return RecordMatchesFilter(record, entry.State, nullptr);
    }
    case 3: {
        const ModelState& m = Model();
        // Without a valid current group the rule refuses.
        if (m.GroupIndexNow < 0 || m.GroupIndexNow >= static_cast<int32_t>(m.Groups.size()))
            return false;
        return IdListContains(GetPar(elementParams, ruleName + QStringLiteral("_groups")),
                              m.Groups[static_cast<size_t>(m.GroupIndexNow)].ID);
    }
    default:
        return false;
    }
}

bool IsElementEditable(RecordData& record, int16_t formIndex, int16_t elementIndex, bool checkRecord)
{
    if (checkRecord && !CanEditRecord(record, true))
        return false;
    const FormDef& form = Model().Forms[formIndex];
    return EvalElementRule(record, form.Elements.at(static_cast<size_t>(elementIndex)).Params, elementIndex,
                           QStringLiteral("edit"));
}

ZYM_REGISTER_RESET(kResetWindows, ResetElementRules)
