#pragma once
// Condition lists for tests: one condition, and a list of them behind its head entry.
#include "engine/rule_sets.h"

#include <QString>

#include <vector>

inline RuleCondition Cond(int32_t field, int16_t op, const QString& value, const QString& params = QString())
{
    RuleCondition c;
    c.FieldID = field;
    c.Operator = op;
    c.Value = value;
    c.Params = params;
    return c;
}

// A scratch list of form formID: a head entry carrying headParams, then the conditions.
inline RuleSet ListOfForm(int32_t formID, std::vector<RuleCondition> conds,
                          const QString& headParams = QString())
{
    RuleSet s;
    s.ID = -1;
    s.FormID = formID;
    RuleCondition head;
    head.Params = headParams;
    conds.insert(conds.begin(), head);
    s.Count = static_cast<int16_t>(conds.size());
    s.Conditions = conds;
    s.Conditions.resize(conds.size() + 1);
    return s;
}
