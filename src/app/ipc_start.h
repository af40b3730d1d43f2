#pragma once
// One running copy per user: a start that names only a database hands it to the copy that
// runs already and ends; the first copy listens for such files and for other programs'
// messages.
#include <QString>

// True when a running copy took the database named by the line: this start then ends.
bool HandOverToRunningCopy(const QString& line);
// Listens for files handed over and for messages to the database's message script.
void StartIpcListening();
