#pragma once
// The start of the benchmarks that build their database element by element: a new file in
// the benchmark's own folder, with the storage library, the element maps and the model
// emptied first, and a database counted as open.
#include "engine/model/element_id_maps.h"
#include "engine/model/model_types.h"
#include "platform/storage/storage_library.h"
#include "startup/globals.h"

#include <QTemporaryDir>

inline void CreateBenchFile(const QTemporaryDir& dir)
{
    ResetStorageLibrary();
    ResetElementIdMaps();
    ResetModelState();
    ffCreate(dir.filePath(QStringLiteral("bench.zym")));
    Globals().NoDatabase = false;
}
