#pragma once
// Recording and replaying the user's answers to dialogs, so that a recorded session can be
// played back without anyone at the keyboard.
#include <QString>

// True when a replay runs and has an answer for the dialog key; the answer is then
// ReplayCurrentReply().
bool ReplayDialogAnswer(const QString& key);
QString ReplayCurrentReply();
// Adds an answer to the recording (nothing while no recording runs).
void RecordDialogAnswer(const QString& key, const QString& text, const QString& answer);
