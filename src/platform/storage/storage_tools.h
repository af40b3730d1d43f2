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
