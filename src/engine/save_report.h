#pragma once
// Writes to the database file that fail are told to the user at once, so that nothing looks
// saved that was not.

// Passes ok through; when it is false, reports the storage library's reason as an error.
bool CheckSaved(bool ok);
