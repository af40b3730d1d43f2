#pragma once
// The update command's rules without its windows: whether an update file's head admits the
// update here, and which recorded entries the replay takes as presses of the import page.
#include "startup/dialog_answers.h"

#include <QString>

enum class UpdateAdmission { Admitted, NotAnUpdate, WrongVersion };
// params: the update file's head; presentVersion: the open database's "update_ver".
UpdateAdmission AdmitUpdate(const QString& params, const QString& presentVersion);

// The import page's button that the entry presses (1 to 8); -1 for any other entry.
int ReplayButton(const DialogAnswerEntry& entry);
// Loads the recorded answers into the dialog-answer log; true when they decode as a saved log
// and start with a press of a button.
bool LoadReplayableAnswers(const QString& encoded);
