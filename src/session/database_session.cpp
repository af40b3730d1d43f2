#include "session/database_session.h"
#include "session/save_notices.h"

#include "actions/action_executor.h"
#include "common/hook_table.h"
#include "common/number_text.h"
#include "common/number_text_helpers.h"
#include "common/param_string.h"
#include "common/system_helpers.h"
#include "common/url_helpers.h"
#include "data/database_empty.h"
#include "data/element_prep.h"
#include "engine/users/access_levels.h"
#include "engine/database/database_close.h"
#include "engine/database/database_defaults.h"
#include "engine/database/database_load.h"
#include "engine/database/database_open.h"
#include "engine/database/database_optimize.h"
#include "engine/records/edit_locks.h"
#include "engine/engine_notices.h"
#include "engine/model/element_lookups.h"
#include "engine/model/forms_element.h"
#include "engine/users/help_access.h"
#include "engine/model/head_element.h"
#include "engine/model/model_types.h"
#include "engine/database/old_upgrades.h"
#include "engine/records/opened_files.h"
#include "engine/records/record_sort.h"
#include "engine/report_model/report_model.h"
#include "engine/report_model/save_report.h"
#include "engine/users/script_consent.h"
#include "engine/database/serializer.h"
#include "engine/users/users_login.h"
#include "exchange/database_import.h"
#include "exchange/script_scan.h"
#include "grids/table_styles.h"
#include "net/net_dispatch.h"
#include "net/net_messages.h"
#include "net/sharing.h"
#include "platform/storage/storage_library.h"
#include "platform/storage/storage_remote.h"
#include "platform/storage/storage_tools.h"
#include "platform/vb/module_reset.h"
#include "startup/event_report.h"
#include "startup/file_paths.h"
#include "startup/font_settings.h"
#include "startup/globals.h"
#include "startup/message_box.h"
#include "startup/options_file.h"
#include "startup/product_definition.h"
#include "startup/program_folders.h"
#include "startup/recent_files.h"
#include "startup/small_launchers.h"
#include "startup/startup_hooks.h"
#include "startup/text_table.h"
#include "startup/user_rights.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <cmath>
#include <exception>
#include <optional>

