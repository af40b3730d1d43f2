#pragma once
// Upgrades of settings written by older versions, run while such a database loads. Each
// answers false when it could not do its work, so that the database is not taken as current.
#include "engine/model/model_types.h"

#include <QString>

#include <cstdint>

// Report styles for a database of the first head version.
bool BuildDefaultReportStyles();
// Text lists of forms moved into the forms' own tables.
bool MoveFormTextLists();
// Report styles brought to the current form; tests the head version itself.
bool UpgradeReportStyles();

// The stored-file ID held in a file value of the oldest record layout ("*fileid:" up to
// "*modified:"); 0 for ordinary texts.
int32_t ParseOldFileValue(const QString& value);

// The record element as stored, whoever is logged in and whatever the caches hold; false
// when there is none or its body cannot be read whole.
bool ReadRecordAsStored(int32_t id, RecordData& record);
