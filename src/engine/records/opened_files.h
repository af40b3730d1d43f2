#pragma once
// Stored files that are in use outside the database: the temporary copy of each stored file
// ("f" + element ID + "." + extension in the program's temp folder) and the table of
// attachments opened in other programs, watched for changes.
#include <QString>

#include <array>
#include <cstdint>

struct OpenedFileEntry {
    int32_t ElementID = 0;
    QString FilePath;
    int16_t LastYear = 0;
    int16_t LastMonth = 0;
    int16_t LastDay = 0;
    int16_t LastHour = 0;
    int16_t LastMinute = 0;
    int16_t LastSecond = 0;
};

struct OpenedFilesState {
    std::array<OpenedFileEntry, 128> OpenedFileTable{};
    int32_t OpenedFileCount = 0;
    int32_t OpenedFileNext = 0;  // next write position
};

OpenedFilesState& OpenedFiles();
void ResetOpenedFiles();

// Deletes every temporary copy of the element and, when sourcePath is given, copies that file
// as the new one. Errors are ignored.
void RefreshTempCopy(int32_t id, const QString& sourcePath);
// Drops the first entry of the element from the opened-files table.
void RemoveOpenedFile(int32_t id);
