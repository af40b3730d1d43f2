#pragma once
// Opening a text file under a file number, with the program's message when it fails.
#include <QString>

// For reading, or for writing (created or emptied); false after telling the user when the
// file cannot be opened. callerTag names who asked, for the message.
bool OpenTextFile(const QString& path, bool forReading, int fileNumber, const QString& callerTag);
