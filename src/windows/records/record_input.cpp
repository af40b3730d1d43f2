#include "windows/records/record_input.h"

#include "common/id_list.h"
#include "common/number_text.h"
#include "common/param_string.h"
#include "data/field_text.h"
#include "data/new_records.h"
#include "data/record_relations.h"
#include "data/script_variables.h"
#include "engine/model/element_kinds.h"
#include "engine/model/element_lookups.h"
#include "engine/model/form_lookups.h"
#include "engine/records/record_fields.h"
#include "grids/record_grid_rows.h"
#include "platform/vb/vb_number.h"
#include "startup/record_window_calls.h"
#include "startup/text_services.h"
#include "windows/records/record_form.h"
#include "windows/records/record_window_pool.h"
#include "windows/render/field_events.h"

namespace {

const ElementDef& ElementAt(const FormDef& form, int e)
{
    return form.Elements[static_cast<size_t>(e)];
}

int ElementCount(const FormDef& form)
{
    return std::min(static_cast<int>(form.ElementCount), static_cast<int>(form.Elements.size()));
}

ui::Grid* ListGrid(RecordForm& window, int32_t formIndex, int e)
{
    const int16_t c = GetElementControlIndex(formIndex, kElementMultiRecord, static_cast<int16_t>(e));
    return c >= 0 && window.Host.SomeMR2.Exists(c) ? &window.Host.SomeMR2(c) : nullptr;
}

// The rows of the list's records join its selection; ids not in the list select nothing.
void SelectListRecords(ui::Grid& grid, const std::vector<int32_t>& ids)
{
    grid.ClearSelection();
    for (const int32_t id : ids) {
        const int row = FindGridRowByRecordId(grid, id);
        if (row != 0) {
            const int position = grid.PositionOfIndex(row);
            grid.AddSelectedRange(position, position);
        }
    }
}

QString LinkedIds(RecordData& record, const ElementDef& element)
{
    int32_t count = 0;
    std::vector<int32_t> ids, order;
    GetLinkedRecIdsSorted(record, GetParLong(element.Params, QStringLiteral("rel_rectype")), count, ids,
                          GetPar(element.Params, QStringLiteral("ts_sort")), order,
                          GetParLong(element.Params, QStringLiteral("link_id")));
    return JoinIdListOrdered(ids, count, order);
}

}  // namespace

void InputRecordByAction(int32_t formID, const QString& prefix, ActionContext& context,
                         const QString& windowText)
{
    const int32_t formIndex = GetFormIndex(formID);
    if (formIndex < 0) {
        SetVariable(context, prefix, QString());
        return;
    }
    const FormDef& form = Model().Forms[static_cast<size_t>(formIndex)];
    QString presets;
    for (int e = 0; e < ElementCount(form); ++e) {
        const ElementDef& element = ElementAt(form, e);
        const QString value = GetSystemValue(&context, prefix + element.Name, false, false, true);
        if (!value.isEmpty())
            SetPar(presets, QStringLiteral("el") + QString::number(element.ID), EncodeText(value));
    }
    RecordData& edit = RecordForms().RecordEdit;
    edit = RecordData();
    InitNewRecordFields(edit, formID, presets, Model().UserIndexNow);
    edit.ID = kInputRecordID;
    edit.CacheIndex = -1;
    edit.CacheSlot = -1;
    RecordForm* throwAway = ui::New<RecordForm>();
    RecordForm* window = GetRecordFormInstance(formIndex, throwAway);
    for (int e = 0; e < ElementCount(form); ++e) {
        const ElementDef& element = ElementAt(form, e);
        if (element.Kind != kElementMultiRecord)
            continue;
        const QString value = GetSystemValue(&context, prefix + element.Name, false, false, true);
        const int32_t linkID = GetParLong(element.Params, QStringLiteral("link_id"));
        const int32_t relType = GetParLong(element.Params, QStringLiteral("rel_rectype"));
        for (const int32_t id : SplitIdList(value))
            AddLinkId(edit, id, linkID, relType);
    }
    bool cancelled = true;
    if (window->InitFormInput(windowText)) {
        for (int e = 0; e < ElementCount(form); ++e) {
            const ElementDef& element = ElementAt(form, e);
            if (element.Kind != kElementMultiRecord)
                continue;
            const std::vector<int32_t> ids = SplitIdList(
                GetSystemValue(&context, prefix + element.Name + QStringLiteral("_sel"), false, false, true));
            ui::Grid* grid = ListGrid(*window, formIndex, e);
            if (ids.empty() || grid == nullptr)
                continue;
            SelectListRecords(*grid, ids);
            RunElementOnEvent(window->Host, window->Record(), element.ID, 1, QString());
        }
        window->ExecuteOnRecordSelectAction = true;
        ShowRecordWindowModal(*window);
        cancelled = window->CancelButtPressed;
    }
    if (cancelled) {
        SetVariable(context, prefix, QString());
    } else {
        SetVariable(context, prefix, QStringLiteral("1"));
        for (int e = 0; e < ElementCount(form); ++e) {
            const ElementDef& element = ElementAt(form, e);
            if (!FieldKeepsValue(element, false))
                continue;
            QString value;
            if (element.Kind == kElementButtonField &&
                GetParLong(element.Params, QStringLiteral("doing")) == 3) {
                value = vb::CStr(ValD(zqGetData(edit, element.ID)));
            } else if (element.Kind == kElementMultiRecord) {
                value = LinkedIds(edit, element);
                int32_t count = 0;
                std::vector<int32_t> selected;
                if (ui::Grid* grid = ListGrid(*window, formIndex, e))
                    GetSelectedRecordIds(*grid, count, selected, false);
                SetVariable(context, prefix + element.Name + QStringLiteral("_sel"),
                            JoinIdList(selected, count));
            } else {
                value = GetFieldText(edit, element.ID, false, false, QString());
            }
            SetVariable(context, prefix + element.Name, value);
        }
    }
    if (window->IsLoaded())
        window->Unload();
    throwAway->Unload();
}
