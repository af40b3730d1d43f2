// Actions that read and set one field of the action's record: computed or typed values, an
// emptied field, the field's event scripts, and its value copied into a variable.
#include "actions/action_arms.h"
#include "actions/action_catalogue.h"
#include "actions/action_executor.h"
#include "actions/action_trace.h"
#include "common/number_text.h"
#include "common/number_text_helpers.h"
#include "common/param_string.h"
#include "data/template_fill.h"
#include "engine/access_levels.h"
#include "engine/element_lookups.h"
#include "engine/form_lookups.h"
#include "engine/math_value.h"
#include "engine/model_types.h"
#include "engine/record_fields.h"
#include "formula/builtin_functions.h"
#include "formula/calc_fields.h"
#include "platform/vb/vb_number.h"
#include "startup/char_codes.h"
#include "startup/text_table.h"

namespace {

constexpr int16_t kImageKind = 0;
constexpr int16_t kMultiRecordKind = 9;

struct FieldRef {
    int32_t ElementID = 0;
    int32_t FormID = 0;
};

// "element form"; without a blank both are 0.
FieldRef ParseFieldRef(const QString& text)
{
    const qsizetype blank = text.indexOf(QLatin1Char(' '));
    if (blank < 0)
        return {};
    return {static_cast<int32_t>(ValD(text.left(blank))), static_cast<int32_t>(ValD(text.mid(blank + 1)))};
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

const FormDef& RecordForm(const ArmCall& call)
{
    return Model().Forms[call.FormIndex];
}

void StoreConverted(ArmCall& call, int32_t fieldID, QString value)
{
    ConvertToFieldType(RecordForm(call), fieldID, value);
    SetFieldData(call.Rec, fieldID, value, false, true);
}

void StoreFormula(ArmCall& call, int32_t fieldID)
{
    const QString decoded = DecodeCharCodes(call.Pars[1]);
    if (!IsMathField(decoded)) {
        SetFieldData(call.Rec, fieldID, vb::CStr(ValD(decoded)), false, true);
        return;
    }
    Builtins().CalcInputCancelled = false;
    const QString value = CalcFieldValue(call.Rec, -1, GetFieldMath(decoded), &call.Ctx);
    if (Builtins().CalcInputCancelled)
        return;
    StoreConverted(call, fieldID, value);
}

void RunFieldEvent(ArmCall& call, const ElementDef& element)
{
    const auto event = static_cast<int>(ValD(call.Pars[1].left(1)));
    const QString key = event == 0 ? QStringLiteral("onchange") : QStringLiteral("onevent%1").arg(event);
    const QString script = GetPar(element.Params, key);
    if (script.size() < 6 || !script.startsWith(QChar(8) + QStringLiteral("ACT")))
        return;
    RunAction(script, call.Rec, call.Host, call.Ctx, call.DebugMode, true);
}

}  // namespace

void RunFieldActions(ArmCall& call)
{
    const QString& code = call.Code;
    if (code == QLatin1String("dial"))
        return;
    const bool toVariable = code == QLatin1String("var_root");
    const bool built = toVariable || code == QLatin1String("formula") ||
                       code == QLatin1String("textformula") || code == QLatin1String("clearfield") ||
                       code == QLatin1String("fieldaction");
    if (!built) {
        RunFieldControlActions(call);
        return;
    }
    const FieldRef ref = ParseFieldRef(call.Pars[toVariable ? 1 : 0]);
    if (!CheckField(call, ref, !toVariable))
        return;
    if (toVariable) {
        SetVariable(call.Ctx, call.Pars[0], zqGetData(call.Rec, ref.ElementID));
    } else if (code == QLatin1String("formula")) {
        StoreFormula(call, ref.ElementID);
    } else if (code == QLatin1String("textformula")) {
        StoreConverted(call, ref.ElementID, FillTemplateText(call.Pars[1], call.Rec, &call.Ctx, true));
    } else {
        const FormDef& form = RecordForm(call);
        const ElementDef& element = form.Elements[static_cast<size_t>(GetElementIndex(ref.ElementID, form))];
        if (code == QLatin1String("fieldaction"))
            RunFieldEvent(call, element);
        else if (element.Kind == kImageKind || element.Kind == kMultiRecordKind)
            RunFieldControlActions(call);
        else
            SetFieldData(call.Rec, ref.ElementID, QString(), false, true);
    }
}
