#include "engine/database_load.h"

#include "engine/engine_hooks.h"
#include "startup/startup_hooks.h"
#include "common/hook_table.h"
#include "common/number_text_helpers.h"
#include "common/number_text.h"
#include "common/system_helpers.h"
#include "common/url_helpers.h"
#include "engine/save_report.h"
#include "engine/database_close.h"
#include "engine/database_defaults.h"
#include "engine/database_open.h"
#include "engine/database_optimize.h"
#include "engine/script_consent.h"
#include "engine/edit_locks.h"
#include "engine/element_lookups.h"
#include "engine/forms_element.h"
#include "engine/head_element.h"
#include "engine/model_types.h"
#include "engine/old_upgrades.h"
#include "engine/record_sort.h"
#include "engine/root_element.h"
#include "engine/serializer.h"
#include "engine/users_login.h"
#include "platform/storage/storage_library.h"
#include "engine/report_model.h"
#include "startup/event_report.h"
#include "startup/font_settings.h"
#include "startup/globals.h"
#include "startup/message_box.h"
#include "startup/options_file.h"
#include "common/param_string.h"
#include "startup/product_definition.h"
#include "startup/program_folders.h"
#include "startup/recent_files.h"
#include "startup/small_launchers.h"
#include "startup/text_table.h"
#include "startup/user_rights.h"

#include <QFile>
#include <QFileInfo>

#include <exception>
#include <optional>
#include "platform/vb/module_reset.h"

