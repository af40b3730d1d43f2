#include "windows/mainwin/main_timers.h"

#include "session/database_session.h"
#include "actions/action_executor.h"
#include "actions/script_state.h"
#include "common/id_list.h"
#include "common/number_text_helpers.h"
#include "common/param_string.h"
#include "common/url_helpers.h"
#include "windows/dialogs/dialog_launchers.h"
#include "windows/dialogs/progress_line.h"
#include "engine/users/abilities.h"
#include "engine/users/access_levels.h"
#include "engine/database/database_close.h"
#include "engine/database/database_open.h"
#include "engine/model/element_lookups.h"
#include "engine/model/form_lookups.h"
#include "engine/model/model_types.h"
#include "engine/records/opened_files.h"
#include "engine/records/record_store.h"
#include "engine/model/rule_sets.h"
#include "engine/records/stored_files.h"
#include "engine/users/users_login.h"
#include "grids/table_styles.h"
#include "windows/mainwin/folder_menus.h"
#include "windows/mainwin/main_form.h"
#include "windows/mainwin/main_services.h"
#include "windows/mainwin/main_window.h"
#include "windows/mainwin/menu_table.h"
#include "windows/mainwin/notifications.h"
#include "windows/mainwin/record_grid_events.h"
#include "windows/mainwin/user_button_bars.h"
#include "net/net_messages.h"
#include "engine/database/storage_doors.h"
#include "windows/render/grid_edit_state.h"
#include "windows/render/record_views.h"
#include "windows/render/root_view.h"
#include "startup/file_paths.h"
#include "startup/globals.h"
#include "startup/message_box.h"
#include "startup/monitor_report.h"
#include "startup/text_services.h"
#include "startup/text_table.h"

#include <QFileInfo>
#include <QApplication>
#include <QCursor>
#include <QGuiApplication>

#include <cmath>
#include <utility>

#include "platform/vb/module_reset.h"

namespace {

MainTimersState& Instance()
{
    static MainTimersState state;
    return state;
}

std::function<QDateTime()> DefaultClock()
{
    return [] { return QDateTime::currentDateTime(); };
}

QWidget* MainWidget()
{
    return MainWindowLoaded() ? MainWindow().Widget() : nullptr;
}

// A close asking its question (a failed save) still holds the database: a backup or a file
// stored now would work on the half closed one.
bool BusyOrClosed()
{
    return Globals().NoDatabase || DatabaseClose().ClosingDepth > 0 || Model().ImportSourceOpen ||
           ProgressLine().ProgressState;
}

// The folder shown again after its settings changed, with the record given.
void ShowRootAgain(int32_t recordID)
{
    frSetRoot(Model().RootNow.ID, recordID, false);
}

void RunFolderCommand(const QString& act)
{
    ModelState& m = Model();
    if (act == QLatin1String("root_prop") || act == QLatin1String("root_propc")) {
        if (GetRootAccessLevel(m.RootNow, -1, 3) < 3)
            return;
        ShowOptionsForm(4, act == QLatin1String("root_propc"));
        ShowRootAgain(0);
    } else if (act == QLatin1String("query")) {
        const int32_t current = GetParLong(m.RootNow.Params, QStringLiteral("root_query"));
        SetPar(m.RootNow.Params, QStringLiteral("root_query"),
               QString::number(ChooseQuery(current, QString(), QStringLiteral("edit"))));
        ShowRootAgain(0);
    } else if (act == QLatin1String("root_ts")) {
        DatabaseDef& db = m.DatabaseNow;
        const int32_t slot = FindTableStyleById(db.TableStyles, m.RootNow.TableStyleID);
        if (slot < 0)
            return;
        QString& style = db.TableStyles[static_cast<size_t>(slot)];
        bool cancelled = false;
        const QString answer =
            SelectTabbedItem(style, {false, false, false, m.RootNow.TableStyleID != 1001}, cancelled);
        if (answer == QLatin1String("delete")) {
            DeleteTableStyle(static_cast<int16_t>(slot));
            m.RootNow.TableStyleID = 1001;
        } else {
            style = answer;
            SetPar(style, QStringLiteral("ts_new"), QString());
            if (cancelled)
                return;
        }
        BuildNewRecordMenu();
        ShowRootAgain(m.RecordNow.ID);
    }
}

}  // namespace