namespace {

SessionHooks DefaultSessionHooks()
{
    SessionHooks h;
    h.PrepareWorkMode = [](bool) { ReportMissingHook("PrepareWorkMode"); };
    h.ShowFolderTreePage = [] { ReportMissingHook("ShowFolderTreePage"); };
    h.HookCopyDataWindow = [] { ReportMissingHook("HookCopyDataWindow"); };
    h.UnhookCopyDataWindow = [] { ReportMissingHook("UnhookCopyDataWindow"); };
    h.ClearMainRecordGrid = [] { ReportMissingHook("ClearMainRecordGrid"); };
    h.ShowNoDatabase = [] { ReportMissingHook("ShowNoDatabase"); };
    h.FinishDesigning = [] { ReportMissingHook("FinishDesigning"); };
    h.RunScript = [](const QString& script) { RunActionStr(script, &Model().RecordNow, nullptr, QString()); };
    h.RunCloseTimer = [](const QString& script, QString& context) {
        RunAction(script, &Model().RecordNow, nullptr, context);
    };
    h.StopNetworking = [] { return StopNetworking(); };
    h.Connect = [](const QString& host, int32_t port, const QString& user, const QString& password) {
        ConnectToServer(host, port, user, password, false);
    };
    h.ConvertToVersion6 = [] { return ConvertToVersion6(); };
    h.ConvertOldRecords = [] { return ConvertOldRecords(); };
    h.NetToOther = NetToOther;
    h.RequestRecordLock = RequestRecordLock;
    return h;
}

HookTable<SessionHooks>& Hooks()
{
    static HookTable<SessionHooks> table(
        "SessionHooks", DefaultSessionHooks(),
        {ZYM_HOOK(SessionHooks, PrepareWorkMode), ZYM_HOOK(SessionHooks, ShowFolderTreePage),
         ZYM_HOOK(SessionHooks, HookCopyDataWindow), ZYM_HOOK(SessionHooks, UnhookCopyDataWindow),
         ZYM_HOOK(SessionHooks, ClearMainRecordGrid), ZYM_HOOK(SessionHooks, FinishDesigning),
         ZYM_HOOK_SEAM(SessionHooks, RunScript), ZYM_HOOK_SEAM(SessionHooks, RunCloseTimer),
         ZYM_HOOK_SEAM(SessionHooks, StopNetworking), ZYM_HOOK_SEAM(SessionHooks, Connect),
         ZYM_HOOK_SEAM(SessionHooks, ConvertToVersion6), ZYM_HOOK_SEAM(SessionHooks, ConvertOldRecords),
         ZYM_HOOK_SEAM(SessionHooks, NetToOther), ZYM_HOOK_SEAM(SessionHooks, RequestRecordLock),
         ZYM_HOOK(SessionHooks, ShowNoDatabase)});
    return table;
}
ZYM_HOOK_TABLE_AT_START(Hooks)

int32_t ToLong(const QString& text)
{
    return static_cast<int32_t>(ClampToLong(ValD(text)));
}

void LoadFailure()
{
    CloseDBFile();
    CloseDB();
    ApplyUserRights();
}

// A head older than the list of global variables: its scripts name them as globals from now
// on, and the user may read how they work now.
void ConvertOldVariables()
{
    HeadElementState& head = HeadElement();
    if (!head.VariablesToConvert)
        return;
    head.VariablesToConvert = false;
    ForEachScript(QStringLiteral("vars_to_global"));
    if (!Model().DatabaseNow.GlobalVarNames.isEmpty() &&
        ShowMessage(GetText(2155, 0), kMsgYesNoCancel + kMsgInformation, QString()) == kMsgYes)
        ShowHelp(QStringLiteral("vars.htm"));
}

// Old sort and column settings of report elements and queries, as table styles.
void UpgradeSortSettings(int32_t headVersion)
{
    ReportTablesState& rt = ReportTables();
    for (int32_t a = 0; a < rt.AreaCount && a < static_cast<int32_t>(rt.Areas.size()); ++a) {
        ReportArea& area = rt.Areas[static_cast<size_t>(a)];
        for (int e = 0; e < area.ElementCount && e < static_cast<int>(area.Elements.size()); ++e) {
            if (GetElementValueKind(area, e) != 3)
                continue;
            QString& pars = area.Elements[static_cast<size_t>(e)].Pars;
            CombineSortSetting(pars, QStringLiteral("ts_sort"),
                               ToLong(GetPar(pars, QStringLiteral("ts_form_id"))),
                               ToLong(GetPar(pars, QStringLiteral("ts_sort_id"))),
                               ValD(GetPar(pars, QStringLiteral("ts_sort_za"))) != 0);
        }
    }
    DatabaseDef& db = Model().DatabaseNow;
    for (int q = 0; q < db.QueryCount && q < kQuerySlots; ++q) {
        QueryDef& query = db.Queries[static_cast<size_t>(q)];
        QString& pars = query.Params;
        if (headVersion < kHeadV9)
            CombineSortSetting(pars, QStringLiteral("sort"), query.FormID,
                               ToLong(GetPar(pars, QStringLiteral("sort_by_id"))),
                               ValD(GetPar(pars, QStringLiteral("sort_za"))) != 0);
        if (!GetPar(pars, QStringLiteral("ts_form_id")).isEmpty())
            continue;
        const int32_t shown = ToLong(GetPar(pars, QStringLiteral("show_by_id")));
        const int32_t sorted = ToLong(GetPar(pars, QStringLiteral("sort_by_id")));
        InitTableStyle(pars, query.FormID, 0, 1, QStringLiteral("N-N-M"));
        if (shown != sorted) {
            SetPar(pars, QStringLiteral("ts_col_n"), QStringLiteral("3"));
            SetTableColumnPars(pars, shown);
            SetPar(pars, QStringLiteral("ts_col_id1"), QString::number(shown));
            SetTableColumnPars(pars, sorted);
            SetPar(pars, QStringLiteral("ts_col_id2"), QString::number(sorted));
        } else {
            SetPar(pars, QStringLiteral("ts_col_n"), QStringLiteral("2"));
            SetTableColumnPars(pars, shown);
            SetPar(pars, QStringLiteral("ts_col_id1"), QString::number(shown));
        }
        const QString font = FontToText(Options().Fonts[2]);
        SetPar(pars, QStringLiteral("ts_col_font") + QString::number(shown), font);
        SetPar(pars, QStringLiteral("ts_col_font") + QString::number(sorted), font);
    }
}

// The close timers: any may set "cancel" to "1", which keeps the database open.
bool RunCloseTimers()
{
    ModelState& m = Model();
    QString context;
    for (int i = 0; i < m.TimerCount && i < static_cast<int>(m.Timers.size()); ++i) {
        TimerDef& t = m.Timers[static_cast<size_t>(i)];
        if (GetParLong(t.Params, QStringLiteral("per")) != 4 || !t.Enabled)
            continue;
        if (!IsAllowedForGroups(t.Params, false))
            continue;
        t.LastRun.clear();
        SetPar(context, QStringLiteral("cancel"), QStringLiteral("0"));
        SessionCalls().RunCloseTimer(t.Script, context);
        if (GetPar(context, QStringLiteral("cancel")) == QLatin1String("1"))
            return false;
    }
    return true;
}

void EndClose()
{
    StartupCalls().ShowProgress(QStringLiteral("200"), QString(), false);
    --DatabaseClose().ClosingDepth;
}

// The copy asked for in the database properties, taken before anything of the file is read;
// beside it, named as the scheduled backups are.
void CopyBeforeOpening(const QString& path)
{
    const QString target = GetFolder(path) + GetFileTitle(path) +
                           QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd_HH-mm")) +
                           QLatin1Char('.') + GetFullExtension(path);
    if (QFileInfo::exists(target))
        return;
    int32_t result = 1;
    ffProMakeCopy(target, nullptr, result);
    if (result != 0)
        ReportEvent(QStringLiteral("The copy before opening could not be made: ") + target,
                    QStringLiteral("warning"));
}

// The file is opened and checked, converted from an old format when asked: true when the
// load goes on with it.
bool OpenFileForLoad(const QString& path, bool quiet)
{
    // An example may still be on its way into the per-user folder.
    WaitForDeliveredCopies();
    if (!CheckFileAccess(path, false, true, false)) {
        CloseDB();
        ApplyUserRights();
        return false;
    }
    if (FileSizeOf(path) < 300) {
        OpenNetworkLinkFile(path);
        return false;
    }
    WriteLog(QStringLiteral("ffOpen RealName"), QString());
    OpenDBFile(path);
    if (DatabaseOpen().BackupBeforeOpen)
        CopyBeforeOpening(path);
    const int16_t checked = OpenAndConvertDB(false, path);
    if (checked == 1)
        return true;
    if (checked == 0 && !quiet)
        ShowMessage(ReplaceStar(GetText(1066, 0), path), kMsgCritical, QString());
    CloseDB();
    ApplyUserRights();
    ffClose();
    Serializer().DBFileOpen = false;
    return false;
}

// Every element made ready to be shown; false, after saying so, when the forms are damaged.
bool PrepareElements()
{
    try {
        PrepareAllElements();
        return true;
    } catch (const std::exception& e) {
        // Settings of an element that no table knows: the forms cannot be shown.
        WriteLog(QStringLiteral("PrepareAllElements: ") + QString::fromUtf8(e.what()), QString());
        ShowMessage(QStringLiteral("ERROR: Database Forms is damaged."), 0, QString());
        return false;
    }
}

// The variables of the database, then the main window's work mode; the database is open
// once NoDatabase is false.
void EnterWorkMode()
{
    ModelState& m = Model();
    if (!Product().ProductMode)
        HideWelcomePage();
    PrepareGlobalVars();
    LoadSavedVars();
    m.PreparingWorkMode = true;
    SessionCalls().PrepareWorkMode(false);
    m.PreparingWorkMode = false;
}

// The conversions, the stamps and the write-back of head and forms reach the file together
// or not at all: a file is marked current only once its passes succeeded, and one they failed
// on stays as it was. A copy of it is taken first all the same.
bool ConvertAndUpgrade(const QString& path, int32_t headVersion)
{
    ModelState& m = Model();
    const bool converting = DatabaseOpen().ConvertAfterLoad || headVersion < kHeadTag;
    std::optional<StorageBatch> conversion;
    if (converting) {
        if (!DatabaseOpen().BackupTaken && !OpenCalls().BackupCopy(PrevVersionBackupName(path))) {
            ShowMessage(ReplaceStar(GetText(523, 0), PrevVersionBackupName(path)), kMsgExclamation,
                        QString());
            return false;
        }
        DropWaitingOptimize();
        conversion.emplace();
    }
    bool converted = true;
    if (DatabaseOpen().ConvertAfterLoad) {
        converted = SessionCalls().ConvertToVersion6();
        if (converted)
            StampHeadBytes();
    }
    if (converted && headVersion < kHeadTag)
        converted = SessionCalls().ConvertOldRecords();

    WriteLog(QStringLiteral("Converting Pictures..."), QString());
    if (m.DatabaseNow.PictureCount == 0)
        AddPictureToLibrary(Globals().AppPath + QStringLiteral("data/simple.jpg"));

    WriteLog(QStringLiteral("Updating icons..."), QString());
    if (converted && headVersion == 0x10000001)
        converted = BuildDefaultReportStyles();
    if (converted && headVersion < kHeadV4)
        converted = MoveFormTextLists();
    if (converted)
        converted = UpgradeReportStyles();
    BringIconsIntoPlace(headVersion);
    if (headVersion < kHeadV13)
        UpgradeSortSettings(headVersion);

    WriteLog(QStringLiteral("Checking icons..."), QString());
    for (const char* icon : {"<ico>root", "<ico>record", "<ico>recycle", "<ico>noico"})
        LoadIconToList(QLatin1String(icon));
    for (int f = 0; f < m.DatabaseNow.FormCount; ++f)
        LoadIconToList(m.Forms[f].Icon);
    if (headVersion < kHeadTag && converted) {
        converted = SaveHeadEl(m.DatabaseNow);
        SaveFormsEl();
    }
    if (conversion && !(converted && conversion->Commit())) {
        conversion.reset();
        DropWaitingOptimize();
        ShowMessage(ReplaceStar(GetText(1068, 3), path), kMsgCritical, QString());
        return false;
    }
    // A conversion's optimising waited for its writes to reach the file.
    RunWaitingOptimize();
    return true;
}

// The first work on a database that reached work mode: its one-time setup script, the copy
// taken at open, its timers, the folder tree page and the activity log's line.
void BeginWorkOnLoadedDatabase()
{
    const ModelState& m = Model();
    const QString setup = TakeRunOnceSetupScript();
    if (!setup.isEmpty())
        SessionCalls().RunScript(setup);
    WriteLog(QStringLiteral("Backing up..."), QString());
    if (m.DatabaseNow.BackupAtOpen == 1)
        MakeTempCopy();
    RunOpenTimers();
    if (GetParLong(m.DatabaseNow.Params, QStringLiteral("treeview_wb")) == 1)
        SessionCalls().ShowFolderTreePage();
    AddActivityLog(m.UserIndexNow, GetText(6220, 0));
}

void LoadDatabase(const QString& givenPath, bool quiet, const QString& givenUser,
                  const QString& givenPassword)
{
    if (!CloseDB())
        return;
    ModelState& m = Model();
    DatabaseLoad().RecordWindowsStale = true;
    m.RootNow.ID = -1;
    m.RecordNow.ID = -1;

    const QString path = UnquotedPath(givenPath);
    WriteLog(QStringLiteral("neLoadDB"), QString());
    if (!OpenFileForLoad(path, quiet))
        return;

    WriteLog(QStringLiteral("Opening DB ") + path + QStringLiteral(" Head..."), QString());
    if (!LoadHeadEl(m.DatabaseNow))
        return LoadFailure();
    ConvertOldVariables();
    m.DatabaseNow.FilePath = path;
    const int32_t headVersion = HeadElement().HeadVersion;
    if (GetParLong(m.DatabaseNow.Params, QStringLiteral("update_is")) == 1 && !m.ImportSourceOpen) {
        ShowMessage(GetText(2857, 0), kMsgInformation, QString());
        return LoadFailure();
    }
    WriteLog(QStringLiteral("Opening Forms..."), QString());
    if (!neLoadAllFR(false))
        return LoadFailure();
    SessionCalls().HookCopyDataWindow();

    QString user = givenUser;
    QString password = givenPassword;
    if (!DoLogin(m.DatabaseNow.FilePath, user, password))
        return LoadFailure();
    DecideScriptsDisabled();

    if (!PrepareElements())
        return LoadFailure();
    if (!ConvertAndUpgrade(path, headVersion))
        return LoadFailure();
    if (!m.ImportSourceOpen && m.NetMode != kNetClient)
        RemoveRepeatedTableStyles();
    AddRecentFile(path);

    WriteLog(QStringLiteral("Preparing work mode..."), QString());
    EngineCommand(QStringLiteral("DB_JUST_LOADED"), QString());
    EnterWorkMode();
    // Without work mode the database does not count as open: leave nothing half open.
    if (Globals().NoDatabase)
        return LoadFailure();
    EngineCommand(QStringLiteral("DB_JUST_LOADED_WORKMODE"), QString());
    if (DatabaseReadOnly())
        SayDatabaseReadOnly();

    BeginWorkOnLoadedDatabase();
}

// A client's load: the server's head and forms read through the connection, for the user the
// server assigned; no login, no conversion, nothing written.
bool EnterClientMode(int32_t userIndex)
{
    ModelState& m = Model();
    DatabaseLoad().RecordWindowsStale = true;
    m.RootNow.ID = -1;
    m.RecordNow.ID = -1;
    m.NetMode = kNetClient;
    OpenRemoteSession();
    Serializer().DBFileOpen = true;
    Globals().NoDatabase = false;
    const NetSessionState& net = NetSession();
    if (!LoadHeadEl(m.DatabaseNow) || !neLoadAllFR(false)) {
        ShowMessage(QStringLiteral("Connected, but cannot read database head. Disconnecting"), kMsgOkOnly);
        ReleaseDatabase();
        ffClose();
        return false;
    }
    m.DatabaseNow.FilePath = (net.ServerAddress.isEmpty() ? QStringLiteral("127.0.0.1") : net.ServerAddress) +
                             QStringLiteral("::") + QString::number(net.ServerPort);
    RelinkUserGroups();
    if (userIndex < 0 || userIndex >= m.UserCount || userIndex >= static_cast<int32_t>(m.Users.size())) {
        ReleaseDatabase();
        ffClose();
        return false;
    }
    m.UserIndexNow = userIndex;
    UserDef& u = m.Users[static_cast<size_t>(userIndex)];
    u.LoggedIn = true;
    m.GroupIndexNow = u.GroupIndex;
    LoadGroupAbilities();
    DecideScriptsDisabled();
    if (!PrepareElements()) {
        ReleaseDatabase();
        ffClose();
        return false;
    }
    WriteLog(QStringLiteral("Checking icons..."), QString());
    EnterWorkMode();
    if (Globals().NoDatabase) {
        ffClose();
        return false;
    }
    UpdateNetworkMenus();
    RunOpenTimers();
    return true;
}

// The link to the server is gone: the database closes while this copy is still a client,
// without timers, saving or stopping the network (nothing of it can reach the server).
void CloseAfterLinkLost()
{
    DatabaseCloseState& close = DatabaseClose();
    if (close.ClosingDepth == 0 && !Globals().NoDatabase) {
        ++close.ClosingDepth;
        SessionCalls().ClearMainRecordGrid();
        ReleaseDatabase();
        --close.ClosingDepth;
        ApplyUserRights();
    }
    if (StorageIsRemote())
        ffClose();
    Model().UserIndexNow = -1;
    if (NetDispatch().ServerClosing && !NetSession().DisconnectOnPurpose)
        ShowMessage(GetText(1851, 3), kMsgExclamation);
}

}  // namespace

