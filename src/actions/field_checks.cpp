#include "actions/field_checks.h"

#include "actions/action_catalogue.h"
#include "actions/action_executor.h"
#include "actions/action_trace.h"
#include "common/number_text.h"
#include "common/number_text_helpers.h"
#include "engine/model/element_lookups.h"
#include "engine/model/form_lookups.h"
#include "engine/model/model_types.h"
#include "engine/users/access_levels.h"
#include "startup/text_table.h"

// "element form"; without a blank both are 0.
FieldRef ParseFieldRef(const QString& text)
{
    const qsizetype blank = text.indexOf(QLatin1Char(' '));
    if (blank < 0)
        return {};
    return {ClampedInt32(ValD(text.left(blank))), ClampedInt32(ValD(text.mid(blank + 1)))};
}

// The checks every field action makes before its own work; false when it must not go on.
bool CheckField(ArmCall& call, const FieldRef& ref, bool recordBound)
{
    if (recordBound) {
        if (call.Rec.ID == -1)
            return false;
        if (!CanEditRecord(call.Rec, true)) {
            const ActionDef& def = ActionCatalogue().ActionDefs[static_cast<size_t>(call.DefIndex)];
            ScriptError(ReplaceStar(GetText(4365, 1), def.Title.mid(5)));
            return false;
        }
    }
    if (ref.FormID == 0 && ref.ElementID == 0) {
        ScriptError(GetText(1357, 0));
        return false;
    }
    const int32_t formIndex = GetFormIndex(ref.FormID);
    if (formIndex < 0 || !FormHasField(ref.FormID, ref.ElementID)) {
        ScriptError(GetText(1357, 0));
        return false;
    }
    if (ref.FormID != call.Rec.FormID) {
        ScriptError(ReplaceStar(GetText(1357, 1), Model().Forms[formIndex].Name));
        return false;
    }
    return true;
}
