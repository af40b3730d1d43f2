#pragma once
// Small services of the record-data subsystem: its start-up reset, the size of the open
// file, and the timer and user-function tables of the database head.
#include "common/system_helpers.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

void InitRecordModule();
double GetDBFileSize();
// A 32-bit size of the storage library read as unsigned.
double UnsignedFileSize(int32_t size);
int16_t FindTimerIndex(int32_t timerID);
int32_t AddTimer();
void AddUserFunction();
// The index of the user function with the ID among the table's entries; -1 when none has it.
int32_t FindScriptIndex(int32_t id);
