#pragma once
// Filling an open database in one go, through the engine's own element writers: folders
// and records stored as the engine stores them. The program that makes the delivered
// databases uses it, and so do tests and benchmarks that need a database of some size.
#include <QString>

#include <cstdint>
#include <utility>
#include <vector>

using FieldValues = std::vector<std::pair<int32_t, QString>>;  // field ID, value

// A new folder under parentID; its ID.
int32_t AddFolder(int32_t parentID, const QString& name, const QString& icon = QString());
// New records of the form in the folder, one per entry of rows; their IDs. A folder that names
// no table style gets the form's.
std::vector<int32_t> AddRecords(int32_t folderID, int32_t formID, const std::vector<FieldValues>& rows);
// One new record element of the form in the folder holding those values, written straight
// to the file as the engine writes records; the folder's record list is left as it is. Its
// ID; written, when given, tells whether the file took the record's body.
int32_t NewRecordElement(int32_t folderID, int32_t formID, const FieldValues& fields,
                         bool* written = nullptr);
