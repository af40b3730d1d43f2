#pragma once
// What the record data operations ask of the windows above them: the clipboard and the main
// window for system values, and the condition and find dialogs. Each entry
// reports that it is not available and answers its failure value until its owner installs
// it at start (the program installs them all; a test installs what it uses).
#include "engine/model/rule_sets.h"

#include <QString>

#include <cstdint>
#include <functional>

struct DataHooks {
    std::function<QString()> ClipboardText;
    std::function<void(const QString& text)> SetClipboardText;
    // Whether the last designed form was laid out on the main window.
    std::function<bool()> FormHostIsMain;
    // The handle of the main window's window that takes messages from other programs.
    std::function<int64_t()> MessageWindowHandle;
    // Edits one condition of a list of the form with index formIndex; ok tells whether the
    // editor was confirmed, and on cancel the condition comes back unchanged.
    std::function<RuleCondition(const RuleCondition& condition, int32_t formIndex, int16_t& editorMode,
                                bool& ok)>
        EditRule;
    // The text the find dialog's last search matched in the record; empty when none.
    std::function<QString(int32_t recordID)> FindResultText;
    // The own ID an import gave a source ID that a formula argument of this kind holds (5 a
    // form, 7 a folder, 8 a record); -1 when the import mapped none.
    std::function<int32_t(int16_t kind, int32_t id)> MapImportedFormulaId;
};
DataHooks& DataCalls();
void InstallDataHooks(const DataHooks& calls);
void ResetDataHooks();
