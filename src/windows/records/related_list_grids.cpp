/*
 * Passes the events of a host's related-record grids to installed hooks or straight to the cell
 * editor, and ends or drops a cell edit pending in one of those grids. The handlers look up the
 * hooks when an event fires, so hooks installed after the wiring still take effect.
 * EndRelatedListEdit and DropRelatedListEdit share the state in GridEdit() and act only when it
 * belongs to one of the host's lists.
 */
#include "windows/records/related_list_grids.h"

#include "common/hook_table.h"
#include "engine/records/record_cache.h"
#include "platform/ui/grid.h"
#include "platform/vb/module_reset.h"
#include "windows/render/form_host.h"
#include "windows/render/grid_cell_edit.h"
#include "startup/startup_hooks.h"

namespace {

RelatedListGridHooks DefaultRelatedListGridHooks()
{
    RelatedListGridHooks h;
    h.RefreshVisibleRows = [](ui::Grid&) { ReportMissingHook("RefreshVisibleGridRowsNow"); };
    h.LostFocus = [](ui::Grid&) { ReportMissingHook("OnRecordGridLostFocus"); };
    // Leaves cancel as it came, so a missing hook does not itself hold the focus in the grid.
    h.Validate = [](ui::Grid&, bool&) { ReportMissingHook("OnRecordGridValidate"); };
    h.CellCommand = [](FormHost*, ui::Grid&, int) { ReportMissingHook("OnRecordGridCellActivate"); };
    return h;
}

HookTable<RelatedListGridHooks>& Hooks()
{
    static HookTable<RelatedListGridHooks> table(
        "RelatedListGridHooks", DefaultRelatedListGridHooks(),
        {ZYM_HOOK(RelatedListGridHooks, RefreshVisibleRows), ZYM_HOOK(RelatedListGridHooks, LostFocus),
         ZYM_HOOK(RelatedListGridHooks, Validate), ZYM_HOOK(RelatedListGridHooks, CellCommand)});
    return table;
}
ZYM_HOOK_TABLE_AT_START(Hooks)

bool EditIsOnHostsList(FormHost& host)
{
    const GridEditState& ge = GridEdit();
    if (ge.GridEditRecord.ID <= 0 || ge.GridEditGrid == nullptr)
        return false;
    // The edit state is shared between grids, so the grid is compared by address; an edit in
    // another host's grid does not count.
    for (const int i : host.SomeMR2.Indexes())
        if (&host.SomeMR2(i) == ge.GridEditGrid)
            return true;
    return false;
}

}  // namespace

RelatedListGridHooks& RelatedListGridCalls()
{
    return Hooks().Calls();
}

void InstallRelatedListGridHooks(const RelatedListGridHooks& calls)
{
    Hooks().Install(calls);
}

void ResetRelatedListGridHooks()
{
    Hooks().Reset();
}

void WireRelatedListGrids(FormHost& host, int commandCode)
{
    // The handlers keep this bare pointer, so the host must live as long as its lists can raise
    // events.
    FormHost* h = &host;
    auto& lists = h->SomeMR2;
    lists.On(&ui::Grid::Scroll, [h](int i) { RelatedListGridCalls().RefreshVisibleRows(h->SomeMR2(i)); });
    lists.On(&ui::Control::LostFocus, [h](int i) { RelatedListGridCalls().LostFocus(h->SomeMR2(i)); });
    lists.On(&ui::Control::Validate,
             [h](int i, bool& cancel) { RelatedListGridCalls().Validate(h->SomeMR2(i), cancel); });
    lists.On(&ui::Grid::BeforeEdit, [h](int i, int row, int column, int startCode, bool& cancel) {
        BeginGridCellEdit(h->SomeMR2(i), row, column, static_cast<int16_t>(startCode), cancel);
    });
    lists.On(&ui::Grid::AfterEdit,
             [h](int i, int row, int column) { StoreGridCellEdit(h, h->SomeMR2(i), row, column); });
    lists.On(&ui::Grid::CellButtonClick, [h, commandCode](int i, int, int) {
        RelatedListGridCalls().CellCommand(h, h->SomeMR2(i), commandCode);
    });
}

bool EndRelatedListEdit(FormHost& host)
{
    // Without an edit in these lists the answer is true at once, and an edit pending elsewhere is
    // not ended.
    return !EditIsOnHostsList(host) || EndGridCellEdit();
}

void DropRelatedListEdit(FormHost& host)
{
    if (!EditIsOnHostsList(host))
        return;
    GridEditState& ge = GridEdit();
    // The release needs the record as it was, so it comes before the ID and cache index are
    // cleared. With ID 0, EditIsOnHostsList then answers false.
    RecordCacheRelease(ge.GridEditRecord, false, true);
    ge.GridEditRecord.ID = 0;
    ge.GridEditRecord.CacheIndex = -1;
    ge.GridEditGrid = nullptr;
}

ZYM_REGISTER_RESET(kResetWindows, ResetRelatedListGridHooks)
