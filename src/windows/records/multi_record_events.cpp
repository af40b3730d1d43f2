/*
 * Answers mouse, key and row-change events of a record list. Handlers look up the list's element
 * and, for a right click, a double click or Enter on a row, and a row change, run that element's
 * own action; for the clicks and Enter, the built-in answer follows only when the action did not
 * take the event. A mouse release stores its position in shared state because the double click
 * handler gets no coordinates and must hit-test the last release. The record window is opened
 * through a replaceable hook.
 */
#include "windows/records/multi_record_events.h"

#include "common/hook_table.h"
#include "actions/action_context.h"
#include "actions/action_executor.h"
#include "common/param_string.h"
#include "engine/model/model_types.h"
#include "grids/record_grid_rows.h"
#include "platform/draw/grid_surface.h"
#include "platform/vb/module_reset.h"
#include "windows/records/element_actions.h"
#include "windows/records/element_events.h"
#include "windows/records/record_window_pool.h"
#include "windows/records/related_lists.h"
#include "windows/render/element_fill.h"
#include "windows/render/field_events.h"
#include "windows/render/form_host.h"
#include "windows/render/record_show.h"

#include <cmath>

MultiRecordEventsState& MultiRecordEvents()
{
    static MultiRecordEventsState state;
    return state;
}

void ResetMultiRecordEvents()
{
    MultiRecordEvents() = MultiRecordEventsState();
}

namespace {
MultiRecordEventHooks RealHooks()
{
    MultiRecordEventHooks h;
    h.OpenRecordWindow = [](ui::Window* owner, const std::vector<int32_t>& ids, int32_t startID) {
        OpenRecordsEditor(owner, ids, startID, QString());
    };
    return h;
}

HookTable<MultiRecordEventHooks>& Table()
{
    static HookTable<MultiRecordEventHooks> table("MultiRecordEventHooks", RealHooks(),
                                                  {ZYM_HOOK_SEAM(MultiRecordEventHooks, OpenRecordWindow)});
    return table;
}
ZYM_HOOK_TABLE_AT_START(Table)
}  // namespace

MultiRecordEventHooks& MultiRecordEventCalls()
{
    return Table().Calls();
}

void ResetMultiRecordEventHooks()
{
    Table().Reset();
}

namespace {

constexpr int kKeyInsert = 45;
constexpr int kKeyDelete = 46;

// Gives null when the control has no element, so each caller tests it. The pointer leads into the
// model's own element list and is good only while that list stays in place.
const ElementDef* ListElement(FormHost& host, int16_t controlIndex)
{
    const int16_t e = ElementOfControl(host, 9, controlIndex);
    return e < 0 ? nullptr : &Model().Forms[host.FormFormI].Elements[static_cast<size_t>(e)];
}

// True means the element's action took the event and the built-in answer is left out. Events used
// here: 1 for a row change, 2 for a right click, 3 for a double click or Enter.
bool RanOwnEvent(FormHost& host, RecordData& record, const ElementDef& el, int32_t event)
{
    return RunElementOnEvent(host, record, el.ID, event, QString());
}

void ShowListMenu(FormHost& host, RecordData& record, int16_t controlIndex)
{
    RunElementAction(controlIndex, host, record, QStringLiteral("mr"), false, QString());
}

// The rows that the row change touched are drawn again with their records' values.
void RefreshSelectedRows(ui::GridSurface& grid)
{
    // Both ends of a range count: a range from 2 to 4 redraws rows 2, 3 and 4.
    for (const auto& [first, last] : grid.SelectedRanges())
        for (int p = first; p <= last; ++p)
            RefreshGridRow(grid, p);
}

}  // namespace

void MultiRecordElementMouseUp(FormHost& host, RecordData& record, int16_t controlIndex, int button, int,
                               double x, double y)
{
    MultiRecordEventsState& s = MultiRecordEvents();
    // Stored before the button test, so a left release counts too; MultiRecordElementMouse relies
    // on it. Rounding takes 120.6 to 121.
    s.LastMultiRecordMouseX = static_cast<int32_t>(std::lround(x));
    s.LastMultiRecordMouseY = static_cast<int32_t>(std::lround(y));
    if (button != 2)
        return;
    const ElementDef* el = ListElement(host, controlIndex);
    if (!el || RanOwnEvent(host, record, *el, 2))
        return;
    ShowListMenu(host, record, controlIndex);
}

