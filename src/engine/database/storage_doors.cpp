/*
 * Passes calls on to the storage library, turning its output arguments and result codes into
 * return values. Most steps work on the file that is open in the library and keep nothing here.
 * ReadRecordFromBody differs in taking its bytes from a buffer, which it reads with the same calls
 * as an element in the file.
 */
#include "engine/database/storage_doors.h"

#include "engine/records/record_element.h"
#include "platform/storage/storage_library.h"
#include "platform/storage/storage_tools.h"
#include "platform/storage/stored_pictures.h"

int32_t StoredElType(int32_t id)
{
    int32_t tag = 0;
    ffProGetElType(id, tag);
    return tag;
}

int32_t StoredElementCount()
{
    int32_t count = 0;
    ffProGetElN(count);
    return count;
}

bool WriteFileElTo(int32_t id, const QString& path)
{
    return ffInFile(id, path);
}

bool CloneElement(int32_t id, int32_t& newID)
{
    return ffCloneEl(id, newID);
}

int32_t DatabaseFileSizeCount()
{
    int32_t size = 0;
    ffProGetFileSize(size);
    return size;
}

bool CopyDatabaseFile(const QString& target, const std::function<void(int32_t percent)>& progress)
{
    // Starts as a failure, so the copy counts as done only when the library sets 0.
    int32_t result = 1;
    ffProMakeCopy(
        target,
        [&progress](int32_t, int32_t percent) {
            // An empty progress function is allowed; the library's first argument is not passed
            // on.
            if (progress)
                progress(percent);
        },
        result);
    return result == 0;
}

QByteArray ReadStoredFileBytes(int32_t id)
{
    QByteArray content;
    // A failed read and an element without content both give an empty array, so callers cannot
    // tell them apart.
    if (!StorageReadStoredFile(id, content))
        return QByteArray();
    return content;
}

void DrawPictureEl(int32_t id, draw::DC& dc)
{
    ffLoadEltoHDC(id, dc);
}

void DrawPictureEl(int32_t id, draw::DC& dc, int32_t width, int32_t height)
{
    ffLoadEltoHDC2(id, dc, width, height);
}

void ReadHeadNumbers(int32_t& b1, int32_t& b2, int32_t& b3, int32_t& b4)
{
    ffReadHeadBytes(b1, b2, b3, b4);
}

bool WriteHeadNumbers(int32_t b1, int32_t b2, int32_t b3, int32_t b4)
{
    return ffWriteHeadBytes(b1, b2, b3, b4);
}

bool DatabaseFileOpen()
{
    return StorageIsOpen();
}

bool ReadRecordFromBody(int32_t id, const QByteArray& body, const std::vector<int32_t>* wanted,
                        RecordData& record)
{
    // Points the library's reads at body, so the tag and fields below come from there. The tag has
    // to be consumed before ReadRecordFields, and ffReadElEnd ends the read whether or not the
    // fields could be read, which is why the result is kept first.
    StorageReadFromBuffer(body);
    int32_t tag = 0;
    ffIn4(tag);
    const bool read = ReadRecordFields(record, id, wanted);
    ffReadElEnd();
    return read;
}

bool QueryStoredRecords(const QString& text, std::vector<int32_t>& ids, int32_t capacity, int32_t& count,
                        const StorageRecordMatcher& matcher)
{
    return ffQuery(text, ids, capacity, count, matcher);
}

bool SortStoredRecords(const QString& description, const std::vector<int32_t>& ids, int32_t count,
                       std::vector<int32_t>& order)
{
    return ffSortRecs(description, ids, count, order);
}

void SetSortKeyMaker(StorageSortKeyMaker maker)
{
    SetStorageSortKeyMaker(std::move(maker));
}

bool SortKeyMakerSet()
{
    return StorageSortKeyMakerSet();
}
