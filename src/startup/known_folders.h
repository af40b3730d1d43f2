#pragma once
// The shell's special folders and the bulk file work of the action language: deleting,
// copying and listing the files of a folder that match a mask, optionally through subfolders.
#include <QString>

#include <cstdint>

// The folder of a shell folder code (5 documents, 26 application data, ...) with its closing
// "/"; "" for a code this system has no folder for.
QString GetSpecialFolder(int32_t code);
// True when the path can be listed (whether or not anything is in it).
bool CanListPath(const QString& path);

struct FileOperationState {
    QString FileListResult;     // lines collected by "listfiles"
    float FileOpStartTime = 0;  // seconds since midnight of the outermost call
};
FileOperationState& FileOperations();
void ResetFileOperations();

// operation "kill", "copy" or "listfiles"; target is used by "copy". True when the operation
// ran to its end. Callers pass nested false.
bool DoFileOperation(const QString& folder, const QString& target, const QString& mask,
                     const QString& operation, bool subfolders, bool nested = false);
