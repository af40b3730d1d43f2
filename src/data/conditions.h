#pragma once
// Editing condition lists and the display texts of a condition. The stored text form of the
// lists is the engine's (engine/rule_sets.h).
#include "engine/model/rule_sets.h"

#include <QString>

#include <cstdint>

// Inserts one condition after position (lowered to the last entry; -1 inserts at the top),
// a copy of the template entry or an empty one, edited unless noEdit. False when the list is
// full or the editor was cancelled.
bool InsertCondition(RuleSet& set, int16_t& editorMode, int32_t& templateIndex, int32_t& position,
                     bool noEdit);
bool DeleteCondition(RuleSet& set, int16_t index);
QString GetIndent(int32_t level, int32_t repeatCount, const QString& piece);
QString OperatorText(int16_t op);
QString ValueRefText(int32_t formID, const QString& value);
QString ConditionText(int32_t formID, const RuleCondition& condition);
