#include "engine/database_optimize.h"
#include "engine/engine_notices.h"

#include "common/number_text.h"
#include "common/number_text_helpers.h"
#include "common/system_helpers.h"
#include "engine/database_open.h"
#include "engine/engine_hooks.h"
#include "engine/serializer.h"
#include "platform/storage/storage_library.h"
#include "platform/storage/storage_tools.h"
#include "platform/vb/module_reset.h"
#include "platform/vb/vb_date.h"
#include "platform/vb/vb_random.h"
#include "startup/message_box.h"
#include "startup/program_folders.h"
#include "startup/startup_hooks.h"
#include "startup/text_table.h"

#include <QFile>
#include <QFileInfo>

#include <optional>

namespace {

OptimizeState g_run;

bool SystemRename(const QString& source, const QString& target)
{
    return QFile::rename(source, target);
}

std::function<bool(const QString&, const QString&)> g_rename = SystemRename;

constexpr double kRefreshSeconds = 0.3;

double OpenFileBytes()
{
    int32_t size = 0;
    ffProGetFileSize(size);
    // The library's count is 32 bits; files past 2 GiB come back negative.
    return size < 0 ? static_cast<double>(size) + 4294967296.0 : static_cast<double>(size);
}

// The rewrite takes the database's place, the old file staying as the backup. A rename that
// fails puts the old file back under its own name, and the database is open again either
// way: the program must never go on working on a closed file.
bool SwapInRewrite(const QString& rewrite, bool quiet)
{
    const QString path = StorageOpenPath();
    const QString backup =
        path + QStringLiteral("-before_opt") + QString::number(static_cast<int>(vb::Rnd() * 10000.0F));
    CloseDBFile();
    // Nothing may stay open on the file while it is renamed: its log would follow the name.
    ffClose();
    if (QFileInfo::exists(backup))
        QFile::remove(backup);
    bool swapped = ksName(path, backup, false);
    if (swapped && !ksName(rewrite, path, false)) {
        swapped = false;
        ksName(backup, path, true);
    }
    OpenDBFile(path);
    if (swapped && !quiet)
        ShowMessage(GetText(432, 0), kMsgExclamation, QString());
    return swapped;
}

}  // namespace

OptimizeState& OptimizeRun()
{
    return g_run;
}
void ResetOptimizeRun()
{
    g_run = OptimizeState{};
}
ZYM_REGISTER_RESET(kResetEngine, ResetOptimizeRun)

std::function<bool(const QString&, const QString&)>& FileRenamer()
{
    return g_rename;
}
void ResetFileRenamer()
{
    g_rename = SystemRename;
}

bool ksName(const QString& source, const QString& target, bool quiet)
{
    if (g_rename(source, target))
        return true;
    if (!quiet)
        ShowMessage(ReplaceStar(GetText(611, 3), source) + QLatin1Char(' ') + target, kMsgExclamation,
                    QString());
    return false;
}

void DefragProgress(int32_t& stop, int32_t& percent)
{
    const double now = vb::Timer();
    // Past midnight the timer starts again from 0.
    if (now - g_run.LastRefresh > kRefreshSeconds || now < g_run.LastRefresh) {
        StartupCalls().ShowProgress(QString::number(percent * 0.9), GetText(431, 1), false);
        OpenCalls().SetCaption(QStringLiteral("Optimization, Complete: ") + QString::number(percent) +
                               QLatin1Char('%'));
        g_run.LastRefresh = now;
    }
    stop = static_cast<int32_t>(ValD(g_run.StopRequest));
}

int32_t OptimizeDB(bool quiet)
{
    // The library rewrites only what is on disk: a batch's writes must get there first.
    if (StorageBatchOpen()) {
        g_run.Waiting = true;
        g_run.WaitingQuiet = quiet;
        return kOptimizeWaiting;
    }
    const QString rewrite = GetTempFolder() + QStringLiteral("opt.dat");
    // The rewrite is written where the temporary file goes.
    const std::optional<int64_t> free = FreeSpaceQuery()(rewrite);
    if (free && OpenFileBytes() > static_cast<double>(*free)) {
        ShowMessage(GetText(431, 4), kMsgExclamation, QString());
        return kOptimizeRefused;
    }
    g_run.Running = true;
    g_run.StopRequest = QStringLiteral("0");
    int32_t result = kOptimizeFailed;
    ffProDefragment2(rewrite, DefragProgress, result);
    if (result == kOptimizeDone && !SwapInRewrite(rewrite, quiet))
        result = kOptimizeFailed;
    else if (result == kOptimizeFailed)
        ShowMessage(GetText(431, 3), kMsgExclamation, QString());
    else if (result == kOptimizeStopped)
        ShowMessage(GetText(431, 2), kMsgExclamation, QString());
    g_run.Running = false;
    MainCaptionListeners().Notify();
    StartupCalls().ShowProgress(QStringLiteral("200"), QString(), false);
    return result;
}

void RunWaitingOptimize()
{
    if (!g_run.Waiting)
        return;
    g_run.Waiting = false;
    OptimizeDB(g_run.WaitingQuiet);
}

void DropWaitingOptimize()
{
    g_run.Waiting = false;
}
