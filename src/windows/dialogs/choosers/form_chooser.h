#pragma once
// Choosing one form of the open database in the field chooser.
#include <QString>

#include <cstdint>

// The forms not hidden, the current one preselected; the chosen form's ID, the current ID
// after a cancel (the chooser's cancel mark then "1"). With one form listed it is the answer
// without a window. An empty caption takes the default one.
int32_t ChooseForm(int32_t currentFormID, const QString& caption, const QString& prompt);
// The same for callers that need a cancel told apart: -1 when cancelled.
int32_t ChooseFormOrCancel(int32_t currentFormID, const QString& caption, const QString& prompt);
