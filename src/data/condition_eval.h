#pragma once
// Compiling a condition list once and testing records against it.
#include "data/rule_sets.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

inline constexpr int kMaxReferencedFields = 65;

// The compiled list. Only what its callers read so far; the groups and items join it with
// the evaluation itself.
struct RuleEvalState {
    int16_t FormIndex = -1;
    int32_t GroupCount = 1;
    bool Failed = false;
    QString ErrorText;
    std::vector<int32_t> ReferencedFields;  // each field the conditions test, once
    int16_t ReferencedFieldCount = 0;
    bool Ready = false;
};

RuleEvalState EvalQueryConditions(const RuleSet& conditions, const RecordData& current, const QStringList& answers,
                                  bool ask, bool& fieldsOfThisRecord);
