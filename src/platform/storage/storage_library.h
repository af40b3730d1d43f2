#pragma once
// The storage library: the database file as numbered elements with streamed bodies, kept in
// one SQLite file. The calls keep the names and the by-reference results the engine's code
// was written against; none of them throws. Every write call also returns whether it was
// written; a read that fails shows as a damaged body. StorageLastError says why.
//
// One file is open at a time, and one element body is read or written at a time:
// begin, the ins or outs in body order, end.
//
// Every write call (ffUpdateElEnd, ffCreateElEnd, ffDeleteEl, ffOutFile, ffUpdateFile,
// ffCloneEl, ffWriteHeadBytes) is one transaction, on disk when the call returns. Inside a
// StorageBatch the writes are grouped and reach the disk together when the batch commits.
// Each of them clears StorageLastError first, so after it the text belongs to it alone.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstdint>
#include <functional>

// Fixed element IDs: the first five elements a new file gets.
inline constexpr int32_t kStorageFirstFreeID = 6;
// The highest element ID; a file with a higher one (or a higher mark of given IDs) is damaged.
inline constexpr int32_t kStorageMaxElementID = 2147483646;

// The open status, the third Long of ffOpen.
inline constexpr int32_t kOpenStatusNormal = 1;
inline constexpr int32_t kOpenStatusCantOpen = 2;       // missing, unreadable, locked, damaged
inline constexpr int32_t kOpenStatusUnknownFormat = 3;  // not SQLite, or not our tables
inline constexpr int32_t kOpenStatusOldFormat = 4;      // our older layout: ffConvertToV9
inline constexpr int32_t kOpenStatusNotClosed = 5;      // not closed properly last time

// Storage layout versions kept in the file (the first Long of ffOpen).
inline constexpr int32_t kStorageLayoutOld = 1;
inline constexpr int32_t kStorageLayoutCurrent = 2;

// Type tag of the stored-file elements this library writes.
inline constexpr int32_t kStorageFileTag = 0x50000001;

// ---- The file ----

// Creates a new, empty database file at path (replacing any file there) and leaves it open.
void ffCreate(const QString& path);
// Whether the first bytes of a file (72 or more) are those of a database file of this program,
// so that other readers of SQLite files can leave it alone.
bool ffIsDatabaseFileHead(QByteArrayView head);
// Opens the file. layout is the storage layout version found (0 when none), count the size of
// the element catalogue (ffProGetElN), status one of kOpenStatus*. A file of the older layout
// stays open for ffConvertToV9 only. A file this user may not write, or in a folder that takes
// no log file beside it, opens for reading only (ffOpenedReadOnly). A file not closed properly is checked whole before it
// is used; one found damaged does not open. A file that does not open is left untouched.
void ffOpen(const QString& path, int32_t& layout, int32_t& count, int32_t& status);
// Closes the open file, marking it closed properly. Nothing when no file is open.
void ffClose();
// The four head Longs kept at the start of the file (zeros when none are set or no file is open).
void ffReadHeadBytes(int32_t& b1, int32_t& b2, int32_t& b3, int32_t& b4);
bool ffWriteHeadBytes(int32_t b1, int32_t b2, int32_t b3, int32_t b4);
// How much free space to keep after an element. SQLite keeps its own free pages, so the
// value is only remembered (StorageMaxFreeSpaceAfterEl) and changes nothing in the file.
void ffSetMaxFreeSpaceAfterEl(int32_t amount);
// The size of the open file in bytes, as 32 bits: from 2 GB on it comes out negative.
void ffProGetFileSize(int32_t& size);

// ---- Reading an element ----

// found is 1 when the element exists (its body is then ready for the ins), else 0. When it
// cannot be read, found is 1 and the body reads as damaged.
void ffReadElBegin(int32_t id, int32_t& found);
// Like ffReadElBegin for a record read on behalf of a user: state 0 missing, 1 hidden from
// that user, 2 readable. groupID and userID are zeros for a full-access group.
void ffReadRecBegin(int32_t id, int32_t& state, int32_t groupID, int32_t userID);
void ffIn4(int32_t& value);
void ffIn2(int16_t& value);
void ffInArr(void* first, int32_t count);
void xffInS(char* buffer, int32_t count);
void ffReadElEnd();

// ---- Writing an element ----

void ffUpdateElBegin();
void ffOut4(int32_t value);
void ffOut2(int16_t value);
void ffOutArr(const void* first, int32_t count);
void xffOutS(const char* buffer, int32_t count);
// Replaces the body of element id with what was put out since ffUpdateElBegin.
bool ffUpdateElEnd(int32_t id);
void ffCreateElBegin();
// Adds an element with the body put out since ffCreateElBegin; newID is 0 on failure.
bool ffCreateElEnd(int32_t& newID);
bool ffDeleteEl(int32_t id);

// ---- Stored files ----

// Stores the file at path as a new stored-file element; newID is 0 when it cannot be read.
bool ffOutFile(int32_t& newID, const QString& path);
// Replaces the content of stored-file element id with the file at path.
bool ffUpdateFile(int32_t id, const QString& path);
// Writes the content of stored-file element id to the file at path.
bool ffInFile(int32_t id, const QString& path);
// Copies element id (any element, usually a stored file) to a new element.
bool ffCloneEl(int32_t id, int32_t& newID);

