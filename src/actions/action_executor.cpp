#include "actions/action_executor.h"

#include "actions/action_arms.h"
#include "actions/action_catalogue.h"
#include "actions/action_trace.h"
#include "actions/script_debug.h"
#include "actions/script_state.h"
#include "common/action_string.h"
#include "common/number_text_helpers.h"
#include "common/param_string.h"
#include "engine/database/database_close.h"
#include "engine/model/element_lookups.h"
#include "engine/model/form_lookups.h"
#include "engine/model/model_types.h"
#include "engine/users/script_consent.h"
#include "platform/vb/module_reset.h"
#include "platform/vb/vb_error.h"
#include "startup/event_report.h"
#include "startup/startup_hooks.h"
#include "startup/text_table.h"
#include <utility>

namespace {

// The codes whose arms lie in a higher folder, until it installs them.
void NotInstalled(ArmCall& call)
{
    ReportMissingHook(call.Code.toLatin1().constData());
}

std::vector<ActionArm> DefaultArms()
{
    using Family = void (*)(ArmCall&);
    struct Row {
        Family Run;
        std::initializer_list<const char*> Codes;
    };
    // The order of the comparisons is part of the behaviour: the first equal code runs.
    const Row rows[] = {
        {RunCallActions, {"dll", "sendmsg", "notify", "vbscript", "regexp", "parse"}},
        {RunNetworkActions, {"netmsg"}},
        {RunFileActions,
         {"writefile", "readfile", "readfilea", "namefile", "dircreate", "dirdelete", "deletefiles",
          "copyfiles", "listfiles"}},
        {RunNetworkActions, {"ftp_up", "ftp_del"}},
        {NotInstalled, {"share", "deshare"}},
        {RunCallActions, {"ufunction"}},
        {RunRecordSetActions, {"op_on_recs"}},
        {RunAttachmentActions, {"links", "attach", "attach_create", "attach_del", "attach_save"}},
        {RunVariableActions,
         {"var_date", "var_openfile", "var_form", "var_math", "var_mathn", "var_str", "var_strn", "var_user",
          "var_list"}},
        {RunRecordSetActions,
         {"var_input_rset", "var_rset_bool", "var_rset_filter", "var_rset_sort", "var_rset_input",
          "var_rset_inputx", "var_rset_standart", "var_query"}},
        {NotInstalled, {"import_outlook"}},
        {NotInstalled, {"import_web", "get_web", "http_request"}},
        {RunMessageActions, {"show", "sound", "exit", "execute"}},
        {RunRecordActions, {"addrec", "rec_right", "moverec"}},
        {RunMessageActions, {"backup"}},
        {RunFolderActions, {"find"}},
        {RunRecordActions, {"showrec", "close"}},
        {RunFolderActions, {"selrec", "selrec_rule", "selroot"}},
        {RunMessageActions, {"opendb", "editor"}},
        {RunRecordActions, {"clonerec", "delrec"}},
        {RunFolderActions, {"delroot", "addroot", "selall", "moveroot", "sort"}},
        {RunPrintExportActions, {"print", "summary"}},
        {NotInstalled, {"export", "export_start", "export_sql", "export_end"}},
        {NotInstalled, {"export_op", "import"}},
        {RunReportActions, {"editbar", "editrep", "editto", "edittoar", "report", "reporte"}},
        {RunNavigationActions, {"firstrec", "prevrec", "nextrec", "lastrec", "navrec"}},
        {RunReportActions, {"design", "help"}},
        {RunNavigationActions, {"root_layout", "layout", "topmost", "nameroot"}},
        {NotInstalled, {"exportto"}},
        {RunSpecialActions, {"special"}},
        {RunFormPartActions, {"tabnext", "tabprev", "tabsel", "historyf", "historyb"}},
        {RunFieldActions, {"dial", "textformula"}},
        {RunMultiRecordActions, {"mmrcell"}},
        {RunFieldActions, {"formula", "fieldaction", "openchangeel", "navfield", "clearfield"}},
        {RunMultiRecordActions, {"make_mmr", "var_mmr"}},
        {RunFieldActions, {"var_root", "spellcheck", "fieldimage", "fieldimage1", "fieldimage2", "refresh"}},
    };
    // Every code that writes, renames or deletes files asks first.
    static const QStringList kFileWriters = {QStringLiteral("writefile"),   QStringLiteral("namefile"),
                                             QStringLiteral("dircreate"),   QStringLiteral("dirdelete"),
                                             QStringLiteral("deletefiles"), QStringLiteral("copyfiles"),
                                             QStringLiteral("attach_save"), QStringLiteral("exportto")};
    std::vector<ActionArm> arms;
    for (const Row& row : rows)
        for (const char* code : row.Codes) {
            const QString c = QString::fromLatin1(code);
            arms.push_back({c, row.Run, kFileWriters.contains(c)});
        }
    return arms;
}

std::vector<ActionArm> g_arms = DefaultArms();

// The defaults with the arms the higher folders installed.
std::vector<ActionArm>& InstalledArms()
{
    static std::vector<ActionArm> arms = DefaultArms();
    return arms;
}

// The end steps run on every way out, also when an arm throws.
class ActionFrame {
public:
    ActionFrame(const QString& code, bool nested) : code_(code), nested_(nested)
    {
        ActionRunCounters& c = ActionRun();
        if (!nested)
            c.ActionRunning = true;
        if (c.StackN == 0)
            c.ChainReleaseCount = DatabaseClose().ReleaseCount;
        ++c.StackN;
    }
    ~ActionFrame()
    {
        ActionRunCounters& c = ActionRun();
        ScriptRunState& run = ScriptRun();
        // A database closed or opened meanwhile never drives the counters below zero.
        if (c.StackN > 0)
            --c.StackN;
        if (run.ActStackN > 0)
            --run.ActStackN;
        if (LogOn())
            WriteLog(QStringLiteral("Action Done: ") + code_ + QStringLiteral(", StackN=") +
                         QString::number(c.StackN),
                     QStringLiteral("debug"));
        if (c.StackN == 0) {
            run.StopScript = false;
            run.LeaveLevel = false;
            run.StepMode = false;
        }
        if (!nested_)
            c.ActionRunning = false;
    }
    ActionFrame(const ActionFrame&) = delete;
    ActionFrame& operator=(const ActionFrame&) = delete;

private:
    const QString& code_;
    bool nested_;
};

void PushTrace(const QString& code, const ActionParams& pars)
{
    ActionCall trace;
    trace.Code = code;
    trace.FormID = Model().RecordNow.FormID;
    for (size_t k = 0; k < 4; ++k)
        trace.Params[k] = pars[k];
    // No password reaches the trace.
    if (code == QLatin1String("ftp_up") || code == QLatin1String("ftp_del")) {
        const qsizetype colon = trace.Params[1].indexOf(QLatin1Char(':'));
        if (colon >= 0)
            trace.Params[1].truncate(colon);
    } else if (code == QLatin1String("opendb")) {
        trace.Params[2].clear();
    }
    ScriptRunState& run = ScriptRun();
    if (run.ActStackN >= 0 && run.ActStackN < kActionTraceSlots)
        run.ActStack[static_cast<size_t>(run.ActStackN)] = std::move(trace);
    ++run.ActStackN;
}

QString ToParamString(const ActionContext& context)
{
    QString pars;
    for (int32_t i = 0; i < context.Count; ++i) {
        const ContextEntry& e = context.Entries[static_cast<size_t>(i)];
        SetPar(pars, e.Name, e.Value);
    }
    return pars;
}

void FromParamString(const QString& pars, ActionContext& context)
{
    QStringList names, values;
    int count = 0;
    SplitPars(pars, names, values, count);
    for (int i = 0; i < count; ++i)
        SetVariable(context, names[i], values[i], true);
}

}  // namespace

