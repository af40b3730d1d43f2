#pragma once
// Running action strings.
#include <QString>

class QWidget;
struct RecordData;

// Runs one action string for the current record in the main window; answers its text result.
QString RunActionStr(const QString& action, RecordData* record, QWidget* mainWindow, const QString& context);
