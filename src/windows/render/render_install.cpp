/*
 * Hands functions of this layer to the hook tables and listeners of the layers below. The engine,
 * close, action, record and query tables are copied, changed and installed back, so entries set by
 * others survive. Handlers that need the main form look it up when they are called instead of
 * keeping a pointer, and allow for there being none.
 */
#include "windows/render/render_install.h"

#include "actions/action_context.h"
#include "actions/action_executor.h"
#include "actions/action_hooks.h"
#include "actions/query_runner.h"
#include "common/sort_tables.h"
#include "data/record_op_hooks.h"
#include "engine/database/database_close.h"
#include "engine/engine_hooks.h"
#include "engine/engine_notices.h"
#include "engine/model/model_types.h"
#include "engine/records/record_fields.h"
#include "grids/table_style_apply.h"
#include "platform/ui/grid.h"
#include "platform/ui/window.h"
#include "windows/render/field_events.h"
#include "windows/render/form_host.h"
#include "windows/render/grid_cell_edit.h"
#include "windows/render/main_caption.h"
#include "windows/render/record_access.h"
#include "windows/render/record_confirm.h"
#include "windows/render/record_show.h"
#include "windows/render/record_views.h"
#include "windows/render/refresh_batch.h"
#include "windows/render/render_hooks.h"
#include "windows/render/root_view.h"
#include "windows/render/tab_order.h"

namespace {

// The main window's form: the widget its scripts run on.
QWidget* MainFormWidget()
{
    FormHost* host = MainFormHost();
    // Null without a main form or while it has no window; RunAction below is then handed a null
    // widget.
    return host && host->HostWindow() ? host->HostWindow()->Widget() : nullptr;
}

void ApplyCurrentRecordAccess()
{
    if (FormHost* host = MainFormHost())
        ApplyRecordAccess(Model().RecordNow, *host);
}

}  // namespace

void InstallRenderCalls()
{
    // A multi-record list's element parameters are its table style.
    RenderCalls().ApplyTableStyle = [](FormHost&, ui::Control& grid, const QString& elementParams) {
        // For a control that is not a grid the cast answers null, and the control is left as it
        // is.
        if (auto* surface = dynamic_cast<ui::GridSurface*>(&grid))
            tsSet(*surface, elementParams);
    };
}

void InstallRenderWindows()
{
    EngineHooks engine = EngineCalls();
    engine.frSetRoot = frSetRoot;
    engine.GetRecordTitleByID = GetRecordTitleByID;
    InstallEngineHooks(engine);
    FolderLayoutListeners().Subscribe(ApplyRootLayout);
    CurrentRecordAccessListeners().Subscribe(ApplyCurrentRecordAccess);
    MainCaptionListeners().Subscribe(SetMainCaption);

    CloseHooks close = CloseCalls();
    close.ConfirmCurrentRecord = ConfirmCurrentRecord;
    // Folder and record IDs of one database name others in the next.
    close.ForgetFolderViews = [] {
        SortedIdSetClear(RootView().RootFilterIDs);
        RootView().RootFilters.clear();
        RecordShowState& shown = RecordShow();
        shown.LastRecordByRoot.clear();
        // The history keeps its size and is zeroed, so the position has to go back to 0 with it.
        shown.RecordHistory.fill(0);
        shown.RecordHistoryPos = 0;
    };
    InstallCloseHooks(close);

    ActionHooks actions = ActionCalls();
    actions.ApplyCurrentRecordAccess = ApplyCurrentRecordAccess;
    actions.MainFormHost = MainFormWidget;
    InstallActionHooks(actions);

    RecordOpHooks ops = RecordOpCalls();
    ops.CheckRecordBeforeSave = [](RecordData& record) {
        // The host may be null: the text checks are skipped then, but the record is still judged.
        FormHost* main = MainFormHost();
        // Text the pane holds and was not left yet is part of the record: its field checks
        // (a value another record has) run before the record is judged, as leaving it would.
        if (main && IsRecordChanged(record))
            SpellCheckRecordTexts(*main, record);
        return CheckRecordBeforeSave(main, record);
    };
    ops.FieldOnChange = [](RecordData& record, int32_t fieldID) {
        if (FormHost* host = MainFormHost())
            FieldOnChange(*host, record, fieldID, QString());
    };
    ops.ConfirmCurrentRecord = [] { return ConfirmCurrentRecord(false); };
    ops.ShowRecord = [](int32_t recordID) { frSetRecord(recordID); };
    ops.FocusNewRecord = [] {
        FocusFirstElement();
        ApplyCurrentRecordAccess();
    };
    InstallRecordOpHooks(ops);

    QueryRunHooks queries = QueryRunCalls();
    queries.RunAction = [](const QString& action, RecordData& record, ActionContext& context) {
        RunAction(action, record, MainFormWidget(), context, false, false);
    };
    InstallQueryRunHooks(queries);

    // A query folder shows its query's results in the folder view.
    RootViewCalls().RunQuery = [](int32_t queryID, ActionContext& context) {
        // The record is the one current when the query runs, not the one current at installation.
        RunQuery(queryID, Model().RecordNow, context, true);
    };
    // Works on the host it is handed, where the record hook above takes the main form.
    GridCellEditCalls().FieldOnChange = [](FormHost* host, RecordData& record, int32_t fieldID, bool) {
        if (host)
            FieldOnChange(*host, record, fieldID, QString());
    };
    InstallRenderCalls();
    // The views go in before the notices are followed, since a notice that finds the hooks empty
    // draws nothing.
    InstallRecordRefreshViews();
    InstallRefreshBatch();
}