namespace {

DatabaseLoadState g_load;

LoadHooks DefaultLoadHooks()
{
    LoadHooks h;
    h.PrepareWorkMode = [](bool) { ReportMissingHook("PrepareWorkMode"); };
    h.RunScript = [](const QString&) { ReportMissingHook("RunActionStr"); };
    return h;
}

HookTable<LoadHooks>& Hooks()
{
    static HookTable<LoadHooks> table("LoadHooks", DefaultLoadHooks(),
                                      {ZYM_HOOK(LoadHooks, PrepareWorkMode), ZYM_HOOK(LoadHooks, RunScript)});
    return table;
}
ZYM_HOOK_TABLE_AT_START(Hooks)

int32_t ToLong(const QString& text)
{
    return static_cast<int32_t>(ClampToLong(ValD(text)));
}

void SetVariable(VariableList& context, const QString& name, const QString& value)
{
    for (auto& [n, v] : context)
        if (n.compare(name, Qt::CaseInsensitive) == 0) {
            v = value;
            return;
        }
    context.emplace_back(name, value);
}

void LoadFailure()
{
    CloseDBFile();
    CloseDB();
    ApplyUserRights();
}

// Old sort and column settings of report elements and queries, as table styles.
void UpgradeSortSettings(int32_t headVersion)
{
    ReportTablesState& rt = ReportTables();
    for (int32_t a = 0; a < rt.AreaCount && a < static_cast<int32_t>(rt.Areas.size()); ++a) {
        ReportArea& area = rt.Areas[static_cast<size_t>(a)];
        for (int e = 0; e < area.ElementCount && e < static_cast<int>(area.Elements.size()); ++e) {
            if (GetElementValue(area, e) != 3)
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
        EngineCalls().InitTableStyle(pars, query.FormID, 0, 1, QStringLiteral("N-N-M"));
        if (shown != sorted) {
            SetPar(pars, QStringLiteral("ts_col_n"), QStringLiteral("3"));
            EngineCalls().SetTableColumnPars(pars, shown);
            SetPar(pars, QStringLiteral("ts_col_id1"), QString::number(shown));
            EngineCalls().SetTableColumnPars(pars, sorted);
            SetPar(pars, QStringLiteral("ts_col_id2"), QString::number(sorted));
        } else {
            SetPar(pars, QStringLiteral("ts_col_n"), QStringLiteral("2"));
            EngineCalls().SetTableColumnPars(pars, shown);
            SetPar(pars, QStringLiteral("ts_col_id1"), QString::number(shown));
        }
        const QString font = FontToText(Options().Fonts[2]);
        SetPar(pars, QStringLiteral("ts_col_font") + QString::number(shown), font);
        SetPar(pars, QStringLiteral("ts_col_font") + QString::number(sorted), font);
    }
}

// Earlier starts could add a copy of a form's table style at every open, until the forms
// element no longer read. The copies that no folder shows go; the list is saved without them.
void RemoveRepeatedTableStyles()
{
    const std::vector<int32_t> copies = RepeatedTableStyleSlots();
    if (copies.empty())
        return;
    QSet<int32_t> shown;
    int32_t elements = 0;
    ffProGetElN(elements);
    // Read from the catalogue: the database does not count as open yet.
    for (int32_t id = kTopRootID; id < elements; ++id) {
        int32_t size = 0, spare = 0, freeSlot = 0, freeKind = 0, present = 0, tag = 0;
        ffProGetLayoutEl(id, size, spare, freeSlot, freeKind, present);
        if (present == 0 || freeSlot != 0)
            continue;
        ffProGetElType(id, tag);
        RootData root;
        if ((tag == kRootTag || tag == kRootTagOld) && LoadRootData(id, root))
            shown.insert(root.TableStyleID);
    }
    if (RemoveTableStyleSlots(copies, shown) > 0)
        SaveFormsEl();
}

void BringIconsIntoPlace(int32_t headVersion)
{
    DatabaseDef& db = Model().DatabaseNow;
    for (int32_t i = 0; i < db.IconCount && i < kFixedTableSlots; ++i) {
        const QString& name = db.IconNames[static_cast<size_t>(i)];
        if (name == QLatin1String("<ico>record") && headVersion < kHeadV9)
            CheckSaved(ffUpdateFile(db.IconIDs[static_cast<size_t>(i)],
                                    Globals().AppPath + QStringLiteral("icons/default/record.bmp")));
        LoadIconToList(name);
    }
}

}  // namespace

DatabaseLoadState& DatabaseLoad()
{
    return g_load;
}
void ResetDatabaseLoadState()
{
    g_load = DatabaseLoadState{};
}
LoadHooks& LoadCalls()
{
    return Hooks().Calls();
}
void InstallLoadHooks(const LoadHooks& calls)
{
    Hooks().Install(calls);
}
void ResetLoadHooks()
{
    Hooks().Reset();
}

QString RunOnceMarkerPath()
{
    return GetUserDataFolder() + QStringLiteral("/runn.txt");
}

namespace {

void LoadDatabase(const QString& givenPath, bool quiet, const QString& givenUser,
                  const QString& givenPassword)
{
    if (!CloseDB())
        return;
    ModelState& m = Model();
    g_load.RecordWindowsStale = true;
    m.RootNow.ID = -1;
    m.RecordNow.ID = -1;

    QString path = givenPath;
    if (path.startsWith(QLatin1Char('"')))
        path.remove(0, 1);
    if (path.endsWith(QLatin1Char('"')))
        path.chop(1);
    WriteLog(QStringLiteral("neLoadDB"), QString());

    if (!CheckFileAccess(path, false, true, true)) {
        CloseDB();
        ApplyUserRights();
        return;
    }
    if (FileSizeOf(path) < 300) {
        OpenNetworkLinkFile(path);
        return;
    }
    WriteLog(QStringLiteral("ffOpen RealName"), QString());
    OpenDBFile(path);
    const int16_t checked = OpenAndConvertDB(false, path);
    if (checked != 1) {
        if (checked == 0 && !quiet)
            ShowMessage(ReplaceStar(GetText(1066, 0), path), kMsgCritical, QString());
        CloseDB();
        ApplyUserRights();
        ffClose();
        Serializer().DBFileOpen = false;
        return;
    }

    WriteLog(QStringLiteral("Opening DB ") + path + QStringLiteral(" Head..."), QString());
    if (!LoadHeadEl(m.DatabaseNow))
        return LoadFailure();
    m.DatabaseNow.FilePath = path;
    const int32_t headVersion = HeadElement().HeadVersion;
    if (GetParLong(m.DatabaseNow.Params, QStringLiteral("update_is")) == 1 && !m.ImportSourceOpen) {
        ShowMessage(GetText(2857, 0), kMsgInformation, QString());
        return LoadFailure();
    }
    WriteLog(QStringLiteral("Opening Forms..."), QString());
    if (!neLoadAllFR(false, true))
        return LoadFailure();
    EngineCalls().HookCopyDataWindow();

    QString user = givenUser;
    QString password = givenPassword;
    if (!DoLogin(m.DatabaseNow.FilePath, user, password))
        return LoadFailure();

    if (GetParLong(m.DatabaseNow.Params, QStringLiteral("dontdisablescripts")) == 0) {
        const bool fullGroup = m.GroupIndexNow >= 0 &&
                               m.GroupIndexNow < static_cast<int32_t>(m.Groups.size()) &&
                               m.Groups[static_cast<size_t>(m.GroupIndexNow)].AccessLevel == 3;
        g_load.ScriptsDisabled = Globals().CommandLine.contains(QLatin1String("-noscripts ")) && fullGroup;
    } else {
        g_load.ScriptsDisabled = false;
    }
    if (!g_load.ScriptsDisabled && !UserAllowsDatabaseScripts())
        g_load.ScriptsDisabled = true;

    try {
        EngineCalls().PrepareAllElements();
    } catch (const std::exception& e) {
        // Settings of an element that no table knows: the forms cannot be shown.
        WriteLog(QStringLiteral("PrepareAllElements: ") + QString::fromUtf8(e.what()), QString());
        ShowMessage(QStringLiteral("ERROR: Database Forms is damaged."), 0, QString());
        return LoadFailure();
    }
    // The conversions, the stamps and the write-back of head and forms reach the file
    // together or not at all: a file is marked current only once its passes succeeded, and
    // one they failed on stays as it was. A copy of it is taken first all the same.
    const bool converting = DatabaseOpen().ConvertAfterLoad || headVersion < kHeadTag;
    std::optional<StorageBatch> conversion;
    if (converting) {
        if (!DatabaseOpen().BackupTaken && !OpenCalls().BackupCopy(PrevVersionBackupName(path))) {
            ShowMessage(ReplaceStar(GetText(523, 0), PrevVersionBackupName(path)), kMsgExclamation,
                        QString());
            return LoadFailure();
        }
        DropWaitingOptimize();
        conversion.emplace();
    }
    bool converted = true;
    if (DatabaseOpen().ConvertAfterLoad) {
        converted = EngineCalls().ConvertToVersion6();
        if (converted)
            StampHeadBytes();
    }
    if (converted && headVersion < kHeadTag)
        converted = EngineCalls().ConvertOldRecords();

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
        return LoadFailure();
    }
    // A conversion's optimising waited for its writes to reach the file.
    RunWaitingOptimize();
    if (!m.ImportSourceOpen && m.NetMode != kNetClient)
        RemoveRepeatedTableStyles();
    AddRecentFile(path);