bool ConnectToServer(const QString& host, int32_t port, const QString& user, const QString& password,
                     bool quiet)
{
    ClearRecordLocks();
    const bool hadDatabase = !Globals().NoDatabase;
    if (!CloseDB())
        return false;
    int32_t userIndex = -1;
    const bool connected = LinkToServer(host, port, user, password, quiet, userIndex) &&
                           CompleteServerLink(EnterClientMode(userIndex));
    // The database closed for the connection must not stay on screen as if it were open.
    if (!connected && hadDatabase)
        SessionCalls().ShowNoDatabase();
    return connected;
}

SessionHooks& SessionCalls()
{
    return Hooks().Calls();
}
void InstallSessionHooks(const SessionHooks& calls)
{
    Hooks().Install(calls);
}
void ResetSessionHooks()
{
    Hooks().Reset();
}

void InstallSessionServices()
{
    ElementSavedListeners().Subscribe(SendSaveNotices);
    ServerLinkEndListeners().Subscribe(CloseAfterLinkLost);
}

void neLoadDB(const QString& givenPath, bool quiet, const QString& givenUser, const QString& givenPassword)
{
    try {
        LoadDatabase(givenPath, quiet, givenUser, givenPassword);
    } catch (const std::exception& e) {
        // Whatever a damaged file made fail, the file is let go unsaved and the user told.
        WriteLog(QStringLiteral("neLoadDB: ") + QString::fromUtf8(e.what()), QString());
        Globals().NoDatabase = true;
        LoadFailure();
        ffClose();
        Serializer().DBFileOpen = false;
        ShowMessage(ReplaceStar(GetText(1066, 0), givenPath), kMsgCritical, QString());
    }
}

