#include "engine/report_model/save_report.h"

#include "platform/storage/storage_remote.h"

#include "platform/storage/storage_library.h"
#include "startup/event_report.h"
#include "startup/status_lamp.h"
#include "startup/text_table.h"

namespace {
int32_t g_failedSaves = 0;
}

int32_t FailedSaveCount()
{
    return g_failedSaves;
}

bool DatabaseReadOnly()
{
    // A client writes nothing itself, yet its user edits: the server stores the changes.
    return ffOpenedReadOnly() && !StorageIsRemote();
}

void SayDatabaseReadOnly()
{
    SetLampText(GetText(6650, 0));
}

bool CheckSaved(bool ok)
{
    // Writes to a database open for reading only are refused by design, not lost.
    if (!ok && DatabaseReadOnly()) {
        SayDatabaseReadOnly();
        return false;
    }
    if (!ok) {
        ++g_failedSaves;
        ReportEvent(GetText(536, 0) + QStringLiteral(" ") + StorageLastError(), QStringLiteral("error"));
    }
    return ok;
}
