#pragma once
// The open and save dialogs of the whole program. A cancelled dialog answers "cancel".
#include <QString>
#include <QStringList>

#include <functional>

// True after the last save dialog ended in a cancel.
bool SaveDialogCancelled();

// filter: descriptions and patterns alternating, separated by "|". With several files chosen
// the answer is the folder, then the names, separated by character 0. startFile may be a
// folder, where the dialog then starts.
QString AskOpenFile(const QString& filter, const QString& title, bool multiSelect, const QString& startFile);
// Asks before replacing an existing file unless noConfirm.
QString AskSaveFile(const QString& filter, const QString& title, const QString& startFile, bool noConfirm);

// The system dialogs; an empty answer is a cancel. Tests answer the dialogs through these.
struct FileDialogHooks {
    std::function<QStringList(const QString& filter, const QString& title, bool multi, const QString& start)>
        Open;
    std::function<QString(const QString& filter, const QString& title, const QString& start)> Save;
};
FileDialogHooks& FileDialogs();
void ResetFileDialogs();