void RunOpenTimers()
{
    if (DatabaseLoad().ScriptsDisabled)
        return;
    ModelState& m = Model();
    // A timer's action may close the database (quit the program, or the user opens another
    // while it waits): the ones after it would run on none, or on the other's table.
    const int32_t releases = DatabaseClose().ReleaseCount;
    for (int i = 0; i < m.TimerCount && i < static_cast<int>(m.Timers.size()); ++i) {
        if (Globals().NoDatabase || DatabaseClose().ReleaseCount != releases)
            break;
        TimerDef& t = m.Timers[static_cast<size_t>(i)];
        if (GetParLong(t.Params, QStringLiteral("per")) != 0 || !t.Enabled)
            continue;
        if (!IsAllowedForGroups(t.Params, false))
            continue;
        t.LastRun.clear();
        SessionCalls().RunScript(t.Script);
    }
}

bool OpenDatabase(const QString& givenPath, bool quiet, const QString& user, const QString& password)
{
    if (!SaveDB())
        return false;
    QString path = givenPath;
    // An address chosen or typed in the open dialog connects as one given does.
    if (path.isEmpty())
        path =
            StartupCalls().AskOpenFile(Globals().OpenFileFilter, GetText(20, 2), false, DatabaseOpenFolder());
    if (path.contains(QLatin1String("::"))) {
        const QStringList parts = path.split(QStringLiteral("::"));
        const QString host = parts.value(0);
        const auto port = static_cast<int32_t>(std::lround(ClampToLong(ValD(parts.value(1)))));
        SessionCalls().Connect(host, port, user, password);
        if (!Product().ProductMode && !Globals().NoDatabase)
            HideWelcomePage();
        return true;
    }
    if (!Globals().NoDatabase &&
        path.trimmed().toLower() == Model().DatabaseNow.FilePath.trimmed().toLower()) {
        if (MessageBoxes().Beep)
            MessageBoxes().Beep();
        return false;
    }
    if (path == QLatin1String("cancel"))
        return false;
    if (!CheckFileAccess(path, false, true, false))
        return false;
    neLoadDB(path, quiet, user, password);
    return !Globals().NoDatabase;
}

