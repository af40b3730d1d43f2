#include "engine/save_report.h"

#include "platform/storage/storage_library.h"
#include "startup/event_report.h"
#include "startup/text_table.h"

bool CheckSaved(bool ok)
{
    if (!ok)
        ReportEvent(GetText(536, 0) + QStringLiteral(" ") + StorageLastError(), QStringLiteral("error"));
    return ok;
}