namespace {

// The current row's record, opened as the list's mode says.
void OpenCurrentRow(FormHost& host, const ElementDef& el, RelatedRecordsGrid& grid)
{
    const int32_t current = GetGridCurrentRecordId(grid);
    if (current < 1)
        return;
    // Mode 0 shows the record through frSetRecord, mode 2 opens a record window over the list's
    // rows, and other values do nothing.
    switch (GetParLong(el.Params, QStringLiteral("onevent_use3"))) {
    case 0:
        frSetRecord(current, false, false, false);
        break;
    case 2: {
        // Our lists keep no ticks of their own: the window steps through the list's rows.
        int32_t count = 0;
        std::vector<int32_t> ids;
        GetAllGridRecordIds(grid, count, ids, true);
        // Cuts the vector to the reported count. A negative count is taken as 0, since the cast to
        // size_t would turn it into a huge size.
        ids.resize(static_cast<size_t>(std::max(count, 0)));
        if (MultiRecordEventCalls().OpenRecordWindow)
            MultiRecordEventCalls().OpenRecordWindow(host.HostWindow(), ids, current);
        break;
    }
    default:
        break;
    }
}

}  // namespace

void MultiRecordElementMouse(FormHost& host, RecordData& record, int16_t controlIndex)
{
    const ElementDef* el = ListElement(host, controlIndex);
    // The order of the tests matters: the element's own action is offered the event even when no
    // grid exists, and the grid is touched only after Exists has confirmed it.
    if (!el || RanOwnEvent(host, record, *el, 3) || !host.SomeMR2.Exists(controlIndex))
        return;
    RelatedRecordsGrid& grid = host.SomeMR2(controlIndex);
    const MultiRecordEventsState& s = MultiRecordEvents();
    if (grid.HitTest(s.LastMultiRecordMouseX, s.LastMultiRecordMouseY).area != ui::sgHitCell) {
        ShowListMenu(host, record, controlIndex);
        return;
    }
    OpenCurrentRow(host, *el, grid);
}

void MultiRecordElementEnter(FormHost& host, RecordData& record, int16_t controlIndex, int keyAscii)
{
    if (keyAscii != 13 || !host.SomeMR2.Exists(controlIndex))
        return;
    RelatedRecordsGrid& grid = host.SomeMR2(controlIndex);
    // Without a current record, Enter opens the menu and the element's action for event 3 is not
    // tried.
    if (GetGridCurrentRecordId(grid) < 1) {
        ShowListMenu(host, record, controlIndex);
        return;
    }
    // Enter opens the current row as a double click on it does.
    const ElementDef* el = ListElement(host, controlIndex);
    if (el && !RanOwnEvent(host, record, *el, 3))
        OpenCurrentRow(host, *el, grid);
}

void MultiRecordElementKey(FormHost& host, RecordData& record, int16_t controlIndex, int keyCode, int)
{
    if (keyCode != kKeyInsert && keyCode != kKeyDelete)
        return;
    const ElementDef* el = ListElement(host, controlIndex);
    if (!el)
        return;
    // Mode 0 links or unlinks existing records, mode 2 creates or deletes related ones, and mode 1
    // runs the action stored in onevent4 with the variable key set to "ins" or "del". Another mode
    // ignores the key.
    const int32_t mode = GetParLong(el->Params, QStringLiteral("onevent_use4"));
    const bool insert = keyCode == kKeyInsert;
    int16_t force = 0;
    if (mode == 0) {
        if (insert)
            LinkChosenRecords(controlIndex, host, record, force);
        else
            UnlinkSelectedRecords(controlIndex, host, record, force);
    } else if (mode == 2) {
        if (insert)
            AddNewRelatedRecord(controlIndex, host, record, force);
        else
            DeleteSelectedRelatedRecords(controlIndex, host, record, force);
    } else if (mode == 1) {
        ActionContext context;
        SetVariable(context, QStringLiteral("key"), insert ? QStringLiteral("ins") : QStringLiteral("del"));
        QWidget* widget = host.HostWindow() ? host.HostWindow()->Widget() : nullptr;
        RunActionFromEntry(GetPar(el->Params, QStringLiteral("onevent4")), record, widget, context);
    }
}

void MultiRecordElementOpen(FormHost& host, RecordData& record, int16_t controlIndex, int)
{
    const ElementDef* el = ListElement(host, controlIndex);
    if (!el)
        return;
    ShowMultiRelPreview(host, el->ID, controlIndex);
    // While the list is being refilled the element's action is held back, but the preview and the
    // redraw of the selected rows still happen.
    if (!RelatedLists().MultiRecordListRefilling)
        RanOwnEvent(host, record, *el, 1);
    if (host.SomeMR2.Exists(controlIndex))
        RefreshSelectedRows(host.SomeMR2(controlIndex));
}

ZYM_REGISTER_RESET(kResetWindows, ResetMultiRecordEvents)
