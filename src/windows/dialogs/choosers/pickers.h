#pragma once
// Modal choosers and small dialogs that other parts call.
#include "engine/model/rule_sets.h"

#include <cstdint>

// Edits one condition of a list of the form with index formIndex. ok tells whether the
// editor was confirmed; on cancel the condition comes back unchanged.
RuleCondition EditRule(const RuleCondition& condition, int32_t formIndex, int16_t& editorMode, bool& ok);

// Asks for one line of text; ok is false when the user cancelled.
QString InputText(const QString& prompt, const QString& defaultText, bool password, bool& ok);

// The text the find dialog's last search matched in the record; empty when none.
QString FindResultText(int32_t recordID);
