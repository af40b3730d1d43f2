// Actions on multi-record lists (and the button fields that link one record): the linked or
// selected records into a variable, records linked or unlinked, and a list cell opened for
// editing on the main window.
#include "actions/action_arms.h"
#include "actions/action_executor.h"
#include "actions/arm_window_calls.h"
#include "actions/field_checks.h"
#include "actions/record_sources.h"
#include "actions/relation_change.h"
#include "actions/view_batch.h"
#include "common/id_list.h"
#include "common/number_text.h"
#include "data/condition_eval.h"
#include "data/record_operations.h"
#include "data/script_variables.h"
#include "engine/model/element_kinds.h"
#include "engine/model/form_lookups.h"
#include "engine/model/model_types.h"
#include "engine/model/rule_sets.h"
#include "engine/records/record_fields.h"
#include "engine/records/record_store.h"

#include <cmath>

namespace {

const ElementDef& ElementOf(const ArmCall& call, const FieldRef& ref, int16_t& index)
{
    const FormDef& form = Model().Forms[static_cast<size_t>(call.FormIndex)];
    index = GetElementIndex(ref.ElementID, form);
    return form.Elements[static_cast<size_t>(index)];
}

void ListToVariable(ArmCall& call, const FieldRef& ref)
{
    std::vector<int32_t> ids =
        GetRelatedRecords(call.Rec, ref.FormID, ref.ElementID, call.Pars[2].left(3), call.Host);
    if (!call.Pars[3].isEmpty() && !ids.empty())
        ids = FilterIdsByConditions(ids, call.Pars[3], call.Rec, &call.Ctx);
    SetVariable(call.Ctx, call.Pars[0], JoinIdList(ids, static_cast<int>(ids.size())));
}

void LinkRecords(ArmCall& call, const FieldRef& ref)
{
    const std::vector<int32_t> ids =
        SplitIdList(GetSystemValue(&call.Ctx, call.Pars[1], false, false, false));
    if (ids.empty())
        return;
    const bool unlink = call.Pars[2].left(3) == QLatin1String("del");
    int16_t e = -1;
    const ElementDef& element = ElementOf(call, ref, e);
    if (element.Kind == kElementMultiRecord) {
        if (SetRecRelation(!unlink, call.Rec, static_cast<int32_t>(ids.size()), ids, ref.ElementID)) {
            FieldOnChange(call.Rec, ref.ElementID);
            call.Result = QStringLiteral("1");
        }
    } else if (element.Kind == kElementButtonField) {
        const int32_t held = ClampedInt32(std::nearbyint(ValD(zqGetData(call.Rec, ref.ElementID))));
        const bool change = unlink ? held == ids[0] : held != ids[0];
        if (change &&
            SetFieldData(call.Rec, ref.ElementID, unlink ? QString() : QString::number(ids[0]), false, true))
            call.Result = QStringLiteral("1");
    }
}

void EditCell(ArmCall& call, const FieldRef& ref)
{
    FlushViewBatch();
    int16_t e = -1;
    const ElementDef& element = ElementOf(call, ref, e);
    if (element.Kind != kElementMultiRecord)
        return;
    ArmWindowCalls().EditListCell(call.FormIndex, e, call.Pars[2].left(3),
                                  ParseFieldRef(call.Pars[1]).ElementID);
}

}  // namespace

void RunMultiRecordActions(ArmCall& call)
{
    const bool toVariable = call.Code == QLatin1String("var_mmr");
    const FieldRef ref = ParseFieldRef(call.Pars[toVariable ? 1 : 0]);
    if (!CheckField(call, ref, !toVariable))
        return;
    if (toVariable)
        ListToVariable(call, ref);
    else if (call.Code == QLatin1String("make_mmr"))
        LinkRecords(call, ref);
    else if (call.Code == QLatin1String("mmrcell"))
        EditCell(call, ref);
}
