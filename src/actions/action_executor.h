#pragma once
// Running action strings.
#include <QString>

class QWidget;
struct RecordData;

// Runs one action string for the current record in the main window; answers its text result.
QString RunActionStr(const QString& action, RecordData* record, QWidget* mainWindow, const QString& context);

// Runs a script in an action context that outlives the run: the context is a parameter
// string of its variables, which the script reads and may change.
void RunAction(const QString& script, RecordData* record, QWidget* mainWindow, QString& context);
