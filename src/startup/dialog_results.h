#pragma once
// The results the shared dialogs leave for their callers, and the answers a caller gives in
// advance so that no window opens.
#include <QString>

#include <cstdint>

struct DialogResultsState {
    // "1" after a cancel or a closed window; empty after OK.
    QString DialogResult;
    // The numeric result of some pickers (after a date input: true when cancelled).
    int16_t DialogValue = 0;
    // While the count is 1 or more, the next text inputs answer PresetAnswerText.
    int16_t PresetAnswerCount = 0;
    QString PresetAnswerText;
    // Input windows loaded now; each one stands 400 twips further from the centre.
    int16_t InputDialogDepth = 0;
    // The last formula checked in the input dialog.
    bool FormulaValid = false;
    double FormulaValue = 0;
};

DialogResultsState& DialogResults();
void ResetDialogResults();

// Answers the next count text inputs with text, without a window; the guard takes the
// answer back when the caller's scope ends, used or not.
class PresetAnswer {
public:
    explicit PresetAnswer(const QString& text, int16_t count = 1);
    ~PresetAnswer();
    PresetAnswer(const PresetAnswer&) = delete;
    PresetAnswer& operator=(const PresetAnswer&) = delete;
};
