#pragma once
// Bringing data of other and older databases into the open one.
#include <QString>

// Converts the data of a database of format versions 101 to 116 to version 6. False when a
// record could not be written.
bool ConvertToVersion6();
// Converts the records of databases older than the current head version while they open.
// False when a record could not be written.
bool ConvertOldRecords();
// Replaces the database's user button bar by that of the database at sourcePath.
void ImportToolbar(const QString& sourcePath, bool silent);

#include <cstdint>
// The import and export dialog in import or export mode, prepared with the preset and mode;
// shown modally when show, else the transfer runs at once. Its result value (0 nothing done).
int32_t RunImportExportDialog(bool import, const QString& preset, int32_t mode, bool show);

struct RecordData;
// Imports through a text parse template (its parameter string) for the record.
void RunImportSource(RecordData& record, const QString& parserParams);
