#pragma once
// Field values of the oldest record layout: dates, times, record links and files kept as
// tagged texts ("*d:", "*recid:", "*fileid:" ...), and the old record element itself.
#include "engine/model/model_types.h"

#include <QString>

#include <array>
#include <cstdint>

// A day of -1 marks a date that cannot be read.
struct OldDateParts {
    int16_t Year = 0;
    int16_t Day = -1;
    int16_t Month = 0;
};
// An hour of -1 marks a time that cannot be read.
struct OldTimeParts {
    int16_t Hour = -1;
    int16_t Minute = 0;
    int16_t Second = 0;
};

bool IsOldDateText(const QString& value);
OldDateParts ParseOldDate(const QString& value);
bool IsOldTimeText(const QString& value);
OldTimeParts ParseOldTime(const QString& value);
// The linked record ID; -1 for an empty value, 0 when it holds no link.
int32_t ParseOldRecordLink(const QString& value);
bool IsOldFileValue(const QString& value);
// Comment (after any leading text), added-from path, stored-file ID text, modification text.
std::array<QString, 4> SplitOldFileValue(const QString& value);

// The record element of the oldest layout: tag, an extra text from tag 0x30000002 on, ID,
// form, folder, a spare Long, the field count and (ID, text) pairs. A damaged element gives
// the record with its ID, form and folder and no fields. False when there is no element or
// its body names another record: then it is no record of this layout at all.
bool LoadOldRecord(int32_t id, RecordData& record);
