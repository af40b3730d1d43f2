#pragma once
// Sorting records by their stored values inside the storage library. What a stored value
// sorts as is the program's own rule: it installs the key maker, so the library's order and
// the program's cannot drift apart.
#include <QByteArrayView>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

// The distinct stored values of one sort level read from records of form RecordForm, for a
// sort by field FieldID of form SortForm with compare mode Mode (1 numeric, 2 text). The
// maker appends the key of each value, in order, to Keys and the end of that key in Keys to
// KeyEnds. Values are UTF-8 and stay valid during the call.
struct StorageSortKeyBatch {
    int32_t RecordForm = 0;
    int32_t SortForm = 0;
    int32_t FieldID = 0;
    int16_t Mode = 2;
    std::vector<QByteArrayView> Values;
    QString Keys;
    std::vector<qsizetype> KeyEnds;
};
using StorageSortKeyMaker = std::function<void(StorageSortKeyBatch& batch)>;
void SetStorageSortKeyMaker(StorageSortKeyMaker maker);
bool StorageSortKeyMakerSet();

// Sorts ids[0 .. count - 1] by the sort description "form;n;field;mode;descending;..." and
// fills order(0 .. count - 1) with positions into ids: key by key as binary text, a
// descending field reversed, then the record ID's decimal text ascending, then the position.
// False (order untouched) when no file is open, no key maker is set, the description does
// not read, a body cannot be read or the maker gives a key too few or too many.
bool ffSortRecs(const QString& description, const std::vector<int32_t>& ids, int32_t count,
                std::vector<int32_t>& order);
