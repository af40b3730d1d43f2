#pragma once
// Condition lists for tests: one condition, and a list of them behind its head entry.
#include "engine/records/math_value.h"
#include "engine/model/rule_sets.h"
#include "formula/formula_compiler.h"
#include "startup/text_services.h"

#include <QString>

#include <gtest/gtest.h>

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

// A formula value as conditions keep it: encoded.
inline QString EncodedFormula(const QString& text)
{
    CompiledFormula compiled;
    NamedLong error{QString(), 0};
    CompileFormula(text, compiled, error);
    EXPECT_EQ(error.Number, 0) << text.toStdString();
    return EncodeText(MakeMathValue(text, compiled));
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
