/*
 * Counts failed writes and reports each one as it passes through, so a caller can wrap a storage
 * call and still branch on its result.
 */
#include "engine/save_report.h"

#include "platform/storage/storage_library.h"
#include "startup/event_report.h"
#include "startup/text_table.h"

namespace {
int32_t g_failedSaves = 0;
}

int32_t FailedSaveCount()
{
    return g_failedSaves;
}

bool CheckSaved(bool ok)
{
    if (!ok) {
        ++g_failedSaves;
        ReportEvent(GetText(536, 0) + QStringLiteral(" ") + StorageLastError(), QStringLiteral("error"));
    }
    return ok;
}