// ---- The catalogue ----

// The catalogue size N: the element IDs 1 to N - 1 may hold elements.
void ffProGetElN(int32_t& count);
// The layout of slot id: size of the body in bytes, spare space after it, free flag, free
// kind and present flag. A live element has present not 0 and free 0; a deleted or never
// used ID reads all zeros (no space is held for it).
void ffProGetLayoutEl(int32_t id, int32_t& size, int32_t& spare, int32_t& freeSlot, int32_t& freeKind,
                      int32_t& present);
// The type tag (first Long of the body) of element id, 0 when it does not exist.
void ffProGetElType(int32_t id, int32_t& tag);
// A record's existence and visibility for a user: the ID of its folder when it is there for
// that user, else 0. groupID and userID are zeros for a full-access group.
void ffProGetRecInfo(int32_t id, int32_t& info, int32_t groupID, int32_t userID);

// ---- Our own additions ----

// Writes grouped into one transaction: open one around bulk work (batch commands, imports,
// creating a new database). Nothing is written unless Commit is called, and a batch is all or
// nothing: after any write of it failed in the file (a disk or database error, or the batch's
// memory bound), nothing more of it reaches the file and Commit returns false, for it and for
// every batch around it. A write refused before it touched the file (no such element, a source
// file that cannot be read, no ID left) fails alone. Batches nest: an inner batch that goes
// out of scope uncommitted rolls back its own writes. While an inner batch is open, the
// writes of the batches are held in memory, and a batch that then grows beyond
// StorageBatchMemoryLimit fails; an outermost batch alone may grow to any size.
class StorageBatch {
public:
    StorageBatch();
    ~StorageBatch();
    StorageBatch(const StorageBatch&) = delete;
    StorageBatch& operator=(const StorageBatch&) = delete;
    // True when the batch's writes were kept (for the outermost batch: are on disk).
    bool Commit();

private:
    int level_ = 0;         // 0: no file was open, the batch does nothing
    uint32_t session_ = 0;  // the open file it belongs to
    bool done_ = false;
};

// While one stands, each write reaches the disk with the next synced commit instead of its
// own: for what the program itself keeps while a file opens (a default it fills in), which a
// crash may lose and the next open writes again. Inside a batch it changes nothing.
class StorageLazyWrites {
public:
    StorageLazyWrites();
    ~StorageLazyWrites();
    StorageLazyWrites(const StorageLazyWrites&) = delete;
    StorageLazyWrites& operator=(const StorageLazyWrites&) = delete;

private:
    uint32_t session_ = 0;  // the open file it made lazy; 0 for none
};

// True when a read of the current element asked for more than its body holds: the values
// read then are zeros or empty, and the body is damaged.
bool StorageReadDamaged();
// Starts reading body as if it were an element just read with ffReadElBegin: the entry
// point for tests and the fuzzer to drive every body reader from memory.
void StorageReadFromBuffer(const QByteArray& body);
// The same record-body checks ffReadRecBegin (state) and ffProGetRecInfo (info) make, on a
// body in memory: the entry point for the fuzzer.
void StorageRecordInfoFromBuffer(const QByteArray& body, int32_t groupID, int32_t userID, int32_t& state,
                                 int32_t& info);
// The bytes still unread in the current element.
int64_t StorageReadRemaining();
// The next count bytes of the current element as a view into its body, without a copy (valid
// until the next element is read); empty, and the body damaged, when fewer are left.
QByteArrayView StorageReadView(int64_t count);
// Ends the read of the current element and hands over its whole body (from its tag), so that
// a reader may keep its bytes without a copy; views into it stay valid.
QByteArray StorageTakeBody();
// The content of a stored-file element (false when id is no stored file).
bool StorageReadStoredFile(int32_t id, QByteArray& content);
// True while the open file was opened for reading only: this user may not write it, or its
// folder takes no log file (a read-only place). Every write call then fails.
bool ffOpenedReadOnly();
// True while a file is open (also one of the older layout).
bool StorageIsOpen();
// True while a StorageBatch holds writes that have not reached the file yet.
bool StorageBatchOpen();
QString StorageOpenPath();
int32_t StorageMaxFreeSpaceAfterEl();
// True once a read of the open file met damage (it then also reads as a damaged body).
bool StorageFileDamaged();
// The reason the last call that failed gave; cleared by each write call and each open.
QString StorageLastError();
// The memory batches may hold while an inner one is open before they fail (bytes of
// SQLite's page cache).
int64_t StorageBatchMemoryLimit();
void SetStorageBatchMemoryLimit(int64_t bytes);
// Closes any open file and forgets every setting (for tests).
void ResetStorageLibrary();
// For tests: each write of an element's body (ffUpdateElEnd, ffUpdateFile) whose ID and kind
// the check answers true for fails alone, as a full disk would fail it. Empty: every write
// goes to the file.
using StorageWriteRefusal = std::function<bool(int32_t id, int32_t tag)>;
void SetStorageWriteRefusal(StorageWriteRefusal refuse);