    WriteLog(QStringLiteral("Preparing work mode..."), QString());
    EngineCommand(QStringLiteral("DB_JUST_LOADED"), QString());
    if (!Product().ProductMode)
        HideWelcomePage();
    PrepareGlobalVars();
    LoadSavedVars();
    m.PreparingWorkMode = true;
    LoadCalls().PrepareWorkMode(false);
    m.PreparingWorkMode = false;
    // Without work mode the database does not count as open: leave nothing half open.
    if (Globals().NoDatabase)
        return LoadFailure();
    EngineCommand(QStringLiteral("DB_JUST_LOADED_WORKMODE"), QString());

    const QString setup = GetPar(Product().EngineSettings, QStringLiteral("sdk_soft_setup_script"));
    if (!setup.isEmpty() && !QFileInfo::exists(RunOnceMarkerPath())) {
        QFile marker(RunOnceMarkerPath());
        if (marker.open(QIODevice::WriteOnly | QIODevice::Truncate))
            marker.write("\"1\"\r\n");
        marker.close();
        LoadCalls().RunScript(setup);
    }
    WriteLog(QStringLiteral("Backing up..."), QString());
    if (m.DatabaseNow.BackupAtOpen == 1)
        MakeTempCopy();
    RunOpenTimers();
    if (GetParLong(m.DatabaseNow.Params, QStringLiteral("treeview_wb")) == 1)
        EngineCalls().ShowFolderTreePage();
    AddActivityLog(m.UserIndexNow, GetText(6220, 0));
}

}  // namespace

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

void PrepareGlobalVars()
{
    g_load.GlobalVars.clear();
    for (const QString& name : Model().DatabaseNow.GlobalVarNames.split(QStringLiteral("\r\n")))
        SetVariable(g_load.GlobalVars, name, QString());
}

void LoadSavedVars()
{
    if (g_load.SavedVarsLoaded)
        return;
    g_load.SavedVarValues.clear();
    const DatabaseDef& db = Model().DatabaseNow;
    for (const QString& name : db.SavedVars.split(QStringLiteral("\r\n")))
        SetVariable(g_load.SavedVarValues, name, GetPar(db.Params, QStringLiteral("svar_") + name));
    g_load.SavedVarsLoaded = true;
}

void RunOpenTimers()
{
    if (g_load.ScriptsDisabled)
        return;
    ModelState& m = Model();
    for (int i = 0; i < m.TimerCount && i < static_cast<int>(m.Timers.size()); ++i) {
        TimerDef& t = m.Timers[static_cast<size_t>(i)];
        if (GetParLong(t.Params, QStringLiteral("per")) != 0 || !t.Enabled)
            continue;
        if (!IsAllowedForGroups(t.Params, false))
            continue;
        t.LastRun.clear();
        LoadCalls().RunScript(t.Script);
    }
}

ZYM_REGISTER_RESET(kResetEngine, ResetDatabaseLoadState)
ZYM_REGISTER_RESET(kResetEngine, ResetLoadHooks)
