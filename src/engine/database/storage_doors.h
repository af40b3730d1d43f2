#pragma once
// The storage library as the folders above the engine reach it: whole-element steps that
// need no engine model (a file element written out, an element cloned, the database file
// copied, a stored picture drawn, the head bytes) and the library's query and sort runs.
// Above the engine no folder calls the library itself.
#include "platform/draw/dc.h"
#include "platform/storage/storage_query.h"
#include "platform/storage/storage_sort.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

struct RecordData;

// The type tag element id has in the file now, past the engine's type cache (0 when none).
int32_t StoredElType(int32_t id);
// How many element places the open file's catalogue holds (IDs run below it).
int32_t StoredElementCount();
// Writes the stored file element id to path; false when the library could not.
bool WriteFileElTo(int32_t id, const QString& path);
// A copy of element id under newID; false when the library could not make it.
bool CloneElement(int32_t id, int32_t& newID);
// The open database file's size as the library counts it: 32 bits, past 2 GB negative.
int32_t DatabaseFileSizeCount();
// Copies the open database file to target, telling percents to progress; true when done.
bool CopyDatabaseFile(const QString& target, const std::function<void(int32_t percent)>& progress);
// The bytes of stored file element id; empty when the library has none.
QByteArray ReadStoredFileBytes(int32_t id);
// Draws stored picture id into dc at its own size, or at width x height.
void DrawPictureEl(int32_t id, draw::DC& dc);
void DrawPictureEl(int32_t id, draw::DC& dc, int32_t width, int32_t height);
// The four head numbers of the open file: two signatures, the file type, the format version.
void ReadHeadNumbers(int32_t& b1, int32_t& b2, int32_t& b3, int32_t& b4);
bool WriteHeadNumbers(int32_t b1, int32_t b2, int32_t b3, int32_t b4);
// True while a database file is open in the library.
bool DatabaseFileOpen();
// A record read from a stored body the library handed over (see ReadRecordFields).
bool ReadRecordFromBody(int32_t id, const QByteArray& body, const std::vector<int32_t>* wanted,
                        RecordData& record);
// The library's query and sort runs (storage_query.h, storage_sort.h).
bool QueryStoredRecords(const QString& text, std::vector<int32_t>& ids, int32_t capacity, int32_t& count,
                        const StorageRecordMatcher& matcher);
bool SortStoredRecords(const QString& description, const std::vector<int32_t>& ids, int32_t count,
                       std::vector<int32_t>& order);
// The maker of sort keys the library's sort asks; set once.
void SetSortKeyMaker(StorageSortKeyMaker maker);
bool SortKeyMakerSet();
