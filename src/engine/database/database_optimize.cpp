#include "engine/database/database_optimize.h"
#include "engine/engine_notices.h"

#include "common/number_text.h"
#include "common/number_text_helpers.h"
#include "common/system_helpers.h"
#include "engine/database/database_open.h"
#include "engine/engine_hooks.h"
#include "engine/database/serializer.h"
#include "platform/storage/storage_library.h"
#include "platform/storage/storage_tools.h"
#include "platform/vb/module_reset.h"
#include "platform/vb/vb_date.h"
#include "platform/vb/vb_random.h"
#include "startup/event_report.h"
#include "startup/message_box.h"
#include "startup/program_folders.h"
#include "startup/startup_hooks.h"
#include "startup/text_table.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cstdio>
#include <optional>

#include <unistd.h>

namespace {

OptimizeState g_run;

bool SystemRename(const QString& source, const QString& target)
{
    // Over an existing target in one step: the database path never stands empty.
    return std::rename(QFile::encodeName(source).constData(), QFile::encodeName(target).constData()) == 0;
}

bool SystemLink(const QString& source, const QString& target)
{
    return ::link(QFile::encodeName(source).constData(), QFile::encodeName(target).constData()) == 0;
}

bool SystemReopen(const QString& path)
{
    OpenDBFile(path);
    return StorageIsOpen() && Serializer().DBFileOpen;
}

std::function<bool(const QString&, const QString&)> g_rename = SystemRename;
std::function<bool(const QString&, const QString&)> g_link = SystemLink;
std::function<bool(const QString&, QString&)> g_check = ffProCheckRewrite;
std::function<bool(const QString&)> g_reopen = SystemReopen;

constexpr double kRefreshSeconds = 0.3;

double OpenFileBytes()
{
    int32_t size = 0;
    ffProGetFileSize(size);
    // The library's count is 32 bits; files past 2 GiB come back negative.
    return size < 0 ? static_cast<double>(size) + 4294967296.0 : static_cast<double>(size);
}

// A name beside the database that no file has: numbers are drawn until one is free, so no
// file is ever replaced.
QString FreeNameBeside(const QString& path, const QString& mark)
{
    for (;;) {
        const QString name = path + mark + QString::number(static_cast<int>(vb::Rnd() * 10000.0F));
        if (!QFileInfo::exists(name) && !QFileInfo::exists(name + QStringLiteral("-wal")))
            return name;
    }
}

void RemoveRewrite(const QString& rewrite)
{
    for (const char* suffix : {"", "-wal", "-shm"})
        QFile::remove(rewrite + QLatin1String(suffix));
}

// Rewrites that an optimise killed half way left beside the database: the file's name, the
// mark and the number FreeNameBeside gave it, with or without a log's ending.
void RemoveLeftoverRewrites(const QString& path, const QString& mark)
{
    const QFileInfo file(path);
    const QString stem = file.fileName() + mark;
    static const QRegularExpression number(QStringLiteral("^[0-9]+(-wal|-shm|-journal)?$"));
    QDir folder = file.absoluteDir();
    for (const QString& name : folder.entryList({stem + QLatin1Char('*')}, QDir::Files | QDir::Hidden))
        if (number.match(QStringView(name).mid(stem.size())).hasMatch())
            folder.remove(name);
}

// The rewrite takes the database's place, the old file staying as the backup. First the
// backup name is linked to the database and the rewrite renamed over it in one step; where
// the file system takes no links, two renames, each with its way back. Whatever fails, the
// database is open again under its own path.
bool SwapInRewrite(const QString& rewrite, bool quiet)
{
    const QString path = StorageOpenPath();
    const QString backup = FreeNameBeside(path, QStringLiteral("-before_opt"));
    CloseDBFile();
    // Nothing may stay open on the file while it is renamed: its log would follow the name.
    ffClose();
    bool swapped = false;
    // A log left beside the old file would be read into the rewrite under its name.
    if (QFileInfo::exists(path + QStringLiteral("-wal"))) {
        ReportEvent(QStringLiteral("The database's log stayed after closing; the optimized copy is not used"),
                    QStringLiteral("warning"));
    } else if (g_link(path, backup)) {
        swapped = ksName(rewrite, path, false);
        if (!swapped)
            QFile::remove(backup);
    } else if (ksName(path, backup, false)) {
        swapped = ksName(rewrite, path, false);
        if (!swapped)
            ksName(backup, path, true);
    }
    // What is left under the rewrite's name is the rewrite itself after a failure, else only
    // its empty log files.
    RemoveRewrite(rewrite);
    if (g_reopen(path)) {
        if (swapped && !quiet)
            ShowMessage(GetText(432, 0), kMsgExclamation, QString());
        return swapped;
    }
    // The rewrite does not open: the old file goes back under the database's name.
    if (swapped && ksName(backup, path, true) && g_reopen(path)) {
        ShowMessage(GetText(431, 3), kMsgExclamation, QString());
        return false;
    }
    ShowMessage(GetText(431, 6), kMsgExclamation, QString());
    return false;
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
    g_link = SystemLink;
    g_check = ffProCheckRewrite;
    g_reopen = SystemReopen;
}
std::function<bool(const QString&, const QString&)>& FileLinker()
{
    return g_link;
}
std::function<bool(const QString&, QString&)>& RewriteChecker()
{
    return g_check;
}
std::function<bool(const QString&)>& DatabaseReopener()
{
    return g_reopen;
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
        if (g_run.Watcher)
            g_run.Watcher(percent);
    }
    stop = ClampedInt32(ValD(g_run.StopRequest));
}

int32_t OptimizeDB(bool quiet)
{
    // The library rewrites only what is on disk: a batch's writes must get there first.
    if (StorageBatchOpen()) {
        g_run.Waiting = true;
        g_run.WaitingQuiet = quiet;
        return kOptimizeWaiting;
    }
    // The rewrite is written beside the database: the free space that counts is that of the
    // file system that receives it, and the swap is a rename within one file system.
    RemoveLeftoverRewrites(StorageOpenPath(), QStringLiteral("-optimizing"));
    const QString rewrite = FreeNameBeside(StorageOpenPath(), QStringLiteral("-optimizing"));
    const std::optional<int64_t> free = FreeSpaceQuery()(rewrite);
    if (free && OpenFileBytes() > static_cast<double>(*free)) {
        ShowMessage(GetText(431, 4), kMsgExclamation, QString());
        return kOptimizeRefused;
    }
    g_run.Running = true;
    g_run.StopRequest = QStringLiteral("0");
    int32_t result = kOptimizeFailed;
    ffProDefragment2(rewrite, DefragProgress, result);
    QString problem;
    if (result == kOptimizeDone && !g_check(rewrite, problem)) {
        // A copy that lost anything never takes the database's place.
        ReportEvent(QStringLiteral("The optimized copy failed its check: ") + problem,
                    QStringLiteral("warning"));
        RemoveRewrite(rewrite);
        ShowMessage(GetText(431, 5), kMsgExclamation, QString());
        result = kOptimizeFailed;
    } else if (result == kOptimizeDone && !SwapInRewrite(rewrite, quiet)) {
        result = kOptimizeFailed;
    } else if (result == kOptimizeFailed) {
        RemoveRewrite(rewrite);
        ShowMessage(GetText(431, 3), kMsgExclamation, QString());
    } else if (result == kOptimizeStopped) {
        RemoveRewrite(rewrite);
        ShowMessage(GetText(431, 2), kMsgExclamation, QString());
    }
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
