#pragma once
// Sorting lists of record IDs by up to six fields of one form, kept as a sort string such as
// "12;5;7z" (form 12 by field 5, then by field 7 descending), and the text of a
// related-records field built from the sorted linked records.
#include "engine/model/model_types.h"
#include "engine/records/sort_levels.h"

#include <QString>

#include <cstdint>
#include <vector>

// Lists longer than this are left in their order.
inline constexpr int32_t kMaxSortedRecords = 200000;
// Lists up to this size the program sorts itself; longer ones go to the storage library.
inline constexpr int32_t kProgramSortLimit = 10;

// Fills order(0 .. count - 1) with positions into ids, in the order the sort string asks.
void SortRecs(std::vector<int32_t>& ids, int32_t count, const QString& sort, std::vector<int32_t>& order,
              bool& showProgress);

// The program's own sort of the same list, whatever its size: the storage library's order
// must be the same.
void SortRecsInProgram(std::vector<int32_t>& ids, int32_t count, const QString& sort,
                       std::vector<int32_t>& order);

// The key kind a field of a form sorts by (text when the form is unknown), and the key a
// record's field sorts by, of that kind: the same for the program's sort and the library's.
int16_t RecordSortKind(int32_t formID, int32_t fieldID);
QString RecordSortKey(int32_t formID, int32_t fieldID, int16_t kind, RecordData& record);

// The text of a related-records field: the linked records of relation relationNumber with
// the form relatedFormID, joined into one line (plainList, or no table columns) or followed
// by a table by tableOptions. fieldID -1 takes the related form's title field. Empty when
// there are no linked records.
QString GetRelatedRecordsText(RecordData& record, int32_t relatedFormID, const QString& tableOptions,
                              bool plainList, int32_t fieldID, int32_t relationNumber, bool valueForm);