MainTimersState& MainTimers()
{
    return Instance();
}

void ResetMainTimers()
{
    Instance() = MainTimersState();
    MainClock() = DefaultClock();
}

std::function<QDateTime()>& MainClock()
{
    static std::function<QDateTime()> clock = DefaultClock();
    return clock;
}

// --- the scheduled backup ---

QString BackupTimeText(const QDateTime& t)
{
    return t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

int64_t MinutesSinceLastBackup(const QString& last, const QDateTime& now)
{
    const QDateTime then = QDateTime::fromString(last.trimmed(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!then.isValid())
        return 10000;
    // Calendar minutes: the minute boundaries passed, as a date difference counts them.
    const auto minuteOf = [](const QDateTime& t) { return t.toSecsSinceEpoch() / 60; };
    return minuteOf(now) - minuteOf(then);
}

BackupPlan PlanScheduledBackup(const QString& params, const QString& path, const QDateTime& now)
{
    BackupPlan plan;
    const int64_t minutes = MinutesSinceLastBackup(GetPar(params, QStringLiteral("rbackup_last")), now);
    if (minutes < GetParLong(params, QStringLiteral("rbackup_time")))
        return plan;
    QString folder = GetParLong(params, QStringLiteral("rbackup_folder_use")) == 1
                         ? GetPar(params, QStringLiteral("rbackup_folder"))
                         : GetFolder(path);
    // A folder typed without its final separator would join the file name to its last part.
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    plan.Due = true;
    plan.Target = folder + GetFileTitle(path) + now.toString(QStringLiteral("yyyy-MM-dd_HH-mm")) +
                  QLatin1Char('.') + GetFullExtension(path);
    return plan;
}

bool RunScheduledBackup()
{
    ModelState& m = Model();
    DatabaseDef& db = m.DatabaseNow;
    if (GetParLong(db.Params, QStringLiteral("rbackup")) != 1 || m.NetMode == kNetClient)
        return false;
    MainTimersState& s = Instance();
    // The next database's backup neither waits for the retry of another's nor keeps quiet
    // about a failure because another's failed the same way.
    if (s.BackupDatabase != DatabaseClose().ReleaseCount) {
        s.BackupDatabase = DatabaseClose().ReleaseCount;
        s.NextBackupTry = QDateTime();
        s.FailedBackupTarget.clear();
    }
    const QDateTime now = MainClock()();
    if (s.NextBackupTry.isValid() && now < s.NextBackupTry)
        return false;
    const BackupPlan plan = PlanScheduledBackup(db.Params, db.FilePath, now);
    if (!plan.Due)
        return false;
    const bool copied = CopyDatabaseFile(
        plan.Target, [](int32_t percent) { ShowProgress(QString::number(percent), GetText(4165, 0)); });
    ShowProgress(QStringLiteral("200"), QString());
    if (!copied) {
        s.NextBackupTry = now.addSecs(60);
        if (s.FailedBackupTarget != plan.Target.left(plan.Target.lastIndexOf(QLatin1Char('/')))) {
            s.FailedBackupTarget = plan.Target.left(plan.Target.lastIndexOf(QLatin1Char('/')));
            ShowNotification(ReplaceStar(GetText(4165, 1), plan.Target), QStringLiteral("log"),
                             GetText(4920, 0), QStringLiteral("log"), false);
        }
        return false;
    }
    s.FailedBackupTarget.clear();
    s.NextBackupTry = QDateTime();
    SetPar(db.Params, QStringLiteral("rbackup_last"), BackupTimeText(now));
    return true;
}

// --- files edited outside ---

void WatchOpenedFiles()
{
    OpenedFilesState& files = OpenedFiles();
    for (int32_t i = 0; i < files.OpenedFileCount && i < static_cast<int32_t>(files.OpenedFileTable.size());
         ++i) {
        OpenedFileEntry& e = files.OpenedFileTable[static_cast<size_t>(i)];
        if (!QFileInfo::exists(e.FilePath))
            continue;
        int16_t year = 0, day = 0, month = 0, hour = 0, minute = 0, second = 0;
        GetFileDateTime(e.FilePath, year, day, month, hour, minute, second);
        // The whole date counts: a save a day later at the same time of day is a change too.
        if (year == e.LastYear && month == e.LastMonth && day == e.LastDay && hour == e.LastHour &&
            minute == e.LastMinute && second == e.LastSecond)
            continue;
        e.LastYear = year;
        e.LastMonth = month;
        e.LastDay = day;
        e.LastHour = hour;
        e.LastMinute = minute;
        e.LastSecond = second;
        if (!IsFileEl(e.ElementID) || !CanReadFile(e.FilePath))
            continue;
        if (ShowMessage(ReplaceStar(GetText(1118, 0), e.FilePath), kMsgYesNo + kMsgQuestion, QString()) ==
            kMsgYes) {
            int32_t id = e.ElementID;
            StoreFileEl(kStoreFileReplace, e.FilePath, id, true);
        }
    }
}

// --- hot keys ---

int32_t HotKeyCode(int keyCode, bool shift, bool ctrl)
{
    return keyCode + (shift ? 256 : 0) + (ctrl ? 2048 : 0);
}

const ToolbarButton* HotKeyButton(int32_t code)
{
    if (code == 0)
        return nullptr;
    const std::array<ToolbarDef, 3>& bars = Toolbars();
    for (size_t bar = 0; bar < bars.size(); ++bar) {
        if (bar == 1 && !RootView().RootToolbarShown)
            break;
        if (bar == 2 && !bars[2].Shown)
            break;
        const ToolbarDef& def = bars[bar];
        for (int16_t i = 0; i < def.ButtonCount && i < static_cast<int16_t>(def.Buttons.size()); ++i) {
            const ToolbarButton& b = def.Buttons[static_cast<size_t>(i)];
            if (b.HotKey == code && b.ItemKind != 2 && IsAllowedForGroups(b.ItemParams, false))
                return &b;
        }
    }
    return nullptr;
}

bool RunHotKey(int32_t code)
{
    if (ProgressLine().ProgressState)
        return false;
    const ToolbarButton* b = HotKeyButton(code);
    if (!b)
        return false;
    // A copy: the action may change the bars.
    const QString action = b->ActionText;
    RunActionStr(action, &Model().RecordNow, MainWidget(), QString());
    return true;
}

// --- the tick handlers ---

void RunPopupMenuScripts()
{
    std::vector<int32_t> ids;
    GetSelectedRecordIDs(ids);
    QString context;
    SetPar(context, QStringLiteral("recs"), JoinIdList(ids, static_cast<int>(ids.size())));
    SetPar(context, QStringLiteral("rec_n"), QString::number(ids.size()));
    const QString n = MainWindowLoaded() ? MainWindow().mnuRecUserOp(0).Tag() : QString();
    // A script that closed the database (or waited while the user opened another) ends the
    // walk: the rest of the selection belonged to that database.
    const int32_t releases = DatabaseClose().ReleaseCount;
    const auto sameDatabase = [releases] {
        return !Globals().NoDatabase && DatabaseClose().ReleaseCount == releases;
    };
    for (int32_t id : ids) {
        if (!sameDatabase())
            break;
        RecordData record;
        neLoadZqRec(id, record, false, false);
        const int32_t f = GetFormIndex(record.FormID);
        if (f < 0)
            continue;
        // The script may add, remove or import record types: what the command needs of its
        // record type is read before it runs.
        const QString& pars = Model().Forms[f].Params;
        const QString script = GetPar(pars, QStringLiteral("pmenu_") + n + QStringLiteral("_script"));
        const bool oneTime =
            GetParLong(pars, QStringLiteral("pmenu_") + n + QStringLiteral("_one_time")) == 1;
        RunAction(script, &record, MainWidget(), context);
        if (!sameDatabase())
            break;
        SaveRecord(record, false, false);
        if (oneTime)
            break;
    }
}

void ResetHoverLooks()
{
    if (!MainWindowLoaded())
        return;
    MainForm& w = MainWindow();
    QWidget* under = QApplication::widgetAt(QCursor::pos());
    QWidget* tree = w.MainList.Widget();
    if (!under || (under != tree && !tree->isAncestorOf(under))) {
        MainTimersState& s = Instance();
        s.TreeDownX = -1000;
        s.TreeDownY = -1000;
        w.LinePic.SetVisible(false);
    }
}

void ksTimer_Timer()
{
    MainTimersState& s = Instance();
    // What a grid event left for the row change it causes is stale once the events are done: a
    // later row change must not be sent back to that record's row.
    GridEditState& edit = GridEdit();
    edit.PendingGridRecordId = 0;
    edit.GridRowChangeForced = false;
    if (ui::Window* props = ui::FindForm(QStringLiteral("DBProps")); props && props->Visible())
        return;
    if (MainWindowLoaded() && MainWindow().DebugFrame.Visible())
        MainWindow().DebugFrame.ZOrder(0);
    ++s.TickCount;
    if (NetBlocked()) {
        // Only movement: the value follows the ticks, its "?" says it is no percentage.
        const int32_t step = static_cast<int32_t>(std::nearbyint(s.TickCount / 5.0)) % 90;
        ShowProgress(QStringLiteral("?") + QString::number(step), GetText(2830, 1));
    }
    if (s.ConnectionState == 2) {
        s.ConnectionState = 0;
        ShowReconnectDialog();
    }
    // A close's question lets the ticks run: what the user or a script asked for before waits
    // for the close to end, and goes with the database when it closed.
    if (Globals().NoDatabase || DatabaseClose().ClosingDepth > 0 || Model().ImportSourceOpen)
        return;
    // The action that asked for the database may still run (waiting in a message box): the
    // rest of its chain belongs to the database it started in.
    if (!s.PendingOpenPath.isEmpty() && !ProgressLine().ProgressState && ActionRun().StackN == 0) {
        const QString path = std::exchange(s.PendingOpenPath, QString());
        // The login is for this open only: no later open finds it still there.
        const QString user = std::exchange(s.OpenUser, QString());
        const QString password = std::exchange(s.OpenPassword, QString());
        OpenDatabase(path, false, user, password);
    }
    if (!s.PendingLinksRequest.isEmpty())
        ShowRecordLinks(std::exchange(s.PendingLinksRequest, QString()));
    if (s.PendingRecordCommand != 0) {
        const int16_t command = std::exchange(s.PendingRecordCommand, int16_t(0));
        if (command == 1) {
            RunRecordOperation();
            if (MainWindowLoaded())
                MainWindow().mnuRecord.SetTag(QString());
        } else if (command == 2) {
            RunPopupMenuScripts();
        }
    }
    if (s.PendingMenuButton != 0)
        RunMenuButton(s.DropDownBar, std::exchange(s.PendingMenuButton, int16_t(0)));
    // The folder or the query shown decides which bars' hot keys are reached, and so which
    // standard keys the menus keep.
    if (MainWindowLoaded())
        ApplyStandardShortcuts(MainWindow());
    const int32_t key = std::exchange(s.PendingHotKey, 0);
    if (key != 0 && MainWindowLoaded() && ui::ActiveForm() == &MainWindow() && !ProgressLine().ProgressState)
        RunHotKey(key);
    const bool leftDown = QGuiApplication::mouseButtons() & Qt::LeftButton;
    // The drag of records out of the record list ends with the button's release.
    RecordGridState& grids = RecordGrids();
    if (grids.GridDragWatch >= 1 && !leftDown) {
        grids.GridDragWatch = 0;
        EndGridDrag();
    }
    s.LeftButtonDown = leftDown;
    ResetHoverLooks();
    ClearHoverOutside(QApplication::widgetAt(QCursor::pos()));
}

void SecTimer_Timer()
{
    SendToMonitor(77, QStringLiteral("Ok"));
    if (BusyOrClosed())
        return;
    RunScheduledBackup();
    SetStatusLamp();
    if (HasRight(48))
        WatchOpenedFiles();
}

void animTimer_Timer()
{
    ActivateMainIfPending();
    if (Model().ImportSourceOpen)
        return;
    MainTimersState& s = Instance();
    if (s.TreeShowDelay > 0 && --s.TreeShowDelay == 0 && MainWindowLoaded() &&
        MainWindow().MainList.Enabled())
        ShowTreeSelection();
    SetStatusLamp();
}

void PopupClickTimer_Timer()
{
    QString& act = Instance().PopupClickTimerAct;
    if (act.isEmpty())
        return;
    RunFolderCommand(std::exchange(act, QString()));
}

void netProcessBufferTimer_Timer()
{
    NetPump();
}

ZYM_REGISTER_RESET(kResetWindows, ResetMainTimers)