std::vector<ActionArm>& ActionArms()
{
    return g_arms;
}

void ResetActionArms()
{
    g_arms = InstalledArms();
}

void InstallActionArm(const QString& code, const std::function<void(ArmCall&)>& run)
{
    for (std::vector<ActionArm>* arms : {&InstalledArms(), &g_arms})
        for (ActionArm& arm : *arms)
            if (arm.Code == code)
                arm.Run = run;
}

QString ExecuteAction(const QString& code, const ActionParams& pars, RecordData& rec, QWidget* host,
                      ActionContext& ctx, bool& debugMode, bool nested)
{
    ActionRunCounters& counters = ActionRun();
    if (LogOn())
        WriteLog(QStringLiteral("Making Action Begin: ") + code + QStringLiteral(", StackN=") +
                     QString::number(counters.StackN),
                 QStringLiteral("debug"));
    SetVariable(GlobalVarContext(), QStringLiteral("sys:result"), QStringLiteral("0"), true);
    // The limit comes first, so that a refused call leaves ActionRunning as it found it.
    if (counters.StackN > kMaxNestedActions) {
        ScriptError(ReplaceStar(GetText(600, 0), code));
        return QString();
    }
    ActionFrame frame(code, nested);
    PushTrace(code, pars);
    if (debugMode) {
        const int16_t command = DebugStep(ctx);
        if (command != 1 && command != 2)
            return QStringLiteral("0");
    }
    if (code == QLatin1String("script")) {
        RunStoredScript(pars[0], rec, host, ctx);
        return QStringLiteral("0");
    }
    const int16_t def = FindActionDefNoCase(code);
    if (def < 0)
        return QStringLiteral("0");
    const ActionDef& entry = ActionCatalogue().ActionDefs[static_cast<size_t>(def)];
    if (!IsRecAvailable(rec.ID) && rec.ID != kInputRecordID && entry.NeedsRecord > 0) {
        ScriptError(QStringLiteral("The action can not be executed without record"));
        return QStringLiteral("0");
    }
    const int32_t formIndex = GetFormIndex(rec.FormID);
    for (const ActionArm& arm : g_arms) {
        if (arm.Code != code)
            continue;
        if (arm.WritesFiles && !AskFileSystemConsent(code))
            return QStringLiteral("0");
        ArmCall call{code, pars, rec, host, ctx, debugMode, def, formIndex};
        arm.Run(call);
        return call.Result;
    }
    return QStringLiteral("0");
}

