/*
 * Runs a saved query from start to finish: an optional action first, then selecting, sorting and
 * limiting the records, an action on each of them, and the display with its follow-ups. RunQuery
 * gathers the outcome in a QueryResultView and hands it to the installed hooks, which do the
 * window work. The query's parameter string switches the steps on and off. The order matters: the
 * limit needs the sorted order, and the record action and the totals need the limited rows. The
 * module state remembers, for each of the two result lists, which query filled it last.
 */
#include "actions/query_runner.h"

#include "actions/action_context.h"
#include "common/hook_table.h"
#include "common/number_text.h"
#include "common/param_string.h"
#include "data/query_run.h"
#include "data/record_select.h"
#include "data/record_sorting.h"
#include "data/value_prompts.h"
#include "engine/records/record_store.h"
#include "engine/model/rule_sets.h"
#include "platform/vb/module_reset.h"
#include "startup/message_box.h"
#include "startup/startup_hooks.h"
#include "startup/text_table.h"

#include <algorithm>

namespace {

QueryRunState g_run;

QueryRunHooks DefaultQueryRunHooks()
{
    QueryRunHooks h;
    h.RunAction = [](const QString&, RecordData&, ActionContext&) { ReportMissingHook("RunAction"); };
    h.ShowResults = [](const QueryResultView&) { ReportMissingHook("ShowResults"); };
    h.PrintCurrentRecord = [](ActionContext&) { ReportMissingHook("PrintCurrentRecord"); };
    h.ShowQueryWizard = [] { ReportMissingHook("ShowQueryWizard"); };
    return h;
}

HookTable<QueryRunHooks>& Table()
{
    static HookTable<QueryRunHooks> table(
        "QueryRunHooks", DefaultQueryRunHooks(),
        {ZYM_HOOK(QueryRunHooks, RunAction), ZYM_HOOK(QueryRunHooks, ShowResults),
         ZYM_HOOK(QueryRunHooks, PrintCurrentRecord), ZYM_HOOK(QueryRunHooks, ShowQueryWizard)});
    return table;
}
ZYM_HOOK_TABLE_AT_START(Table)

bool On(const QString& params, const QString& key)
{
    // Accepts any number but 0, while ExactlyOne below accepts only 1: a setting of "2" is on here
    // and off there.
    return ValD(GetPar(params, key)) != 0;
}

bool ExactlyOne(const QString& params, const QString& key)
{
    return ValD(GetPar(params, key)) == 1;
}

void EndProgress()
{
    StartupCalls().ShowProgress(QStringLiteral("200"), QString(), false);
}

// Before- and after-actions run in the caller's context; "cancel" set to "1" stops the run.
bool RunQueryAction(const QString& action, RecordData& record, ActionContext& context)
{
    // Cleared before each action, so that a "1" left in the context by an earlier action does not
    // stop this run.
    SetVariable(context, QStringLiteral("cancel"), QStringLiteral("0"));
    Table().Calls().RunAction(action, record, context);
    return GetSystemValue(&context, QStringLiteral("cancel")) != QLatin1String("1");
}

}  // namespace

QueryRunState& QueryRunModule()
{
    return g_run;
}
void ResetQueryRunState()
{
    g_run = QueryRunState{};
}
ZYM_REGISTER_RESET(kResetActions, ResetQueryRunState)

QueryRunHooks& QueryRunCalls()
{
    return Table().Calls();
}
void InstallQueryRunHooks(const QueryRunHooks& calls)
{
    Table().Install(calls);
}
void ResetQueryRunHooks()
{
    Table().Reset();
}
ZYM_REGISTER_RESET(kResetActions, ResetQueryRunHooks)

