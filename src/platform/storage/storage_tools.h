#pragma once
// Whole-file operations of the storage library on the open file: a consistent copy, a
// rewrite without free space, and the conversion of a file of the older storage layout.
// Each reports its progress synchronously through a call-back.
#include <QString>

#include <cstdint>
#include <functional>

// Called with an argument that carries nothing and the percentage done (0 to 100).
using StorageProgressCallBack = std::function<void(int32_t unused, int32_t percent)>;
// Called with the stop flag (leave 1 in it to stop) and the percentage done.
using StorageDefragCallBack = std::function<void(int32_t& stop, int32_t& percent)>;

// Copies the open database to target (replacing any file there) while it stays open; the
// copy opens as closed properly. result 0 done, 1 failed.
void ffProMakeCopy(const QString& target, const StorageProgressCallBack& progress, int32_t& result);

// Writes the open database without its free space to target and leaves the open file as it
// was; every element keeps its ID, and IDs given out stay given out. result 0 done,
// 1 failed, 2 stopped through the call-back (no target file is left then).
void ffProDefragment2(const QString& target, const StorageDefragCallBack& progress, int32_t& result);

// The open file is of the older storage layout (ffOpen status 4): writes it converted to
// the current layout at target, with the same elements, IDs and head bytes. The open file
// is left as it was. result 0 done, 1 failed.
void ffConvertToV9(const QString& target, const StorageProgressCallBack& progress, int32_t& result);

// The pages of the open file: all of them, those on SQLite's free list, and the page size.
// Zeros when no file is open.
void ffProGetPageUse(int64_t& pages, int64_t& freePages, int32_t& pageSize);
// SQLite's quick check of the open file: "ok", or the first problem it found.
QString ffProQuickCheck();
// Checks a file that ffProDefragment2 wrote before it takes the open file's place: it passes
// SQLite's quick check and holds as many elements as the open file. False, with the reason.
bool ffProCheckRewrite(const QString& path, QString& problem);
// Every element of the open file in ID order with its type tag, in one pass (what
// ffProGetLayoutEl and ffProGetElType tell one ID at a time); use answers false to stop.
// False when no local file is open or the pass did not finish.
bool ffProForEachElement(const std::function<bool(int32_t id, int32_t tag)>& use);
