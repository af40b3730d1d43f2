#pragma once
// Sorting records by their stored values inside the storage library. What a stored value
// sorts as is the program's own rule: it installs the key maker, so the library's order and
// the program's cannot drift apart.
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

// The sort key of one stored value of a record of form recordForm, for a sort by field
// fieldID of form sortForm with compare mode mode (1 numeric, 2 text).
using StorageSortKeyMaker = std::function<QString(int32_t recordForm, int32_t sortForm, int32_t fieldID,
                                                  int16_t mode, const QString& value)>;
void SetStorageSortKeyMaker(StorageSortKeyMaker maker);
bool StorageSortKeyMakerSet();

// Sorts ids[0 .. count - 1] by the sort description "form;n;field;mode;descending;..." and
// fills order(0 .. count - 1) with positions into ids: key by key as binary text, a
// descending field reversed, then the record ID's decimal text ascending. False (order
// untouched) when no file is open, no key maker is set or the description does not read.
bool ffSortRecs(const QString& description, const std::vector<int32_t>& ids, int32_t count,
                std::vector<int32_t>& order);
