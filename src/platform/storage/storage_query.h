#pragma once
// Running a query of stored records inside the storage library. The query text names the
// folders, the form, the user and the compiled conditions; what a record's values make of
// the conditions is the program's own rule, which it hands in as the matcher, so the
// library and the program can never disagree about a record.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

// The separator of the query text's fields: the characters 5, 7 and 6.
inline const QString kStorageQuerySep = QString(QChar(5)) + QChar(7) + QChar(6);

// True when the record with that stored body belongs to the result.
using StorageRecordMatcher = std::function<bool(int32_t id, const QByteArray& body)>;

struct StorageQueryText {
    std::vector<int32_t> Folders;
    int32_t FormID = 0;
    int32_t UserID = 0;
    int32_t GroupID = 0;
};
// The head of a query text: "folder folder ... " SEP form SEP groups SEP user SEP group SEP ...
bool ParseStorageQuery(const QString& text, StorageQueryText& query);

// The records of the query's folders whose bodies the matcher accepts, in ascending ID order;
// count is their number (-1 when the text does not read or no file is open). At most
// capacity IDs are given.
bool ffQuery(const QString& text, std::vector<int32_t>& ids, int32_t capacity, int32_t& count,
             const StorageRecordMatcher& matcher);

// Hands each distinct ID of ids[0 .. count - 1] with its stored body (empty when there is
// none) to use, with the places in ids that hold it, in ascending ID order: for a reader
// that looks at a few values of many records. A body is a view valid during its call. False
// when no file of the current layout is open or reading fails.
using StorageBodyUse = std::function<void(const std::vector<int32_t>& places, QByteArrayView body)>;
bool ffForEachBody(const std::vector<int32_t>& ids, int32_t count, const StorageBodyUse& use);

// For a reader that keeps what it read of element bodies: the mark of the bodies as they stand
// now, and the IDs of the elements whose bodies may have been written, created or deleted
// since an earlier mark (an ID may come more than once). StorageChangedSince is false when that
// cannot be told: no file of the current layout is open here, or since the mark another file
// was open, a batch's writes were rolled back, or too many changes came; then any body may
// differ from what was read.
uint64_t StorageChangeMark();
// The same mark, read on any thread: another thread's copy of what it read is still the file's
// while the mark it read beside it stands.
uint64_t StorageChangeMarkFromAnyThread();
bool StorageChangedSince(uint64_t mark, const std::function<void(int32_t id)>& use);
