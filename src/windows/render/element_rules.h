#pragma once
// Edit and visibility rules of form elements: per rule name ("edit", "visible") a mode in
// rule + "_i" (0 always, 1 never, 2 by the condition list rule + "_rule", 3 for the groups in
// rule + "_groups", other values never). Prepared condition lists are kept per element for
// the record last evaluated.
#include <QString>

#include <cstdint>

struct RecordData;

bool EvalElementRule(RecordData& record, const QString& elementParams, int32_t elementIndex,
                     const QString& ruleName);
// The record's own edit right (when checkRecord) and the element's "edit" rule.
bool IsElementEditable(RecordData& record, int16_t formIndex, int16_t elementIndex, bool checkRecord);

void ResetElementRules();
