#pragma once
// The link operations of multi-record lists that the element commands call.
#include <cstdint>

class FormHost;
struct RecordData;

// A non-zero force skips the element's edit rule.
void AddNewRelatedRecord(int16_t controlIndex, FormHost& host, RecordData& record, int16_t& force);
void LinkChosenRecords(int16_t controlIndex, FormHost& host, RecordData& record, int16_t& force);
void UnlinkSelectedRecords(int16_t controlIndex, FormHost& host, RecordData& record, int16_t& force);
void DeleteSelectedRelatedRecords(int16_t controlIndex, FormHost& host, RecordData& record, int16_t& force);
void MoveSelectedRecordLinks(int16_t controlIndex, FormHost& host, RecordData& record,
                             int32_t targetElementID);
