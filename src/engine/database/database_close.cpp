#include "engine/database/database_close.h"

#include "startup/startup_hooks.h"
#include "common/hook_table.h"
#include "startup/file_paths.h"
#include "engine/records/record_cache.h"
#include "common/system_helpers.h"
#include "common/url_helpers.h"
#include "engine/users/access_levels.h"
#include "startup/startup_hooks.h"
#include "engine/database/database_load.h"
#include "engine/engine_notices.h"
#include "engine/records/edit_locks.h"
#include "engine/model/element_id_maps.h"
#include "engine/model/forms_element.h"
#include "engine/model/head_element.h"
#include "engine/model/model_types.h"
#include "engine/records/opened_files.h"
#include "engine/records/record_store.h"
#include "engine/model/root_element.h"
#include "engine/report_model/save_report.h"
#include "engine/database/serializer.h"
#include "engine/users/users_login.h"
#include "platform/storage/storage_tools.h"
#include "startup/globals.h"
#include "startup/message_box.h"
#include "common/param_string.h"
#include "startup/text_table.h"

#include <QFile>
#include <QFileInfo>
#include "platform/vb/module_reset.h"

namespace {

DatabaseCloseState g_close;

CloseHooks DefaultCloseHooks()
{
    CloseHooks h;
    h.ConfirmCurrentRecord = [](bool) {
        ReportMissingHook("ConfirmCurrentRecord");
        return false;
    };
    // The sound action plays through Qt, which closes its device with the player; only the
    // flag is left to clear.
    h.CloseSoundDevice = [] {};
    // Without the main window no folder view keeps anything.
    h.ForgetFolderViews = [] {};
    // Without the main window no notice is shown.
    h.ForgetDatabaseNotices = [] {};
    // Without the main window nothing is queued.
    h.DropQueuedOpen = [] {};
    // Without the record data layer no value is checked, so nothing is marked.
    h.ForgetUniqueMarks = [] {};
    return h;
}

HookTable<CloseHooks>& Hooks()
{
    static HookTable<CloseHooks> table(
        "CloseHooks", DefaultCloseHooks(),
        {ZYM_HOOK(CloseHooks, ConfirmCurrentRecord), ZYM_HOOK(CloseHooks, CloseSoundDevice),
         ZYM_HOOK(CloseHooks, ForgetFolderViews), ZYM_HOOK(CloseHooks, ForgetDatabaseNotices),
         ZYM_HOOK(CloseHooks, DropQueuedOpen), ZYM_HOOK(CloseHooks, ForgetUniqueMarks)});
    return table;
}
ZYM_HOOK_TABLE_AT_START(Hooks)

}  // namespace

DatabaseCloseState& DatabaseClose()
{
    return g_close;
}
QString OpenDatabasePath()
{
    return Globals().NoDatabase ? QString() : Model().DatabaseNow.FilePath;
}

void ResetDatabaseCloseState()
{
    g_close = DatabaseCloseState{};
}
CloseHooks& CloseCalls()
{
    return Hooks().Calls();
}
void InstallCloseHooks(const CloseHooks& calls)
{
    Hooks().Install(calls);
}
void ResetCloseHooks()
{
    Hooks().Reset();
}

bool SaveDB()
{
    ModelState& m = Model();
    if (Globals().NoDatabase || m.NetMode == kNetClient)
        return true;
    SaveRootEl(m.RootNow.ID, m.RootNow, false);
    SaveHeadEl(m.DatabaseNow);
    SaveFormsEl();
    return CloseCalls().ConfirmCurrentRecord(true);
}

void CloseSoundIfOpen()
{
    if (!g_close.SoundOpen)
        return;
    CloseCalls().CloseSoundDevice();
    g_close.SoundOpen = false;
}

void ReleaseDatabase()
{
    ResetDBState();
    ResetEditLocks();
    CloseCalls().ForgetFolderViews();
    CloseCalls().ForgetDatabaseNotices();
    CloseCalls().DropQueuedOpen();
    CloseCalls().ForgetUniqueMarks();
    DatabaseLoad().RecordWindowsStale = true;
    if (Globals().NoDatabase)
        return;
    ++g_close.ReleaseCount;
    CloseDBFile();
    Globals().NoDatabase = true;
    Model().DatabaseNow.Password.clear();
    DeleteTempCopy();
}

void ResetDBState()
{
    DropDatabaseCaches();
    DatabaseStateResetListeners().Notify();
}

void DropDatabaseCaches()
{
    DatabaseLoadState& load = DatabaseLoad();
    load.SavedVarsLoaded = false;
    load.CalendarHeaderText.clear();
    ResetRecordStore();
    ResetRootCache();
    load.GlobalVars.clear();
    ResetElementIdMaps();
    ResetAccessLevels();
    ResetRecordCache();
}

QString TempCopyName(const QString& path)
{
    const QString folder = GetFolder(path);
    const QString name = GetFileName(path);
    for (int n = 1;; ++n) {
        const QString candidate = folder + QString::number(n) + QLatin1Char('~') + name;
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
}

void MakeTempCopy()
{
    if (Model().NetMode != kNetStandAlone)
        return;
    DeleteTempCopy();
    StartupCalls().ShowProgress(QStringLiteral("0"), GetText(815, 1), false);
    const QString copy = TempCopyName(Model().DatabaseNow.FilePath);
    int32_t result = 0;
    ffProMakeCopy(
        copy,
        [](int32_t, int32_t percent) {
            StartupCalls().ShowProgress(QString::number(percent), GetText(815, 1), false);
        },
        result);
    if (result == 0)
        g_close.TempCopyPath = copy;
    StartupCalls().ShowProgress(QStringLiteral("200"), QString(), false);
}

void DeleteTempCopy()
{
    if (g_close.TempCopyPath.isEmpty())
        return;
    QFile::remove(g_close.TempCopyPath);
    g_close.TempCopyPath.clear();
}

ZYM_REGISTER_RESET(kResetEngine, ResetDatabaseCloseState)
ZYM_REGISTER_RESET(kResetEngine, ResetCloseHooks)
