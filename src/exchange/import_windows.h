#pragma once
// The windows the import steps ask through, installed by the main window, and the formula
// conversion of imported formulas, which the formula host takes over once it can.
#include <QString>

#include <cstdint>
#include <functional>

struct ImportWindowHooks {
    // The form chooser on the database the engine serves now; -1 when cancelled.
    std::function<int32_t(int32_t currentFormID, const QString& caption, const QString& prompt)> ChooseForm;
    // The two-choice question: 0 or 1, -1 when cancelled.
    std::function<int32_t(const QString& prompt, const QString& choice1, const QString& choice2)> InputValue;
    // The form at the index laid out again on the main window.
    std::function<void(int32_t formIndex)> frSet;
    // The menu of forms for new records built again.
    std::function<void()> BuildNewRecordMenu;
    // An imported formula with its form, folder and record IDs re-pointed; until the
    // formula host converts them, the formula as it came.
    std::function<QString(const QString& formula)> ConvertImportFormula;
};
ImportWindowHooks& ImportWindowCalls();
void InstallImportWindowHooks(const ImportWindowHooks& calls);
void ResetImportWindowHooks();