int32_t RunQuery(int32_t queryID, RecordData& record, ActionContext& context, bool forceResultList)
{
    QueryRunHooks& calls = Table().Calls();
    const int16_t slot = FindQueryIndex(queryID, true);
    if (slot < 0) {
        ShowMessage(GetText(556, 0), kMsgExclamation);
        return 0;
    }
    PrepareQuery(slot);
    // A copy, not a reference: actions and a repeated run happen while p is in use, and p must
    // stay valid if they change the list of queries.
    const QueryDef query = Model().DatabaseNow.Queries[static_cast<size_t>(slot)];
    const QString& p = query.Params;
    // A cancelled before-action ends the run here, before any record is selected or a result list
    // is touched.
    if (GetParLong(p, QStringLiteral("actionb")) == 1 &&
        !RunQueryAction(GetPar(p, QStringLiteral("actionssb")), record, context))
        return 0;

    QueryResultView view;
    view.QueryID = query.ID;
    view.QueryName = query.Name;
    view.Params = p;
    view.WindowType = static_cast<int16_t>(ClampedInt32(ValD(GetPar(p, QStringLiteral("wndtype")))));
    view.NoWindow = On(p, QStringLiteral("nownd"));
    bool fallback = true;
    const int32_t folder = ResolveFolderId(GetPar(p, QStringLiteral("folder")), &context, fallback);
    const auto distinct = ClampedInt32(ValD(GetPar(p, QStringLiteral("distinct"))));
    int32_t count = 0;
    if (!SelectRuleSetRecords(folder, query.SubFolders, query.RuleSetID, record, QStringList(), count,
                              view.Ids, &context, false, true, distinct))
        return 0;
    bool progress = false;
    // Sorting leaves Ids in collection order and puts the display order in Order, as indexes into
    // Ids.
    SortRecs(view.Ids, count, GetPar(p, QStringLiteral("sort")), view.Order, progress);
    if (ExactlyOne(p, QStringLiteral("limitrec"))) {
        const auto limit = ClampedInt32(ValD(GetPar(p, QStringLiteral("limitrecn"))));
        // With 25 records a limit of 10 leaves 10. A negative limit counts as 0, and the run then
        // goes on as if nothing had been found.
        count = std::min(count, std::max(limit, 0));
    }
    EndProgress();

    if (count == 0) {
        // A new try is offered only if the user was asked for values, since other answers may then
        // find records.
        if (ValuePromptsModule().QueryPromptAsked && On(p, QStringLiteral("add_op2"))) {
            if (ShowMessage(GetText(1220, 1) + QStringLiteral("\r\n") + GetText(1222, 0),
                            kMsgYesNoCancel + kMsgQuestion, QString(), true) == kMsgYes)
                RunQuery(queryID, record, context, false);
        } else if (!ExactlyOne(p, QStringLiteral("norecwarn"))) {
            ShowMessage(GetText(1220, 1), kMsgInformation);
        }
        return 0;
    }

    // Must come before the type is read below, so that the forced list also decides which slot of
    // the state is written.
    if (forceResultList) {
        view.WindowType = 1;
        view.NoWindow = false;
    }
    // Any type but 1 becomes 0, which keeps the subscripts within the two slots of the state
    // arrays.
    const int16_t type = view.WindowType == 1 ? 1 : 0;
    g_run.QueryWindowType = type;
    g_run.ResultListQueryIDs[static_cast<size_t>(type)] = query.ID;
    g_run.ResultListRootIds[static_cast<size_t>(type)].clear();
    view.ListOnly = GetParLong(p, QStringLiteral("listonly"));
    view.Count = count;

    // The limit cuts the display order: the action and the totals see just the rows shown.
    std::vector<int32_t> shown(static_cast<size_t>(count));
    // With Ids 7, 3, 9, Order 2, 0, 1 and a count of 2, the rows shown are 9 and 7.
    for (int32_t i = 0; i < count; ++i)
        shown[static_cast<size_t>(i)] = view.Ids[static_cast<size_t>(view.Order[static_cast<size_t>(i)])];
    if (On(p, QStringLiteral("actionq"))) {
        const QString action = GetPar(p, QStringLiteral("actionssq"));
        for (int32_t i = 0; i < count; ++i) {
            RecordData r;
            // Each record is loaded into a fresh RecordData, changed by the action and saved
            // before the next one is loaded, so an action sees the saved changes of the rows
            // before it.
            neLoadZqRec(shown[static_cast<size_t>(i)], r, false, false);
            calls.RunAction(action, r, context);
            SaveRecord(r, false, false);
            // Four records report 0, 25, 50 and 75; the closing call after the loop ends the
            // display. The count is above 0 here, so the division is defined.
            StartupCalls().ShowProgress(QString::number(i * 100 / count), QString(), false);
        }
        EndProgress();
    }

    view.ShowToolbar = ExactlyOne(p, QStringLiteral("rep_toolbar_show"));
    view.Toolbar = GetPar(p, QStringLiteral("rep_toolbar"));
    // Only the folder view's list has a refresh button and totals; for the report list these
    // fields keep their defaults. The totals come after the record actions have saved their
    // changes.
    if (type == 1) {
        view.ShowRefresh = GetParLong(p, QStringLiteral("refresh_show")) == 1;
        view.ShowTotals = GetParLong(p, QStringLiteral("show_totals")) == 1;
        if (view.ShowTotals) {
            TotalsCalcSet set;
            ReadTotalsCalcs(p, kQueryTotalsLevel, set);
            view.TotalsText = ComputeTotalsText(count, shown, set);
        }
    }
    view.SelectFirst = On(p, QStringLiteral("add_op1")) || type == 1;
    calls.ShowResults(view);

    if (On(p, QStringLiteral("auto_print")) &&
        ShowMessage(GetText(1220, 2), kMsgYesNo + kMsgQuestion) == kMsgYes)
        calls.PrintCurrentRecord(context);
    if (On(p, QStringLiteral("add_op0")))
        calls.ShowQueryWizard();
    // The result is ignored: the rows are already shown, so a "cancel" set by the after-action
    // changes nothing and the count is still returned.
    if (On(p, QStringLiteral("action")))
        RunQueryAction(GetPar(p, QStringLiteral("actionss")), record, context);
    return count;
}

void RunQueryByID(int32_t queryID, RecordData& record)
{
    // The run gets a context of its own, so variables its actions set there end with this call.
    ActionContext context;
    RunQuery(queryID, record, context, false);
}
