#pragma once
// A saved query written into the open database as the query editor leaves one: a rule set
// of one condition, the query over a folder, its list showing the given fields.
#include "engine/model/model_types.h"
#include "engine/model/rule_sets.h"
#include "grids/table_styles.h"

#include <QString>

#include <initializer_list>

inline QueryDef& AddSavedQuery(int32_t id, const QString& name, int32_t formID, int32_t folder,
                               const RuleCondition& condition, std::initializer_list<int32_t> columns)
{
    const int32_t ruleSet = AddRuleSet(formID);
    RuleSet& set = RuleSetTable().RuleSets[static_cast<size_t>(FindRuleSetIndex(ruleSet))];
    EnsureConditionCapacity(set, 2);
    ConditionAt(set, 1) = condition;
    set.Count = 2;
    DatabaseDef& db = Model().DatabaseNow;
    QueryDef& q = db.Queries[static_cast<size_t>(db.QueryCount++)];
    q.ID = id;
    q.Name = name;
    q.FormID = formID;
    q.RuleSetID = ruleSet;
    InitTableStyle(q.Params, formID, 0, kTableStyleOfForm, q.Name);
    SetPar(q.Params, QStringLiteral("ts_col_n"), QString::number(columns.size()));
    int32_t at = 0;
    for (const int32_t field : columns) {
        SetPar(q.Params, ColumnKey("ts_col_id", at++), QString::number(field));
        SetTableColumnPars(q.Params, field);
    }
    SetPar(q.Params, QStringLiteral("folder"), QString::number(folder));
    return q;
}

// The saved query "Everyone": the records of the folder whose date field lies after 1 January
// 2000, which the test databases give every record.
inline QueryDef& AddEveryoneQuery(int32_t id, int32_t formID, int32_t folder, int32_t dateField,
                                  std::initializer_list<int32_t> columns)
{
    RuleCondition since;
    since.FieldID = dateField;
    since.Operator = 1;
    since.Value = QStringLiteral("12000-01-01");
    return AddSavedQuery(id, QStringLiteral("Everyone"), formID, folder, since, columns);
}
