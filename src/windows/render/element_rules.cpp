/*
 * Decides whether an element may be edited or is visible by the rule mode in its settings:
 * allowed, refused, by conditions on the record, or by the current group. Two caches serve this:
 * evaluated conditions are kept for one record at a time, while modes are kept per element index
 * across records. Both are shared by all callers and emptied through the reset registrations at
 * the end.
 */
#include "windows/render/element_rules.h"

#include "common/id_list.h"
#include "engine/users/access_levels.h"
#include "data/condition_eval.h"
#include "engine/model/rule_sets.h"
#include "engine/model/model_types.h"
#include "common/param_string.h"

#include <vector>
#include "platform/vb/module_reset.h"

namespace {

struct RuleEntry {
    RuleEvalState State;
    bool Evaluated = false;
};

struct ElementRuleState {
    std::vector<RuleEntry> Edit;
    std::vector<RuleEntry> Other;
    // 0 means the lists were never set up, -1 that they are but hold no record's results yet.
    int32_t RecordID = 0;
};

ElementRuleState& Rules()
{
    static ElementRuleState s;
    return s;
}

// Each element's rule modes, read from its settings again only when they are another text:
// a record shown asks every element, and finding the setting by name is most of that.
struct RuleMode {
    QString Params;
    int32_t Mode = 0;
    bool Known = false;
};

struct RuleModeState {
    std::vector<RuleMode> Edit;
    std::vector<RuleMode> Visible;
};

RuleModeState& Modes()
{
    static RuleModeState s;
    return s;
}

void ResetRuleModes()
{
    Modes() = RuleModeState();
}

constexpr int32_t kModesKept = 4096;

int32_t ModeOf(const QString& params, int32_t elementIndex, const QString& ruleName)
{
    std::vector<RuleMode>* list = ruleName == QLatin1String("edit")      ? &Modes().Edit
                                  : ruleName == QLatin1String("visible") ? &Modes().Visible
                                                                         : nullptr;
    // Other rule names and indexes outside 0 to 4095 are read from the settings each time, which
    // bounds the cache.
    if (!list || elementIndex < 0 || elementIndex >= kModesKept)
        return GetParLong(params, ruleName + QStringLiteral("_i"));
    if (list->size() <= static_cast<size_t>(elementIndex))
        list->resize(static_cast<size_t>(elementIndex) + 1);
    RuleMode& m = (*list)[static_cast<size_t>(elementIndex)];
    // A kept copy makes any change of the settings a new text, so a shared one is the same.
    const bool same = m.Known && ((m.Params.isSharedWith(params) && m.Params.size() == params.size()) ||
                                  m.Params == params);
    if (!same) {
        m.Params = params;
        m.Mode = GetParLong(params, ruleName + QStringLiteral("_i"));
        m.Known = true;
    }
    return m.Mode;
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
    if (s.RecordID == 0) {
        s.RecordID = -1;
        s.Edit.assign(1, RuleEntry());
        s.Other.assign(1, RuleEntry());
    }
    const int32_t mode = ModeOf(elementParams, elementIndex, ruleName);
    switch (mode) {
    case 0:
        return true;
    case 1:
        return false;
    case 2: {
        // Results belong to one record: going from record 7 to 8 marks them all as not evaluated.
        // For the same ID they stay until ResetElementRules runs.
        if (s.RecordID != record.ID) {
            for (RuleEntry& e : s.Edit)
                e.Evaluated = false;
            for (RuleEntry& e : s.Other)
                e.Evaluated = false;
            s.RecordID = record.ID;
        }
        // Names other than edit share the second list, where the index alone is the key; a further
        // rule name used beside visible would need its own list.
        std::vector<RuleEntry>& list = ruleName == QLatin1String("edit") ? s.Edit : s.Other;
        if (elementIndex < 0)
            return false;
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
        // With no current group the answer is no; otherwise the group's ID, not its position, is
        // looked for in the list.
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
    // A caller that passes false gets the answer of the element's rule alone, whatever the rights
    // on the record.
    if (checkRecord && !CanEditRecord(record, true))
        return false;
    const FormDef& form = Model().Forms[formIndex];
    return EvalElementRule(record, form.Elements.at(static_cast<size_t>(elementIndex)).Params, elementIndex,
                           QStringLiteral("edit"));
}

// Each cache needs its own registration, since ResetElementRules does not touch the modes.
ZYM_REGISTER_RESET(kResetWindows, ResetElementRules)

ZYM_REGISTER_RESET(kResetWindows, ResetRuleModes)
