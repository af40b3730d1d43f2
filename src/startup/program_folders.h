#pragma once
// The per-user data folder, the private temp folder, link files of shared databases, the
// computer's identifying number and counting occurrences of a text.
#include <QString>

#include <cstdint>

struct ProgramFoldersState {
    QString UserDataFolder;  // with its closing "/"; computed once
    QString ProductName;
    QString TempFolder;  // with its closing "/"; made once
    int32_t VolumeSerial = 0;
};

ProgramFoldersState& ProgramFolders();
void ResetProgramFolders();

// Made and filled on first use; a deleted folder or options file is restored on the next call.
// The examples are copied into a new folder on a thread of their own, while the program starts.
QString GetUserDataFolder();
// Returns once the examples' copies into a new folder are done (at once when none are made).
void WaitForDeliveredCopies();
// Where the open dialog of databases starts: the folder of the database opened last, the
// per-user data folder (which holds the example and the demo) before any was opened.
QString DatabaseOpenFolder();
// A folder only this user can enter, made with a fresh unique name for this run.
QString GetTempFolder();
// Removes the temp folder with its contents (at program end).
void RemoveTempFolder();
// Always false; a link file (first line holds "network") opens the connection wizard.
bool OpenNetworkLinkFile(const QString& path);
// A number that identifies this computer; cached once it is known.
int32_t GetSystemVolumeSerial();
// Occurrences of find in text, overlapping ones included; exact comparison.
int16_t CountOccurrences(const QString& text, const QString& find);
