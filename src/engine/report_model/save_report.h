#pragma once
#include <cstdint>

// Writes to the database file that fail are told to the user at once, so that nothing looks
// saved that was not.

// Passes ok through; when it is false, reports the storage library's reason as an error.
bool CheckSaved(bool ok);
// The open database was opened for reading only: nothing of it can be changed.
bool DatabaseReadOnly();
// Says so in the status bar, where a refused change is told.
void SayDatabaseReadOnly();
// How many writes failed since the program started; a sequence compares it before and after
// to learn whether everything it wrote reached the file.
int32_t FailedSaveCount();