QString RunAction(const QString& action, RecordData& record, QWidget* host, ActionContext& context,
                  bool debugMode, bool nested)
{
    const ActionCall call = ParseActionStr(action);
    if (!nested && !AutomaticScriptsAllowed())
        return QStringLiteral("0");
    return ExecuteAction(call.Code, call.Params, record, host, context, debugMode, nested);
}

QString RunActionFromEntry(const QString& action, RecordData& record, QWidget* host, ActionContext& context)
{
    try {
        return RunAction(action, record, host, context, false, false);
    } catch (const vb::VbError& e) {
        ScriptError(e.Description());
    } catch (const std::exception& e) {
        ScriptError(QString::fromUtf8(e.what()));
    }
    return QStringLiteral("0");
}

QString RunActionStr(const QString& action, RecordData* record, QWidget* host, bool nested)
{
    ActionContext context;
    RecordData none;
    if (!nested)
        return RunActionFromEntry(action, record ? *record : none, host, context);
    return RunAction(action, record ? *record : none, host, context, false, true);
}

QString RunActionStr(const QString& action, RecordData* record, QWidget* host, const QString& variables)
{
    ActionContext context;
    FromParamString(variables, context);
    RecordData none;
    return RunActionFromEntry(action, record ? *record : none, host, context);
}

void RunAction(const QString& action, RecordData* record, QWidget* host, QString& variables)
{
    ActionContext context;
    FromParamString(variables, context);
    RecordData none;
    RunActionFromEntry(action, record ? *record : none, host, context);
    variables = ToParamString(context);
}

ZYM_REGISTER_RESET(kResetActions, ResetActionArms)
