#pragma once
// What the record data operations ask of the layers above them: system values and folder
// texts of actions, and the condition and find dialogs. Each entry
// reports that it is not available and answers its failure value until its owner installs
// it at start (the program installs them all; a test installs what it uses).
#include "engine/rule_sets.h"

#include <QString>

#include <cstdint>
#include <functional>

struct ActionContext;

struct DataHooks {
    // The text of a system value or script variable; context may be null (system values only).
    std::function<QString(const ActionContext* context, const QString& name)> GetSystemValue;
    // The folder a folder text names (a number, or "vari" and a variable holding it). With
    // fallback, the current folder when the number names no folder.
    std::function<int32_t(const QString& folderText, const ActionContext* context, bool& fallback)>
        ResolveFolderId;
    // Edits one condition of a list of the form with index formIndex; ok tells whether the
    // editor was confirmed, and on cancel the condition comes back unchanged.
    std::function<RuleCondition(const RuleCondition& condition, int32_t formIndex, int16_t& editorMode,
                                bool& ok)>
        EditRule;
    // The text the find dialog's last search matched in the record; empty when none.
    std::function<QString(int32_t recordID)> FindResultText;
};
DataHooks& DataCalls();
void InstallDataHooks(const DataHooks& calls);
void ResetDataHooks();