namespace {

// Opening a database writes beside it (its log, its access entries), and the program's folder
// may be read-only or read by an install at that moment: the bar is taken from a copy.
void ImportDeliveredToolbar()
{
    const QString delivered = Globals().AppPath + Globals().EngineDir + QStringLiteral("ex.krx");
    const QString temp = GetTempFolder();
    // The example itself, while it is made, is its own source.
    if (temp.isEmpty() || !QFileInfo::exists(delivered) ||
        QFileInfo(delivered) == QFileInfo(Model().DatabaseNow.FilePath)) {
        ImportToolbar(delivered, true);
        return;
    }
    const QString copy = temp + QStringLiteral("new_bar.krx");
    const auto removeCopy = [&copy] {
        for (const char* suffix : {"", "-wal", "-shm", "-journal"})
            QFile::remove(copy + QLatin1String(suffix));
    };
    removeCopy();
    if (!QFile::copy(delivered, copy)) {
        ImportToolbar(delivered, true);
        return;
    }
    QFile::setPermissions(copy, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    ImportToolbar(copy, true);
    removeCopy();
}

}  // namespace

void CreateNewDB(QString& path)
{
    if (!CloseDB())
        return;
    if (!MakeNewDatabaseFile(path)) {
        CloseDB();
        ApplyUserRights();
        return;
    }
    ModelState& m = Model();
    m.PreparingWorkMode = true;
    SessionCalls().PrepareWorkMode(false);
    m.PreparingWorkMode = false;
    // Without work mode the database does not count as open: leave nothing half open.
    if (Globals().NoDatabase) {
        CloseDBFile();
        ApplyUserRights();
        return;
    }
    ImportDeliveredToolbar();
    // The step leaves the saving to its caller: a new database keeps the bar it was given.
    SaveDB();
    MainCaptionListeners().Notify();
}

void EmptyDatabase()
{
    EmptyOpenDatabase();
    SessionCalls().PrepareWorkMode(false);
    if (MessageBoxes().Beep)
        MessageBoxes().Beep();
}

bool CloseDB()
{
    ++DatabaseClose().ClosingDepth;
    ModelState& m = Model();
    if (!Globals().NoDatabase) {
        if (!RunCloseTimers()) {
            EndClose();
            return false;
        }
        AddActivityLog(0, GetText(6220, 1));
        // What the designer still holds only in its window reaches the forms before the save.
        SessionCalls().FinishDesigning();
        // A current record that refuses to be left does not stop the close, but a write the
        // file refused would lose the change without a word: the user decides, and the
        // default keeps the database open to try again.
        const int32_t failedBefore = FailedSaveCount();
        SaveDB();
        if (FailedSaveCount() != failedBefore &&
            ShowMessage(GetText(536, 1), kMsgYesNo | kMsgExclamation | kMsgDefault2) != kMsgYes) {
            EndClose();
            return false;
        }
    }
    // Asked before anything is torn down, so that a refusal leaves the database as it was:
    // the sound device, the scan and the copied-data window still in place.
    StartupCalls().ShowProgress(QStringLiteral("10"), GetText(2903, 1), m.NetMode != kNetStandAlone);
    if (!SessionCalls().StopNetworking()) {
        EndClose();
        return false;
    }
    CloseSoundIfOpen();
    SessionCalls().UnhookCopyDataWindow();
    ResetOpenedFiles();
    SessionCalls().ClearMainRecordGrid();
    ReleaseDatabase();
    EndClose();
    return true;
}

ZYM_REGISTER_RESET(kResetSubsystems, ResetSessionHooks)
