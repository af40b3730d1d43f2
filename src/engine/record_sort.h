#pragma once
// Sort settings of record lists.
#include <QString>

#include <cstdint>
#include <vector>

// Sets key to a one-field sort ("form;field" and "z" when descending) when params lacks it.
void CombineSortSetting(QString& params, const QString& key, int32_t formID, int32_t fieldID,
                        bool descending);

struct RecordData;

// The text of a related-records field: the linked records of relation relationNumber with the
// form relatedFormID, joined into one line (plainList) or as a table by tableOptions. fieldID
// -1 takes the list's own columns. Empty when there are no linked records.
QString GetRelatedRecordsText(RecordData& record, int32_t relatedFormID, const QString& tableOptions,
                              bool plainList, int32_t fieldID, int32_t relationNumber, bool valueForm);

// Fills order(0 .. count - 1) with positions into ids, in the order the sort description asks.
void SortRecs(std::vector<int32_t>& ids, int32_t count, const QString& sort, std::vector<int32_t>& order,
              bool& showProgress);

// The key kind a field of a form sorts by (date, time and number types; else text).
int16_t FieldSortKind(int16_t formIndex, int32_t fieldId);
